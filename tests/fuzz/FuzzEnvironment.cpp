/*
 * Builds the surroundings that the fuzz targets run in, with file lookup, writable path and
 * settings all pointed at one scratch folder. The first call of get() sets everything up and later
 * calls return the same object. Input for parsers that read from a path goes through write(),
 * while forgetRequests() swaps the HTTP client for a new one.
 */
#include "tests/fuzz/FuzzEnvironment.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Message boxes are the parsers' way of saying no; fuzzing hears them all.
class SilentPlatform : public engine::Platform {
  public:
    std::string currentLanguageCode() override { return "en"; }
    void messageBox(const std::string& /*message*/, const std::string& /*title*/) override {}
    bool openURL(const std::string& /*url*/) override { return false; }
};

// A server that never answers: requests stay under way until the client goes.
class SilentTransport : public engine::HttpTransport {
  public:
    // Drops the completion callback uncalled, so no reply handler runs.
    void start(Request /*request*/, Done /*done*/) override {}
};

std::string makeScratch() {
    const fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    // mkdtemp replaces the six X's in place, so the string must be writable; each process gets a
    // folder of its own.
    std::string pattern = (base / "combwork-fuzz-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : fs::temp_directory_path().string();
}

}  // namespace

FuzzEnvironment& FuzzEnvironment::get() {
    // Destroyed at normal exit, which removes the folder. std::abort skips that, so the files of a
    // failing input stay behind.
    static FuzzEnvironment environment;
    return environment;
}

FuzzEnvironment::FuzzEnvironment() : scratch_(makeScratch()) {
    engine::setPlatform(std::make_unique<SilentPlatform>());
    engine::FileUtils::getInstance()->setSearchPaths({scratch_});
    engine::FileUtils::getInstance()->setWritablePath(scratch_);
    engine::SettingsStore::getInstance()->setStorageDirectory(scratch_);
    engine::Director::getInstance()->setRenderer(std::make_unique<engine::HeadlessRenderer>());
    forgetRequests();
}

void FuzzEnvironment::forgetRequests() {
    engine::HttpClient::destroyInstance();
    // The new client starts without this transport, so it has to be set again each time.
    engine::HttpClient::getInstance()->setTransport(std::make_unique<SilentTransport>());
}

FuzzEnvironment::~FuzzEnvironment() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(scratch_, ignored);
}

std::string FuzzEnvironment::write(const std::string& name, std::string_view bytes) const {
    const fs::path path = fs::path(scratch_) / name;
    std::error_code ignored;
    // The name may contain folders, as "puzzleFiles/levels.json" does.
    fs::create_directories(path.parent_path(), ignored);
    // Truncating keeps the tail of a longer earlier input out of this one. The temporary stream
    // closes at the end of the statement, so the data is flushed before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return path.string();
}
