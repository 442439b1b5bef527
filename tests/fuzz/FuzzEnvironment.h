#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the game's parsers expect around them when a fuzz target calls them,
// made once per process: a scratch folder (in memory where /dev/shm is, since
// the settings store syncs every write) that files are looked up in, the
// settings store there, a platform that only counts message boxes, a Director
// with the headless renderer, and an HTTP transport that never answers.
class FuzzEnvironment {
  public:
    static FuzzEnvironment& get();

    [[nodiscard]] const std::string& scratch() const { return scratch_; }
    // Writes the bytes to `name` under the scratch folder; its full path.
    std::string write(const std::string& name, std::string_view bytes) const;

    // Drops the requests still under way (they would pile up over millions of inputs).
    static void forgetRequests();

    static std::string_view text(const uint8_t* data, size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }

    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

  private:
    FuzzEnvironment();
    ~FuzzEnvironment();

    std::string scratch_;
};
