// The managers as a user meets them, by synthetic input on the offscreen
// widget: clicks with Ctrl and Shift, the rubber band, check boxes, keys,
// the in-place editor, incremental search, the header (click to sort,
// drag, size), sorting algorithms and auto grouping, hot tracking, and
// drops from other programs.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/form.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/keymap.h"

#include <QAbstractScrollArea>
#include <QMimeData>
#include <QUrl>

using namespace listview;
using vcl::TPoint;
using vcl::TRect;

namespace {

// Builds the event value from E's own nested Function type wrapping f, then assigns it to the
// slot. The lambda's parameters must match that Function type. Calling on() again for the same
// slot assigns again.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// Joins the captions in the array's order with single spaces, so a selection can be compared with
// a string such as "b d". An empty array gives an empty string, which is what the tests expect
// when nothing is selected.
QString names(const TEasyItemArray& v) {
    QStringList out;
    for (TEasyItem* i : v)
        out << i->Caption();
    return out.join(u' ');
}

// Fixture for a 400×300 report-view list on a 500×400 form, with a visible header and two columns
// of 150 and 100 pixels. Report rows therefore span 250 pixels, and the header's right edges lie
// at x=150 and x=250. TearDown deletes only the form; the list is created with the form as owner
// and parent.
class InputTest : public vcltest::VclTest {
protected:
    // The form is shown and events are pumped before any test measures rectangles, so points
    // computed by at() come from the laid-out list.
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 500, 400);
        lv = new TCustomEasyListview(form);
        lv->SetParent(form);
        lv->SetBounds(0, 0, 400, 300);
        lv->SetView(TListStyle::lsReport);
        lv->Header()->SetVisible(true);
        lv->Header()->Columns()->Add()->SetWidth(150);
        lv->Header()->Columns()->Add()->SetWidth(100);
        form->Show();
        vcltest::pump();
    }
    void TearDown() override {
        delete form;
        VclTest::TearDown();
    }
    // Adds one item per caption, in order, so caption k ends up at index k. BeginUpdate/EndUpdate
    // bracket the additions as one batch.
    void fill(const QStringList& captions) {
        lv->BeginUpdate();
        for (const QString& c : captions) {
            TEasyItem* i = lv->Items()->Add();
            i->SetCaption(c);
        }
        lv->EndUpdate();
    }
    // Mouse events go to the scroll area's viewport, whose coordinates are the window coordinates
    // that ViewportToWindow yields. Key events go to lv->widget() instead.
    QWidget* vp() const { return static_cast<QAbstractScrollArea*>(lv->widget())->viewport(); }
    // The window point at the middle of item i's label.
    QPoint at(int i) const {
        // ItemRectArray fills the item's rectangles in viewport coordinates. They are mapped to
        // the window before a point is taken. For example, a label at Left 4, Top 34, height 17
        // gives the point (14, 42): 10 pixels inside the label and halfway down, so the click hits
        // the label rather than an icon or check box.
        TRectArrayObject r;
        lv->Items()->Items(i)->ItemRectArray(nullptr, nullptr, r);
        const TRect w = lv->ViewportToWindow(r.LabelRect);
        return QPoint(w.Left + 10, w.Top + w.Height() / 2);
    }
    // Defaults to a left click with no modifiers, placed on item i's label through at().
    void click(int i, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(vp(), b, mods, at(i));
    }
    // Captions of the selected items in SelectedToArray's order, joined by names().
    QString selected() const { return names(lv->Selection()->SelectedToArray()); }
    vcl::TForm* form = nullptr;
    TCustomEasyListview* lv = nullptr;
};

// One scripted click sequence. multi sets MultiSelect, the clicks run in order, selected is the
// expected space-joined captions and focused is the expected focused index.
struct ClickCase {
    const char* name;
    bool multi;
    // Clicks: item index and modifiers.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    const char* selected;
    int focused;
};

// Items are a..f at indices 0..5, so index 3 is "d". Trace of "ctrl shift adds a range": click 0
// selects a; Ctrl+click 2 adds c; Ctrl+Shift+click 4 adds the range c..e and keeps a, giving "a c
// d e". With MultiSelect off, the modifiers are ignored and only the last item clicked is
// selected.
const ClickCase kClicks[] = {
    {"plain click", true, {{2, {}}}, "c", 2},
    {"second plain click replaces", true, {{2, {}}, {4, {}}}, "e", 4},
    {"ctrl adds", true, {{1, {}}, {3, Qt::ControlModifier}}, "b d", 3},
    {"ctrl toggles off",
     true,
     {{1, {}}, {3, Qt::ControlModifier}, {1, Qt::ControlModifier}},
     "d",
     1},
    {"shift selects the range", true, {{1, {}}, {4, Qt::ShiftModifier}}, "b c d e", 4},
    {"shift backwards", true, {{4, {}}, {1, Qt::ShiftModifier}}, "b c d e", 1},
    {"ctrl shift adds a range",
     true,
     {{0, {}}, {2, Qt::ControlModifier}, {4, Qt::ControlModifier | Qt::ShiftModifier}},
     "a c d e",
     4},
    {"single select ignores ctrl", false, {{1, {}}, {3, Qt::ControlModifier}}, "d", 3},
    {"single select ignores shift", false, {{1, {}}, {3, Qt::ShiftModifier}}, "d", 3},
};

class Clicks : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

// Runs each kClicks case on a fresh six-item list and checks the selection, the focus and how many
// notices were sent.
TEST_P(Clicks, SelectAndFocus) {
    const ClickCase& c = GetParam();
    fill({"a", "b", "c", "d", "e", "f"});
    lv->Selection()->MultiSelect = c.multi;
    // Counts OnItemSelectionsChanged notices. The bound only requires at most one per click; a
    // click that changes nothing may send none.
    int changes = 0;
    on(lv->OnItemSelectionsChanged, [&](LV*) { ++changes; });
    for (auto [i, mods] : c.clicks)
        click(i, mods);
    EXPECT_EQ(selected(), c.selected);
    ASSERT_NE(lv->Selection()->FocusedItem(), nullptr);
    EXPECT_EQ(lv->Selection()->FocusedItem()->Index(), c.focused);
    // One notice per gesture at most.
    EXPECT_LE(changes, static_cast<int>(c.clicks.size()));
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_'. "ctrl shift adds a range" becomes "ctrl_shift_adds_a_range". The cast to unsigned
// char keeps isalnum defined for negative char values.
INSTANTIATE_TEST_SUITE_P(Input, Clicks, ::testing::ValuesIn(kClicks), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The right click lands on c, which is already selected, so the selection stays "a c". The later
// left click at (200, 250) lies below the three rows, on empty space, and clears everything.
TEST_F(InputTest, ClickOnEmptySpaceClearsAndRightClickKeepsSelection) {
    fill({"a", "b", "c"});
    lv->Selection()->MultiSelect = true;
    click(0);
    click(2, Qt::ControlModifier);
    click(2, {}, Qt::RightButton); // part of the selection: kept
    EXPECT_EQ(selected(), "a c");
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(200, 250));
    EXPECT_EQ(selected(), "");
}

TEST_F(InputTest, RubberBandSelectsWhatItTouchesAndScrolls) {
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("item%1").arg(i);
    fill(many);
    lv->Selection()->MultiSelect = true;
    lv->Selection()->EnableDragSelect = true;
    // Row y positions below are computed as header height plus 17 pixels per row. This assumes
    // report rows of that height.
    const int header = lv->Header()->Height();
    // Report rows are as wide as the columns (250): the band starts right
    // of them, on empty space.
    const QPoint start(300, header + 17 * 2 + 5);
    // x=300 is right of the 250-pixel rows, so the press starts a band instead of hitting an item.
    // The y value is inside row 2, and the move to header+17*5+5 reaches row 5, so the band covers
    // item2..item5.
    QTest::mousePress(vp(), Qt::LeftButton, {}, start);
    QTest::mouseMove(vp(), QPoint(20, header + 17 * 5 + 5));
    // This hand-built move carries LeftButton in its buttons field, so the list sees the button
    // held while the band grows.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, header + 17 * 5 + 5),
                     vp()->mapToGlobal(QPointF(20, header + 17 * 5 + 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp(), &move);
    EXPECT_EQ(selected(), "item2 item3 item4 item5");
    EXPECT_TRUE(lv->Selection()->Selecting());
    // Near the bottom edge the list scrolls on.
    const QPointF low(20, 299);
    QMouseEvent edge(QEvent::MouseMove, low, vp()->mapToGlobal(low), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(vp(), &edge);
    EXPECT_GT(lv->Scrollbars()->OffsetY(), 0);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, low.toPoint());
    EXPECT_FALSE(lv->Selection()->Selecting());
    EXPECT_GT(lv->Selection()->Count(), 4);
}

// Item a alone gets a check box. The log records each check change together with the state it
// reports.
TEST_F(InputTest, CheckBoxClickAndSpaceToggle) {
    fill({"a", "b"});
    TEasyItem* a = lv->Items()->Items(0);
    a->SetCheckType(TCheckType::ctBox);
    QStringList log;
    on(lv->OnItemCheckChange,
       [&](LV*, TEasyItem* i) { log << i->Caption() + (i->Checked() ? "+" : "-"); });
    TRectArrayObject r;
    a->ItemRectArray(nullptr, nullptr, r);
    const TRect box = lv->ViewportToWindow(r.CheckRect);
    // The point is 3 pixels inside the check rectangle. The click toggles the check without
    // selecting the item.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(box.Left + 3, box.Top + 3));
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(a->Selected()); // a press on the box only checks
    // Clicking the label selects and focuses a, and Space then toggles the focused item's check.
    // The log entries "a+" and "a-" show that Checked() already holds the new state when the event
    // fires.
    click(0);
    QTest::keyClick(lv->widget(), Qt::Key_Space);
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(log, (QStringList{"a+", "a-"}));
}

// Down moves both focus and selection to b. Two Shift+Down presses extend the selection to d from
// b as anchor. Home resets the selection to a, and Ctrl+A selects all.
TEST_F(InputTest, ArrowKeysMoveFocusAndShiftExtends) {
    fill({"a", "b", "c", "d"});
    lv->Selection()->MultiSelect = true;
    click(0);
    QTest::keyClick(lv->widget(), Qt::Key_Down);
    EXPECT_EQ(selected(), "b");
    QTest::keyClick(lv->widget(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(lv->widget(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "b c d");
    QTest::keyClick(lv->widget(), Qt::Key_Home);
    EXPECT_EQ(selected(), "a");
    QTest::keyClick(lv->widget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected(), "a b c d");
    // The owner may take a key first.
    on(lv->OnKeyAction, [](LV*, std::uint16_t& key, vcl::TShiftState&, bool& doDefault) {
        if (key == vcl::VK_END) doDefault = false;
    });
    QTest::keyClick(lv->widget(), Qt::Key_End);
    EXPECT_EQ(lv->Selection()->FocusedItem()->Caption(), "a");
}

// Three edits. The first is accepted with Return. The second is cancelled with Escape, which
// raises no OnItemEdited. The third is refused by the owner through accept=false. The caption
// changes only in the first case, and each OnItemEditEnd reports the caption after that outcome,
// so the first end logs "end renamed".
TEST_F(InputTest, EditAcceptsWithEnterAndCancelsWithEscape) {
    fill({"a", "b"});
    lv->EditManager()->Enabled = true;
    QStringList log;
    on(lv->OnItemEditBegin,
       [&](LV*, TEasyItem* i, int&, bool&) { log << "begin " + i->Caption(); });
    on(lv->OnItemEdited, [&](LV*, TEasyItem*, QVariant& v, bool& accept) {
        log << "edited " + v.toString();
        accept = v.toString() != "refused";
    });
    on(lv->OnItemEditEnd, [&](LV*, TEasyItem* i) { log << "end " + i->Caption(); });
    click(0);
    // F2 begins editing the focused item, and the editor starts with the item's caption.
    QTest::keyClick(lv->widget(), Qt::Key_F2);
    ASSERT_TRUE(lv->EditManager()->Editing());
    EXPECT_EQ(lv->EditManager()->editText(), "a");
    lv->EditManager()->setEditText("renamed");
    // The in-place editor holds the keyboard focus while editing, so Return is sent to it rather
    // than to the list.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(lv->EditManager()->Editing());
    EXPECT_EQ(lv->Items()->Items(0)->Caption(), "renamed");
    lv->Items()->Items(1)->Edit();
    lv->EditManager()->setEditText("lost");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(lv->Items()->Items(1)->Caption(), "b");
    lv->Items()->Items(1)->Edit();
    lv->EditManager()->setEditText("refused");
    lv->EditManager()->EndEdit();
    EXPECT_EQ(lv->Items()->Items(1)->Caption(), "b");
    EXPECT_EQ(log, (QStringList{"begin a", "edited renamed", "end renamed", "begin b", "end b",
                                "begin b", "edited refused", "end b"}));
}

// Edit() does nothing while EditManager is disabled. Once it is enabled, setting allow=false in
// OnItemEditBegin still stops the edit from starting.
TEST_F(InputTest, EditRefusedByTheOwnerOrWhenDisabled) {
    fill({"a"});
    lv->Items()->Items(0)->Edit();
    EXPECT_FALSE(lv->EditManager()->Editing()); // not enabled
    lv->EditManager()->Enabled = true;
    on(lv->OnItemEditBegin, [](LV*, TEasyItem*, int&, bool& allow) { allow = false; });
    lv->Items()->Items(0)->Edit();
    EXPECT_FALSE(lv->EditManager()->Editing());
}

// Deleting the item under edit ends the edit. Item b then moves to index 0.
TEST_F(InputTest, DeletingTheEditedItemEndsTheEdit) {
    fill({"a", "b"});
    lv->EditManager()->Enabled = true;
    lv->Items()->Items(0)->Edit();
    ASSERT_TRUE(lv->EditManager()->Editing());
    lv->Items()->Delete(0);
    EXPECT_FALSE(lv->EditManager()->Editing());
    EXPECT_EQ(lv->Items()->Items(0)->Caption(), "b");
}

// Each key is stamped with an explicit clock value, and gapMs is added after every key. Pauses are
// therefore simulated, and the test never waits.
struct SearchCase {
    const char* name;
    const char* typed;
    qint64 gapMs; // between keys
    const char* hit;
};

// "pause restarts the buffer": c arrives 5000 ms after b, so the buffer starts over as "c" and
// matches cherry instead of searching for "bc". "no match keeps the last hit": "bx" matches
// nothing, so banana found by "b" stays selected. "CH" shows that matching ignores case.
const SearchCase kSearches[] = {
    {"first letter", "b", 0, "banana"},
    {"prefix grows", "bl", 0, "blueberry"},
    {"case does not matter", "CH", 0, "cherry"},
    {"pause restarts the buffer", "bc", 5000, "cherry"},
    {"no match keeps the last hit", "bx", 0, "banana"},
};

class Searches : public InputTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Searches, SelectTheMatch) {
    const SearchCase& c = GetParam();
    fill({"apple", "banana", "blueberry", "cherry"});
    TEasyIncrementalSearchManager* s = lv->IncrementalSearch();
    s->Enabled = true;
    // Start value for the simulated clock passed to HandleChar.
    qint64 now = 1000;
    for (QChar ch : QString::fromLatin1(c.typed)) {
        s->HandleChar(ch, now);
        now += c.gapMs;
    }
    EXPECT_EQ(selected(), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Input, Searches, ::testing::ValuesIn(kSearches), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Typing through the widget goes through the same search as HandleChar. After "z", z3 is selected.
TEST_F(InputTest, TypingSearchesAndTheOwnerMayCompare) {
    fill({"x1", "y2", "z3"});
    lv->IncrementalSearch()->Enabled = true;
    lv->SetFocus();
    vcltest::typeText(lv->widget(), "z");
    EXPECT_EQ(selected(), "z3");
    // The owner compares by the digit instead.
    on(lv->OnIncrementalSearch, [](rtl::TObject* o, const QString& buf, bool& handled, int& r) {
        auto* i = static_cast<TEasyItem*>(o);
        handled = true;
        r = i->Caption().mid(1) == buf.right(1) ? 0 : 1;
    });
    // Clears the buffer so that "2" is not appended to the earlier "z".
    lv->IncrementalSearch()->ResetSearch();
    vcltest::typeText(lv->widget(), "2");
    EXPECT_EQ(selected(), "y2");
}

// stable marks the algorithms whose equal keys the test requires to keep their original order.
// Quick sort is only checked for key order.
struct SortCase {
    const char* name;
    TSortAlgorithm algorithm;
    bool stable;
};

const SortCase kSorts[] = {
    {"quick", TSortAlgorithm::saQuickSort, false},
    {"bubble", TSortAlgorithm::saBubbleSort, true},
    {"merge", TSortAlgorithm::saMergeSort, true},
};

class Sorts : public InputTest, public ::testing::WithParamInterface<SortCase> {};

// 24 items with repeated keys a, b and c. Column 1 records each item's position before sorting, so
// for stable algorithms equal keys must come out with rising positions.
TEST_P(Sorts, ByColumnAndStableWhereSaid) {
    const SortCase& c = GetParam();
    // Column 0 holds the key, column 1 the original position.
    const QStringList keys{"b", "a", "c", "a", "b", "a", "c", "b", "a", "a", "b", "c",
                           "a", "b", "c", "a", "b", "a", "c", "b", "a", "a", "b", "c"};
    lv->BeginUpdate();
    for (int i = 0; i < keys.size(); ++i) {
        TEasyItem* item = lv->Items()->Add();
        item->SetCaption(0, keys[i]);
        item->SetCaption(1, QString::number(i));
    }
    lv->EndUpdate();
    lv->Sort()->Algorithm = c.algorithm;
    int begins = 0, ends = 0;
    on(lv->OnSortBegin, [&](LV*) { ++begins; });
    on(lv->OnSortEnd, [&](LV*) { ++ends; });
    TEasyColumn* col = lv->Header()->Columns()->Columns(0);
    // The sort column is given both by its direction and by FocusedColumn. SortAll must raise
    // exactly one OnSortBegin and one OnSortEnd.
    col->SetSortDirection(TSortDirection::sdAscending);
    lv->Selection()->FocusedColumn = col;
    lv->Sort()->SortAll();
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    QString prevKey;
    int prevPos = -1;
    for (int i = 0; i < lv->Items()->Count(); ++i) {
        TEasyItem* item = lv->Items()->Items(i);
        // After sorting, each item's Index() must match its new place in the list.
        EXPECT_EQ(item->Index(), i);
        const QString key = item->Caption();
        const int pos = item->Captions(1).toInt();
        EXPECT_LE(prevKey, key);
        if (c.stable && key == prevKey) {
            EXPECT_LT(prevPos, pos) << "stable at " << i;
        }
        prevKey = key;
        prevPos = pos;
    }
    // Sorting again in descending order must put a "c" first.
    col->SetSortDirection(TSortDirection::sdDescending);
    lv->Sort()->SortAll();
    EXPECT_EQ(lv->Items()->Items(0)->Caption(), "c");
}

INSTANTIATE_TEST_SUITE_P(Input, Sorts, ::testing::ValuesIn(kSorts),
                         [](const auto& info) { return std::string(info.param.name); });

// With AutoRegroup, SortAll groups items by first letter, ignoring case. "Bravo" and "bee" share
// group B, and the groups are captioned "A", "B" and "D". Within a group the order also ignores
// case, so "bee" comes before "Bravo".
TEST_F(InputTest, OwnerCompareAndAutoGroup) {
    fill({"delta", "alpha", "Bravo", "apple", "bee"});
    lv->SetShowGroupMargins(true);
    lv->Sort()->AutoRegroup = true;
    lv->Sort()->SortAll();
    TEasyGroups* g = lv->Groups();
    ASSERT_EQ(g->Count(), 3);
    EXPECT_EQ(g->Groups(0)->Caption(), "A");
    EXPECT_EQ(g->Groups(1)->Caption(), "B");
    EXPECT_EQ(g->Groups(2)->Caption(), "D");
    EXPECT_EQ(g->Groups(0)->Item(0)->Caption(), "alpha");
    EXPECT_EQ(g->Groups(0)->Item(1)->Caption(), "apple");
    EXPECT_EQ(g->Groups(1)->Item(0)->Caption(), "bee");
    // The owner's comparison: by length, longest first.
    lv->Sort()->AutoRegroup = false;
    on(lv->OnItemCompare,
       [](LV*, TEasyColumn*, TEasyGroup*, TEasyItem* a, TEasyItem* b, bool& doDefault) {
           doDefault = false;
           // A negative result puts a first, so longer captions sort first. In group B, "Bravo"
           // (5) comes before "bee" (3).
           return static_cast<int>(b->Caption().size() - a->Caption().size());
       });
    lv->Sort()->SortAll();
    EXPECT_EQ(g->Groups(1)->Item(0)->Caption(), "Bravo");
}

// y=8 is inside the header row. Each click on "Name" raises OnColumnClick and, with
// AutoSortOnClick, flips the sort direction from ascending to descending and re-sorts the items.
TEST_F(InputTest, HeaderClickSortsDragMovesAndEdgeSizes) {
    fill({"b", "a", "c"});
    TEasyColumn* first = lv->Header()->Columns()->Columns(0);
    TEasyColumn* second = lv->Header()->Columns()->Columns(1);
    first->SetCaption("Name");
    second->SetCaption("Size");
    first->SetAutoSortOnClick(true);
    QStringList clicks;
    on(lv->OnColumnClick, [&](LV*, TMouseButtonEx, TEasyColumn* c) { clicks << c->Caption(); });
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_EQ(clicks, QStringList{"Name"});
    EXPECT_EQ(first->SortDirection(), TSortDirection::sdAscending);
    EXPECT_EQ(lv->Items()->Items(0)->Caption(), "a");
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_EQ(first->SortDirection(), TSortDirection::sdDescending);
    EXPECT_EQ(lv->Items()->Items(0)->Caption(), "c");
    // Size the first column from its right edge.
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(150, 8));
    QTest::mouseMove(vp(), QPoint(180, 8));
    QMouseEvent size(QEvent::MouseMove, QPointF(180, 8), vp()->mapToGlobal(QPointF(180, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp(), &size);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(180, 8));
    EXPECT_EQ(first->Width(), 180);
    // Drag the second column before the first.
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(230, 8));
    QMouseEvent drag(QEvent::MouseMove, QPointF(30, 8), vp()->mapToGlobal(QPointF(30, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp(), &drag);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_EQ(second->Position(), 0);
    EXPECT_EQ(first->Position(), 1);
    EXPECT_EQ(clicks.size(), 2); // neither the sizing nor the drag clicked
    // Texts follow their columns: column 1's cell is now the first one.
    TRectArrayObject r;
    lv->Items()->Items(0)->ItemRectArray(nullptr, nullptr, r);
    EXPECT_EQ(second->DisplayRect().Left, 0);
}

// Moving from a to b logs a's leave before b's enter, and b becomes the hot item.
TEST_F(InputTest, HotTrackTellsEnterAndLeave) {
    fill({"a", "b"});
    lv->HotTrack()->Enabled = true;
    QStringList log;
    on(lv->OnItemHotTrack, [&](LV*, TEasyItem* i, THotTrackState s, TPoint) {
        log << i->Caption() + (s == THotTrackState::hsEnable ? " in" : " out");
    });
    QTest::mouseMove(vp(), at(0));
    QTest::mouseMove(vp(), at(1));
    EXPECT_EQ(log, (QStringList{"a in", "a out", "b in"}));
    EXPECT_EQ(lv->HotTrack()->HotItem(), lv->Items()->Items(1));
}

// A double click on an item raises the list-wide OnDblClick first and the item's OnItemDblClick
// after it.
TEST_F(InputTest, DoubleClickOnItemAndGroupBand) {
    fill({"a"});
    QStringList log;
    on(lv->OnItemDblClick,
       [&](LV*, TMouseButtonEx, TPoint, THitInfoItem h) { log << "item " + h.Item->Caption(); });
    on(lv->OnDblClick, [&](LV*, TMouseButtonEx, TPoint, vcl::TShiftState) { log << "list"; });
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at(0));
    EXPECT_EQ(log, (QStringList{"list", "item a"}));
}

// A click on b's label raises mouse-down, then mouse-up, then click. The click's hit set includes
// htOnLabel because at() aims at the label.
TEST_F(InputTest, ItemClickAndMouseEvents) {
    fill({"a", "b"});
    QStringList log;
    on(lv->OnItemMouseDown,
       [&](LV*, TEasyItem* i, TMouseButtonEx, bool&) { log << "down " + i->Caption(); });
    on(lv->OnItemMouseUp,
       [&](LV*, TEasyItem* i, TMouseButtonEx, bool&) { log << "up " + i->Caption(); });
    on(lv->OnItemClick, [&](LV*, TEasyItem* i, TKeyStates, TItemHitTestInfoSet hit) {
        log << "click " + i->Caption() + (hit.has(TItemHitTestInfo::htOnLabel) ? " label" : "");
    });
    click(1);
    EXPECT_EQ(log, (QStringList{"down b", "up b", "click b label"}));
}

// A drop from another program, as Qt delivers it to the viewport.
bool dropOn(QWidget* w, QMimeData* data) {
    // Both enter and move offer Copy or Link, and the list is expected to choose Link. If the
    // enter event is refused, no move or drop is sent and false is returned. Otherwise the result
    // is whether the drop was accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    if (!enter.isAccepted()) return false;
    EXPECT_EQ(enter.dropAction(), Qt::LinkAction);
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    EXPECT_EQ(move.dropAction(), Qt::LinkAction);
    QDropEvent drop(QPointF(12, 12), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

// Records the local path of each dropped URL, in order, and accepts every drop that reaches
// oleDrop.
class DropList : public TCustomEasyListview {
public:
    using TCustomEasyListview::TCustomEasyListview;
    QStringList received;

protected:
    bool oleDrop(const QMimeData* data) override {
        for (const QUrl& u : data->urls())
            received << u.toLocalFile();
        return true;
    }
};

// Until DragManager is enabled, the list refuses the drag at enter and oleDrop never runs. Once it
// is enabled, both files arrive in the order they were set.
TEST_F(InputTest, DropsReachTheListOnlyWhenAccepted) {
    auto* list = new DropList(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 200, 200);
    vcltest::pump();
    QWidget* viewport = static_cast<QAbstractScrollArea*>(list->widget())->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/b.png")});
    EXPECT_FALSE(dropOn(viewport, &data)); // AcceptOLEDrop off
    EXPECT_TRUE(list->received.isEmpty());
    list->DragManager()->Enabled = true;
    EXPECT_TRUE(dropOn(viewport, &data));
    EXPECT_EQ(list->received, (QStringList{"/tmp/a.jpg", "/tmp/b.png"}));
}

// Ctrl+C, Ctrl+X and Ctrl+V each raise their own event. After the cut, the selected item a is
// marked Cut and the unselected b is not.
TEST_F(InputTest, ClipboardKeysRaiseTheirEvents) {
    fill({"a", "b"});
    lv->Selection()->MultiSelect = true;
    QStringList log;
    on(lv->OnClipboardCopy, [&](LV*, bool& handled) {
        log << "copy";
        handled = true;
    });
    on(lv->OnClipboardCut, [&](LV*, bool&, bool&) { log << "cut"; });
    on(lv->OnClipboardPaste, [&](LV*, bool&) { log << "paste"; });
    click(0);
    QTest::keyClick(lv->widget(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(lv->widget(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(lv->widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(log, (QStringList{"copy", "cut", "paste"}));
    EXPECT_TRUE(lv->Items()->Items(0)->Cut());
    EXPECT_FALSE(lv->Items()->Items(1)->Cut());
}

// OnHintPauseTime shortens the delay to 10 ms, so pumping for 100 ms is enough for the hint to
// appear. OnHintCustomInfo sets the text, and OnHintPopup sees that text and refuses "about b".
TEST_F(InputTest, HintAfterAPauseWithTheOwnersText) {
    fill({"a", "b"});
    lv->SetShowHint(true);
    QStringList log;
    on(lv->OnHintPauseTime, [&](LV*, bool, int& pause) {
        log << "pause";
        pause = 10;
    });
    on(lv->OnHintCustomInfo, [&](LV*, rtl::TObject* target, TEasyHintInfo* info) {
        info->Text = "about " + static_cast<TEasyItem*>(target)->Caption();
    });
    on(lv->OnHintPopup,
       [&](LV*, rtl::TObject*, THintType, TPoint, QString& text, int&, int&, bool& allow) {
           log << text;
           allow = text != "about b";
       });
    QTest::mouseMove(vp(), at(0));
    vcltest::pump(100);
    ASSERT_NE(lv->hintWindow(), nullptr);
    EXPECT_TRUE(lv->hintWindow()->Visible());
    EXPECT_EQ(lv->hintInfo()->Text, "about a");
    // Another item: the hint goes, the next one is refused.
    QTest::mouseMove(vp(), at(1));
    EXPECT_FALSE(lv->hintWindow()->Visible());
    vcltest::pump(100);
    EXPECT_FALSE(lv->hintWindow()->Visible());
    EXPECT_EQ(log, (QStringList{"pause", "about a", "pause", "about b"}));
}

// In custom-draw mode, the Bounds set in OnHintCustomInfo size the window, so its width is 60.
// Grabbing the window paints it, which runs OnHintCustomDraw with a canvas.
TEST_F(InputTest, CustomDrawnHint) {
    fill({"a"});
    lv->HintType = THintType::htCustomDraw;
    bool drawn = false;
    on(lv->OnHintCustomInfo,
       [](LV*, rtl::TObject*, TEasyHintInfo* info) { info->Bounds = vcl::Rect(0, 0, 60, 30); });
    on(lv->OnHintCustomDraw,
       [&](LV*, rtl::TObject*, TEasyHintInfo* info) { drawn = info->Canvas != nullptr; });
    ASSERT_TRUE(lv->ShowItemHint(lv->Items()->Items(0), TPoint{5, 5}));
    vcltest::grab(lv->hintWindow());
    EXPECT_TRUE(drawn);
    EXPECT_EQ(lv->hintWindow()->Width(), 60);
    // Deleting the item the hint belongs to hides the hint.
    lv->Items()->Delete(0); // the hint goes with its item
    EXPECT_FALSE(lv->hintWindow()->Visible());
}

// Painting the list asks the group for its image index and custom size. The 12×12 size shows up as
// the icon rectangle's width in OnGroupImageDraw. Each of the two columns is drawn through
// OnColumnImageDraw.
TEST_F(InputTest, ImagesOfGroupsAndColumnsAreAskedWhenPainted) {
    fill({"a"});
    lv->SetShowGroupMargins(true);
    QStringList log;
    on(lv->OnGroupGetImageIndex, [&](LV*, TEasyGroup*, TImageKind, int& i) {
        log << "group index";
        i = 0;
    });
    on(lv->OnGroupImageDrawIsCustom, [](LV*, TEasyGroup*, bool& custom) { custom = true; });
    on(lv->OnGroupImageGetSize, [](LV*, TEasyGroup*, int& w, int& h) { w = h = 12; });
    on(lv->OnGroupImageDraw,
       [&](LV*, TEasyGroup*, vcl::TCanvas*, const TRectArrayObject& r, TEasyAlphaBlender*) {
           log << QString("group %1").arg(r.IconRect.Width());
       });
    on(lv->OnColumnImageDrawIsCustom, [](LV*, TEasyColumn*, bool& custom) { custom = true; });
    on(lv->OnColumnImageDraw,
       [&](LV*, TEasyColumn* c, vcl::TCanvas*, const TRectArrayObject&, TEasyAlphaBlender*) {
           log << QString("column %1").arg(c->Index());
       });
    vcltest::grab(lv);
    EXPECT_TRUE(log.contains("group index"));
    EXPECT_TRUE(log.contains("group 12"));
    EXPECT_TRUE(log.contains("column 0"));
    EXPECT_TRUE(log.contains("column 1"));
}

// The point is 40 pixels in and 5 down inside the first group's top margin. A right click there
// raises OnGroupContextMenu with that group in the hit info.
TEST_F(InputTest, RightClickOnABandAsksForTheGroupMenu) {
    fill({"a", "b"});
    lv->SetShowGroupMargins(true);
    TEasyGroup* asked = nullptr;
    on(lv->OnGroupContextMenu,
       [&](LV*, THitInfoGroup hit, TPoint, vcl::TPopupMenu*&, bool&) { asked = hit.Group; });
    const TRect band = lv->ViewportToWindow(lv->Groups()->Groups(0)->BoundsRectTopMargin());
    QTest::mouseClick(vp(), Qt::RightButton, {}, QPoint(band.Left + 40, band.Top + 5));
    EXPECT_EQ(asked, lv->Groups()->Groups(0));
}

// Pressing on a and moving with the button held onto c starts an item drag. The drag image is
// requested once with a bitmap, a becomes the drag item and c the drop target. Releasing the
// button ends the drag and clears the drag item.
TEST_F(InputTest, DraggingAnItemAsksForItsImageAndMarksTheDropTarget) {
    fill({"a", "b", "c"});
    lv->DragManager()->Enabled = true;
    int asked = 0;
    on(lv->OnGetDragImage, [&](LV*, vcl::TBitmap* image, TPoint, TPoint&, vcl::TColor&, bool&) {
        asked += image != nullptr;
    });
    QTest::mousePress(vp(), Qt::LeftButton, {}, at(0));
    const QPoint to = at(2);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), vp()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp(), &move);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lv->DragManager()->DragItem(), lv->Items()->Items(0));
    EXPECT_EQ(lv->DragManager()->DropTarget(), lv->Items()->Items(2));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
    EXPECT_EQ(lv->DragManager()->DragItem(), nullptr);
}

} // namespace
