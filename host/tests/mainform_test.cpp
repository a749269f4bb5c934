// The wizard main window: what its buttons do on the catalogue page and
// during a run (the codes a waiting script receives, Ctrl+Next, the version
// box), the command-line start on the first show, the log's visibility,
// closing while a script waits, the options unit of a script, painting
// without Resources.dll, and a minimise to the tray with the program's own
// services, and an address that no browser opens. Each case builds the
// window on a small catalogue in a fresh program folder.

#include "hosttesting.h"

#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/trayicon.h"
#include "codelib/trayicondouble.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/pressedbutton.h"
#include "host/scriptlist.h"
#include "host/scriptlogcontrol.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/label.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/fakekeyboardstate.h"
#include "platform/win/keyboardstate.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/messages.h"
#include "platform/win/shellopen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using host::TMain;

namespace {

QByteArray script(const char* id, const char* body, const char* more = "") {
    return "// ID = " + QByteArray(id) + "\n// Visible = 1\n" + more + body;
}

// A script that logs each button it receives until Cancel or Finish.
const char* const kButtons = "var b: Integer;\n"
                             "begin\n"
                             "  repeat\n"
                             "    b := GetPressedButton;\n"
                             "    AddLogMessage(mtInfo, 'button ' + IntToStr(b));\n"
                             "  until (b = 0) or (b = 3);\n"
                             "end.\n";
const char* const kRan = "begin AddLogMessage(mtInfo, 'ran'); end.\n";

void pumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        folder.write(QStringLiteral("modules/scripts/resources/G/descript.ion"),
                     "Caption = Group\n");
        folder.write(QStringLiteral("modules/scripts/resources/G/Buttons.kss"),
                     script("t.buttons", kButtons));
        folder.write(QStringLiteral("modules/scripts/resources/G/Ran.kss"), script("t.ran", kRan));
        folder.write(QStringLiteral("modules/scripts/resources/G/New.kss"),
                     script("t.new", kRan, "// Required = 0.9\n"));
        auto responder = std::make_unique<win::MessageBoxResponder>();
        boxes = responder.get();
        previousBoxes = win::setMessageBoxService(std::move(responder));
    }
    void TearDown() override {
        main.reset();
        data.reset();
        win::setMessageBoxService(std::move(previousBoxes));
        if (previousKeys) win::setKeyboardState(std::move(previousKeys));
    }
    TMain& make(const QStringList& tokens = {}, host::TMainServices services = {}) {
        data = std::make_unique<host::TData>(tokens, folder.path());
        main = std::make_unique<TMain>(*data, std::move(services), nullptr);
        return *main;
    }
    QString file(const char* name) const {
        return folder.catalog() + QStringLiteral("G/") + QString::fromUtf8(name);
    }
    // The log's lines as text, without their kind.
    QStringList logTexts() const {
        QStringList out;
        host::TScriptLog& log = *main->ScriptLog();
        for (vtree::PVirtualNode n = log.GetFirstChild({}); n; n = log.GetNextSibling(n))
            out << log.Line(n)->Text;
        return out;
    }
    QStringList scriptLines() const {
        QStringList out;
        for (const QString& line : logTexts())
            if (line.startsWith(QStringLiteral("button ")) || line == QStringLiteral("ran"))
                out << line;
        return out;
    }
    void holdCtrl(bool held) {
        auto keys = std::make_unique<win::FakeKeyboardState>();
        keys->setModifiers(held ? Qt::ControlModifier : Qt::NoModifier);
        auto old = win::setKeyboardState(std::move(keys));
        if (!previousKeys) previousKeys = std::move(old);
    }
    // Presses the wizard buttons in turn, each once the script waits for one
    // (the buttons are enabled first, as the script would).
    void pressWhenWaiting(std::vector<int> codes, std::function<void()> last = {}) {
        auto* timer = new QTimer(main.get() ? nullptr : nullptr);
        auto queue = std::make_shared<std::vector<int>>(std::move(codes));
        QObject::connect(timer, &QTimer::timeout, [this, timer, queue, last] {
            if (host::PressedButton() != -1) return;
            if (queue->empty()) {
                timer->stop();
                timer->deleteLater();
                if (last) last();
                return;
            }
            const int code = queue->front();
            queue->erase(queue->begin());
            main->SetButtonsState(true, true, true, true);
            main->GetWizardAction(code)->Execute();
        });
        timer->start(5);
    }

    hosttest::ProgramFolder folder;
    std::unique_ptr<host::TData> data;
    std::unique_ptr<TMain> main;
    win::MessageBoxResponder* boxes = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
    std::unique_ptr<win::KeyboardState> previousKeys;
};

TEST_F(MainFormTest, BuildsTheCatalogueAndDisabledWizardButtons) {
    TMain& m = make();
    m.Show();
    m.UpdateActions(); // the idle update keeps them as they are
    EXPECT_EQ(m.Caption(), QStringLiteral("Kestrune"));
    EXPECT_EQ(m.ListCaption()->Caption(), QStringLiteral("Выберите подходящий сценарий"));
    ASSERT_NE(m.ScriptList(), nullptr);
    EXPECT_EQ(data->Main, &m);
    EXPECT_EQ(host::MainWizard(), &m);
    const char* captions[4] = {"Отмена", "< Назад", "Далее >", "Готово"};
    for (int i = 0; i < 4; ++i) {
        vcl::TCustomAction* a = m.GetWizardAction(i);
        EXPECT_EQ(a->Caption(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(a->Tag(), i);
        EXPECT_FALSE(a->Enabled()) << i;
        EXPECT_EQ(m.WizardButton(i)->Action(), a);
        EXPECT_FALSE(m.WizardButton(i)->Enabled()) << i;
    }
    EXPECT_EQ(m.GetWizardAction(4), nullptr);
    // Next follows the selection: a script enables it, a group does not.
    m.ScriptList()->SelectScript(file("Ran.kss"));
    EXPECT_TRUE(m.GetWizardAction(2)->Enabled());
    m.ScriptList()->ClearSelection();
    m.ScriptList()->SetSelected(m.ScriptList()->FindNode(folder.catalog() + QStringLiteral("G")),
                                true);
    EXPECT_FALSE(m.GetWizardAction(2)->Enabled());
    // The later dialogs' actions stay disabled without their services.
    for (auto c : {TMain::cActSettings, TMain::cActAbout, TMain::cActHomePage}) {
        m.Action(c)->Update();
        EXPECT_FALSE(m.Action(c)->Enabled()) << TMain::ComponentName(c);
    }
    EXPECT_FALSE(m.ActHelp()->Visible());
}

// The home page (Alt+F1) and a catalogue link, with the program's home-page
// service: when the desktop starts no browser, a box says so.
TEST_F(MainFormTest, AnAddressNoBrowserOpensIsReported) {
    folder.write(QStringLiteral("modules/scripts/resources/G/Linked.kss"),
                 script("t.linked", kRan, "// Forum = https://forum.example/t=7\n"));
    auto opener = std::make_unique<win::RecordingShellOpener>();
    win::RecordingShellOpener& shell = *opener;
    std::unique_ptr<win::ShellOpener> previousOpener = win::setShellOpener(std::move(opener));
    host::TMainServices services;
    services.OpenHomePage = &host::OpenHomePage;
    TMain& m = make({}, std::move(services));
    m.Show();
    QCoreApplication::processEvents();
    host::TScriptList& list = *m.ScriptList();

    const auto homePage = [&] {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && m.widget()->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_F1, Qt::AltModifier);
    };
    const auto forumLink = [&] {
        const vcl::TRect row = list.GetDisplayRect(list.FindNode(file("Linked.kss")), -1, false);
        const int y = (row.Top + row.Bottom) / 2;
        QTest::mouseClick(list.widget(), Qt::LeftButton, {}, QPoint(row.Left + 40, y));
        QTest::mouseClick(list.widget(), Qt::LeftButton, {},
                          QPoint(list.ClientWidth() - list.Margin() - 2, y));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        QString address;
    };
    const Case cases[] = {
        {"home page", homePage, codelib::HomePage},
        {"catalogue link", forumLink, QStringLiteral("https://forum.example/t=7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool started : {true, false}) {
            shell.answer = started;
            shell.opened.clear();
            const size_t before = boxes->requests().size();
            c.act();
            QCoreApplication::processEvents();
            ASSERT_EQ(shell.opened.size(), 1u);
            EXPECT_EQ(shell.opened[0].toString(), c.address);
            if (started) {
                EXPECT_EQ(boxes->requests().size(), before);
                continue;
            }
            ASSERT_EQ(boxes->requests().size(), before + 1);
            const win::MessageBoxRequest& box = boxes->requests().back();
            EXPECT_TRUE(box.text.contains(c.address)) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("браузер"))) << box.text.toStdString();
            EXPECT_TRUE(box.flags & win::MB_ICONERROR);
        }
    }
    win::setShellOpener(std::move(previousOpener));
}

TEST_F(MainFormTest, ShortcutsOfTheScriptActions) {
    TMain& m = make();
    struct Case {
        TMain::Component action;
        const char* shortCut;
    };
    const Case cases[] = {
        {TMain::cActScriptExecute, "F9"},
        {TMain::cActScriptEdit, "F4"},
        {TMain::cActScriptShowOptions, "Ctrl+P"},
        {TMain::cActScriptRefresh, "F5"},
        {TMain::cActShowLog, "Ctrl+L"},
        {TMain::cActHomePage, "Alt+F1"},
        {TMain::cActAbout, "Ctrl+F1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.Action(c.action)->ShortCut(),
                  vcl::TextToShortCut(QString::fromLatin1(c.shortCut)))
            << TMain::ComponentName(c.action);
    vcl::TAction* edit = m.Action(TMain::cActScriptEdit);
    EXPECT_TRUE(edit->HandlesShortCut(vcl::TextToShortCut(QStringLiteral("F2"))));
    EXPECT_TRUE(edit->HandlesShortCut(vcl::TextToShortCut(QStringLiteral("Ctrl+E"))));
}

// While a script runs, each wizard button reaches GetPressedButton as its code.
TEST_F(MainFormTest, WizardButtonsReachTheRunningScriptAsTheirCodes) {
    TMain& m = make();
    m.Show();
    ASSERT_TRUE(m.ScriptList()->SelectScript(file("Buttons.kss")));
    pressWhenWaiting({1, 2, 0});
    m.RunSelectedScript();
    EXPECT_EQ(scriptLines(), (QStringList{"button 1", "button 2", "button 0"}));
    // The run shows the catalogue again and leaves the buttons disabled
    // but Next, which the selection enables.
    EXPECT_TRUE(m.ScriptList()->Visible());
    EXPECT_FALSE(m.GetWizardAction(0)->Enabled());

    pressWhenWaiting({3});
    m.RunSelectedScript();
    EXPECT_EQ(scriptLines().mid(3), (QStringList{"button 3"}));
}

// Next on the catalogue page starts the selected script (the main window
// being the active form); with Ctrl held it opens it in the editor instead.
TEST_F(MainFormTest, NextRunsTheScriptAndCtrlNextOpensIt) {
    TMain& m = make();
    hosttest::FakeEditor editor;
    data->Editor = &editor;
    m.Show();
    ASSERT_EQ(vcl::Screen->ActiveCustomForm(), &m);
    ASSERT_TRUE(m.ScriptList()->SelectScript(file("Ran.kss")));

    holdCtrl(true);
    m.GetWizardAction(2)->Execute();
    pumpFor(30);
    EXPECT_EQ(scriptLines(), QStringList());
    EXPECT_TRUE(editor.calls.contains(QStringLiteral("Open Ran.kss")))
        << editor.calls.join(u',').toStdString();
    EXPECT_EQ(editor.owners[file("Ran.kss")], file("Ran.kss"));

    holdCtrl(false);
    m.GetWizardAction(2)->Execute();
    pumpFor(30);
    EXPECT_EQ(scriptLines(), QStringList{QStringLiteral("ran")});
}

TEST_F(MainFormTest, ScriptForALaterVersionShowsTheBoxAndRunsNothing) {
    TMain& m = make();
    m.Show();
    ASSERT_TRUE(m.ScriptList()->SelectScript(file("New.kss")));
    m.RunSelectedScript();
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(boxes->requests()[0].text,
              QStringLiteral("Выбранный сценарий предназначен для более поздней версии программы"));
    EXPECT_EQ(boxes->requests()[0].flags & 0xF0, win::MB_ICONERROR);
    EXPECT_EQ(scriptLines(), QStringList());
}

// Script=… Execute=1 runs the script once, after the first show; a name the
// catalogue does not list runs nothing and says so.
TEST_F(MainFormTest, CommandLineRunsTheScriptOnceAfterTheFirstShow) {
    // An existing script the catalogue does not list.
    const QString outside = folder.write(QStringLiteral("Other.kss"), script("t.other", kRan));
    struct Case {
        const char* name;
        QStringList tokens;
        QStringList ran;
        bool notFound;
    };
    const Case cases[] = {
        {"execute", {"Script=G/Ran.kss", "Execute=1"}, {"ran"}, false},
        {"preselect only", {"Script=G/Ran.kss"}, {}, false},
        {"not listed", {"Script=" + QString(outside), "Execute=1"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        TMain& m = make(c.tokens);
        if (c.notFound) {
            ASSERT_TRUE(m.ScriptList()->SelectScript(file("Ran.kss")));
        }
        m.Show();
        pumpFor(400);
        m.Hide();
        m.Show();
        pumpFor(400);
        EXPECT_EQ(scriptLines(), c.ran);
        EXPECT_EQ(m.Timer()->Tag(), 1);
        const QString missing =
            QStringLiteral("Сценарий \"%1\" не найден в списке сценариев").arg(outside);
        EXPECT_EQ(logTexts().contains(missing), c.notFound);
        EXPECT_EQ(m.ScriptList()->GetSelectedScript(), file("Ran.kss"));
    }
}

// A second start while a script runs is refused: ActScriptExecute and the
// command-line timer do nothing then.
TEST_F(MainFormTest, NoSecondRunWhileAScriptRuns) {
    TMain& m = make();
    m.Show();
    ASSERT_TRUE(m.ScriptList()->SelectScript(file("Buttons.kss")));
    bool runningSeen = false;
    pressWhenWaiting({}, [&] {
        runningSeen = m.Running();
        m.ActScriptExecuteExecute(nullptr);
        m.TimerTimer(nullptr);
        m.SetButtonsState(true, true, true, true);
        m.GetWizardAction(3)->Execute();
    });
    m.RunSelectedScript();
    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(m.Running());
    EXPECT_EQ(scriptLines(), QStringList{QStringLiteral("button 3")});
}

// The log: shown by an error, hidden by one Ctrl+L; a second Ctrl+L shows it
// as the user's choice, which keeps it shown when a run hides it.
TEST_F(MainFormTest, LogVisibility) {
    TMain& m = make();
    vcl::TAction* showLog = m.Action(TMain::cActShowLog);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool visible;
        bool choice;
    };
    const Step steps[] = {
        {"at start", [] {}, false, false},
        {"an error line", [&] { m.ScriptLog()->AddMessage(host::TMessageType::mtError, "x"); },
         true, false},
        {"Ctrl+L", [&] { showLog->Execute(); }, false, false},
        {"Ctrl+L again", [&] { showLog->Execute(); }, true, true},
        {"a run hides it", [&] { m.SetLogVisible(false); }, true, true},
        {"Ctrl+L hides it", [&] { showLog->Execute(); }, false, false},
        {"a run hides it again", [&] { m.SetLogVisible(false); }, false, false},
        {"a script shows it", [&] { m.SetLogVisible(true); }, true, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(m.LogVisible(), s.visible) << s.what;
        EXPECT_EQ(m.ShowLogChoice(), s.choice) << s.what;
        EXPECT_EQ(m.PanelBottom()->Padding()->Top(), s.visible ? 10 : 0) << s.what;
        showLog->Update();
        EXPECT_EQ(showLog->Checked(), s.visible) << s.what;
    }
}

// Closing the window while a script waits gives it Cancel; an editor that
// refuses to close its tabs keeps the window open and the script waiting.
TEST_F(MainFormTest, ClosingDuringARun) {
    int asked = 0;
    bool refuse = true;
    host::TMainServices services;
    services.CloseEditorTabs = [&] {
        ++asked;
        return !refuse;
    };
    TMain& m = make({}, services);
    hosttest::FakeEditor editor;
    editor.tabs[file("Ran.kss")] = {QStringLiteral("x"), true};
    data->Editor = &editor;
    m.Show();
    ASSERT_TRUE(m.ScriptList()->SelectScript(file("Buttons.kss")));
    bool openAfterRefusal = false;
    pressWhenWaiting({}, [&] {
        m.Close();
        openAfterRefusal = m.IsOpen() && m.Visible() && host::PressedButton() == -1;
        refuse = false;
        m.Close();
    });
    m.RunSelectedScript();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(scriptLines(), QStringList{QStringLiteral("button 0")});
}

// The script view of the components starts as the components; a new value
// replaces the script's reference only.
TEST_F(MainFormTest, ScriptReferencesAreTheScriptsOwn) {
    TMain& m = make();
    EXPECT_EQ(m.ScriptComponent(TMain::cActNext), m.GetWizardAction(2));
    EXPECT_EQ(m.ScriptComponent(TMain::cTimer), m.Timer());
    EXPECT_EQ(m.ScriptComponent(TMain::cPanelBottom), m.PanelBottom());
    for (int c = 0; c < TMain::kComponentCount; ++c)
        EXPECT_NE(m.ScriptComponent(c), nullptr) << TMain::ComponentName(c);
    m.SetScriptComponent(TMain::cActNext, nullptr);
    EXPECT_EQ(m.ScriptComponent(TMain::cActNext), nullptr);
    EXPECT_EQ(m.WizardButton(2)->Action(), m.GetWizardAction(2));
    EXPECT_EQ(m.ScriptComponent(-1), nullptr);
    EXPECT_EQ(m.ScriptComponent(TMain::kComponentCount), nullptr);
}

TEST_F(MainFormTest, ScriptOptionsFile) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        const char* expected;
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"beside", {"O/Options.ksu"}, "O/Options.ksu"},
        {"own folder", {"O/Post/Options.ksu"}, "O/Post/Options.ksu"},
        {"beside first", {"O/Options.ksu", "O/Post/Options.ksu"}, "O/Options.ksu"},
        {"a folder is no unit", {"O/Options.ksu/x"}, ""},
    };
    for (const Case& c : cases) {
        hosttest::ProgramFolder f;
        for (const char* rel : c.files)
            f.write(QStringLiteral("modules/scripts/resources/") + QString::fromUtf8(rel),
                    "unit x;");
        const QString expected =
            *c.expected ? f.catalog() + QString::fromUtf8(c.expected) : QString();
        EXPECT_EQ(TMain::GetScriptOptionsFile(f.catalog() + QStringLiteral("O/Post.kss")), expected)
            << c.name;
    }
}

TEST_F(MainFormTest, EditActionOnAGroupNeedsItsDescription) {
    folder.write(QStringLiteral("modules/scripts/resources/Bare/A.kss"), script("t.a", kRan));
    TMain& m = make();
    m.Show();
    vcl::TAction* edit = m.Action(TMain::cActScriptEdit);
    auto selectGroup = [&](const char* name) {
        m.ScriptList()->ClearSelection();
        m.ScriptList()->SetSelected(
            m.ScriptList()->FindNode(folder.catalog() + QString::fromUtf8(name)), true);
        edit->Update();
        return edit->Enabled();
    };
    EXPECT_TRUE(selectGroup("G"));
    EXPECT_FALSE(selectGroup("Bare"));
}

} // namespace

namespace {

// The window's size is kept as the placement "MainForm" of the section
// "Application", whatever section is current around it.
TEST_F(MainFormTest, PlacementIsKeptInTheApplicationSection) {
    codelib::SetSettingsSection(QStringLiteral("Scripts\\Other"));
    {
        TMain& m = make();
        EXPECT_EQ(m.Width() >= 650, true);
        m.SetBounds(m.Left(), m.Top(), 700, 480);
        main.reset();
    }
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Scripts\\Other"));
    codelib::SetSettingsSection(QStringLiteral("Application"));
    EXPECT_EQ(
        codelib::XMLReadInt(QStringLiteral("Positions\\MainForm"), QStringLiteral("Width"), 0),
        700);
    codelib::SetSettingsSection(QStringLiteral("Scripts\\Other"));
    TMain& again = make();
    EXPECT_EQ(again.Width(), 700);
    EXPECT_EQ(again.Height(), 480);
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Scripts\\Other"));
    codelib::SetSettingsSection(QStringLiteral("Application"));
}

} // namespace

namespace {

// Without Resources.dll in the program folder the shared image list is
// empty: the catalogue's groups and scripts and the log's lines paint
// without their pictures, and nothing asks for a message box.
TEST_F(MainFormTest, WithoutTheResourceLibraryTheWindowPaintsWithoutABox) {
    ASSERT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("Resources.dll")));
    TMain& m = make();
    m.Show();
    m.SetLogVisible(true);
    for (host::TMessageType kind :
         {host::TMessageType::mtError, host::TMessageType::mtInfo, host::TMessageType::mtWarning})
        m.ScriptLog()->AddMessage(kind, QStringLiteral("a line"));
    m.ScriptList()->FullExpand();
    m.ScriptList()->SelectScript(file("Ran.kss"));
    pumpFor(20);
    EXPECT_EQ(data->Images().Count(), 0);
    EXPECT_FALSE(m.widget()->grab().isNull());
    pumpFor(20);
    EXPECT_TRUE(boxes->requests().empty()) << boxes->requests().front().text.toStdString();
}

// Counts the program's hides of a widget (a minimise hides it too, but as
// the system's, spontaneous, event).
struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous()) ++hides;
        return false;
    }
};

// The window with the program's own tray services, as the program wires
// them: a minimise is told once (the window's watcher; the tray services
// and the tray icon's own hook add nothing), hides the program once when
// "MinimizeToTray" is on, and leaves a minimised window when it is off.
// Without a notification area the program stays minimised, and the one
// attempt to show the icon counts each hide that was tried. Restored, the
// window is back in its normal state.
TEST_F(MainFormTest, AMinimiseIsToldOnceToTheProgramsTray) {
    struct Case {
        const char* name;
        bool minimizeToTray;
        bool haveTray;
    };
    for (const Case c : {Case{"on", true, true}, Case{"off", false, true},
                         Case{"on without a tray", true, false}}) {
        SCOPED_TRACE(c.name);
        host::FreeTrayIcon(); // the icon is made again, on this fake tray
        codelib::FakeTrayScope tray(c.haveTray);
        codelib::SetSettingsSection(QString());
        codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"),
                              c.minimizeToTray);
        int told = 0;
        host::TMainServices services;
        services.ApplyTraySettings = &host::ApplyTraySettings;
        services.HideToTray = &host::HideToTray;
        services.MinimizeToTrayIfSet = [&] {
            ++told;
            host::MinimizeToTrayIfSet();
        };
        TMain& m = make({}, services);
        vcl::Application->SetMainForm(&m);
        m.Show();
        pumpFor(20);
        codelib::TTrayIcon* icon = host::TrayIcon();
        ASSERT_NE(tray.last, nullptr);
        int iconHook = 0;
        icon->OnMinimizeToTray = rtl::TNotifyEvent([&](rtl::TObject*) { ++iconHook; });
        HideCounter seen;
        m.widget()->installEventFilter(&seen);
        const int addsBefore = tray.last->adds;

        m.widget()->showMinimized();
        pumpFor(100);
        EXPECT_EQ(told, 1) << "the window's watcher tells it once";
        EXPECT_EQ(iconHook, 0) << "the icon's own minimise option is off";
        EXPECT_EQ(tray.last->adds - addsBefore, !c.minimizeToTray ? 0
                                                : c.haveTray      ? 2
                                                                  : 1)
            << "one hide to the tray (it shows the icon, and hiding the window shows it again)";
        EXPECT_EQ(seen.hides, c.minimizeToTray && c.haveTray ? 1 : 0);
        EXPECT_EQ(m.Visible(), !(c.minimizeToTray && c.haveTray));
        EXPECT_EQ(tray.last->shown, c.minimizeToTray && c.haveTray);
        EXPECT_TRUE(tray.last->balloons.empty());

        if (c.minimizeToTray && c.haveTray)
            host::ShowFromTray();
        else
            m.widget()->showNormal();
        pumpFor(20);
        EXPECT_TRUE(m.Visible());
        EXPECT_EQ(m.WindowState(), vcl::TWindowState::wsNormal);
        EXPECT_FALSE(m.widget()->isMinimized());
        EXPECT_FALSE(tray.last->shown) << "AlwaysShowTrayIcon is off";
        EXPECT_EQ(told, 1) << "a restore tells nothing";
        m.widget()->removeEventFilter(&seen);

        host::FreeTrayIcon();
        vcl::Application->SetMainForm(nullptr);
        main.reset();
        codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"), false);
    }
}

// A system minimise is carried out, then the window asks whether to hide to
// the tray.
TEST_F(MainFormTest, MinimizeAsksTheTraySetting) {
    int asked = 0;
    host::TMainServices services;
    services.MinimizeToTrayIfSet = [&] { ++asked; };
    TMain& m = make({}, services);
    m.Show();
    pumpFor(20);
    EXPECT_EQ(asked, 0);
    m.widget()->showMinimized();
    pumpFor(50);
    EXPECT_EQ(asked, 1);
}

} // namespace
