#pragma once
// TCustomControl: a window that paints itself on its Canvas (Paint).

#include "platform/vcl/wincontrol.h"

#include <memory>

namespace vcl {

class TCanvas;
class TControlCanvas;

class TCustomControl : public TWinControl {
    KS_RTL_CLASS(TCustomControl, "TCustomControl", TWinControl)
public:
    explicit TCustomControl(rtl::TComponent* owner = nullptr);
    ~TCustomControl() override;

    TCanvas* Canvas();

protected:
    virtual void Paint() {}
    void PaintWidget(QPainter& painter, const QRect& dirty) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

} // namespace vcl
