/*
 * Loads string tables and opens fonts through the engine's shared FileUtils. Both lookups start at
 * assetFiles, which sets the search path and loads the filename dictionary on each call, so no
 * caller has to prepare anything first. A name that does not resolve gives an empty path, which
 * turns into an empty table or a null font.
 */
#include "GameText.h"

#include "engine/services/FileUtils.h"

namespace {

engine::FileUtils* assetFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({COMBWORK_ASSET_DIR});
    files->loadFilenameLookupDictionaryFromFile("filenameLookup.plist");
    return files;
}

}  // namespace

std::map<std::string, std::string> loadStringTable(const std::string& languageCode) {
    engine::FileUtils* files = assetFiles();
    const std::string path =
        files->fullPathForFilename("localizationFiles/strings-" + languageCode + ".plist");
    std::map<std::string, std::string> table;
    if (path.empty()) {
        return table;
    }
    for (const auto& [key, value] : files->getValueMapFromFile(path)) {
        table[key] = value.asString();
    }
    return table;
}

std::string shownText(const std::string& stored) {
    std::string text;
    for (size_t i = 0; i < stored.size(); ++i) {
        // The bound on i + 1 keeps a lone backslash at the end as plain text. The four stored
        // characters a, \, n, b come out as three, the extra ++i skipping the n.
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += stored[i];
        }
    }
    return text;
}

std::string resolveGameFont(const std::string& gameFontName) {
    return assetFiles()->fullPathForFilename(gameFontName);
}

engine::RefPtr<engine::FontFace> openGameFont(const std::string& gameFontName, float size) {
    const std::string path = resolveGameFont(gameFontName);
    return path.empty() ? engine::RefPtr<engine::FontFace>()
                        : engine::FontFace::create(path, size, 1.0f);
}
