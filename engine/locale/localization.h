#pragma once
// Locales, the selected locale with its change event, an initialisation that completes on a later
// frame, and string tables per locale.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"

namespace engine {

struct Locale {
    std::string code;  // "en", "tr", or with a region, "zh-CN"
    std::string name;  // in its own language
    bool operator==(const Locale&) const = default;
};

class Localization : public Service {
public:
    // The ten interface languages (engine/locale/languages.h), in the order the menus list them.
    static std::vector<Locale> defaultLocales();

    Localization();
    ~Localization() override;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    void setLocales(std::vector<Locale> locales);
    const std::vector<Locale>& availableLocales() const { return locales_; }
    const Locale* selectedLocale() const;
    const Locale* findLocale(const std::string& code) const;  // exact code

    // Selects by exact code; unknown codes are refused with a warning. A change raises
    // selectedLocaleChanged, starts a new initialisation and remembers the choice.
    bool setSelectedLocale(const std::string& code);
    Event<const Locale&> selectedLocaleChanged;

    // Initialisation completes on a later frame after start-up and after each change.
    bool initialized() const { return initialized_; }
    WaitUntil waitForInitialization();

    // The launch choice: `requested` (the command line) if offered, else the remembered choice,
    // else the system language, else English. Remembers into `dataDir`/locale.txt.
    void chooseAtLaunch(const std::string& requested, const std::filesystem::path& dataDir);
    // System language from LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" -> "de"); empty if none.
    static std::string systemLanguage();
    // The first offered locale whose code begins with `prefix`.
    const Locale* matchPrefix(const std::string& prefix) const;

    // String tables: {"table": {"key": {"en": "...", "tr": "..."}}}. Bad entries are logged
    // and skipped. Returns false if the file cannot be read at all.
    bool loadTables(const std::filesystem::path& file);
    // The text for the selected locale; English when that is missing; the key itself last.
    std::string text(const std::string& table, const std::string& key) const;
    bool hasTables() const { return !tables_.empty(); }

    // Interface texts by their "group.key" name: the group is the top-level table of
    // strings.json, the key the entry inside it (split at the first dot). A missing language
    // falls back to English, a missing key shows the key itself; each gap is logged once.
    std::string lookup(const std::string& dottedKey);
    // Every language's text of a key (code -> text); null when the key is not in the tables.
    const std::map<std::string, std::string>* texts(const std::string& dottedKey) const;
    // Every table: table -> key -> language code -> text.
    using Tables = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;
    const Tables& tables() const { return tables_; }
    // Puts args[i] in place of every "{i}" of `pattern`.
    static std::string format(std::string pattern, const std::vector<std::string>& args);

    void beforeUpdate(App& app) override;

private:
    void remember();
    void restartInitialisation();
    std::vector<Locale> locales_;
    std::optional<std::size_t> selected_;
    bool initialized_ = false;
    long initFrame_ = -1;  // the frame from which initialisation counts as complete
    std::filesystem::path rememberFile_;
    // The data folder as it was opened at launch: the choice is written into that folder, never
    // into one made later on the same path (after a removal, by another copy of the game).
    int folderFd_ = -1;
    // table -> key -> code -> text
    Tables tables_;
    std::set<std::string> reported_;  // "key|code" gaps already logged
};

}  // namespace engine
