#include "server/BasicAuth.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cctype>
#include <vector>

namespace server {

namespace {

std::string base64(const std::string& text) {
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    return {reinterpret_cast<const char*>(out.data()), static_cast<size_t>(length)};
}

// The credentials part of "Basic <credentials>" (the scheme in any case), or
// "" for another scheme.
std::string basicCredentials(const std::string& header) {
    const std::string scheme = "basic";
    if (header.size() <= scheme.size() || header[scheme.size()] != ' ') {
        return {};
    }
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) {
            return {};
        }
    }
    size_t begin = scheme.size();
    while (begin < header.size() && header[begin] == ' ') {
        ++begin;
    }
    return header.substr(begin);
}

}  // namespace

BasicAuth::BasicAuth(const std::string& user, const std::string& password)
    : configured_(!user.empty() && !password.empty()) {
    if (configured_) {
        expected_ = digestOf(base64(user + ":" + password));
    }
}

bool BasicAuth::accepts(const std::string& header) const {
    const std::string credentials = basicCredentials(header);
    // Digests of equal length, so the comparison time tells nothing of the
    // length or the content of the expected text.
    const Digest given = digestOf(credentials);
    const bool same = CRYPTO_memcmp(given.data(), expected_.data(), given.size()) == 0;
    return configured_ && !credentials.empty() && same;
}

BasicAuth::Digest BasicAuth::digestOf(const std::string& text) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

}  // namespace server
