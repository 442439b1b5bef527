#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

// A fixed number of database connections shared by the request threads. A
// thread leases one for a call and gives it back when the lease ends; when
// all are leased it waits. Connections are made on first need, and one that
// broke is discarded so that the next lease makes a fresh one.
template <typename Connection>
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease() {
            if (connection_) {
                pool_->giveBack(std::move(connection_));
            }
        }
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }
        // Drops the connection instead of giving it back.
        void discard() {
            connection_.reset();
            pool_->forgetOne();
        }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    ConnectionPool(std::size_t size, Factory factory)
        : size_(size < 1 ? 1 : size), factory_(std::move(factory)) {}

    // Waits for a free connection, or makes one while fewer than `size` exist.
    // Whatever the factory throws passes on.
    Lease acquire() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return !idle_.empty() || made_ < size_; });
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++made_;
        lock.unlock();
        try {
            return Lease(*this, factory_());
        } catch (...) {
            forgetOne();
            throw;
        }
    }

  private:
    void giveBack(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        freed_.notify_one();
    }
    void forgetOne() {
        {
            std::lock_guard lock(mutex_);
            --made_;
        }
        freed_.notify_one();
    }

    const std::size_t size_;
    const Factory factory_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t made_ = 0;
};

}  // namespace server
