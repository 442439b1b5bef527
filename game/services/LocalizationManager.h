#pragma once

#include <map>
#include <string>

// Texts by key for the current language. English is always loaded first and
// stays underneath as the fallback; the chosen (or device) language is laid on
// top of it. One instance per process; tests reset it with destroyInstance().
class LocalizationManager {
  public:
    static LocalizationManager* create();
    static void destroyInstance();
    virtual ~LocalizationManager() = default;

    // The text for `key` with its escapes processed; with `upper` the ASCII
    // letters are capitalised. A key no table has gives the key itself.
    std::string getLocalizedString(const std::string& key, bool upper) const;
    // "\n" (backslash, n) becomes a line feed; any other backslash is dropped.
    static std::string getFormatedString(const std::string& text);
    std::string getCurrentLanguageCode() const;
    void setCurrentLanguageCode(const std::string& code);
    void loadLocalizedStrings(const std::string& code);

  private:
    LocalizationManager();
    std::map<std::string, std::string> texts_;
};
