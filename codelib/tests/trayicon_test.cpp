// TTrayIcon through the fake notification area: clicks told from double
// clicks, the menu, cycling, balloons, cut texts, the main window.
#include "codelib/trayicon.h"
#include "codelib/trayicondouble.h"

#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace codelib;

namespace {

// Brings up the widget application and the VCL layer once for the whole program, before any test
// builds a form, menu or tray icon; TearDown shuts the VCL layer down after the last test.
class VisualEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The argument count and vector are static because QApplication keeps referring to them
        // for its whole life; stack copies would dangle once SetUp returned.
        static int argc = 1;
        static char name[] = "codelib_tray_tests";
        static char* argv[] = {name, nullptr};
        // Another global environment may already have made the application, and a second
        // QApplication is not allowed, so one is built only when none exists.
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        vcl::initialize();
    }
    void TearDown() override { vcl::finalize(); }
};
const auto* const env = testing::AddGlobalTestEnvironment(new VisualEnvironment);

// Runs the event loop until done() or two seconds have passed.
template <class F> bool spinUntil(F done) {
    // Events are handled in slices of at most 5 ms so that timers get to fire. done() is asked
    // once more at the end, so a condition met in the last slice still counts.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
// Keeps the event loop running for a fixed time whatever happens. Used for checks that something
// did not happen, or that a delayed event has had its chance.
void spinFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A tray icon on the fake backend that writes its events into a log.
struct LoggedIcon {
    // scope is the first member, so it is built before the icon and the backend the icon makes
    // comes from it; fake then points at that backend, scope.last. With haveTray false the scope
    // stands for a desktop without a notification area. Each handler appends a fixed token to log,
    // so a test compares the whole sequence as one string; a down event also records its
    // coordinates.
    explicit LoggedIcon(bool withDblClick, bool haveTray = true) : scope(haveTray) {
        icon = std::make_unique<TTrayIcon>();
        fake = scope.last;
        icon->OnClick = rtl::TNotifyEvent([this](rtl::TObject*) { log += "click;"; });
        if (withDblClick)
            icon->OnDblClick = rtl::TNotifyEvent([this](rtl::TObject*) { log += "dbl;"; });
        icon->OnMouseDown = vcl::TMouseEvent(
            [this](rtl::TObject*, vcl::TMouseButton b, vcl::TShiftState, int x, int y) {
                log += "down" + button(b) + "@" + std::to_string(x) + "," + std::to_string(y) + ";";
            });
        icon->OnMouseUp =
            vcl::TMouseEvent([this](rtl::TObject*, vcl::TMouseButton b, vcl::TShiftState, int,
                                    int) { log += "up" + button(b) + ";"; });
    }
    // Left maps to L, right to R, and any other button to M.
    static std::string button(vcl::TMouseButton b) {
        return b == vcl::TMouseButton::mbLeft ? "L" : b == vcl::TMouseButton::mbRight ? "R" : "M";
    }
    // Declared before icon, so the icon is destroyed first.
    FakeTrayScope scope;
    FakeTrayBackend* fake = nullptr;
    std::unique_ptr<TTrayIcon> icon;
    std::string log;
};

// One row of the click table: which handlers exist, whether the icon is enabled, the mouse reports
// the fake desktop plays, and the two logs expected.
struct ClickCase {
    const char* name;
    bool withDblClick;
    bool enabled;
    std::vector<TrayMouse> played;
    std::string atOnce;     // the log right after the desktop's report
    std::string afterwards; // the log once the double-click time has passed
};

class TrayClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(TrayClicks, AreToldFromDoubleClicks) {
    const ClickCase& c = GetParam();
    LoggedIcon t(c.withDblClick);
    t.icon->SetEnabled(c.enabled);
    // play delivers each report synchronously, so atOnce sees only what fired at once, before any
    // timer.
    for (TrayMouse m : c.played)
        t.fake->play(m);
    EXPECT_EQ(t.log, c.atOnce);
    // Four double-click times are enough for a deferred click to come due and fire.
    spinFor(t.fake->doubleClickMs * 4);
    EXPECT_EQ(t.log, c.afterwards);
}

using M = TrayMouse;
// Without a double-click handler the click fires on release, before the up event. With one, the
// click waits out the double-click time, and a double click cancels it. A lone down or up is no
// click, other buttons never click, and a disabled icon logs nothing at all. The name lambda turns
// each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, TrayClicks,
    testing::Values(
        ClickCase{"ClickAtReleaseWithoutDoubleClickHandler",
                  false,
                  true,
                  {M::LeftDown, M::LeftUp},
                  "downL@100,200;click;upL;",
                  "downL@100,200;click;upL;"},
        ClickCase{"ClickWaitsForTheDoubleClickTime",
                  true,
                  true,
                  {M::LeftDown, M::LeftUp},
                  "downL@100,200;upL;",
                  "downL@100,200;upL;click;"},
        ClickCase{"DoubleClickFiresNoClick",
                  true,
                  true,
                  {M::LeftDown, M::LeftUp, M::LeftDouble, M::LeftUp},
                  "downL@100,200;upL;dbl;upL;",
                  "downL@100,200;upL;dbl;upL;"},
        ClickCase{
            "DownAloneIsNoClick", false, true, {M::LeftDown}, "downL@100,200;", "downL@100,200;"},
        ClickCase{"UpWithoutDownIsNoClick", false, true, {M::LeftUp}, "upL;", "upL;"},
        ClickCase{"RightAndMiddleButtons",
                  false,
                  true,
                  {M::RightDown, M::RightUp, M::MiddleDown, M::MiddleUp},
                  "downR@100,200;upR;downM@100,200;upM;",
                  "downR@100,200;upR;downM@100,200;upM;"},
        ClickCase{"DisabledIconIgnoresTheMouse",
                  true,
                  false,
                  {M::LeftDown, M::LeftUp, M::LeftDouble, M::RightDown},
                  "",
                  ""}),
    [](const testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

// A pop-up menu whose first item is the default one; both log themselves.
struct TrayMenu {
    // The item's owner is the menu, so destroying the unique_ptr frees both. Both handlers write
    // into the icon's log, so their order against the mouse events shows.
    explicit TrayMenu(std::string& log) : menu(new vcl::TPopupMenu(nullptr)) {
        menu->SetOnPopup(rtl::TNotifyEvent([&log](rtl::TObject*) { log += "popup;"; }));
        auto* first = new vcl::TMenuItem(menu.get());
        first->SetCaption(QStringLiteral("Показать"));
        first->SetDefault(true);
        first->SetOnClick(rtl::TNotifyEvent([&log](rtl::TObject*) { log += "default;"; }));
        menu->Items()->Add(first);
    }
    std::unique_ptr<vcl::TPopupMenu> menu;
};

// The right button opens the menu at the press point and makes the icon the popup component.
// Because there is a double-click handler, a double click fires it and then the menu's default
// item.
TEST(TrayMenuTest, RightButtonOpensTheMenuAndDoubleClickRunsTheDefaultItem) {
    LoggedIcon t(true);
    TrayMenu m(t.log);
    t.icon->SetPopupMenu(m.menu.get());
    t.fake->play(M::RightDown);
    EXPECT_EQ(t.log, "downR@100,200;popup;");
    EXPECT_EQ(m.menu->PopupComponent(), t.icon.get());
    EXPECT_EQ(m.menu->PopupPoint().X, 100);
    t.log.clear();
    t.fake->play(M::LeftDouble);
    EXPECT_EQ(t.log, "dbl;default;");
}

// With LeftPopup the left press opens the menu, and a double click then fires only the handler.
TEST(TrayMenuTest, LeftPopupOpensOnTheLeftButtonAndSkipsTheDefaultItem) {
    LoggedIcon t(true);
    TrayMenu m(t.log);
    t.icon->SetPopupMenu(m.menu.get());
    t.icon->SetLeftPopup(true);
    t.fake->play(M::LeftDown);
    EXPECT_EQ(t.log, "downL@100,200;popup;");
    t.log.clear();
    t.fake->play(M::LeftDouble);
    EXPECT_EQ(t.log, "dbl;");
}

// The inner block ends the menu's life while the icon still holds it, so the icon must drop its
// pointer; the last right press checks that nothing touches the freed menu.
TEST(TrayMenuTest, AMenuWithoutAutoPopupAndAFreedMenuStayShut) {
    LoggedIcon t(false);
    {
        TrayMenu m(t.log);
        t.icon->SetPopupMenu(m.menu.get());
        m.menu->SetAutoPopup(false);
        t.fake->play(M::RightDown);
        EXPECT_EQ(t.log, "downR@100,200;");
    }
    EXPECT_EQ(t.icon->PopupMenu(), nullptr); // told when the menu went
    t.fake->play(M::RightDown);
}

struct CutCase {
    const char* name;
    QString text;
    int max;
    int expectedUnits;
};

class TrayCut : public testing::TestWithParam<CutCase> {};

// Checks the length in UTF-16 units, that the cut text is a prefix of the input, and that it never
// ends on a lone high surrogate.
TEST_P(TrayCut, CutsOnACodePointBoundary) {
    const CutCase& c = GetParam();
    const QString cut = CutTrayText(c.text, c.max);
    EXPECT_EQ(cut.size(), c.expectedUnits);
    EXPECT_TRUE(c.text.startsWith(cut));
    EXPECT_TRUE(cut.isEmpty() || !cut.back().isHighSurrogate());
}

const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

// 126 x plus the pair make 128 units; keeping the pair would exceed 127, so the whole pair goes
// and 126 remain. 125 x plus the pair make exactly 127, so the pair stays and both y go. 62
// letters plus the pair make 64 against a limit of 63, leaving 62. Cyrillic letters are one unit
// each, so 300 cut at 255 gives 255.
INSTANTIATE_TEST_SUITE_P(
    Table, TrayCut,
    testing::Values(
        CutCase{"ShortStays", QStringLiteral("Kestrune"), 127, 8},
        CutCase{"TipOf200Keeps127", QString(200, QChar('x')), 127, 127},
        CutCase{"ExactlyTheLimit", QString(255, QChar('x')), 255, 255},
        CutCase{"PairAcrossTheLimitGoesWhole", QString(126, QChar('x')) + emoji, 127, 126},
        CutCase{"PairInsideTheLimitStays", QString(125, QChar('x')) + emoji + "yy", 127, 127},
        CutCase{"TitlePairAt63", QString(62, QChar(0x0416)) + emoji, 63, 62},
        CutCase{"CyrillicCountsPerCharacter", QString(300, QChar(0x0416)), 255, 255},
        CutCase{"NothingAllowed", QStringLiteral("abc"), 0, 0}),
    [](const testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// The hint is 128 units, over the 127-unit tip limit, so the pair is dropped and 126 h reach the
// backend. Turning ShowHint off clears the tip, and a new hint is passed on at once while the icon
// is shown.
TEST(TrayIconTest, TheTipIsTheHintCutOnlyWhenShown) {
    LoggedIcon t(false);
    t.icon->SetHint(QString(126, QChar('h')) + emoji);
    EXPECT_TRUE(t.icon->ShowIcon());
    EXPECT_TRUE(t.icon->IconVisible());
    EXPECT_EQ(t.fake->tip, QString(126, QChar('h')));
    t.icon->SetShowHint(false);
    EXPECT_EQ(t.fake->tip, QString());
    t.icon->SetShowHint(true);
    t.icon->SetHint(QStringLiteral("Kestrune v0.8.2"));
    EXPECT_EQ(t.fake->tip, QStringLiteral("Kestrune v0.8.2"));
    EXPECT_TRUE(t.icon->HideIcon());
    EXPECT_FALSE(t.fake->shown);
    EXPECT_FALSE(t.icon->IconVisible());
}

TEST(TrayIconTest, BalloonsAreCutAndASecondReplacesTheFirst) {
    LoggedIcon t(false);
    // No balloon without the icon.
    EXPECT_FALSE(t.icon->ShowBalloonHint(QStringLiteral("t"), QStringLiteral("x"), bikInfo, 5));
    t.icon->ShowIcon();
    // The 70-unit title is cut to 63, and the text of 254 units plus a pair (256) is cut to 254.
    // The timeout is given in seconds and multiplied by 1000; a later call's 1000 seconds is
    // clamped to 255.
    EXPECT_TRUE(t.icon->ShowBalloonHint(QString(70, QChar('T')), QString(254, QChar('b')) + emoji,
                                        bikWarning, 10));
    ASSERT_EQ(t.fake->balloons.size(), 1u);
    EXPECT_EQ(t.fake->balloons[0].title.size(), 63);
    EXPECT_EQ(t.fake->balloons[0].text, QString(254, QChar('b')));
    EXPECT_EQ(t.fake->balloons[0].kind, bikWarning);
    EXPECT_EQ(t.fake->balloons[0].timeoutMs, 10000);
    EXPECT_TRUE(t.icon->ShowBalloonHint(QStringLiteral("2"), QStringLiteral("second"), 9, 1000));
    ASSERT_EQ(t.fake->balloons.size(), 2u);
    EXPECT_EQ(t.fake->balloons[1].kind, bikNone);         // an unknown kind shows no icon
    EXPECT_EQ(t.fake->balloons[1].timeoutMs, 255 * 1000); // 0 to 255 seconds
    std::string log;
    // The handler is set after the balloon is shown, so the icon looks it up only when the click
    // arrives.
    t.icon->OnBalloonHintClick = rtl::TNotifyEvent([&](rtl::TObject*) { log += "clicked"; });
    t.fake->play(TrayBalloon::Clicked);
    EXPECT_EQ(log, "clicked");
}

// With no notification area the icon never shows, and every call that needs one reports failure.
TEST(TrayIconTest, WithoutANotificationAreaEverythingAnswersFalse) {
    LoggedIcon t(false, /*haveTray=*/false);
    EXPECT_FALSE(t.icon->ShowIcon());
    EXPECT_FALSE(t.icon->ModifyIcon());
    EXPECT_FALSE(t.icon->ShowBalloonHint(QStringLiteral("t"), QStringLiteral("x"), bikInfo, 5));
    EXPECT_FALSE(t.icon->HideIcon());
}

// OnCycle is told which index comes next, and the pixel recorded in it is the image still on
// screen: red while next is 1, blue while next is 0, so the event fires before the switch.
// Starting from index 0 with two images, the sequence is 1, 0, 1.
TEST(TrayIconTest, CyclingReportsTheNextIndexRoundTheList) {
    LoggedIcon t(false);
    vcl::TImageList list(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32), blue(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    list.addImage(red);
    list.addImage(blue);
    t.icon->SetIconList(&list);
    t.icon->ShowIcon();
    std::vector<int> next;
    std::vector<QRgb> shown;
    t.icon->OnCycle = TCycleEvent([&](rtl::TObject*, int n) {
        next.push_back(n);
        shown.push_back(t.fake->image.pixel(0, 0));
    });
    t.icon->SetCycleInterval(5);
    t.icon->SetCycleIcons(true);
    ASSERT_TRUE(spinUntil([&] { return next.size() >= 3; }));
    // Cycling stops before the checks, so the timer adds no more entries while they run.
    t.icon->SetCycleIcons(false);
    EXPECT_EQ(std::vector<int>(next.begin(), next.begin() + 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(shown[0], QColor(Qt::red).rgb());
    EXPECT_EQ(shown[1], QColor(Qt::blue).rgb());
    // Setting the index clamps it to the list.
    t.icon->SetIconIndex(7);
    EXPECT_EQ(t.icon->IconIndex(), 1);
    // Without a list the only index kept is 0.
    t.icon->SetIconList(nullptr);
    t.icon->SetIconIndex(1);
    EXPECT_EQ(t.icon->IconIndex(), 0);
}

// MainFormMinimized does nothing while MinimizeToTray is off. Once it is on, the call fires
// OnMinimizeToTray, hides the main form and shows the icon. ShowMainForm makes the form visible
// and brings it back from minimised to normal.
TEST(TrayIconTest, MinimisingToTheTrayHidesTheMainFormAndShowMainFormBringsItBack) {
    LoggedIcon t(false);
    auto* main = new vcl::TForm(nullptr);
    vcl::Application->SetMainForm(main);
    main->Show();
    int told = 0;
    t.icon->OnMinimizeToTray = rtl::TNotifyEvent([&](rtl::TObject*) { ++told; });
    t.icon->MainFormMinimized(); // MinimizeToTray is off
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(told, 0);
    t.icon->SetMinimizeToTray(true);
    t.icon->MainFormMinimized();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(main->Visible());
    EXPECT_TRUE(t.fake->shown);
    main->SetWindowState(vcl::TWindowState::wsMinimized);
    t.icon->ShowMainForm();
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(main->WindowState(), vcl::TWindowState::wsNormal);
    // The application's main-form pointer is cleared before the form is deleted, so it never
    // points at a freed form.
    vcl::Application->SetMainForm(nullptr);
    delete main;
}

} // namespace
