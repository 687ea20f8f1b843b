// Control of searches that may run long: a cancel flag that another thread or an
// event handler may raise, an optional deadline, and a progress report in [0, 1].
// It holds no state of its own beyond these hooks, so a search reads it through
// a const reference and the owner may rewire it between searches.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace qv {

struct LongTaskControl {
    const std::atomic<bool>* cancel = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::function<void(double)> progress;

    bool stopRequested() const {
        return (cancel && cancel->load(std::memory_order_relaxed)) ||
               (deadline != std::chrono::steady_clock::time_point::max() &&
                std::chrono::steady_clock::now() >= deadline);
    }
};

}  // namespace qv
