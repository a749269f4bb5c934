// The image choice dialog: its parts and captions, previews of typed,
// listed, browsed and dropped files, and the preview width kept in the
// settings between dialogs.
#include "codelib/fibitmap.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"
#include "media/dlgaddimage.h"
#include "media/imageex.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/editex.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/splitter.h"
#include "platform/win/filedialogdouble.h"
#include "vcltesting.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using media::TDlgAddImage;

// Each test gets its own temporary directory, which also serves as the data home, and an emptied
// settings store, so a preview width or browse folder stored by one test cannot reach the next.
class DlgAddImage : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The data home is pointed into the temporary directory before any setting is touched, so
        // the files the settings store resolves lie under this test's directory.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        codelib::settingsStore().discard();
        // The dialog's keys are read and written under this section; TearDown sets it back to
        // empty after discarding what the test stored.
        codelib::SetSettingsSection(QStringLiteral("Scripts\\Test"));
        // From here on the dialog's file requests go to the double: tests queue the files it
        // returns or a cancel, and read back what was asked through fileRequests.
        files = &win::FileDialogDouble::install();
    }
    void TearDown() override {
        codelib::settingsStore().discard();
        codelib::SetSettingsSection(QString());
        VclTest::TearDown();
    }
    // Writes a solid PNG, 40 by 30 unless sizes are given, and returns its full path; a failed
    // save fails the test but the path is still returned.
    QString png(const QString& name, int w = 40, int h = 30) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString file = dir.filePath(name);
        EXPECT_TRUE(img.save(file, "PNG"));
        return file;
    }
    // Writes a small file that is not an image, for the cases where the dialog must pass over
    // unknown formats.
    QString text(const QString& name) {
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
        return file;
    }
    QTemporaryDir dir;
    win::FileDialogDouble* files = nullptr;
};

TEST_F(DlgAddImage, HasItsPartsAndCaptions) {
    TDlgAddImage dialog(false);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Выберите изображение"));
    EXPECT_EQ(dialog.ClientWidth(), 500);
    EXPECT_EQ(dialog.UseCustomImage()->Caption(), QStringLiteral("Загрузить с диска"));
    EXPECT_TRUE(dialog.UseCustomImage()->Checked());
    EXPECT_EQ(dialog.UseStdImage()->Caption(), QStringLiteral("Выбрать из списка"));
    EXPECT_EQ(dialog.PanelPreview()->Caption(), QStringLiteral("Предпросмотр изображения"));
    // Half of the 500-pixel client width; with the settings emptied this is also
    // DefaultPreviewWidth, as the last test checks.
    EXPECT_EQ(dialog.PanelPreview()->Width(), 250);
    EXPECT_EQ(dialog.Splitter()->Width(), 4);
    EXPECT_EQ(dialog.BrowseCustomPath()->Caption(), QStringLiteral("..."));
    EXPECT_EQ(dialog.BrowseCustomPath()->Width(), 21);
    EXPECT_TRUE(dialog.Preview()->Clickable());
    EXPECT_TRUE(dialog.Preview()->DrawFrame());
    EXPECT_EQ(dialog.Preview()->Parent(), dialog.PanelPreview());
    EXPECT_EQ(dialog.CustomPath()->Parent(), dialog.PanelCustomPath());
    EXPECT_TRUE(dialog.CustomPath()->AcceptOLEDrop());
    EXPECT_EQ(dialog.StdImages()->DefaultNodeHeight(), 20);
}

TEST_F(DlgAddImage, TypedPathsPreviewOrClear) {
    TDlgAddImage dialog(false);
    const QString picture = png(QStringLiteral("a.png"));
    // Setting the text, with no click, is enough to load the preview, clear the panel's
    // placeholder caption and make the path the answer.
    dialog.CustomPath()->SetText(picture);
    EXPECT_EQ(dialog.ImageFileName(), picture);
    EXPECT_TRUE(dialog.PanelPreview()->Caption().isEmpty());
    EXPECT_FALSE(dialog.Preview()->Picture()->IsEmpty());

    // A path to no file empties both the answer and the picture and puts the placeholder caption
    // back.
    dialog.CustomPath()->SetText(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(dialog.ImageFileName().isEmpty());
    EXPECT_EQ(dialog.PanelPreview()->Caption(), QStringLiteral("Предпросмотр изображения"));
    EXPECT_TRUE(dialog.Preview()->Picture()->IsEmpty());

    // A file deleted after its preview is no longer the answer.
    dialog.CustomPath()->SetText(picture);
    // The preview is still loaded, yet the answer is now empty, so ImageFileName checks that the
    // file exists each time it is asked.
    QFile::remove(picture);
    EXPECT_TRUE(dialog.ImageFileName().isEmpty());
}

TEST_F(DlgAddImage, StandardImagesPreviewWhenSelected) {
    TDlgAddImage dialog(false);
    rtl::TWideStringList names;
    names.Add(png(QStringLiteral("one.png")));
    names.Add(png(QStringLiteral("two.png")));
    // Each path becomes one root node whose text is the path itself.
    dialog.SetStdImages(&names);
    auto* tree = dialog.StdImages();
    ASSERT_EQ(tree->RootNodeCount(), 2u);
    vtree::PVirtualNode second = tree->GetNext(tree->GetFirst());
    EXPECT_EQ(tree->CheckType(second), vtree::TCheckType::ctRadioButton);
    EXPECT_EQ(tree->Text(second, vtree::NoColumn), names.Get(1));
    // Selecting a node alone switches the dialog to the list mode.
    tree->SetSelected(second, true);
    EXPECT_TRUE(dialog.UseStdImage()->Checked());
    EXPECT_EQ(dialog.ImageFileName(), names.Get(1));
    // Back to the typed path (empty): nothing chosen.
    dialog.UseCustomImage()->SetChecked(true);
    // The handler is called directly, as a click would call it; the typed path is empty, so the
    // answer is empty.
    dialog.UseCustomImageClick(nullptr);
    EXPECT_TRUE(dialog.ImageFileName().isEmpty());
    // Back in list mode the earlier selection answers again, so switching modes keeps it.
    dialog.UseStdImageClick(nullptr);
    EXPECT_EQ(dialog.ImageFileName(), names.Get(1));
    dialog.ClearStdImages();
    dialog.UseStdImageClick(nullptr);
    EXPECT_TRUE(dialog.ImageFileName().isEmpty());
}

TEST_F(DlgAddImage, DropKeepsTheFirstPicture) {
    TDlgAddImage dialog(false);
    const QString note = text(QStringLiteral("readme.txt"));
    const QString picture = png(QStringLiteral("cover.PNG"));
    QMimeData data;
    // The text file comes first and cover.PNG has an upper-case extension, so the expected answer
    // shows that unknown formats are passed over, that extensions match regardless of case and
    // that later pictures are ignored.
    data.setUrls({QUrl::fromLocalFile(note), QUrl::fromLocalFile(picture),
                  QUrl::fromLocalFile(png(QStringLiteral("other.png")))});
    vcl::IDropTarget* target = dialog.CustomPath()->dropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->DragEnter(&data));
    EXPECT_TRUE(target->Drop(&data));
    EXPECT_EQ(dialog.CustomPath()->Text(), picture);
    EXPECT_EQ(dialog.ImageFileName(), picture);

    // Only files of unknown formats: nothing changes.
    QMimeData texts;
    texts.setUrls({QUrl::fromLocalFile(note)});
    // The return value is left unchecked; only the unchanged path matters here.
    target->Drop(&texts);
    EXPECT_EQ(dialog.CustomPath()->Text(), picture);
    // The extensions are listed in lower case with their leading dot.
    const QStringList exts = TDlgAddImage::ImageExtensions();
    EXPECT_TRUE(exts.contains(QStringLiteral(".png")));
    EXPECT_TRUE(exts.contains(QStringLiteral(".jpg")));
    EXPECT_FALSE(exts.contains(QStringLiteral(".txt")));
}

TEST_F(DlgAddImage, BrowsingPutsTheChosenFileIntoThePath) {
    TDlgAddImage dialog(false);
    const QString picture = png(QStringLiteral("browsed.png"));
    // Starting in list mode shows that a browse switches the dialog back to the typed path.
    dialog.UseStdImage()->SetChecked(true);
    files->queueFiles({picture});
    dialog.BrowseCustomPathClick(nullptr);
    ASSERT_EQ(files->fileRequests.size(), 1);
    // The first filter offered is the entry for all supported image formats.
    EXPECT_TRUE(files->fileRequests[0].nameFilters.value(0).startsWith(
        QStringLiteral("Все поддерживаемые форматы изображений")));
    EXPECT_TRUE(dialog.UseCustomImage()->Checked());
    EXPECT_EQ(dialog.CustomPath()->Text(), picture);
    EXPECT_EQ(dialog.ImageFileName(), picture);
    // The folder is remembered under the dialog's store name.
    EXPECT_EQ(
        codelib::XMLReadStr(QStringLiteral("History"), QStringLiteral("BrowseForImage"), QString()),
        dir.path() + u'/');
    // A cancelled browse leaves the path as it was.
    files->queueCancel();
    dialog.BrowseCustomPathClick(nullptr);
    EXPECT_EQ(dialog.CustomPath()->Text(), picture);
}

TEST_F(DlgAddImage, PreviewWidthSurvivesBetweenDialogs) {
    {
        TDlgAddImage dialog(false);
        EXPECT_EQ(dialog.PanelPreview()->Width(), TDlgAddImage::DefaultPreviewWidth);
        // 310 differs from the default, so reading it back proves it was stored.
        dialog.PanelPreview()->SetWidth(310);
    }
    // The fallback of 0 makes a missing key fail the comparison.
    EXPECT_EQ(codelib::XMLReadInt(QStringLiteral("Positions"),
                                  QStringLiteral("DlgAddImage.PreviewWidth"), 0),
              310);
    TDlgAddImage again(false);
    EXPECT_EQ(again.PanelPreview()->Width(), 310);
}

} // namespace
