#pragma once
// The "active window": the window that owns message boxes and dialogs at a
// given moment and shows the wait cursor. The runtime library only knows it
// as an opaque id; the visual layer installs a provider that answers it (its
// window handles), and until then the answer is "none".

#include <QtGlobal>

namespace rtl {

// An opaque window id given out by the visual layer; 0 is "no window".
using WindowId = quintptr;

class IActiveWindowProvider {
public:
    virtual ~IActiveWindowProvider() = default;
    // The window that should own a dialog shown now, 0 when there is none.
    virtual WindowId activeWindow() const = 0;
};

// The installed provider, or the default one that answers 0.
IActiveWindowProvider& activeWindowProvider();
// Installs a provider (nullptr goes back to the default) and returns the one
// installed before (nullptr for the default). The caller keeps ownership and
// uninstalls the provider before destroying it.
IActiveWindowProvider* setActiveWindowProvider(IActiveWindowProvider* provider);
// Shortcut for activeWindowProvider().activeWindow().
WindowId activeWindow();

} // namespace rtl
