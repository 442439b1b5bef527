/*
 * Builds mailto: links by percent-encoding each part on its own, so the only bare '?' and '&' are
 * the ones that separate the fields.
 */
#include "platform/desktop/MailtoUrl.h"

#include <cctype>

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not accept and which would spoil the
        // table index. Byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string mailtoUrl(const std::string& address, const std::string& subject,
                      const std::string& body) {
    // The address keeps its '@'; anything that could start another field goes.
    std::string to = percentEncode(address);
    // Only a real '@' matches: a literal "%40" in the address has already become "%2540".
    for (size_t at = to.find("%40"); at != std::string::npos; at = to.find("%40", at + 1)) {
        to.replace(at, 3, "@");
    }
    return "mailto:" + to + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}
