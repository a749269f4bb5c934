/*
 * Tests check the codelib file and folder dialog wrappers against a recording double that stands
 * in for the system dialog service. Each test queues an answer (files, a folder or a cancel) and
 * calls one wrapper. It then inspects the request the double recorded and the value written back.
 * ConvertFilter is checked on its own, as a table turning pipe-separated filter strings into Qt
 * name filters. The fixture puts the double in place in SetUp and resets the service to null in
 * TearDown, so a service a test swaps in is dropped afterwards too.
 */
#include "codelib/filedialogs.h"
#include "codelib/tests/testhome.h"

#include "platform/rtl/activewindow.h"
#include "platform/rtl/widestringlist.h"
#include "platform/win/filedialogdouble.h"
#include "platform/win/specialfolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

using namespace codelib;
using win::FileDialogDouble;

namespace {

// Copies the wide-string list into a QStringList so a whole list can be compared in one EXPECT_EQ.
QStringList items(const rtl::TWideStrings& list) {
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i)
        out << list.Get(i);
    return out;
}

// Each row gives the pipe-separated filter, the 1-based index passed in, the expected "Name
// (masks)" filters and the 0-based index to show. With two pairs, index 2 shows 1, while -1, 0 and
// 3 fall outside 1..2 and show 0. "*.*" becomes "*", and masks split by ";" lose their spaces and
// are joined by spaces. A name with no mask after it is dropped. A name already holding "(*.txt)"
// gets its masks appended again.
TEST(ConvertFilter, Table) {
    struct {
        const char16_t* filter;
        int index;
        QStringList filters;
        int shown;
    } cases[] = {
        {u"", 1, {}, 0},
        {u"Text|*.txt|All|*.*", 1, {"Text (*.txt)", "All (*)"}, 0},
        {u"Text|*.txt|All|*.*", 2, {"Text (*.txt)", "All (*)"}, 1},
        {u"Text|*.txt|All|*.*", -1, {"Text (*.txt)", "All (*)"}, 0},
        {u"Text|*.txt|All|*.*", 0, {"Text (*.txt)", "All (*)"}, 0},
        {u"Text|*.txt|All|*.*", 3, {"Text (*.txt)", "All (*)"}, 0},
        // A trailing "|" and several masks, as the script-file filter has them.
        {u"Все поддерживаемые форматы|*.kss;*.ksu;*.ksf|Сценарии Kestrune|*.kss",
         2,
         {QStringLiteral("Все поддерживаемые форматы (*.kss *.ksu *.ksf)"),
          QStringLiteral("Сценарии Kestrune (*.kss)")},
         1},
        {u"Images|*.png; *.jpg ;|", 1, {"Images (*.png *.jpg)"}, 0},
        // The list ends at the first empty part, as the system reads it.
        {u"Text||All|*.*", 1, {}, 0},
        {u"Text|*.txt|Broken", 1, {"Text (*.txt)"}, 0},
        {u"Text files (*.txt)|*.txt", 1, {"Text files (*.txt) (*.txt)"}, 0},
    };
    for (const auto& c : cases) {
        const QString filter = QString::fromUtf16(c.filter);
        DialogFilters out = ConvertFilter(filter, c.index);
        // The streamed filter and index tell which row failed.
        EXPECT_EQ(out.filters, c.filters) << filter.toStdString() << " #" << c.index;
        EXPECT_EQ(out.index, c.shown) << filter.toStdString() << " #" << c.index;
    }
}

class FileDialogsTest : public ::testing::Test {
protected:
    // If the temporary folder cannot be made, the test stops here, before any dialog runs.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        dlg = &FileDialogDouble::install();
    }
    // Resetting to null removes the double and also any service a test installed in its place,
    // such as Failing below.
    void TearDown() override { win::setFileDialogService(nullptr); }
    QString path(const QString& name) const { return tmp.filePath(name); }

    QTemporaryDir tmp;
    FileDialogDouble* dlg = nullptr;
};

// The backslashes of "\\tmp\\x\\" reach the request as "/tmp/x/" with its trailing separator kept.
// The 1-based index 2 arrives as filterIndex 1. An open request carries the must-exist flags and
// no default suffix.
TEST_F(FileDialogsTest, OpenPassesItsRequestAndReturnsTheFile) {
    dlg->queueFiles({path("a.txt")});
    QString name = QStringLiteral("start.txt");
    EXPECT_TRUE(GetOpenFileName(name, "Text|*.txt|All|*.*", "\\tmp\\x\\", "Заголовок", 2));
    EXPECT_EQ(name, path("a.txt"));
    ASSERT_EQ(dlg->fileRequests.size(), 1);
    const win::FileDialogRequest& r = dlg->fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.options, win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST |
                             win::OFN_ENABLESIZING | win::OFN_EXPLORER);
    EXPECT_EQ(r.title, QStringLiteral("Заголовок"));
    EXPECT_EQ(r.initialDir, QStringLiteral("/tmp/x/"));
    EXPECT_EQ(r.fileName, QStringLiteral("start.txt"));
    EXPECT_EQ(r.nameFilters, QStringList({"Text (*.txt)", "All (*)"}));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.defaultSuffix.isEmpty());
}

// The owner is read at each call: 42 while the provider is set, and 0 once it is cleared before
// the second call.
TEST_F(FileDialogsTest, TheActiveFormOwnsTheDialog) {
    struct Active : rtl::IActiveWindowProvider {
        rtl::WindowId activeWindow() const override { return 42; }
    } active;
    rtl::setActiveWindowProvider(&active);
    QString name;
    GetOpenFileName(name, QString(), QString(), QString(), 1);
    rtl::setActiveWindowProvider(nullptr);
    GetOpenFileName(name, QString(), QString(), QString(), 1);
    ASSERT_EQ(dlg->fileRequests.size(), 2);
    EXPECT_EQ(dlg->fileRequests[0].owner, 42u);
    EXPECT_EQ(dlg->fileRequests[1].owner, 0u);
}

// Cancelling, or a service that throws, makes the file wrappers return false and leave the name as
// it was. SelectDir instead empties the directory it was given.
TEST_F(FileDialogsTest, CancelAndFailureLeaveTheFileNameAlone) {
    QString name = QStringLiteral("keep.txt");
    dlg->queueCancel();
    EXPECT_FALSE(GetOpenFileName(name, QString(), QString(), QString(), 1));
    EXPECT_EQ(name, QStringLiteral("keep.txt"));

    struct Failing : win::FileDialogService {
        win::FileDialogAnswer runFileDialog(const win::FileDialogRequest&) override {
            throw std::runtime_error("dialog failed");
        }
        win::FolderDialogAnswer runFolderDialog(const win::FolderDialogRequest&) override {
            throw std::runtime_error("dialog failed");
        }
    };
    win::setFileDialogService(std::make_unique<Failing>());
    EXPECT_FALSE(GetSaveFileName(name, QString(), QString(), QString(), QString(), 1));
    EXPECT_EQ(name, QStringLiteral("keep.txt"));
    QString dir = QStringLiteral("x");
    EXPECT_FALSE(SelectDir(dir, QString(), QString(), QString(), 0));
    EXPECT_TRUE(dir.isEmpty());
}

// ".txt", "txt" and "..txt" all give the suffix "txt", so every leading dot is stripped. Index -1
// gives filterIndex 0. Save options ask before overwriting and drop the must-exist flags of open.
TEST_F(FileDialogsTest, SaveAsksBeforeOverwritingAndDropsDotsFromTheExtension) {
    for (const char* ext : {".txt", "txt", "..txt"}) {
        dlg->queueFiles({path("report.txt")});
        QString name;
        EXPECT_TRUE(GetSaveFileName(name, "Text|*.txt", QString(), ext, QString(), -1));
        EXPECT_EQ(name, path("report.txt"));
        const win::FileDialogRequest& r = dlg->fileRequests.last();
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.defaultSuffix, QStringLiteral("txt")) << ext;
        EXPECT_EQ(r.options, win::OFN_OVERWRITEPROMPT | win::OFN_HIDEREADONLY |
                                 win::OFN_ENABLESIZING | win::OFN_EXPLORER);
        EXPECT_EQ(r.filterIndex, 0);
    }
}

// New entries go after the existing "already". They are bare names unless includeDir is set, in
// which case they are full paths. The folder output gets the common directory with a trailing "/".
TEST_F(FileDialogsTest, OpenFileNamesAppendsNamesOrPaths) {
    struct {
        QStringList chosen;
        bool includeDir;
        QStringList appended;
    } cases[] = {
        {{"/d/Один.txt", "/d/Два.txt"}, false, {"Один.txt", "Два.txt"}},
        {{"/d/Один.txt", "/d/Два.txt"}, true, {"/d/Один.txt", "/d/Два.txt"}},
        {{"/d/Один.txt"}, false, {"Один.txt"}},
        {{"/d/Один.txt"}, true, {"/d/Один.txt"}},
    };
    for (const auto& c : cases) {
        dlg->queueFiles(c.chosen);
        rtl::TWideStringList files;
        files.Add("already");
        QString folder;
        EXPECT_TRUE(
            GetOpenFileNames(&files, "All|*.*", QString(), c.includeDir, QString(), 1, &folder));
        EXPECT_EQ(items(files), QStringList{"already"} + c.appended);
        EXPECT_EQ(folder, QStringLiteral("/d/"));
        EXPECT_TRUE(dlg->fileRequests.last().options & win::OFN_ALLOWMULTISELECT);
    }
    dlg->queueCancel();
    rtl::TWideStringList files;
    files.Add("already");
    // On cancel the list is left exactly as it was.
    EXPECT_FALSE(GetOpenFileNames(&files, QString(), QString(), true, QString(), 1));
    EXPECT_EQ(items(files), QStringList{"already"});
    // Without a list the dialog still runs and answers.
    dlg->queueFiles({"/d/x"});
    // A null list is allowed: the answer is simply not stored.
    EXPECT_TRUE(GetOpenFileNames(nullptr, QString(), QString(), true, QString(), 1));
}

// A root ending in "/" is sent without it, and a root that does not exist is sent as empty. Flags
// of 0 get BIF_NEWDIALOGSTYLE added, while other flags are kept. BIF_RETURNONLYFSDIRS is added in
// every row.
TEST_F(FileDialogsTest, SelectDirPassesRootFlagsAndInitialFolder) {
    const QString root = path("Корень");
    const QString chosen = root + QStringLiteral("/Выбор");
    // The answer folder must exist on disk, or SelectDir would not confirm it, as the next test
    // shows.
    ASSERT_TRUE(QDir().mkpath(chosen));
    struct {
        QString root;
        uint32_t flags;
        QString expectedRoot;
        uint32_t expectedFlags;
    } cases[] = {
        {root, 0, root, win::BIF_NEWDIALOGSTYLE | win::BIF_RETURNONLYFSDIRS},
        {root + u'/', win::BIF_EDITBOX, root, win::BIF_EDITBOX | win::BIF_RETURNONLYFSDIRS},
        {QString(), 0, QString(), win::BIF_NEWDIALOGSTYLE | win::BIF_RETURNONLYFSDIRS},
        // A root that does not parse means no limit.
        {path("нет такой"), 0, QString(), win::BIF_NEWDIALOGSTYLE | win::BIF_RETURNONLYFSDIRS},
    };
    for (const auto& c : cases) {
        dlg->queueFolder(chosen);
        QString dir = QStringLiteral("old");
        EXPECT_TRUE(
            SelectDir(dir, chosen + u'/', c.root, QStringLiteral("Выберите папку"), c.flags));
        EXPECT_EQ(dir, chosen);
        const win::FolderDialogRequest& r = dlg->folderRequests.last();
        EXPECT_EQ(r.root, c.expectedRoot) << c.root.toStdString();
        EXPECT_EQ(r.flags, c.expectedFlags);
        EXPECT_EQ(r.initialDir, chosen); // one trailing separator dropped
        EXPECT_EQ(r.caption, QStringLiteral("Выберите папку"));
    }
}

// A cancel, a path that does not exist and a plain file all return false and clear the directory.
TEST_F(FileDialogsTest, SelectDirClearsTheDirectoryUnlessAFolderIsConfirmed) {
    struct {
        bool accept;
        QString folder;
    } cases[] = {
        {false, QString()},
        {true, path("no such folder")}, // nothing of the file system: not confirmable
        {true, path("file")},           // a file is no folder
    };
    QFile f(path("file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const auto& c : cases) {
        if (c.accept)
            dlg->queueFolder(c.folder);
        else
            dlg->queueFolderCancel();
        QString dir = QStringLiteral("old");
        EXPECT_FALSE(SelectDir(dir, QString(), QString(), QString(), 0)) << c.folder.toStdString();
        EXPECT_TRUE(dir.isEmpty());
    }
    // Computers and printers cannot be chosen here: no browser at all.
    QString dir = QStringLiteral("old");
    // BIF_BROWSEFORCOMPUTER is refused before any dialog runs, so only the three loop cases are
    // recorded.
    EXPECT_FALSE(SelectDir(dir, QString(), QString(), QString(), win::BIF_BROWSEFORCOMPUTER));
    EXPECT_TRUE(dir.isEmpty());
    EXPECT_EQ(dlg->folderRequests.size(), 3);
}

// The documents folder becomes the root, while the desktop gives an empty root (no limit) and
// CSIDL_DRIVES gives "/". The number in the last row is unknown to the mapping and is treated like
// the desktop.
TEST_F(FileDialogsTest, SelectDirIRootsAtASpecialFolder) {
    const QString documents = win::specialFolder(win::CSIDL_PERSONAL, true);
    ASSERT_FALSE(documents.isEmpty());
    struct {
        int csidl;
        QString root;
    } cases[] = {
        {win::CSIDL_PERSONAL, documents},
        {win::CSIDL_DESKTOP, QString()}, // the top of everything: no limit
        {win::CSIDL_DRIVES, QStringLiteral("/")},
        {0x7F, QString()}, // unknown number: the desktop
    };
    for (const auto& c : cases) {
        dlg->queueFolderCancel();
        QString dir;
        EXPECT_FALSE(SelectDirI(dir, QString(), c.csidl, QString(), 0));
        EXPECT_EQ(dlg->folderRequests.last().root, c.root) << c.csidl;
    }
}

} // namespace
