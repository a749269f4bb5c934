// Build tool: turns the pictures of this folder into the files Resources.dll
// is packed from. Each command writes one PNG:
//   picture OUT SRC [SIZE]       SRC, scaled to fit SIZE × SIZE when given
//   strip OUT SIZE SRC...        the sources side by side, each fitted to
//                                SIZE × SIZE and centred in its frame
//   logo OUT SIZE                the program's logo, drawn here
//   spinner OUT SIZE FRAMES      a waiting animation of square frames
// The pictures keep their alpha channel; nothing here needs a display.

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QtMath>
#include <cstdio>

namespace {

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "mkresources: %s\n", qPrintable(why));
    std::exit(1);
}

QImage load(const QString& file) {
    QImage image(file);
    if (image.isNull()) fail(QStringLiteral("cannot read %1").arg(file));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage fitted(const QImage& image, int size) {
    if (image.width() == size && image.height() == size) return image;
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void save(const QImage& image, const QString& file) {
    if (!image.save(file, "PNG")) fail(QStringLiteral("cannot write %1").arg(file));
}

// A stylised kestrel's wing over a rounded square: the program's mark.
QImage logo(int size) {
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient back(0, 0, 0, s);
    back.setColorAt(0, QColor(0xE0, 0x7A, 0x2E));
    back.setColorAt(1, QColor(0x9C, 0x3F, 0x12));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    QPainterPath wing;
    wing.moveTo(s * 0.18, s * 0.62);
    wing.cubicTo(s * 0.38, s * 0.30, s * 0.62, s * 0.22, s * 0.86, s * 0.20);
    wing.cubicTo(s * 0.70, s * 0.34, s * 0.58, s * 0.46, s * 0.52, s * 0.62);
    wing.cubicTo(s * 0.44, s * 0.56, s * 0.30, s * 0.56, s * 0.18, s * 0.62);
    p.setBrush(QColor(0xFF, 0xF4, 0xE6));
    p.drawPath(wing);
    p.setBrush(QColor(0x3B, 0x22, 0x12));
    p.drawEllipse(QPointF(s * 0.50, s * 0.74), s * 0.08, s * 0.08);
    return image;
}

// FRAMES square frames of a ring of dots, the bright one moving clockwise.
QImage spinner(int size, int frames) {
    QImage image = blank(size * frames, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int dots = 12;
    const qreal radius = size * 0.36, dot = size * 0.09;
    for (int f = 0; f < frames; ++f) {
        const QPointF centre(f * size + size / 2.0, size / 2.0);
        for (int d = 0; d < dots; ++d) {
            const int age = (f * dots / frames - d + dots) % dots;
            const qreal angle = 2 * M_PI * d / dots - M_PI / 2;
            QColor c(0x4A, 0x6E, 0x9C);
            c.setAlphaF(1.0 - 0.07 * age);
            p.setBrush(c);
            p.drawEllipse(centre + QPointF(qCos(angle), qSin(angle)) * radius, dot, dot);
        }
    }
    return image;
}

int number(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0 || n > 4096) fail(QStringLiteral("bad size %1").arg(text));
    return n;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) fail(QStringLiteral("usage: picture|strip|logo|spinner OUT ..."));
    const QString command = args[0], out = args[1];
    if (command == u"picture") {
        const QImage image = load(args[2]);
        save(args.size() > 3 ? fitted(image, number(args[3])) : image, out);
    } else if (command == u"strip") {
        const int size = number(args[2]);
        const QStringList sources = args.mid(3);
        QImage strip = blank(size * int(sources.size()), size);
        QPainter p(&strip);
        for (int i = 0; i < sources.size(); ++i) {
            const QImage frame = fitted(load(sources[i]), size);
            p.drawImage(i * size + (size - frame.width()) / 2, (size - frame.height()) / 2, frame);
        }
        p.end();
        save(strip, out);
    } else if (command == u"logo") {
        save(logo(number(args[2])), out);
    } else if (command == u"spinner" && args.size() > 3) {
        save(spinner(number(args[2]), number(args[3])), out);
    } else {
        fail(QStringLiteral("unknown command %1").arg(command));
    }
    return 0;
}
