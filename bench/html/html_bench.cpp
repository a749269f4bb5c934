// The HTML pane loading a generated 1 MB page (headings, paragraphs with
// links and emphasis, tables, lists; Cyrillic and Latin text) and laying
// it out at 800 pixels, beside QTextDocument::setHtml of the same page
// plus its layout at the same width:
//  - BM_ViewerLoadFromString: THTMLViewer::LoadFromString (pre-scan, the
//    document, the widget told) on a shown 800-pixel pane, then the pane's
//    layout (its widget lays the document out at its viewport's width);
//  - BM_DocumentSetHtml: a QTextDocument, setHtml, setTextWidth(800),
//    size().
// The application, the form and the page are made before any timing.
// Run with QT_QPA_PLATFORM=offscreen (run.sh).

#include "platform/html/htmlviewer.h"
#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString page() {
    static const QString text = [] {
        QString s = QStringLiteral("<html><head><title>Раздача</title>"
                                   "<meta name=\"author\" content=\"bench\"></head><body>");
        for (int i = 0; s.size() < 1024 * 1024 / 2; ++i) { // 1 MB of UTF-16
            s += QStringLiteral("<h2><a name=\"s%1\">Раздел %1</a></h2>").arg(i);
            s += QStringLiteral("<p>Альбом <b>номер %1</b> в формате <i>FLAC</i>, "
                                "<a href=\"http://example.org/t/%1\">страница раздачи</a>; "
                                "the quick brown fox jumps over the lazy dog %1.</p>")
                     .arg(i);
            s += QStringLiteral("<table border=1><tr><td>Трек</td><td>Время</td></tr>"
                                "<tr><td>%1. Начало</td><td>3:%2</td></tr></table>")
                     .arg(i)
                     .arg(i % 60, 2, 10, QChar(u'0'));
            s += QStringLiteral("<ul><li>битрейт 1000 кбит/с</li><li>24 бит / 96 кГц</li></ul>");
        }
        return s + QStringLiteral("</body></html>");
    }();
    return text;
}

struct Pane {
    Pane() {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 820, 600);
        viewer = new html::THTMLViewer(form.get());
        viewer->SetParent(form.get());
        viewer->SetBounds(0, 0, 800, 580);
        form->Show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<vcl::TForm> form;
    html::THTMLViewer* viewer;
};

void BM_ViewerLoadFromString(benchmark::State& state) {
    Pane pane;
    const QString html = page();
    for (auto _ : state) {
        pane.viewer->LoadFromString(html);
        QCoreApplication::processEvents(); // the widget's layout at its width
        benchmark::DoNotOptimize(pane.viewer->Document()->documentLayout()->documentSize());
    }
    state.counters["chars"] = double(html.size());
}
BENCHMARK(BM_ViewerLoadFromString)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DocumentSetHtml(benchmark::State& state) {
    const QString html = page();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        doc.setTextWidth(800);
        benchmark::DoNotOptimize(doc.size());
    }
    state.counters["chars"] = double(html.size());
}
BENCHMARK(BM_DocumentSetHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vcl::finalize();
    return 0;
}
