#include "codelib/clipboardmonitor.h"

#include "platform/vcl/eventguard.h"
#include "platform/win/clipboardwatch.h"

namespace codelib {

TClipboardMonitor::TClipboardMonitor(rtl::TComponent* owner) : rtl::TComponent(owner) {
    // Joined at once; the system's first notice finds no handler yet.
    join();
}

TClipboardMonitor::~TClipboardMonitor() {
    leave();
}

void TClipboardMonitor::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (!value) {
        leave();
        return;
    }
    join();
    changed();
}

void TClipboardMonitor::join() {
    if (listener_) return;
    rtl::TWeak<TClipboardMonitor> self(this);
    listener_ = win::addClipboardListener([self] {
        if (TClipboardMonitor* m = self.get()) m->changed();
    });
}

void TClipboardMonitor::leave() {
    if (!listener_) return;
    win::removeClipboardListener(listener_);
    listener_ = 0;
}

void TClipboardMonitor::changed() {
    if (!onChange_) return;
    // A copy: the handler may free the monitor. An exception of the handler
    // goes to the application, never through Qt.
    const rtl::TNotifyEvent handler = onChange_;
    vcl::guarded(this, [this, &handler] { handler(this); });
}

} // namespace codelib
