/*
 * Turns request bodies into keys and records, and stored progress or refusals into reply text.
 * Each parse function pairs the member names it expects with small checking functions bound to the
 * fields of the caller's object, and one shared loop parses the body and runs them. A field is
 * filled as soon as its member passes, so after a false return the object may be partly filled and
 * only the error text is meaningful. Replies go through a JSON writer, which does the escaping.
 */
#include "server/CloudSaveJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <functional>
#include <initializer_list>
#include <vector>

namespace server {

namespace {

// Ids are table keys, version and platform short labels: a bound keeps every
// record small enough for any index.
constexpr std::size_t kMaxTextBytes = 256;
// Seconds since 1970 fit a signed 64-bit number in 19 digits.
constexpr std::size_t kMaxTimestampDigits = 19;

// Checks one member's value and stores it; false with the reason otherwise.
using Apply = std::function<bool(const rapidjson::Value& value, std::string& error)>;

// One expected member. The name is a view, so its text must outlive the table; the parse functions
// pass string literals.
struct Member {
    std::string_view name;
    Apply apply;
};

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The returned function keeps a reference to `out`, so it must run while that string is alive;
// here it runs inside the readMembers call that receives it.
Apply textInto(std::string_view name, std::string& out) {
    return [name, &out](const rapidjson::Value& value, std::string& error) {
        if (!value.IsString()) {
            error = quoted(name) + " must be a string";
            return false;
        }
        const std::string_view text(value.GetString(), value.GetStringLength());
        if (text.empty() || text.size() > kMaxTextBytes ||
            text.find('\0') != std::string_view::npos) {
            error = quoted(name) + " must be 1 to 256 bytes of text";
            return false;
        }
        out = text;
        return true;
    };
}

Apply integerInto(std::string_view name, std::int32_t& out) {
    return [name, &out](const rapidjson::Value& value, std::string& error) {
        // IsInt refuses numbers written with a fraction, such as 5.0, and values outside 32 bits,
        // such as 2147483648, so nothing is rounded or wrapped.
        if (!value.IsInt()) {
            error = quoted(name) + " must be a 32-bit integer";
            return false;
        }
        out = value.GetInt();
        return true;
    };
}

Apply levelAndStageInto(std::string_view name, std::int32_t& level, std::int32_t& stage) {
    return [name, &level, &stage](const rapidjson::Value& value, std::string& error) {
        // The order matters: Size and indexing are valid only on an array, and the elements may be
        // read only once the length is known to be 2. Both are checked before either is stored, so
        // [12, 3] gives level 12 and stage 3, while [12, "3"] changes neither.
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsInt() || !value[1].IsInt()) {
            error = quoted(name) + " must be an array of two 32-bit integers";
            return false;
        }
        level = value[0].GetInt();
        stage = value[1].GetInt();
        return true;
    };
}

Apply timestampInto(std::string_view name, std::int64_t& out) {
    return [name, &out](const rapidjson::Value& value, std::string& error) {
        if (value.IsString()) {
            const std::string_view digits(value.GetString(), value.GetStringLength());
            const char* end = digits.data() + digits.size();
            // Digits only, so a sign, a space or a decimal point is refused; leading zeros pass.
            if (!digits.empty() && digits.size() <= kMaxTimestampDigits &&
                digits.find_first_not_of("0123456789") == std::string_view::npos) {
                // The digit limit alone does not prevent overflow: 9999999999999999999 has 19
                // digits but exceeds the largest signed 64-bit value, 9223372036854775807.
                // from_chars then reports an error, leaves `out` as it was, and the refusal below
                // follows.
                const auto [stop, problem] = std::from_chars(digits.data(), end, out);
                if (problem == std::errc() && stop == end) {
                    return true;
                }
            }
        }
        error = quoted(name) + " must be a string of decimal digits (seconds since 1970)";
        return false;
    };
}

// Parses `body` as one JSON object whose members are exactly `members`.
bool readMembers(std::string_view body, std::initializer_list<Member> members, std::string& error) {
    rapidjson::Document document;
    // Without this flag RapidJSON would let malformed UTF-8 through in strings. The explicit
    // length means the body needs no terminating NUL.
    document.Parse<rapidjson::kParseValidateEncodingFlag>(body.data(), body.size());
    if (document.HasParseError()) {
        error = "the body is not valid JSON";
        return false;
    }
    if (!document.IsObject()) {
        error = "the body must be a JSON object";
        return false;
    }
    // One flag per expected member, at the same index as in `members`; it exposes both repeated
    // and absent ones.
    std::vector<bool> seen(members.size(), false);
    // `<`, not `!=`: RapidJSON's != is ambiguous to C++20's rewritten comparisons.
    for (auto entry = document.MemberBegin(); entry < document.MemberEnd(); ++entry) {
        const std::string_view name(entry->name.GetString(), entry->name.GetStringLength());
        size_t index = 0;
        while (index < members.size() && members.begin()[index].name != name) {
            ++index;
        }
        if (index == members.size()) {
            error = "unexpected member " + quoted(name);
            return false;
        }
        // RapidJSON keeps repeated names as separate entries, so without this check the later
        // value would silently overwrite the earlier one.
        if (seen[index]) {
            error = "member " + quoted(name) + " appears twice";
            return false;
        }
        seen[index] = true;
        if (!members.begin()[index].apply(entry->value, error)) {
            return false;
        }
    }
    // Unknown and repeated names have been refused by now, so an unset flag is the one way left
    // for the set to differ.
    for (size_t index = 0; index < members.size(); ++index) {
        if (!seen[index]) {
            error = "missing member " + quoted(members.begin()[index].name);
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseReadBody(std::string_view body, PlayerKey& key, std::string& error) {
    return readMembers(
        body, {{"appId", textInto("appId", key.appId)}, {"fbId", textInto("fbId", key.fbId)}},
        error);
}

bool parseWriteBody(std::string_view body, SaveRecord& record, std::string& error) {
    return readMembers(
        body,
        {{"appId", textInto("appId", record.appId)},
         {"fbId", textInto("fbId", record.fbId)},
         {"coins", integerInto("coins", record.coins)},
         {"lvl", levelAndStageInto("lvl", record.level, record.stage)},
         {"lastUpdatedtime", timestampInto("lastUpdatedtime", record.lastUpdatedTime)},
         {"appVersion", textInto("appVersion", record.appVersion)},
         {"OS", textInto("OS", record.os)}},
        error);
}

std::string progressReply(const std::optional<StoredProgress>& progress) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    if (progress) {
        writer.Key("forceUpdateProgress");
        writer.Bool(progress->forceUpdateProgress);
        writer.Key("lastUpdatedtime");
        // Written as a string, the same form the write body uses, so a 64-bit value survives
        // clients that read JSON numbers as doubles.
        writer.String(std::to_string(progress->lastUpdatedTime).c_str());
        writer.Key("coins");
        writer.Int(progress->coins);
        writer.Key("lvl");
        writer.StartArray();
        writer.Int(progress->level);
        writer.Int(progress->stage);
        writer.EndArray();
    }
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

std::string errorReply(std::string_view message) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("error");
    // The message may quote a member name taken from the request; the writer escapes its quotes
    // and control characters, so the reply remains valid JSON.
    writer.String(message.data(), static_cast<rapidjson::SizeType>(message.size()));
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace server
