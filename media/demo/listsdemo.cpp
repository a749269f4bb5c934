// listsdemo: a headless page with the three lists a script puts on its
// pages (the thumbnail image list of generated pictures, the file list of
// the same files, and the ID list with texts from a handler), saved as one
// PNG per view style of the image list.
//
//   listsdemo OUTDIR          makes the pictures, the page and
//                             OUTDIR/listsdemo-<style>.png for each style
//   listsdemo --check OUTDIR  checks that each of those pictures exists, is
//                             of the page's size and is not blank
//
// Runs on Qt's offscreen platform unless another is asked for.

#include "media/filelist.h"
#include "media/imageslist.h"
#include "media/virtuallist.h"
#include "platform/listview/threadrequest.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

using listview::TListStyle;

namespace {

constexpr int kPageWidth = 1000, kPageHeight = 640;
constexpr int kPictures = 12;

struct Style {
    TListStyle style;
    const char* name;
};
constexpr Style kStyles[] = {
    {TListStyle::lsIcon, "icon"},           {TListStyle::lsSmallIcon, "smallicon"},
    {TListStyle::lsList, "list"},           {TListStyle::lsReport, "report"},
    {TListStyle::lsThumbnail, "thumbnail"}, {TListStyle::lsTile, "tile"},
    {TListStyle::lsFilmStrip, "filmstrip"}, {TListStyle::lsGrid, "grid"},
};

QString pictureName(const QString& dir, const char* style) {
    return dir + QStringLiteral("/listsdemo-%1.png").arg(QLatin1String(style));
}

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
}

// Pictures of different shapes, kinds and colours: a gradient with a
// circle and the picture's number, as JPEG and PNG files.
bool makePictures(const QString& dir, rtl::TWideStringList* files) {
    for (int i = 0; i < kPictures; ++i) {
        const int w = 160 + (i % 4) * 80, h = 120 + (i % 3) * 60;
        QImage img(w, h, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor::fromHsv((i * 30) % 360, 160, 230));
        g.setColorAt(1, QColor::fromHsv((i * 30 + 120) % 360, 200, 120));
        p.fillRect(img.rect(), g);
        p.setBrush(QColor::fromHsv((i * 30 + 200) % 360, 220, 250));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(w / 2, h / 2), h / 3, h / 3);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(h / 4);
        p.setFont(f);
        p.drawText(img.rect(), Qt::AlignCenter, QString::number(i + 1));
        p.end();
        const QString name = dir + QStringLiteral("/Снимок %1.%2")
                                       .arg(i + 1, 2, 10, QLatin1Char('0'))
                                       .arg(i % 2 ? QStringLiteral("png") : QStringLiteral("jpg"));
        if (!img.save(name)) {
            std::fprintf(stderr, "listsdemo: cannot write %s\n", qPrintable(name));
            return false;
        }
        files->Add(name);
    }
    return true;
}

int run(const QString& out) {
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "listsdemo: cannot make %s\n", qPrintable(out));
        return 1;
    }
    QTemporaryDir dir;
    rtl::TWideStringList files;
    if (!dir.isValid() || !makePictures(dir.path(), &files)) return 1;

    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, kPageWidth + 40, kPageHeight + 40);
    form.SetCaption(QStringLiteral("Списки"));
    // The page: a panel of exactly the picture's size holding the lists.
    auto* page = new vcl::TPanel(&form);
    page->SetParent(&form);
    page->SetBevelOuter(vcl::TBevelCut::bvNone);
    page->SetBounds(0, 0, kPageWidth, kPageHeight);

    auto* images = new media::TImagesList(&form);
    images->SetParent(page);
    images->SetBounds(0, 0, kPageWidth, 380);
    rtl::TWideStringList copy;
    copy.Assign(&files);
    images->AddImagesFromFiles(&copy);
    images->SetThumbnailSize(150, 140);
    images->Items()->Items(1)->SetSelected(true);
    images->Footer()->SetVisible(true);
    images->Header()->SetVisible(true);
    images->Header()->Columns()->Columns(0)->SetFooterCaption(
        QStringLiteral("%1 файлов").arg(kPictures));

    auto* fileList = new media::TFileList(&form);
    fileList->SetParent(page);
    fileList->SetBounds(0, 390, 560, 250);
    fileList->AddFiles(&files);

    auto* ids = new media::TVirtualList(&form);
    ids->SetParent(page);
    ids->SetBounds(570, 390, 430, 250);
    media::TVirtualHeader* h = ids->Header();
    h->AddColumn(1)->SetCaption(QStringLiteral("Название"));
    h->AddColumn(2)->SetCaption(QStringLiteral("Размер"));
    h->ColumnFromID(1)->SetWidth(260);
    h->ColumnFromID(2)->SetWidth(120);
    h->SetVisible(true);
    ids->SetCheckSupport(true);
    ids->OnGetItemText =
        media::TOnGetItemTextEvent([](media::TVirtualList*, media::TColIndex column,
                                      media::TItemID id, media::TItemIndex, QString& text) {
            text = column == 0 ? QStringLiteral("Запись %1").arg(id) : QString::number(id * 1536);
        });
    for (media::TItemID id = 1; id <= 10; ++id)
        ids->AddItem(id);
    ids->SetCheckedID(3, true);
    ids->SetSelectedID(2, true);

    form.Show();
    int failures = 0;
    for (const Style& s : kStyles) {
        images->SetView(s.style);
        // Paint, let the thumbnails come back from the workers, paint again.
        QElapsedTimer wait;
        wait.start();
        for (;;) {
            images->widget()->repaint();
            listview::TEasyThreadManager::global().waitIdle();
            pump(20);
            int done = 0;
            for (int i = 0; i < images->Items()->Count(); ++i)
                done += static_cast<media::TImageItem*>(images->Items()->Items(i))->Extracted();
            if (done == images->Items()->Count() || wait.elapsed() > 10000) break;
        }
        const QImage picture = page->widget()->grab().toImage();
        const QString name = pictureName(out, s.name);
        if (!picture.save(name)) {
            std::fprintf(stderr, "listsdemo: cannot write %s\n", qPrintable(name));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Each picture exists, has the page's size and shows more than a few colours.
int check(const QString& out) {
    int failures = 0;
    for (const Style& s : kStyles) {
        const QString name = pictureName(out, s.name);
        const QImage img(name);
        if (img.isNull()) {
            std::fprintf(stderr, "listsdemo: %s is missing or not a picture\n", qPrintable(name));
            ++failures;
            continue;
        }
        if (img.width() != kPageWidth || img.height() != kPageHeight) {
            std::fprintf(stderr, "listsdemo: %s is %dx%d, not %dx%d\n", qPrintable(name),
                         img.width(), img.height(), kPageWidth, kPageHeight);
            ++failures;
        }
        QSet<QRgb> colours;
        for (int y = 0; y < img.height() && colours.size() < 1000; y += 3)
            for (int x = 0; x < img.width(); x += 3)
                colours.insert(img.pixel(x, y));
        if (colours.size() < 50) {
            std::fprintf(stderr, "listsdemo: %s is blank (%lld colours)\n", qPrintable(name),
                         static_cast<long long>(colours.size()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--check")) return check(args[1]);
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        std::fprintf(stderr, "usage: listsdemo OUTDIR | listsdemo --check OUTDIR\n");
        return 2;
    }
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    vcl::initialize();
    const int rc = run(args[0]);
    vcl::finalize();
    return rc;
}
