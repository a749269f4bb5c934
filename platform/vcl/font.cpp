/*
 * Implements TFont with Height as the stored value and Size derived from it through PixelsPerInch.
 * Each setter does nothing unless the value really differs, and otherwise calls Changed(). A
 * process-wide default name and size seed new fonts and also size a zero Height. toQFont caches
 * the last Qt font it built, together with the inputs it was built from.
 */
#include "platform/vcl/font.h"

#include "platform/rtl/exceptions.h"
#include "platform/win/gui.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <cmath>

namespace vcl {

namespace {

struct DefaultFont {
    QString name;
    int size = 0;
};

DefaultFont& defaults() {
    static DefaultFont d;
    // The default is filled on first use, so the application font is read only when it is first
    // needed. Setting an empty name makes the next call fill it again.
    if (d.name.isEmpty()) {
        // The desktop's interface font when there is a GUI, else a generic face.
        if (win::haveGui()) {
            const QFont f = QGuiApplication::font();
            d.name = f.family();
            // Qt reports pointSize -1 for a font sized in pixels, hence the 9-point fallback.
            d.size = f.pointSize() > 0 ? f.pointSize() : 9;
        } else {
            d.name = QStringLiteral("Sans Serif");
            d.size = 9;
        }
    }
    return d;
}

// Computes a*b/c rounded to nearest in double, so the product cannot overflow int. A zero divisor
// gives -1. Example: mulDiv(9, 96, 72) = 12.
int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

// The default 9 points at 96 ppi gives Height -12, a character height of 12 pixels.
TFont::TFont() : name_(defaults().name), height_(-mulDiv(defaults().size, 96, 72)) {}

void TFont::setDefaultFont(const QString& name, int points) {
    defaults().name = name;
    defaults().size = points > 0 ? points : 9;
}

QString TFont::defaultName() {
    return defaults().name;
}

int TFont::defaultSize() {
    return defaults().size;
}

void TFont::SetName(const QString& name) {
    if (name.isEmpty() || name == name_) return;
    name_ = name;
    Changed();
}

int TFont::Size() const {
    // Height -12 at 96 ppi gives -mulDiv(-12, 72, 96) = 9 points. A positive cell height gives a
    // negative Size.
    return -mulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int points) {
    SetHeight(-mulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

void TFont::SetOrientation(int tenthsOfDegree) {
    if (tenthsOfDegree == orientation_) return;
    orientation_ = tenthsOfDegree;
    Changed();
}

void TFont::SetPixelsPerInch(int ppi) {
    if (ppi <= 0 || ppi == pixelsPerInch_) return;
    // Size is read before pixelsPerInch_ changes, so it is computed at the old resolution. For
    // example, 9 points moving from 96 to 120 ppi gives Height -mulDiv(9, 120, 72) = -15.
    const int size = Size();
    pixelsPerInch_ = ppi;
    height_ = -mulDiv(size, ppi, 72);
    Changed();
}

void TFont::Assign(rtl::TPersistent* source) {
    if (auto* f = dynamic_cast<TFont*>(source)) {
        if (f == this) return;
        BeginUpdate();
        // The comparison happens before the copy, so Changed fires only when the copy alters
        // something. It fires between BeginUpdate and EndUpdate.
        const bool differs = !sameAs(*f);
        name_ = f->name_;
        // The source's Height is only meaningful at its own resolution. When the two resolutions
        // differ, its point size is converted to this font's ppi instead.
        height_ = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_
                                                      : -mulDiv(f->Size(), pixelsPerInch_, 72);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
        if (differs) Changed();
        EndUpdate();
        return;
    }
    TGraphicsObject::Assign(source);
}

bool TFont::sameAs(const TFont& o) const {
    return name_ == o.name_ && Size() == o.Size() && height_ == o.height_ && style_ == o.style_ &&
           color_ == o.color_ && charset_ == o.charset_ && pitch_ == o.pitch_ &&
           orientation_ == o.orientation_;
}

QFont TFont::toQFont() const {
    // Colour, charset and orientation are left out because the Qt font does not use them. The
    // default size is included because a zero Height is sized from it.
    if (made_.valid && made_.name == name_ && made_.height == height_ &&
        made_.style == style_.bits() && made_.pitch == pitch_ &&
        made_.defaultSize == defaults().size)
        return made_.font;
    QFont f(name_);
    if (height_ < 0) {
        f.setPixelSize(-height_);
    } else if (height_ > 0) {
        // A cell height: scale the character height so that ascent plus
        // descent comes out at the asked height.
        QFont probe(name_);
        // The face is measured at 100 pixels to get the ratio of cell height to character height.
        // If that cell is 120 pixels, a cell height of 24 gives pixel size 24*100/120 = 20.
        probe.setPixelSize(100);
        const int cell = QFontMetrics(probe).height();
        f.setPixelSize(std::max(1, cell > 0 ? height_ * 100 / cell : height_));
    } else {
        // A zero Height falls back to the current default size, so 9 points becomes 12 pixels.
        f.setPixelSize(mulDiv(defaults().size, 96, 72));
    }
    f.setBold(style_.has(TFontStyle::fsBold));
    f.setItalic(style_.has(TFontStyle::fsItalic));
    f.setUnderline(style_.has(TFontStyle::fsUnderline));
    f.setStrikeOut(style_.has(TFontStyle::fsStrikeOut));
    if (pitch_ == TFontPitch::fpFixed) f.setFixedPitch(true);
    made_ = Made{name_, height_, defaults().size, style_.bits(), pitch_, f, true};
    return f;
}

} // namespace vcl
