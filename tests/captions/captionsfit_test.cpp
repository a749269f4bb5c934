// Every caption fits: the program in this process on the bundled catalogue,
// each of its windows opened as a user opens it (its menu item, its button,
// the script that shows it), checked by the layout check (captionsfit.h)
// and closed again. Each window's misfits fail the test under its name.
//
// CaptionsFit runs at the desktop's own scale; CaptionsFitLarger at 1.25,
// as on a desktop with larger text.

#include "app/programlife.h"
#include "captionsfit.h"
#include "codelib/msgbox.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/dlguploadprogress.h"
#include "host/mainform.h"
#include "host/pressedbutton.h"
#include "host/scriptlist.h"
#include "host/scriptlogcontrol.h"
#include "host/wizardwindow.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/eventbridge.h"
#include "platform/win/messagebox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

host::TMain* mainWindow() {
    return dynamic_cast<host::TMain*>(host::MainWizard());
}

// One window to look at: how the user opens it, how it is found once open,
// how it is closed again.
struct Visit {
    QString name;
    std::function<void(host::TMain&)> open;
    // Unset: the window that has come up since the visit began.
    std::function<QWidget*(host::TMain&)> find;
    std::function<void(QWidget*)> close = [](QWidget* w) { w->close(); };
    // False for a wizard's pages: the script that shows them runs on
    // through the next pages, so the visit ends once the page is looked at.
    bool waitForOpen = true;
};

void runAction(host::TMain& m, host::TMain::Component c) {
    m.Action(c)->Execute();
}

void runEditorAction(const char* name) {
    ASSERT_NE(host::CodeEditor, nullptr);
    host::CodeEditor->Action(QString::fromLatin1(name))->Execute();
}

QWidget* visibleMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMenu*>(w)) return w;
    return nullptr;
}

QWidget* editorWindow(host::TMain&) {
    return host::CodeEditor ? host::CodeEditor->widget() : nullptr;
}

// Opens each menu of the window's menu bar in turn and checks it.
QStringList checkMenuBar(QWidget* window, const QString& name) {
    QStringList out;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (QMenu* menu = a->menu()) {
                menu->popup(window->mapToGlobal(QPoint(0, 0)));
                out << captions::checkWindow(menu, name + QStringLiteral(" menu ") + a->text());
                menu->hide();
            }
    return out;
}

QString dataFile(const char* name) {
    return QStringLiteral(KS_CAPTIONS_DATA "/") + QString::fromLatin1(name);
}

// Runs a script of the test's as the program runs a catalogue script.
void runScript(host::TMain& m, const char* name) {
    m.Data().RunScript(dataFile(name), *m.ScriptLog(), true);
}

// Runs a script of the bundled catalogue as Next does.
void runBundled(host::TMain& m, const char* id) {
    ASSERT_TRUE(m.ScriptList()->SelectScript(m.ScriptList()->GetFileByID(QString::fromLatin1(id))));
    m.RunSelectedScript();
}

// The main window while the script waits for a button on its page.
QWidget* waitingPage(host::TMain& m) {
    return m.Running() && host::PressedButton() == -1 ? m.widget() : nullptr;
}

void press(int code) {
    host::PressButton(code);
}

std::vector<Visit> visits() {
    std::vector<Visit> v;
    auto keepOpen = [](QWidget*) {};
    v.push_back({QStringLiteral("Main"), [](host::TMain&) {},
                 [](host::TMain& m) -> QWidget* { return m.widget(); }, keepOpen});
    v.push_back(
        {QStringLiteral("Main menu Дополнительно"),
         [](host::TMain& m) { QTest::mouseClick(m.Additional()->widget(), Qt::LeftButton); },
         [](host::TMain&) { return visibleMenu(); }, [](QWidget* w) { w->hide(); }});
    v.push_back({QStringLiteral("Main catalogue menu"),
                 [](host::TMain& m) {
                     QWidget* list = m.ScriptList()->widget();
                     QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                             list->mapToGlobal(QPoint(20, 20)));
                     QApplication::sendEvent(list, &event);
                 },
                 [](host::TMain&) { return visibleMenu(); }, [](QWidget* w) { w->hide(); }});
    v.push_back({QStringLiteral("Settings"),
                 [](host::TMain& m) { runAction(m, host::TMain::cActSettings); }});
    v.push_back(
        {QStringLiteral("About"), [](host::TMain& m) { runAction(m, host::TMain::cActAbout); }});
    v.push_back({QStringLiteral("Support"), [](host::TMain&) { host::ShowSupportDialog(); }});
    v.push_back({QStringLiteral("Help"), [](host::TMain& m) { m.ActHelp()->Execute(); }});
    v.push_back(
        {QStringLiteral("Updates"), [](host::TMain& m) { m.ActCheckUpdates()->Execute(); }});
    v.push_back({QStringLiteral("Error"), [](host::TMain&) {
                     host::ShowAppException(
                         nullptr, rtl::Exception(QStringLiteral("Нет доступа к файлу сценария")));
                 }});
    v.push_back({QStringLiteral("Editor"),
                 [](host::TMain& m) { runAction(m, host::TMain::cActShowCodeEditor); },
                 editorWindow, keepOpen});
    v.push_back({QStringLiteral("Editor with a file"),
                 [](host::TMain&) { runEditorAction("ActFileNew"); }, editorWindow, keepOpen});
    v.push_back({QStringLiteral("Find"), [](host::TMain&) { runEditorAction("ActSearchFirst"); }});
    v.push_back(
        {QStringLiteral("Replace"), [](host::TMain&) { runEditorAction("ActSearchReplace"); }});
    // Search in files is a panel of the editor's own.
    v.push_back({QStringLiteral("Search in files"),
                 [](host::TMain&) { runEditorAction("ActSearchInFiles"); }, editorWindow,
                 keepOpen});
    v.push_back({QStringLiteral("Units"), [](host::TMain&) { runEditorAction("ActViewUnit"); }});
    v.push_back({QStringLiteral("Question"),
                 [](host::TMain&) {
                     runEditorAction("ActFileNew");
                     for (QWidget* w : host::CodeEditor->widget()->findChildren<QWidget*>())
                         if (w->inherits("QsciScintilla") && w->isVisible()) {
                             QTest::keyClicks(w, QStringLiteral("begin end."));
                             break;
                         }
                     runEditorAction("ActFileClose");
                 },
                 {},
                 [](QWidget* box) { // "Нет": the tab closes unsaved
                     for (QPushButton* b : box->findChildren<QPushButton*>())
                         if (b->text() == QStringLiteral("Нет")) return b->click();
                     box->close();
                 }});
    v.push_back({QStringLiteral("Decompile"), [](host::TMain&) {
                     ASSERT_NE(host::CodeEditor, nullptr);
                     host::CodeEditor->OpenFile(dataFile("SelectGenre.kss"));
                     runEditorAction("ActRunDecompile");
                 }});
    v.push_back({QStringLiteral("Editor closed"), [](host::TMain&) {}, editorWindow,
                 [](QWidget* w) { w->close(); }});
    v.push_back({QStringLiteral("Message box"), [](host::TMain&) {
                     codelib::MsgBox(
                         QStringLiteral(
                             "Выбранный сценарий предназначен для более поздней версии программы"),
                         win::MB_ICONERROR | win::MB_OK);
                 }});
    v.push_back({QStringLiteral("Main with its log"),
                 [](host::TMain& m) { runScript(m, "Broken.kss"); },
                 [](host::TMain& m) -> QWidget* { return m.LogVisible() ? m.widget() : nullptr; },
                 keepOpen});
    v.push_back({QStringLiteral("Upload progress"),
                 [](host::TMain&) {
                     auto* dialog = new host::TDlgUploadProgress(false);
                     dialog->SetFileCount(3);
                     dialog->setOperation(QStringLiteral("Загрузка файла \"Отпуск 2026.jpg\""));
                     dialog->Show();
                 },
                 {},
                 [](QWidget* w) {
                     delete dynamic_cast<host::TDlgUploadProgress*>(vcl::EventBridge::controlOf(w));
                 }});
    v.push_back(
        {QStringLiteral("Hosting"), [](host::TMain& m) { runScript(m, "SelectUploader.kss"); }});
    v.push_back(
        {QStringLiteral("Music list"), [](host::TMain& m) { runScript(m, "MusicList.kss"); }});
    v.push_back(
        {QStringLiteral("Genres"), [](host::TMain& m) { runScript(m, "SelectGenre.kss"); }});
    v.push_back(
        {QStringLiteral("Add image"), [](host::TMain& m) { runScript(m, "AddImage.kss"); }});
    v.push_back({QStringLiteral("Connection"),
                 [](host::TMain& m) { runScript(m, "Connection.kss"); },
                 {},
                 [](QWidget*) { press(0); }});
    v.push_back({QStringLiteral("PostDialog"),
                 [](host::TMain& m) { runBundled(m, "kestrune.example.postdialog"); }});
    v.push_back({QStringLiteral("PictureLists"),
                 [](host::TMain& m) { runBundled(m, "kestrune.example.picturelists"); }});
    v.push_back({QStringLiteral("MusicPost"),
                 [](host::TMain& m) { runBundled(m, "kestrune.example.musicpost"); }});
    // The wizard's pages one after another, Next on each.
    v.push_back({QStringLiteral("PostWizard page 1"),
                 [](host::TMain& m) { runBundled(m, "kestrune.wizard.post"); }, waitingPage,
                 [](QWidget*) { press(2); }, false});
    for (const char* page : {"PostWizard page 2", "PostWizard page 3"})
        v.push_back({QString::fromLatin1(page), [](host::TMain&) {}, waitingPage,
                     [](QWidget*) { press(2); }, false});
    v.push_back({QStringLiteral("PostWizard page 4"), [](host::TMain&) {}, waitingPage,
                 [](QWidget*) { press(0); }, false});
    return v;
}

// The program runs; each window of visits() is opened, checked, closed.
std::map<QString, QStringList> visitAll() {
    const std::vector<Visit> all = visits();
    std::map<QString, QStringList> found;
    std::size_t next = 0;
    bool opening = false;
    int waited = 0;
    QList<QWidget*> before; // the windows up when the visit began
    auto newWindow = [&]() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !w->inherits("QMenu") &&
                !w->inherits("QToolTip") && w->windowType() != Qt::ToolTip)
                return w;
        return nullptr;
    };
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        host::TMain* m = mainWindow();
        if (!m || !m->widget() || !m->widget()->isVisible()) return;
        if (next >= all.size()) {
            if (!opening) m->Close();
            return;
        }
        const Visit& v = all[next];
        if (found.count(v.name) == 0) {
            if (!opening && waited == 0) {
                before.clear();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible()) before << w;
                opening = true;
                waited = 1;
                // Opened from a timer of its own: a modal loop it runs goes on
                // calling this one (a timer's handler is never re-entered).
                if (qEnvironmentVariableIsSet("KS_CAPTIONS_TRACE")) qInfo() << "visit" << v.name;
                QTimer::singleShot(0, [&, m] {
                    all[next].open(*m);
                    opening = false;
                    if (qEnvironmentVariableIsSet("KS_CAPTIONS_TRACE"))
                        qInfo() << "opened" << all[next].name;
                });
                return;
            }
            QWidget* w = v.find ? v.find(*m) : newWindow();
            if (w && w->isVisible()) {
                QPointer<QWidget> window(w);
                if (qEnvironmentVariableIsSet("KS_CAPTIONS_TRACE"))
                    qInfo() << "found" << w << w->windowTitle();
                found[v.name] = captions::checkWindow(w, v.name);
                if (window) found[v.name] << checkMenuBar(window, v.name);
                if (window) v.close(window);
            } else if (++waited > 250) {
                found[v.name] = QStringList{v.name + QStringLiteral(": never opened")};
            }
            return;
        }
        if (opening && v.waitForOpen) return; // its modal loop has yet to end
        ++next;
        waited = 0;
    });
    driver.start(20);
    QTimer::singleShot(120000, [&] { // a stuck run ends the test instead of hanging it
        if (host::TMain* m = mainWindow()) {
            host::PressButton(0);
            m->Close();
        }
    });
    {
        app::ProgramLife life;
        app::runWizard({});
    }
    driver.stop();
    return found;
}

void checkAll() {
    QTemporaryDir home;
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(v, home.path().toLocal8Bit());
    int argc = 1;
    char name[] = "captionsfit_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const std::map<QString, QStringList> found = visitAll();
    for (const Visit& v : visits()) {
        auto it = found.find(v.name);
        ASSERT_NE(it, found.end()) << v.name.toStdString() << " was never looked at";
        EXPECT_TRUE(it->second.isEmpty()) << captions::report(it->second).toStdString();
    }
}

TEST(CaptionsFit, EveryWindow) {
    checkAll();
}

TEST(CaptionsFitLarger, EveryWindow) {
    qputenv("QT_SCALE_FACTOR", "1.25");
    checkAll();
}

} // namespace
