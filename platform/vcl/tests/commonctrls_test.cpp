// The smaller common controls: track bar, progress bar, up-down, hot key and
// the calendars (format letters, bold days, the picker's check box).

#include "vcltesting.h"

#include "platform/rtl/datetime.h"
#include "platform/vcl/commoncalendar.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/form.h"
#include "platform/vcl/hotkey.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/trackbar.h"
#include "platform/vcl/updown.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTest>
#include <QTextCharFormat>

using namespace vcl;
using vcltest::pump;

namespace {

class CommonCtrlsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Each control is owned by the form and parented to it, so T must take an owner in its
    // constructor.
    template <class T> T* add() {
        auto* c = new T(form);
        c->SetParent(form);
        return c;
    }
    TForm* form = nullptr;
};

// The user's key moves the bar and its OnChange frees the form: the key's
// handling stops there, and nobody is told of an error.
TEST_F(CommonCtrlsTest, TrackBarFreedByItsOnChangeDuringAKeyStopsQuietly) {
    // The old exception sink is put back before any check, so a failing expectation does not leave
    // the counting sink installed; the weak reference tells whether the track bar went with the
    // form.
    auto* t = add<TTrackBar>();
    t->SetMax(20);
    int reported = 0;
    const ExceptionSink before =
        setExceptionSink([&](rtl::TObject*, std::exception_ptr) { ++reported; });
    t->SetOnChange(TNotifyEvent([this](rtl::TObject*) { rtl::FreeAndNil(form); }));
    form->Show();
    pump();
    t->SetFocus();
    const rtl::TWeak<TTrackBar> alive(t);
    vcltest::key(t, Qt::Key_Down);
    setExceptionSink(before);
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(reported, 0);
}

// Out-of-range positions are clamped to 0..Max, and each clamped set still fires OnChange, hence
// 2. Turning vertical makes the bar 45 by 150 and puts the minimum on top, so pixelOf grows with
// the value and valueAt maps y 0 to 0 and the full height to Max. Down moves by LineSize 3,
// PageDown by PageSize 7 to 3+7=10, and End to Max.
TEST_F(CommonCtrlsTest, TrackBarKeepsItsRangeAndPutsMinimumOnTopWhenVertical) {
    auto* t = add<TTrackBar>();
    int changes = 0;
    t->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    t->SetMax(20);
    t->SetPosition(25);
    EXPECT_EQ(t->Position(), 20);
    t->SetPosition(-3);
    EXPECT_EQ(t->Position(), 0);
    EXPECT_EQ(changes, 2);
    t->SetOrientation(TTrackBarOrientation::trVertical);
    EXPECT_EQ(t->Width(), 45);
    EXPECT_EQ(t->Height(), 150);
    EXPECT_LT(t->pixelOf(0), t->pixelOf(20));
    EXPECT_EQ(t->valueAt(20, 0), 0);
    EXPECT_EQ(t->valueAt(20, t->Height()), 20);
    t->SetSelStart(5);
    t->SetSelEnd(8);
    EXPECT_EQ(t->SelStart(), 5);
    EXPECT_EQ(t->SelEnd(), 8);
    form->Show();
    pump();
    t->SetFocus();
    t->SetLineSize(3);
    t->SetPageSize(7);
    vcltest::key(t, Qt::Key_Down);
    EXPECT_EQ(t->Position(), 3);
    vcltest::key(t, Qt::Key_PageDown);
    EXPECT_EQ(t->Position(), 10);
    vcltest::key(t, Qt::Key_End);
    EXPECT_EQ(t->Position(), 20);
    // A click on the channel's top end takes the minimum.
    vcltest::click(t, 20, 1);
    EXPECT_EQ(t->Position(), 0);
}

// Each row builds a new bar and sets Min, Max, Position and Step in that order before the optional
// op. StepIt past either end wraps by the range: 95+10=105 becomes 105-100=5; with Min 20 and Max
// 120, 115+10=125 becomes 25; 5-10=-5 becomes 95. StepBy clamps instead: 95+30 stops at 100 and
// 5-30 at 0.
TEST_F(CommonCtrlsTest, ProgressBarClampsAndStepItWraps) {
    struct Case {
        const char* name;
        int min, max, position, step;
        int (*op)(TProgressBar*);
        int expected;
    } cases[] = {
        {"Position above Max", 0, 100, 150, 10, nullptr, 100},
        {"Position below Min", 10, 100, 3, 10, nullptr, 10},
        {"StepIt inside", 0, 100, 50, 10,
         [](TProgressBar* p) {
             p->StepIt();
             return 0;
         },
         60},
        {"StepIt onto Max", 0, 100, 90, 10,
         [](TProgressBar* p) {
             p->StepIt();
             return 0;
         },
         100},
        {"StepIt past Max wraps", 0, 100, 95, 10,
         [](TProgressBar* p) {
             p->StepIt();
             return 0;
         },
         5},
        {"StepIt past Max with Min", 20, 120, 115, 10,
         [](TProgressBar* p) {
             p->StepIt();
             return 0;
         },
         25},
        {"a negative step below Min wraps", 0, 100, 5, -10,
         [](TProgressBar* p) {
             p->StepIt();
             return 0;
         },
         95},
        {"StepBy clamps", 0, 100, 95, 10,
         [](TProgressBar* p) {
             p->StepBy(30);
             return 0;
         },
         100},
        {"StepBy below", 0, 100, 5, 10,
         [](TProgressBar* p) {
             p->StepBy(-30);
             return 0;
         },
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* p = add<TProgressBar>();
        p->SetMin(k.min);
        p->SetMax(k.max);
        p->SetPosition(k.position);
        p->SetStep(k.step);
        if (k.op) k.op(p);
        EXPECT_EQ(p->Position(), k.expected);
        p->Free();
    }
}

// Attaching the associate shares its width: the edit shrinks so edit and up-down together still
// span 100, at the edit's height. Three clicks on the upper half step by 500 to 1500, shown with a
// thousands separator. With allow false the down step to 1000 is still asked about, but Position
// stays 1500 and OnUDClick is not called, so three clicks are recorded.
TEST_F(CommonCtrlsTest, UpDownStepsItsAssociate) {
    auto* edit = add<TEdit>();
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 100, 24);
    auto* ud = add<TUpDown>();
    ud->SetMax(2000);
    ud->SetIncrement(500);
    ud->SetAssociate(edit);
    EXPECT_EQ(ud->Left(), edit->Left() + edit->Width());
    EXPECT_EQ(ud->Height(), edit->Height());
    EXPECT_EQ(edit->Width() + ud->Width(), 100);
    EXPECT_EQ(edit->Text(), QStringLiteral("0"));
    std::vector<int> asked;
    bool allow = true;
    ud->SetOnChangingEx(TUDChangingEventEx([&](rtl::TObject*, bool& a, int v, TUpDownDirection d) {
        // The direction is folded into the sign so one vector records both: an up step to 500 is
        // stored as 500, a down step to 1000 as -1000.
        asked.push_back(d == TUpDownDirection::updUp ? v : -v);
        a = allow;
    }));
    std::vector<TUDBtnType> clicks;
    ud->SetOnUDClick(TUDClickEvent([&](rtl::TObject*, TUDBtnType b) { clicks.push_back(b); }));
    form->Show();
    pump();
    vcltest::click(ud, 5, 2); // the upper button
    vcltest::click(ud, 5, 2);
    vcltest::click(ud, 5, 2);
    EXPECT_EQ(edit->Text(), QStringLiteral("1,500"));
    allow = false;
    vcltest::click(ud, 5, ud->Height() - 2);
    EXPECT_EQ(ud->Position(), 1500);
    EXPECT_EQ(asked, (std::vector<int>{500, 1000, 1500, -1000}));
    EXPECT_EQ(clicks.size(), 3u);
    allow = true;
    // The user typed into the associate: the next step starts there.
    edit->SetText("1,900");
    EXPECT_EQ(ud->Position(), 1900);
    edit->SetFocus();
    // Up from 1900 with Increment 500 clamps at Max 2000; with Wrap on, the next Up goes past Max
    // back to 0.
    vcltest::key(edit, Qt::Key_Up);
    EXPECT_EQ(ud->Position(), 2000);
    ud->SetWrap(true);
    vcltest::key(edit, Qt::Key_Up);
    EXPECT_EQ(ud->Position(), 0);
    ud->SetThousands(false);
    ud->SetPosition(1234);
    EXPECT_EQ(edit->Text(), QStringLiteral("1234"));
}

// The default hot key is Alt+A. shortCutFor replaces a refused combination with Modifiers: a plain
// K under hcNone becomes Alt+K, Shift alone under hcShift becomes Ctrl+Z, while Shift+Ctrl is
// allowed and kept. With nothing refused, Ctrl+F5 typed into the control is taken and fires
// OnChange once.
TEST_F(CommonCtrlsTest, HotKeyTakesTheCombinationTyped) {
    auto* hk = add<THotKey>();
    EXPECT_EQ(hk->HotKey(), scAlt | 'A');
    struct Case {
        const char* name;
        std::uint16_t key;
        TShiftState shift;
        THKInvalidKeys invalid;
        THKModifiers modifiers;
        TShortCut expected;
    } cases[] = {
        {"Ctrl+K", 'K', {TShiftStateE::ssCtrl}, {}, {}, TShortCut(scCtrl | 'K')},
        {"a plain key is refused by hcNone",
         'K',
         {},
         {THKInvalidKey::hcNone},
         {THKModifier::hkAlt},
         TShortCut(scAlt | 'K')},
        {"Shift+Ctrl allowed",
         'Z',
         {TShiftStateE::ssShift, TShiftStateE::ssCtrl},
         {THKInvalidKey::hcShift},
         {THKModifier::hkAlt},
         TShortCut(scShift | scCtrl | 'Z')},
        {"Shift refused",
         'Z',
         {TShiftStateE::ssShift},
         {THKInvalidKey::hcShift},
         {THKModifier::hkCtrl},
         TShortCut(scCtrl | 'Z')},
        {"nothing refused", 'K', {}, {}, {}, TShortCut('K')},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        hk->SetInvalidKeys(k.invalid);
        hk->SetModifiers(k.modifiers);
        EXPECT_EQ(hk->shortCutFor(k.key, k.shift), k.expected);
    }
    int changes = 0;
    hk->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    hk->SetInvalidKeys({});
    form->Show();
    pump();
    hk->SetFocus();
    vcltest::key(hk, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(hk->HotKey(), scCtrl | 0x74);
    EXPECT_EQ(changes, 1);
}

// yyy widens to yyyy and y to yy, t and tt become AP, gg is dropped while the space after it
// stays, a letter with no meaning such as x is quoted, ddddd falls back to dddd, and quoted text,
// doubled quote included, passes through.
TEST(DateTimeFormat, PickerLettersBecomeQtOnes) {
    struct Case {
        const char* format;
        const char* qt;
    } cases[] = {
        {"dd.MM.yyyy", "dd.MM.yyyy"},
        {"d MMMM yyy", "d MMMM yyyy"},
        {"dddd, d MMM yy", "dddd, d MMM yy"},
        {"y", "yy"},
        {"HH:mm:ss", "HH:mm:ss"},
        {"h:mm tt", "h:mm AP"},
        {"hh:mm t", "hh:mm AP"},
        {"'Today is' dddd", "'Today is' dddd"},
        {"'It''s' h", "'It''s' h"},
        {"gg yyyy", " yyyy"},
        {"dd 'de' MMMM", "dd 'de' MMMM"},
        {"dd x MM", "dd 'x' MM"},
        {"ddddd", "dddd"},
        {"", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(dateTimeFormatToQt(QString::fromLatin1(k.format)), QString::fromLatin1(k.qt))
            << k.format;
}

TEST(BoldDays, DaysBecomeMaskBits) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> days;
        std::uint32_t mask;
    } cases[] = {
        {"none", {}, 0},
        {"the first", {1}, 1},
        {"the 31st", {31}, 0x40000000u},
        {"a few, repeated", {2, 5, 5, 10}, (1u << 1) | (1u << 4) | (1u << 9)},
        {"out of range ignored", {0, 32, 100, 3}, 1u << 2},
    };
    TCommonCalendar cal(nullptr);
    for (const Case& k : cases) {
        std::uint32_t info = 12345;
        cal.BoldDays(k.days, info);
        EXPECT_EQ(info, k.mask) << k.name;
    }
}

// OnGetMonthInfo is asked about the shown months, March among them, and days 8 and 20 come out
// bold while the 9th does not. A date picked in the widget reaches Date with one OnChange, and
// paging to April makes its 20th bold as well.
TEST_F(CommonCtrlsTest, OnGetMonthInfoMakesDaysBold) {
    auto* mc = add<TMonthCalendar>();
    mc->SetDate(rtl::EncodeDate(2026, 3, 15));
    std::vector<std::uint32_t> months;
    mc->SetOnGetMonthInfo(
        TOnGetMonthInfoEvent([&](rtl::TObject* s, std::uint32_t m, std::uint32_t& info) {
            months.push_back(m);
            const std::uint32_t days[] = {8, 20};
            static_cast<TCommonCalendar*>(s)->BoldDays(days, info);
        }));
    form->Show();
    pump();
    auto* w = qobject_cast<QCalendarWidget*>(mc->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->selectedDate(), QDate(2026, 3, 15));
    EXPECT_EQ(w->dateTextFormat(QDate(2026, 3, 8)).fontWeight(), QFont::Bold);
    EXPECT_EQ(w->dateTextFormat(QDate(2026, 3, 20)).fontWeight(), QFont::Bold);
    EXPECT_NE(w->dateTextFormat(QDate(2026, 3, 9)).fontWeight(), QFont::Bold);
    EXPECT_NE(std::find(months.begin(), months.end(), 3u), months.end());
    // The user picks a day: Date follows, OnChange tells.
    int changes = 0;
    mc->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    w->setSelectedDate(QDate(2026, 3, 21));
    EXPECT_EQ(mc->Date(), rtl::EncodeDate(2026, 3, 21));
    EXPECT_EQ(changes, 1);
    w->setCurrentPage(2026, 4);
    EXPECT_EQ(w->dateTextFormat(QDate(2026, 4, 20)).fontWeight(), QFont::Bold);
}

// With ShowCheckbox on and Checked false, the check box shows and the date edit is disabled; one
// click checks it, enables the edit and fires OnChange. Setting the widget's date updates Date and
// Time with one more OnChange, a later MinDate pulls the date up to it, and in time kind with an
// empty format the edit has no calendar popup.
TEST_F(CommonCtrlsTest, PickerCheckboxAndFormat) {
    auto* p = add<TDateTimePicker>();
    p->SetDateTime(rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(13, 5, 0, 0));
    p->SetFormat("dd.MM.yyyy HH:mm");
    p->SetShowCheckbox(true);
    p->SetChecked(false);
    form->Show();
    pump();
    auto* edit = p->widget()->findChild<QDateTimeEdit*>();
    auto* check = p->widget()->findChild<QCheckBox*>();
    ASSERT_TRUE(edit && check);
    EXPECT_EQ(edit->displayFormat(), QStringLiteral("dd.MM.yyyy HH:mm"));
    EXPECT_EQ(edit->text(), QStringLiteral("16.12.2026 13:05"));
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(edit->isEnabled());
    int changes = 0;
    p->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() / 2, check->height() / 2));
    pump();
    EXPECT_TRUE(p->Checked());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(changes, 1);
    edit->setDateTime(QDateTime(QDate(2027, 1, 2), QTime(8, 30)));
    EXPECT_EQ(p->Date(), rtl::EncodeDate(2027, 1, 2));
    EXPECT_NEAR(p->Time(), rtl::EncodeTime(8, 30, 0, 0), 1e-9);
    EXPECT_EQ(changes, 2);
    p->SetMinDate(rtl::EncodeDate(2027, 6, 1));
    EXPECT_EQ(p->Date(), rtl::EncodeDate(2027, 6, 1));
    p->SetKind(TDateTimeKind::dtkTime);
    p->SetFormat("");
    EXPECT_FALSE(edit->calendarPopup());
}

} // namespace
