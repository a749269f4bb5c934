#pragma once
// TClipboardMonitor: a component that raises OnChange whenever the
// clipboard's content changes (through the clipboard seam's change
// notification, platform/win/clipboardwatch.h, which says what each display
// reports). Creating it raises nothing; switching Enabled on raises OnChange
// once at once, as joining the system's viewer chain did; switched off it
// hears nothing.

#include "platform/rtl/component.h"

namespace codelib {

class TClipboardMonitor : public rtl::TComponent {
    KS_RTL_CLASS(TClipboardMonitor, "TClipboardMonitor", rtl::TComponent)
public:
    explicit TClipboardMonitor(rtl::TComponent* owner = nullptr);
    ~TClipboardMonitor() override;

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool value);
    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }

private:
    void join();
    void leave();
    void changed();

    bool enabled_ = true;
    int listener_ = 0; // the seam's listener id while joined
    rtl::TNotifyEvent onChange_;
};

} // namespace codelib
