/*
 * Finds the content folder and tells its entries apart from whatever else lies beside them. The
 * program's folder leads to the installed location, which can then be one of the candidates probed
 * in order. An unknown folder travels as an empty path: installedContentDir passes it on and
 * chooseContentDir skips it while probing. No state is kept between calls.
 */
#include "engine/platform/content_dir.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

std::filesystem::path executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::filesystem::path installedContentDir(const std::filesystem::path& exeDir) {
    if (exeDir.empty()) return {};
    // For /opt/game/bin the parent is /opt/game, which gives /opt/game/share/timberfarm.
    return exeDir.parent_path() / "share" / "timberfarm";
}

std::filesystem::path chooseContentDir(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& dir : candidates) {
        std::error_code ec;
        if (!dir.empty() && std::filesystem::is_regular_file(dir / "data" / "strings.json", ec)) return dir;
    }
    return candidates.empty() ? std::filesystem::path() : candidates.back();
}

bool isContentEntry(const std::filesystem::path& entry, const std::filesystem::path& contentDir) {
    static constexpr std::array<std::string_view, 4> kTopLevel = {"data", "sprites", "sounds", "fonts.json"};
    if (contentDir.empty() || entry.empty()) return false;
    const std::string name = entry.filename().string();
    if (std::find(kTopLevel.begin(), kTopLevel.end(), name) == kTopLevel.end()) return false;
    // Links resolved and a trailing separator dropped, so two spellings of one folder compare equal.
    auto folder = [](const std::filesystem::path& p, std::error_code& ec) {
        auto f = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
        return f.has_filename() ? f : f.parent_path();
    };
    std::error_code a, b;
    const bool same = folder(entry.parent_path(), a) == folder(contentDir, b);
    // weakly_canonical returns an empty path on error, so two failed lookups would compare equal;
    // the error codes have to be checked as well.
    return !a && !b && same;
}

}  // namespace engine
