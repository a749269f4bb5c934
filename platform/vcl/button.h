#pragma once
// TButton: a push button; it runs as the Unicode control set's "TTntButton".
// A click sets the form's ModalResult to the button's own (ending a modal
// form) before OnClick runs. The Default button answers Enter and the Cancel
// button Escape anywhere on the form.

#include "platform/vcl/buttoncontrol.h"

namespace vcl {

class TButton : public TButtonControl {
    KS_RTL_CLASS(TButton, "TTntButton", TButtonControl)
public:
    explicit TButton(rtl::TComponent* owner = nullptr);

    bool Cancel() const noexcept { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    bool Default() const noexcept { return default_; }
    void SetDefault(bool v);
    TModalResult ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }

    void Click() override;
    bool dialogKeyResponse(std::uint16_t key, bool focused) override;

    // Widens the button (never narrows it) so that its caption fits inside
    // its bevel in the button's font, keeping the edge it is anchored to:
    // a button anchored to the right grows to the left.
    void WidenToCaption();

private:
    bool cancel_ = false;
    bool default_ = false;
    TModalResult modalResult_ = mrNone;
};

} // namespace vcl
