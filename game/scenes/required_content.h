#pragma once
// The content files without which the game has no way forward: the main menu's and the hub's
// screens, the styles their buttons are built with, the gathering levels and the interface
// texts. Any other file may be broken and cost only what it describes; one of these is a
// start-up error, never a game that starts and then does nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The files, relative to the content folder.
const std::vector<std::string>& requiredContentFiles();

// The first required file that is missing, not a regular file, too large, unreadable, not JSON
// or not a JSON object, with what is wrong ("data/hub.json is not valid JSON (...)"); nullopt
// when all can be used.
std::optional<std::string> unusableRequiredContent(const std::filesystem::path& contentDir);

}  // namespace game
