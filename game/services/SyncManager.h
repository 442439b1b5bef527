#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

struct CloudSaveReply;

// The cloud save: keeps the player's coins and last unlocked level and stage
// on the cloud-save server under the social-login id. After a login (and at
// start when one is known) it reads the saved copy; the newer of the saved and
// the local copy wins by time stamp, and from then on every coin change and
// every advance of the campaign is uploaded. Nothing is sent while no player
// has logged in.
//
// The server's address and credentials come from AppConfig and are sent only
// over HTTPS (the transport verifies the certificate); they are never logged.
// Replies are outside input: only members of the right type and range are
// taken (CloudSaveReply.h). An upload needs the network time of the weekly
// challenges; one asked for before the time server has answered is sent once
// it has. Failures are silent and not repeated.
//
// One instance for the process (tests reset it with destroyInstance()); main
// thread only. Requests go through the HttpClient's queue, so they reach the
// server in the order they were made.
class SyncManager {
  public:
    static SyncManager* getInstance();
    static void destroyInstance();
    // The stored social-login id is taken only while the Java layer reports a login.
    SyncManager();
    virtual ~SyncManager();
    SyncManager(const SyncManager&) = delete;
    SyncManager& operator=(const SyncManager&) = delete;

    // The social-network id of the logged-in player; empty when not logged in.
    [[nodiscard]] virtual std::string getFBID() const { return fbId_; }
    [[nodiscard]] bool isFBLogined() const { return !fbId_.empty(); }
    // Takes the id of a player who just logged in and stores it under "fb_id".
    void setFBId(const std::string& id);

    // Reads the saved progress when a player is known and no exchange has
    // completed yet in this process.
    void init();
    void readSavedProgressFromServer();
    // Uploads the local progress when a player is known and either `force` is
    // set or an exchange has completed.
    void writeLocalProgressToServer(bool force);

    void onResponseFromServer(engine::HttpClient* client, engine::HttpResponse* response);
    // The merge by time stamp.
    void onCompletedRead(const std::string& body);
    void onCompletedWrite(const std::string& body);

    static constexpr const char* kReadTag = "read";
    static constexpr const char* kWriteTag = "write";

  private:
    void writeServerProgressToLocal(const CloudSaveReply& reply);
    // False when nothing was sent (no HTTPS address).
    bool sendToServer(const char* path, const char* tag, bool forWrite, const std::string& body);
    void owe(bool force);
    void sendOwedUpload();

    std::string fbId_;
    // An exchange with the server completed in this process; ordinary uploads wait for it.
    bool syncInitialized_ = false;
    // The time stamp of the local progress as last loaded: at start, or from
    // the last server copy applied (an upload leaves it).
    uint64_t lastUpdatedTime_ = 0;
    // An upload waits for the network time.
    bool uploadOwed_ = false;
    bool owedUploadForced_ = false;
    // Replies still under way hold a weak pointer to it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
