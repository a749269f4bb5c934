// Dialogs that remember their folder, answered by the dialog test double.
#include "codelib/dialoghistory.h"
#include "codelib/tests/settingsfixture.h"

#include "platform/rtl/widestringlist.h"
#include "platform/win/filedialogdouble.h"
#include "platform/win/specialfolders.h"

using namespace codelib;
using codelib::testing::SettingsTest;
using win::FileDialogDouble;

namespace {

class DialogHistory : public SettingsTest {
protected:
    // Installs the dialog double that supplies the answers, and makes a folder held with a
    // trailing separator, the form in which chosen file folders are stored.
    void SetUp() override {
        SettingsTest::SetUp();
        dlg = &FileDialogDouble::install();
        folder = tmp.filePath("Файлы") + u'/';
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override {
        win::setFileDialogService(nullptr);
        SettingsTest::TearDown();
    }
    FileDialogDouble* dlg = nullptr;
    QString folder;
};

// The store name is split at its first backslash: the part before goes under History as the path,
// and the rest becomes the key. So "A\B\C" gives path History\A and key B\C, a name without a
// backslash stays under History, and a leading backslash leaves an empty part after History\.
TEST_F(DialogHistory, StoreNamesGiveTheirAddress) {
    struct {
        const char* store;
        const char* path;
        const char* key;
    } cases[] = {
        {"Editor\\BrowseForOpenFile", "History\\Editor", "BrowseForOpenFile"},
        {"OpenImage", "History", "OpenImage"},
        {"A\\B\\C", "History\\A", "B\\C"},
        {"\\Lead", "History\\", "Lead"},
    };
    for (const auto& c : cases) {
        const HistoryAddress a = DialogHistoryAddress(c.store);
        EXPECT_EQ(a.path, QString::fromLatin1(c.path)) << c.store;
        EXPECT_EQ(a.key, QString::fromLatin1(c.key)) << c.store;
    }
}

TEST_F(DialogHistory, OpenStartsInTheRememberedFolderAndRemembersTheNewOne) {
    // The remembered folder becomes the dialog's starting folder. After a file is chosen, its
    // folder with a trailing separator replaces the stored one, under Application/History/Editor
    // in the file.
    XMLWriteStr("History\\Editor", "BrowseForOpenFile", "/remembered/");
    dlg->queueFiles({folder + "Сценарий.kss"});
    QString name;
    EXPECT_TRUE(XMLGetOpenFileName(name, "Scripts|*.kss", "Editor\\BrowseForOpenFile", "T", 1));
    EXPECT_EQ(dlg->fileRequests.last().initialDir, QStringLiteral("/remembered/"));
    EXPECT_EQ(name, folder + "Сценарий.kss");
    EXPECT_EQ(XMLReadStr("History\\Editor", "BrowseForOpenFile", ""), folder);
    EXPECT_FALSE(element("Application/History/Editor/BrowseForOpenFile").isNull());

    // A cancelled dialog leaves the stored folder as it was.
    XMLWriteStr("History\\Editor", "BrowseForOpenFile", "/kept/");
    // A cancel returns false and writes nothing.
    dlg->queueCancel();
    EXPECT_FALSE(XMLGetOpenFileName(name, QString(), "Editor\\BrowseForOpenFile", QString(), 1));
    EXPECT_EQ(XMLReadStr("History\\Editor", "BrowseForOpenFile", ""), QStringLiteral("/kept/"));
}

// Save, multi-open and both folder browsers each store the chosen folder: a file's folder with its
// separator, and a browsed folder just as it was chosen.
TEST_F(DialogHistory, EachDialogWritesItsFolderBack) {
    const QString sub = tmp.filePath("Выбранная папка");
    ASSERT_TRUE(QDir().mkpath(sub));
    struct {
        const char* store;
        std::function<bool()> run;
        QString expected;
    } cases[] = {
        {"Save",
         [&] {
             dlg->queueFiles({folder + "out.txt"});
             QString n;
             return XMLGetSaveFileName(n, "Text|*.txt", "Save", ".txt", QString(), 1);
         },
         folder},
        {"Many",
         [&] {
             dlg->queueFiles({folder + "a.png", folder + "b.png"});
             rtl::TWideStringList files;
             const bool ok = XMLGetOpenFileNames(&files, "PNG|*.png", "Many", false, QString(), 1);
             EXPECT_EQ(files.GetCount(), 2);
             // The list receives bare file names, without the folder.
             EXPECT_EQ(files.Get(1), QStringLiteral("b.png"));
             return ok;
         },
         folder},
        {"Dir",
         [&] {
             dlg->queueFolder(sub);
             QString d;
             const bool ok = XMLSelectDir(d, "Dir", QString(), "Папка", 0);
             EXPECT_EQ(d, sub);
             return ok;
         },
         sub},
        {"DirI",
         [&] {
             dlg->queueFolder(sub);
             QString d;
             // The browser with a special-folder root stores the choice the same way as the plain
             // one.
             return XMLSelectDirI(d, "DirI", win::CSIDL_DESKTOP, QString(), 0);
         },
         sub},
    };
    for (const auto& c : cases) {
        XMLWriteStr("History", c.store, "/before/");
        EXPECT_TRUE(c.run()) << c.store;
        EXPECT_EQ(XMLReadStr("History", c.store, ""), c.expected) << c.store;
    }
    // The folder browsers start with the remembered folder selected (one
    // trailing separator dropped) and keep their own root.
    XMLWriteStr("History", "Dir", sub + u'/');
    dlg->queueFolderCancel();
    QString d = QStringLiteral("x");
    EXPECT_FALSE(XMLSelectDir(d, "Dir", folder, QString(), 0));
    EXPECT_EQ(dlg->folderRequests.last().initialDir, sub);
    EXPECT_EQ(dlg->folderRequests.last().root, tmp.filePath("Файлы"));
    EXPECT_EQ(XMLReadStr("History", "Dir", ""), sub + u'/');
}

TEST_F(DialogHistory, AScriptKeepsItsHistoryInItsOwnSection) {
    // In a script's section the history goes under that script's own element and is not visible
    // from the default section.
    SetSettingsSection(script("Video/Post.kss"));
    dlg->queueFiles({folder + "x.avi"});
    QString name;
    EXPECT_TRUE(XMLGetOpenFileName(name, QString(), "OpenVideo", QString(), 1));
    EXPECT_EQ(element("Scripts/Video/Post/History/OpenVideo").text().toString(), folder);
    SetSettingsSection(QString());
    EXPECT_EQ(XMLReadStr("History", "OpenVideo", "none"), QStringLiteral("none"));
}

// A history name with spaces, brackets and non-Latin letters still stores and restores its folder,
// as the starting folder of the cancelled second dialog shows.
TEST_F(DialogHistory, HistoryNamesThatAreNoXmlNamesStillRoundTrip) {
    dlg->queueFiles({folder + "a.txt"});
    QString name;
    EXPECT_TRUE(XMLGetOpenFileName(name, QString(), "Мой диалог\\Открыть файл (1)", QString(), 1));
    dlg->queueCancel();
    EXPECT_FALSE(XMLGetOpenFileName(name, QString(), "Мой диалог\\Открыть файл (1)", QString(), 1));
    EXPECT_EQ(dlg->fileRequests.last().initialDir, folder);
}

} // namespace
