/*
 * Holds the minimum and maximum width and height. Each setter clamps the value to zero or more and
 * keeps the opposite limit consistent. It then notifies, first the OnChange handler and then the
 * weakly held control, if that control still exists.
 */
#include "platform/vcl/sizeconstraints.h"

#include "platform/vcl/control.h"

#include <algorithm>

namespace vcl {

TSizeConstraints::TSizeConstraints(TControl* control) : control_(control) {}

TControl* TSizeConstraints::Control() const noexcept {
    return control_.get();
}

void TSizeConstraints::SetMaxHeight(int v) {
    v = std::max(0, v);
    if (v == maxHeight_) return;
    maxHeight_ = v;
    // 0 means no maximum, so only a positive maximum pulls the minimum down. Minimum 200 followed
    // by SetMaxHeight(150) leaves both at 150.
    if (v > 0 && v < minHeight_) minHeight_ = v;
    changed();
}

void TSizeConstraints::SetMaxWidth(int v) {
    v = std::max(0, v);
    if (v == maxWidth_) return;
    maxWidth_ = v;
    if (v > 0 && v < minWidth_) minWidth_ = v;
    changed();
}

void TSizeConstraints::SetMinHeight(int v) {
    v = std::max(0, v);
    if (v == minHeight_) return;
    minHeight_ = v;
    // With maximum 100, SetMinHeight(120) raises the maximum to 120; a maximum of 0 stays
    // unlimited.
    if (maxHeight_ > 0 && v > maxHeight_) maxHeight_ = v;
    changed();
}

void TSizeConstraints::SetMinWidth(int v) {
    v = std::max(0, v);
    if (v == minWidth_) return;
    minWidth_ = v;
    if (maxWidth_ > 0 && v > maxWidth_) maxWidth_ = v;
    changed();
}

void TSizeConstraints::changed() {
    if (onChange_) onChange_(this);
    // The control is held weakly, so a freed control is skipped here.
    if (control_) control_->constraintsChanged();
}

void TSizeConstraints::Assign(rtl::TPersistent* source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(source)) {
        // Assigning to itself returns without notifying.
        if (s == this) return;
        minWidth_ = s->minWidth_;
        minHeight_ = s->minHeight_;
        maxWidth_ = s->maxWidth_;
        maxHeight_ = s->maxHeight_;
        // All four values are copied without cross-checks, then a single notification follows.
        changed();
        return;
    }
    rtl::TPersistent::Assign(source);
}

} // namespace vcl
