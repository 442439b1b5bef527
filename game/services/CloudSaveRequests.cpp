/*
 * Builds the JSON bodies and HTTP headers of the cloud-save read and write as plain strings;
 * sending them is left to the caller. Both bodies open with the same identity members, and the
 * order of the writer calls is the order of the members in the text. The headers carry user and
 * password joined by a colon and passed through base64Encode.
 */
#include "game/services/CloudSaveRequests.h"

#include <cstdint>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

constexpr const char* kAppId = "favohummle";

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(JsonWriter& writer, std::string_view text) {
    // The length is passed because a string_view need not end in a zero byte.
    writer.String(text.data(), rapidjson::SizeType(text.size()));
}

void writeIdentity(JsonWriter& writer, std::string_view fbId) {
    writer.Key("appId");
    writeString(writer, kAppId);
    writer.Key("fbId");
    writeString(writer, fbId);
}

}  // namespace

std::string cloudSaveReadBody(std::string_view fbId) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writeIdentity(writer, fbId);
    writer.EndObject();
    // Copies the text out by size, since the buffer dies with this function.
    return {buffer.GetString(), buffer.GetSize()};
}

std::string cloudSaveWriteBody(const LocalProgress& progress) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writeIdentity(writer, progress.fbId);
    writer.Key("coins");
    writer.Int(progress.coins);
    writer.Key("lvl");
    writer.StartArray();
    writer.Int(progress.lvl.level);
    writer.Int(progress.lvl.stage);
    writer.EndArray();
    writer.Key("lastUpdatedtime");
    writeString(writer, progress.lastUpdatedTime);
    writer.Key("appVersion");
    writeString(writer, progress.appVersion);
    writer.Key("OS");
    writeString(writer, progress.os);
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

std::vector<std::string> cloudSaveHeaders(bool forWrite, std::string_view user,
                                          std::string_view password) {
    std::string credentials(user);
    credentials += ':';
    credentials += password;
    std::vector<std::string> headers{"Content-Type: application/json; charset=utf-8",
                                     "Authorization: Basic " + base64Encode(credentials)};
    if (forWrite) {
        headers.emplace_back("Accept: application/json");
    }
    return headers;
}

std::string base64Encode(std::string_view bytes) {
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Going through uint8_t keeps a char of 0x80 or more from turning negative; in the two
        // steps below, its sign bits would overwrite the bytes already in the group.
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (left > 1) {
            group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        }
        if (left > 2) {
            group |= uint32_t(uint8_t(bytes[i + 2]));
        }
        // Four 6-bit slices, highest first. For the single byte "M" (0x4D) the group is 0x4D0000,
        // the slices are 19 and 16, and the result is "TQ==": a slice that holds no input bits is
        // written as padding.
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}
