// The standard controls: their state is the control's, the user's input
// comes back from the widgets, and their events run as the platform's do.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/controlmessages.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/groupbox.h"
#include "platform/vcl/label.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/scrollbox.h"
#include "platform/vcl/statictext.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

using namespace vcl;
using vcltest::pump;

namespace {

// Fixture: a 500x400 form. add<T> makes a control owned by the form with the given bounds,
// parented to the form unless another parent is passed. show() shows the form and pumps events.
class StdCtrlsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 500, 400);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    template <class T>
    T* add(int l = 10, int t = 10, int w = 120, int h = 24, TWinControl* parent = nullptr) {
        auto* c = new T(form);
        c->SetBounds(l, t, w, h);
        c->SetParent(parent ? parent : form);
        return c;
    }
    void show() {
        form->Show();
        pump();
    }
    TForm* form = nullptr;
};

// --- buttons ---------------------------------------------------------------------------

TEST_F(StdCtrlsTest, AButtonSetsTheModalResultBeforeItsOnClick) {
    auto* ok = add<TButton>();
    ok->SetCaption(QStringLiteral("&OK"));
    ok->SetModalResult(mrOk);
    TModalResult seen = -1;
    // The handler reads the form's ModalResult, so seen proves it was already mrOk when OnClick
    // ran.
    ok->SetOnClick(TNotifyEvent([&](rtl::TObject*) { seen = form->ModalResult(); }));
    // ShowModal runs its own loop, so the click is queued on a timer to run inside that loop. The
    // widget's text keeps the "&" of the caption.
    QTimer::singleShot(20, qApp, [&] {
        EXPECT_EQ(static_cast<QPushButton*>(ok->widget())->text(), QStringLiteral("&OK"));
        QTest::mouseClick(ok->widget(), Qt::LeftButton);
    });
    // The click ends the modal loop with the button's ModalResult.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(seen, mrOk);
}

TEST_F(StdCtrlsTest, DefaultAndCancelButtonsAnswerEnterAndEscape) {
    auto* edit = add<TEdit>();
    auto* ok = add<TButton>(10, 50);
    auto* cancel = add<TButton>(100, 50);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    QStringList seen;
    ok->SetOnClick(TNotifyEvent([&](rtl::TObject*) { seen << "ok"; }));
    cancel->SetOnClick(TNotifyEvent([&](rtl::TObject*) { seen << "cancel"; }));
    show();
    edit->SetFocus();
    pump();
    // Enter in the edit clicks the default button, and Escape clicks the cancel button. Once ok is
    // disabled, Enter clicks nothing, so only two entries are recorded.
    QTest::keyClick(edit->widget(), Qt::Key_Return);
    QTest::keyClick(edit->widget(), Qt::Key_Escape);
    ok->SetEnabled(false);
    QTest::keyClick(edit->widget(), Qt::Key_Return);
    EXPECT_EQ(seen, (QStringList{"ok", "cancel"}));
}

TEST_F(StdCtrlsTest, CheckBoxStatesCycleAndEveryChangeClicks) {
    auto* box = add<TCheckBox>();
    int clicks = 0;
    box->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    // Setting Checked from code fires OnClick too, so clicks starts at 1.
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1); // by code as well
    show();
    auto* w = static_cast<QCheckBox*>(box->widget());
    EXPECT_EQ(w->checkState(), Qt::Checked);
    box->SetAllowGrayed(true);
    using S = TCheckBoxState;
    // Starting from checked, with AllowGrayed each click steps to unchecked, grayed, checked and
    // unchecked again. That is four clicks, plus the one by code, for 5 in all.
    const S cycle[] = {S::cbUnchecked, S::cbGrayed, S::cbChecked, S::cbUnchecked};
    for (S expected : cycle) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
        EXPECT_EQ(box->State(), expected);
    }
    EXPECT_EQ(w->checkState(), Qt::Unchecked);
    EXPECT_EQ(clicks, 5);
}

TEST_F(StdCtrlsTest, RadioButtonsAreExclusiveWithinTheirParent) {
    // a and b share the form as parent, while other sits in the group box. Checking b unchecks a
    // but leaves other checked.
    auto* a = add<TRadioButton>(10, 10);
    auto* b = add<TRadioButton>(10, 40);
    auto* group = add<TGroupBox>(200, 10, 200, 100);
    auto* other = add<TRadioButton>(10, 30, 100, 20, group);
    other->SetChecked(true);
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(other->Checked());
    // Only the checked radio button of the pair is a tab stop.
    EXPECT_TRUE(b->TabStop());
    EXPECT_FALSE(a->TabStop());
    show();
    int clicks = 0;
    a->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    // A click on a checks it, unchecks b in both the control and its widget, and fires OnClick
    // once.
    QTest::mouseClick(a->widget(), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
    EXPECT_FALSE(static_cast<QAbstractButton*>(b->widget())->isChecked());
    EXPECT_EQ(clicks, 1);
}

// --- edits -----------------------------------------------------------------------------

TEST_F(StdCtrlsTest, EditTextComesAndGoes) {
    auto* e = add<TEdit>();
    QStringList changes;
    e->SetOnChange(TNotifyEvent([&](rtl::TObject*) { changes << e->Text(); }));
    // OnChange records the text on each change. Setting it from code before the form shows counts
    // once, as "abc".
    e->SetText(QStringLiteral("abc"));
    show();
    auto* w = static_cast<QLineEdit*>(e->widget());
    EXPECT_EQ(w->text(), QStringLiteral("abc"));
    e->SetFocus();
    pump();
    // The cursor goes at the end of "abc". Each typed character fires OnChange, so the list reads
    // abc, abcд, abcдé, and SelStart ends at 5.
    w->setCursorPosition(3);
    vcltest::typeText(w, QStringLiteral("дé"));
    EXPECT_EQ(e->Text(), QStringLiteral("abcдé"));
    EXPECT_TRUE(e->Modified());
    EXPECT_EQ(changes, (QStringList{"abc", "abcд", "abcдé"}));
    EXPECT_EQ(e->SelStart(), 5);
}

TEST_F(StdCtrlsTest, EditSelection) {
    auto* e = add<TEdit>();
    e->SetText(QStringLiteral("Hello world"));
    struct {
        int start, length;
        const char* selected;
    } const cases[] = {{6, 5, "world"}, {0, 99, "Hello world"}, {-3, 2, "He"}, {20, 1, ""}};
    // Out-of-range values are clamped: start -3 becomes 0 and selects "He", and start 20 lies past
    // the 11 characters and selects nothing.
    for (const auto& c : cases) {
        e->SetSelStart(c.start);
        e->SetSelLength(c.length);
        EXPECT_EQ(e->SelText(), QString::fromUtf8(c.selected)) << c.start << "," << c.length;
    }
    e->SetSelStart(6);
    e->SetSelLength(5);
    // Replacing "world" (start 6, length 5) with three letters leaves the caret after them, at 6 +
    // 3 = 9.
    e->SetSelText(QStringLiteral("там"));
    EXPECT_EQ(e->Text(), QStringLiteral("Hello там"));
    EXPECT_EQ(e->SelStart(), 9);
    show();
    e->Select(0, 5);
    EXPECT_EQ(static_cast<QLineEdit*>(e->widget())->selectedText(), QStringLiteral("Hello"));
    // The widget made again keeps text and selection.
    e->RecreateWidget();
    EXPECT_EQ(static_cast<QLineEdit*>(e->widget())->selectedText(), QStringLiteral("Hello"));
}

TEST_F(StdCtrlsTest, EditCaseLimitsPasswordAndReadOnly) {
    auto* e = add<TEdit>();
    // Upper case applies to text set from code too, Cyrillic included.
    e->SetCharCase(TEditCharCase::ecUpperCase);
    e->SetText(QStringLiteral("mixed Текст"));
    EXPECT_EQ(e->Text(), QStringLiteral("MIXED ТЕКСТ"));
    // The text has 11 characters, so MaxLength 13 lets in only two of the four typed letters,
    // upper-cased as "AB".
    e->SetMaxLength(13);
    e->SetPasswordChar(u'*');
    show();
    auto* w = static_cast<QLineEdit*>(e->widget());
    EXPECT_EQ(w->echoMode(), QLineEdit::Password);
    e->SetFocus();
    pump();
    w->setCursorPosition(w->text().size());
    QTest::keyClicks(w, QStringLiteral("abcd"));
    EXPECT_EQ(e->Text(), QStringLiteral("MIXED ТЕКСТAB"));
    // A read-only edit ignores typing.
    e->SetReadOnly(true);
    QTest::keyClicks(w, QStringLiteral("x"));
    EXPECT_EQ(e->Text(), QStringLiteral("MIXED ТЕКСТAB"));
    e->SetSelStart(0);
    e->SetSelLength(5);
    e->CopyToClipboard(); // a password is not copied
    EXPECT_NE(QApplication::clipboard()->text(), QStringLiteral("MIXED"));
}

// Changing the font size resizes the height but not the width.
TEST_F(StdCtrlsTest, EditAutoSizeFollowsTheFont) {
    auto* e = add<TEdit>();
    const int before = e->Height();
    e->Font()->SetSize(24);
    EXPECT_GT(e->Height(), before);
    const int width = e->Width();
    e->Font()->SetSize(8);
    EXPECT_EQ(e->Width(), width);
}

TEST_F(StdCtrlsTest, MemoLinesAndText) {
    auto* m = add<TMemo>(10, 10, 300, 200);
    m->Lines()->Add(QStringLiteral("one"));
    m->Lines()->Add(QStringLiteral("two"));
    // Text joins lines with CR LF, while the widget's plain text uses LF.
    EXPECT_EQ(m->Text(), QStringLiteral("one\r\ntwo"));
    show();
    auto* w = static_cast<QPlainTextEdit*>(m->widget());
    EXPECT_EQ(w->toPlainText(), QStringLiteral("one\ntwo"));
    // Appended lines reach the document together, once the loop runs.
    m->Lines()->Add(QStringLiteral("three"));
    m->Lines()->Add(QStringLiteral("four"));
    EXPECT_EQ(m->Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    pump();
    EXPECT_EQ(w->toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
    // Delete reaches the widget at once; the waiting lines were already applied by the pump above.
    m->Lines()->Delete(3);
    EXPECT_EQ(w->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    // Any other change brings the waiting lines in first.
    m->Lines()->Add(QStringLiteral("four"));
    // Setting the selection is such a change: it brings the waiting "four" into the widget.
    m->SetSelStart(0);
    EXPECT_EQ(w->toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
    // "five" is added, then both it and "four" are deleted. After pumping, the document is back to
    // three lines.
    m->Lines()->Add(QStringLiteral("five"));
    m->Lines()->Delete(4);
    m->Lines()->Delete(3);
    pump();
    EXPECT_EQ(w->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    m->Lines()->Delete(0);
    EXPECT_EQ(w->toPlainText(), QStringLiteral("two\nthree"));
    // CR LF and a bare LF both split lines.
    m->SetText(QStringLiteral("a\nb\r\nc"));
    EXPECT_EQ(m->Lines()->Count(), 3);
    EXPECT_EQ(m->Lines()->Get(2), QStringLiteral("c"));
    EXPECT_EQ(w->toPlainText(), QStringLiteral("a\nb\nc"));
}

TEST_F(StdCtrlsTest, MemoTypingAndPlatformPositions) {
    auto* m = add<TMemo>(10, 10, 300, 200);
    int changes = 0;
    m->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    show();
    m->SetFocus();
    pump();
    auto* w = static_cast<QPlainTextEdit*>(m->widget());
    // Typing "ab", Enter and "c" makes four edits, so OnChange runs four times, and Lines sees two
    // lines.
    QTest::keyClicks(w, QStringLiteral("ab"));
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, QStringLiteral("c"));
    EXPECT_EQ(m->Lines()->Count(), 2);
    EXPECT_EQ(m->Lines()->Get(1), QStringLiteral("c"));
    EXPECT_EQ(m->Text(), QStringLiteral("ab\r\nc"));
    // The line break counts two, as CR LF.
    EXPECT_EQ(m->SelStart(), 5);
    EXPECT_EQ(m->CaretPos(), (TPoint{1, 1}));
    EXPECT_EQ(changes, 4);
    // Start 1, length 4 covers "b", the two-character break and "c". The widget shows the break as
    // U+2029, while SelText gives CR LF.
    m->SetSelStart(1);
    m->SetSelLength(4); // "b", CR LF, "c"
    EXPECT_EQ(w->textCursor().selectedText(), QStringLiteral("b") + QChar(0x2029) + u'c');
    EXPECT_EQ(m->SelText(), QStringLiteral("b\r\nc"));
    m->SetCaretPos(TPoint{1, 0});
    EXPECT_EQ(m->SelStart(), 1);
    EXPECT_EQ(w->textCursor().position(), 1);
}

TEST_F(StdCtrlsTest, AMemoWithoutReturnsLetsEnterReachTheDefaultButton) {
    auto* m = add<TMemo>(10, 10, 300, 100);
    auto* ok = add<TButton>(10, 150);
    ok->SetDefault(true);
    int clicks = 0;
    ok->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    show();
    m->SetFocus();
    pump();
    // While WantReturns is on, Enter adds a line in the memo and clicks nothing. Once it is off,
    // Enter reaches the default button and the memo keeps its two lines.
    QTest::keyClick(m->widget(), Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(m->Lines()->Count(), 2);
    m->SetWantReturns(false);
    QTest::keyClick(m->widget(), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m->Lines()->Count(), 2);
}

// --- lists -------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, ListBoxItemsAndSingleSelection) {
    auto* l = add<TListBox>(10, 10, 200, 200);
    for (const char* s : {"gamma", "alpha", "beta"})
        l->Items()->Add(QString::fromLatin1(s));
    l->SetItemIndex(1);
    // With single selection, SelCount is -1. Selected(3) lies past the last of three items and
    // raises EListError.
    EXPECT_EQ(l->SelCount(), -1);
    EXPECT_TRUE(l->Selected(1));
    EXPECT_THROW(l->Selected(3), rtl::EListError);
    l->Items()->Insert(0, QStringLiteral("first"));
    EXPECT_EQ(l->ItemIndex(), 2); // the selection moves with its item
    // An index past the items clears the selection to -1.
    l->SetItemIndex(7);
    EXPECT_EQ(l->ItemIndex(), -1);
    show();
    auto* w = static_cast<QListView*>(l->widget());
    QAbstractItemModel* rows = w->model();
    EXPECT_EQ(rows->rowCount(), 4);
    int clicks = 0;
    l->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    const QRect second = w->visualRect(rows->index(1, 0));
    // A mouse click on row 1 selects it and fires OnClick. Setting ItemIndex from code fires
    // nothing, but it still moves the widget's selection.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    l->SetItemIndex(3); // by code: no click
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(w->selectionModel()->isSelected(rows->index(3, 0)));
    // Deleting the selected item leaves no selection.
    l->DeleteSelected();
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(l->ItemIndex(), -1);
}

TEST_F(StdCtrlsTest, ListBoxMultiSelectSortingAndVirtualCount) {
    auto* l = add<TListBox>(10, 10, 200, 200);
    // Sorted places each added item in order, so alpha comes first.
    l->SetSorted(true);
    for (const char* s : {"gamma", "alpha", "beta"})
        l->Items()->Add(QString::fromLatin1(s));
    EXPECT_EQ(l->Items()->Get(0), QStringLiteral("alpha"));
    l->SetMultiSelect(true);
    l->SelectAll();
    EXPECT_EQ(l->SelCount(), 3);
    // Unselecting index 1 (beta) leaves alpha and gamma. MoveSelection moves those two to target
    // and removes them from l.
    l->SetSelected(1, false);
    EXPECT_EQ(l->SelCount(), 2);
    auto* target = add<TListBox>(250, 10, 200, 200);
    l->MoveSelection(target);
    EXPECT_EQ(target->Items()->toStringList(), (QStringList{"alpha", "gamma"}));
    EXPECT_EQ(l->Items()->toStringList(), (QStringList{"beta"}));
    l->ClearSelection();
    EXPECT_EQ(l->SelCount(), 0);

    // SetCount raises EListError on a standard list box. After switching to lbVirtual, the count
    // and OnData supply the rows.
    EXPECT_THROW(l->SetCount(10), rtl::EListError);
    l->SetStyle(TListBoxStyle::lbVirtual);
    l->SetOnData(TLBGetWideDataEvent([](TWinControl*, int index, QString& data) {
        data = QStringLiteral("row %1").arg(index);
    }));
    l->SetCount(50);
    show();
    auto* w = static_cast<QListView*>(l->widget());
    EXPECT_EQ(w->model()->rowCount(), 50);
    EXPECT_EQ(w->model()->index(42, 0).data().toString(), QStringLiteral("row 42"));
}

TEST_F(StdCtrlsTest, AMillionVirtualRowsAskOnDataOnlyForTheShownOnes) {
    auto* l = add<TListBox>(10, 10, 200, 200);
    l->SetStyle(TListBoxStyle::lbVirtual);
    std::set<int> asked;
    l->SetOnData(TLBGetWideDataEvent([&](TWinControl*, int index, QString& data) {
        asked.insert(index);
        data = QStringLiteral("row %1").arg(index);
    }));
    // With a million rows, OnData is expected only for the rows on screen. The bounds are loose:
    // under 40 distinct indexes asked, and at least 10 of them within 20 rows of the top.
    l->SetCount(1000000);
    show();
    pump(50);
    // About a dozen rows show; the view may also measure a row at an end.
    const auto near = [&](int from) {
        return std::count_if(asked.begin(), asked.end(),
                             [&](int i) { return i >= from && i < from + 20; });
    };
    EXPECT_LT(asked.size(), 40u);
    EXPECT_GE(near(0), 10);
    asked.clear();
    // After scrolling to row 500000, the same bounds must hold around that row.
    l->SetTopIndex(500000);
    pump(50);
    EXPECT_EQ(l->TopIndex(), 500000);
    EXPECT_LT(asked.size(), 40u);
    EXPECT_GE(near(500000), 10);
    l->SetItemIndex(999999);
    EXPECT_TRUE(l->Selected(999999));
}

TEST_F(StdCtrlsTest, TypingInAVirtualListBoxSearchesThroughOnDataFind) {
    struct Case {
        const char* name;
        TListBoxStyle style;
        bool multiSelect;
        QString typed;
        int answer; // what OnDataFind returns
        QStringList searched;
        int index; // ItemIndex afterwards
        int clicks;
    };
    // Each case first sets ItemIndex 2. OnDataFind gets the text typed so far; an answer within
    // 0..9 becomes ItemIndex and fires OnClick. An answer of -1, or one past the count of 10,
    // leaves item 2. A standard list box never calls the handler.
    const Case cases[] = {
        {"virtual: each key searches for the text so far",
         TListBoxStyle::lbVirtual,
         false,
         QStringLiteral("ab"),
         7,
         {"a", "ab"},
         7,
         2},
        {"virtual owner-draw, multi-select",
         TListBoxStyle::lbVirtualOwnerDraw,
         true,
         QStringLiteral("x"),
         3,
         {"x"},
         3,
         1},
        {"Backspace drops the last character",
         TListBoxStyle::lbVirtual,
         false,
         QStringLiteral("ab\bc"),
         4,
         {"a", "ab", "a", "ac"},
         4,
         4},
        {"-1 keeps the selection",
         TListBoxStyle::lbVirtual,
         false,
         QStringLiteral("q"),
         -1,
         {"q"},
         2,
         0},
        {"an answer beyond Count keeps the selection",
         TListBoxStyle::lbVirtual,
         false,
         QStringLiteral("q"),
         50,
         {"q"},
         2,
         0},
        {"Cyrillic text reaches it as typed",
         TListBoxStyle::lbVirtual,
         false,
         QStringLiteral("\u044f"),
         5,
         {QStringLiteral("\u044f")},
         5,
         1},
        {"a standard list box does not ask",
         TListBoxStyle::lbStandard,
         false,
         QStringLiteral("a"),
         7,
         {},
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* l = add<TListBox>(10, 10, 200, 200);
        l->SetStyle(c.style);
        l->SetMultiSelect(c.multiSelect);
        // The standard list box gets items starting "zz"; the virtual styles take their count of
        // 10 and their data from OnData.
        if (c.style == TListBoxStyle::lbStandard) {
            for (int i = 0; i < 10; ++i)
                l->Items()->Add(QStringLiteral("zz%1").arg(i));
        } else {
            l->SetOnData(TLBGetWideDataEvent(
                [](TWinControl*, int index, QString& data) { data = QString::number(index); }));
            l->SetCount(10);
        }
        l->SetItemIndex(2);
        QStringList searched;
        l->SetOnDataFind(TLBFindDataEvent([&](TWinControl* sender, QString text) {
            EXPECT_EQ(sender, l);
            searched << text;
            return c.answer;
        }));
        int clicks = 0;
        l->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
        show();
        l->SetFocus();
        pump();
        // "\b" types Backspace, so "ab\bc" searches a, ab, a, ac: four searches and four clicks.
        vcltest::typeText(l->widget(), c.typed);
        EXPECT_EQ(searched, c.searched);
        EXPECT_EQ(l->ItemIndex(), c.index);
        EXPECT_EQ(clicks, c.clicks);
        auto* w = static_cast<QListView*>(l->widget());
        EXPECT_TRUE(l->Selected(c.index));
        EXPECT_TRUE(w->selectionModel()->isSelected(w->model()->index(c.index, 0)));
        if (c.multiSelect) {
            EXPECT_EQ(l->SelCount(), 1);
        }
        // Each case makes its own list box and deletes it before the next case.
        delete l;
    }
}

TEST_F(StdCtrlsTest, OwnerDrawnListBoxesPaintThroughOnDrawItem) {
    auto* l = add<TListBox>(10, 10, 200, 200);
    l->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
    l->Items()->setAll({QStringLiteral("a"), QStringLiteral("b")});
    l->SetItemIndex(1);
    std::vector<int> drawn;
    bool selectedSeen = false;
    // lbOwnerDrawVariable asks OnMeasureItem for each row's height, 20 for row 0 and 40 for row 1,
    // and the widget's row rectangle follows it.
    l->SetOnMeasureItem(TMeasureItemEvent(
        [](TWinControl*, int index, int& height) { height = index == 0 ? 20 : 40; }));
    l->SetOnDrawItem(TDrawItemEvent([&](TWinControl* c, int index, TRect r, TOwnerDrawState s) {
        drawn.push_back(index);
        // selectedSeen ends true only if the last item drawn as selected was item 1.
        if (s.has(TOwnerDrawStateE::odSelected)) selectedSeen = index == 1;
        auto* box = static_cast<TListBox*>(c);
        box->Canvas()->Brush()->SetColor(clLime);
        box->Canvas()->FillRect(r);
    }));
    show();
    auto* w = static_cast<QListView*>(l->widget());
    EXPECT_EQ(w->visualRect(w->model()->index(1, 0)).height(), 40);
    const QImage img = w->viewport()->grab().toImage();
    EXPECT_FALSE(drawn.empty());
    EXPECT_TRUE(selectedSeen);
    // Pixel (5,5) lies in row 0, which the handler filled lime.
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(0, 255, 0));
}

TEST_F(StdCtrlsTest, ComboBoxIndexTextAndPicks) {
    auto* c = add<TComboBox>();
    for (const char* s : {"red", "green", "blue"})
        c->Items()->Add(QString::fromLatin1(s));
    c->SetItemIndex(1);
    EXPECT_EQ(c->Text(), QStringLiteral("green"));
    // Text that matches an item selects it. Text that matches none sets ItemIndex to -1 but
    // remains the shown text.
    c->SetText(QStringLiteral("blue"));
    EXPECT_EQ(c->ItemIndex(), 2);
    c->SetText(QStringLiteral("violet"));
    EXPECT_EQ(c->ItemIndex(), -1);
    QStringList seen;
    c->SetOnChange(TNotifyEvent([&](rtl::TObject*) { seen << "change " + c->Text(); }));
    c->SetOnSelect(TNotifyEvent([&](rtl::TObject*) { seen << "select " + c->Text(); }));
    show();
    auto* w = static_cast<QComboBox*>(c->widget());
    EXPECT_EQ(w->lineEdit()->text(), QStringLiteral("violet"));
    c->SetFocus();
    pump();
    // Typing "red" over the selected text fires OnChange once per character, and only the full
    // word matches item 0. A pick from the list fires OnSelect and sets both the index and the
    // text.
    w->lineEdit()->selectAll();
    QTest::keyClicks(w->lineEdit(), QStringLiteral("red"));
    EXPECT_EQ(c->ItemIndex(), 0);
    Q_EMIT w->activated(2); // the user picks from the list
    EXPECT_EQ(c->ItemIndex(), 2);
    EXPECT_EQ(c->Text(), QStringLiteral("blue"));
    EXPECT_EQ(seen, (QStringList{"change r", "change re", "change red", "select blue"}));
    // Clear empties both the items and the text.
    c->Clear();
    EXPECT_EQ(w->count(), 0);
    EXPECT_EQ(c->Text(), QString());
}

TEST_F(StdCtrlsTest, DropDownListsShowOnlyTheirItems) {
    auto* c = add<TComboBox>();
    // A drop-down list takes only an item's text: "three" is ignored and "two" stays. Deleting the
    // selected item leaves no selection and empty text.
    c->SetStyle(TComboBoxStyle::csDropDownList);
    c->Items()->setAll({QStringLiteral("one"), QStringLiteral("two")});
    c->SetText(QStringLiteral("two"));
    EXPECT_EQ(c->ItemIndex(), 1);
    c->SetText(QStringLiteral("three"));
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), QStringLiteral("two"));
    show();
    auto* w = static_cast<QComboBox*>(c->widget());
    EXPECT_FALSE(w->isEditable());
    EXPECT_EQ(w->currentIndex(), 1);
    c->Items()->Delete(1);
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(c->Text(), QString());
}

// --- labels, panels, group and scroll boxes ---------------------------------------------

TEST_F(StdCtrlsTest, LabelsFitTheirText) {
    // An auto-sized label widens to fit its caption.
    auto* l = add<TLabel>(10, 10, 10, 10);
    l->SetCaption(QStringLiteral("Short"));
    const int shortWidth = l->Width();
    l->SetCaption(QStringLiteral("A much longer caption"));
    EXPECT_GT(l->Width(), shortWidth);
    // A right-justified label keeps its right edge and grows to the left.
    auto* right = add<TLabel>(100, 50, 50, 10);
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetCaption(QStringLiteral("Right"));
    const int edge = right->Left() + right->Width();
    right->SetCaption(QStringLiteral("Right and longer"));
    EXPECT_EQ(right->Left() + right->Width(), edge);
    // With word wrap, the width stays at 60 and the height grows past two lines.
    auto* wrap = add<TLabel>(10, 100, 60, 10);
    wrap->SetWordWrap(true);
    wrap->SetCaption(QStringLiteral("several words that need more than one line"));
    EXPECT_EQ(wrap->Width(), 60);
    EXPECT_GT(wrap->Height(), 2 * QFontMetrics(wrap->Font()->toQFont()).height());
    l->Font()->SetColor(clRed);
    l->SetColor(clWhite);
    show();
    // Looks for any pixel with red above 200 and green below 80, the red caption on the white
    // label.
    const QImage img = l->widget()->grab().toImage();
    bool red = false;
    for (int x = 0; x < img.width() && !red; ++x)
        for (int y = 0; y < img.height() && !red; ++y)
            red = QColor(img.pixel(x, y)).red() > 200 && QColor(img.pixel(x, y)).green() < 80;
    EXPECT_TRUE(red);
}

TEST_F(StdCtrlsTest, AWrappedLabelRefitsItsHeightToANewWidth) {
    // Its text set while it was narrow (an aligned label on a parent not
    // laid out yet), then widened: as high as the text at the new width.
    auto* wrap = add<TLabel>(10, 10, 20, 10);
    wrap->SetWordWrap(true);
    wrap->SetCaption(QStringLiteral("several words that need more than one line"));
    const int narrow = wrap->Height();
    const int line = QFontMetrics(wrap->Font()->toQFont()).height();
    // At 20 pixels wide the text needs more than three lines. Widening to 2000 fits it on one
    // line, and narrowing back restores the first height.
    ASSERT_GT(narrow, 3 * line);
    wrap->SetWidth(2000);
    EXPECT_EQ(wrap->Height(), line);
    wrap->SetWidth(20);
    EXPECT_EQ(wrap->Height(), narrow);
}

TEST_F(StdCtrlsTest, ContainersKeepAlignedChildrenInside) {
    // An alClient child fills the panel less its border and bevels, 7 pixels on each side here.
    // The 200x100 panel gives bounds 7..193 by 7..93.
    auto* panel = add<TPanel>(0, 0, 200, 100);
    panel->SetBevelInner(TBevelCut::bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    auto* inPanel = add<TEdit>(0, 0, 10, 10, panel);
    inPanel->SetAlign(TAlign::alClient);
    EXPECT_EQ(inPanel->BoundsRect(), Rect(7, 7, 193, 93));

    auto* group = add<TGroupBox>(0, 120, 200, 100);
    group->SetCaption(QStringLiteral("Группа"));
    auto* inGroup = add<TEdit>(0, 0, 10, 10, group);
    // In a group box, an alTop child sits below the caption, so its top is past 10, and it is
    // inset 2 from the left.
    inGroup->SetAlign(TAlign::alTop);
    EXPECT_GT(inGroup->Top(), 10);
    EXPECT_EQ(inGroup->Left(), 2);
    show();
    EXPECT_EQ(static_cast<QGroupBox*>(group->widget())->title(), QStringLiteral("Группа"));
}

TEST_F(StdCtrlsTest, ScrollBoxesScrollByMovingTheChildren) {
    // Range is the lowest child's bottom, 10 + 400 = 410. Position 100 moves the child from top 10
    // to 10 - 100 = -90.
    auto* box = add<TScrollBox>(0, 0, 200, 150);
    auto* tall = add<TPanel>(10, 10, 100, 400, box);
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->VertScrollBar()->Range(), 410);
    box->VertScrollBar()->SetPosition(100);
    EXPECT_EQ(tall->Top(), -90);
    show();
    const auto bars = box->widget()->findChildren<QScrollBar*>();
    QScrollBar* vertical = nullptr;
    for (QScrollBar* b : bars)
        if (b->orientation() == Qt::Vertical) vertical = b;
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(vertical->value(), 100);
    // The widget's bar reports back to the control: position 50 places the child at 10 - 50 = -40,
    // in both the control and the widget.
    vertical->setValue(50); // the user drags the bar
    EXPECT_EQ(box->VertScrollBar()->Position(), 50);
    EXPECT_EQ(tall->Top(), -40);
    EXPECT_EQ(tall->widget()->y(), -40);
    // The wheel does not scroll a plain scroll box.
    QWheelEvent wheel(QPointF(20, 20), box->widget()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box->widget(), &wheel);
    EXPECT_EQ(box->VertScrollBar()->Position(), 50);
}

TEST_F(StdCtrlsTest, ScrollBarRangeEventsAndErrors) {
    auto* bar = add<TScrollBar>();
    int changes = 0;
    bar->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    // OnChange fires twice: once for SetParams to 50, and once for 500 clamped to Max 100. A Max
    // below Min raises EInvalidOperation.
    bar->SetParams(50, 0, 100);
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(bar->SetParams(0, 10, 5), rtl::EInvalidOperation);
    // OnScroll may rewrite the new position. Here a line-down step lands on 7, in both the control
    // and its widget.
    bar->SetOnScroll(TScrollEvent([](rtl::TObject*, TScrollCode code, int& pos) {
        if (code == TScrollCode::scLineDown) pos = 7;
    }));
    show();
    auto* w = static_cast<QScrollBar*>(bar->widget());
    bar->SetPosition(0);
    w->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->Position(), 7);
    EXPECT_EQ(w->value(), 7);
}

TEST_F(StdCtrlsTest, StaticTextSizesToItsCaption) {
    // A sunken border adds 2 to the auto-sized width.
    auto* t = add<TStaticText>(10, 10, 5, 5);
    t->SetCaption(QStringLiteral("Static &text"));
    EXPECT_GT(t->Width(), 20);
    const int plain = t->Width();
    t->SetBorderStyle(TStaticBorderStyle::sbsSunken);
    EXPECT_EQ(t->Width(), plain + 2);
}

TEST_F(StdCtrlsTest, ClassNamesAreTheUnicodeControlSets) {
    // Each control reports its Unicode class name. names[0] is the button, names[3] the list box
    // and names[5] the label, which the inheritance checks below rely on.
    const std::pair<rtl::TObject*, const char*> names[] = {
        {add<TButton>(), "TTntButton"},       {add<TEdit>(), "TTntEdit"},
        {add<TMemo>(), "TTntMemo"},           {add<TListBox>(), "TTntListBox"},
        {add<TComboBox>(), "TTntComboBox"},   {add<TLabel>(), "TTntLabel"},
        {add<TCheckBox>(), "TTntCheckBox"},   {add<TRadioButton>(), "TTntRadioButton"},
        {add<TGroupBox>(), "TTntGroupBox"},   {add<TStaticText>(), "TTntStaticText"},
        {add<TScrollBar>(), "TTntScrollBar"}, {add<TScrollBox>(), "TTntScrollBox"},
    };
    for (const auto& [object, name] : names)
        EXPECT_EQ(object->ClassName(), QString::fromLatin1(name));
    EXPECT_TRUE(names[0].first->InheritsFrom("TWinControl"));
    EXPECT_TRUE(names[5].first->InheritsFrom("TGraphicControl"));
    EXPECT_TRUE(names[3].first->InheritsFrom("TCustomMultiSelectListControl"));
}

} // namespace

// Perform hands control messages with integer parameters to a control and returns its result. The
// cases run in order on shared controls: the out-of-range LB_SETTOPINDEX keeps the top index 20
// set by the case before it.
TEST_F(StdCtrlsTest, PerformTakesTheControlMessagesWithIntegerParameters) {
    auto* edit = add<TEdit>();
    edit->SetText(QStringLiteral("Привет, мир"));
    auto* box = add<TCheckBox>(10, 40);
    int clicks = 0;
    box->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    auto* list = add<TListBox>(10, 70, 120, 60);
    for (int i = 0; i < 50; ++i)
        list->Items()->Add(QString::number(i));
    auto* memo = add<TMemo>(150, 10, 120, 60);
    for (int i = 0; i < 50; ++i)
        memo->Lines()->Add(QString::number(i));
    show();
    struct Case {
        const char* name;
        TWinControl* control;
        std::uint32_t msg;
        std::int32_t wParam, lParam, result;
        std::function<void()> check;
    };
    // On "Привет, мир", EM_SETSEL 2,5 selects the characters at 2..4, "иве". An end of -1 means up
    // to the end, from 8 giving "мир". 500,9 is reversed and clamped to 9..11, "ир". A start of -1
    // clears the selection. LB_SETTOPINDEX 50 is past the last of 50 items, so it returns -1. A
    // message meant for edits, sent to a list box, returns 0.
    const std::vector<Case> cases{
        {"EM_SETSEL a range", edit, EM_SETSEL, 2, 5, 0,
         [&] { EXPECT_EQ(edit->SelText(), QStringLiteral("иве")); }},
        {"EM_SETSEL to the end", edit, EM_SETSEL, 8, -1, 0,
         [&] { EXPECT_EQ(edit->SelText(), QStringLiteral("мир")); }},
        {"EM_SETSEL reversed and clamped", edit, EM_SETSEL, 500, 9, 0,
         [&] { EXPECT_EQ(edit->SelText(), QStringLiteral("ир")); }},
        {"EM_SETSEL -1 drops the selection", edit, EM_SETSEL, -1, 0, 0,
         [&] { EXPECT_EQ(edit->SelLength(), 0); }},
        {"EM_SCROLLCARET", memo, EM_SCROLLCARET, 0, 0, 1, [] {}},
        {"EM_LINESCROLL on a memo", memo, EM_LINESCROLL, 0, 10, 1,
         [&] {
             auto* w = qobject_cast<QPlainTextEdit*>(memo->widget());
             // Scrolling ten lines shows as the memo's vertical bar value of 10.
             EXPECT_EQ(w->verticalScrollBar()->value(), 10);
         }},
        {"EM_LINESCROLL on an edit", edit, EM_LINESCROLL, 0, 10, 0, [] {}},
        {"BM_CLICK checks and clicks", box, BM_CLICK, 0, 0, 0,
         [&] {
             EXPECT_TRUE(box->Checked());
             EXPECT_EQ(clicks, 1);
         }},
        {"LB_SETTOPINDEX", list, LB_SETTOPINDEX, 20, 0, 0,
         [&] { EXPECT_EQ(list->TopIndex(), 20); }},
        {"LB_SETTOPINDEX out of range", list, LB_SETTOPINDEX, 50, 0, -1,
         [&] { EXPECT_EQ(list->TopIndex(), 20); }},
        {"another control's message", list, EM_SETSEL, 0, 1, 0, [] {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->Perform(c.msg, c.wParam, c.lParam), c.result) << c.name;
        pump();
        c.check();
    }
}

TEST_F(StdCtrlsTest, APanelsCaptionStandsWhereVerticalAlignmentSays) {
    auto* panel = add<TPanel>(10, 10, 200, 120);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetCaption(QStringLiteral("Заголовок"));
    panel->Font()->SetColor(clBlack);
    panel->SetColor(clWhite);
    panel->SetParentBackground(false);
    show();
    // The rows the caption's ink covers.
    const auto inkRows = [&] {
        const QImage img = vcltest::grab(panel);
        // Each row counts as ink at its first dark pixel, and the scan then moves to the next row.
        // The lambda returns the first and last inked rows, or -1 for both if none.
        int first = -1, last = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    EXPECT_EQ(panel->VerticalAlignment(), TVerticalAlignment::taVerticalCenter);
    const auto [cTop, cBottom] = inkRows();
    ASSERT_GE(cTop, 0);
    // Centred by default, so the caption's middle lies within 6 of 60, half the 120 height.
    // Aligned to the top, ink starts within the first 12 rows; aligned to the bottom, it reaches
    // past row 108.
    EXPECT_NEAR((cTop + cBottom) / 2, 60, 6);
    panel->SetVerticalAlignment(TVerticalAlignment::taAlignTop);
    pump();
    EXPECT_LT(inkRows().first, 12);
    panel->SetVerticalAlignment(TVerticalAlignment::taAlignBottom);
    pump();
    EXPECT_GT(inkRows().second, 108);
}

// Check boxes, radio buttons and group boxes take their parent's colour: on
// a grey form they show the form's grey around their text, not a white
// strip, and on a coloured panel the panel's colour.
TEST_F(StdCtrlsTest, ButtonsAndGroupBoxesShowTheirParentsColour) {
    auto* panel = add<TPanel>(10, 200, 300, 150);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetColor(clYellow);
    panel->SetParentBackground(false);
    auto* check = add<TCheckBox>(10, 10, 300, 20);
    check->SetCaption(QStringLiteral("Флажок"));
    auto* radio = add<TRadioButton>(10, 40, 300, 20);
    radio->SetCaption(QStringLiteral("Переключатель"));
    auto* group = add<TGroupBox>(10, 70, 300, 100);
    group->SetCaption(QStringLiteral("Группа"));
    auto* onPanel = add<TCheckBox>(10, 10, 250, 20, panel);
    onPanel->SetCaption(QStringLiteral("На панели"));
    show();
    // The grey of the form, give or take the shade the style gives a group
    // box's inside.
    const QColor face = vcl::toQColor(clBtnFace);
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    // Each of these controls reports the form's clBtnFace as its Color.
    for (TControl* c : std::initializer_list<TControl*>{check, radio, group}) {
        EXPECT_EQ(c->Color(), clBtnFace) << c->ClassName().toStdString();
        // Right of the middle, where neither its mark, its text nor its frame is.
        const QColor seen = vcltest::grab(c).pixelColor(c->Width() - 20, c->Height() / 2);
        EXPECT_TRUE(near(seen, face))
            << c->ClassName().toStdString() << " shows " << seen.name().toStdString();
    }
    // On the yellow panel, the check box takes the panel's yellow and shows it.
    EXPECT_EQ(onPanel->Color(), clYellow);
    EXPECT_EQ(vcltest::pixelAt(onPanel, onPanel->Width() - 20, 10), ColorToRGB(clYellow));
    // A colour of its own still shows.
    check->SetColor(clLime);
    pump();
    EXPECT_EQ(vcltest::pixelAt(check, check->Width() - 20, 10), ColorToRGB(clLime));
}
