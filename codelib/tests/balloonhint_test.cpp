// Balloon hints on screen (offscreen): anchors of the four activation
// methods, the hide timer and VisibleTime 0, the close button with CanClose,
// a hidden anchor form, the region probed on a grab, bikCustom from the
// balloon's own images, animations only where the desktop allows them, the
// application's hints as balloons, and the sounds of the kinds.

#include "codelib/balloonhint.h"

#include "platform/vcl/customimagelist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/tests/vcltesting.h"
#include "platform/win/recordingsoundplayer.h"

#include <QHelpEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace codelib;
using vcl::TPoint;
using vcl::TRect;

namespace {

// A form at (100, 100), 400 x 300, holds a panel at (50, 60), 120 x 40. Each OnClose of the
// balloon is counted.
class Balloon : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        panel = new vcl::TPanel(form);
        panel->SetParent(form);
        panel->SetBounds(50, 60, 120, 40);
        balloon = std::make_unique<TBalloonHint>();
        balloon->OnClose = rtl::TNotifyEvent([this](rtl::TObject*) { ++closed; });
    }
    void TearDown() override {
        // The balloon is destroyed while the form it may be anchored to still exists.
        balloon.reset();
        delete form;
        VclTest::TearDown();
    }
    // The balloon window may have no widget yet, so onScreen checks for null before asking about
    // visibility.
    QWidget* window() const { return balloon->Window()->widget(); }
    bool onScreen() const { return window() && window()->isVisible(); }

    vcl::TForm* form = nullptr;
    vcl::TPanel* panel = nullptr;
    std::unique_ptr<TBalloonHint> balloon;
    int closed = 0;
};

} // namespace

TEST_F(Balloon, AControlAnchorPointsAtItsBottomCentre) {
    form->Show();
    vcltest::pump();
    balloon->ActivateHint(panel, QStringLiteral("Заголовок"), QStringLiteral("Текст подсказки"), 0);
    EXPECT_TRUE(balloon->Active());
    EXPECT_TRUE(onScreen());
    const THintData& d = balloon->HintData();
    EXPECT_EQ(d.AnchorWindow, form);
    EXPECT_EQ(d.AnchorHeight, 40);
    // The panel's left 50 plus half its width of 120 gives 110, and its top 60 plus its height 40
    // gives 100. The anchor height is the panel's height, 40.
    EXPECT_EQ(d.StemPoint, (TPoint{110, 100})); // the panel's bottom centre, in the form
    // With a header the stem is 16 x 16 at offset 15.
    EXPECT_EQ(balloon->Window()->Stem(), StemFor(true));
    EXPECT_FALSE(balloon->TimerRunning()); // VisibleTime 0: until cancelled
    // Still active after 100 ms, because no timer was started.
    vcltest::pump(100);
    EXPECT_TRUE(balloon->Active());
    balloon->CancelHint();
    EXPECT_FALSE(balloon->Active());
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(closed, 1);
    // A second cancel on a hidden balloon does not raise OnClose again.
    balloon->CancelHint();
    EXPECT_EQ(closed, 1);
}

TEST_F(Balloon, TheTimerHidesIt) {
    form->Show();
    vcltest::pump();
    // With no header and a visible time of 50 ms the timer runs, and the stem stays large because
    // the close button counts as a header part.
    balloon->ActivateHint(panel, QString(), QStringLiteral("Скоро исчезнет"), 50);
    EXPECT_TRUE(balloon->TimerRunning());
    EXPECT_EQ(balloon->Window()->Stem(), StemFor(true)); // the close button is a header part
    // 300 ms is well past the 50 ms visible time.
    vcltest::pump(300);
    EXPECT_FALSE(balloon->Active());
    EXPECT_EQ(closed, 1);
}

TEST_F(Balloon, ActivateHintRectAnchorsAtTheBottomCentreOfTheRectangle) {
    balloon->SetDefaultBalloonPosition(TBalloonPosition::bpRightUp);
    balloon->ActivateHintRect(TRect{100, 100, 200, 150}, QString(), QStringLiteral("Над"), 0,
                              TBalloonIconKind::bikNone, -1);
    TBalloonWindowEx* w = balloon->Window();
    EXPECT_EQ(balloon->HintData().StemPoint, (TPoint{150, 150}));
    EXPECT_EQ(w->Position(), TBalloonPosition::bpRightUp);
    // The balloon's bottom is 150 - 50 = 100.
    EXPECT_EQ(w->Top() + w->Height(), 100); // 50 higher: at the rectangle's top edge
    EXPECT_FALSE(w->FormAnchored());
    // With no anchor form, the tool-tip window flag keeps the balloon on top.
    EXPECT_TRUE(window()->windowFlags().testFlag(Qt::ToolTip)); // on top without an anchor form
}

TEST_F(Balloon, TheCloseButtonAsksCanClose) {
    form->Show();
    vcltest::pump();
    bool allow = false;
    int asked = 0, clicks = 0;
    // canClose arrives true, and the handler replaces it with allow. The first press is refused
    // and the second, after allow is set, is let through.
    balloon->OnCloseBtnClick = vcl::TCloseQueryEvent([&](rtl::TObject* sender, bool& canClose) {
        EXPECT_EQ(sender, balloon.get());
        EXPECT_TRUE(canClose);
        ++asked;
        canClose = allow;
    });
    balloon->OnBalloonClick = rtl::TNotifyEvent([&](rtl::TObject*) { ++clicks; });
    balloon->ActivateHint(panel, QStringLiteral("Шапка"), QStringLiteral("Текст"), 0);
    ASSERT_TRUE(onScreen());
    // The close button's centre, in the balloon window's coordinates, as needed by
    // QTest::mouseClick.
    const QPoint button = balloon->Window()->CloseBtnRect().toQRect().center();
    QTest::mouseClick(window(), Qt::LeftButton, {}, button);
    vcltest::pump();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(balloon->Active()); // CanClose false keeps it open
    EXPECT_EQ(clicks, 0);           // a press on the button is no click of the balloon
    // A press at x 30 at mid height hits the body away from the button, so it counts as a click of
    // the balloon.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(30, window()->height() / 2));
    vcltest::pump();
    EXPECT_EQ(clicks, 1);
    allow = true;
    QTest::mouseClick(window(), Qt::LeftButton, {}, button);
    vcltest::pump();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(balloon->Active());
    EXPECT_EQ(closed, 1);
}

// The form is never shown, so nothing appears on screen, yet the balloon counts as active and its
// 50 ms timer still ends it.
TEST_F(Balloon, AHiddenAnchorFormShowsNoBalloonButTheTimerRuns) {
    balloon->ActivateHintPos(form, TPoint{20, 20}, QString(), QStringLiteral("Не видно"), 50,
                             TBalloonIconKind::bikWarning, -1);
    EXPECT_TRUE(balloon->Active());
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(balloon->TimerRunning());
    vcltest::pump(300);
    EXPECT_FALSE(balloon->Active());
}

TEST_F(Balloon, TheRegionProbedOnAGrab) {
    form->Show();
    vcltest::pump();
    // Clearing the options drops the close button, so the balloon has no header part and gets the
    // small stem.
    balloon->SetOptions({});
    balloon->ActivateHintPos(form, TPoint{200, 150}, QString(), QStringLiteral("Регион"), 0,
                             TBalloonIconKind::bikNone, -1);
    TBalloonWindowEx* w = balloon->Window();
    ASSERT_TRUE(onScreen());
    EXPECT_EQ(w->Stem(), StemFor(false)); // no header part: 8 x 8, offset 16
    const QRegion mask = window()->mask();
    const QPainterPath region = w->Region();
    const int W = w->Width(), H = w->Height(), sh = w->Stem().height;
    const bool up = IsUp(w->Position());
    // The body is the part outside the stem: rows 0 to H - sh when up, rows sh to H when down. The
    // point taken is its centre.
    const QPoint body(W / 2, up ? (H - sh) / 2 : sh + (H - sh) / 2);
    // A point 3 px inside the stem's offset from the stem side and 2 px from the stem's end; it
    // lies inside the stem's area.
    const QPoint tipSide(IsLeft(w->Position()) ? W - w->Stem().offset - 3 : w->Stem().offset + 3,
                         up ? H - 2 : 2);
    EXPECT_TRUE(mask.contains(body));
    EXPECT_TRUE(mask.contains(tipSide));
    // The corner on the stem's side is cut away by the mask.
    EXPECT_FALSE(mask.contains(QPoint(0, up ? H - 1 : 0)));
    EXPECT_TRUE(region.contains(body));
    const QImage shot = vcltest::grab(w);
    ASSERT_FALSE(shot.isNull());
    // The body is painted in the info background colour.
    EXPECT_EQ(QColor(shot.pixel(body)), vcl::toQColor(vcl::clInfoBk));
    // The frame is a black line along the body's edge.
    const QColor edge(shot.pixel(W / 2, up ? 0 : sh));
    EXPECT_LT(edge.lightness(), 80);
}

TEST_F(Balloon, ACustomIconComesFromTheBalloonsOwnImages) {
    // Constructed after the fixture's balloon, so the fixture's balloon stays GlobalCtrl's
    // application hint, and it has no image list of its own.
    TBalloonHint other; // registered after: the application hint stays the first one
    auto* images = new vcl::TCustomImageList(form);
    images->SetWidth(24);
    images->SetHeight(24);
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::red);
    images->addImage(img);
    other.SetImages(images);
    ASSERT_NE(GlobalCtrl().ApplicationHint(), &other);
    EXPECT_EQ(GlobalCtrl().ApplicationHint()->Images(), nullptr);
    struct {
        int index;
        vcl::TSize size;
        bool icon;
    } const cases[] = {
        {0, {24, 24}, true}, // the balloon's own list
        {5, {16, 16}, true}, // outside it: the information icon's 16 x 16
        {-1, {0, 0}, false}, // no image: no icon
    };
    // The list holds one 24 x 24 image. Index 0 uses it. Index 5 is past the end, so the
    // information icon at 16 x 16 is shown instead. Index -1 shows no icon.
    for (const auto& c : cases) {
        other.ActivateHintRect(TRect{300, 300, 340, 320}, QString(), QStringLiteral("x"), 0,
                               TBalloonIconKind::bikCustom, c.index);
        EXPECT_EQ(other.Window()->ShowIcon(), c.icon) << c.index;
        if (c.icon) {
            EXPECT_EQ(other.Window()->IconSize(), c.size) << c.index;
        }
        other.CancelHint();
    }
    // The image list belongs to the form but is deleted here, and the balloon's pointer to it is
    // cleared.
    delete images;
    EXPECT_EQ(other.Images(), nullptr); // cleared when the list goes
}

TEST_F(Balloon, AnimationsOnlyWhereTheDesktopAllowsThem) {
    form->Show();
    vcltest::pump();
    balloon->SetOptions({TBalloonOption::boCustomAnimation});
    balloon->SetCustomAnimationStyle(TBalloonAnimationStyle::basRoll);
    balloon->SetCustomAnimationTime(100);
    // The effect flags are application-wide, so they are saved here and restored at the end.
    const bool general = QApplication::isEffectEnabled(Qt::UI_General);
    const bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    // With tooltip animation off, boCustomAnimation alone does not animate.
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    balloon->ActivateHint(panel, QString(), QStringLiteral("Без анимации"), 0);
    EXPECT_FALSE(balloon->Window()->Animating());
    balloon->CancelHint();
    // Both the general effects and tooltip animation must be on for the roll to run.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, true);
    balloon->ActivateHint(panel, QString(), QStringLiteral("С анимацией"), 0);
    EXPECT_TRUE(balloon->Window()->Animating());
    // 400 ms outlasts the 100 ms animation time.
    vcltest::pump(400);
    EXPECT_FALSE(balloon->Window()->Animating());
    const QPoint body(balloon->Window()->Width() / 2, balloon->Window()->Height() / 2);
    EXPECT_TRUE(window()->mask().contains(body)); // the whole balloon at the end
    QApplication::setEffectEnabled(Qt::UI_General, general);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, animate);
}

TEST_F(Balloon, ApplicationHintsAsBalloons) {
    form->Show();
    vcltest::pump();
    balloon->SetDefaultHeader(QStringLiteral("Kestrune"));
    QWidget* target = panel->widget();
    ASSERT_NE(target, nullptr);
    target->setToolTip(QStringLiteral("Подсказка панели"));
    const QPoint local(10, 10);
    auto tip = [&] {
        // A tool-tip help event sent straight to the panel's widget stands for the mouse resting
        // there.
        QHelpEvent e(QEvent::ToolTip, local, target->mapToGlobal(local));
        QApplication::sendEvent(target, &e);
    };
    balloon->SetUseBalloonAsApplicationHint(true);
    EXPECT_TRUE(balloon->UseBalloonAsApplicationHint());
    tip();
    // Application hints are shown in GlobalCtrl's shared hint window, not in the balloon's own
    // window.
    TBalloonWindow* hint = GlobalCtrl().HintWindow();
    EXPECT_TRUE(hint->Visible());
    EXPECT_EQ(hint->HintText(), QStringLiteral("Подсказка панели"));
    EXPECT_TRUE(hint->ShowHeader());
    EXPECT_EQ(hint->Header(), QStringLiteral("Kestrune"));
    EXPECT_TRUE(hint->ShowIcon()); // bikInformation by default
    // The hint window's stem, computed with anchor height 20, ends on the global point of the help
    // event.
    const TPoint tipAt = StemTip(TRect{hint->Left(), hint->Top(), hint->Left() + hint->Width(),
                                       hint->Top() + hint->Height() - 4},
                                 hint->Position(), hint->Stem(), 20);
    EXPECT_EQ(tipAt, TPoint::from(target->mapToGlobal(local)));
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    // A mouse click on the target hides the balloon hint.
    EXPECT_FALSE(hint->Visible());
    balloon->SetUseBalloonAsApplicationHint(false);
    tip();
    // With the option off, the same help event shows no balloon.
    EXPECT_FALSE(hint->Visible());
    // The last component going switches the balloons off.
    balloon->SetUseBalloonAsApplicationHint(true);
    // Destroying the last balloon component turns the global option off.
    balloon.reset();
    EXPECT_FALSE(GlobalCtrl().UseBalloonAsApplicationHint());
}

TEST_F(Balloon, SoundsOfTheKindsReachTheSoundSeam) {
    auto recorder = std::make_unique<win::RecordingSoundPlayer>();
    win::RecordingSoundPlayer* sounds = recorder.get();
    // The recorder replaces the sound player, and the player it replaces is put back at the end.
    auto previous = win::setSoundPlayer(std::move(recorder));
    form->Show();
    vcltest::pump();
    struct {
        TBalloonIconKind kind;
        const char* event;
    } const kinds[] = {
        {TBalloonIconKind::bikInformation, "dialog-information"},
        {TBalloonIconKind::bikWarning, "dialog-warning"},
        {TBalloonIconKind::bikError, "dialog-error"},
        {TBalloonIconKind::bikQuestion, "dialog-information"},
        {TBalloonIconKind::bikNone, "dialog-information"},
        {TBalloonIconKind::bikApplication, "dialog-information"},
    };
    balloon->SetOptions(TBalloonOptions{TBalloonOption::boPlaySound});
    for (const auto& k : kinds) {
        sounds->played.clear();
        balloon->ActivateHintEx(panel, QString(), QStringLiteral("Текст"), 0, k.kind, -1);
        ASSERT_EQ(sounds->played.size(), 1u) << k.event;
        EXPECT_EQ(sounds->played[0].eventId, QString::fromLatin1(k.event));
        EXPECT_TRUE(sounds->played[0].file.isEmpty()) << "the registry holds no scheme";
    }
    sounds->played.clear();
    // With no options, even an error balloon plays nothing.
    balloon->SetOptions(TBalloonOptions{});
    balloon->ActivateHintEx(panel, QString(), QStringLiteral("Текст"), 0,
                            TBalloonIconKind::bikError, -1);
    EXPECT_TRUE(sounds->played.empty()) << "without boPlaySound";
    balloon->CancelHint();

    // The application's hints play DefaultIcon's sound with ahPlaySound.
    QWidget* target = panel->widget();
    target->setToolTip(QStringLiteral("Подсказка"));
    auto tip = [&] {
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &e);
    };
    // An application hint plays DefaultIcon's sound, but only when ahPlaySound is set.
    balloon->SetDefaultIcon(TBalloonIconKind::bikWarning);
    balloon->SetUseBalloonAsApplicationHint(true);
    tip();
    EXPECT_TRUE(sounds->played.empty()) << "without ahPlaySound";
    // The first hint is cancelled so that the next help event shows a new hint, which can play its
    // sound.
    GlobalCtrl().CancelApplicationHint();
    balloon->SetApplicationHintOptions(
        TApplicationHintOptions{TApplicationHintOption::ahPlaySound});
    tip();
    ASSERT_EQ(sounds->played.size(), 1u);
    EXPECT_EQ(sounds->played[0].eventId, QStringLiteral("dialog-warning"));
    balloon->SetUseBalloonAsApplicationHint(false);
    win::setSoundPlayer(std::move(previous));
}
