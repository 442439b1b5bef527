#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

// The committed list of every image the game names, grouped by where it is stored:
//   [sheet pListFiles/game-assets-1]   frames packed into that sheet (.png + .plist)
//   [images pngFiles]                  loose images, each its own file in that folder
// One name per line; '#' starts a comment.
struct ManifestSection {
    enum class Kind { Sheet, Images };

    Kind kind = Kind::Sheet;
    std::string path;  // relative to the asset folder, without extension for sheets
    std::vector<std::string> names;
};

struct Manifest {
    std::vector<ManifestSection> sections;

    [[nodiscard]] size_t nameCount() const;
};

// Parses the manifest text; nothing, with the line and reason in `error`, when a line
// is malformed, a name comes before any section or a name is listed twice.
std::optional<Manifest> parseManifest(std::string_view text, std::string* error);
std::optional<Manifest> loadManifest(const std::filesystem::path& file, std::string* error);

}  // namespace artgen
