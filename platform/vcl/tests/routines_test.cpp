// The control routines, hotkeys of labels, frames, hint windows and the
// UTF-16 application view.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/applicationw.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"

#include <QTest>

using namespace vcl;
using vcltest::pump;

namespace {

// Fixture: one form, freed in TearDown together with the controls it owns.
class RoutinesTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 400, 300);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    TForm* form = nullptr;
};

TEST_F(RoutinesTest, ALabelsHotkeyFocusesItsControl) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(QStringLiteral("&Имя / &Name"));
    auto* first = new TEdit(form);
    first->SetParent(form);
    first->SetTop(30);
    auto* target = new TEdit(form);
    target->SetParent(form);
    target->SetTop(60);
    label->SetFocusControl(target);
    form->Show();
    pump();
    first->SetFocus();
    pump();
    // The hotkey is the character after the first "&" only.
    QTest::keyClick(first->widget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(first->Focused());
    // Alt with the Cyrillic character after the first "&", sent as a key event that carries only
    // text, moves the focus to the label's FocusControl. Alt+N above did not, because N follows
    // the second "&".
    QKeyEvent altI(QEvent::KeyPress, 0, Qt::AltModifier, QStringLiteral("и"));
    QCoreApplication::sendEvent(first->widget(), &altI);
    EXPECT_TRUE(target->Focused());
    // Freeing the focus control clears the label's reference to it.
    target->Free();
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(RoutinesTest, ControlsUnderAPointAndParentForms) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 200, 100);
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetBounds(20, 20, 60, 20);
    label->SetAutoSize(false);
    form->Show();
    pump();
    // A point 5,5 inside the label, in screen coordinates. FindDragTarget returns the label
    // itself, while FindVCLWindow returns the windowed control under the point, the panel.
    const TPoint onLabel = label->ClientToScreen(TPoint{5, 5});
    EXPECT_EQ(FindDragTarget(onLabel, false), label);
    EXPECT_EQ(FindVCLWindow(onLabel), panel);
    EXPECT_TRUE(IsVCLControl(panel->Handle()));
    EXPECT_FALSE(IsVCLControl(0x1234));
    EXPECT_EQ(FindControl(panel->Handle()), panel);
    // With the panel disabled, the label inside it is no longer a drag target.
    panel->SetEnabled(false);
    EXPECT_EQ(FindDragTarget(onLabel, false), nullptr);
    EXPECT_EQ(GetParentForm(label), form);
    // This panel has no owner and no parent. GetParentForm returns null, and ValidParentForm
    // raises EInvalidOperation with a message naming the control.
    auto* loose = new TPanel(nullptr);
    loose->SetName(QStringLiteral("Loose"));
    EXPECT_EQ(GetParentForm(loose), nullptr);
    try {
        ValidParentForm(loose);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Control 'Loose' has no parent window"));
    }
    // Freed here, since no owner would free it.
    loose->Free();
    EXPECT_TRUE(IsWideCharAccel(u'и', QStringLiteral("&Имя")));
}

// The child panel is 500 wide in a 150-wide frame but only 50 high, so only the horizontal bar is
// needed.
TEST_F(RoutinesTest, FramesScrollLikeScrollBoxes) {
    auto* frame = new TFrame(form);
    frame->SetParent(form);
    frame->SetBounds(0, 0, 150, 100);
    auto* wide = new TPanel(form);
    wide->SetParent(frame);
    wide->SetBounds(0, 0, 500, 50);
    EXPECT_TRUE(frame->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(frame->VertScrollBar()->IsScrollBarVisible());
    // Position 1000 lies past the range and stops at its end, so the panel moves left by its width
    // less the frame's client width.
    frame->HorzScrollBar()->SetPosition(1000);
    EXPECT_EQ(wide->Left(), -(500 - frame->ClientWidth()));
    EXPECT_EQ(frame->ClassName(), QStringLiteral("TTntFrame"));
}

// CalcHintRect measures the text within a maximum width of 300. ActivateHint shows a top-level
// widget at the given position, and ReleaseHandle destroys it again.
TEST_F(RoutinesTest, HintWindowsShowWhereTheyAreAsked) {
    THintWindow hint(nullptr);
    const TRect r = hint.CalcHintRect(300, QStringLiteral("Подсказка"));
    EXPECT_GT(r.Width(), 10);
    hint.ActivateHint(Bounds(120, 130, r.Width(), r.Height()), QStringLiteral("Подсказка"));
    pump();
    ASSERT_TRUE(hint.widgetExists());
    EXPECT_TRUE(hint.widget()->isVisible());
    EXPECT_TRUE(hint.widget()->isWindow());
    EXPECT_EQ(hint.widget()->geometry().topLeft(), QPoint(120, 130));
    hint.ReleaseHandle();
    EXPECT_FALSE(hint.widgetExists());
}

TEST_F(RoutinesTest, TheUnicodeApplicationView) {
    // A title or hint set through app reads back from the global Application.
    TApplicationW app(nullptr);
    const QString displayName = QGuiApplication::applicationDisplayName();
    app.SetTitle(QStringLiteral("Кестрюн ✓"));
    EXPECT_EQ(Application->Title(), QStringLiteral("Кестрюн ✓"));
    // Window captions show as the program writes them: the platform would
    // append its display name to each ("Настройки — Кестрюн ✓").
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
    EXPECT_EQ(app.Title(), QStringLiteral("Кестрюн ✓"));
    app.SetHint(QStringLiteral("подсказка"));
    EXPECT_EQ(Application->Hint(), QStringLiteral("подсказка"));
    EXPECT_FALSE(app.ExeName().isEmpty());
    // SettingChangeTime stays 0 until a setting changes. Changing the application font counts as
    // such a change once events have been pumped.
    EXPECT_EQ(app.SettingChangeTime(), 0u);
    QFont f = QApplication::font();
    f.setPointSize(f.pointSize() + 1);
    QApplication::setFont(f);
    pump();
    EXPECT_NE(app.SettingChangeTime(), 0u);
}

} // namespace
