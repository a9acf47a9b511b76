/*
 * Keeps one copy of the game per data folder by holding an exclusive flock on a file inside it for
 * as long as the descriptor stays open.
 */
#include "engine/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

bool DataFolderLock::acquire(const std::filesystem::path& folder, std::string& problem) {
    // flock conflicts even between two separate opens in one process, so a lock already held here
    // on the same folder would otherwise refuse the new one.
    release();
    heldElsewhere_ = false;
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    int err = errno;
    // flock needs no write access: a lock file already there still tells copies apart.
    if (fd < 0 && (err == EACCES || err == EROFS || err == EPERM)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        // With no file to open, the first error stays, so a read-only disk is reported as such.
        if (fd < 0 && errno != ENOENT) err = errno;
    }
    if (fd < 0) {
        problem = "the lock file " + file.string() + " cannot be made (" + std::generic_category().message(err) + ")";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        heldElsewhere_ = err == EWOULDBLOCK;
        problem = heldElsewhere_ ? "the data folder " + folder.string() + " is in use by another copy of the game"
                                 : "the data folder " + folder.string() + " cannot be locked (" +
                                       std::generic_category().message(err) + ")";
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace engine
