/*
 * Serves language, message and link requests with nothing but environment variables and stderr.
 */
#include "engine/services/ConsolePlatform.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

namespace engine {

namespace {

constexpr const char* kFallbackLanguage = "en";

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string languageCodeFromLocale(const std::string& locale) {
    // A third letter means the first two are not a language code of their own: "es" and "es_ES"
    // pass, "POSIX" does not.
    const bool twoLetters = locale.size() >= 2 && isAsciiLetter(locale[0]) &&
                            isAsciiLetter(locale[1]) &&
                            (locale.size() == 2 || !isAsciiLetter(locale[2]));
    if (!twoLetters || locale == "C" || locale.rfind("POSIX", 0) == 0) {
        return kFallbackLanguage;
    }
    // tolower is undefined for negative char values, hence the casts; "ES_es" gives "es".
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0]))),
            static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1])))};
}

std::string ConsolePlatform::currentLanguageCode() {
    // The same order of precedence as the C library uses for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides, even when its value only leads to the fallback:
        // LC_ALL=C hides LANG=es_ES.
        if (value && *value) {
            return languageCodeFromLocale(value);
        }
    }
    return kFallbackLanguage;
}

void ConsolePlatform::messageBox(const std::string& message, const std::string& title) {
    if (!title.empty()) {
        std::cerr << title << ": ";
    }
    std::cerr << message << '\n';
}

// False tells the caller that nothing was opened.
bool ConsolePlatform::openURL(const std::string& /*url*/) {
    return false;
}

}  // namespace engine
