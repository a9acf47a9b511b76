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

    // Opens (or creates) the store file. A corrupt or unreadable file is moved aside with a
    // timestamp and logged; the store then starts empty, or with the entries that could still be
    // read when only some are bad. Returns false only if the folder is unusable (the store then
    // works in memory and logs it).
    bool open(const std::filesystem::path& file);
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

    const std::map<std::string, Value>& values() const { return values_; }

private:
    struct Syncer;
    void load();
    std::filesystem::path path_;
    std::filesystem::path tempPath_;
    // False when the folder is unusable or a bad file could not be moved aside: saving then
    // would destroy data or fail every time, so the store stays in memory.
    bool writable_ = false;
    std::map<std::string, Value> values_;
    std::string buffer_;  // reused by save() so a steady stream of saves does not allocate
    std::unique_ptr<Syncer> syncer_;
};

}  // namespace engine
