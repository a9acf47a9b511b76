#pragma once
// Where the game's content (data, sprites, sounds, fonts.json) is found.
#include <filesystem>
#include <vector>

namespace engine {

// The folder of the running program, from /proc/self/exe; empty when that cannot be read.
std::filesystem::path executableDir();
// The content an installed game ships with: <prefix>/share/timberfarm for a program in <prefix>/bin.
std::filesystem::path installedContentDir(const std::filesystem::path& exeDir);
// The first candidate that holds content (data/strings.json); when none does, the last one, so the
// game still starts and says what it cannot find.
std::filesystem::path chooseContentDir(const std::vector<std::filesystem::path>& candidates);
// True when `entry` is one of the content's own top-level files or folders in `contentDir`. An
// install into ~/.local puts the content in the same folder as the saves, and wiping the saves
// must leave it.
bool isContentEntry(const std::filesystem::path& entry, const std::filesystem::path& contentDir);

}  // namespace engine
