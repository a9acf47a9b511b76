#pragma once
// One copy of the game per data folder: an advisory lock held for the game's life on a file in
// the folder. Two copies saving into one folder would each write over what the other just saved.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = ".timberfarm.lock";

    // Takes the lock on `folder` (dropping any held before). False, with the reason in
    // `problem`, when another process holds it or the lock file cannot be made.
    bool acquire(const std::filesystem::path& folder, std::string& problem);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
