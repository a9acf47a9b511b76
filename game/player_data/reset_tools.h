#pragma once
// Developer reset actions, bound to buttons in scene data.
#include <filesystem>

#include "engine/core/component.h"

class ResetPlayerData : public engine::Component {
public:
    // Wipes every stored key and the game's own data folder, then recreates the folder empty.
    void ResetAllData();

    // The one folder the wipe may delete: <user data root>/timberfarm. Anything else (a link, a
    // folder outside the user's data directory, a --data-dir elsewhere) is refused.
    static bool IsDeletableDataFolder(const std::filesystem::path& folder, std::filesystem::path& resolved);
};

class ResetSaveButton : public engine::Component {
public:
    // Deletes every key of the settings store and saves it; the in-memory tables go too, so the
    // old progress cannot be written back by the next change.
    void ResetSave();
};
