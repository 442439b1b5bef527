/*
 * Holds one table of texts, filled by laying language files over one another. Each load overwrites
 * the keys its file has and leaves the rest, so the order of loading decides which text wins. A
 * lookup takes the text from the table, processes its escapes and capitalises it on request. The
 * chosen language code is kept in the settings store, so it outlives the instance.
 */
#include "game/services/LocalizationManager.h"

#include <memory>

#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"

namespace {

constexpr const char* kLanguageKey = "language";
constexpr const char* kFallbackLanguage = "en";

std::unique_ptr<LocalizationManager>& instance() {
    static std::unique_ptr<LocalizationManager> manager;
    return manager;
}

// Replaces every `from` with `to`, scanning on after each inserted text.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // `from` must not be empty: an empty text is found at every position and the loop would not
    // end.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos)) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

}  // namespace

LocalizationManager* LocalizationManager::create() {
    if (!instance()) {
        // The constructor is private, so std::make_unique could not call it.
        instance().reset(new LocalizationManager());
    }
    return instance().get();
}

void LocalizationManager::destroyInstance() {
    instance().reset();
}

LocalizationManager::LocalizationManager() {
    loadLocalizedStrings(kFallbackLanguage);
    const std::string code = getCurrentLanguageCode();
    if (code != kFallbackLanguage) {
        loadLocalizedStrings(code);
    }
}

std::string LocalizationManager::getFormatedString(const std::string& text) {
    std::string result = text;
    // Line feeds must come first. Dropping the backslashes first would turn a, backslash, n, b
    // into "anb" instead of two lines.
    replaceAll(result, "\\n", "\n");
    replaceAll(result, "\\", "");
    return result;
}

std::string LocalizationManager::getLocalizedString(const std::string& key, bool upper) const {
    const auto found = texts_.find(key);
    std::string text = getFormatedString(found == texts_.end() ? key : found->second);
    if (upper) {
        for (char& c : text) {
            // Bytes of multi-byte UTF-8 characters lie outside a to z, so accented letters stay
            // whole but also stay small.
            if (c >= 'a' && c <= 'z') {
                c = char(c - 'a' + 'A');
            }
        }
    }
    return text;
}

std::string LocalizationManager::getCurrentLanguageCode() const {
    const std::string stored =
        engine::SettingsStore::getInstance()->getStringForKey(kLanguageKey, "");
    // An empty stored code counts as no choice. The device's answer is not stored, so it is asked
    // for again on the next call.
    return stored.empty() ? engine::platform().currentLanguageCode() : stored;
}

void LocalizationManager::setCurrentLanguageCode(const std::string& code) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey(kLanguageKey, code);
    settings->flush();
    // English goes back underneath first, as at start-up: a language without a
    // table then shows English, not whatever language was shown before.
    if (code != kFallbackLanguage) {
        loadLocalizedStrings(kFallbackLanguage);
    }
    loadLocalizedStrings(code);
}

void LocalizationManager::loadLocalizedStrings(const std::string& code) {
    const std::string path = "localizationFiles/strings-" + code + ".plist";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A language without a file leaves the table as it was.
    if (!files->isFileExist(path)) {
        return;
    }
    for (const auto& [key, value] : files->getValueMapFromFile(files->fullPathForFilename(path))) {
        texts_[key] = value.asString();
    }
}
