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
    // `problem`, when another process holds it (heldElsewhere() then says so) or the lock file
    // can be neither made nor opened, as in a folder this user cannot write: that copy may play
    // but must not save. An existing lock file in a read-only folder is locked through a
    // read-only open, so a second copy there is still turned away.
    bool acquire(const std::filesystem::path& folder, std::string& problem);
    void release();
    bool held() const { return fd_ >= 0; }
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace engine
