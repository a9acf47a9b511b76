#pragma once
// One copy of the game per data folder: an advisory lock held for the game's life on a file in
// the folder. Two copies saving into one folder would each write over what the other just saved.
#include <filesystem>
#include <string>

#include "engine/core/app.h"

namespace engine {

class DataFolderLock : public Service {
public:
    DataFolderLock() = default;
    ~DataFolderLock() override;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = ".timberfarm.lock";

    // Takes the lock on `folder` (dropping any held before). False, with the reason in
    // `problem`, when another process holds it or the lock file cannot be made.
    bool acquire(const std::filesystem::path& folder, std::string& problem);
    // Takes it again on the same folder, for when the folder was deleted and made anew.
    bool reacquire(std::string& problem);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

}  // namespace engine
