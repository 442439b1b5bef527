/*
 * Turns a sheet description into property-list XML and back. Writing streams the XML directly,
 * with points and rectangles as brace texts; reading parses the XML into a PlistValue tree, checks
 * the metadata first and then converts the members of the frames dictionary one after another.
 * Reading is all or nothing: the first bad value ends it with a reason and no partial sheet. The
 * two directions share no table of keys, so a changed key or text form must be changed in both the
 * writer and the reader.
 */
#include "SheetPlist.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "PropertyList.h"

namespace artgen {

IntRect SheetFrame::storedRegion() const {
    if (rotated) {
        // Only the sides swap, the corner stays: a rotated frame {10,20,30,50} takes up
        // {10,20,50,30} of the sheet.
        return {frame.x, frame.y, frame.height, frame.width};
    }
    return frame;
}

namespace {

std::string pointText(int x, int y) {
    // With 32-bit ints the longest text is two numbers of 11 characters, three punctuation marks
    // and the terminator, 26 bytes, so nothing is cut off.
    char text[32];
    std::snprintf(text, sizeof text, "{%d,%d}", x, y);
    return text;
}

std::string rectText(const IntRect& r) {
    // Four numbers of up to 11 characters, nine punctuation marks and the terminator make 54 bytes
    // at most.
    char text[64];
    std::snprintf(text, sizeof text, "{{%d,%d},{%d,%d}}", r.x, r.y, r.width, r.height);
    return text;
}

void writeStringMember(std::ostringstream& out, const char* indent, const char* key,
                       const std::string& value) {
    out << indent << "<key>" << key << "</key><string>" << value << "</string>\n";
}

// Reads the integers of a "{a,b}" or "{{a,b},{c,d}}" text, in order, and checks the count.
std::optional<std::vector<int>> integersOf(std::string_view text, size_t count) {
    std::vector<int> values;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Braces, commas and spaces are all skipped as separators, so nesting plays no part:
        // "{{1,2},{3,4}}" and "{1,2,3,4}" both give 1, 2, 3, 4.
        if (c == '{' || c == '}' || c == ',' || c == ' ') {
            ++i;
            continue;
        }
        int v = 0;
        auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        // Fails on a character that starts no number and on a value too large for int. A fraction
        // fails too: "1.5" yields 1, and the next round stops at the point.
        if (ec != std::errc()) {
            return std::nullopt;
        }
        values.push_back(v);
        // A successful conversion consumes at least one character, so the loop always moves
        // forward.
        i = static_cast<size_t>(ptr - text.data());
    }
    if (values.size() != count) {
        return std::nullopt;
    }
    return values;
}

const std::string* stringMember(const PlistValue& dict, std::string_view key) {
    const PlistValue* v = dict.find(key);
    // A missing key and a value of another kind both come back as null. Otherwise the result
    // points at the value's own text, so it must not be kept longer than the parsed tree.
    return v != nullptr && v->kind == PlistValue::Kind::String ? &v->text : nullptr;
}

std::optional<IntRect> rectMember(const PlistValue& dict, std::string_view key) {
    const std::string* text = stringMember(dict, key);
    if (text == nullptr) {
        return std::nullopt;
    }
    auto v = integersOf(*text, 4);
    if (!v) {
        return std::nullopt;
    }
    // The order x, y, width, height must match what rectText writes.
    return IntRect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

std::optional<std::pair<int, int>> pairMember(const PlistValue& dict, std::string_view key) {
    const std::string* text = stringMember(dict, key);
    if (text == nullptr) {
        return std::nullopt;
    }
    auto v = integersOf(*text, 2);
    if (!v) {
        return std::nullopt;
    }
    return std::pair{(*v)[0], (*v)[1]};
}

std::optional<SheetFrame> frameOf(const std::string& name, const PlistValue& dict,
                                  std::string* error) {
    // All members are looked up before the test, so one message covers whichever is absent or
    // malformed. `error` is written without a null check here; the caller passes its own string.
    auto frame = rectMember(dict, "frame");
    auto offset = pairMember(dict, "offset");
    auto colorRect = rectMember(dict, "sourceColorRect");
    auto source = pairMember(dict, "sourceSize");
    const PlistValue* rotated = dict.find("rotated");
    if (!frame || !offset || !colorRect || !source || rotated == nullptr ||
        rotated->kind != PlistValue::Kind::Bool) {
        *error = "frame " + name + " lacks frame, offset, rotated, sourceColorRect or sourceSize";
        return std::nullopt;
    }
    SheetFrame f;
    f.name = name;
    f.frame = *frame;
    f.offsetX = offset->first;
    f.offsetY = offset->second;
    f.rotated = rotated->boolean;
    f.sourceColorRect = *colorRect;
    f.sourceSize = {source->first, source->second};
    return f;
}

}  // namespace

std::string writeSheetPlist(const SheetDescription& sheet) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const SheetFrame& f : sheet.frames) {
        out << "    <key>" << f.name << "</key>\n    <dict>\n";
        writeStringMember(out, "      ", "frame", rectText(f.frame));
        writeStringMember(out, "      ", "offset", pointText(f.offsetX, f.offsetY));
        out << "      <key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "\n";
        writeStringMember(out, "      ", "sourceColorRect", rectText(f.sourceColorRect));
        writeStringMember(out, "      ", "sourceSize",
                          pointText(f.sourceSize.width, f.sourceSize.height));
        out << "    </dict>\n";
    }
    // readSheetPlist accepts no format number but this one, so the two have to change together.
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
           "    <key>format</key><integer>2</integer>\n";
    writeStringMember(out, "    ", "textureFileName", sheet.textureFileName);
    writeStringMember(out, "    ", "size", pointText(sheet.size.width, sheet.size.height));
    out << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

std::optional<SheetDescription> readSheetPlist(std::string_view xml, std::string* error) {
    // A local string takes the reasons from the parser and from frameOf, so both can report even
    // when the caller passed a null `error`; failWith then copies the reason out only if there is
    // somewhere to put it.
    std::string problem;
    auto root = parsePropertyList(xml, &problem);
    auto failWith = [&](std::string why) -> std::optional<SheetDescription> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (!root) {
        return failWith(problem);
    }
    const PlistValue* frames = root->find("frames");
    const PlistValue* metadata = root->find("metadata");
    if (frames == nullptr || frames->kind != PlistValue::Kind::Dict || metadata == nullptr ||
        metadata->kind != PlistValue::Kind::Dict) {
        return failWith("root needs the dictionaries frames and metadata");
    }
    const PlistValue* format = metadata->find("format");
    const std::string* texture = stringMember(*metadata, "textureFileName");
    auto size = pairMember(*metadata, "size");
    // The null test comes before the kind, and the kind before the number, because each later test
    // relies on the earlier one.
    if (format == nullptr || format->kind != PlistValue::Kind::Integer || format->integer != 2 ||
        texture == nullptr || !size) {
        return failWith("metadata needs format 2, textureFileName and size");
    }
    SheetDescription sheet;
    sheet.textureFileName = *texture;
    sheet.size = {size->first, size->second};
    for (const auto& [name, dict] : frames->members) {
        if (dict.kind != PlistValue::Kind::Dict) {
            return failWith("frame " + name + " is not a dictionary");
        }
        auto frame = frameOf(name, dict, &problem);
        if (!frame) {
            return failWith(problem);
        }
        sheet.frames.push_back(std::move(*frame));
    }
    return sheet;
}

std::optional<SheetDescription> loadSheetPlist(const std::filesystem::path& file,
                                               std::string* error) {
    // Binary mode hands the bytes to the parser without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + file.string();
        }
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the call returns, which is long enough for the view on it,
    // as the description holds strings of its own.
    return readSheetPlist(text.str(), error);
}

}  // namespace artgen
