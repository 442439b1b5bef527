/*
 * Parses XML property-list text into a tree of PlistValue. One cursor, pos_, moves forward through
 * the text; the helpers test what stands there, step past it and leave a message in problem_ on a
 * mismatch. readValue() reads one element and calls itself for dict members and array items, so
 * the nesting of the result follows the nesting of the tags. Failures travel up as empty optionals
 * or false until readDocument() turns them into the caller's error text with the byte position. A
 * reader serves one document, since the cursor is not reset.
 */
#include "PropertyList.h"

#include <cctype>
#include <charconv>

namespace artgen {

// Linear search in file order; when a key occurs twice the first one wins, though both stay in
// `members`.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind != Kind::Dict) {
        return nullptr;
    }
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

namespace {

// A small recursive-descent reader over the XML text; it knows only the elements a
// property list uses and rejects anything else.
class PlistReader {
  public:
    // Holds a view, not a copy, so the text must outlive the reader.
    explicit PlistReader(std::string_view xml) : xml_(xml) {}

    std::optional<PlistValue> readDocument(std::string* error) {
        skipProlog();
        if (!expectOpen("plist")) {
            return fail(error);
        }
        auto root = readValue();
        if (!root || !expectClose("plist")) {
            return fail(error);
        }
        skipSpaceAndComments();
        if (pos_ != xml_.size()) {
            problem_ = "text after </plist>";
            return fail(error);
        }
        return root;
    }

  private:
    // The position is where the cursor stopped, which can lie past the offending text: readText(),
    // for example, moves it before decoding entities.
    std::optional<PlistValue> fail(std::string* error) {
        if (error != nullptr) {
            *error = problem_.empty() ? "malformed property list" : problem_;
            *error += " (at byte " + std::to_string(pos_) + ")";
        }
        return std::nullopt;
    }

    void skipSpace() {
        while (pos_ < xml_.size() && std::isspace(static_cast<unsigned char>(xml_[pos_])) != 0) {
            ++pos_;
        }
    }

    void skipSpaceAndComments() {
        for (;;) {
            skipSpace();
            // substr() shortens its result near the end but throws if pos_ exceeds the size, so
            // the cursor may go no further than xml_.size().
            if (xml_.substr(pos_, 4) == "<!--") {
                auto end = xml_.find("-->", pos_);
                // Without a terminator the cursor goes to the end, so an element still expected is
                // then reported as missing.
                pos_ = end == std::string_view::npos ? xml_.size() : end + 3;
                continue;
            }
            return;
        }
    }

    void skipProlog() {
        for (;;) {
            skipSpaceAndComments();
            // Comments also begin with `<!`, but the skip above has already passed them, so this
            // meets the XML declaration and the DOCTYPE.
            if (xml_.substr(pos_, 2) == "<?" || xml_.substr(pos_, 2) == "<!") {
                auto end = xml_.find('>', pos_);
                pos_ = end == std::string_view::npos ? xml_.size() : end + 1;
                continue;
            }
            return;
        }
    }

    // Reads "<name ...>" or "<name .../>"; returns the name and whether it closed itself.
    std::optional<std::pair<std::string, bool>> readOpenTag() {
        skipSpaceAndComments();
        if (pos_ >= xml_.size() || xml_[pos_] != '<' || xml_.substr(pos_, 2) == "</") {
            problem_ = "expected an element";
            return std::nullopt;
        }
        auto end = xml_.find('>', pos_);
        if (end == std::string_view::npos) {
            problem_ = "unterminated tag";
            return std::nullopt;
        }
        std::string_view inside = xml_.substr(pos_ + 1, end - pos_ - 1);
        // For `<true/>` the inside is `true/`; dropping the slash leaves the name.
        bool selfClosing = !inside.empty() && inside.back() == '/';
        if (selfClosing) {
            inside.remove_suffix(1);
        }
        // Attributes are cut off here: `plist version="1.0"` yields `plist`. Without a blank, npos
        // makes substr() take everything.
        auto nameEnd = inside.find_first_of(" \t\r\n");
        pos_ = end + 1;
        return std::pair{std::string(inside.substr(0, nameEnd)), selfClosing};
    }

    // A self-closed tag is refused too, so `<key/>` cannot stand for an empty key. The message
    // replaces the one from readOpenTag().
    bool expectOpen(std::string_view name) {
        auto tag = readOpenTag();
        if (!tag || tag->first != name || tag->second) {
            problem_ = "expected <" + std::string(name) + ">";
            return false;
        }
        return true;
    }

    // True for a closing tag of any name; it ends the loops in readValue(), and expectClose() then
    // checks the name.
    bool atClose() {
        skipSpaceAndComments();
        return xml_.substr(pos_, 2) == "</";
    }

    bool expectClose(std::string_view name) {
        skipSpaceAndComments();
        std::string tag = "</" + std::string(name) + ">";
        if (xml_.substr(pos_, tag.size()) != tag) {
            problem_ = "expected " + tag;
            return false;
        }
        pos_ += tag.size();
        return true;
    }

    // Character data up to the next '<', with the five predefined entities decoded.
    std::optional<std::string> readText(std::string_view element) {
        auto end = xml_.find('<', pos_);
        if (end == std::string_view::npos) {
            problem_ = "unterminated <" + std::string(element) + ">";
            return std::nullopt;
        }
        std::string_view raw = xml_.substr(pos_, end - pos_);
        pos_ = end;
        std::string out;
        out.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (const auto& [entity, ch] : kEntities) {
                if (raw.substr(i, entity.size()) == entity) {
                    out += ch;
                    // The loop's own ++i steps over the last character: for `&lt;` i advances by 3
                    // here and by 1 there. Decoded output is not scanned again, so `&amp;lt;`
                    // becomes `&lt;`.
                    i += entity.size() - 1;
                    known = true;
                    break;
                }
            }
            if (!known) {
                // Numeric references such as `&#65;` end up here as well.
                problem_ = "unknown entity";
                return std::nullopt;
            }
        }
        // expectClose() skips comments, so one may follow the text directly, but more text after
        // it is an error.
        if (!expectClose(element)) {
            return std::nullopt;
        }
        return out;
    }

    std::optional<PlistValue> readValue() {
        auto tag = readOpenTag();
        if (!tag) {
            return std::nullopt;
        }
        const auto& [name, selfClosing] = *tag;
        PlistValue value;
        if (name == "true" || name == "false") {
            if (!selfClosing && !expectClose(name)) {
                return std::nullopt;
            }
            value.kind = PlistValue::Kind::Bool;
            value.boolean = name == "true";
            return value;
        }
        if (name == "dict") {
            value.kind = PlistValue::Kind::Dict;
            if (selfClosing) {
                return value;
            }
            while (!atClose()) {
                if (!expectOpen("key")) {
                    return std::nullopt;
                }
                auto key = readText("key");
                if (!key) {
                    return std::nullopt;
                }
                // Keys and values come in pairs; a key followed by `</dict>` fails here, because
                // readOpenTag() refuses a closing tag.
                auto member = readValue();
                if (!member) {
                    return std::nullopt;
                }
                value.members.emplace_back(std::move(*key), std::move(*member));
            }
            return expectClose("dict") ? std::optional(value) : std::nullopt;
        }
        if (name == "array") {
            value.kind = PlistValue::Kind::Array;
            if (selfClosing) {
                return value;
            }
            while (!atClose()) {
                auto item = readValue();
                if (!item) {
                    return std::nullopt;
                }
                value.items.push_back(std::move(*item));
            }
            return expectClose("array") ? std::optional(value) : std::nullopt;
        }
        if (name == "string" || name == "integer" || name == "real") {
            // `<string/>` is an empty string, while `<integer/>` reaches the number check with no
            // text and is refused.
            std::optional<std::string> text = selfClosing ? std::string() : readText(name);
            if (!text) {
                return std::nullopt;
            }
            if (name == "string") {
                value.kind = PlistValue::Kind::String;
                value.text = std::move(*text);
                return value;
            }
            const char* first = text->data();
            const char* last = first + text->size();
            std::from_chars_result parsed{};
            if (name == "integer") {
                value.kind = PlistValue::Kind::Integer;
                parsed = std::from_chars(first, last, value.integer);
            } else {
                value.kind = PlistValue::Kind::Real;
                parsed = std::from_chars(first, last, value.real);
            }
            // The whole text must be used: `12px` stops at the `p`, and a leading blank fails at
            // once because from_chars skips none. A value out of range for the type sets `ec`.
            if (parsed.ec != std::errc() || parsed.ptr != last || text->empty()) {
                problem_ = "bad number in <" + name + ">";
                return std::nullopt;
            }
            value.text = std::move(*text);
            return value;
        }
        problem_ = "unexpected element <" + name + ">";
        return std::nullopt;
    }

    std::string_view xml_;
    size_t pos_ = 0;
    std::string problem_;
};

}  // namespace

std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error) {
    return PlistReader(xml).readDocument(error);
}

}  // namespace artgen
