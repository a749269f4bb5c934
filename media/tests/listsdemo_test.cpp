// A headless page with the virtual list and the file list side by side,
// filled as a script would fill them; its picture is saved in the build
// folder (lists-demo.png) for a look, and each list must show ink on its
// header and in its rows.

#include "platform/vcl/tests/vcltesting.h"

#include "media/filelist.h"
#include "media/virtuallist.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace media;
using vcltest::pump;

namespace {

template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// Pixels of rect in img that differ from the colour at its first pixel.
int ink(const QImage& img, const QRect& rect) {
    const QRgb ground = img.pixel(rect.topLeft());
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (img.pixel(x, y) != ground) ++n;
    return n;
}

class ListsDemo : public vcltest::VclTest {};

TEST_F(ListsDemo, BothListsShowTheirRows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    rtl::TWideStringList files;
    for (const char* name : {"Обложка.jpg", "track 01.flac", "notes.txt"}) {
        QFile f(dir.path() + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
        files.Add(f.fileName());
    }
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 900, 260);
    auto* virtualList = new TVirtualList(form.get());
    virtualList->SetBounds(0, 0, 400, 240);
    virtualList->SetParent(form.get());
    TVirtualHeader* h = virtualList->Header();
    h->AddColumn(1)->SetCaption(QStringLiteral("Название"));
    h->AddColumn(2)->SetCaption(QStringLiteral("Размер"));
    h->ColumnFromID(1)->SetWidth(250);
    h->ColumnFromID(2)->SetWidth(120);
    h->SetVisible(true);
    virtualList->SetCheckSupport(true);
    on(virtualList->OnGetItemText,
       [](TVirtualList*, TColIndex column, TItemID id, TItemIndex, QString& text) {
           text = column == 0 ? QStringLiteral("Строка %1").arg(id) : QString::number(id * 1024);
       });
    for (TItemID id = 1; id <= 5; ++id)
        virtualList->AddItem(id);
    virtualList->SetCheckedID(2, true);
    virtualList->SetSelectedID(3, true);

    auto* fileList = new TFileList(form.get());
    fileList->SetBounds(410, 0, 480, 240);
    fileList->SetParent(form.get());
    fileList->AddFiles(&files);
    ASSERT_EQ(fileList->Count(), 3);

    form->Show();
    pump();
    const QImage page = form->widget()->grab().toImage();
    const QString out = QStringLiteral(QT_TESTCASE_BUILDDIR "/lists-demo.png");
    EXPECT_TRUE(page.save(out));
    const QImage left = virtualList->widget()->grab().toImage();
    const QImage right = fileList->widget()->grab().toImage();
    // Header captions, then the rows below it.
    EXPECT_GT(ink(left, QRect(5, 3, 200, 14)), 30);
    EXPECT_GT(ink(left, QRect(20, 22, 200, 5 * 20 - 4)), 200);
    EXPECT_GT(ink(right, QRect(5, 3, 200, 14)), 30);
    EXPECT_GT(ink(right, QRect(20, 22, 170, 3 * 20 - 4)), 100);
    // Each file shows its type's icon before its name.
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(ink(right, QRect(4, 22 + row * 20, 16, 16)), 20) << row;
}

} // namespace
