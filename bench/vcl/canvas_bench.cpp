// 100,000 rounds of FillRect, LineTo and TextOut on a 256 x 256 TBitmap
// canvas, against a QPainter on a QImage of the same size making the same
// drawing calls (fill with the brush, a one-pixel line, opaque text of the
// canvas's font: its box measured and filled, then the text). Start-up (the application, the fonts)
// happens before any timing; each side is timed the same way by Google Benchmark. Run with
// QT_QPA_PLATFORM=offscreen.

#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 100000;
const QString kText = QStringLiteral("Kestrune");

void BM_TBitmapCanvas(benchmark::State& state) {
    vcl::TBitmap bitmap;
    bitmap.SetSize(256, 256);
    vcl::TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(vcl::clRed);
    c->Pen()->SetColor(vcl::clBlue);
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const int o = i & 127;
            c->FillRect(vcl::Rect(o, o, o + 64, o + 32));
            c->MoveTo(o, 0);
            c->LineTo(255 - o, 255);
            c->TextOut(o, 200, kText);
        }
        benchmark::DoNotOptimize(bitmap.image().bits());
    }
    state.SetItemsProcessed(state.iterations() * kRounds * 3);
}
BENCHMARK(BM_TBitmapCanvas)->Unit(benchmark::kMillisecond);

void BM_QPainterOnQImage(benchmark::State& state) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::white);
    const vcl::TFont font; // the canvas's default font
    const QFont qfont = font.toQFont();
    const QFontMetrics metrics(qfont);
    QPainter p(&image);
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const int o = i & 127;
            p.fillRect(QRect(o, o, 64, 32), QBrush(QColor(255, 0, 0)));
            p.setPen(QPen(QColor(0, 0, 255), 1, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(o, 0, 255 - o, 255);
            // Opaque text: its box filled with the brush, then the text.
            const QRect box(o, 200, metrics.horizontalAdvance(kText), metrics.height());
            p.fillRect(box, QColor(255, 0, 0));
            p.setFont(qfont);
            p.setPen(QColor(0, 0, 0));
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, kText);
        }
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * kRounds * 3);
}
BENCHMARK(BM_QPainterOnQImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
