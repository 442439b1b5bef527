// The configuration file: key = value lines, read as the desktop reads it.
#include "game/app/AppConfig.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzEnvironment::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        FuzzEnvironment::get().write("combwork.conf", FuzzEnvironment::text(data, size));
    AppConfig config;
    config.loadFile(path);
    volatile size_t sink = config.timeServerUrl.size() + config.cloudSavePassword.size();
    (void)sink;
    return 0;
}
