// Actions and their clients, idle updates, action lists, shortcuts, and
// timers.

#include "vcltesting.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/shortcutlist.h"
#include "platform/vcl/timer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vcl;
using vcltest::pump;

namespace {

// Each test starts from a new form that is passed as the owner of an action list, one action
// placed in that list and a button parented to the form; TearDown frees only the form.
class ActionsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 300, 200);
        list = new TActionList(form);
        action = new TAction(form);
        action->SetActionList(list);
        button = new TButton(form);
        button->SetParent(form);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    TForm* form = nullptr;
    TActionList* list = nullptr;
    TAction* action = nullptr;
    TButton* button = nullptr;
};

// Covers the link from action to client: the caption is copied when the action is set, later
// Enabled and Caption changes reach both the control and its Qt widget, Visible reaches the
// control, and freeing the action clears the button's Action.
TEST_F(ActionsTest, ClientsFollowTheAction) {
    action->SetCaption(QStringLiteral("&Далее"));
    action->SetHint(QStringLiteral("Next page"));
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), QStringLiteral("&Далее"));
    form->Show();
    pump();
    action->SetEnabled(false);
    action->SetCaption(QStringLiteral("Готово"));
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(button->widget()->isEnabled());
    EXPECT_EQ(static_cast<QPushButton*>(button->widget())->text(), QStringLiteral("Готово"));
    action->SetVisible(false);
    EXPECT_FALSE(button->Visible());
    action->Free();
    action = nullptr;
    EXPECT_EQ(button->Action(), nullptr);
}

// ActionComponent is read inside OnExecute, where it names the clicked button, and is checked
// again after the click to be nullptr once Execute has returned.
TEST_F(ActionsTest, AClickRunsTheActionWithItsComponent) {
    rtl::TComponent* during = nullptr;
    action->SetOnExecute(TNotifyEvent(
        [&](rtl::TObject* sender) { during = static_cast<TAction*>(sender)->ActionComponent(); }));
    button->SetAction(action);
    form->Show();
    pump();
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    EXPECT_EQ(during, button);
    EXPECT_EQ(action->ActionComponent(), nullptr);
}

// Idle reaches an action only through a client that is showing: before Show, after Hide, and for
// an action with no client at all, OnUpdate stays uncalled.
TEST_F(ActionsTest, IdleUpdatesTheActionsOfVisibleControls) {
    int updates = 0;
    action->SetOnUpdate(TNotifyEvent([&](rtl::TObject*) { ++updates; }));
    auto* loose = new TAction(form); // no client: idle does not reach it
    int looseUpdates = 0;
    loose->SetOnUpdate(TNotifyEvent([&](rtl::TObject*) { ++looseUpdates; }));
    button->SetAction(action);
    Application->Idle();
    EXPECT_EQ(updates, 0); // the form is not showing
    form->Show();
    pump();
    Application->Idle();
    EXPECT_EQ(updates, 1);
    button->Hide();
    Application->Idle();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(looseUpdates, 0);
}

// The timer fires while ShowModal's loop runs, so its two Idle calls happen with the dialog modal:
// the main form's action must not update then, while the dialog's action updates at least twice.
// After the dialog closes, Idle reaches the main form's action again.
TEST_F(ActionsTest, WhileAFormIsModalOnlyItsActionsUpdate) {
    int outside = 0, inside = 0;
    action->SetOnUpdate(TNotifyEvent([&](rtl::TObject*) { ++outside; }));
    button->SetAction(action);
    form->Show();
    pump();
    auto* dialog = new TForm(form);
    auto* dialogAction = new TAction(dialog);
    dialogAction->SetOnUpdate(TNotifyEvent([&](rtl::TObject*) { ++inside; }));
    auto* ok = new TButton(dialog);
    ok->SetParent(dialog);
    ok->SetAction(dialogAction);
    int outsideBefore = -1;
    QTimer::singleShot(30, qApp, [&] {
        outsideBefore = outside;
        Application->Idle();
        Application->Idle();
        EXPECT_EQ(outside, outsideBefore);
        // Setting the modal result from inside the single shot is what ends the modal loop,
        // letting ShowModal return mrOk.
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_GE(inside, 2);
    Application->Idle();
    EXPECT_GT(outside, outsideBefore);
}

// With neither OnExecute nor OnUpdate, Idle disables the action and its button; adding an
// OnExecute makes Idle enable it again, and with DisableIfNoHandler off an action with no handler
// stays enabled.
TEST_F(ActionsTest, WithoutHandlersAnActionIsDisabledByIdle) {
    button->SetAction(action);
    form->Show();
    pump();
    Application->Idle();
    EXPECT_FALSE(action->Enabled());
    EXPECT_FALSE(button->Enabled());
    action->SetOnExecute(TNotifyEvent([](rtl::TObject*) {}));
    Application->Idle();
    EXPECT_TRUE(action->Enabled());
    action->SetOnExecute({});
    action->SetDisableIfNoHandler(false);
    action->SetEnabled(true);
    Application->Idle();
    EXPECT_TRUE(action->Enabled());
}

// The list's OnExecute sees each Execute before the action does and can claim it by setting
// handled; once the list handler is removed, the application's OnActionExecute gets the same first
// refusal. Execute returns true in both claimed and unclaimed runs here.
TEST_F(ActionsTest, TheListAndTheApplicationSeeActionsFirst) {
    QStringList seen;
    action->SetOnExecute(TNotifyEvent([&](rtl::TObject*) { seen << "action"; }));
    list->SetOnExecute(TActionEvent([&](rtl::TBasicAction*, bool& handled) {
        seen << "list";
        // Traced: on the first Execute seen holds one entry, so handled is true and the action's
        // own handler is skipped; on the second it holds two, handled is false and "action"
        // follows, giving list, list, action.
        handled = seen.size() < 2;
    }));
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(seen, (QStringList{"list", "list", "action"}));
    list->SetOnExecute({});
    seen.clear();
    Application->SetOnActionExecute(TActionEvent([&](rtl::TBasicAction*, bool& handled) {
        seen << "application";
        handled = true;
    }));
    action->Execute();
    EXPECT_EQ(seen, (QStringList{"application"}));
    Application->SetOnActionExecute({});
}

// asSuspended makes Execute return false and leaves Enabled unchanged on SetEnabled(false);
// switching to asSuspendedEnabled turns an action disabled under asNormal back on. OnExecute never
// runs throughout.
TEST_F(ActionsTest, ASuspendedListRunsNothing) {
    int runs = 0;
    action->SetOnExecute(TNotifyEvent([&](rtl::TObject*) { ++runs; }));
    list->SetState(TActionListState::asSuspended);
    EXPECT_FALSE(action->Execute());
    action->SetEnabled(false);
    EXPECT_TRUE(action->Enabled()); // suspended: the state stays
    list->SetState(TActionListState::asNormal);
    action->SetEnabled(false);
    list->SetState(TActionListState::asSuspendedEnabled);
    EXPECT_TRUE(action->Enabled());
    EXPECT_EQ(runs, 0);
}

// Two auto-check actions sharing GroupIndex 1 act as radio items: executing one unchecks the
// other, and executing the checked one again keeps it checked. Index follows the list position, so
// SetIndex(0) puts second first in the list.
TEST_F(ActionsTest, GroupsAndAutoCheck) {
    auto* second = new TAction(form);
    second->SetActionList(list);
    for (TAction* a : {action, second}) {
        a->SetGroupIndex(1);
        a->SetAutoCheck(true);
        a->SetOnExecute(TNotifyEvent([](rtl::TObject*) {}));
    }
    action->Execute();
    EXPECT_TRUE(action->Checked());
    second->Execute();
    EXPECT_TRUE(second->Checked());
    EXPECT_FALSE(action->Checked());
    second->Execute(); // a checked action of a group stays checked
    EXPECT_TRUE(second->Checked());
    EXPECT_EQ(action->Index(), 0);
    second->SetIndex(0);
    EXPECT_EQ(list->Actions(0), second);
}

// Ctrl+S and the secondary F9 run the action even with focus in the edit, and the edit does not
// get them; the plain S is no shortcut, so it reaches the edit as the text s. Once the action is
// disabled, F9 no longer runs it.
TEST_F(ActionsTest, ShortcutsOfTheFormsActionListsRunBeforeTheControl) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetTop(40);
    int runs = 0;
    action->SetShortCut(ShortCut('S', {TShiftStateE::ssCtrl}));
    action->SecondaryShortCuts()->Add("F9");
    action->SetOnExecute(TNotifyEvent([&](rtl::TObject*) { ++runs; }));
    form->Show();
    pump();
    edit->SetFocus();
    pump();
    QTest::keyClick(edit->widget(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit->widget(), Qt::Key_F9);
    QTest::keyClick(edit->widget(), Qt::Key_S);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(edit->Text(), QStringLiteral("s"));
    action->SetEnabled(false);
    action->SetDisableIfNoHandler(false);
    QTest::keyClick(edit->widget(), Qt::Key_F9);
    EXPECT_EQ(runs, 2);
}

// A timer counts as running only once it has an OnTimer handler. The exception thrown on the first
// tick is reported once and later ticks still come; disabling stops the ticks, and a handler that
// frees its own timer runs exactly once.
TEST_F(ActionsTest, TimersRunWhileEnabledAndSurviveTheirHandlersErrors) {
    vcltest::CaughtExceptions caught;
    auto* timer = new TTimer(form);
    int ticks = 0;
    timer->SetInterval(5);
    EXPECT_FALSE(timer->running()); // no handler yet
    timer->SetOnTimer(TNotifyEvent([&](rtl::TObject*) {
        if (++ticks == 1) throw rtl::EConvertError(QStringLiteral("tick"));
    }));
    EXPECT_TRUE(timer->running());
    // At a 5 ms interval, 60 ms leaves room for several ticks, while the check needs only two: the
    // failing one and one after it.
    pump(60);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(caught.messages.size(), 1u);
    timer->SetEnabled(false);
    const int stopped = ticks;
    pump(30);
    EXPECT_EQ(ticks, stopped);
    timer->SetEnabled(true);
    timer->SetOnTimer(TNotifyEvent([&](rtl::TObject* sender) {
        ++ticks;
        static_cast<TTimer*>(sender)->Free(); // freed by its own handler
    }));
    pump(30);
    EXPECT_EQ(ticks, stopped + 1);
}

} // namespace
