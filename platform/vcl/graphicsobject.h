#pragma once
// TGraphicsObject: the base of fonts, pens and brushes. A change raises
// OnChange (the script's handler) and tells the owner (the control or canvas
// that uses the object) through a separate hook that scripts cannot replace.

#include "platform/rtl/persistent.h"

#include <functional>

namespace vcl {

class TGraphicsObject : public rtl::TPersistent {
    KS_RTL_CLASS(TGraphicsObject, "TGraphicsObject", rtl::TPersistent)
public:
    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    // The owner's hook, told after OnChange.
    void setOwnerNotify(std::function<void()> fn) { ownerNotify_ = std::move(fn); }
    virtual bool HandleAllocated() const { return false; }

    // Several changes as one: Changed() waits for the last EndUpdate.
    void BeginUpdate() { ++updating_; }
    void EndUpdate() {
        if (updating_ > 0 && --updating_ == 0 && pending_) Changed();
    }

protected:
    void Changed() {
        if (updating_ > 0) {
            pending_ = true;
            return;
        }
        pending_ = false;
        rtl::raiseGuarded(this, onChange_, this); // the handler may free this
        if (ownerNotify_) ownerNotify_();
    }

private:
    rtl::TNotifyEvent onChange_;
    std::function<void()> ownerNotify_;
    int updating_ = 0;
    bool pending_ = false;
};

} // namespace vcl
