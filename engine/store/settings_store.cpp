// File format. The file is one JSON object, one member per key, written one per line. Each value
// is an object with a single member whose name gives the type:
//   {"MusicVolume":{"f":0.75},
//    "Coins":{"i":120},
//    "PlayerName":{"s":"Ann"}}
//   "s"  text (valid UTF-8), as a JSON string
//   "x"  text whose bytes are not valid UTF-8, as lowercase hex, so every byte survives as it was
//   "i"  integer (int64)
//   "f"  float (double), in the shortest form that reads back to the same bits, always with a '.'
//        or an exponent; "nan", "inf" and "-inf" as strings, since JSON has no such numbers
// The tag, not the look of the number, carries the type, so an integer 3 and a float 3.0 stay
// distinct. A key that is not valid UTF-8, or that starts with NUL, is written as NUL followed by
// the hex of its bytes; a plain key never starts with NUL, so the two forms cannot collide.
//
// Saving serializes with the JSON library into a reused buffer and writes it with one write() to
// a temporary file of its own beside the store (created with O_EXCL, so no other writer can be
// truncating it), then rename()s it over the old file: a kill at any instant leaves the old or the
// new file whole. fsync of the file and its folder (to survive power loss) runs on a background
// thread: at once after a save when it is idle, at most every 200 ms through a burst of saves
// (syncing on every save would slow each next write), so the disk lags by at most that plus one
// fsync.
#include "engine/store/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string errorText(int err) { return std::generic_category().message(err); }

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::optional<std::string> fromHex(std::string_view s) {
    if (s.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = digit(s[i]), lo = digit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

constexpr char hexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, std::string_view s) {
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        out += hexDigits[c >> 4];
        out += hexDigits[c & 15];
    }
}

// Appends JSON through the library's own serializer, straight into the save buffer: texts are
// escaped as the library escapes them, doubles written in its shortest exact form (with a ".0"
// on whole values, so readers that go by the number's form still see a float).
class JsonWriter {
public:
    explicit JsonWriter(std::string& out)
        : out_(out), serializer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ') {}

    // False, with nothing appended, when s is not valid UTF-8 (the library refuses those).
    bool quoted(const std::string& s) {
        // One text value reused across saves, so its room is not allocated for every value.
        static thread_local json text = std::string();
        text.get_ref<std::string&>().assign(s);
        const std::size_t mark = out_.size();
        try {
            serializer_.dump(text, false, false, 0);
            return true;
        } catch (const json::exception&) {
            out_.resize(mark);
            return false;
        }
    }
    void number(std::int64_t i) { serializer_.dump(json(i), false, false, 0); }
    void number(double d) { serializer_.dump(json(d), false, false, 0); }

private:
    std::string& out_;
    nlohmann::detail::serializer<json> serializer_;
};

void appendKey(JsonWriter& w, const std::string& key) {
    if ((key.empty() || key[0] != '\0') && w.quoted(key)) return;
    std::string hex(1, '\0');
    appendHex(hex, key);
    w.quoted(hex);
}

void appendValue(JsonWriter& w, std::string& out, const SettingsStore::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        out += "{\"s\":";
        if (!w.quoted(*s)) {
            out.resize(out.size() - 5);
            out += "{\"x\":\"";
            appendHex(out, *s);
            out += '"';
        }
        out += '}';
        return;
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        out += "{\"i\":";
        w.number(*i);
        out += '}';
        return;
    }
    const double d = std::get<double>(value);
    out += "{\"f\":";
    if (std::isnan(d))
        out += "\"nan\"";
    else if (std::isinf(d))
        out += d > 0 ? "\"inf\"" : "\"-inf\"";
    else
        w.number(d);
    out += '}';
}

std::optional<std::string> decodeKey(const std::string& name, std::string& why) {
    if (name.empty() || name[0] != '\0') return name;
    auto key = fromHex(std::string_view(name).substr(1));
    if (!key) why = "has a NUL-prefixed name that is not hex";
    return key;
}

std::optional<SettingsStore::Value> decodeValue(const json& v, std::string& why) {
    if (!v.is_object() || v.size() != 1) {
        why = "is not an object with one type member (\"s\", \"x\", \"i\" or \"f\")";
        return std::nullopt;
    }
    const std::string& tag = v.begin().key();
    const json& x = v.begin().value();
    if (tag == "s" && x.is_string()) return x.get<std::string>();
    if (tag == "x" && x.is_string()) {
        if (auto bytes = fromHex(x.get_ref<const std::string&>())) return *bytes;
        why = "has \"x\" text that is not hex";
        return std::nullopt;
    }
    if (tag == "i" && x.is_number_integer()) {
        if (x.is_number_unsigned() &&
            x.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            why = "has an integer out of the 64-bit range";
            return std::nullopt;
        }
        return x.get<std::int64_t>();
    }
    if (tag == "f" && x.is_number()) return x.get<double>();
    if (tag == "f" && x.is_string()) {
        const auto& s = x.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<double>::infinity();
        if (s == "-inf") return -std::numeric_limits<double>::infinity();
    }
    why = "has type \"" + tag + "\" with a " + x.type_name() + " value";
    return std::nullopt;
}

// A key for a log line: quoted as JSON, and cut (with its length) so a hostile file cannot flood the log.
std::string quotedForLog(const std::string& s) {
    if (s.size() <= kLogTextLimit) return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
    return json(s.substr(0, kLogTextLimit)).dump(-1, ' ', false, json::error_handler_t::replace) + "... (" +
           std::to_string(s.size()) + " bytes in all)";
}

constexpr int kNotRegular = -1;

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Reads the whole file, up to `limit` bytes. nullopt with err == ENOENT means there is no file;
// with err == EFBIG, that it is larger than the limit (`size` then holds its size); with
// kNotRegular, that it is no regular file (`kind` says what it is).
std::optional<std::string> readFile(const fs::path& file, std::uintmax_t limit, int& err, std::uintmax_t& size,
                                    std::string& kind) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one forever. What was
    // opened is checked, not the name, so nothing can be swapped in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return std::nullopt;
    }
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        err = kNotRegular;
        kind = kindOf(st.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        size = static_cast<std::uintmax_t>(st.st_size);
        err = EFBIG;
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r == 0) break;
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(r));
        if (bytes.size() > limit) {  // grew while we read it
            size = bytes.size();
            err = EFBIG;
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

// Builds the document as the library's own parser does, and counts every top-level key on the
// way; the library itself keeps the last of a repeated key silently. One pass, with a hash set of
// the keys seen, so a file of half a million entries loads in linear time.
class NotingParser {
public:
    NotingParser(json& doc, std::map<std::string, int>& repeats) : dom_(doc, true), repeats_(repeats) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        ++depth_;
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        if (depth_ == 1) {
            const int times = ++seen_[k];
            if (times >= 2) repeats_[k] = times;
        }
        return dom_.key(k);
    }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        ++depth_;
        return dom_.start_array(n);
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t pos, const std::string& token, const Exception& e) {
        return dom_.parse_error(pos, token, e);  // throws, as json::parse would
    }

private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::map<std::string, int>& repeats_;
    std::unordered_map<std::string, int> seen_;
    int depth_ = 0;
};

json parseNoting(const std::string& bytes, std::map<std::string, int>& repeats) {
    json doc;
    NotingParser parser(doc, repeats);
    json::sax_parse(bytes, &parser);
    return doc;
}

// Temporary files of saves that a kill interrupted; only this process writes here (the data
// folder is locked), so none of them is in use.
void removeStaleTemps(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeEc;
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(typeEc)) {
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
}

// Renames a bad file to <name>.corrupt-<local time>, never over an existing one.
std::optional<fs::path> moveAside(const fs::path& file, std::string& err) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    const std::string base = file.string() + ".corrupt-" + stamp;
    for (int i = 0; i < 1000; ++i) {
        fs::path candidate = i == 0 ? base : base + "-" + std::to_string(i);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        if (::rename(file.c_str(), candidate.c_str()) == 0) return candidate;
        err = errorText(errno);
        return std::nullopt;
    }
    err = "too many files already moved aside this second";
    return std::nullopt;
}

bool syncPath(const fs::path& p, bool directory) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0) {
        // A reset that deleted the data folder leaves nothing to make durable.
        if (errno == ENOENT) return true;
        logWarning("Settings sync: cannot open ", p, " (", errorText(errno), ")");
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) logWarning("Settings sync: fsync of ", p, " failed (", errorText(errno), ")");
    ::close(fd);
    return ok;
}

}  // namespace

// Runs fsync off the caller's thread, touching only paths; the store's data stays on the
// caller's thread. A burst of saves shares one sync per interval: a sync never waits for more
// than the interval, and a flush() does not wait for it at all.
struct SettingsStore::Syncer {
    static constexpr std::chrono::milliseconds interval{200};
    std::mutex mutex;
    std::condition_variable cv;
    fs::path file, dir;
    std::uint64_t requested = 0, done = 0;
    int flushers = 0;
    bool stop = false;
    std::chrono::steady_clock::time_point lastSync{};
    std::thread thread;

    ~Syncer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        cv.notify_all();
        if (thread.joinable()) thread.join();
    }

    void request(const fs::path& f) {
        std::lock_guard lock(mutex);
        if (!thread.joinable()) {
            try {
                thread = std::thread([this] { run(); });
            } catch (const std::system_error& e) {
                logWarning("Settings sync: no background thread (", e.what(),
                           "); the file is saved but not synced to disk");
                return;
            }
        }
        if (file != f) {
            file = f;
            dir = folderOf(f);
        }
        // A syncer with work pending looks again by itself; only an idle one needs waking.
        if (requested++ == done) cv.notify_all();
    }

    void flush() {
        std::unique_lock lock(mutex);
        const auto target = requested;
        if (done >= target) return;
        ++flushers;
        cv.notify_all();
        cv.wait(lock, [&] { return done >= target; });
        --flushers;
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            cv.wait(lock, [&] { return stop || requested > done; });
            if (requested == done) return;  // stopping with nothing pending
            cv.wait_until(lock, lastSync + interval, [&] { return stop || flushers > 0; });
            const auto target = requested;
            const fs::path f = file, d = dir;
            lastSync = std::chrono::steady_clock::now();
            lock.unlock();
            syncPath(f, false);
            syncPath(d, true);
            lock.lock();
            done = target;
            cv.notify_all();
        }
    }
};

SettingsStore::SettingsStore() : syncer_(std::make_unique<Syncer>()) {}

SettingsStore::~SettingsStore() = default;  // the syncer finishes its pending round first

bool SettingsStore::open(const fs::path& file) {
    flushSync();
    values_.clear();
    path_ = file;
    writable_ = false;
    keptCopy_ = false;

    const fs::path dir = folderOf(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        logError("Settings folder ", dir, " cannot be used (", ec ? ec.message() : std::string("not a folder"),
                 "); settings are kept in memory only");
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        logError("Settings folder ", dir, " is not writable (", errorText(errno),
                 "); settings are read but kept in memory only");
        load();
        return false;
    }
    writable_ = true;
    removeStaleTemps(file);
    load();
    return writable_;
}

void SettingsStore::load() {
    int err = 0;
    std::uintmax_t size = 0;
    std::string kind;
    const std::optional<std::string> bytes = readFile(path_, kMaxFileBytes, err, size, kind);
    if (!bytes && err == ENOENT) return;
    if (!bytes && err == kNotRegular) {
        writable_ = false;
        logError("Settings file ", path_, " cannot be read (it is ", kind,
                 ", not a regular file); it is left where it is, and this session plays from defaults without saving");
        return;
    }
    if (!bytes && err != EFBIG) {
        // The file may be whole and only out of reach for now: it is not ours to replace.
        writable_ = false;
        logError("Settings file ", path_, " cannot be read (", errorText(err),
                 "); it is left where it is, and this session plays from defaults without saving");
        return;
    }

    std::string wholeFileProblem;
    std::vector<std::string> entryProblems;
    if (!bytes) {
        wholeFileProblem = detail::concat("is ", size, " bytes, over the limit of ", kMaxFileBytes,
                                          " for a settings file, so it is not read");
    } else {
        json doc;
        std::map<std::string, int> repeats;
        try {
            doc = parseNoting(*bytes, repeats);
        } catch (const json::exception& e) {
            wholeFileProblem = std::string("is not valid JSON (") + e.what() + ")";
        }
        if (wholeFileProblem.empty() && !doc.is_object()) {
            wholeFileProblem = std::string("holds a JSON ") + doc.type_name() + ", not an object";
        }
        if (wholeFileProblem.empty()) {
            for (const auto& [name, times] : repeats) {
                entryProblems.push_back(
                    detail::concat("entry ", quotedForLog(name), " appears ", times, " times; the last is kept"));
            }
            for (const auto& [name, v] : doc.items()) {
                std::string why;
                auto key = decodeKey(name, why);
                auto value = key ? decodeValue(v, why) : std::nullopt;
                if (value) {
                    values_[*key] = std::move(*value);
                } else {
                    entryProblems.push_back("entry " + quotedForLog(name) + " " + why);
                }
            }
        }
    }
    if (wholeFileProblem.empty() && entryProblems.empty()) return;

    // Never overwrite what we could not read: keep the original under a new name first.
    std::string moveError;
    const auto aside = moveAside(path_, moveError);
    const std::string where = aside ? detail::concat("the original is kept as ", *aside)
                                    : "it could not be moved aside (" + moveError +
                                          "), so it is left as it is and settings are kept in memory only";
    if (!aside) writable_ = false;
    if (!wholeFileProblem.empty()) {
        values_.clear();
        logError("Settings file ", path_, " ", wholeFileProblem, "; ", where, "; starting empty");
        return;
    }
    std::string list;
    constexpr std::size_t shown = 5;
    for (std::size_t i = 0; i < entryProblems.size() && i < shown; ++i) {
        list += (i ? "; " : "") + entryProblems[i];
    }
    if (entryProblems.size() > shown) list += "; and " + std::to_string(entryProblems.size() - shown) + " more";
    logError("Settings file ", path_, " has unreadable entries (", list, "); ", where,
             "; starting from the entries that could be read (", values_.size(), ")");
}

bool SettingsStore::keepCopyAside(const std::string& why) {
    if (path_.empty() || keptCopy_) return false;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return false;
    std::string err;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    const std::string base = path_.string() + ".corrupt-" + stamp;
    for (int i = 0; i < 1000; ++i) {
        fs::path candidate = i == 0 ? base : base + "-" + std::to_string(i);
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        if (!fs::copy_file(path_, candidate, fs::copy_options::none, ec)) break;
        keptCopy_ = true;
        logWarning("Settings file ", path_, ": ", why, "; a copy is kept as ", candidate);
        return true;
    }
    logError("Settings file ", path_, ": ", why, "; no copy could be kept (", ec ? ec.message() : "no free name", ")");
    return false;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::deleteKey(const std::string& key) { values_.erase(key); }

void SettingsStore::deleteAll() { values_.clear(); }

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

std::int64_t SettingsStore::getInt(const std::string& key, std::int64_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* i = std::get_if<std::int64_t>(&it->second);
    return i ? *i : fallback;
}

double SettingsStore::getFloat(const std::string& key, double fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
    return fallback;
}

void SettingsStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

void SettingsStore::setInt(const std::string& key, std::int64_t value) { values_[key] = value; }

void SettingsStore::setFloat(const std::string& key, double value) { values_[key] = value; }

bool SettingsStore::save() {
    if (!writable_) {
        // open() has already said why when there is a path; a missing open() is a caller's bug.
        if (path_.empty()) logWarning("Settings not saved: the store was never opened");
        return false;
    }
    std::string& out = buffer_;
    out.clear();
    JsonWriter w(out);
    out += '{';
    bool first = true;
    for (const auto& [key, value] : values_) {
        out += first ? "\n" : ",\n";
        first = false;
        appendKey(w, key);
        out += ':';
        appendValue(w, out, value);
    }
    out += "\n}\n";
    const std::string_view bytes = out;

    // A name no other writer uses: another process on this folder cannot truncate our file
    // while we rename it, nor we its.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path_;
        temp += detail::concat(".tmp-", ::getpid(), "-", tempSerial_++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    auto fail = [&](const char* what, int err) {
        logError("Settings not saved to ", path_, ": ", what, " ", temp, " failed (", errorText(err),
                 "); the previous file is unchanged");
        ::unlink(temp.c_str());
        return false;
    };
    if (fd < 0) {
        const int err = errno;
        logError("Settings not saved to ", path_, ": creating ", temp, " failed (", errorText(err),
                 "); the previous file is unchanged");
        return false;
    }
    std::size_t off = 0;
    while (off < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (written < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("writing", err);
        }
        off += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0) return fail("closing", errno);
    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("renaming", errno);
    ++saveCount_;
    syncer_->request(path_);
    return true;
}

void SettingsStore::flushSync() { syncer_->flush(); }

}  // namespace engine
