// A string table as LocalizationManager reads it, and texts looked up in it,
// plain and in capitals.
#include "game/services/LocalizationManager.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzEnvironment::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::get().write("localizationFiles/strings-en.plist",
                                 FuzzEnvironment::text(data, size));
    LocalizationManager::destroyInstance();
    LocalizationManager* texts = LocalizationManager::create();
    volatile size_t sink = 0;
    for (const char* key : {"kPlay", "kLevel", "kShareText", ""}) {
        sink = sink + texts->getLocalizedString(key, false).size() +
               texts->getLocalizedString(key, true).size();
    }
    (void)sink;
    LocalizationManager::destroyInstance();
    return 0;
}
