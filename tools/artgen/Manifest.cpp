/*
 * Reads a line-based text listing into sections of names. The loader reads the whole file and
 * hands it to the parser, which strips comments and blanks from each line, opens a section at a
 * bracketed header and appends other lines to the section opened last. The first bad line ends
 * parsing with no result, so callers never get a partial manifest.
 */
#include "Manifest.h"

#include <fstream>
#include <set>
#include <sstream>

namespace artgen {

size_t Manifest::nameCount() const {
    size_t n = 0;
    for (const auto& s : sections) {
        n += s.names.size();
    }
    return n;
}

namespace {

std::string_view trimmed(std::string_view s) {
    // Carriage returns are stripped too, so files with Windows line ends parse the same, although
    // the file is read in binary mode.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<ManifestSection> sectionHeader(std::string_view line) {
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    std::string_view inside = trimmed(line.substr(1, line.size() - 2));
    // The first blank ends the kind: "[sheet a/b]" gives kind "sheet" and path "a/b". Later blanks
    // stay in the path, and a header without a path is refused.
    auto space = inside.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view kind = inside.substr(0, space);
    std::string_view path = trimmed(inside.substr(space + 1));
    if (path.empty()) {
        return std::nullopt;
    }
    ManifestSection section;
    if (kind == "sheet") {
        section.kind = ManifestSection::Kind::Sheet;
    } else if (kind == "images") {
        section.kind = ManifestSection::Kind::Images;
    } else {
        return std::nullopt;
    }
    section.path = std::string(path);
    return section;
}

}  // namespace

std::optional<Manifest> parseManifest(std::string_view text, std::string* error) {
    Manifest manifest;
    std::set<std::string, std::less<>> seen;
    int lineNumber = 0;
    // Captures the line counter by reference, so the message carries the line being parsed when it
    // is called. The error pointer may be null.
    auto failAt = [&](const std::string& why) -> std::optional<Manifest> {
        if (error != nullptr) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; adding 1 to npos would wrap to 0, nothing would be
        // removed and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A hash cuts the line wherever it stands, so neither names nor paths can contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = trimmed(line);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            auto section = sectionHeader(line);
            if (!section) {
                return failAt("bad section header");
            }
            manifest.sections.push_back(std::move(*section));
            continue;
        }
        if (manifest.sections.empty()) {
            return failAt("name before any section");
        }
        if (line.find_first_of(" \t/") != std::string_view::npos) {
            return failAt("a name holds no blank or slash");
        }
        // The set spans all sections, so a name may not recur even under a different header.
        if (!seen.emplace(line).second) {
            return failAt(std::string(line) + " is listed twice");
        }
        manifest.sections.back().names.emplace_back(line);
    }
    return manifest;
}

std::optional<Manifest> loadManifest(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + file.string();
        }
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseManifest(text.str(), error);
}

}  // namespace artgen
