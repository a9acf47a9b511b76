/*
 * Picks the interface language, remembers it on disk and serves texts from JSON tables in that
 * language. chooseAtLaunch() makes the first choice and opens the data folder that remember()
 * later writes into, so changes made before it are not saved. Both it and setSelectedLocale()
 * restart an initialisation that beforeUpdate() completes on a later frame. The selection is an
 * index into locales_, and text() and lookup() read it on each call, so a change of language needs
 * no reload of the tables.
 */
#include "engine/locale/localization.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/locale/languages.h"

namespace engine {

std::vector<Locale> Localization::defaultLocales() {
    std::vector<Locale> locales;
    for (const LanguageName& l : kLanguages) locales.push_back({std::string(l.code), std::string(l.name)});
    return locales;
}

Localization::Localization() : locales_(defaultLocales()) {}

// Carries the selection over by code, because an index into the old list means nothing in the new
// one. If the code is gone, nothing is selected. No event is raised and nothing is written.
void Localization::setLocales(std::vector<Locale> locales) {
    // Copied before the move below, which replaces the list that selectedLocale() points into.
    std::string current = selectedLocale() ? selectedLocale()->code : std::string();
    locales_ = std::move(locales);
    selected_.reset();
    for (std::size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].code == current) selected_ = i;
}

// The pointer leads into locales_, so it must not be kept across setLocales().
const Locale* Localization::selectedLocale() const { return selected_ ? &locales_[*selected_] : nullptr; }

const Locale* Localization::findLocale(const std::string& code) const {
    for (auto& l : locales_)
        if (l.code == code) return &l;
    return nullptr;
}

const Locale* Localization::matchPrefix(const std::string& prefix) const {
    // An empty prefix would match the first locale, and systemLanguage() returns an empty string
    // when it finds nothing.
    if (prefix.empty()) return nullptr;
    for (auto& l : locales_)
        if (l.code.rfind(prefix, 0) == 0) return &l;
    return nullptr;
}

bool Localization::setSelectedLocale(const std::string& code) {
    const Locale* l = findLocale(code);
    if (!l) {
        logWarning("Locale '", code, "' is not offered; the selection stays");
        return false;
    }
    std::size_t index = static_cast<std::size_t>(l - locales_.data());
    // Choosing the current locale again succeeds without an event, a new initialisation or a write
    // to disk.
    if (selected_ && *selected_ == index) return true;
    selected_ = index;
    restartInitialisation();
    remember();
    // Handlers get a copy, so one that calls setLocales() does not pull the locale from under the
    // others. By now the selection is already the new one.
    Locale copy = locales_[index];
    selectedLocaleChanged.raise(copy);
    return true;
}

WaitUntil Localization::waitForInitialization() {
    // The condition holds a bare this pointer, so this object must outlive whatever waits on it.
    return waitUntil([this] { return initialized_; });
}

void Localization::beforeUpdate(App& app) {
    // A negative initFrame_ means no initialisation has been started. A change during frame 100
    // sets it to 101, so a call still in frame 100 leaves the flag false.
    if (!initialized_ && initFrame_ >= 0 && app.time().frameCount >= initFrame_) initialized_ = true;
}

std::string Localization::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        // "C", "POSIX" and forms such as "C.UTF-8" name no language, so the next variable gets its
        // turn.
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        auto cut = s.find_first_of("_.@-");
        return s.substr(0, cut);
    }
    return {};
}

namespace {

// The first line of locale.txt, without the blanks, line ends or byte-order mark an editor may
// have added. A code is a few bytes: a longer line is read only as far as a log line shows it.
std::optional<std::string> readRememberedCode(const std::filesystem::path& file) {
    // O_NONBLOCK and a check of what was opened: a FIFO in its place must not stall the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Null means there is no usable file; an empty string means the file was read but its first
    // line holds no code.
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        logWarning("Remembered language file ", file.string(), " is not a regular file; using the usual choice");
        return std::nullopt;
    }
    // The line may grow to kRead + 1 bytes, and that last byte is what marks it as too long below.
    constexpr std::size_t kRead = kLogTextLimit + 1;
    std::string line;
    char chunk[kRead + 1];
    bool ended = false;
    while (!ended && line.size() <= kRead) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR) continue;
        // The end of the file ends the line too, so a file without a newline still works.
        if (r <= 0) break;
        for (ssize_t i = 0; i < r && line.size() <= kRead; ++i) {
            if (chunk[i] == '\n') {
                ended = true;
                break;
            }
            line += chunk[i];
        }
    }
    ::close(fd);
    if (line.size() > kRead) {
        logWarning("Remembered language in ", file.string(), " is not a language code: '",
                   logText(std::string_view(line).substr(0, kLogTextLimit)), "...' (", st.st_size,
                   " bytes in all); using the usual choice");
        return std::nullopt;
    }
    // The mark goes first, since it would hide leading blanks from the trim below. A mark followed
    // by " de" and a carriage return ends up as "de".
    if (line.rfind("\xef\xbb\xbf", 0) == 0) line.erase(0, 3);
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && blank(line[start])) ++start;
    line.erase(0, start);
    return line;
}

}  // namespace

Localization::~Localization() {
    if (folderFd_ >= 0) ::close(folderFd_);
}

// Sets the selection without raising selectedLocaleChanged or calling remember(), so a language
// requested for one launch does not replace the remembered one.
void Localization::chooseAtLaunch(const std::string& requested, const std::filesystem::path& dataDir) {
    rememberFile_ = dataDir.empty() ? std::filesystem::path() : dataDir / "locale.txt";
    // A repeated call must give up the folder opened by the one before.
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = dataDir.empty() ? -1 : ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const Locale* pick = nullptr;
    if (!requested.empty()) {
        pick = findLocale(requested);
        // A region that is not offered falls back to its language: "de-AT" finds "de".
        if (!pick) pick = matchPrefix(requested.substr(0, 2));
        if (!pick) logWarning("Language '", logText(requested), "' is not offered; using the usual choice");
    }
    if (!pick && !rememberFile_.empty()) {
        if (auto code = readRememberedCode(rememberFile_)) {
            pick = findLocale(*code);
            if (!pick && !code->empty()) logWarning("Remembered language '", logText(*code), "' is not offered");
        }
    }
    if (!pick) pick = matchPrefix(systemLanguage());
    if (!pick) pick = findLocale("en");
    // Reached when the offered list has no "en" entry.
    if (!pick && !locales_.empty()) pick = &locales_.front();
    if (!pick) return;
    selected_ = static_cast<std::size_t>(pick - locales_.data());
    restartInitialisation();
}

void Localization::restartInitialisation() {
    initialized_ = false;
    App* app = App::current();
    // Without a running app the target is frame 0, so the first beforeUpdate() completes the
    // initialisation.
    initFrame_ = app ? app->time().frameCount + 1 : 0;
}

// Writes a temporary file and renames it over locale.txt, so a failed write leaves the earlier
// choice in place. Both names are resolved against folderFd_, not the path.
void Localization::remember() {
    if (rememberFile_.empty() || !selected_) return;
    if (folderFd_ < 0) {
        logWarning("Could not remember the language in ", rememberFile_.string(), ": the folder could not be opened");
        return;
    }
    const std::string line = locales_[*selected_].code + '\n';
    // O_TRUNC clears what an interrupted attempt left behind, and O_NOFOLLOW refuses a symbolic
    // link under the temporary name.
    const int fd = ::openat(folderFd_, "locale.txt.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        logWarning("Could not remember the language in ", rememberFile_.string(), ": ",
                   std::generic_category().message(errno));
        return;
    }
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Saved now because close() may overwrite errno.
    const int err = written ? 0 : errno;
    ::close(fd);
    if (!written || ::renameat(folderFd_, "locale.txt.tmp", folderFd_, "locale.txt") != 0) {
        logWarning("Could not remember the language in ", rememberFile_.string(), ": ",
                   std::generic_category().message(written ? errno : err));
        ::unlinkat(folderFd_, "locale.txt.tmp", 0);
    }
}

// Merges into the tables already loaded: a text with the same table, key and code is replaced and
// the others stay. Skipped entries do not change the result, which is still true.
bool Localization::loadTables(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        logError("String tables not found: ", file.string());
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        logError("String tables unreadable (not a JSON object): ", file.string());
        return false;
    }
    for (auto& [table, keys] : j.items()) {
        if (!keys.is_object()) {
            logWarning(file.string(), ": table '", table, "' is not an object; skipped");
            continue;
        }
        for (auto& [key, texts] : keys.items()) {
            if (!texts.is_object()) {
                logWarning(file.string(), ": ", table, ".", key, " is not an object of texts; skipped");
                continue;
            }
            for (auto& [code, t] : texts.items()) {
                if (!t.is_string()) {
                    logWarning(file.string(), ": ", table, ".", key, ".", code, " is not a text; skipped");
                    continue;
                }
                tables_[table][key][code] = t.get<std::string>();
            }
        }
    }
    return true;
}

// Logs nothing, unlike lookup(). With "zh-CN" selected it tries "zh-CN", then "zh", then "en".
std::string Localization::text(const std::string& table, const std::string& key) const {
    auto t = tables_.find(table);
    if (t == tables_.end()) return key;
    auto k = t->second.find(key);
    if (k == t->second.end()) return key;
    if (const Locale* l = selectedLocale()) {
        if (auto it = k->second.find(l->code); it != k->second.end()) return it->second;
        if (auto it = k->second.find(l->code.substr(0, 2)); it != k->second.end()) return it->second;
    }
    if (auto it = k->second.find("en"); it != k->second.end()) return it->second;
    return key;
}

}  // namespace engine

namespace engine {

const std::map<std::string, std::string>* Localization::texts(const std::string& dottedKey) const {
    const auto dot = dottedKey.find('.');
    if (dot == std::string::npos) return nullptr;
    auto t = tables_.find(dottedKey.substr(0, dot));
    if (t == tables_.end()) return nullptr;
    // Later dots belong to the key: "menu.start.title" is the key "start.title" in table "menu".
    auto k = t->second.find(dottedKey.substr(dot + 1));
    return k == t->second.end() ? nullptr : &k->second;
}

// Not const, because it records each reported gap in reported_. With no locale selected it looks
// for English.
std::string Localization::lookup(const std::string& dottedKey) {
    const Locale* l = selectedLocale();
    const std::string code = l ? l->code : std::string("en");
    const auto* all = texts(dottedKey);
    if (!all) {
        if (reported_.insert(dottedKey).second)
            logWarning("strings.json: no text has the key '", dottedKey, "'; showing the key");
        return dottedKey;
    }
    if (auto it = all->find(code); it != all->end()) return it->second;
    if (auto it = all->find(code.substr(0, 2)); it != all->end()) return it->second;
    auto en = all->find("en");
    // Gaps count per language, so a key lacking both German and French is logged once for each.
    // insert() reports true only for a new entry.
    if (reported_.insert(dottedKey + "|" + code).second)
        logWarning("strings.json: '", dottedKey, "' has no '", code, "' text; ",
                   en != all->end() ? "using English" : "showing the key");
    return en != all->end() ? en->second : dottedKey;
}

std::string Localization::format(std::string pattern, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text, so an argument that contains its own mark
        // cannot loop forever. "{0} of {1}" with "3" and "10" gives "3 of 10"; a mark without an
        // argument stays as it is.
        for (auto at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + args[i].size()))
            pattern.replace(at, mark.size(), args[i]);
    }
    return pattern;
}

}  // namespace engine
