// The Qt dialogs, driven headless: a timer finds the modal dialog, looks at
// it and answers it as a user would, so nothing waits for a person.
#include "platform/win/filedialogdouble.h"
#include "platform/win/filedialogqt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace win;

namespace {

// QApplication keeps references to argc and argv for as long as it lives, so they sit in static
// storage rather than on the stack of SetUpTestSuite.
int argc = 1;
char arg0[] = "win_filedialog_tests";
char* argv[] = {arg0, nullptr};

// Every test in this fixture shares one QApplication, made on the first suite setup; each test
// also gets its own temporary folder in tmp, which SetUp checks and which is removed with the
// fixture.
class FileDialogQtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QFileDialog keeps its state in the user's configuration: point every
        // per-user folder at a temporary one before Qt looks at them.
        static QTemporaryDir home;
        // Each variable gets its own subfolder named after it: HOME, for example, becomes the home
        // path plus "/HOME". The folder is made before qputenv, so the path exists when Qt reads
        // it.
        for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home.path() + u'/' + QString::fromLatin1(var);
            QDir().mkpath(dir);
            qputenv(var, dir.toLocal8Bit());
        }
        // Only one application object may exist, so a later suite reuses the one already there;
        // the pointer is kept in app and not deleted here.
        if (!QApplication::instance()) app = new QApplication(argc, argv);
    }
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    // Runs answer on the dialog once it is shown; a dialog still open after
    // five seconds is rejected so that a broken test fails instead of hanging.
    void whenShown(std::function<void(QFileDialog&)> answer) {
        // The poll holds itself only weakly; each pending timer keeps it alive.
        auto poll = std::make_shared<std::function<void(int)>>();
        // Once the dialog is answered or the retries run out, no timer holds the shared pointer
        // any more. The function is then freed instead of keeping itself alive through its own
        // capture.
        std::weak_ptr<std::function<void(int)>> self = poll;
        *poll = [answer, self](int tries) {
            // activeModalWidget gives the topmost modal window; qobject_cast yields null when that
            // window is not a file dialog, which counts as not shown yet.
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dlg && dlg->isVisible()) {
                answer(*dlg);
                // If answer left the dialog open, rejecting it makes the blocked runFileDialog
                // call return.
                if (dlg->isVisible()) dlg->reject();
            } else if (tries < 500) {
                QTimer::singleShot(10, [keep = self.lock(), tries] { (*keep)(tries + 1); });
            }
        };
        // The zero-delay timer fires only when an event loop runs, which is the dialog's own modal
        // loop, so whenShown has to be called before runFileDialog.
        QTimer::singleShot(0, [poll] { (*poll)(0); });
    }

    static void type(QFileDialog& dlg, const QString& name) {
        // The edit is found by its object name inside Qt's widget-based dialog; when it is
        // missing, ASSERT_NE returns from type only, and the caller carries on.
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
    }

    static QApplication* app;
    QTemporaryDir tmp;
};

QApplication* FileDialogQtTest::app = nullptr;

TEST_F(FileDialogQtTest, SaveAddsDefaultSuffixAndShowsTheRequestedFilter) {
    FileDialogRequest r;
    r.save = true;
    r.options = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    r.initialDir = tmp.path();
    r.nameFilters = {QStringLiteral("Текст (*.txt)"), QStringLiteral("Все (*)")};
    // With this request the dialog selects the second entry, "Все (*)", as the check on the
    // selected filter below shows.
    r.filterIndex = 1;
    r.defaultSuffix = QStringLiteral("txt");
    QString title, filter;
    bool native = true;
    whenShown([&](QFileDialog& dlg) {
        title = dlg.windowTitle();
        filter = dlg.selectedNameFilter();
        native = !dlg.testOption(QFileDialog::DontUseNativeDialog);
        // The typed name "report" has no suffix, so defaultSuffix "txt" is added, giving
        // report.txt inside tmp.
        type(dlg, QStringLiteral("report"));
        // accept is called through the meta-object by its slot name; it ends the modal loop inside
        // runFileDialog.
        QMetaObject::invokeMethod(&dlg, "accept");
    });
    FileDialogAnswer a = FileDialogQt().runFileDialog(r);
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.files, QStringList{tmp.filePath(QStringLiteral("report.txt"))});
    EXPECT_EQ(title, FileDialogQt::defaultSaveTitle());
    EXPECT_EQ(filter, QStringLiteral("Все")); // shown as the caller describes it
    EXPECT_FALSE(native);
}

TEST_F(FileDialogQtTest, OpenReturnsTheChosenFileAndCancelReturnsNothing) {
    // The file is made empty here, so the name typed below exists when OFN_FILEMUSTEXIST is
    // requested.
    QFile f(tmp.filePath(QStringLiteral("Сценарий.kss")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    FileDialogRequest r;
    r.options = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    r.initialDir = tmp.path();
    r.title = QStringLiteral("Открыть сценарий");
    QString title;
    whenShown([&](QFileDialog& dlg) {
        title = dlg.windowTitle();
        type(dlg, QStringLiteral("Сценарий.kss"));
        QMetaObject::invokeMethod(&dlg, "accept");
    });
    FileDialogAnswer a = FileDialogQt().runFileDialog(r);
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.files, QStringList{f.fileName()});
    EXPECT_EQ(title, QStringLiteral("Открыть сценарий"));

    // The first poll has ended by now, so a fresh one is queued for the second run; that run is
    // cancelled and reports accepted as false.
    whenShown([](QFileDialog& dlg) { dlg.reject(); });
    EXPECT_FALSE(FileDialogQt().runFileDialog(r).accepted);
}

TEST_F(FileDialogQtTest, FolderBrowserStaysInsideItsRoot) {
    const QString root = tmp.filePath(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Папка")));
    FolderDialogRequest r;
    r.root = root;
    r.initialDir = QDir::tempPath(); // outside the root: the browser starts at the root
    r.flags = BIF_NEWDIALOGSTYLE;
    QString shown;
    bool readOnly = true;
    whenShown([&](QFileDialog& dlg) {
        shown = dlg.directory().absolutePath();
        // ReadOnly stays off because BIF_NONEWFOLDERBUTTON is not among the flags; the next test
        // checks the other case.
        readOnly = dlg.testOption(QFileDialog::ReadOnly);
        dlg.setDirectory(QDir::tempPath());
        QMetaObject::invokeMethod(&dlg, "accept"); // a choice outside goes back to the root
        // This check runs inside the modal loop. After the refused accept, the dialog is still
        // visible and shows root, and the second accept then returns root as the folder.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.directory().absolutePath(), root);
        QMetaObject::invokeMethod(&dlg, "accept");
    });
    FolderDialogAnswer a = FileDialogQt().runFolderDialog(r);
    EXPECT_EQ(shown, root);
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.folder, root);
}

TEST_F(FileDialogQtTest, FolderBrowserStartsAtTheInitialFolder) {
    const QString start = tmp.filePath(QStringLiteral("Начало"));
    ASSERT_TRUE(QDir().mkpath(start));
    FolderDialogRequest r;
    r.initialDir = start;
    // BIF_NONEWFOLDERBUTTON is what turns ReadOnly on here, and with no title set the dialog uses
    // defaultFolderTitle.
    r.flags = BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    bool readOnly = false;
    QString title;
    whenShown([&](QFileDialog& dlg) {
        readOnly = dlg.testOption(QFileDialog::ReadOnly);
        title = dlg.windowTitle();
        QMetaObject::invokeMethod(&dlg, "accept");
    });
    FolderDialogAnswer a = FileDialogQt().runFolderDialog(r);
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.folder, start);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(title, FileDialogQt::defaultFolderTitle());
}

// The cases show that isUnder compares whole path parts. "/ab" is not under "/a" though it starts
// with it, and "/a/../b" leaves the root once ".." is resolved. A trailing slash is ignored, and
// every absolute path is under "/".
TEST(FileDialogQtPaths, IsUnder) {
    struct {
        const char* path;
        const char* root;
        bool under;
    } cases[] = {
        {"/a/b", "/a", true},     {"/a", "/a", true}, {"/a/", "/a", true}, {"/ab", "/a", false},
        {"/a/../b", "/a", false}, {"/", "/a", false}, {"/a/b", "/", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogQt::isUnder(c.path, c.root), c.under) << c.path << " " << c.root;
}

TEST(FileDialogDouble, AnswersFromItsQueueAndRecords) {
    // install makes the double the active service and returns it, so calls through
    // fileDialogService reach it.
    FileDialogDouble& dbl = FileDialogDouble::install();
    EXPECT_EQ(&fileDialogService(), &dbl);
    dbl.queueFiles({QStringLiteral("/x/a")});
    FileDialogRequest r;
    r.title = QStringLiteral("t");
    EXPECT_TRUE(fileDialogService().runFileDialog(r).accepted);
    EXPECT_FALSE(fileDialogService().runFileDialog(r).accepted); // empty queue: Cancel
    // Both calls are recorded in the order they were made, the cancelled one included.
    ASSERT_EQ(dbl.fileRequests.size(), 2);
    EXPECT_EQ(dbl.fileRequests[0].title, QStringLiteral("t"));
    // Passing null puts back the default Qt-based service, so later code sees real dialogs again.
    setFileDialogService(nullptr);
    EXPECT_NE(dynamic_cast<FileDialogQt*>(&fileDialogService()), nullptr);
}

} // namespace
