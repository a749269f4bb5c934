#pragma once
// TFont: a font as the platform describes it. Height is the truth: a
// negative Height is the character height in pixels, a positive one the cell
// height; Size (points) is derived through PixelsPerInch. Fonts start as
// the program's default font, which the program sets once at start-up.

#include "platform/vcl/color.h"
#include "platform/vcl/graphicsobject.h"

#include <QFont>
#include <QString>

namespace vcl {

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = rtl::TSet<TFontStyle>;
enum class TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;

class TFont : public TGraphicsObject {
    KS_RTL_CLASS(TFont, "TFont", TGraphicsObject)
public:
    TFont();

    const QString& Name() const noexcept { return name_; }
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int points);
    int Height() const noexcept { return height_; }
    void SetHeight(int height);
    TFontStyles Style() const noexcept { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const noexcept { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const noexcept { return pitch_; }
    void SetPitch(TFontPitch pitch);
    int Orientation() const noexcept { return orientation_; }
    void SetOrientation(int tenthsOfDegree);
    int PixelsPerInch() const noexcept { return pixelsPerInch_; }
    // Keeps Size: Height is recomputed for the new resolution.
    void SetPixelsPerInch(int ppi);

    void Assign(rtl::TPersistent* source) override;
    // True when every attribute matches.
    bool sameAs(const TFont& other) const;

    // The Qt font for this description (the colour is not part of it).
    QFont toQFont() const;

    // The font new TFont objects start with.
    static void setDefaultFont(const QString& name, int points);
    static QString defaultName();
    static int defaultSize();

private:
    QString name_;
    int height_;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = 1; // DEFAULT_CHARSET
    TFontPitch pitch_ = TFontPitch::fpDefault;
    int orientation_ = 0;
    int pixelsPerInch_ = 96;
    // The last Qt font made and what it was made from: canvases ask for it
    // on every text call.
    struct Made {
        QString name;
        int height = 0, defaultSize = 0;
        std::uint32_t style = 0;
        TFontPitch pitch = TFontPitch::fpDefault;
        QFont font;
        bool valid = false;
    };
    mutable Made made_;
};

} // namespace vcl
