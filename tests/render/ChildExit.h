#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

// The exit status of a child process, or -1 when it was killed by a signal or
// is still running after `limit` (it is then killed), so no test waits for ever.
inline int waitForChildExit(pid_t child, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
