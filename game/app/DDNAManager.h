#pragma once

#include <string>

// The game's tunable parameters. Answers come from the built-in table only;
// unknown names get false, 0 or the empty text.
class DDNAManager {
  public:
    static DDNAManager* create();
    static void destroyInstance();

    bool getGameParamBool(const std::string& name) const;
    int getGameParamInt(const std::string& name) const;
    std::string getGameParamString(const std::string& name) const;
};
