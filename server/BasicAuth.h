#pragma once

#include <array>
#include <string>

namespace server {

// The cloud-save service's credentials: one user name and password from the
// server's configuration, checked against a request's "Authorization: Basic"
// header. The comparison takes the same time whatever the guess, and the
// object keeps only a digest of the expected header, never the password.
// Without configured credentials nothing is accepted.
class BasicAuth {
  public:
    BasicAuth(const std::string& user, const std::string& password);

    // True when `header` (the Authorization value) carries exactly these
    // credentials.
    [[nodiscard]] bool accepts(const std::string& header) const;

  private:
    using Digest = std::array<unsigned char, 32>;
    static Digest digestOf(const std::string& text);

    bool configured_ = false;
    Digest expected_{};
};

}  // namespace server
