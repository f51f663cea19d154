#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace longshot {

// Where a binary looks for the game's asset folder (the folder holding data/ and resources/).
struct AssetSearch {
    std::filesystem::path executable;       // the running binary
    std::filesystem::path installedAssets;  // the installed folder, relative to the binary's folder
    std::filesystem::path buildTree;        // a binary inside this folder ...
    std::filesystem::path buildTreeAssets;  // ... may fall back to these (the sources' assets)

    // This process's binary (from /proc/self/exe) and this build's folders.
    static AssetSearch ForThisBuild();
};

// The first asset folder of: the installed one beside the binary, then, for a binary of the build tree
// only, the sources'. An installed binary never reads the sources. Without one, `error` names every
// place looked in.
std::optional<std::filesystem::path> FindAssetFolder(const AssetSearch& search, std::string& error);

}  // namespace longshot
