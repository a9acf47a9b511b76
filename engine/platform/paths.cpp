/*
 * Works out the data folder from the environment on each call, and creates folders on request.
 */
#include "engine/platform/paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

std::filesystem::path userDataRoot() {
    // An empty or relative value counts as unset, so the result does not depend on the working
    // directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && std::filesystem::path(x).is_absolute())
        return std::filesystem::path(x);
    if (const char* h = std::getenv("HOME"); h && *h && std::filesystem::path(h).is_absolute())
        return std::filesystem::path(h) / ".local" / "share";
    return {};
}

std::filesystem::path defaultDataDir() {
    auto root = userDataRoot();
    if (root.empty()) return std::filesystem::temp_directory_path() / "timberfarm";
    return root / "timberfarm";
}

bool ensureDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides.
    if (ec) {
        logError("Cannot create folder ", dir.string(), ": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
