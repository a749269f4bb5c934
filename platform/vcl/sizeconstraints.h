#pragma once
// TSizeConstraints: the smallest and largest width and height a control may
// take (0: no limit). A change tells the control, which applies the limits
// to its current size at once.

#include "platform/rtl/persistent.h"

#include <functional>

namespace vcl {

class TControl;

class TSizeConstraints : public rtl::TPersistent {
    KS_RTL_CLASS(TSizeConstraints, "TSizeConstraints", rtl::TPersistent)
public:
    // The control may go first (constraints a script made for it): the
    // constraints then tell nobody.
    explicit TSizeConstraints(TControl* control);

    int MaxHeight() const noexcept { return maxHeight_; }
    int MaxWidth() const noexcept { return maxWidth_; }
    int MinHeight() const noexcept { return minHeight_; }
    int MinWidth() const noexcept { return minWidth_; }
    // Negative values count as 0. A minimum above the maximum raises the
    // maximum, and a maximum below the minimum lowers the minimum, as the
    // platform keeps the pair consistent.
    void SetMaxHeight(int v);
    void SetMaxWidth(int v);
    void SetMinHeight(int v);
    void SetMinWidth(int v);

    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    TControl* Control() const noexcept;

    void Assign(rtl::TPersistent* source) override;

private:
    void changed();

    rtl::TWeak<TControl> control_;
    int maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;
    rtl::TNotifyEvent onChange_;
};

} // namespace vcl
