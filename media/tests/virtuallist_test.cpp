// The ID-based virtual list, offscreen: rows by ID and by index, the check
// types and their switches, the radio rule, vetoes and disabled rows, hidden
// rows, columns through their wrappers, drops on rows and a header drag.

#include "platform/vcl/tests/vcltesting.h"

#include "media/virtuallist.h"
#include "platform/rtl/basicaction.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sizeconstraints.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace media;
using vcltest::pump;

namespace {

// Sets an event slot from any callable by wrapping it in the slot type's nested Function type. E
// must have such a type, and F must convert to it.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// The row height in pixels that the clicks and drops assume. With the header hidden, row n spans y
// 20n to 20n+19, so y 25 is row 1 and y 190 lies below three rows.
constexpr int kRow = 20;

// Each test gets a form and a list created with the form as its owner and parent.
class VirtualListTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        // The form at 500x300 and the list at 400x200 leave room for points below the rows.
        form->SetBounds(100, 100, 500, 300);
        list = new TVirtualList(form);
        list->SetBounds(0, 0, 400, 200);
        list->SetParent(form);
    }
    void TearDown() override {
        // Only the form is freed and nulled here; the list was created with the form as its owner.
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Appends the IDs in order with AddItem.
    void fill(std::initializer_list<TItemID> ids) {
        for (TItemID id : ids)
            list->AddItem(id);
    }
    // One letter per row: x checked, o not.
    QString checks() const {
        QString s;
        // Reads every row by index, from 0 up to Count.
        for (TItemIndex i = 0; i < static_cast<TItemIndex>(list->Count()); ++i)
            s += list->CheckedIndex(i) ? u'x' : u'o';
        return s;
    }
    vcl::TForm* form = nullptr;
    TVirtualList* list = nullptr;
};

TEST_F(VirtualListTest, RowsByIDAndByIndex) {
    // A new list has no items.
    EXPECT_TRUE(list->GetItems().empty());
    // AddItem returns the new row's index, and the same ID may be added any number of times.
    EXPECT_EQ(list->AddItem(7), 0u);
    EXPECT_EQ(list->AddItem(7), 1u);
    EXPECT_EQ(list->AddItem(7), 2u);
    // IDToIndex and DeleteItem both take the first row with the ID, index 0 here.
    EXPECT_EQ(list->IDToIndex(7), 0u);
    list->SetSelectedIndex(0, true);
    EXPECT_TRUE(list->DeleteItem(7)); // the first of them
    EXPECT_EQ(list->Count(), 2);
    // The selected row was the one deleted, so nothing stays selected.
    EXPECT_EQ(list->SelectedCount(), 0);

    list->DeleteAllItems();
    fill({10, 20, 30});
    struct Case {
        const char* name;
        std::function<void()> act;
        TIDsArray items;
    };
    // The cases run in order on one list, each starting from the items the previous one left.
    const Case cases[] = {
        {"insert before index 1",
         [&] { EXPECT_EQ(list->InsertItem(1, 15), 1u); },
         {10, 15, 20, 30}},
        {"insert at an index no row has goes first",
         [&] { EXPECT_EQ(list->InsertItem(99, 5), 0u); },
         {5, 10, 15, 20, 30}},
        {"delete by index", [&] { EXPECT_TRUE(list->DeleteIndex(2)); }, {5, 10, 20, 30}},
        {"delete a missing index", [&] { EXPECT_FALSE(list->DeleteIndex(4)); }, {5, 10, 20, 30}},
        {"delete a missing ID", [&] { EXPECT_FALSE(list->DeleteItem(99)); }, {5, 10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(list->GetItems(), c.items);
    }
    // A missing ID gives NoItemIndex, and an index equal to Count gives ID -1.
    EXPECT_EQ(list->IDToIndex(99), NoItemIndex);
    EXPECT_EQ(list->IndexToID(static_cast<TItemIndex>(list->Count())), -1);
    EXPECT_EQ(list->IndexToID(1), 10);
    // The indexes of all rows, in order.
    EXPECT_EQ(list->GetItemIndexes(), (TIndexesArray{0, 1, 2, 3}));
    // A state of a row that is not there reads False and writes nothing.
    list->SetSelectedID(99, true);
    EXPECT_FALSE(list->SelectedID(99));
    EXPECT_EQ(list->SelectedCount(), 0);
}

TEST_F(VirtualListTest, CheckTypesFollowTheSwitches) {
    fill({1, 2, 3});
    // Without check support, rows report ctNone and csUncheckedNormal.
    EXPECT_EQ(list->CheckState(list->nodeOfIndex(0)), vtree::TCheckState::csUncheckedNormal);
    EXPECT_EQ(list->CheckType(list->nodeOfIndex(0)), vtree::TCheckType::ctNone);
    // Turning support on gives every row a check box, including one inserted afterwards. ID 9 goes
    // to index 0, so the order becomes 9, 1, 2, 3.
    list->SetCheckSupport(true);
    list->InsertItem(0, 9);
    for (TItemIndex i = 0; i < 4; ++i)
        EXPECT_EQ(list->CheckType(list->nodeOfIndex(i)), vtree::TCheckType::ctCheckBox) << i;
    list->SetCheckedID(1, true);
    list->SetCheckedID(3, true);
    // IDs 1 and 3 sit at indexes 1 and 3.
    EXPECT_EQ(checks(), QStringLiteral("oxox"));
    // Switching to radio buttons changes every row's type and clears all checks.
    list->SetRadioButtons(true);
    for (TItemIndex i = 0; i < 4; ++i)
        EXPECT_EQ(list->CheckType(list->nodeOfIndex(i)), vtree::TCheckType::ctRadioButton) << i;
    EXPECT_EQ(checks(), QStringLiteral("oooo"));
    EXPECT_EQ(list->CheckedCount(), 0);
    // Turning support off gives ctNone again, also to rows added later.
    list->SetCheckSupport(false);
    EXPECT_EQ(list->CheckType(list->nodeOfIndex(2)), vtree::TCheckType::ctNone);
    EXPECT_EQ(list->AddItem(4), 4u);
    EXPECT_EQ(list->CheckType(list->nodeOfIndex(4)), vtree::TCheckType::ctNone);
}

// Each case builds fresh rows from its "before" letters, then applies one bulk method through a
// member pointer.
TEST_F(VirtualListTest, BulkChecksAndTheRadioRule) {
    struct Case {
        const char* name;
        bool radio;
        const char* before;
        // A pointer to a TVirtualList member that takes no arguments.
        void (TVirtualList::*act)();
        const char* after;
    };
    const Case cases[] = {
        {"invert boxes", false, "xox", &TVirtualList::InvertChecked, "oxo"},
        {"check all boxes", false, "oxo", &TVirtualList::CheckAll, "xxx"},
        {"uncheck all", false, "xxo", &TVirtualList::UncheckAll, "ooo"},
        // Radio buttons are written the same way: every row.
        {"check all radio buttons", true, "oox", &TVirtualList::CheckAll, "xxx"},
        {"invert radio buttons", true, "oxo", &TVirtualList::InvertChecked, "xox"},
        {"uncheck all radio buttons", true, "xxo", &TVirtualList::UncheckAll, "ooo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->DeleteAllItems();
        list->SetCheckSupport(true);
        list->SetRadioButtons(c.radio);
        int events = 0;
        // The counter is set before the rows are filled, so it would also count events from the
        // SetCheckStateQuiet writes. The final 0 shows that neither those writes nor the bulk
        // method raised OnChecked.
        on(list->OnChecked, [&](vtree::TBaseVirtualTree*, vtree::PVirtualNode) { ++events; });
        for (int i = 0; c.before[i]; ++i) {
            list->AddItem(i);
            if (c.before[i] == 'x')
                list->SetCheckStateQuiet(list->nodeOfIndex(static_cast<TItemIndex>(i)),
                                         vtree::TCheckState::csCheckedNormal);
        }
        (list->*c.act)();
        EXPECT_EQ(checks(), QString::fromLatin1(c.after));
        EXPECT_EQ(events, 0); // direct writes, no check events
    }
}

TEST_F(VirtualListTest, WritesByIDRespectVetoesAndDisabledRows) {
    list->SetCheckSupport(true);
    fill({4, 5, 6});
    // Row 5 is disabled; the enabled lists and counts skip it.
    list->SetEnabledID(5, false);
    EXPECT_FALSE(list->EnabledID(5));
    EXPECT_TRUE(list->EnabledID(4));
    EXPECT_EQ(list->GetEnabledItems(), (TIDsArray{4, 6}));
    EXPECT_EQ(list->EnabledCount(), 2);
    list->SetCheckedID(5, true); // disabled: stays
    EXPECT_FALSE(list->CheckedID(5));
    bool veto = true;
    // OnChecking vetoes the write by setting allowed to false while veto is true.
    on(list->OnChecking, [&](vtree::TBaseVirtualTree*, vtree::PVirtualNode, vtree::TCheckState&,
                             bool& allowed) { allowed = !veto; });
    // Index 2 is ID 6.
    list->SetCheckedIndex(2, true);
    EXPECT_FALSE(list->CheckedID(6));
    veto = false;
    list->SetCheckedIndex(2, true);
    EXPECT_TRUE(list->CheckedID(6));
    EXPECT_EQ(list->GetCheckedItems(), (TIDsArray{6}));
    EXPECT_EQ(list->GetCheckedItemIndexes(), (TIndexesArray{2}));
    list->SetCheckedID(6, false);
    EXPECT_EQ(list->CheckedCount(), 0);
    // Radio rows checked one by one keep one.
    list->SetRadioButtons(true);
    // Checked one by one, radio rows keep only the last: checking 6 after 4 leaves 4 unchecked.
    // The bulk writes, by contrast, can check them all.
    list->SetCheckedID(4, true);
    list->SetCheckedID(6, true);
    EXPECT_EQ(checks(), QStringLiteral("oox"));
}

TEST_F(VirtualListTest, HiddenRowsAndSelections) {
    fill({1, 2, 3, 4});
    // Hiding one row by ID 2 and one by index 3 (ID 4).
    list->SetVisibleID(2, false);
    list->SetVisibleIndex(3, false);
    EXPECT_FALSE(list->VisibleID(4));
    EXPECT_EQ(list->GetVisibleItems(), (TIDsArray{1, 3}));
    EXPECT_EQ(list->GetVisibleItemIndexes(), (TIndexesArray{0, 2}));
    EXPECT_EQ(list->VisibleCount(), 2);
    list->SelectAll(); // hidden ones too
    EXPECT_EQ(list->GetSelectedItems(), (TIDsArray{1, 2, 3, 4}));
    list->UnselectAll();
    EXPECT_EQ(list->SelectedCount(), 0);
    list->SetSelectedIndex(0, true);
    // Inverting after selecting index 0 selects indexes 1 to 3, hidden rows included.
    list->InvertSelection();
    EXPECT_EQ(list->GetSelectedItemIndexes(), (TIndexesArray{1, 2, 3}));
    // Removes the hidden IDs 2 and 4, leaving 1 and 3.
    list->DeleteHideItems();
    EXPECT_EQ(list->GetItems(), (TIDsArray{1, 3}));
    // ID 3 was still selected from the inversion, so only 1 is left.
    list->DeleteSelectedItems();
    EXPECT_EQ(list->GetItems(), (TIDsArray{1}));
    list->SetCheckSupport(true);
    fill({8, 9});
    // CheckAll checks 1, 8 and 9, and 9 is then unchecked, so deleting the checked rows leaves
    // only 9.
    list->CheckAll();
    list->SetCheckedID(9, false);
    list->DeleteCheckedItems();
    EXPECT_EQ(list->GetItems(), (TIDsArray{9}));
}

TEST_F(VirtualListTest, MultiSelectOffSelectsOnRightClick) {
    fill({1, 2, 3});
    form->Show();
    pump();
    // With multi-select on, a right click on row 1 selects nothing.
    QTest::mouseClick(list->widget(), Qt::RightButton, {}, QPoint(50, kRow + 5));
    pump();
    EXPECT_EQ(list->SelectedCount(), 0);
    list->SetMultiSelect(false);
    EXPECT_FALSE(list->MultiSelect());
    // With it off, the same right click selects the row under the pointer, ID 2.
    QTest::mouseClick(list->widget(), Qt::RightButton, {}, QPoint(50, kRow + 5));
    pump();
    EXPECT_EQ(list->GetSelectedItems(), (TIDsArray{2}));
    EXPECT_EQ(list->GetItemAt(50, kRow + 5), 2);
    // y 190 is below the three rows, so there is no index and the ID is -1.
    EXPECT_EQ(list->GetIndexAt(50, 190), NoItemIndex);
    EXPECT_EQ(list->GetItemAt(50, 190), -1);
}

TEST_F(VirtualListTest, ChangesTellTheRowsIDAndIndex) {
    fill({5, 6});
    std::vector<std::pair<TItemID, TItemIndex>> told;
    on(list->OnChangeItem,
       [&](TVirtualList*, TItemID id, TItemIndex index) { told.emplace_back(id, index); });
    // Selecting by ID raises OnChangeItem once, with the row's ID 6 and its index 1.
    list->SetSelectedID(6, true);
    EXPECT_EQ(told, (std::vector<std::pair<TItemID, TItemIndex>>{{6, 1}}));
}

TEST_F(VirtualListTest, ColumnsThroughTheirWrappers) {
    TVirtualHeader* h = list->Header();
    // The header wrapper is made once, and the same pointer comes back on each call.
    EXPECT_EQ(list->Header(), h);
    // The header starts hidden.
    EXPECT_FALSE(h->Visible());
    // The argument is the column's ID, as ColumnFromID(200) shows.
    TVirtualColumn* a = h->AddColumn(100);
    TVirtualColumn* b = h->AddColumn(200);
    // Inserting at collection index 0 moves a to index 1 and b to index 2.
    TVirtualColumn* c = h->InsertColumn(0, 300);
    EXPECT_EQ(h->ColumnCount(), 3u);
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(h->ColumnFromIndex(2), b);
    EXPECT_EQ(h->ColumnFromID(200), b);
    // Collection index and display position differ: c takes index 0 but shows last, so positions 0
    // and 2 hold a and c.
    EXPECT_EQ(h->ColumnFromPosition(0), a); // inserted at index 0, shown last
    EXPECT_EQ(h->ColumnFromPosition(2), c);
    EXPECT_EQ(h->ColumnFromID(999), nullptr);
    EXPECT_EQ(b->Header(), h);
    EXPECT_EQ(b->List(), list);
    b->SetVisible(false);
    c->SetEnabled(false);
    // The column lists follow display position: a (position 0) comes before c (position 2).
    EXPECT_EQ(h->GetVisibleColumns(), (TVirtualColumnArray{a, c}));
    EXPECT_EQ(h->GetHideColumns(), (TVirtualColumnArray{b}));
    EXPECT_EQ(h->GetDisabledColumns(), (TVirtualColumnArray{c}));
    EXPECT_EQ(h->GetEnabledColumns(), (TVirtualColumnArray{a, b}));
    h->SetDraggable(false);
    EXPECT_FALSE(h->Draggable());
    EXPECT_FALSE(list->vtree::TBaseVirtualTree::Header()->Options().has(
        vtree::TVTHeaderOption::hoRestrictDrag));
    // The caption and width set through the wrapper reach the tree's own column at collection
    // index 1.
    a->SetCaption(QStringLiteral("Имя"));
    a->SetWidth(120);
    EXPECT_EQ(list->vtree::TBaseVirtualTree::Header()->Column(1)->Text(), QStringLiteral("Имя"));
    EXPECT_EQ(a->Width(), 120u);
    // Deleting ID 300 shifts a back to index 0.
    EXPECT_TRUE(h->DeleteColumnFromID(300));
    EXPECT_EQ(a->Index(), 0);
    // A null column, or an index no column has, deletes nothing and gives false.
    EXPECT_FALSE(h->DeleteColumn(nullptr));
    EXPECT_FALSE(h->DeleteColumnFromIndex(7));
    // Index 1 is b.
    EXPECT_TRUE(h->DeleteColumnFromIndex(1));
    EXPECT_EQ(h->ColumnCount(), 1u);
    h->DeleteAllColumns();
    EXPECT_EQ(h->ColumnCount(), 0u);
    EXPECT_EQ(h->ColumnFromIndex(0), nullptr);
}

TEST_F(VirtualListTest, TheHeaderMenuComesAndGoes) {
    TVirtualHeader* h = list->Header();
    h->AddColumn(1)->SetCaption(QStringLiteral("A"));
    h->AddColumn(2)->SetCaption(QStringLiteral("B"));
    EXPECT_FALSE(list->HeaderMenuSupport());
    // Turning support on gives the tree's header a popup menu owned by the list; turning it off
    // leaves the header with none.
    list->SetHeaderMenuSupport(true);
    EXPECT_TRUE(list->HeaderMenuSupport());
    vcl::TPopupMenu* menu = list->vtree::TBaseVirtualTree::Header()->PopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Owner(), list);
    list->SetHeaderMenuSupport(false);
    EXPECT_EQ(list->vtree::TBaseVirtualTree::Header()->PopupMenu(), nullptr);
    EXPECT_FALSE(list->HeaderMenuSupport());
}

// A file drag to a point of the list; whether it was entered and dropped.
std::pair<bool, bool> dragFiles(QWidget* w, QPoint at, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    // Copy and link are offered; a list that takes the drag is expected to choose link.
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    // A refused enter ends the drag without sending a move or a drop.
    if (!enter.isAccepted()) return {false, false};
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    // The first value says whether the enter chose LinkAction; the second, whether the drop was
    // accepted.
    return {enter.dropAction() == Qt::LinkAction, drop.isAccepted()};
}

TEST_F(VirtualListTest, DropsOnARowAndOnEmptySpace) {
    fill({11, 22, 33});
    form->Show();
    pump();
    // Without OnDropFiles the list refuses the drag.
    EXPECT_FALSE(dragFiles(list->widget(), QPoint(50, 5), {QStringLiteral("/tmp/a")}).first);
    struct Drop {
        TItemID id;
        TItemIndex index;
        QStringList files;
        TItemID focused; // while the handler runs
    };
    std::vector<Drop> drops;
    // The handler records the target's ID and index, the names, and the ID of the row focused
    // while it runs.
    on(list->OnDropFiles,
       [&](TVirtualList* l, TItemID id, TItemIndex index, rtl::TWideStringList* files) {
           QStringList names;
           for (int i = 0; i < files->Count(); ++i)
               names << files->Get(i);
           drops.push_back({id, index, names, l->idOf(l->FocusedNode())});
       });
    struct Case {
        const char* name;
        int y;
        TItemID id;
        TItemIndex index;
        TItemID focusedAfter;
    };
    // Each y is the middle of a row: 30 is row 1 and 50 is row 2, while 150 lies below the rows.
    const Case cases[] = {
        {"on the second row", kRow + kRow / 2, 22, 1, 33},
        {"on the last row", 2 * kRow + kRow / 2, 33, 2, 33},
        {"below the rows", 150, -1, NoItemIndex, 11},
    };
    // The cases share one list, so each starts with the focus the previous case left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drops.clear();
        const auto [linked, dropped] =
            dragFiles(list->widget(), QPoint(50, c.y),
                      {QStringLiteral("/tmp/a b"), QStringLiteral("/tmp/c")});
        EXPECT_TRUE(linked);
        EXPECT_TRUE(dropped);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].id, c.id);
        EXPECT_EQ(drops[0].index, c.index);
        EXPECT_EQ(drops[0].files,
                  (QStringList{QStringLiteral("/tmp/a b"), QStringLiteral("/tmp/c")}));
        // While the handler runs, the focused row is the target row, and none (ID -1) for a drop
        // below the rows.
        EXPECT_EQ(drops[0].focused, c.id);
        // After the handler, focus is where each case lists it: 33 after the two row drops, 11
        // after the drop below the rows.
        EXPECT_EQ(list->idOf(list->FocusedNode()), c.focusedAfter);
    }
    // Turning support off makes the list refuse the drag even with a handler set.
    list->SetDropFilesSupport(false);
    pump();
    EXPECT_FALSE(list->DropFilesSupport());
    EXPECT_FALSE(dragFiles(list->widget(), QPoint(50, 5), {QStringLiteral("/tmp/a")}).first);
}

// The handlers are asked by display position; a handler that looks the
// column up by position keeps each text under its caption after a drag.
TEST_F(VirtualListTest, TextsAreAskedByDisplayPosition) {
    TVirtualHeader* h = list->Header();
    // IDs 10, 20 and 30, each 100 wide, so the positions span x 0-99, 100-199 and 200-299.
    for (TColID id : {10, 20, 30})
        h->AddColumn(id)->SetWidth(100);
    h->SetVisible(true);
    fill({1});
    // An image list is set so that painting also asks for images; it is created with the form as
    // owner.
    auto* icons = new vcl::TCustomImageList(form);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    icons->addImage(red);
    list->SetImages(icons);
    std::vector<TColIndex> asked, images;
    // The handler turns the position it is given into a column ID through ColumnFromPosition.
    on(list->OnGetItemText, [&](TVirtualList*, TColIndex column, TItemID, TItemIndex, QString& t) {
        asked.push_back(column);
        t = QStringLiteral("c%1").arg(h->ColumnFromPosition(column)->ID);
    });
    on(list->OnGetItemImageIndex, [&](TVirtualList*, TColIndex column, TItemID, TItemIndex) {
        images.push_back(column);
        // -1 means no image; the handler only records which column it was asked for.
        return -1;
    });
    form->Show();
    pump();
    // Drag the first column's caption over the third one.
    QWidget* w = list->widget();
    // The press is in the first column's caption (x 50) and the release over the third (x 250).
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(w, QPoint(120, 10));
    QTest::mouseMove(w, QPoint(250, 10));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(250, 10));
    pump();
    // Column 10 now shows at position 2.
    EXPECT_EQ(h->ColumnFromPosition(2)->ID, 10);
    // Cleared so that only the paint done by grab() is recorded.
    asked.clear();
    images.clear();
    (void)w->grab();
    // Painted left to right: the cells of collection indexes 1, 2, 0 ask
    // for positions 0, 1, 2.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(std::vector<TColIndex>(asked.begin(), asked.begin() + 3),
              (std::vector<TColIndex>{0, 1, 2}));
    ASSERT_GE(images.size(), 3u);
    EXPECT_EQ(std::vector<TColIndex>(images.begin(), images.begin() + 3),
              (std::vector<TColIndex>{0, 1, 2}));
    // Collection index 0 now shows at position 2: its text is its own.
    EXPECT_EQ(list->Text(list->nodeOfIndex(0), 0), QStringLiteral("c10"));
}

// Each of the tree settings a script reaches on the list (the common
// control properties) reads back what was written.
TEST_F(VirtualListTest, TheCommonTreePropertiesAreTheLists) {
    // Both are created with the form as owner, to be written into the list's PopupMenu and Images.
    auto* menu = new vcl::TPopupMenu(form);
    auto* images = new vcl::TCustomImageList(form);
    // Every check adds one here, and the total is compared at the end.
    int checked = 0;
// Writes through Set<name>, reads back through <name>(), and compares with ==.
#define KS_ROUND_TRIP(name, value)                                                                 \
    do {                                                                                           \
        SCOPED_TRACE(#name);                                                                       \
        list->Set##name(value);                                                                    \
        EXPECT_TRUE(list->name() == (value));                                                      \
        ++checked;                                                                                 \
    } while (0)
// Sets a handler that does nothing, built through the event type's Function, and checks that the
// slot reads as set.
#define KS_EVENT(name, type)                                                                       \
    do {                                                                                           \
        SCOPED_TRACE(#name);                                                                       \
        list->Set##name(type(typename type::Function([](auto...) {})));                            \
        EXPECT_TRUE(static_cast<bool>(list->name()));                                              \
        ++checked;                                                                                 \
    } while (0)
    using namespace vcl;
    // The list starts with no action.
    EXPECT_EQ(list->Action(), nullptr);
    ++checked;
    KS_ROUND_TRIP(Align, TAlign::alClient);
    KS_ROUND_TRIP(Alignment, TAlignment::taCenter);
    KS_ROUND_TRIP(Anchors, TAnchors{TAnchorKind::akLeft});
    KS_ROUND_TRIP(BiDiMode, TBiDiMode::bdRightToLeft);
    KS_ROUND_TRIP(BevelEdges, TBevelEdges{TBevelEdge::beTop});
    KS_ROUND_TRIP(BevelInner, TBevelCut::bvRaised);
    KS_ROUND_TRIP(BevelKind, TBevelKind::bkFlat);
    KS_ROUND_TRIP(BevelOuter, TBevelCut::bvLowered);
    KS_ROUND_TRIP(BevelWidth, 3);
    KS_ROUND_TRIP(BorderStyle, TBorderStyle::bsSingle);
    KS_ROUND_TRIP(BorderWidth, 2);
    EXPECT_NE(list->Canvas(), nullptr);
    ++checked;
    KS_ROUND_TRIP(Color, clInfoBk);
    EXPECT_NE(list->Constraints(), nullptr);
    ++checked;
    KS_ROUND_TRIP(Ctl3D, false);
    KS_ROUND_TRIP(DragCursor, crHandPoint);
    KS_ROUND_TRIP(DragKind, TDragKind::dkDock);
    KS_ROUND_TRIP(DragMode, TDragMode::dmAutomatic);
    KS_ROUND_TRIP(Enabled, false);
    // Turns the list back on after the Enabled round trip.
    list->SetEnabled(true);
    EXPECT_NE(list->Font(), nullptr);
    ++checked;
    KS_ROUND_TRIP(Images, images);
    KS_ROUND_TRIP(ParentBiDiMode, false);
    KS_ROUND_TRIP(ParentColor, true);
    KS_ROUND_TRIP(ParentCtl3D, false);
    KS_ROUND_TRIP(ParentFont, true);
    KS_ROUND_TRIP(ParentShowHint, false);
    KS_ROUND_TRIP(PopupMenu, menu);
    KS_ROUND_TRIP(ShowHint, true);
    KS_ROUND_TRIP(TabOrder, 0);
    KS_ROUND_TRIP(TabStop, false);
    KS_ROUND_TRIP(Visible, false);
    KS_ROUND_TRIP(AccessibleName, QStringLiteral("Список"));
    EXPECT_NE(list->Background(), nullptr);
    ++checked;
    KS_ROUND_TRIP(BackgroundOffsetX, 5);
    KS_ROUND_TRIP(BackgroundOffsetY, -3);
    KS_ROUND_TRIP(ChangeDelay, 100);
    KS_ROUND_TRIP(DefaultNodeHeight, 24);
    // ItemHeight reads the DefaultNodeHeight just written, 24.
    EXPECT_EQ(list->ItemHeight(), 24u);
    KS_ROUND_TRIP(Indent, 7);
    KS_ROUND_TRIP(Margin, 6);
    KS_ROUND_TRIP(TextMargin, 5);
    KS_EVENT(OnContextPopup, TContextPopupEvent);
    KS_EVENT(OnDblClick, rtl::TNotifyEvent);
    KS_EVENT(OnEnter, rtl::TNotifyEvent);
    KS_EVENT(OnExit, rtl::TNotifyEvent);
    KS_EVENT(OnKeyDown, TKeyEvent);
    KS_EVENT(OnKeyPress, TKeyPressEvent);
    KS_EVENT(OnKeyUp, TKeyEvent);
    KS_EVENT(OnMouseDown, TMouseEvent);
    KS_EVENT(OnMouseMove, TMouseMoveEvent);
    KS_EVENT(OnMouseUp, TMouseEvent);
    KS_EVENT(OnMouseWheel, TMouseWheelEvent);
    KS_EVENT(OnResize, rtl::TNotifyEvent);
#undef KS_ROUND_TRIP
#undef KS_EVENT
    // Each macro use and each bare check adds one to the count, so a property dropped from the
    // list changes the total of 53.
    EXPECT_EQ(checked, 53);
}

} // namespace
