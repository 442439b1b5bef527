#pragma once

#include <string>

// The cloud save's entry points that the rest of the game already calls.
// Progress is kept locally in the settings store; the exchange with the
// cloud-save server comes with the social login, and until then uploading has
// nothing to send it to.
class SyncManager {
  public:
    static SyncManager* getInstance();
    static void destroyInstance();
    // The stored social-login id is taken only while the Java layer reports a login.
    SyncManager();
    virtual ~SyncManager() = default;

    // The social-network id of the logged-in player; empty when not logged in.
    virtual std::string getFBID() const { return fbId_; }
    bool isFBLogined() const { return !fbId_.empty(); }
    // Takes the id of a player who just logged in and stores it under "fb_id".
    void setFBId(const std::string& id);

    // Starts the first cloud-save read when a login is known (none yet).
    void init() {}
    // Asks for the local progress to be uploaded (no server connection yet).
    void writeLocalProgressToServer(bool /*force*/) {}

  private:
    std::string fbId_;
};
