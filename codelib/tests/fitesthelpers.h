#pragma once
// Shared pieces of the FreeImage layer's tests: a temporary folder with a
// Cyrillic name, generated pictures with a pattern every pixel of which is
// known, an event recorder, and file helpers.

#include "codelib/fibitmap.h"
#include "codelib/fimessages.h"

#include "codelib/fiapi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace fitest {

using codelib::TFIBitmap;
using codelib::TRGBQuad;

// A fresh folder "…/Картинки" under a temporary folder.
class TempFolder {
public:
    TempFolder() {
        EXPECT_TRUE(dir_.isValid());
        path_ = dir_.path() + QStringLiteral("/Картинки");
        QDir().mkpath(path_);
    }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The colour of pixel (x, y) in the pattern: four flat quadrants (so that
// lossy formats keep them recognisable) with a fine gradient on top.
inline TRGBQuad patternColor(unsigned x, unsigned y, unsigned width, unsigned height) {
    const bool right = x >= width / 2, top = y >= height / 2;
    TRGBQuad c;
    c.rgbRed = right ? 230 : 20;
    c.rgbGreen = top ? 220 : 30;
    c.rgbBlue = (right != top) ? 200 : 40;
    c.rgbRed = static_cast<std::uint8_t>(c.rgbRed + (x % 4));
    c.rgbGreen = static_cast<std::uint8_t>(c.rgbGreen + (y % 4));
    c.rgbReserved = 255;
    return c;
}

// A 24- or 32-bit picture of the pattern (y counted from the bottom row, as
// FreeImage does).
inline void fillPattern(TFIBitmap& b, unsigned width, unsigned height, unsigned bpp = 24) {
    ASSERT_TRUE(b.SetSize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp),
                          FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            ASSERT_TRUE(b.SetPixelColor(x, y, patternColor(x, y, width, height)));
}

// The colour of a pixel, through the palette for palette images.
inline TRGBQuad pixel(const TFIBitmap& b, unsigned x, unsigned y) {
    TRGBQuad c;
    if (b.BitsPerPixel() <= 8) {
        std::uint8_t index = 0;
        EXPECT_TRUE(b.GetPixelIndex(x, y, index)) << x << "," << y;
        return b.Palette() ? b.Palette()[index] : c;
    }
    EXPECT_TRUE(b.GetPixelColor(x, y, c)) << x << "," << y;
    return c;
}

// Largest difference of a colour channel between the two pictures (which
// must have the same size); 999 when the sizes differ.
inline int maxDifference(const TFIBitmap& a, const TFIBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 999;
    int worst = 0;
    for (unsigned y = 0; y < a.Height(); ++y)
        for (unsigned x = 0; x < a.Width(); ++x) {
            const TRGBQuad p = pixel(a, x, y), q = pixel(b, x, y);
            worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed),
                              std::abs(p.rgbGreen - q.rgbGreen), std::abs(p.rgbBlue - q.rgbBlue)});
        }
    return worst;
}

// Records OnChanging and OnChange as "changing" and "change".
class Recorder {
public:
    explicit Recorder(TFIBitmap& b) {
        b.SetOnChange(
            rtl::TNotifyEvent([this](rtl::TObject*) { events << QStringLiteral("change"); }));
        b.SetOnChanging(
            codelib::TFIBitmapChangingEvent([this](rtl::TObject*, FIBITMAP*&, FIBITMAP*&, bool&) {
                events << QStringLiteral("changing");
            }));
    }
    QString joined() const { return events.join(QLatin1Char(' ')); }
    QStringList events;
};

inline QByteArray readFile(const QString& name) {
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

inline void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Deterministic bytes that are no image.
inline QByteArray noise(int size, unsigned seed = 12345) {
    QByteArray bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

} // namespace fitest
