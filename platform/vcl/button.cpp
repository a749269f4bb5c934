#include "platform/vcl/button.h"

#include "platform/vcl/buttonbackend.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/font.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/shortcuts.h"
#include "platform/win/gui.h"

#include <QFontMetrics>

namespace vcl {

TButton::TButton(rtl::TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool v) {
    if (v == default_) return;
    default_ = v;
    pushAspect(ButtonBackend::kAspectButtonState);
}

void TButton::Click() {
    // The form learns the result first, so OnClick may change it again.
    if (TCustomForm* form = parentForm(false)) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::dialogKeyResponse(std::uint16_t key, bool focused) {
    if (!Visible() || !Enabled()) return false;
    if ((key == VK_RETURN && (default_ || focused)) || (key == VK_ESCAPE && cancel_)) {
        Click();
        return true;
    }
    return false;
}

void TButton::WidenToCaption() {
    if (!win::haveGui()) return;
    // The bevel and the room the style keeps on either side of the text.
    constexpr int kBevelAndPadding = 24;
    const int need = QFontMetrics(Font()->toQFont()).horizontalAdvance(StripHotkey(Caption())) +
                     kBevelAndPadding;
    if (need <= Width()) return;
    const TAnchors a = Anchors();
    if (a.has(TAnchorKind::akRight) && !a.has(TAnchorKind::akLeft))
        SetBounds(Left() + Width() - need, Top(), need, Height());
    else
        SetWidth(need);
}

} // namespace vcl
