#pragma once
// Restoring state when a scope ends, however it ends: instead of
//
//     list.BeginUpdate();
//     try { ... } catch (...) { list.EndUpdate(); throw; }
//     list.EndUpdate();
//
// write
//
//     list.BeginUpdate();
//     const auto end = rtl::onScopeExit([&] { list.EndUpdate(); });
//     ...
//
// When the scope ends normally, an exception from the action goes to the
// caller (EndUpdate may run a change handler that raises). When the scope is
// left by an exception, that exception is the one the caller sees: one the
// action raises then is dropped, since a second exception in flight would end
// the process.

#include <exception>
#include <utility>

namespace rtl {

template <class F> class ScopeExit {
public:
    explicit ScopeExit(F action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() noexcept(false) {
        if (!armed_) return;
        if (std::uncaught_exceptions() > uncaught_) {
            try {
                action_();
            } catch (...) {
            }
        } else {
            action_();
        }
    }
    // The action will not run (the work it would undo has been kept).
    void release() noexcept { armed_ = false; }

private:
    F action_;
    int uncaught_ = std::uncaught_exceptions();
    bool armed_ = true;
};

template <class F> [[nodiscard]] ScopeExit<F> onScopeExit(F action) {
    return ScopeExit<F>(std::move(action));
}

} // namespace rtl
