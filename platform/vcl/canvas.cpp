/*
 * Draws lines, shapes, text, pictures and pixels through a QPainter that an owner either lends for
 * a paint event with beginPaint and endPaint or opens itself through openPainter. Drawing methods
 * get the painter from painter() or from prepare(), which loads the pen, brush and pen mode, and
 * they wrap their work in Changing() and Changed(); Changed() then tells the owner through
 * ownerChanged(). Pixel reads, pixel writes and flood fill work directly on the subclass's image()
 * after closePainter(). CopyRect takes the source canvas's pixels through snapshot(). Lock and
 * Unlock use a recursive mutex with a count, and Handle() registers the canvas in the global
 * handle table on first use.
 */
#include "platform/vcl/canvas.h"

#include "platform/vcl/graphic.h"
#include "platform/win/gui.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextOption>
#include <cmath>
#include <deque>

namespace vcl {

namespace {
// The text as drawn with hotkey marks: "&&" shows one "&", other marks go.
QString stripAmpersands(const QString& text) {
    // Keeps the character after each ampersand and drops the ampersand itself, so "A&&B&C" gives
    // "A&BC"; an ampersand in the last position is kept because no character follows it.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}
} // namespace

// The canvas owns its font, pen and brush for its whole life; the header's setters copy into them
// with Assign, so the pointers returned by Font(), Pen() and Brush() never change.
TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() {
    // An entry exists only after Handle() has been called at least once; without that call there
    // is nothing to remove.
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::DeviceContext);
}

// --- painter and state -----------------------------------------------------------

QPainter* TCanvas::painter() {
    // A painter lent by beginPaint takes precedence; otherwise a subclass may open one, and the
    // base openPainter answers nullptr, which makes drawing do nothing.
    if (lent_) return lent_;
    return openPainter();
}

void TCanvas::beginPaint(QPainter* painter, const QRect& clip) {
    // The painter is not owned here: the caller keeps it alive until endPaint, and meanwhile
    // ClipRect reports clip.
    lent_ = painter;
    lentClip_ = clip;
}

void TCanvas::endPaint() {
    // Afterwards drawing falls back to openPainter, so a canvas without a painter of its own draws
    // nothing until the next beginPaint.
    lent_ = nullptr;
    lentClip_ = QRect();
}

QImage TCanvas::snapshot(const QRect& r) {
    if (QImage* img = image()) {
        // The painter is closed before the copy is taken; without an image a null QImage is
        // returned, and CopyRect then draws nothing for copy modes that need the source.
        closePainter();
        return img->copy(r);
    }
    return QImage();
}

TRect TCanvas::ClipRect() const {
    // The lent clip applies during a paint; otherwise the whole image; otherwise an empty
    // rectangle.
    if (lent_) return TRect::from(lentClip_);
    if (QImage* img = const_cast<TCanvas*>(this)->image())
        return Rect(0, 0, img->width(), img->height());
    return TRect{};
}

void TCanvas::applyMode(QPainter* p, TPenMode mode) {
    // Modes without a case, such as pmBlack, pmWhite and pmNop, draw with plain source-over;
    // prepare handles those three through the pen itself.
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    switch (mode) {
    case TPenMode::pmNot:
        m = QPainter::RasterOp_NotDestination;
        break;
    case TPenMode::pmNotCopy:
        m = QPainter::RasterOp_NotSource;
        break;
    case TPenMode::pmMergePenNot:
        m = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case TPenMode::pmMaskPenNot:
        m = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case TPenMode::pmMergeNotPen:
        m = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case TPenMode::pmMaskNotPen:
        m = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case TPenMode::pmMerge:
        m = QPainter::RasterOp_SourceOrDestination;
        break;
    case TPenMode::pmNotMerge:
        m = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case TPenMode::pmMask:
        m = QPainter::RasterOp_SourceAndDestination;
        break;
    case TPenMode::pmNotMask:
        m = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case TPenMode::pmXor:
        m = QPainter::RasterOp_SourceXorDestination;
        break;
    case TPenMode::pmNotXor:
        m = QPainter::RasterOp_NotSourceXorDestination;
        break;
    default:
        break;
    }
    // Raster operations exist only on images; elsewhere drawing copies.
    if (m != QPainter::CompositionMode_SourceOver && !image() &&
        p->device()->devType() != QInternal::Image)
        m = QPainter::CompositionMode_SourceOver;
    p->setCompositionMode(m);
}

QPainter* TCanvas::prepare(bool usePen, bool useBrush) {
    QPainter* p = painter();
    if (!p) return nullptr;
    // Antialiasing is off so that edges land on whole pixels.
    p->setRenderHint(QPainter::Antialiasing, false);
    if (usePen) {
        QPen pen = pen_->toQPen();
        // pmBlack and pmWhite keep the pen's style and width and only force its colour; pmNop
        // removes the pen, so nothing is outlined.
        if (pen_->Mode() == TPenMode::pmBlack) pen.setColor(Qt::black);
        if (pen_->Mode() == TPenMode::pmWhite) pen.setColor(Qt::white);
        if (pen_->Mode() == TPenMode::pmNop) pen = QPen(Qt::NoPen);
        p->setPen(pen);
    } else {
        p->setPen(Qt::NoPen);
    }
    p->setBrush(useBrush ? brush_->toQBrush() : QBrush(Qt::NoBrush));
    // One composition mode covers the whole painter, so the pen mode's raster operation applies to
    // brush fills as well as to strokes.
    applyMode(p, pen_->Mode());
    return p;
}

void TCanvas::prepareText(QPainter* p) {
    p->setFont(font_->toQFont());
    // Text uses the font's colour as the pen, and source-over so that a raster mode left by an
    // earlier prepare does not alter the glyphs.
    p->setPen(toQColor(font_->Color()));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A handler may free the canvas (with the bitmap it draws on): the drawing
// then stops with "the object has been freed".
void TCanvas::Changing() {
    rtl::raiseGuarded(this, onChanging_, this);
}

void TCanvas::Changed() {
    rtl::raiseGuarded(this, onChange_, this);
    // The owner is told only after the OnChange handler has run.
    ownerChanged();
}

// --- lines and shapes ----------------------------------------------------------------

void TCanvas::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
    // The pen moves to (x, y) before the painter is checked, so the position advances even when
    // nothing can be drawn.
    const TPoint from = penPos_;
    penPos_ = TPoint{x, y};
    QPainter* p = prepare(true, false);
    if (!p) return;
    Changing();
    // A zero-length line draws nothing, but the pen position has already moved.
    if (from.X == x && from.Y == y) return;
    // A flat cap leaves the end point out, as the platform's lines do;
    // wide pens end round, as the platform's geometric pens.
    QPen pen = p->pen();
    pen.setCapStyle(pen_->Width() > 1 ? Qt::RoundCap : Qt::FlatCap);
    p->setPen(pen);
    p->drawLine(from.X, from.Y, x, y);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // Corners may come in either order; sorting makes (10,10,0,0) draw the same as (0,0,10,10).
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    QPainter* p = prepare(false, true);
    if (!p) return;
    Changing();
    // The outline is drawn only when the pen is visible in both its style and its mode.
    const bool outline = pen_->Style() != TPenStyle::psClear && pen_->Mode() != TPenMode::pmNop;
    const int w = x2 - x1, h = y2 - y1;
    if (brush_->Style() != TBrushStyle::bsClear) {
        // Without a pen the filled area is one pixel smaller, as the platform's is.
        const QRect fill = outline ? QRect(x1, y1, w, h) : QRect(x1, y1, w - 1, h - 1);
        p->fillRect(fill, brush_->toQBrush());
    }
    // A zero width or height skips the outline. prepare runs again on the same painter to select
    // the pen and drop the brush, so the outline does not fill the rectangle a second time.
    if (outline && w > 0 && h > 0) {
        prepare(true, false);
        const int pw = std::max(1, pen_->Width());
        if (pw == 1)
            p->drawRect(QRect(x1, y1, w - 1, h - 1));
        else
            p->drawRect(QRectF(x1 + pw / 2.0, y1 + pw / 2.0, w - pw, h - pw));
    }
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    QPainter* p = prepare(false, true);
    if (!p) return;
    Changing();
    p->fillRect(r.toQRect(), brush_->toQBrush());
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    // prepare(false, false) only clears the pen and brush and sets the mode; the frame is four
    // strips one pixel wide, filled with the canvas's brush rather than drawn with the pen.
    QPainter* p = prepare(false, false);
    if (!p || r.IsEmpty()) return;
    Changing();
    const QBrush b = brush_->toQBrush();
    const QRect q = r.toQRect();
    p->fillRect(QRect(q.left(), q.top(), q.width(), 1), b);
    // QRect's bottom() and right() are the last rows inside q, so the bottom and right strips stay
    // within q.
    p->fillRect(QRect(q.left(), q.bottom(), q.width(), 1), b);
    p->fillRect(QRect(q.left(), q.top(), 1, q.height()), b);
    p->fillRect(QRect(q.right(), q.top(), 1, q.height()), b);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    QPainter* p = painter();
    if (!p || r.IsEmpty()) return;
    Changing();
    // save and restore keep the dotted pen and the XOR mode from reaching later drawing.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::white, 0, Qt::DotLine);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // XOR with white inverts the pixels, so drawing the same rectangle twice restores them; this
    // is done only on image devices.
    if (image() || p->device()->devType() == QInternal::Image)
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    p->restore();
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    QPainter* p = prepare(true, true);
    if (!p) return;
    Changing();
    // The right and bottom coordinates lie outside the shape, so (0,0,10,10) gives a bounding
    // rectangle of 9 by 9.
    p->drawEllipse(
        QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1));
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    QPainter* p = prepare(true, true);
    if (!p) return;
    Changing();
    // x3 and y3 are the corner ellipse's full width and height, and halving them gives Qt's radii.
    p->drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), x3 / 2.0, y3 / 2.0);
    Changed();
}

QPainterPath TCanvas::arcPath(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                              int kind) {
    // The platform's arcs run counter-clockwise from the radial through
    // (x3, y3) to the radial through (x4, y4); Qt's angles are those of the
    // unscaled circle, so the radial angles are converted.
    const QRectF box(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1,
                     std::abs(y2 - y1) - 1);
    // The ellipse's centre and semi-axes a and b come from the box, which already excludes the
    // right and bottom coordinates.
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    auto angle = [&](int x, int y) {
        // y is negated because screen y grows downward, while the arc angles run
        // counter-clockwise.
        const double t = std::atan2(-(y - c.y()), x - c.x());
        // Turns the radial's angle t into the parameter angle of the point where the radial meets
        // the ellipse: with a = 50 and b = 25, a radial at 45 degrees gives about 63.4 degrees.
        return std::atan2(a * std::sin(t), b * std::cos(t)) * 180.0 / M_PI;
    };
    const double start = angle(x3, y3);
    double span = angle(x4, y4) - start;
    // Equal start and end radials give a span of 360, a full ellipse; a difference of -90 becomes
    // 270.
    while (span <= 0)
        span += 360;
    QPainterPath path;
    // kind 0 is an open arc and 1 is closed by a chord; 2 starts at the centre, so arcTo adds the
    // first radial and closing adds the second, giving a pie.
    if (kind == 2)
        path.moveTo(c);
    else
        path.arcMoveTo(box, start);
    path.arcTo(box, start, span);
    if (kind != 0) path.closeSubpath();
    return path;
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    // An arc is stroked only; Chord and Pie also fill with the brush.
    QPainter* p = prepare(true, false);
    if (!p) return;
    Changing();
    p->drawPath(arcPath(x1, y1, x2, y2, x3, y3, x4, y4, 0));
    Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = prepare(true, true);
    if (!p) return;
    Changing();
    p->drawPath(arcPath(x1, y1, x2, y2, x3, y3, x4, y4, 1));
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = prepare(true, true);
    if (!p) return;
    Changing();
    p->drawPath(arcPath(x1, y1, x2, y2, x3, y3, x4, y4, 2));
    Changed();
}

namespace {
QPolygon polygonOf(const std::vector<TPoint>& points) {
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& pt : points)
        poly << QPoint(pt.X, pt.Y);
    return poly;
}
} // namespace

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    QPainter* p = prepare(true, true);
    // An empty list draws nothing, and Qt closes the polygon, so the last point need not repeat
    // the first.
    if (!p || points.empty()) return;
    Changing();
    p->drawPolygon(polygonOf(points));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    QPainter* p = prepare(true, false);
    // Fewer than two points draw nothing.
    if (!p || points.size() < 2) return;
    Changing();
    p->drawPolyline(polygonOf(points));
    Changed();
}

void TCanvas::PolyBezier(const std::vector<TPoint>& points) {
    QPainter* p = prepare(true, false);
    // The first point starts the curve and each following group of three adds one cubic segment; a
    // partial group at the end is ignored, so 6 points give one segment.
    if (!p || points.size() < 4) return;
    Changing();
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X,
                     points[i + 2].Y);
    p->drawPath(path);
    Changed();
}

void TCanvas::PolyBezierTo(const std::vector<TPoint>& points) {
    // At least one full segment must follow the current pen position, which becomes the curve's
    // first point.
    if (points.size() < 3) return;
    std::vector<TPoint> all;
    all.reserve(points.size() + 1);
    all.push_back(penPos_);
    all.insert(all.end(), points.begin(), points.end());
    PolyBezier(all);
    // The pen ends on the last point of the last complete segment: with 5 points all holds 6, (5 /
    // 3) * 3 = 3, and the pen goes to the third given point.
    penPos_ = all[((all.size() - 1) / 3) * 3];
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    // Works only on a canvas with an image; the painter is closed before pixels are read and set
    // directly.
    QImage* img = image();
    if (!img) return;
    closePainter();
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
    Changing();
    // Alpha is forced opaque on both sides of every comparison, so pixels compare by colour alone.
    const QRgb target = toQColor(color).rgb() | 0xFF000000u;
    const QRgb fill = toQColor(brush_->Color()).rgb() | 0xFF000000u;
    auto at = [&](int px, int py) { return img->pixel(px, py) | 0xFF000000u; };
    // fsSurface fills the area of the given colour, fsBorder everything up
    // to a border of it.
    auto inside = [&](int px, int py) {
        const QRgb c = at(px, py);
        return style == TFillStyle::fsSurface ? c == target : c != target;
    };
    // A start pixel outside the region, or a surface fill with the colour it would replace,
    // changes nothing; the change events are still raised as a pair.
    if (!inside(x, y) || (style == TFillStyle::fsSurface && target == fill)) {
        Changed();
        return;
    }
    // One flag per pixel marks pixels already filled, so each pixel is set at most once, even when
    // it is queued from several neighbours; neighbours outside the image are dropped when they are
    // taken from the queue.
    std::vector<bool> done(static_cast<std::size_t>(img->width()) * img->height());
    std::deque<QPoint> todo{QPoint(x, y)};
    while (!todo.empty()) {
        const QPoint pt = todo.front();
        todo.pop_front();
        if (pt.x() < 0 || pt.y() < 0 || pt.x() >= img->width() || pt.y() >= img->height()) continue;
        const std::size_t i = static_cast<std::size_t>(pt.y()) * img->width() + pt.x();
        if (done[i] || !inside(pt.x(), pt.y())) continue;
        done[i] = true;
        img->setPixel(pt, fill);
        todo.emplace_back(pt.x() + 1, pt.y());
        todo.emplace_back(pt.x() - 1, pt.y());
        todo.emplace_back(pt.x(), pt.y() + 1);
        todo.emplace_back(pt.x(), pt.y() - 1);
    }
    Changed();
}

// --- text ------------------------------------------------------------------------------

int TCanvas::TextWidth(const QString& text) const {
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const QString& text) const {
    return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(const QString& text) const {
    // Without a GUI, measuring returns (0, 0) and no font is consulted.
    if (!win::haveGui()) return TSize{};
    const QFontMetrics fm(font_->toQFont());
    return TSize{fm.horizontalAdvance(text), fm.height()};
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const TSize size = TextExtent(text);
    // The pen moves to the end of the text even when no painter is present.
    penPos_ = TPoint{x + size.cx, y};
    QPainter* p = painter();
    if (!p) return;
    Changing();
    // An opaque brush fills the text's extent in the brush colour before the glyphs are drawn.
    if (brush_->Style() != TBrushStyle::bsClear)
        p->fillRect(QRect(x, y, size.cx, size.cy), toQColor(brush_->Color()));
    prepareText(p);
    p->drawText(QRect(x, y, size.cx + 1, size.cy),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text) {
    QPainter* p = painter();
    if (!p) return;
    Changing();
    p->save();
    // IntersectClip keeps any clip already on the painter, and restore removes r's clip
    // afterwards.
    p->setClipRect(r.toQRect(), Qt::IntersectClip);
    if (brush_->Style() != TBrushStyle::bsClear)
        p->fillRect(r.toQRect(), toQColor(brush_->Color()));
    prepareText(p);
    const TSize size = TextExtent(text);
    p->drawText(QRect(x, y, size.cx + 1, size.cy),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p->restore();
    Changed();
}

void TCanvas::TextRect(TRect& r, QString& text, TTextFormat format) {
    using F = TTextFormats;
    int flags = 0;
    // Centre wins over right, and vertical centre wins over bottom; with neither flag the text
    // aligns left and top.
    if (format.has(F::tfCenter))
        flags |= Qt::AlignHCenter;
    else if (format.has(F::tfRight))
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format.has(F::tfVerticalCenter))
        flags |= Qt::AlignVCenter;
    else if (format.has(F::tfBottom))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (format.has(F::tfSingleLine)) flags |= Qt::TextSingleLine;
    if (format.has(F::tfWordBreak)) flags |= Qt::TextWordWrap;
    if (format.has(F::tfExpandTabs)) flags |= Qt::TextExpandTabs;
    // Ampersands mark mnemonics unless tfNoPrefix is set.
    if (!format.has(F::tfNoPrefix)) flags |= Qt::TextShowMnemonic;
    if (format.has(F::tfNoClip)) flags |= Qt::TextDontClip;

    // Without a GUI neither r nor text changes and nothing is drawn.
    if (!win::haveGui()) return;
    const QFontMetrics fm(font_->toQFont());
    QString shown = text;
    // tfPathEllipsis wins and cuts the middle; the width allowed is r's, at least 0, and text is
    // written back only when eliding is requested.
    if (format.has(F::tfEndEllipsis) || format.has(F::tfPathEllipsis)) {
        const Qt::TextElideMode mode =
            format.has(F::tfPathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight;
        shown = fm.elidedText(text, mode, std::max(0, r.Width()));
        if (format.has(F::tfModifyString)) text = shown;
    }
    if (format.has(F::tfCalcRect)) {
        if (format.has(F::tfWordBreak)) {
            // Wrapped text is measured left and top aligned at r's width, at least 1, with a large
            // height; r then takes the measured size from its top-left corner.
            const QRect bound = fm.boundingRect(
                QRect(r.Left, r.Top, std::max(1, r.Width()), 100000),
                flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom),
                shown);
            r.Right = r.Left + bound.width();
            r.Bottom = r.Top + bound.height();
            return;
        }
        // Without word break, each CR LF, CR or LF starts a line. The width is that of the widest
        // line without its mnemonic marks, and the height is one font line per line: "&File\nOpen"
        // is measured as "File" and "Open" over two lines.
        const QStringList lines =
            format.has(F::tfSingleLine)
                ? QStringList{shown}
                : shown.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, fm.horizontalAdvance(
                                        format.has(F::tfNoPrefix) ? line : stripAmpersands(line)));
        r.Right = r.Left + width;
        r.Bottom = r.Top + fm.height() * static_cast<int>(lines.size());
        return;
    }
    QPainter* p = painter();
    if (!p) return;
    Changing();
    p->save();
    if (brush_->Style() != TBrushStyle::bsClear)
        p->fillRect(r.toQRect(), toQColor(brush_->Color()));
    prepareText(p);
    p->drawText(r.toQRect(), flags, shown);
    p->restore();
    Changed();
}

// --- pictures and pixels -----------------------------------------------------------------

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // A null or empty graphic draws nothing; otherwise Draw is StretchDraw at the graphic's own
    // size.
    if (!graphic || graphic->Empty()) return;
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    QPainter* p = painter();
    if (!p) return;
    Changing();
    // Source-over is used whatever the pen mode, so a raster mode left by earlier drawing does not
    // apply to the graphic.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    graphic->DrawOn(*p, r);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
    if (!source) return;
    // The source's pixels are taken before this canvas's painter is fetched; for a source without
    // an image, pixels is null.
    QImage pixels = source->snapshot(src.toQRect());
    QPainter* p = painter();
    if (!p) return;
    Changing();
    p->save();
    // cmSrcCopy and codes without a case, such as cmMergeCopy, cmPatInvert and cmPatPaint, copy
    // the source unchanged.
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (copyMode_) {
    case cmSrcAnd:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case cmSrcPaint:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case cmSrcInvert:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case cmNotSrcCopy:
        mode = QPainter::RasterOp_NotSource;
        break;
    case cmSrcErase:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case cmNotSrcErase:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case cmMergePaint:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case cmDstInvert:
        mode = QPainter::RasterOp_NotDestination;
        break;
    default:
        break;
    }
    const bool raster = image() || p->device()->devType() == QInternal::Image;
    // Off images, every raster code becomes a plain copy.
    if (!raster) mode = QPainter::CompositionMode_Source;
    // Blackness, whiteness and pattern copy fill dest without using the source.
    if (copyMode_ == cmBlackness || copyMode_ == cmWhiteness) {
        p->fillRect(dest.toQRect(), copyMode_ == cmBlackness ? Qt::black : Qt::white);
    } else if (copyMode_ == cmPatCopy) {
        p->fillRect(dest.toQRect(), brush_->toQBrush());
    } else if (!pixels.isNull() || copyMode_ == cmDstInvert) {
        p->setCompositionMode(mode);
        // Under NotDestination the fill colour is ignored and dest is inverted, which is why
        // cmDstInvert proceeds even when pixels is null.
        if (copyMode_ == cmDstInvert)
            p->fillRect(dest.toQRect(), Qt::white);
        else
            p->drawImage(dest.toQRect(), pixels);
    }
    p->restore();
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TGraphic* bitmap, const TRect& src, TColor transparent) {
    if (!bitmap || bitmap->Empty()) return;
    // Only the src part is kept, converted to ARGB32 so that each scan line can be read as QRgb
    // values.
    QImage img = bitmap->toImage().copy(src.toQRect()).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = toQColor(transparent).rgb() | 0xFF000000u;
    const QRgb fill = toQColor(brush_->Color()).rgb() | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = fill;
    }
    QPainter* p = painter();
    if (!p) return;
    Changing();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(dest.toQRect(), img);
    Changed();
}

TColor TCanvas::Pixel(int x, int y) {
    if (QImage* img = image()) {
        closePainter();
        // Outside the picture the platform answers CLR_INVALID.
        if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return -1;
        return fromQColor(QColor(img->pixel(x, y)));
    }
    // A canvas without an image also answers -1.
    return -1;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (QImage* img = image()) {
        closePainter();
        if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
        Changing();
        img->setPixel(x, y, toQColor(color).rgb() | 0xFF000000u);
        Changed();
        return;
    }
    // Without an image the point is drawn with the painter, if there is one; with neither, nothing
    // happens and no change is raised.
    if (QPainter* p = painter()) {
        Changing();
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setPen(toQColor(color));
        p->drawPoint(x, y);
        Changed();
    }
}

// --- locks and handle ---------------------------------------------------------------------

void TCanvas::Lock() {
    // The recursive mutex lets the same thread lock again; lockCount_ counts the holds.
    lock_.lock();
    ++lockCount_;
}

bool TCanvas::TryLock() {
    if (!lock_.try_lock()) return false;
    ++lockCount_;
    return true;
}

void TCanvas::Unlock() {
    // With a count of zero Unlock does nothing, so the mutex is not released more times than it
    // was counted.
    if (lockCount_ == 0) return;
    --lockCount_;
    lock_.unlock();
}

rtl::Handle TCanvas::Handle() {
    // The handle is registered on the first call only; later calls return the same handle until
    // the destructor removes it.
    if (!handle_) handle_ = rtl::HandleTable::global().add(rtl::HandleKind::DeviceContext, this);
    return handle_;
}

// --- UTF-16 routines ------------------------------------------------------------------------

void CanvasTextOut(TCanvas* canvas, int x, int y, const QString& text) {
    if (canvas) canvas->TextOut(x, y, text);
}

void CanvasTextRect(TCanvas* canvas, const TRect& r, int x, int y, const QString& text) {
    if (canvas) canvas->TextRect(r, x, y, text);
}

TSize CanvasTextExtent(TCanvas* canvas, const QString& text) {
    // A null canvas measures as (0, 0), and the width and height helpers below answer 0.
    return canvas ? canvas->TextExtent(text) : TSize{};
}

int CanvasTextWidth(TCanvas* canvas, const QString& text) {
    return canvas ? canvas->TextWidth(text) : 0;
}

int CanvasTextHeight(TCanvas* canvas, const QString& text) {
    return canvas ? canvas->TextHeight(text) : 0;
}

TSize DCTextExtent(rtl::Handle dc, const QString& text) {
    // Resolves the handle through the same table in which Handle() registers canvases.
    auto* canvas = static_cast<TCanvas*>(
        rtl::HandleTable::global().lookup(dc, rtl::HandleKind::DeviceContext));
    return canvas ? canvas->TextExtent(text) : TSize{};
}

} // namespace vcl
