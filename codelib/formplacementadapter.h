#pragma once
// FormPlacementAdapter: a form of the visual layer as a PlaceableWindow, so
// that LoadFormPlacement and SaveFormPlacement work on the program's forms.
// A minimised or maximised form answers the bounds of its normal window
// (RestoredBounds), which is what the placement stores.

#include "codelib/formplacement.h"

namespace vcl {
class TCustomForm;
}

namespace codelib {

class FormPlacementAdapter final : public PlaceableWindow {
public:
    explicit FormPlacementAdapter(vcl::TCustomForm& form) : form_(form) {}
    QString name() const override;
    QRect bounds() const override;
    void setBounds(const QRect& bounds) override;
    TWindowState windowState() const override;
    void setWindowState(TWindowState state) override;

private:
    vcl::TCustomForm& form_;
};

} // namespace codelib
