#pragma once

#include <map>
#include <string>

// What the desktop's stand-in of the Java layer keeps between runs: the local
// player id and whether the player is logged in, the last consent answer, and
// the data requests. One small file of "key=value" lines in the game's data
// directory, beside (not inside) the game's own settings, written whole
// through a temporary file and a rename. A missing or damaged file reads as
// empty: lines it cannot read are left out. Main thread only.
class StandInStore {
  public:
    explicit StandInStore(std::string path);

    [[nodiscard]] std::string get(const std::string& key) const;
    // Stores the value and writes the file; false (with the value kept in
    // memory) when the file cannot be written.
    bool set(const std::string& key, const std::string& value);

    static constexpr const char* kFileName = "java-layer.txt";

  private:
    [[nodiscard]] bool write() const;

    std::string path_;
    std::map<std::string, std::string> values_;
};
