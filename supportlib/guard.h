#pragma once
// Nothing may escape the C interface: every export runs its body through this.
#include <utility>

namespace tamo::oxc2 {

template <typename R, typename F>
R guarded(R onFailure, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace tamo::oxc2
