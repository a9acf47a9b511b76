#pragma once
// The key-value settings store: typed keys (text, integer, float) in one JSON file in the data
// folder. Writes change memory; save() writes the file atomically (temporary file + rename).
// The durable sync to disk may be coalesced off the frame, at most a second behind.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    using Value = std::variant<std::string, std::int64_t, double>;

    SettingsStore();
    ~SettingsStore();  // flushes a pending sync
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A settings file is a few kilobytes; one past this is not read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // Opens (or creates) the store file. A corrupt file (not JSON, bad or repeated entries, over
    // kMaxFileBytes) is moved aside with a timestamp and logged; the store then starts empty, or
    // with the entries that could still be read when only some are bad. A file that exists but
    // cannot be read is left where it is and the store works in memory without saving. Returns
    // false when the store will not save (the reason is logged). With `maySave` false (the data
    // folder could not be locked) the file is only read: nothing in the folder is changed.
    // Saves go to the folder that was opened, never to another one made later on its path: a
    // folder removed while the game runs is said once, and the session plays on without saving,
    // since a folder made again there may by then belong to another copy of the game.
    bool open(const std::filesystem::path& file, bool maySave = true);
    const std::filesystem::path& path() const { return path_; }

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Getters return the fallback when the key is missing or holds another type
    // (an integer reads as a float too, as platform stores do).
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    double getFloat(const std::string& key, double fallback = 0.0) const;

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, std::int64_t value);
    void setFloat(const std::string& key, double value);

    // Writes the whole store to its file: temporary file, then rename over the old one.
    // The data is whole on disk after return; the fsync may follow on a background thread.
    bool save();
    // Waits until every save made so far has been synced to disk.
    void flushSync();
    // Successful saves since construction: lets a caller tell whether someone else saved lately.
    std::uint64_t saveCount() const { return saveCount_; }
    // A reader that dropped part of what it read keeps the file as it is on disk (a copy beside
    // it, like a corrupt file's), once per open file, and logs why. False when no copy was made.
    bool keepCopyAside(const std::string& why);

    const std::map<std::string, Value>& values() const { return values_; }

private:
    struct Syncer;
    void load();
    std::filesystem::path path_;
    std::uint64_t tempSerial_ = 0;
    std::uint64_t saveCount_ = 0;
    bool keptCopy_ = false;
    int dirFd_ = -1;  // the folder opened; saves are made relative to it
    bool folderGone() const;
    void closeFolder();
    // False when the folder is unusable or a bad file could not be moved aside: saving then
    // would destroy data or fail every time, so the store stays in memory.
    bool writable_ = false;
    std::map<std::string, Value> values_;
    std::string buffer_;  // reused by save() so the file text's room is not allocated anew
    std::unique_ptr<Syncer> syncer_;
};

}  // namespace engine
