/*
 * Carries out HTTP requests with libcurl on one worker thread, several at a time. A request goes
 * through a locked queue to the worker, which sets up a curl transfer for it, drives the transfers
 * with a single multi handle and hands the result to the request's done function. Apart from
 * waking the worker, other threads touch only the queue and the stop flag; the curl handles belong
 * to the worker until it has been joined. Reply size and time are bounded for each exchange.
 */
#include "engine/backend/curl/CurlHttpTransport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// How long the worker sleeps in curl when nothing happens; new requests and
// the stop wake it at once.
constexpr int kIdlePollMs = 1000;

void initCurlOnce() {
    // A static local is initialised once even when several threads arrive together, and curl's
    // global setup must precede its other calls.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Loopback never goes through a proxy; hosts the user already exempts stay exempt.
std::string noProxyHosts() {
    std::string hosts = "localhost,127.0.0.1,::1";
    for (const char* variable : {"no_proxy", "NO_PROXY"}) {
        // The lower-case variable wins when both are set. Its value has to be joined in here
        // because CURLOPT_NOPROXY overrides the environment.
        if (const char* value = std::getenv(variable); value != nullptr && *value != 0) {
            return hosts + "," + value;
        }
    }
    return hosts;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One exchange under way, owned by the worker thread.
struct Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    HttpTransport::Done done;
    std::vector<char> data;
    size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Returning less than was given makes curl end the transfer.
size_t appendToTransfer(char* bytes, size_t size, size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    const size_t length = size * count;
    // Compared with the room left, so the sum cannot overflow; data never grows past maxBytes.
    // With a limit of 10 and 8 bytes held, a chunk of 3 is refused whole.
    if (length > transfer.maxBytes - transfer.data.size()) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.data.insert(transfer.data.end(), bytes, bytes + length);
    return length;
}

// A request's timeout within the ceiling; 0 asks for the ceiling.
long boundedSeconds(int asked, int ceiling) {
    // With a ceiling of 30, asking for 0 or 45 gives 30 and asking for 10 gives 10. The result is
    // a long because curl reads these options as one.
    return asked <= 0 || asked > ceiling ? ceiling : asked;
}

std::string sizeText(size_t bytes) {
    constexpr size_t kMiB = size_t{1024} * 1024;
    // 2097152 becomes "2 MiB", while 1500 stays "1500 bytes".
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                             : std::to_string(bytes) + " bytes";
}

}  // namespace

class CurlHttpTransport::Worker {
  public:
    explicit Worker(Options options)
        : options_(std::move(options)), noProxy_(noProxyHosts()), multi_(curl_multi_init()) {
        // Started in the body, not in the initialiser list: thread_ is declared before the mutex,
        // the queue and the transfer map, which the worker uses at once.
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        // After the join no other thread uses the handles, so they can be taken apart here.
        // Transfers still under way are dropped without a call to their done function.
        thread_.join();
        for (const auto& [easy, transfer] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
        }
        // The easy handles have to be removed and freed before the multi handle they were added
        // to.
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    void enqueue(Request request, Done done) {
        {
            const std::lock_guard lock(mutex_);
            incoming_.emplace_back(std::move(request), std::move(done));
        }
        // A wake sent while the worker is not polling makes its next poll return at once, so a
        // request queued at that moment does not wait.
        curl_multi_wakeup(multi_);
    }

  private:
    void run() {
        while (true) {
            std::deque<std::pair<Request, Done>> arrived;
            {
                const std::lock_guard lock(mutex_);
                if (stopping_) {
                    return;
                }
                // The whole queue is taken in one swap and the lock released before the requests
                // begin. A failing begin calls done, which may start another request and so need
                // this same mutex.
                arrived.swap(incoming_);
            }
            for (auto& [request, done] : arrived) {
                begin(request, std::move(done));
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            collectFinished();
            // Sleeps until a socket is ready, a curl timer is due or a wake arrives.
            curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
        }
    }

    void begin(const Request& request, Done done) {
        // Curl keeps raw pointers to the transfer, its error buffer and its header list, so it
        // lives on the heap, where moving its owner into the map leaves the address unchanged.
        auto transfer = std::make_unique<Transfer>();
        transfer->easy.reset(curl_easy_init());
        transfer->done = std::move(done);
        CURL* easy = transfer->easy.get();
        if (easy == nullptr || !configure(*transfer, request) ||
            curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            // The setup failure is reported through done like any other, and the transfer is freed
            // on return, as it never entered the map.
            finish(*transfer, CURLE_FAILED_INIT);
            return;
        }
        transfers_.emplace(easy, std::move(transfer));
    }

    bool configure(Transfer& transfer, const Request& request) const {
        CURL* easy = transfer.easy.get();
        std::vector<std::string> headers = request.headers;
        if (request.type == HttpRequest::Type::POST) {
            // Without it curl asks the server to confirm before sending a larger body.
            headers.emplace_back("Expect:");
        }
        curl_slist* list = nullptr;
        for (const std::string& header : headers) {
            // On failure append returns null and leaves the old list alone, so that list must
            // still be at hand to be freed.
            curl_slist* longer = curl_slist_append(list, header.c_str());
            if (longer == nullptr) {
                curl_slist_free_all(list);
                return false;
            }
            list = longer;
        }
        transfer.headers.reset(list);
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        // Keeps curl from using signals for its timeouts, which does not suit a process with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendToTransfer);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers.get());
        transfer.maxBytes = options_.maxReplyBytes;
        // Rejects a reply whose announced length is too large before its body is read;
        // appendToTransfer catches those that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(options_.maxReplyBytes));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT,
                         boundedSeconds(request.connectTimeoutSec, options_.maxConnectTimeoutSec));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT,
                         boundedSeconds(request.readTimeoutSec, options_.maxTotalTimeoutSec));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy_.c_str());
        if (!options_.caFile.empty()) {
            ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str()) == CURLE_OK;
        }
        if (request.type == HttpRequest::Type::POST) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Must come before the body: curl copies this many bytes when CURLOPT_COPYPOSTFIELDS
            // is set, so the body may also contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            // A null pointer would make curl ask its read callback for the body.
            const char* body = request.body.empty() ? "" : request.body.data();
            // Copied because the request is gone once the worker's loop moves on, long before the
            // transfer ends.
            ok = ok && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body) == CURLE_OK;
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        return ok;
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = transfers_.find(message->easy_handle);
            if (found == transfers_.end()) {
                continue;
            }
            // Read out now, as the message does not survive the removal of its handle.
            const CURLcode code = message->data.result;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            transfers_.erase(found);
            curl_multi_remove_handle(multi_, transfer->easy.get());
            finish(*transfer, code);
        }
    }

    void finish(Transfer& transfer, CURLcode code) const {
        Result result;
        // Tested first, since a transfer stopped by appendToTransfer ends with a mere write error
        // that would hide the reason.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.errorMessage =
                "reply body larger than " + sizeText(options_.maxReplyBytes) + "; transfer ended";
        } else if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
            // Any HTTP status counts as an answer, 404 included; only a failed exchange leaves an
            // error message.
            result.answered = true;
            result.responseCode = static_cast<int>(status);
            result.data = std::move(transfer.data);
        } else {
            // The buffer holds the more detailed text but may be empty, in which case the general
            // text for the code is used.
            result.errorMessage =
                transfer.errorBuffer[0] != 0 ? transfer.errorBuffer : curl_easy_strerror(code);
        }
        // Runs on the worker thread, so a slow done function holds up the other transfers.
        transfer.done(std::move(result));
    }

    // These three are set before the thread starts and not reassigned, so they are read without
    // the lock.
    const Options options_;
    const std::string noProxy_;
    CURLM* const multi_;
    std::thread thread_;

    std::mutex mutex_;
    std::deque<std::pair<Request, Done>> incoming_;  // guarded by mutex_
    bool stopping_ = false;                          // guarded by mutex_

    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker thread only
};

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(Options{}) {}

CurlHttpTransport::CurlHttpTransport(Options options) {
    // Has to come first, as the worker's constructor already creates a curl handle.
    initCurlOnce();
    worker_ = std::make_unique<Worker>(std::move(options));
}

// Defined here because destroying worker_ needs the complete Worker type.
CurlHttpTransport::~CurlHttpTransport() = default;

void CurlHttpTransport::start(Request request, Done done) {
    worker_->enqueue(std::move(request), std::move(done));
}

}  // namespace engine
