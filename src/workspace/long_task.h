// Control of searches that may run long: a cancel flag that another thread or an
// event handler may raise, an optional deadline, a progress report in [0, 1],
// and a hook that every poll calls first. It holds no state of its own beyond
// these hooks, so a search reads it through a const reference and the owner
// may rewire it between searches.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace qv {

struct LongTaskControl {
    const std::atomic<bool>* cancel = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::function<void(double)> progress;
    // Called by every poll before it reads the flag and the deadline. Where the
    // search runs on the only thread that could raise the flag (a program
    // without threads, such as the browser's worker), the hook lets waiting
    // events in now and then, so that a Cancel reaches the search while it runs.
    std::function<void()> onPoll;

    bool stopRequested() const {
        if (onPoll) onPoll();
        return (cancel && cancel->load(std::memory_order_relaxed)) ||
               (deadline != std::chrono::steady_clock::time_point::max() &&
                std::chrono::steady_clock::now() >= deadline);
    }
};

}  // namespace qv
