// pagecheck REPORT IMAGE: checks a page script's image against its report.
// The report has one "rect NAME LEFT TOP WIDTH HEIGHT COLOUR CAPTIONED" line
// per control (client coordinates of the form, COLOUR the RGB value
// 0x00BBGGRR at the control's centre or -1, CAPTIONED True when the control
// draws text) and an "image WxH CWxCH" line; every other line is echoed.
// Each control must lie inside the image, show its colour at its centre,
// show text (dark pixels) when captioned and otherwise not be one flat
// colour. Prints "checked N controls" and exits 0 when all hold.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 100) ++n;
        }
    return n;
}

int colours(const QImage& image, const QRect& r) {
    QSet<QRgb> seen;
    for (int y = r.top(); y <= r.bottom() && seen.size() < 3; ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            seen.insert(image.pixel(x, y) | 0xFF000000u);
    return static_cast<int>(seen.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pagecheck REPORT IMAGE\n");
        return 2;
    }
    QFile report(QString::fromLocal8Bit(argv[1]));
    const QImage image(QString::fromLocal8Bit(argv[2]));
    if (!report.open(QIODevice::ReadOnly) || image.isNull()) {
        std::fprintf(stderr, "pagecheck: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    QTextStream in(&report);
    int checked = 0, failed = 0;
    const auto fail = [&](const QString& name, const QString& what) {
        std::fprintf(stderr, "pagecheck: %s: %s\n", qPrintable(name), qPrintable(what));
        ++failed;
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList f = line.split(u' ');
        if (f.value(0) == QLatin1String("image")) {
            const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
            if (f.value(1) != size || f.value(2) != size)
                fail(QStringLiteral("image"), line + QStringLiteral(" but the file is ") + size);
        }
        if (f.value(0) != QLatin1String("rect") || f.size() != 8) {
            std::printf("%s\n", line.toUtf8().constData());
            continue;
        }
        const QString name = f[1];
        const QRect r(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        const qint64 colour = f[6].toLongLong();
        const bool captioned = f[7] == QLatin1String("True");
        ++checked;
        if (r.isEmpty() || !image.rect().contains(r)) {
            fail(name, QStringLiteral("outside the image"));
            continue;
        }
        if (colour >= 0) {
            const QColor want(int(colour & 0xFF), int((colour >> 8) & 0xFF),
                              int((colour >> 16) & 0xFF));
            const QColor got = image.pixelColor(r.center());
            if (got.rgb() != want.rgb())
                fail(name, QStringLiteral("centre %1, not %2").arg(got.name(), want.name()));
        }
        if (captioned && darkPixels(image, r) < 8) fail(name, QStringLiteral("no caption drawn"));
        if (!captioned && colour < 0 && colours(image, r) < 2)
            fail(name, QStringLiteral("one flat colour: nothing drawn"));
    }
    std::printf("checked %d controls\n", checked);
    return failed == 0 && checked > 0 ? 0 : 1;
}
