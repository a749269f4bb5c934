#include "platform/vcl/padding.h"

#include "platform/vcl/wincontrol.h"

namespace vcl {

void TPadding::changed() {
    if (OnChange()) OnChange()(this);
    // Padding shapes the container's own client area, so its children realign.
    if (auto* w = dynamic_cast<TWinControl*>(Control())) w->Realign();
}

} // namespace vcl
