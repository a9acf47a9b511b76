#include "game/player_data/reset_tools.h"

#include <system_error>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/content_dir.h"
#include "engine/platform/paths.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"
#include "game/player_data/player_data.h"

namespace fs = std::filesystem;

bool ResetPlayerData::IsDeletableDataFolder(const fs::path& folder, fs::path& resolved) {
    std::error_code ec;
    fs::path root = engine::userDataRoot();
    if (root.empty() || folder.empty()) return false;
    fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    // The folder itself must not be a link: we would delete whatever it points at.
    if (fs::is_symlink(fs::symlink_status(folder, ec))) return false;
    resolved = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return false;
    return resolved == canonicalRoot / "timberfarm";
}

void ResetPlayerData::ResetAllData() {
    PlayerData::ResetAllPlayerData();

    fs::path folder = app().dataDir();
    std::error_code ec;
    if (!folder.empty() && fs::exists(fs::symlink_status(folder, ec))) {
        fs::path resolved;
        if (!IsDeletableDataFolder(folder, resolved)) {
            engine::logError("Data folder not deleted: ", folder.string(),
                             " is not the game's own folder under the user's data directory");
            return;
        }
        // The background sync of the save just made must not look for a file that is gone.
        if (engine::SettingsStore* store = app().store()) store->flushSync();
        // Everything in the folder goes but the lock that keeps a second copy of the game out, and
        // the game's content when it was installed into this same folder.
        // remove_all does not follow links inside the folder; it removes the links themselves.
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != engine::DataFolderLock::kFileName &&
                !engine::isContentEntry(it->path(), app().contentDir()))
                entries.push_back(it->path());
        if (ec) {
            engine::logError("Data folder could not be read: ", resolved.string(), ": ", ec.message());
            return;
        }
        for (const fs::path& entry : entries) {
            fs::remove_all(entry, ec);
            if (ec) {
                engine::logError("Data folder could not be emptied: ", entry.string(), ": ", ec.message());
                return;
            }
        }
        // The log file and the store lived in the folder: reopen the log and write the store
        // anew so both keep working.
        engine::Log& log = engine::Log::get();
        if (!log.filePath().empty()) log.setFile(log.filePath());
        if (engine::SettingsStore* store = app().store()) store->save();
    }
    engine::logInfo("Tüm player dataları silindi.");
}

void ResetSaveButton::ResetSave() {
    // The same wipe as the full reset, which also drops the in-memory tables; without that the
    // next statistic change would write the old progress straight back.
    PlayerData::ResetAllPlayerData();
    engine::logInfo("Save data resetlendi.");
}
