#pragma once

#include <string>

// A mailto: link with the subject and body percent-encoded (RFC 6068), so any
// text — line breaks, '&', '#', accented letters — arrives in the mail
// program unchanged and cannot add fields of its own. `address` may be empty
// (the player picks the recipient).
std::string mailtoUrl(const std::string& address, const std::string& subject,
                      const std::string& body);

// Every byte outside the unreserved characters (letters, digits, - . _ ~) as %XX.
std::string percentEncode(const std::string& text);
