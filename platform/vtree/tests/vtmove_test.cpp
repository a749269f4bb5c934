// What the lists built on the trees lean on: nodes moved with their records,
// indexes that follow, columns by index and by position, the column chooser,
// icons in any column, and drops from other programs on a row.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vtree/virtualstringtree.h"
#include "platform/vtree/vtheaderpopup.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace vtree;
using vcltest::pump;

namespace {

// Wraps the lambda in the slot's Function type and stores it, replacing any earlier handler.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// The header is not made visible in these tests, so the rows start at y 0 and row r spans y 18·r
// to 18·(r+1).
constexpr int kRow = 18;

// Each test gets a 400×200 tree without columns on a fresh form; every node's data is a QString
// holding its name.
class ListTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(100, 100, 500, 300);
        tree = new TVirtualStringTree(form);
        tree->SetBounds(0, 0, 400, 200);
        tree->SetParent(form);
        tree->SetNodeDataType<QString>();
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    PVirtualNode add(PVirtualNode parent, const char* name) {
        PVirtualNode n = tree->AddChild(parent);
        *tree->GetNodeData<QString>(n) = QString::fromLatin1(name);
        return n;
    }
    // Returns the first node in tree order whose data equals the name, or a null node if none
    // does.
    PVirtualNode find(const char* name) const {
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            if (*tree->GetNodeData<QString>(n) == QLatin1String(name)) return n;
        return {};
    }
    // The tree in order, children in brackets: "a b[c d] e".
    QString shape(PVirtualNode parent = {}) const {
        QStringList parts;
        for (PVirtualNode n = tree->GetFirstChild(parent); n; n = tree->GetNextSibling(n)) {
            QString s = *tree->GetNodeData<QString>(n);
            if (tree->ChildCount(n)) s += u'[' + shape(n) + u']';
            parts << s;
        }
        return parts.join(u' ');
    }
    QString indexes() const {
        QStringList parts;
        for (PVirtualNode n = tree->GetFirstChild({}); n; n = tree->GetNextSibling(n))
            parts << QString::number(tree->NodeIndex(n));
        return parts.join(u' ');
    }
    vcl::TForm* form = nullptr;
    TVirtualStringTree* tree = nullptr;
};

TEST_F(ListTest, MovesTakeTheSubtreeAndTheIndexesFollow) {
    struct Case {
        const char* name;
        const char* source;
        const char* target; // nullptr: the top level
        TVTNodeAttachMode mode;
        const char* shape;
    };
    // Moving b after a, which it already follows, leaves the order as it was; moving b after e
    // carries its children c and d with it.
    const Case cases[] = {
        {"before", "e", "a", TVTNodeAttachMode::amInsertBefore, "e a b[c d]"},
        {"after", "a", "e", TVTNodeAttachMode::amInsertAfter, "b[c d] e a"},
        {"after its own neighbour stays", "b", "a", TVTNodeAttachMode::amInsertAfter, "a b[c d] e"},
        {"first child", "e", "b", TVTNodeAttachMode::amAddChildFirst, "a b[e c d]"},
        {"last child", "a", "b", TVTNodeAttachMode::amAddChildLast, "b[c d a] e"},
        {"out of a parent to the top", "d", nullptr, TVTNodeAttachMode::amAddChildLast,
         "a b[c] e d"},
        {"a parent with its children", "b", "e", TVTNodeAttachMode::amInsertAfter, "a e b[c d]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same tree: a, b with children c and d, and e.
        tree->Clear();
        add({}, "a");
        const PVirtualNode b = add({}, "b");
        add(b, "c");
        add(b, "d");
        add({}, "e");
        // Every node is expanded, so all five nodes count as visible rows wherever they are moved.
        tree->FullExpand();
        const PVirtualNode source = find(c.source);
        // The source is selected before the move so the check after the move shows that the
        // selection went with it.
        tree->SetSelected(source, true);
        // A null target with amAddChildLast puts the node at the end of the top level.
        tree->MoveTo(source, c.target ? find(c.target) : PVirtualNode{}, c.mode);
        EXPECT_EQ(shape(), QString::fromLatin1(c.shape));
        // The record and the selection went with the node.
        EXPECT_TRUE(tree->IsValidNode(source));
        EXPECT_TRUE(tree->Selected(source));
        QStringList expected;
        // When d leaves b there are four top-level nodes, so the expected indexes run 0 to 3.
        for (std::uint32_t i = 0; i < tree->RootNodeCount(); ++i)
            expected << QString::number(i);
        EXPECT_EQ(indexes(), expected.join(u' '));
        // The rows follow the new order.
        std::uint32_t rows = 0;
        for (PVirtualNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n))
            ++rows;
        EXPECT_EQ(rows, 5u);
    }
    const PVirtualNode b = find("b");
    // After the last case the tree reads "a e b[c d]"; moving b under its own child c throws and
    // leaves that shape unchanged.
    EXPECT_THROW(tree->MoveTo(b, find("c"), TVTNodeAttachMode::amAddChildLast), EVirtualTreeError);
    EXPECT_EQ(shape(), QStringLiteral("a e b[c d]"));
}

TEST_F(ListTest, IndexesStayRightThroughInsertsAndDeletes) {
    for (const char* n : {"a", "b", "c", "d"})
        add({}, n);
    EXPECT_EQ(tree->NodeIndex(find("d")), 3u);
    // InsertNode before a adds a new top-level node at index 0, so a moves to 1 and d to 4.
    tree->InsertNode(find("a"), TVTNodeAttachMode::amInsertBefore);
    EXPECT_EQ(tree->NodeIndex(find("a")), 1u);
    EXPECT_EQ(tree->NodeIndex(find("d")), 4u);
    // With b gone the order is the new node, a, c, d, so c is at 2.
    tree->DeleteNode(find("b"));
    EXPECT_EQ(tree->NodeIndex(find("c")), 2u);
    const PVirtualNode e = add({}, "e");
    EXPECT_EQ(tree->NodeIndex(e), 4u);
    // Whatever the sort puts where, the indexes are numbered again from 0 in the new order.
    tree->Sort({}, NoColumn, true);
    EXPECT_EQ(indexes(), QStringLiteral("0 1 2 3 4"));
}

TEST_F(ListTest, ColumnsByIndexAndByPosition) {
    TVTHeader* h = tree->Header();
    for (const char* caption : {"A", "B", "C", "D"})
        h->AddColumn()->SetText(QString::fromLatin1(caption));
    // Column index 3 moves to display position 0: D A B C by position, while the indexes stay A B
    // C D.
    h->MoveColumn(3, 0); // D A B C
    EXPECT_EQ(h->ColumnFromPosition(0), 3);
    EXPECT_EQ(h->ColumnFromPosition(1), 0);
    // There are only four positions, 0 to 3, so position 4 has no column.
    EXPECT_EQ(h->ColumnFromPosition(4), -1);
    // Main is C (index 2) and sort is B (index 1), and both are checked again after the indexes
    // change.
    h->SetMainColumn(2);
    h->SetSortColumn(1);
    // Moving B to index 3 in the collection keeps every display position.
    h->Column(1)->SetIndex(3); // indexes: A C D B
    const auto captions = [&] {
        QStringList byIndex, byPosition;
        for (int i = 0; i < h->ColumnCount(); ++i)
            byIndex << h->Column(i)->Text();
        for (TColumnIndex i : h->ColumnsByPosition())
            byPosition << h->Column(i)->Text();
        return byIndex.join(QString()) + u'/' + byPosition.join(QString());
    };
    EXPECT_EQ(captions(), QStringLiteral("ACDB/DABC"));
    EXPECT_EQ(h->Column(h->MainColumn())->Text(), QStringLiteral("C"));
    EXPECT_EQ(h->Column(h->SortColumn())->Text(), QStringLiteral("B"));
    // Deleting closes the gaps in both orders; the sort column goes with it.
    h->DeleteColumn(3);
    EXPECT_EQ(captions(), QStringLiteral("ACD/DAC"));
    EXPECT_EQ(h->SortColumn(), -1);
    EXPECT_EQ(h->Column(h->MainColumn())->Text(), QStringLiteral("C"));
    // After the delete every column's Index matches its slot and its Position maps back to it.
    for (int i = 0; i < h->ColumnCount(); ++i) {
        EXPECT_EQ(h->Column(i)->Index(), i);
        EXPECT_EQ(h->ColumnFromPosition(h->Column(i)->Position()), i);
    }
}

TEST_F(ListTest, TheColumnChooserListsTheColumnsAndKeepsOne) {
    TVTHeader* h = tree->Header();
    for (const char* caption : {"A", "B", "C"})
        h->AddColumn()->SetText(QString::fromLatin1(caption));
    // Column 2 moves to position 0, so by position the order is C A B.
    h->MoveColumn(2, 0);
    // The popup is created on the form; it is freed explicitly at the end of the test.
    auto* menu = new TVTHeaderPopupMenu(form);
    std::vector<std::pair<int, bool>> changes;
    on(menu->OnColumnChange,
       [&](TBaseVirtualTree*, TColumnIndex c, bool visible) { changes.emplace_back(c, visible); });
    const auto captions = [&] {
        QString s;
        for (int i = 0; i < menu->Items()->Count(); ++i)
            s += menu->Items()->Items(i)->Caption() +
                 (menu->Items()->Items(i)->Checked() ? QString() : QStringLiteral("-"));
        return s;
    };
    // By default the items follow the display positions, so they read C A B.
    menu->RefreshItems(tree);
    EXPECT_EQ(captions(), QStringLiteral("CAB"));
    // poOriginalOrder lists the items by collection index instead.
    menu->SetOptions({TVTHeaderPopupOption::poOriginalOrder});
    menu->RefreshItems(tree);
    EXPECT_EQ(captions(), QStringLiteral("ABC"));
    // Each click hides one column, and RefreshItems rebuilds the items so their check marks show
    // the new state; "-" marks a hidden column.
    menu->Items()->Items(0)->Click();
    menu->RefreshItems(tree);
    menu->Items()->Items(1)->Click();
    menu->RefreshItems(tree);
    EXPECT_EQ(captions(), QStringLiteral("A-B-C"));
    // The last one shown stays, and its entry cannot be chosen.
    EXPECT_FALSE(menu->Items()->Items(2)->Enabled());
    // Clicking the disabled entry of the last shown column leaves it visible and adds no
    // OnColumnChange call.
    menu->Items()->Items(2)->Click();
    EXPECT_TRUE(h->Column(2)->Visible());
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}}));
    // A right click on the header pops it up for this tree.
    h->SetOptions(TVTHeaderOptions(h->Options()).include(TVTHeaderOption::hoVisible));
    h->SetPopupMenu(menu);
    form->Show();
    pump();
    // Column 0 is shown again before the popup, so A appears checked and B stays hidden.
    tree->Header()->Column(0)->SetVisible(true);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 5),
                            tree->widget()->mapToGlobal(QPoint(20, 5)));
    QCoreApplication::sendEvent(tree->widget(), &event);
    pump();
    // The menu records the tree it was popped up for.
    EXPECT_EQ(menu->PopupComponent(), tree);
    EXPECT_EQ(captions(), QStringLiteral("AB-C"));
    // Once the menu is freed the header no longer refers to it.
    menu->Free();
    EXPECT_EQ(h->PopupMenu(), nullptr);
}

TEST_F(ListTest, IconsShowInAnyColumnTheOwnerNames) {
    // The image list with 16×16 images is created on the form.
    auto* images = new vcl::TCustomImageList(form);
    images->SetWidth(16);
    images->SetHeight(16);
    TVTHeader* h = tree->Header();
    for (int w : {100, 100})
        h->AddColumn()->SetWidth(w);
    // Column 1 gets a margin of 2, so its content starts at x 102.
    h->Column(1)->SetMargin(2);
    tree->SetImages(images);
    add({}, "a");
    on(tree->OnGetImageIndex, [](TBaseVirtualTree*, PVirtualNode, TVTImageKind kind,
                                 TColumnIndex column, bool&, int& index) {
        // Only column 1 gets image 0, and only for image kinds other than the state image.
        if (column == 1 && kind != TVTImageKind::ikState) index = 0;
    });
    form->Show();
    pump();
    THitInfo hit;
    // x 105 lies on the 16-pixel image after the margin; x 101 lies in the margin to its left, and
    // x 125 is past the image, on the label.
    tree->GetHitTestInfoAt(105, kRow / 2, true, hit);
    EXPECT_TRUE(hit.HitPositions.has(THitPosition::hiOnNormalIcon));
    EXPECT_EQ(hit.HitColumn, 1);
    tree->GetHitTestInfoAt(101, kRow / 2, true, hit);
    EXPECT_TRUE(hit.HitPositions.has(THitPosition::hiOnItemLeft));
    tree->GetHitTestInfoAt(125, kRow / 2, true, hit);
    EXPECT_TRUE(hit.HitPositions.has(THitPosition::hiOnItemLabel));
    // The main column asks too but gets none here.
    tree->GetHitTestInfoAt(30, kRow / 2, true, hit);
    EXPECT_FALSE(hit.HitPositions.has(THitPosition::hiOnNormalIcon));
}

// Drags a file URL from another program to a point of the tree's widget;
// answers whether the move and the drop were accepted.
struct DragResult {
    // Whether the enter was accepted, whether the move was accepted with the link action, and
    // whether the drop was accepted.
    bool entered = false, moved = false, dropped = false;
};
// The events are sent directly and handled at once; the sequence stops at the first refused step.
DragResult dragFile(QWidget* w, QPoint at, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // Copy and link are offered, and a move only counts if the tree chose the link action.
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
    DragResult r;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    r.entered = enter.isAccepted();
    if (!r.entered) return r;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    r.moved = move.isAccepted() && move.dropAction() == Qt::LinkAction;
    // A refused move ends with a leave event so the tree does not stay in the middle of a drag.
    if (!r.moved) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(w, &leave);
        return r;
    }
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    r.dropped = drop.isAccepted();
    return r;
}

TEST_F(ListTest, DropsLandOnTheRowUnderThePointer) {
    for (const char* n : {"a", "b", "c"})
        add({}, n);
    form->Show();
    pump();
    // Without a handler the tree takes no drop.
    DragResult r = dragFile(tree->widget(), QPoint(50, kRow / 2), QStringLiteral("/tmp/x.mp3"));
    EXPECT_FALSE(r.entered);

    struct Seen {
        QString row;
        TDropMode mode;
        QString file;
    };
    std::vector<Seen> drops;
    bool refuseOnC = true;
    // The row under the pointer is the drop target; a drop on the row named c is refused while
    // refuseOnC is set, and every accepted move asks for the link effect.
    on(tree->OnDragOver, [&](TBaseVirtualTree* t, const QMimeData*, TDragState, vcl::TPoint,
                             TDropMode, int& effect, bool& accept) {
        const PVirtualNode target = t->DropTargetNode();
        accept = !(refuseOnC && target && *t->GetNodeData<QString>(target) == u"c");
        effect = DROPEFFECT_LINK;
    });
    // Records the target row's name, or "-" when no row is the target, along with the drop mode
    // and the first URL's local path.
    on(tree->OnDragDrop,
       [&](TBaseVirtualTree* t, const QMimeData* data, vcl::TPoint, TDropMode mode, int&) {
           const PVirtualNode target = t->DropTargetNode();
           drops.push_back({target ? *t->GetNodeData<QString>(target) : QStringLiteral("-"), mode,
                            data->urls().value(0).toLocalFile()});
       });
    struct Case {
        const char* name;
        int y;
        bool dropped;
        const char* row;
        TDropMode mode;
    };
    // y 27 is mid row b (18–36); y 1 is the top edge of a; y 34 is the bottom of b; y 150 is below
    // the three rows, which end at 54; y 45 is in row c, which the handler refuses.
    const Case cases[] = {
        {"middle of the second row", kRow + kRow / 2, true, "b", TDropMode::dmOnNode},
        {"top quarter of the first", 1, true, "a", TDropMode::dmAbove},
        {"bottom quarter of the second", 2 * kRow - 2, true, "b", TDropMode::dmBelow},
        {"below the rows", 150, true, "-", TDropMode::dmNowhere},
        {"a row the owner refuses", 2 * kRow + kRow / 2, false, "", TDropMode::dmNowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drops.clear();
        r = dragFile(tree->widget(), QPoint(50, c.y), QStringLiteral("/tmp/x.mp3"));
        EXPECT_EQ(r.dropped, c.dropped);
        // A refused row means the move failed and the drag was left, so the drop handler never
        // ran.
        if (!c.dropped) {
            EXPECT_TRUE(drops.empty());
            continue;
        }
        // Each accepted drop calls OnDragDrop exactly once.
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].row, QString::fromLatin1(c.row));
        EXPECT_EQ(drops[0].mode, c.mode);
        EXPECT_EQ(drops[0].file, QStringLiteral("/tmp/x.mp3"));
        // After the drop no row is the target any more.
        EXPECT_EQ(tree->DropTargetNode(), PVirtualNode{});
    }
    // Switching the option off takes the tree off the drop targets.
    tree->SetMiscOptions(
        TVTMiscOptions(tree->MiscOptions()).exclude(TVTMiscOption::toAcceptOLEDrop));
    pump();
    r = dragFile(tree->widget(), QPoint(50, kRow / 2), QStringLiteral("/tmp/x.mp3"));
    EXPECT_FALSE(r.entered);
}

TEST_F(ListTest, ADragNearAnEdgeScrollsWithAutoScroll) {
    // Fifty rows of 18 pixels make 900, far taller than the 200-pixel tree, so there is room to
    // scroll down.
    for (int i = 0; i < 50; ++i)
        add({}, "r");
    on(tree->OnDragOver, [](TBaseVirtualTree*, const QMimeData*, TDragState, vcl::TPoint, TDropMode,
                            int&, bool& accept) { accept = true; });
    form->Show();
    pump();
    // y bottom - 3 lies within 3 pixels of the lower edge of the client area.
    const int bottom = tree->ClientRect().Bottom;
    // Without the option the rows stay where they are.
    dragFile(tree->widget(), QPoint(50, bottom - 3), QStringLiteral("/tmp/x"));
    EXPECT_EQ(tree->OffsetY(), 0);
    tree->SetAutoOptions(TVTAutoOptions(tree->AutoOptions()).include(TVTAutoOption::toAutoScroll));
    dragFile(tree->widget(), QPoint(50, bottom - 3), QStringLiteral("/tmp/x"));
    // One drag near the bottom scrolls down by exactly one row.
    EXPECT_EQ(tree->OffsetY(), -kRow);
    // A point in the middle of the rows scrolls nothing.
    dragFile(tree->widget(), QPoint(50, 100), QStringLiteral("/tmp/x"));
    EXPECT_EQ(tree->OffsetY(), -kRow);
    // A drag near the top edge scrolls back up one row, to the start.
    dragFile(tree->widget(), QPoint(50, 2), QStringLiteral("/tmp/x"));
    EXPECT_EQ(tree->OffsetY(), 0);
}

} // namespace
