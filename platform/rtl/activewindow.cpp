/*
 * Keeps the process-wide active-window provider in an atomic pointer, falling back to a built-in
 * provider that answers 0.
 */
#include "platform/rtl/activewindow.h"

#include <atomic>

namespace rtl {

namespace {

class NoActiveWindow final : public IActiveWindowProvider {
public:
    WindowId activeWindow() const override { return 0; }
};

NoActiveWindow gDefault;
std::atomic<IActiveWindowProvider*> gInstalled{nullptr};

} // namespace

IActiveWindowProvider& activeWindowProvider() {
    // Acquire pairs with the exchange below, so a provider's state written before installation is
    // visible here.
    IActiveWindowProvider* p = gInstalled.load(std::memory_order_acquire);
    return p ? *p : gDefault;
}

IActiveWindowProvider* setActiveWindowProvider(IActiveWindowProvider* provider) {
    return gInstalled.exchange(provider, std::memory_order_acq_rel);
}

WindowId activeWindow() {
    return activeWindowProvider().activeWindow();
}

} // namespace rtl
