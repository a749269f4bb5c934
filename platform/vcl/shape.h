#pragma once
// TShape: a graphic control that draws a rectangle, square, rounded
// rectangle or square, ellipse or circle with its Pen and Brush. The pen
// lies inside the bounds; the square and round shapes take the shorter side
// and stand in the middle. A change of the pen or brush repaints it
// (StyleChanged). Scripts create the Unicode control set's "TTntShape"; the
// plain "TShape" is the class streams know.

#include "platform/vcl/graphiccontrol.h"

#include <memory>

namespace vcl {

class TBrush;
class TPen;

enum class TShapeType : std::uint8_t {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};

class TShape : public TGraphicControl {
    KS_RTL_CLASS(TShape, "TShape", TGraphicControl)
public:
    explicit TShape(rtl::TComponent* owner = nullptr);
    ~TShape() override;

    TPen* Pen() const noexcept { return pen_.get(); }
    void SetPen(TPen* pen);
    TBrush* Brush() const noexcept { return brush_.get(); }
    void SetBrush(TBrush* brush);
    TShapeType Shape() const noexcept { return shape_; }
    void SetShape(TShapeType s);
    // The pen or brush changed: paint again.
    void StyleChanged(rtl::TObject* sender);

    // The rectangle the shape's outline is drawn in (client coordinates,
    // Right and Bottom outside).
    TRect shapeRect() const;

protected:
    void Paint() override;

private:
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    TShapeType shape_ = TShapeType::stRectangle;
};

class TTntShape : public TShape {
    KS_RTL_CLASS(TTntShape, "TTntShape", TShape)
public:
    explicit TTntShape(rtl::TComponent* owner = nullptr) : TShape(owner) {}
};

} // namespace vcl
