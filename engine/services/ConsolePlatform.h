#pragma once

#include "engine/services/Platform.h"

namespace engine {

// The platform when nothing better is set: the language comes from the POSIX
// locale variables, message boxes go to stderr, and no browser is opened.
class ConsolePlatform : public Platform {
  public:
    std::string currentLanguageCode() override;
    void messageBox(const std::string& message, const std::string& title) override;
    bool openURL(const std::string& url) override;
};

// "es_ES.UTF-8" → "es"; "C", "POSIX" and unreadable names → "en".
std::string languageCodeFromLocale(const std::string& locale);

}  // namespace engine
