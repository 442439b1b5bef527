/*
 * Holds every started request with its callback until a test ends it. The answer methods build a
 * Result, turn a tag into an index where needed, and meet in finish(), which runs the callback
 * before it returns. started_ keeps a separate copy, so answering shrinks pending_ but not the
 * history.
 */
#include "engine/backend/headless/FakeHttpTransport.h"

namespace engine {

void FakeHttpTransport::start(Request request, Done done) {
    started_.push_back(request);
    pending_.push_back({std::move(request), std::move(done)});
}

std::vector<HttpTransport::Request> FakeHttpTransport::pending() const {
    std::vector<Request> requests;
    for (const Waiting& waiting : pending_) {
        requests.push_back(waiting.request);
    }
    return requests;
}

size_t FakeHttpTransport::indexOfTag(const std::string& tag) const {
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].request.tag == tag) {
            return i;
        }
    }
    // The size stands for "not found": finish() refuses it, so an unknown tag makes respond() and
    // fail() return false.
    return pending_.size();
}

bool FakeHttpTransport::finish(size_t index, Result result) {
    if (index >= pending_.size()) {
        return false;
    }
    // The entry leaves the list before its callback runs, because the callback may start another
    // request and so reallocate pending_.
    Done done = std::move(pending_[index].done);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
    done(std::move(result));
    return true;
}

bool FakeHttpTransport::respondAt(size_t index, int responseCode, const std::string& body) {
    Result result;
    result.answered = true;
    result.responseCode = responseCode;
    result.data.assign(body.begin(), body.end());
    return finish(index, std::move(result));
}

bool FakeHttpTransport::respond(const std::string& tag, int responseCode, const std::string& body) {
    return respondAt(indexOfTag(tag), responseCode, body);
}

bool FakeHttpTransport::failAt(size_t index, const std::string& errorMessage) {
    Result result;
    result.errorMessage = errorMessage;
    return finish(index, std::move(result));
}

bool FakeHttpTransport::fail(const std::string& tag, const std::string& errorMessage) {
    return failAt(indexOfTag(tag), errorMessage);
}

}  // namespace engine
