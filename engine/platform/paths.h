#pragma once
#include <filesystem>

namespace engine {

// The user's data directory: $XDG_DATA_HOME, else ~/.local/share (absolute, or empty if unknown).
std::filesystem::path userDataRoot();
// The game's own folder under it: <root>/timberfarm.
std::filesystem::path defaultDataDir();
// Creates the folder if needed; false (with a log line) when that fails.
bool ensureDir(const std::filesystem::path& dir);

}  // namespace engine
