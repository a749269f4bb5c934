#pragma once
// TCanvas: the platform's drawing surface over QPainter, with its pen,
// brush and font, the pen position and the platform's pixel rules (a line
// stops one pixel short of its end, a rectangle's right and bottom edges lie
// outside it). The painter comes from the owner: a bitmap opens one on its
// image when drawing starts; a control's canvas has one only while the
// control paints. Without a painter, drawing does nothing and measuring
// still works.

#include "platform/rtl/handles.h"
#include "platform/rtl/persistent.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/font.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/types.h"

#include <QImage>
#include <QPainter>
#include <memory>
#include <mutex>
#include <vector>

namespace vcl {

class TGraphic;

enum class TFillStyle : std::uint8_t { fsSurface, fsBorder };
enum class TFillMode : std::uint8_t { fmAlternate, fmWinding };
enum class TCanvasStates : std::uint8_t { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = rtl::TSet<TCanvasStates>;
enum class TCanvasOrientation : std::uint8_t { coLeftToRight, coRightToLeft };
enum class TTextFormats : std::uint8_t {
    tfBottom,
    tfCalcRect,
    tfCenter,
    tfEditControl,
    tfEndEllipsis,
    tfPathEllipsis,
    tfExpandTabs,
    tfExternalLeading,
    tfLeft,
    tfModifyString,
    tfNoClip,
    tfNoPrefix,
    tfRight,
    tfRtlReading,
    tfSingleLine,
    tfTop,
    tfVerticalCenter,
    tfWordBreak
};
using TTextFormat = rtl::TSet<TTextFormats>;
using TCopyMode = std::int32_t;

// Raster operations of CopyRect, with the platform's values.
enum : std::int32_t {
    cmBlackness = 0x00000042,
    cmDstInvert = 0x00550009,
    cmMergeCopy = 0x00C000CA,
    cmMergePaint = 0x00BB0226,
    cmNotSrcCopy = 0x00330008,
    cmNotSrcErase = 0x001100A6,
    cmPatCopy = 0x00F00021,
    cmPatInvert = 0x005A0049,
    cmPatPaint = 0x00FB0A09,
    cmSrcAnd = 0x008800C6,
    cmSrcCopy = 0x00CC0020,
    cmSrcErase = 0x00440328,
    cmSrcInvert = 0x00660046,
    cmSrcPaint = 0x00EE0086,
    cmWhiteness = 0x00FF0062,
};

class TCanvas : public rtl::TPersistent {
    KS_RTL_CLASS(TCanvas, "TCanvas", rtl::TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    TFont* Font() const noexcept { return font_.get(); }
    TPen* Pen() const noexcept { return pen_.get(); }
    TBrush* Brush() const noexcept { return brush_.get(); }
    void SetFont(TFont* f) { font_->Assign(f); }
    void SetPen(TPen* p) { pen_->Assign(p); }
    void SetBrush(TBrush* b) { brush_->Assign(b); }
    TPoint PenPos() const noexcept { return penPos_; }
    void SetPenPos(const TPoint& p) { penPos_ = p; }
    TCopyMode CopyMode() const noexcept { return copyMode_; }
    void SetCopyMode(TCopyMode m) { copyMode_ = m; }
    std::int32_t TextFlags() const noexcept { return textFlags_; }
    void SetTextFlags(std::int32_t f) { textFlags_ = f; }
    TCanvasOrientation CanvasOrientation() const { return TCanvasOrientation::coLeftToRight; }

    // --- lines and shapes ---
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void PolyBezier(const std::vector<TPoint>& points);
    void PolyBezierTo(const std::vector<TPoint>& points);
    void FloodFill(int x, int y, TColor color, TFillStyle style);

    // --- text ---
    void TextOut(int x, int y, const QString& text);
    // Draws at (x, y) clipped to r; an opaque brush fills r first.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    // Formatted drawing in r; tfCalcRect only measures (r grows or shrinks
    // to the text), tfModifyString writes the shortened text back.
    void TextRect(TRect& r, QString& text, TTextFormat format);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    TSize TextExtent(const QString& text) const;

    // --- pictures and pixels ---
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    // Copies source's pixels in src to dest here, with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);
    void BrushCopy(const TRect& dest, TGraphic* bitmap, const TRect& src, TColor transparent);
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);
    // The area drawing reaches.
    virtual TRect ClipRect() const;

    // --- locking for use from several threads ---
    void Lock();
    bool TryLock();
    void Unlock();
    int LockCount() const noexcept { return lockCount_; }

    // The device context handle (a DeviceContext entry of the handle table).
    rtl::Handle Handle();
    bool HandleAllocated() const noexcept { return handle_ != rtl::kNoHandle; }
    virtual void Refresh() {}

    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    const rtl::TNotifyEvent& OnChanging() const noexcept { return onChanging_; }
    void SetOnChanging(rtl::TNotifyEvent e) { onChanging_ = std::move(e); }
    void Changing();
    void Changed();

    // The painter drawing goes to, or nullptr (opened on demand by owners
    // that can).
    QPainter* painter();
    // A paint event's painter, lent for the duration of the paint.
    void beginPaint(QPainter* painter, const QRect& clip);
    void endPaint();
    // The canvas's pixels in r, for CopyRect from this canvas (empty when
    // it has none).
    virtual QImage snapshot(const QRect& r);

protected:
    // Opens a painter of the canvas's own (bitmaps); false when it has none.
    virtual QPainter* openPainter() { return nullptr; }
    // The canvas's image, when it paints on one (pixel reads, flood fill).
    virtual QImage* image() { return nullptr; }
    virtual void closePainter() {}
    // Told after every change (a bitmap marks itself changed).
    virtual void ownerChanged() {}

private:
    QPainter* prepare(bool usePen, bool useBrush);
    void prepareText(QPainter* p);
    void applyMode(QPainter* p, TPenMode mode);
    QPainterPath arcPath(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind);

    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    TPoint penPos_;
    TCopyMode copyMode_ = cmSrcCopy;
    std::int32_t textFlags_ = 0;
    QPainter* lent_ = nullptr;
    QRect lentClip_;
    std::recursive_mutex lock_;
    int lockCount_ = 0;
    rtl::Handle handle_ = rtl::kNoHandle;
    rtl::TNotifyEvent onChange_, onChanging_;
};

// The UTF-16 text routines of the Unicode control set.
void CanvasTextOut(TCanvas* canvas, int x, int y, const QString& text);
void CanvasTextRect(TCanvas* canvas, const TRect& r, int x, int y, const QString& text);
TSize CanvasTextExtent(TCanvas* canvas, const QString& text);
int CanvasTextWidth(TCanvas* canvas, const QString& text);
int CanvasTextHeight(TCanvas* canvas, const QString& text);
// Measures on a device context handle (a canvas's Handle); (0, 0) for a
// handle that is not one.
TSize DCTextExtent(rtl::Handle dc, const QString& text);

} // namespace vcl
