/*
 * Turns a file name from a script into the path to write, joining relative names to the output
 * directory.
 */
#include "engine/script/ScriptCommand.h"

#include <filesystem>

namespace engine {

std::string ScriptContext::resolveOutputPath(const std::string& file) const {
    const std::filesystem::path path(file);
    if (outputDirectory.empty() || path.is_absolute()) {
        return file;
    }
    return (std::filesystem::path(outputDirectory) / path).string();
}

}  // namespace engine
