// The uploader list and the hosting dialog over a manager of made-up
// records: groups from folders, sorting, the filter emptying a group, texts
// and pictures, check boxes, the saved state (also undecodable), the
// limits text and the pane's template.
#include "codelib/settings.h"
#include "host/dlgselectuploader.h"
#include "host/uploaderlist.h"
#include "hosttesting.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/formatsettings.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/vclsetup.h"
#include "platform/vtree/vtroutines.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

using host::TPluginInfo;
using host::TUploaderList;
using vtree::PVirtualNode;

// Every path sits under /prog/modules/upload/, the folder the manager is given, so the part after
// it decides the group. An icon of -1 leaves the plug-in with no picture of its own, as
// CellsPicturesAndKeys shows.
TPluginInfo plugin(const char* file, const char* name, bool proxy = false, int icon = -1) {
    TPluginInfo p;
    p.FileName = QStringLiteral("/prog/modules/upload/") + QString::fromUtf8(file);
    p.Name = QString::fromUtf8(name);
    p.URL = QStringLiteral("http://") + QString::fromUtf8(name) + QStringLiteral(".example/");
    p.SupportProxy = proxy;
    p.ImageIndex = icon;
    return p;
}

class UploaderList : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        // Three program pictures take indices 0 to 2, so the manager's single icon appears at 3
        // and plug-in 0, given icon 0, shows picture 3.
        for (int i = 0; i < 3; ++i) {
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(Qt::red);
            programImages.addImage(img);
        }
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        // The folders differ in case ("Images", "images") to check that they fall into one group.
        manager = std::make_unique<host::TUploadManager>(
            QStringLiteral("/prog/modules/upload/"),
            std::vector<TPluginInfo>{
                plugin("x.so", "Xeno", true, 0),            // 0
                plugin("Images/y.so", "yak"),               // 1
                plugin("images/Sub/z.so", "Zed"),           // 2
                plugin("a.so", "alpha"),                    // 3
                plugin("Images/b.so", "Beta"),              // 4
                plugin("Видео/v.so", "Видеохостинг", true), // 5
            },
            std::vector<QImage>{icon});
        list = std::make_unique<TUploaderList>(nullptr, manager.get(), &programImages);
        list->SetBounds(0, 0, 400, 300);
    }
    // The tree as lines: two blanks per level, groups in brackets.
    QStringList shape() const {
        QStringList out;
        for (PVirtualNode n = list->GetFirst(); n; n = list->GetNext(n)) {
            const host::TUploaderNode* r = list->Record(n);
            out << QString(2 * list->GetNodeLevel(n), u' ') +
                       (r->IsGroup ? u'[' + r->Caption + u']'
                                   : manager->GetPluginInfo(r->PluginIndex).Name);
        }
        return out;
    }
    // Returns a null node when no row shows that plug-in, such as one removed by the filter.
    PVirtualNode row(int pluginIndex) const {
        for (PVirtualNode n = list->GetFirst(); n; n = list->GetNext(n))
            if (!list->Record(n)->IsGroup && list->Record(n)->PluginIndex == pluginIndex) return n;
        return {};
    }

    vcl::TImageList programImages{16, 16};
    std::unique_ptr<host::TUploadManager> manager;
    std::unique_ptr<TUploaderList> list;
};

TEST_F(UploaderList, GroupsFromFoldersSortedAndAFilterThatEmptiesThem) {
    list->RefreshList();
    EXPECT_EQ(shape(), (QStringList{"[Images]", "  [Sub]", "    Zed", "  Beta", "  yak", "[Видео]",
                                    "  Видеохостинг", "alpha", "Xeno"}))
        << "one group per folder whatever its case; groups first; names without regard to case";

    int asked = 0;
    // The filter is asked once for each of the six plug-ins, with the manager's own info for that
    // index. A true answer leaves the plug-in out, so every file under an Images folder goes, and
    // both emptied groups go with them.
    list->OnFilterPlugin =
        host::TFilterPluginEvent([&](rtl::TObject*, int index, const TPluginInfo& info) {
            ++asked;
            EXPECT_EQ(info, manager->GetPluginInfo(index));
            return info.FileName.contains(u"mages/", Qt::CaseInsensitive);
        });
    list->RefreshList();
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(shape(), (QStringList{"[Видео]", "  Видеохостинг", "alpha", "Xeno"}))
        << "Images and the group below it go with their plug-ins";
}

TEST_F(UploaderList, CellsPicturesAndKeys) {
    list->RefreshList();
    const PVirtualNode xeno = row(0), alpha = row(3), zed = row(2);
    // Column 2 shows proxy support as yes or no, column 3 a blank where its text is empty, and
    // column 4 the full file name. A group row shows its caption in column 0 and nothing in column
    // 1.
    EXPECT_EQ(list->Text(xeno, 2), QStringLiteral("Да"));
    EXPECT_EQ(list->Text(alpha, 2), QStringLiteral("Нет"));
    EXPECT_EQ(list->Text(alpha, 3), QStringLiteral(" ")) << "an empty text shows a blank";
    EXPECT_EQ(list->Text(alpha, 4), QStringLiteral("/prog/modules/upload/a.so"));
    const PVirtualNode images = list->GetFirst();
    EXPECT_EQ(list->Text(images, 0), QStringLiteral("Images"));
    EXPECT_EQ(list->Text(images, 1), QString());

    EXPECT_EQ(list->PictureIndex(xeno), 3) << "the plug-in's icon after the program's pictures";
    EXPECT_EQ(list->PictureIndex(alpha), 2) << "no icon: the program's plug-in picture";
    // A group shows picture 0 when collapsed and 1 when expanded; plug-ins without an icon use 2.
    EXPECT_EQ(list->PictureIndex(images), 0);
    list->SetExpanded(images, true);
    EXPECT_EQ(list->PictureIndex(images), 1);

    // A group's key is its folder path with backslashes and a trailing backslash. A plug-in's key
    // is its file path below the upload folder in its own case. FindNodeByKey matches without
    // regard to case or the trailing backslash, and gives null for an empty key.
    EXPECT_EQ(list->NodeKey(images), QStringLiteral("Images\\"));
    EXPECT_EQ(list->NodeKey(list->NodeParent(zed)), QStringLiteral("Images\\Sub\\"));
    EXPECT_EQ(list->NodeKey(zed), QStringLiteral("images\\Sub\\z.so"));
    EXPECT_EQ(list->FindNodeByKey(QStringLiteral("IMAGES\\sub")), list->NodeParent(zed));
    EXPECT_EQ(list->FindNodeByKey(QString()), PVirtualNode{});
}

TEST_F(UploaderList, CheckBoxesAndTheChosenPlugin) {
    list->RefreshList();
    list->SetCheckedPlugins({0, 3});
    EXPECT_TRUE(list->CheckedPlugins().empty()) << "without check boxes nothing is checked";
    EXPECT_EQ(list->CheckType(row(0)), vtree::TCheckType::ctNone);

    list->SetCheckBoxes(true);
    EXPECT_EQ(list->CheckType(row(0)), vtree::TCheckType::ctCheckBox);
    EXPECT_EQ(list->CheckType(list->GetFirst()), vtree::TCheckType::ctNone) << "groups have none";
    // Index 99 has no row and is ignored. The result follows tree order, where alpha sorts before
    // Xeno, not the order passed in.
    list->SetCheckedPlugins({0, 3, 99});
    EXPECT_EQ(list->CheckedPlugins(), (std::vector<int>{3, 0})) << "in tree order";
    // Each call replaces the whole checked set.
    list->SetCheckedPlugins({4});
    EXPECT_EQ(list->CheckedPlugins(), (std::vector<int>{4}));
    list->RefreshList();
    EXPECT_EQ(list->CheckType(row(5)), vtree::TCheckType::ctCheckBox) << "a rebuild keeps them";

    std::vector<QString> changed;
    list->OnChangePlugin = host::TChangePluginEvent(
        [&](rtl::TObject*, const TPluginInfo& info) { changed.push_back(info.Name); });
    // SetUploadPluginIndex also focuses the row and raises OnChangePlugin with that plug-in's
    // info.
    EXPECT_EQ(list->UploadPluginIndex(), -1);
    list->SetUploadPluginIndex(5);
    EXPECT_EQ(list->UploadPluginIndex(), 5);
    EXPECT_EQ(list->FocusedNode(), row(5));
    EXPECT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), QStringLiteral("Видеохостинг"));
    vtree::SelectNode(list.get(), list->GetFirst(), false, true);
    EXPECT_EQ(list->UploadPluginIndex(), -1) << "a group";
}

TEST_F(UploaderList, TheStateComesBack) {
    const QString path = QStringLiteral("Tests\\UploaderList");
    list->SetBounds(0, 0, 400, 70); // a few rows show
    list->RefreshList();
    const PVirtualNode images = list->GetFirst();
    list->SetExpanded(images, true);
    list->SetExpanded(list->FindNodeByKey(QStringLiteral("Видео\\")), true);
    list->SetTopNode(list->FindNodeByKey(QStringLiteral("Images\\Sub\\")));
    vtree::SelectNode(list.get(), row(4), false, true);
    const PVirtualNode top = list->TopNode();
    ASSERT_EQ(list->NodeKey(top), QStringLiteral("Images\\Sub\\")) << "a group as the top row";
    list->SaveState(path);
    // Expanded holds Base64 of UTF-8 text with one expanded group per line, each line ending in CR
    // LF and naming the group by its key without the trailing backslash. Sub is absent since it
    // stayed collapsed. Selected holds the selected plug-in's key.
    EXPECT_EQ(QByteArray::fromBase64(
                  codelib::XMLReadStr(path, QStringLiteral("Expanded"), {}).toLatin1()),
              QByteArray("Images\r\nВидео\r\n"));
    EXPECT_EQ(codelib::XMLReadStr(path, QStringLiteral("Selected"), {}),
              QStringLiteral("Images\\b.so"));

    list->RefreshList(); // all collapsed, nothing selected
    list->SetTopNode(list->GetFirst());
    // LoadState restores expansion, the top row and the selection from the keys, matching "images"
    // against the Images group without regard to case.
    list->LoadState(path);
    EXPECT_TRUE(list->Expanded(list->FindNodeByKey(QStringLiteral("images"))));
    EXPECT_TRUE(list->Expanded(list->FindNodeByKey(QStringLiteral("Видео"))));
    EXPECT_FALSE(list->Expanded(list->FindNodeByKey(QStringLiteral("Images\\Sub"))));
    EXPECT_EQ(list->NodeKey(list->TopNode()), QStringLiteral("Images\\Sub\\"));
    EXPECT_EQ(list->UploadPluginIndex(), 4);

    // With check boxes the checked rows are kept, "|" between them.
    list->SetCheckBoxes(true);
    list->SetCheckedPlugins({2, 5});
    list->SaveState(path);
    // The keys follow tree order, the Images plug-in before the Видео one; loading them back after
    // clearing restores the same checked plug-ins.
    EXPECT_EQ(codelib::XMLReadStr(path, QStringLiteral("Selected"), {}),
              QStringLiteral("images\\Sub\\z.so|Видео\\v.so"));
    list->SetCheckedPlugins({});
    list->LoadState(path);
    EXPECT_EQ(list->CheckedPlugins(), (std::vector<int>{2, 5}));

    // Saved text that is not Base64 of UTF-8 expands nothing, quietly.
    for (const char* bad : {"%%% not base64 %%%", "/w==", "SW1hZ2Vz\x01"}) {
        SCOPED_TRACE(bad);
        // Only Expanded is overwritten, so each load still reads the Selected keys saved above.
        codelib::XMLWriteStr(path, QStringLiteral("Expanded"), QString::fromLatin1(bad));
        EXPECT_NO_THROW(list->LoadState(path));
        for (PVirtualNode n = list->GetFirst(); n; n = list->GetNext(n))
            EXPECT_FALSE(list->Expanded(n)) << list->NodeKey(n).toStdString();
    }
}

TEST_F(UploaderList, WithCheckBoxesAClickOnARowTogglesItsBox) {
    auto* form = new vcl::TForm(nullptr);
    form->SetBounds(0, 0, 500, 300);
    list.reset();
    auto* tree = new TUploaderList(form, manager.get(), &programImages);
    tree->SetParent(form);
    tree->SetAlign(vcl::TAlign::alClient);
    tree->RefreshList();
    tree->SetCheckBoxes(true);
    form->Show();
    QApplication::processEvents();
    PVirtualNode alpha{};
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (!tree->Record(n)->IsGroup && tree->Record(n)->PluginIndex == 3) alpha = n;
    ASSERT_TRUE(alpha);
    const vcl::TRect label = tree->GetDisplayRect(alpha, 0, true);
    // The click lands 5 pixels inside the label's rectangle at half its height, away from the
    // check box, so the test checks that a click on the row itself toggles the box.
    const QPoint onLabel(label.Left + 5, (label.Top + label.Bottom) / 2);
    QTest::mouseClick(tree->widget(), Qt::LeftButton, {}, onLabel);
    QApplication::processEvents();
    EXPECT_EQ(tree->CheckedPlugins(), (std::vector<int>{3}));
    QTest::mouseClick(tree->widget(), Qt::LeftButton, {}, onLabel);
    QApplication::processEvents();
    EXPECT_TRUE(tree->CheckedPlugins().empty());
    tree->SetCheckBoxes(false);
    QTest::mouseClick(tree->widget(), Qt::LeftButton, {}, onLabel);
    QApplication::processEvents();
    EXPECT_EQ(tree->UploadPluginIndex(), 3) << "without check boxes a click selects";
    delete form;
}

// The invariant format settings fix the decimal point, so 5 << 20 bytes (5,242,880) reads 5.00 MB
// and 2048 bytes reads 2.00 KB. Width and height appear only when pictures are supported and both
// are non-zero. A size of 0 or the largest int64 gives "Нет".
TEST(UploaderTexts, TheLimitsText) {
    rtl::ScopedFormatSettings pin(rtl::TFormatSettings::invariant());
    const struct {
        const char* name;
        bool images;
        std::int32_t w, h;
        std::int64_t size;
        const char* text;
    } cases[] = {
        {"pictures with both limits", true, 1920, 1080, 5 << 20, "1920x1080 пикселей, 5.00 MB"},
        {"no picture support: the size", false, 1920, 1080, 5 << 20, "5.00 MB"},
        {"one picture limit missing", true, 1920, 0, 2048, "2.00 KB"},
        {"the largest size is no limit", false, 0, 0, std::numeric_limits<std::int64_t>::max(),
         "Нет"},
        {"no size", true, 0, 600, 0, "Нет"},
    };
    for (const auto& c : cases) {
        TPluginInfo p;
        p.SupportImages = c.images;
        p.MaxWidth = c.w;
        p.MaxHeight = c.h;
        p.MaxSize = c.size;
        EXPECT_EQ(host::UploaderLimitsText(p), QString::fromUtf8(c.text)) << c.name;
    }
}

// Substitution runs in one pass, so $url inside the name and $name inside the URL stay literal.
// Values are HTML-escaped (ampersands, quotes, angle brackets) while the template's own markup is
// kept. $proxy becomes Да for a proxy-capable plug-in, and unknown names such as $x and a lone $
// are left as they are.
TEST(UploaderTexts, TheTemplateIsFilledInOnePassWithEscapedValues) {
    TPluginInfo p;
    p.Name = QStringLiteral("Evil $url <a href=\"x\">");
    p.URL = QStringLiteral("http://h/?a=1&b=$name");
    p.Version = QStringLiteral("2");
    p.SupportProxy = true;
    EXPECT_EQ(
        host::FillUploaderInfo(
            QStringLiteral("<h3>$name</h3><a href=\"$url\">$url</a> $proxy $version $x $"), p),
        QStringLiteral("<h3>Evil $url &lt;a href=&quot;x&quot;&gt;</h3>"
                       "<a href=\"http://h/?a=1&amp;b=$name\">http://h/?a=1&amp;b=$name</a>"
                       " Да 2 $x $"));
}

// The pane height is read from Positions/SelectUploader.InfoHeight when the dialog is built, and
// must be written back by the time the block ends, which the check after the block depends on.
TEST_F(UploaderList, TheDialogsPaneAndItsHeight) {
    codelib::XMLWriteInt(QStringLiteral("Positions"), QStringLiteral("SelectUploader.InfoHeight"),
                         90);
    {
        host::TDlgSelectUploader dialog(false, manager.get(), &programImages,
                                        QStringLiteral("<p>$name: $proxy</p>"));
        EXPECT_EQ(dialog.Caption(),
                  QStringLiteral("Выберите хостинг, на который будут закачаны файлы"));
        EXPECT_EQ(dialog.Info()->Height(), 90);
        EXPECT_EQ(dialog.Info()->DocumentSource(), host::TDlgSelectUploader::NoSelectionText);
        dialog.List()->RefreshList();
        // Selecting a group swaps the pane to GroupSelectedText; choosing plug-in 0 fills the
        // template with its name and proxy support.
        vtree::SelectNode(dialog.List(), dialog.List()->GetFirst(), false, true);
        EXPECT_EQ(dialog.Info()->DocumentSource(), host::TDlgSelectUploader::GroupSelectedText);
        dialog.List()->SetUploadPluginIndex(0);
        EXPECT_EQ(dialog.Info()->DocumentSource(), QStringLiteral("<p>Xeno: Да</p>"));
        dialog.Info()->SetHeight(120);
    }
    EXPECT_EQ(codelib::XMLReadInt(QStringLiteral("Positions"),
                                  QStringLiteral("SelectUploader.InfoHeight"), 0),
              120)
        << "the pane's height is kept";
}

} // namespace
