// The application services: the error dialog and its count, the tray
// (through the fake notification area), and the small services.
#include "host/appservices.h"

#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"
#include "codelib/tests/testhome.h"
#include "codelib/trayicon.h"
#include "codelib/trayicondouble.h"
#include "host/appexception.h"
#include "host/resourcelibrary.h"
#include "hosttesting.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/editor/qsci_p.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/color.h"
#include "platform/vcl/form.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/label.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/shellopen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A global environment, so the order is fixed for the whole run: the application object must exist
// before vcl::initialize, and vcl::finalize runs once after the last test rather than after each
// one.
class VisualEnvironment : public testing::Environment {
public:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
    }
    void TearDown() override { vcl::finalize(); }
};
// Registering from a static initializer adds the environment before any test starts; gtest takes
// ownership of the object, and the variable exists only to force the registration.
const auto* const env = testing::AddGlobalTestEnvironment(new VisualEnvironment);

// --- the error dialog ---------------------------------------------------

struct CriticalCalled {
    // Thrown by the critical-error seam so that the test unwinds out of HandleAppException with
    // the message instead of the program ending.
    QString text;
};

// The error dialog through a seam that never blocks: while the dialog is
// "open", `whileOpen` more exceptions arrive; then the user presses a button.
struct ErrorRun {
    // How many further exceptions the fake dialog raises from inside its own run, while it is
    // still the open dialog.
    int whileOpen = 0;
    bool pressEnd = false;
    int dialogs = 0;
    // ErrorCount read inside the run after the nested exceptions and before any button press; it
    // stays unset when the loop is cut short by a critical error.
    std::uint32_t countSeen = 0;
    QString title, text;
    bool ended = false;
    // The seam that was installed before; the destructor puts it back.
    host::ErrorDialogSeam old;

    ErrorRun() {
        host::InstallAppExceptionDialog();
        host::ErrorDialogSeam s;
        // Replaces the modal showing, so nothing blocks: the run checks that the handler
        // registered this dialog as the open one, raises the nested exceptions through the real
        // handler, reads the count, then returns mrOk as a Continue press unless End was clicked
        // first.
        s.run = [this](host::TDlgException& d) {
            ++dialogs;
            title = d.TitleLabel()->Caption();
            text = d.TextLabel()->Caption();
            EXPECT_EQ(host::OpenErrorDialog(), &d);
            for (int i = 0; i < whileOpen; ++i)
                host::HandleAppException(nullptr, rtl::EConvertError(QStringLiteral("again")));
            countSeen = host::ErrorCount();
            if (pressEnd) d.EndButton()->Click();
            return int(vcl::mrOk);
        };
        // Throwing here, rather than returning, carries the CriticalCalled out through the nested
        // HandleAppException, out of the run lambda, and up to raise, which is why the loop stops
        // at the tenth exception.
        s.criticalError = [](const QString& t) { throw CriticalCalled{t}; };
        // Records the End request instead of ending the process.
        s.endProgram = [this] { ended = true; };
        old = host::SetErrorDialogSeam(std::move(s));
    }
    ~ErrorRun() {
        host::SetErrorDialogSeam(std::move(old));
        // Clearing the handler keeps later tests from being routed into the error dialog.
        host::SetAppExceptionHandler({});
    }
    // One exception from outside; the critical error's text, or empty.
    QString raise(const QString& message = QStringLiteral("Ошибка чтения ✓")) {
        try {
            host::HandleAppException(nullptr, rtl::EConvertError(message));
        } catch (const CriticalCalled& c) {
            return c.text;
        }
        return {};
    }
};

struct CountCase {
    const char* name;
    int whileOpen;
    std::uint32_t countSeen;
    // Expected critical-error text; an empty string means none is expected.
    const char* critical;
};

class ErrorCount : public testing::TestWithParam<CountCase> {};

TEST_P(ErrorCount, LaterErrorsAreCountedAndTheTenthEndsTheProgram) {
    const CountCase& c = GetParam();
    ErrorRun run;
    run.whileOpen = c.whileOpen;
    // Trace for MoreStopAtTheTenth: the outer exception opens the dialog, nested exceptions one to
    // nine are only counted, and the tenth reaches criticalError. The throw ends the loop, so the
    // last five are never raised and raise returns the critical text.
    EXPECT_EQ(run.raise(), QString::fromUtf8(c.critical));
    EXPECT_EQ(run.dialogs, 1) << "errors while the dialog is open are not shown";
    // countSeen is only set when the loop finished; after a critical error the throw skipped that
    // assignment, so it is not checked.
    if (!*c.critical) {
        EXPECT_EQ(run.countSeen, c.countSeen);
    }
    // Even when the dialog is left by the critical throw, the handler ends with no open dialog and
    // a count back at zero.
    EXPECT_EQ(host::OpenErrorDialog(), nullptr);
    EXPECT_EQ(host::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorCount,
    testing::Values(CountCase{"AloneShowsOneDialog", 0, 0, ""},
                    CountCase{"SecondIsDroppedAndCounted", 1, 1, ""},
                    CountCase{"NineMoreAreStillDropped", 9, 9, ""},
                    CountCase{"TenthWhileOpenIsCritical", 10, 10, "Слишком много ошибок"},
                    CountCase{"MoreStopAtTheTenth", 15, 10, "Слишком много ошибок"}),
    [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST(ErrorDialog, AfterContinueANewErrorOpensANewDialogWithAFreshCount) {
    ErrorRun run;
    run.whileOpen = 9;
    EXPECT_EQ(run.raise(), QString());
    EXPECT_EQ(run.countSeen, 9u);
    // If the count were not reset when the first dialog closed, these nine would bring it to
    // eighteen and the tenth would have been critical.
    EXPECT_EQ(run.raise(), QString()); // nine more: not the tenth of one dialog
    EXPECT_EQ(run.dialogs, 2);
    EXPECT_FALSE(run.ended);
}

TEST(ErrorDialog, ShowsTheClassAndMessageAndEndsOnEnd) {
    ErrorRun run;
    run.pressEnd = true;
    EXPECT_EQ(run.raise(QStringLiteral("Файл не найден 😀")), QString());
    EXPECT_EQ(run.title, codelib::ProductName + QStringLiteral(" - Ошибка"));
    // The message body separates the class line and the description with CRLF.
    EXPECT_EQ(run.text, QStringLiteral("Класс ошибки: EConvertError\r\nОписание ошибки: Файл не "
                                       "найден 😀"));
    EXPECT_TRUE(run.ended);
}

// Unlike ErrorRun, the seam's run is left unset, and the real modal loop decides the result.
TEST(ErrorDialog, RunsModallyUntilContinueOrEnd) {
    host::InstallAppExceptionDialog();
    bool ended = false;
    host::ErrorDialogSeam s;
    s.endProgram = [&] {
        ended = true;
        // SetModalResult closes the dialog, so the test goes on past the modal loop.
        host::OpenErrorDialog()->SetModalResult(vcl::mrAbort); // the process would be gone
    };
    s.criticalError = [](const QString& t) { throw CriticalCalled{t}; };
    host::ErrorDialogSeam old = host::SetErrorDialogSeam(std::move(s));
    // The modal loop runs the queued press.
    QTimer::singleShot(0, [] { host::OpenErrorDialog()->ContinueButton()->Click(); });
    host::HandleAppException(nullptr, rtl::Exception(QStringLiteral("first")));
    EXPECT_EQ(host::OpenErrorDialog(), nullptr);
    EXPECT_FALSE(ended);
    // Esc presses "Завершить".
    QTimer::singleShot(0, [] { host::OpenErrorDialog()->dialogKey(vcl::VK_ESCAPE); });
    host::HandleAppException(nullptr, rtl::Exception(QStringLiteral("second")));
    EXPECT_TRUE(ended);
    EXPECT_EQ(host::OpenErrorDialog(), nullptr);
    host::SetErrorDialogSeam(std::move(old));
    host::SetAppExceptionHandler({});
}

TEST(ErrorDialog, IsBuiltAsTheProgramShowsIt) {
    // Built directly, with no handler or seam, only to inspect its layout and captions.
    host::TDlgException d(vcl::Application, QStringLiteral("EAbort"), QStringLiteral("x"));
    EXPECT_EQ(d.Caption(), QStringLiteral("Уупсс..."));
    EXPECT_EQ(d.ClientWidth(), 480);
    EXPECT_EQ(d.ClientHeight(), 150);
    EXPECT_EQ(d.ContinueButton()->Caption(), QStringLiteral("Продолжить"));
    EXPECT_EQ(d.ContinueButton()->Hint(), QStringLiteral("Продолжить выполнение программы"));
    EXPECT_TRUE(d.ContinueButton()->Default());
    EXPECT_EQ(d.ContinueButton()->ModalResult(), vcl::mrOk);
    EXPECT_EQ(d.EndButton()->Caption(), QStringLiteral("Завершить"));
    EXPECT_EQ(d.EndButton()->Hint(), QStringLiteral("Аварийное завершение программы"));
    EXPECT_TRUE(d.EndButton()->Cancel());
    EXPECT_EQ(d.Picture()->Width(), 130);
    // Resources.dll lies beside the test program, as beside the program.
    EXPECT_EQ(d.HasPicture(), QFile::exists(host::ResourceLibraryFile()));
}

// --- the tray -----------------------------------------------------------

// A main window, a dialog over it and an embedded page, on the fake tray.
struct TrayWorld : testing::Test {
    void SetUp() override { start(true); }
    // haveTray decides whether the fake backend reports a notification area. Settings are
    // discarded and the section is emptied so that no tray setting carries over from another test.
    void start(bool haveTray) {
        scope = std::make_unique<codelib::FakeTrayScope>(haveTray);
        codelib::settingsStore().discard();
        codelib::SetSettingsSection(QString());
        main = new vcl::TForm(nullptr);
        vcl::Application->SetMainForm(main);
        main->Show();
        dialog = new vcl::TForm(nullptr);
        dialog->Show();
        page = new vcl::TForm(nullptr);
        // The page is a child of main and starts hidden; ShowFromTray is still expected to show
        // it, while hidden, which was never shown, must stay hidden.
        page->SetParent(main);
        page->Hide();
        hidden = new vcl::TForm(nullptr);
    }
    void TearDown() override {
        // The tray icon is freed first and the fake scope reset last, so the icon is gone before
        // the backend it was made on. The main form is cleared before the forms are deleted.
        host::FreeTrayIcon();
        vcl::Application->SetMainForm(nullptr);
        delete hidden;
        delete page;
        delete dialog;
        delete main;
        scope.reset();
        codelib::settingsStore().discard();
    }
    // The backend most recently created within this scope.
    codelib::FakeTrayBackend* fake() const { return scope->last; }
    QString toggleCaption() const {
        // Item 0 of the tray menu is the show/hide toggle, and its caption names the next action.
        return host::TrayIcon()->PopupMenu()->Items()->Items(0)->Caption();
    }

    std::unique_ptr<codelib::FakeTrayScope> scope;
    vcl::TForm *main = nullptr, *dialog = nullptr, *page = nullptr, *hidden = nullptr;
};

TEST_F(TrayWorld, HideToTrayHidesEveryFormAndShowFromTrayBringsThemBack) {
    host::HideToTray();
    EXPECT_FALSE(main->Visible());
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(fake()->shown);
    EXPECT_EQ(fake()->tip, QStringLiteral("Kestrune v0.8.2"));
    EXPECT_EQ(toggleCaption(), QStringLiteral("Показать [Kestrune]"));

    host::ShowFromTray();
    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(dialog->Visible());
    EXPECT_TRUE(page->Visible()) << "an embedded page shows again";
    EXPECT_FALSE(hidden->Visible()) << "a form hidden before stays hidden";
    // With AlwaysShowTrayIcon off, the icon is shown only while the program is hidden to the tray.
    EXPECT_FALSE(fake()->shown) << "AlwaysShowTrayIcon is off";
    EXPECT_EQ(toggleCaption(), QStringLiteral("Скрыть [Kestrune]"));
}

TEST_F(TrayWorld, AModalDialogHidesWithTheProgramAndComesBack) {
    auto* modal = new vcl::TForm(nullptr);
    bool hiddenInside = false, shownInside = false;
    // Hide and show happen inside ShowModal's loop, through a zero timer; setting the modal result
    // ends that loop so ShowModal returns.
    QTimer::singleShot(0, [&] {
        host::HideToTray();
        hiddenInside = !modal->Visible() && !main->Visible();
        host::ShowFromTray();
        shownInside = modal->Visible() && main->Visible();
        modal->SetModalResult(vcl::mrOk);
    });
    EXPECT_EQ(modal->ShowModal(), vcl::mrOk);
    EXPECT_TRUE(hiddenInside);
    EXPECT_TRUE(shownInside);
    delete modal;
}

TEST_F(TrayWorld, TheIconShowsTheProgramsMarkWithoutAnApplicationIcon) {
    host::HideToTray();
    EXPECT_EQ(fake()->image.isNull(), !QFile::exists(host::ResourceLibraryFile()));
}

TEST_F(TrayWorld, HidingTwiceKeepsTheFirstMarks) {
    host::HideToTray();
    // While everything is already hidden, a second hide that recorded visibility again would mark
    // the dialog as hidden, and ShowFromTray would then leave it hidden.
    host::HideToTray(); // the second must not forget that the dialog was visible
    host::ShowFromTray();
    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(dialog->Visible());
}

TEST_F(TrayWorld, MinimisingTheMainWindowHidesToTheTrayWhenSet) {
    codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"), true);
    host::ApplyTraySettings();
    main->SetWindowState(vcl::TWindowState::wsMinimized);
    QElapsedTimer t;
    t.start();
    // Hiding on minimise is not synchronous, so events are pumped in 5 ms slices for up to 2
    // seconds until main is hidden.
    while (main->Visible() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(main->Visible());
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(fake()->shown);
    host::ShowFromTray();
    // Coming back from the tray also undoes the minimised state.
    EXPECT_EQ(main->WindowState(), vcl::TWindowState::wsNormal);
    EXPECT_TRUE(dialog->Visible());
}

TEST_F(TrayWorld, TheMenuTogglesAndItsCaptionFollowsTheWindow) {
    codelib::TTrayIcon* icon = host::TrayIcon();
    vcl::TPopupMenu* menu = icon->PopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->Count(), 3);
    EXPECT_TRUE(menu->Items()->Items(0)->Default());
    EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
    EXPECT_EQ(menu->Items()->Items(2)->Caption(), QStringLiteral("Выход"));
    EXPECT_EQ(toggleCaption(), QStringLiteral("Скрыть [Kestrune]"));
    // A click on the icon hides; the menu's default item shows again.
    fake()->play(codelib::TrayMouse::LeftDown);
    fake()->play(codelib::TrayMouse::LeftUp);
    EXPECT_FALSE(main->Visible());
    fake()->play(codelib::TrayMouse::RightDown);
    EXPECT_EQ(toggleCaption(), QStringLiteral("Показать [Kestrune]"));
    menu->Items()->Items(0)->Click();
    EXPECT_TRUE(main->Visible());
    // Hidden and shown by other means: the caption follows the window.
    main->Hide();
    EXPECT_EQ(toggleCaption(), QStringLiteral("Показать [Kestrune]"));
    main->Show();
    EXPECT_EQ(toggleCaption(), QStringLiteral("Скрыть [Kestrune]"));
}

TEST_F(TrayWorld, ApplyTraySettingsReadsTheApplicationSection) {
    codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("AlwaysShowTrayIcon"), true);
    codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"), true);
    // The two settings were written with the section empty. ApplyTraySettings still finds them
    // with another section active, and the active section is left as it was.
    codelib::SetSettingsSection(QStringLiteral("Scripts\\Video\\Post"));
    host::ApplyTraySettings();
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Scripts\\Video\\Post"));
    EXPECT_TRUE(host::AlwaysShowTrayIconSetting());
    EXPECT_TRUE(host::MinimizeToTraySetting());
    EXPECT_TRUE(fake()->shown);
    host::MinimizeToTrayIfSet();
    EXPECT_FALSE(main->Visible());
    host::ShowFromTray();
    EXPECT_TRUE(fake()->shown) << "AlwaysShowTrayIcon keeps the icon";
}

// After the discard in start neither setting is written, so both read as off.
TEST_F(TrayWorld, MinimizeToTrayIfSetDoesNothingWhenOff) {
    host::ApplyTraySettings();
    host::MinimizeToTrayIfSet();
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(fake()->shown);
}

TEST_F(TrayWorld, AClickOnTheTrayMessageHidesIt) {
    // The icon is shown explicitly, since no balloon can be shown without it.
    ASSERT_TRUE(host::TrayIcon()->ShowIcon());
    ASSERT_TRUE(host::TrayIcon()->ShowBalloonHint(QStringLiteral("Kestrune"),
                                                  QStringLiteral("Загрузка завершена"), 1, 10));
    EXPECT_TRUE(fake()->balloonUp);
    fake()->play(codelib::TrayBalloon::Clicked);
    EXPECT_FALSE(fake()->balloonUp);
}

struct NoTray : TrayWorld {
    void SetUp() override { start(false); }
};

// With no notification area, hiding would leave no way back, so the main window is only minimised,
// the other forms stay visible and the toggle keeps offering Hide.
TEST_F(NoTray, HideToTrayMinimisesInsteadOfStrandingTheUser) {
    host::HideToTray();
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(main->WindowState(), vcl::TWindowState::wsMinimized);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(toggleCaption(), QStringLiteral("Скрыть [Kestrune]"));
}

// --- small services -----------------------------------------------------

struct QuadCase {
    const char* name;
    vcl::TColor color;
    std::uint32_t quad;
};
class RGBQuad : public testing::TestWithParam<QuadCase> {};
// TColor holds red in its low byte; the quad puts opaque alpha in the top byte and red in bits 16
// to 23. For example 0x123456 has red 0x56, green 0x34 and blue 0x12, which gives 0xFF563412.
TEST_P(RGBQuad, IsOpaqueRedGreenBlue) {
    EXPECT_EQ(host::ColorToRGBQuad(GetParam().color), GetParam().quad);
}
INSTANTIATE_TEST_SUITE_P(Table, RGBQuad,
                         testing::Values(QuadCase{"PureRed", vcl::clRed, 0xFFFF0000u},
                                         QuadCase{"PureBlue", vcl::clBlue, 0xFF0000FFu},
                                         QuadCase{"Mixed", 0x123456, 0xFF563412u},
                                         QuadCase{"Black", 0, 0xFF000000u}),
                         [](const testing::TestParamInfo<QuadCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(RGBQuadSystem, SystemColoursAreResolvedFirst) {
    // clBtnFace is a system colour, not an RGB value, so it is resolved first; the expected value
    // applies the same byte swap to that result.
    const std::uint32_t rgb = vcl::ColorToRGB(vcl::clBtnFace);
    EXPECT_EQ(host::ColorToRGBQuad(vcl::clBtnFace),
              0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

TEST(SmallServices, YesNoAndTheHomePageAsAUrl) {
    EXPECT_EQ(host::BoolToYesNo(true), QStringLiteral("Да"));
    EXPECT_EQ(host::BoolToYesNo(false), QStringLiteral("Нет"));
    auto rec = std::make_unique<win::RecordingShellOpener>();
    // The raw pointer is taken before ownership moves; the restore hands the recorder back into
    // back, which keeps r valid until the test ends.
    win::RecordingShellOpener* r = rec.get();
    auto old = win::setShellOpener(std::move(rec));
    host::OpenHomePage();
    auto back = win::setShellOpener(std::move(old)); // r lives in back
    ASSERT_EQ(r->opened.size(), 1u);
    // The home page is handed to the shell opener as a URL exactly once.
    EXPECT_EQ(r->opened[0], QUrl(codelib::HomePage));
}

TEST(SmallServices, HTMLPanesTakeTheProgramsDefaults) {
    html::THTMLViewer viewer;
    host::SetupHTMLViewer(&viewer);
    EXPECT_EQ(viewer.DefFontName(), QGuiApplication::font().family());
    EXPECT_GT(viewer.DefFontSize(), 0);
    EXPECT_EQ(viewer.DefBackground(), vcl::clBtnFace);
    EXPECT_EQ(viewer.DefFontColor(), vcl::clWindowText);
    EXPECT_TRUE(viewer.NoSelect());
}

TEST(SmallServices, HighlighterColoursNewAndOld) {
    editor::TSynPasSyn syn;
    // With false, each Pascal style gets its own fixed colour.
    host::SetHighlighterColors(&syn, false);
    QsciLexerPascal* l = syn.lexer();
    EXPECT_EQ(l->color(QsciLexerPascal::Character), QColor(0x80, 0, 0x80));
    EXPECT_EQ(l->color(QsciLexerPascal::Comment), QColor(0, 0x80, 0));
    EXPECT_EQ(l->color(QsciLexerPascal::PreProcessor), QColor(0, 0x80, 0x80));
    EXPECT_EQ(l->color(QsciLexerPascal::HexNumber), QColor(0, 0, 0xFF));
    EXPECT_EQ(l->color(QsciLexerPascal::Number), QColor(0, 0, 0xFF));
    EXPECT_EQ(l->color(QsciLexerPascal::SingleQuotedString), QColor(0, 0, 0xFF));
    EXPECT_EQ(l->color(QsciLexerPascal::Keyword), QColor(0, 0, 0x80));
    // With true, the listed styles all take the editor's plain text colour, and the keyword
    // attribute has no foreground colour of its own.
    host::SetHighlighterColors(&syn, true);
    const QColor plain = vcl::toQColor(vcl::clWindowText); // the editor's text colour
    for (int s : {QsciLexerPascal::Character, QsciLexerPascal::Comment, QsciLexerPascal::Keyword,
                  QsciLexerPascal::Number, QsciLexerPascal::SingleQuotedString})
        EXPECT_EQ(l->color(s), plain) << s;
    EXPECT_EQ(syn.KeyAttri()->Foreground(), vcl::clNone);
}

} // namespace
