// The node store on its own: handles that go stale, records, rows.

#include "platform/vtree/vtnodes.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using vtree::NodeStore;
using vtree::PVirtualNode;
using vtree::TVTNodeAttachMode;

namespace {

// Rows as the labels given to the nodes (their records hold an int).
std::vector<int> rowLabels(const NodeStore& s) {
    std::vector<int> out;
    for (std::uint32_t r = 0; r < s.rowCount(); ++r)
        out.push_back(*static_cast<int*>(s.record(s.rowNode(r))));
    return out;
}

PVirtualNode add(NodeStore& s, PVirtualNode parent, int label) {
    PVirtualNode n = s.insert(parent, TVTNodeAttachMode::amAddChildLast);
    *static_cast<int*>(s.record(n)) = label;
    return n;
}

} // namespace

// Removing a and then adding b puts b in a's slot, yet a's handle must not reach b. The checks
// below show that a stale handle and an empty one behave differently. A stale handle fails
// isValid, and using it throws. An empty, default-built handle gives nullptr from record instead.
TEST(NodeStore, FreedNodesLeaveStaleHandlesThatNeverNameTheNextNode) {
    NodeStore s;
    s.setRecordSize(sizeof(int));
    // The empty handle as parent makes the node a top-level one.
    const PVirtualNode a = add(s, {}, 1);
    s.remove(a);
    const PVirtualNode b = add(s, {}, 2); // takes a's slot
    EXPECT_EQ(a.slot(), b.slot());
    EXPECT_FALSE(s.isValid(a));
    EXPECT_TRUE(s.isValid(b));
    EXPECT_THROW(s.record(a), vtree::EVirtualTreeError);
    EXPECT_THROW(s.insert(a, TVTNodeAttachMode::amAddChildLast), vtree::EVirtualTreeError);
    EXPECT_EQ(s.record(PVirtualNode{}), nullptr);
    // Only b is counted, so the removed node leaves nothing behind in the total.
    EXPECT_EQ(s.totalCount(), 1u);
}

// The records here hold a QString, so they need a real constructor and destructor rather than raw
// bytes.
TEST(NodeStore, RecordsAreConstructedAndDestroyedWithTheirNodes) {
    NodeStore s;
    int destroyed = 0;
    struct Rec {
        QString text = QStringLiteral("fresh");
        int* counter = nullptr;
        ~Rec() {
            if (counter) ++*counter;
        }
    };
    // The size comes first, then a placement-new constructor, then a destructor call. The
    // constructor runs on each insert, which is why every record reads "fresh" before any test
    // code writes to it.
    s.setRecordType(
        sizeof(Rec), [](void* p) { new (p) Rec(); }, [](void* p) { static_cast<Rec*>(p)->~Rec(); });
    std::vector<PVirtualNode> freed;
    // onFree is called with the handle of each node as it is freed.
    s.onFree = [&](PVirtualNode n) { freed.push_back(n); };
    const PVirtualNode parent = s.insert({}, TVTNodeAttachMode::amAddChildLast);
    const PVirtualNode child = s.insert(parent, TVTNodeAttachMode::amAddChildLast);
    for (PVirtualNode n : {parent, child}) {
        auto* r = static_cast<Rec*>(s.record(n));
        EXPECT_EQ(r->text, QStringLiteral("fresh"));
        // The counter is set only after construction, so only destructor calls made by removal are
        // counted.
        r->counter = &destroyed;
    }
    // Only the parent is removed, but the child goes with it.
    s.remove(parent);
    // Two destructor calls mean the child's record was destroyed with the parent's.
    EXPECT_EQ(destroyed, 2);
    // Children are told first, then the node itself.
    EXPECT_EQ(freed, (std::vector<PVirtualNode>{child, parent}));
}

// The tree is 1 [2 [3], 4], 5. For example, in "child of a collapsed parent stays out", 2 is
// expanded but 1 is not, so neither 2 nor 3 gets a row. Only 1 and 5 remain.
TEST(NodeStore, RowsFollowExpandedAndHiddenNodes) {
    // 1 [2 [3], 4], 5: cases change states and expect the rows.
    struct Case {
        const char* name;
        bool expand1, expand2, hide2, hide5;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"all collapsed", false, false, false, false, {1, 5}},
        {"top expanded", true, false, false, false, {1, 2, 4, 5}},
        {"all expanded", true, true, false, false, {1, 2, 3, 4, 5}},
        {"hidden node hides its children", true, true, true, false, {1, 4, 5}},
        {"hidden last node", true, true, false, true, {1, 2, 3, 4}},
        {"child of a collapsed parent stays out", false, true, false, false, {1, 5}},
    };
    for (const Case& c : cases) {
        // Each case builds a new store, so the expand and hide states of one case cannot leak into
        // the next.
        NodeStore s;
        s.setRecordSize(sizeof(int));
        const PVirtualNode n1 = add(s, {}, 1);
        const PVirtualNode n2 = add(s, n1, 2);
        add(s, n2, 3);
        add(s, n1, 4);
        const PVirtualNode n5 = add(s, {}, 5);
        s.setExpanded(n1, c.expand1);
        s.setExpanded(n2, c.expand2);
        // setVisible takes visibility, so the hide flags are negated.
        s.setVisible(n2, !c.hide2);
        s.setVisible(n5, !c.hide5);
        EXPECT_EQ(rowLabels(s), c.rows) << c.name;
        // rowOf must be the inverse of rowNode for every row.
        for (std::uint32_t r = 0; r < s.rowCount(); ++r)
            EXPECT_EQ(s.rowOf(s.rowNode(r)), r) << c.name;
    }
}

// Trace of the appends: 1 is expanded and gets 2. Then 3 is expanded and gets 4. Then 5 goes under
// 1, so it lands between 2 and 3. Then 6 and 7 are added, and 8 goes under the collapsed 7. The
// result is seven rows: 1 2 5 3 4 6 7.
TEST(NodeStore, AppendingKeepsRowsRightWithoutAFullWalk) {
    // Appending under the last expanded branch extends the rows in place;
    // appending elsewhere must still give the order a fresh walk gives.
    NodeStore s;
    s.setRecordSize(sizeof(int));
    const PVirtualNode a = add(s, {}, 1);
    s.setExpanded(a, true);
    add(s, a, 2);
    const PVirtualNode b = add(s, {}, 3);
    s.setExpanded(b, true);
    add(s, b, 4);
    add(s, a, 5); // inside the first branch, before b
    add(s, {}, 6);
    const PVirtualNode c = add(s, {}, 7); // collapsed: its child shows no row
    add(s, c, 8);
    EXPECT_EQ(rowLabels(s), (std::vector<int>{1, 2, 5, 3, 4, 6, 7}));
    // The new node becomes a top-level sibling just before b: a, new, b, 6, 7. That gives eight
    // rows, and b's index becomes 2. So index is the position among siblings, not the row, since
    // b's row is 4.
    s.insert(b, TVTNodeAttachMode::amInsertBefore);
    EXPECT_EQ(s.rowCount(), 8u);
    EXPECT_EQ(s.index(b), 2u);
}

// first, next, last and previous walk every node in tree order. Collapsed parents do not stop
// them: n1 is never expanded, yet n2 and n3 are visited.
TEST(NodeStore, TreeOrderWalksAndLevels) {
    NodeStore s;
    s.setRecordSize(sizeof(int));
    const PVirtualNode n1 = add(s, {}, 1);
    const PVirtualNode n2 = add(s, n1, 2);
    const PVirtualNode n3 = add(s, n2, 3);
    const PVirtualNode n4 = add(s, {}, 4);
    std::vector<PVirtualNode> forward, backward;
    for (PVirtualNode n = s.first(); n; n = s.next(n))
        forward.push_back(n);
    for (PVirtualNode n = s.last(); n; n = s.previous(n))
        backward.push_back(n);
    EXPECT_EQ(forward, (std::vector<PVirtualNode>{n1, n2, n3, n4}));
    EXPECT_EQ(backward, (std::vector<PVirtualNode>{n4, n3, n2, n1}));
    // A top-level node has level 0, so n3, two steps down, has level 2.
    EXPECT_EQ(s.level(n3), 2);
    // A top-level node reports the empty handle as its parent, not root().
    EXPECT_EQ(s.parent(n1), PVirtualNode{});
    // reorderChildren is given root() and the new order of the top-level nodes.
    s.reorderChildren(s.root(), {n4, n1});
    EXPECT_EQ(s.first(), n4);
    EXPECT_EQ(s.next(n4), n1);
    // last() goes down to the deepest last descendant. n1 is now the last top-level node, and its
    // deepest descendant is n3.
    EXPECT_EQ(s.last(), n3);
}
