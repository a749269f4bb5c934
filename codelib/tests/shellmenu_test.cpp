// The program's context menu for files through the menu double: what is
// offered where, each entry carried out (open, show in folder, copy path,
// trash, properties), and False when nothing ran; the read-only Properties
// window.

#include "codelib/shellroutines.h"

#include "platform/rtl/widestringlist.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/shellmenu.h"
#include "platform/win/shellopen.h"
#include "platform/win/shellproperties.h"
#include "platform/win/tests/temptree.h"
#include "platform/win/trash.h"
#include "testhome.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

namespace {

class ShellMenu : public ::testing::Test {
protected:
    // Creates one QApplication for the whole suite only if none exists yet. argc and argv are
    // static because QApplication keeps referring to them for as long as it lives. Pointing the
    // session bus at a socket that does not exist means no file manager can be reached.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "codelib_shell_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        // No file manager: the session bus cannot be reached.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    }
    // Each double is installed the same way: the raw pointer is taken before the unique_ptr is
    // moved, so the test can still steer and inspect it. The service it replaces comes back and is
    // held in kept for TearDown.
    void SetUp() override {
        auto m = std::make_unique<win::ShellMenuDouble>();
        menu = m.get();
        kept.menu = win::setShellMenuPresenter(std::move(m));
        auto o = std::make_unique<win::RecordingShellOpener>();
        opener = o.get();
        kept.opener = win::setShellOpener(std::move(o));
        auto c = std::make_unique<win::ClipboardDouble>();
        clipboard = c.get();
        win::ClipboardService::install(std::move(c));
        auto t = std::make_unique<win::TrashDouble>();
        trash = t.get();
        kept.trash = win::setTrashService(std::move(t));
        auto b = std::make_unique<win::MessageBoxResponder>();
        boxes = b.get();
        kept.boxes = win::setMessageBoxService(std::move(b));
    }
    // Restores every kept service. The clipboard has no kept service, so it is reset by installing
    // null. All top-level widgets are deleted so that a Properties window left by one test cannot
    // be found by propertiesWindow in the next one.
    void TearDown() override {
        win::setShellMenuPresenter(std::move(kept.menu));
        win::setShellOpener(std::move(kept.opener));
        win::ClipboardService::install(nullptr);
        win::setTrashService(std::move(kept.trash));
        win::setMessageBoxService(std::move(kept.boxes));
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
    }
    // Finds a top-level widget that has the Properties object name and is still visible. A window
    // that was closed is skipped. qobject_cast gives null if the widget is not a QDialog.
    static QDialog* propertiesWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(win::kPropertiesObjectName) && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
    // findChildren searches recursively, so labels nested in layouts or group boxes are included
    // as well.
    static QStringList texts(QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>())
            out << l->text();
        return out;
    }

    TempTree tree;
    win::ShellMenuDouble* menu = nullptr;
    win::RecordingShellOpener* opener = nullptr;
    win::ClipboardDouble* clipboard = nullptr;
    win::TrashDouble* trash = nullptr;
    win::MessageBoxResponder* boxes = nullptr;
    // Holds the previous services between SetUp and TearDown.
    struct {
        std::unique_ptr<win::ShellMenuPresenter> menu;
        std::unique_ptr<win::ShellOpener> opener;
        std::unique_ptr<win::TrashService> trash;
        std::unique_ptr<win::MessageBoxService> boxes;
    } kept;
};

} // namespace

// Runs every menu choice over two files in the same folder. One file has a Cyrillic name, so
// non-ASCII paths pass through each action.
TEST_F(ShellMenu, EachEntryIsCarriedOut) {
    const QString a = tree.file("Альфа.txt", "A");
    const QString b = tree.file("b.txt", "B");
    rtl::TWideStringList both;
    both.Add(a);
    both.Add(b);
    // A choice of -1 means the menu was closed without picking anything. When trashTakes is false,
    // the trash double refuses the move. result is the value DisplayContextMenuEx is expected to
    // return.
    struct {
        const char* what;
        int choice;
        bool trashTakes;
        bool result;
    } const cases[] = {
        {"closed without a choice", -1, true, false},
        {"open", 0, true, true},
        {"show in folder", 1, true, true},
        {"copy path", 2, true, true},
        {"trash refused: the files stay", 3, false, false},
        {"properties", 4, true, true},
    };
    // Only the opener's record is cleared between cases. The clipboard and message boxes keep
    // earlier entries, but each of them is read only in the one case that writes to it.
    for (const auto& c : cases) {
        menu->choice = c.choice;
        trash->refuse = !c.trashTakes;
        opener->opened.clear();
        EXPECT_EQ(DisplayContextMenuEx(5, &both, QPoint(300, 200)), c.result) << c.what;
        EXPECT_EQ(menu->at, QPoint(300, 200)) << c.what;
        // The same five entries are offered in every case, and their order fixes the meaning of
        // choice: 0 open, 1 show in folder, 2 copy path, 3 trash, 4 properties.
        EXPECT_EQ(menu->offered, (QStringList{"Открыть", "Показать в папке", "Копировать путь",
                                              "Переместить в корзину", "Свойства"}))
            << c.what;
        switch (c.choice) {
        case 0:
            // Open hands each selected file to the opener separately, in list order.
            EXPECT_EQ(opener->opened,
                      (std::vector<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
            break;
        case 1:
            // Both files share one folder, so show in folder opens that folder once rather than
            // once per file.
            EXPECT_EQ(opener->opened, std::vector<QUrl>{QUrl::fromLocalFile(tree.root())});
            break;
        case 2: {
            // The clipboard holds UTF-16 text with a terminating zero. size / 2 - 1 turns the
            // bytes into characters and drops the terminator. For example, "a\nb" is stored as 8
            // bytes, giving 8 / 2 - 1 = 3 characters. The paths are joined with a newline.
            const QByteArray text = clipboard->store.at(win::CF_UNICODETEXT);
            EXPECT_EQ(
                QString(reinterpret_cast<const QChar*>(text.constData()), text.size() / 2 - 1),
                a + u'\n' + b);
            break;
        }
        case 3:
            // The question names how many items are being moved, here (2). Because the trash
            // refused them, the first file still holds "A" and the call returns false.
            EXPECT_EQ(
                boxes->requests().back().text,
                QStringLiteral("Вы действительно хотите переместить эти объекты (2) в корзину?"));
            EXPECT_EQ(TempTree::read(a), "A");
            break;
        case 4:
            // The Properties window stays open after DisplayContextMenuEx returns. It is removed
            // only by TearDown.
            EXPECT_NE(propertiesWindow(), nullptr);
            break;
        }
    }
}

// An empty list and a missing path both return false without showing the menu, so shown stays 0
// even though choice 0 is set. "/" still gets a menu.
TEST_F(ShellMenu, NoMenuForNothingOrForMissingItems) {
    rtl::TWideStringList none;
    menu->choice = 0;
    EXPECT_FALSE(DisplayContextMenuEx(0, &none, QPoint()));
    EXPECT_FALSE(DisplayContextMenu(0, tree.path("missing"), QPoint()));
    EXPECT_EQ(menu->shown, 0);
    // The root has its menu too.
    EXPECT_TRUE(DisplayContextMenu(0, QStringLiteral("/"), QPoint()));
    EXPECT_EQ(menu->shown, 1);
}

TEST_F(ShellMenu, PropertiesAreReadOnlyAndNotModal) {
    // 2048 bytes gives a size that the locale formats with a decimal comma and digit grouping.
    const QString f = tree.file("Документ.txt", QByteArray(2048, 'x'));
    DisplayProperties(f, QStringLiteral("Общие"));
    QDialog* w = propertiesWindow();
    ASSERT_NE(w, nullptr);
    // The window is found only after DisplayProperties has returned, so the display does not
    // block.
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Свойства: Документ.txt"));
    // In the size pattern checked below, "." matches any single character. Whatever grouping
    // separator the locale uses between 2 and 048 is therefore accepted, and \S+ accepts any unit
    // name.
    const QStringList shown = texts(w);
    EXPECT_TRUE(shown.contains(QStringLiteral("Документ.txt")));
    EXPECT_TRUE(shown.contains(tree.root()));
    // The digits are grouped with the locale's separator (a non-breaking blank).
    EXPECT_EQ(
        shown.filter(QRegularExpression(QStringLiteral("^2,0 \\S+ \\(2.048 байт\\)$"))).size(), 1)
        << shown.join('|').toStdString();
    // No QLineEdit anywhere in the window, so nothing shown can be edited.
    EXPECT_TRUE(w->findChildren<QLineEdit*>().isEmpty());
    // Closing the window hides it, and processing events lets the close finish. After that,
    // propertiesWindow no longer finds the window because it is not visible.
    w->close();
    QApplication::processEvents();

    // d holds x (10 bytes), s/y (5 bytes) and a link to the 2048-byte document. The total is 10 +
    // 5 = 15 because the link is not followed. The three files are x, y and the link itself, and
    // the one folder is s.
    tree.file("d/x", QByteArray(10, 'x'));
    tree.file("d/s/y", QByteArray(5, 'y'));
    tree.link("d/out", tree.path("Документ.txt"));
    rtl::TWideStringList list;
    list.Add(tree.path("d"));
    DisplayPropertiesEx(&list);
    ASSERT_NE(w = propertiesWindow(), nullptr);
    EXPECT_TRUE(texts(w).contains(QStringLiteral("15 байт"))); // the link's target is not counted
    EXPECT_TRUE(texts(w).contains(QStringLiteral("файлов: 3, папок: 1")));
    w->close();
    QApplication::processEvents();

    // A missing path opens no window at all.
    DisplayProperties(tree.path("missing"), QString());
    EXPECT_EQ(propertiesWindow(), nullptr);
}
