#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace artgen {

// Runs body(i) for i in [0, count) on `jobs` threads, taking indices in order. The first
// exception thrown by any call is rethrown here once all threads have stopped.
template <typename Body>
void parallelFor(size_t count, unsigned jobs, Body body) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                body(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                next = count;
            }
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned t = 1; t < std::max(1u, jobs); ++t) {
        threads.emplace_back(worker);
    }
    worker();
    threads.clear();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace artgen
