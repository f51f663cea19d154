/*
 * Finds the folder holding the game's data and resources, starting from the path of the running
 * binary. ForThisBuild gathers the candidate places, and FindAssetFolder tests them in order,
 * collecting the ones that failed for its error text. The sources' assets are considered only when
 * the binary lies inside the build tree.
 */
#include "app/asset_folder.h"

#include <system_error>

#include "build_settings.h"

namespace longshot {
namespace {

bool IsAssetFolder(const std::filesystem::path& folder) {
    // With an error code, a folder that is missing or cannot be read counts as no match instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_directory(folder / "data", ec) &&
           std::filesystem::is_directory(folder / "resources", ec);
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code fileError;
    std::error_code folderError;
    // Both paths are resolved first, so links and dots do not distort the comparison;
    // weakly_canonical also accepts a path whose last parts do not exist.
    const std::filesystem::path canonicalFile = std::filesystem::weakly_canonical(file, fileError);
    const std::filesystem::path canonicalFolder = std::filesystem::weakly_canonical(folder, folderError);
    if (fileError || folderError || canonicalFolder.empty()) {
        return false;
    }
    // Comparing whole path parts keeps similar names apart: against /b, /b/bin/game gives bin/game
    // and is inside, while /bc/game gives ../bc/game and is not.
    const std::filesystem::path relative = canonicalFile.lexically_relative(canonicalFolder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

AssetSearch AssetSearch::ForThisBuild() {
    std::error_code ec;  // an unreadable link gives an empty path
    return {.executable = std::filesystem::read_symlink("/proc/self/exe", ec),
            .installedAssets = LONGSHOT_ASSETS_FROM_BINARY,
            .buildTree = LONGSHOT_BUILD_DIR,
            .buildTreeAssets = LONGSHOT_ASSET_DIR};
}

std::optional<std::filesystem::path> FindAssetFolder(const AssetSearch& search, std::string& error) {
    if (search.executable.empty()) {
        error =
            "the game's assets cannot be found: the running binary's own path is unknown (/proc/self/exe)";
        return std::nullopt;
    }
    const std::filesystem::path installed =
        (search.executable.parent_path() / search.installedAssets).lexically_normal();
    if (IsAssetFolder(installed)) {
        return installed;
    }
    std::string lookedIn = installed.string() + " (installed beside " + search.executable.string() + ")";
    if (IsInside(search.executable, search.buildTree)) {
        if (IsAssetFolder(search.buildTreeAssets)) {
            return search.buildTreeAssets;
        }
        lookedIn += ", " + search.buildTreeAssets.string() + " (the build tree's)";
    }
    error = "no game assets (a folder holding data/ and resources/) in " + lookedIn +
            "; install the game again, or name the folders with --data-dir and --resources-dir";
    return std::nullopt;
}

}  // namespace longshot
