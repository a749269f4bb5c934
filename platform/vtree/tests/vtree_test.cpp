// The trees as a user meets them, offscreen: clicks and keys select and
// focus, hit tests name the part of a row, rows scroll into view, the
// cells paint what the owner says, buttons expand, hints and links react.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vtree/virtualstringtree.h"
#include "platform/vtree/vtroutines.h"

#include <QTest>
#include <set>

using namespace vtree;
using vcl::TRect;
using vcltest::pump;

namespace {

// Every row is assumed to be 18 pixels high, and row positions are worked out from it.
constexpr int kRowHeight = 18;

// Sets an event slot to a lambda.
template <class E, class F> void on(E& slot, F f) {
    // E must expose a Function type that can be built from the lambda. The wrapped callable
    // replaces whatever handler the slot held before.
    slot = E(typename E::Function(std::move(f)));
}

// Each test gets a 400×300 form holding a 300×200 tree at its top-left corner. Each node's data is
// one int label, and the tree shows it as "Node <label>".
class TreeTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        tree = new TVirtualStringTree(form);
        tree->SetBounds(0, 0, 300, 200);
        tree->SetParent(form);
        // The data size makes GetNodeData<int> valid for every node. fill, child and label all
        // depend on it.
        tree->SetNodeDataSize(sizeof(int));
        on(tree->OnGetText,
           [](TBaseVirtualTree* t, PVirtualNode n, TColumnIndex, TVSTTextType, QString& text) {
               text = QStringLiteral("Node %1").arg(*t->GetNodeData<int>(n));
           });
    }
    void TearDown() override {
        // The tree, and any image list a test makes, are created with the form as owner. Only the
        // form is freed here.
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // count top-level nodes labelled 0..count-1.
    void fill(int count) {
        // AddChild with an empty handle adds the node at top level.
        for (int i = 0; i < count; ++i)
            *tree->GetNodeData<int>(tree->AddChild({})) = i;
    }
    PVirtualNode child(PVirtualNode parent, int label) {
        PVirtualNode n = tree->AddChild(parent);
        *tree->GetNodeData<int>(n) = label;
        return n;
    }
    void show() {
        // Focus is set only after the form is shown and its events are pumped. The second pump
        // lets the focus change take effect before a test sends input.
        form->Show();
        pump();
        tree->SetFocus();
        pump();
    }
    // An empty handle gives -1, so a test can print "no node" without reading a null node's data.
    int label(PVirtualNode n) const { return n ? *tree->GetNodeData<int>(n) : -1; }
    std::set<int> selected() const {
        std::set<int> out;
        for (PVirtualNode n : tree->GetSelectedNodes())
            out.insert(label(n));
        return out;
    }
    // This is the middle of a row when nothing is scrolled. For example, row 2 gives 2*18 + 9 =
    // 45.
    static int rowY(int row) { return row * kRowHeight + kRowHeight / 2; }
    void clickRow(int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton,
                  int x = 60) {
        QTest::mouseClick(tree->widget(), b, mods, QPoint(x, rowY(row)));
        pump();
    }
    vcl::TForm* form = nullptr;
    TVirtualStringTree* tree = nullptr;
};

} // namespace

TEST_F(TreeTest, MouseClicksSelectAndFocus) {
    struct Click {
        int row;
        Qt::KeyboardModifiers mods;
        Qt::MouseButton button = Qt::LeftButton;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::set<int> selected;
        int focused;
    };
    // none is the empty modifier set.
    const Qt::KeyboardModifiers none, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const Case cases[] = {
        {"plain click", {{2, none}}, {2}, 2},
        {"ctrl adds", {{2, none}, {4, ctrl}}, {2, 4}, 4},
        {"shift takes the range", {{2, none}, {5, shift}}, {2, 3, 4, 5}, 5},
        {"shift range upwards", {{5, none}, {3, shift}}, {3, 4, 5}, 3},
        {"ctrl again removes", {{2, none}, {2, ctrl}}, {}, 2},
        {"a plain click replaces", {{2, none}, {4, ctrl}, {6, none}}, {6}, 6},
        {"below the rows clears", {{2, none}, {20, none}}, {}, 2},
        {"right click keeps a selected range",
         {{1, none}, {3, shift}, {2, none, Qt::RightButton}},
         {1, 2, 3},
         2},
        {"right click elsewhere selects that row", {{1, none}, {5, none, Qt::RightButton}}, {5}, 5},
    };
    fill(8);
    tree->SetSelectionOptions({TVTSelectionOption::toMultiSelect,
                               TVTSelectionOption::toRightClickSelect,
                               TVTSelectionOption::toFullRowSelect});
    show();
    // All cases share one tree. ClearSelection resets the selection but not the focus, so each
    // case starts by clicking to set the focus.
    for (const Case& c : cases) {
        tree->ClearSelection();
        for (const Click& k : c.clicks)
            clickRow(k.row, k.mods, k.button);
        EXPECT_EQ(selected(), c.selected) << c.name;
        EXPECT_EQ(label(tree->FocusedNode()), c.focused) << c.name;
    }
}

// toMultiSelect is off here. Ctrl and shift clicks still leave only the clicked node selected, and
// SetSelected replaces the selection rather than adding to it.
TEST_F(TreeTest, SingleSelectKeepsOneNode) {
    fill(5);
    show();
    clickRow(1);
    clickRow(3, Qt::ControlModifier);
    clickRow(4, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::set<int>{4});
    tree->SetSelected(tree->GetFirst(), true);
    EXPECT_EQ(selected(), std::set<int>{0});
}

TEST_F(TreeTest, KeysMoveTheFocusAndScroll) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int focused;
        std::size_t selectedCount;
    };
    const Qt::KeyboardModifiers none;
    // Every case starts at node 0. In "page down", the focus moves by the 11 whole rows that fit
    // in 200 pixels, from 0 to 11. Ctrl+A selects all 100 nodes but leaves the focus where it was.
    const Case cases[] = {
        {"down twice", {{Qt::Key_Down, none}, {Qt::Key_Down, none}}, 2, 1},
        {"shift extends",
         {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
         2,
         3},
        {"ctrl moves without selecting", {{Qt::Key_Down, Qt::ControlModifier}}, 1, 1},
        {"up stops at the first", {{Qt::Key_Up, none}, {Qt::Key_Up, none}}, 0, 1},
        {"end", {{Qt::Key_End, none}}, 99, 1},
        {"page down", {{Qt::Key_PageDown, none}}, 11, 1},
        {"shift end", {{Qt::Key_End, Qt::ShiftModifier}}, 99, 100},
        {"ctrl a", {{Qt::Key_A, Qt::ControlModifier}}, 0, 100},
    };
    fill(100);
    tree->SetSelectionOptions({TVTSelectionOption::toMultiSelect});
    show();
    for (const Case& c : cases) {
        // This brings the first node back into view and sets the focus to it. Then the selection
        // is reset to that node alone, so each case starts from row 0.
        SelectNode(tree, tree->GetFirst(), true, true);
        tree->ClearSelection();
        tree->SetSelected(tree->GetFirst(), true);
        for (const Key& k : c.keys)
            vcltest::key(tree, k.key, k.mods);
        pump();
        EXPECT_EQ(label(tree->FocusedNode()), c.focused) << c.name;
        EXPECT_EQ(tree->SelectedCount(), c.selectedCount) << c.name;
        // The focused row is in view.
        const TRect r = tree->GetDisplayRect(tree->FocusedNode(), NoColumn, false);
        EXPECT_GE(r.Top, 0) << c.name;
        EXPECT_LE(r.Bottom, tree->ClientHeight()) << c.name;
    }
}

TEST_F(TreeTest, HitTestsNameThePartOfTheRow) {
    // Indent 18 with the root shown, margin 4: a top node's button lies in
    // 0..17, then the margin, a 13-pixel check box (+2), a 16-pixel icon
    // (+2) and the label.
    auto* images = new vcl::TCustomImageList(form);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images->addImage(red);
    tree->SetImages(images);
    on(tree->OnGetImageIndex,
       [](TBaseVirtualTree*, PVirtualNode, TVTImageKind kind, TColumnIndex, bool&, int& index) {
           // State images are left unset so only the normal icon takes space. Index 0 gives the
           // red image.
           if (kind != TVTImageKind::ikState) index = 0;
       });
    tree->SetMiscOptions({TVTMiscOption::toCheckSupport});
    const PVirtualNode parent = child({}, 0);
    const PVirtualNode kid = child(parent, 1);
    // Only the parent gets a check box. The kid's row has none, so its icon is still hit at x =
    // 45.
    tree->SetCheckType(parent, TCheckType::ctCheckBox);
    tree->SetExpanded(parent, true);
    show();
    // The label cases are measured from the text width, so they keep working with any font.
    const int labelWidth = tree->NodeWidth(parent, NoColumn);
    struct Case {
        const char* name;
        int x, y;
        THitPosition expected;
        PVirtualNode node;
    };
    // Following the layout above: the margin covers 18..21, the check box 22..34 and the icon
    // 37..52. That is why x = 20, 28 and 45 land where the cases expect.
    const Case cases[] = {
        {"button", 9, rowY(0), THitPosition::hiOnItemButton, parent},
        {"margin", 20, rowY(0), THitPosition::hiOnItemLeft, parent},
        {"check box", 28, rowY(0), THitPosition::hiOnItemCheckbox, parent},
        {"icon", 45, rowY(0), THitPosition::hiOnNormalIcon, parent},
        {"label", 57 + labelWidth / 2, rowY(0), THitPosition::hiOnItemLabel, parent},
        {"right of the label", 57 + labelWidth + 5, rowY(0), THitPosition::hiOnItemRight, parent},
        {"child's indent has no button", 9, rowY(1), THitPosition::hiOnItemIndent, kid},
        {"child's own slot without children", 27, rowY(1), THitPosition::hiOnItemIndent, kid},
        {"child's icon (no check box)", 45, rowY(1), THitPosition::hiOnNormalIcon, kid},
        {"below the rows", 40, rowY(5), THitPosition::hiNowhere, PVirtualNode{}},
    };
    for (const Case& c : cases) {
        THitInfo hit;
        tree->GetHitTestInfoAt(c.x, c.y, true, hit);
        // HitPositions can hold several parts at once, so the test only checks that the expected
        // part is among them. The bits are printed when it fails.
        EXPECT_TRUE(hit.HitPositions.has(c.expected))
            << c.name << " bits " << hit.HitPositions.bits();
        EXPECT_EQ(hit.HitNode, c.node) << c.name;
    }
}

// Traces for 200 pixels and 18-pixel rows: "below" puts row 30's bottom, at 558, on the bottom
// edge, giving 358. "centred" gives 900 - 91 = 809. Row 45 (810..828) is already in view from
// offset 720, so centring leaves it alone. Centring row 99 would pass the end, so the offset is
// capped at 1800 - 200 = 1600.
TEST_F(TreeTest, ScrollIntoViewMovesTheLeastOrCentres) {
    // 200 pixels show 11 whole rows of 18.
    struct Case {
        const char* name;
        int startTop; // the row scrolled to the top first
        int row;
        bool center;
        int offset; // the scroll position afterwards, in pixels
    };
    const Case cases[] = {
        {"already in view", 0, 5, false, 0},
        {"below: to the bottom edge", 0, 30, false, 31 * kRowHeight - 200},
        {"above: to the top edge", 40, 20, false, 20 * kRowHeight},
        {"centred", 0, 50, true, 50 * kRowHeight - (200 - kRowHeight) / 2},
        {"centring in view changes nothing", 40, 45, true, 40 * kRowHeight},
        {"the last row ends at the bottom", 0, 99, true, 100 * kRowHeight - 200},
    };
    fill(100);
    show();
    for (const Case& c : cases) {
        // OffsetY is the negated scroll distance, so moving down the rows makes it more negative.
        tree->SetOffsetY(-c.startTop * kRowHeight);
        PVirtualNode n = tree->GetFirst();
        for (int i = 0; i < c.row; ++i)
            n = tree->GetNext(n);
        EXPECT_TRUE(tree->ScrollIntoView(n, c.center)) << c.name;
        EXPECT_EQ(-tree->OffsetY(), c.offset) << c.name;
    }
    // A hidden node cannot show; a node under a collapsed parent opens it.
    PVirtualNode hidden = tree->GetFirst();
    // A hidden node has no row to scroll to, so ScrollIntoView returns false.
    tree->SetIsVisible(hidden, false);
    EXPECT_FALSE(tree->ScrollIntoView(hidden, false));
    PVirtualNode parent = tree->GetLast();
    // The last node gets its first child here. The parent is still collapsed when ScrollIntoView
    // is called.
    PVirtualNode kid = child(parent, 500);
    EXPECT_TRUE(tree->ScrollIntoView(kid, false));
    EXPECT_TRUE(tree->Expanded(parent));
    EXPECT_EQ(tree->TopNode(), tree->GetNodeAt(0, 0));
}

TEST_F(TreeTest, RowsPaintSelectionTextAndOwnerDrawing) {
    fill(5);
    tree->SetSelectionOptions({TVTSelectionOption::toFullRowSelect});
    show();
    clickRow(1);
    pump();
    // ColorToRGB turns the system colour names into the RGB values that pixelAt reports.
    const vcl::TColor highlight = vcl::ColorToRGB(vcl::clHighlight);
    const vcl::TColor window = vcl::ColorToRGB(vcl::clWindow);
    // With toFullRowSelect, the highlight reaches x = 250, far right of the text.
    EXPECT_EQ(vcltest::pixelAt(tree, 250, rowY(1)), highlight);
    EXPECT_EQ(vcltest::pixelAt(tree, 250, rowY(2)), window);
    // The text of row 0 leaves pixels that are not the background.
    const QImage img = vcltest::grab(tree);
    int ink = 0;
    // Any pixel in x = 20..119 of row 0 that is not the window colour counts as text. The low
    // threshold of 20 leaves room for any font.
    for (int x = 20; x < 120; ++x)
        for (int y = 0; y < kRowHeight; ++y)
            if (vcl::fromQColor(QColor(img.pixel(x, y))) != window) ++ink;
    EXPECT_GT(ink, 20);

    // A draw tree paints what its owner draws, right of the indent.
    auto* draw = new TVirtualDrawTree(form);
    draw->SetBounds(0, 200, 300, 60);
    draw->SetParent(form);
    // Empty paint options leave no root indent, so the content begins after the 4-pixel margin.
    draw->SetPaintOptions({});
    draw->AddChild({});
    on(draw->OnDrawNode, [](TBaseVirtualTree*, const TVTPaintInfo& info) {
        info.Canvas->Brush()->SetColor(vcl::clRed);
        info.Canvas->FillRect(info.ContentRect);
    });
    pump();
    EXPECT_EQ(vcltest::pixelAt(draw, 1, rowY(0)), window); // the margin
    EXPECT_EQ(vcltest::pixelAt(draw, 100, rowY(0)), vcl::clRed);
    // There is only one node, so row 1 stays background.
    EXPECT_EQ(vcltest::pixelAt(draw, 100, rowY(1)), window);
}

TEST_F(TreeTest, ButtonsAndDoubleClicksExpandAndCollapse) {
    const PVirtualNode a = child({}, 0);
    child(a, 1);
    const PVirtualNode kid = child(a, 2);
    child({}, 3);
    bool refuse = false;
    std::vector<QString> events;
    on(tree->OnExpanding,
       [&](TBaseVirtualTree*, PVirtualNode, bool& allowed) { allowed = !refuse; });
    on(tree->OnExpanded, [&](TBaseVirtualTree*, PVirtualNode n) {
        events.push_back(QStringLiteral("expanded %1").arg(label(n)));
    });
    on(tree->OnCollapsed, [&](TBaseVirtualTree*, PVirtualNode n) {
        events.push_back(QStringLiteral("collapsed %1").arg(label(n)));
    });
    show();
    // Both top-level nodes start collapsed, so only a and 3 have rows.
    EXPECT_EQ(tree->VisibleCount(), 2u);
    // x = 9 is inside the button of a top-level row, which spans 0..17.
    clickRow(0, {}, Qt::LeftButton, 9); // the button
    EXPECT_TRUE(tree->Expanded(a));
    EXPECT_EQ(tree->VisibleCount(), 4u);
    // With a expanded, node 3 moves down to row 3.
    EXPECT_EQ(tree->GetNodeAt(0, rowY(3)), tree->GetLast());
    // Collapsing hides the focused child: the focus goes to its parent.
    clickRow(2);
    EXPECT_EQ(tree->FocusedNode(), kid);
    clickRow(0, {}, Qt::LeftButton, 9);
    EXPECT_FALSE(tree->Expanded(a));
    EXPECT_EQ(tree->FocusedNode(), a);
    // With refuse set, OnExpanding denies the expansion. No "expanded" event is recorded for it,
    // so the list below has only three entries.
    refuse = true;
    QTest::mouseDClick(tree->widget(), Qt::LeftButton, {}, QPoint(60, rowY(0)));
    pump();
    EXPECT_FALSE(tree->Expanded(a));
    refuse = false;
    QTest::mouseDClick(tree->widget(), Qt::LeftButton, {}, QPoint(60, rowY(0)));
    pump();
    EXPECT_TRUE(tree->Expanded(a));
    EXPECT_EQ(events,
              (std::vector<QString>{QStringLiteral("expanded 0"), QStringLiteral("collapsed 0"),
                                    QStringLiteral("expanded 0")}));
    // Keys: left collapses, right opens, right again goes to the child.
    vcltest::key(tree, Qt::Key_Left);
    EXPECT_FALSE(tree->Expanded(a));
    vcltest::key(tree, Qt::Key_Right);
    vcltest::key(tree, Qt::Key_Right);
    // The first Right opens a, and the second moves the focus to its first child, labelled 1.
    EXPECT_EQ(label(tree->FocusedNode()), 1);
}

TEST_F(TreeTest, HiddenNodesAreSkipped) {
    fill(5);
    PVirtualNode second = tree->GetNext(tree->GetFirst());
    // The second node, labelled 1, is hidden. Every row after it moves up by one.
    tree->SetIsVisible(second, false);
    show();
    EXPECT_EQ(tree->VisibleCount(), 4u);
    EXPECT_EQ(label(tree->GetNodeAt(0, rowY(1))), 2);
    EXPECT_EQ(label(tree->GetNextVisible(tree->GetFirst())), 2);
    // GetNextVisible works even from the hidden node itself and gives the next shown node.
    EXPECT_EQ(label(tree->GetNextVisible(second)), 2);
    clickRow(0);
    // Down from row 0 skips the hidden node and lands on 2.
    vcltest::key(tree, Qt::Key_Down);
    EXPECT_EQ(label(tree->FocusedNode()), 2);
}

TEST_F(TreeTest, ImagesComeFromTheImageList) {
    auto* images = new vcl::TCustomImageList(form);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    images->addImage(blue);
    tree->SetImages(images);
    tree->SetPaintOptions({});
    on(tree->OnGetImageIndex,
       [](TBaseVirtualTree* t, PVirtualNode n, TVTImageKind kind, TColumnIndex, bool&, int& index) {
           // Only the node labelled 0 gets an image. For the others the index is left as it came.
           if (kind == TVTImageKind::ikNormal && *t->GetNodeData<int>(n) == 0) index = 0;
       });
    fill(2);
    show();
    // No root indent: the icon starts after the 4-pixel margin.
    EXPECT_EQ(vcltest::pixelAt(tree, 10, rowY(0)), vcl::clBlue);
    EXPECT_NE(vcltest::pixelAt(tree, 10, rowY(1)), vcl::clBlue);
    // A freed image list is let go.
    delete images;
    EXPECT_EQ(tree->Images(), nullptr);
    pump();
}

TEST_F(TreeTest, HintsShowTheOwnersTextOrDrawing) {
    fill(3);
    tree->SetHintMode(THintMode::hmHint);
    on(tree->OnGetHint, [](TBaseVirtualTree* t, PVirtualNode n, TColumnIndex, QString& hint) {
        // The node labelled 2 gets no hint text, so ShowNodeHint refuses it below.
        if (*t->GetNodeData<int>(n) != 2)
            hint = QStringLiteral("hint %1").arg(*t->GetNodeData<int>(n));
    });
    show();
    ASSERT_TRUE(tree->ShowNodeHint(tree->GetFirst(), NoColumn, vcl::TPoint{10, 5}));
    ASSERT_NE(tree->HintWindow(), nullptr);
    EXPECT_EQ(tree->HintWindow()->Caption(), QStringLiteral("hint 0"));
    tree->HideNodeHint();
    // HideNodeHint leaves no hint window behind.
    EXPECT_EQ(tree->HintWindow(), nullptr);
    EXPECT_FALSE(tree->ShowNodeHint(tree->GetLast(), NoColumn, vcl::TPoint{10, 5}));

    // The custom window: its size and picture come from the owner.
    on(tree->OnGetHintSize, [](TBaseVirtualTree*, PVirtualNode, TColumnIndex, TRect& r) {
        r = vcl::Rect(0, 0, 60, 30);
    });
    PVirtualNode drawn;
    on(tree->OnDrawHint,
       [&](TBaseVirtualTree*, vcl::TCanvas* c, PVirtualNode n, TRect r, TColumnIndex) {
           drawn = n;
           c->Brush()->SetColor(vcl::clLime);
           c->FillRect(vcl::Rect(r.Left, r.Top, r.Right / 2, r.Bottom));
       });
    // The last node still has no text. With a size from OnGetHintSize and a draw handler, its hint
    // shows anyway.
    ASSERT_TRUE(tree->ShowNodeHint(tree->GetLast(), NoColumn, vcl::TPoint{10, 5}));
    pump();
    vcl::THintWindow* w = tree->HintWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Width(), 60);
    EXPECT_EQ(w->Height(), 30);
    // Only the left half, up to r.Right / 2 = 30, is filled. So x = 10 is lime, and x = 50 keeps
    // the hint background.
    EXPECT_EQ(vcltest::pixelAt(w, 10, 10), vcl::clLime);
    EXPECT_EQ(vcltest::pixelAt(w, 50, 10), vcl::ColorToRGB(vcl::clInfoBk));
    EXPECT_EQ(drawn, tree->GetLast());
    // Deleting the node takes its hint away.
    tree->DeleteNode(tree->GetLast());
    EXPECT_EQ(tree->HintWindow(), nullptr);
}

TEST_F(TreeTest, LinksReactToThePointerAndClicks) {
    // The link ids are 1 and 2. A HotLink of 0 means the pointer is over no link.
    fill(3);
    // Each row has a link 1 at 200..240 and a link 2 at 250..290.
    on(tree->OnGetNodeLinks,
       [](TBaseVirtualTree*, PVirtualNode, TColumnIndex, TRect cell, std::vector<TVTLink>& links) {
           links.push_back({1, vcl::Rect(200, cell.Top, 240, cell.Bottom)});
           links.push_back({2, vcl::Rect(250, cell.Top, 290, cell.Bottom)});
       });
    std::vector<std::pair<int, int>> clicked;
    on(tree->OnLinkClick, [&](TBaseVirtualTree*, PVirtualNode n, int id) {
        clicked.push_back({label(n), id});
    });
    show();
    struct Case {
        const char* name;
        int x, row;
        int link;
        vcl::TCursor cursor;
    };
    const Case cases[] = {
        {"first link", 210, 1, 1, vcl::crHandPoint},
        {"second link", 260, 2, 2, vcl::crHandPoint},
        {"between", 245, 2, 0, vcl::crDefault},
        {"text", 60, 0, 0, vcl::crDefault},
    };
    for (const Case& c : cases) {
        QTest::mouseMove(tree->widget(), QPoint(c.x, rowY(c.row)));
        pump();
        EXPECT_EQ(tree->HotLink(), c.link) << c.name;
        EXPECT_EQ(tree->Cursor(), c.cursor) << c.name;
        THitInfo hit;
        tree->GetHitTestInfoAt(c.x, rowY(c.row), true, hit);
        EXPECT_EQ(hit.HitPositions.has(THitPosition::hiOnItemLink), c.link != 0) << c.name;
    }
    // This click at x = 260 is on link 2 of row 2.
    clickRow(2, {}, Qt::LeftButton, 260);
    EXPECT_EQ(clicked, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(label(tree->GetFirstSelected()), 2); // the click selects as well
}

TEST_F(TreeTest, CheckBoxesAndTheHelpers) {
    tree->SetMiscOptions({TVTMiscOption::toCheckSupport});
    fill(4);
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        nodes.push_back(n);
    tree->SetCheckType(nodes[0], TCheckType::ctCheckBox);
    tree->SetCheckType(nodes[1], TCheckType::ctCheckBox);
    tree->SetCheckType(nodes[2], TCheckType::ctRadioButton);
    int checking = 0, checked = 0;
    bool refuse = false;
    on(tree->OnChecking, [&](TBaseVirtualTree*, PVirtualNode, TCheckState&, bool& allowed) {
        ++checking;
        allowed = !refuse;
    });
    on(tree->OnChecked, [&](TBaseVirtualTree*, PVirtualNode) { ++checked; });
    show();
    // A top-level node's box therefore starts at x = 22.
    const int boxX = 18 + 4 + 6; // after the root indent and the margin
    // Checking count after this first click: OnChecking 1, OnChecked 1.
    clickRow(0, {}, Qt::LeftButton, boxX);
    EXPECT_TRUE(tree->Checked(nodes[0]));
    EXPECT_EQ(tree->SelectedCount(), 0u); // a click on the box only checks
    refuse = true;
    // OnChecking runs (2) but refuses, so OnChecked stays at 1 and the box stays checked.
    clickRow(0, {}, Qt::LeftButton, boxX);
    EXPECT_TRUE(tree->Checked(nodes[0]));
    refuse = false;
    clickRow(1);
    // Space checks the focused row: OnChecking 3, OnChecked 2.
    vcltest::key(tree, Qt::Key_Space);
    EXPECT_TRUE(tree->Checked(nodes[1]));
    EXPECT_EQ(checking, 3);
    EXPECT_EQ(checked, 2);
    // The radio button is checked quietly, with no events, so that UncheckAllNodes can be seen to
    // leave it alone.
    tree->SetCheckStateQuiet(nodes[2], TCheckState::csCheckedNormal);
    UncheckAllNodes(tree);
    EXPECT_FALSE(tree->Checked(nodes[0]));
    EXPECT_FALSE(tree->Checked(nodes[1]));
    EXPECT_TRUE(tree->Checked(nodes[2])); // only check boxes
    EXPECT_EQ(checking, 3);               // without events
    EXPECT_EQ(checked, 2);
}

TEST_F(TreeTest, SelectNodeFollowsItsArguments) {
    fill(50);
    show();
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        nodes.push_back(n);
    // An empty handle changes nothing.
    SelectNode(tree, PVirtualNode{}, true, true); // nothing
    EXPECT_EQ(tree->SelectedCount(), 0u);
    SelectNode(tree, nodes[3], false, false);
    SelectNode(tree, nodes[40], true, false);
    EXPECT_EQ(selected(), std::set<int>{40}); // single select: cleared first
    EXPECT_EQ(tree->FocusedNode(), PVirtualNode{});
    // Node 40 ends 41*18 = 738 pixels down, so bringing its bottom to the bottom edge gives an
    // offset of 538.
    EXPECT_EQ(-tree->OffsetY(), 41 * kRowHeight - 200); // not centred
    tree->SetSelectionOptions({TVTSelectionOption::toMultiSelect});
    SelectNode(tree, nodes[42], false, true);
    // With multi-select turned on, node 42 is added to the existing selection instead of replacing
    // it.
    EXPECT_EQ(selected(), (std::set<int>{40, 42}));
    EXPECT_EQ(tree->FocusedNode(), nodes[42]);
}

TEST_F(TreeTest, DeletedNodesGoStaleAndLeaveNoFocus) {
    fill(3);
    int changes = 0;
    on(tree->OnChange, [&](TBaseVirtualTree*, PVirtualNode) { ++changes; });
    show();
    clickRow(1);
    const PVirtualNode n = tree->FocusedNode();
    // Deleting the focused and selected node clears both the focus and the selection.
    tree->DeleteNode(n);
    EXPECT_EQ(tree->FocusedNode(), PVirtualNode{});
    EXPECT_EQ(tree->SelectedCount(), 0u);
    // The second OnChange comes from the selection being dropped with the node.
    EXPECT_EQ(changes, 2); // the click, the deletion of the selection
    EXPECT_FALSE(tree->IsValidNode(n));
    // The stale handle throws here instead of being ignored.
    EXPECT_THROW(tree->SetSelected(n, true), EVirtualTreeError);
    EXPECT_THROW(tree->SetFocusedNode(n), EVirtualTreeError);
    const PVirtualNode fresh = tree->AddChild({});
    // The new handle must not equal the stale one, and the new node starts unselected.
    EXPECT_NE(fresh, n);
    EXPECT_FALSE(tree->Selected(fresh));
}

TEST_F(TreeTest, SortOrdersChildrenWithTheComparator) {
    for (int v : {3, 1, 2})
        child({}, v);
    // GetFirst is the node labelled 3, the first one added, and it receives 9, 7 and 8.
    const PVirtualNode parent = tree->GetFirst();
    for (int v : {9, 7, 8})
        child(parent, v);
    on(tree->OnCompareNodes, [](TBaseVirtualTree* t, PVirtualNode a, PVirtualNode b, TColumnIndex,
                                int& r) { r = *t->GetNodeData<int>(a) - *t->GetNodeData<int>(b); });
    // The sort with true reaches the children too. The walk below visits collapsed children, so it
    // shows both levels sorted.
    tree->SortTree(NoColumn, true);
    std::vector<int> order;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        order.push_back(label(n));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 7, 8, 9}));
    // An empty handle sorts the top level only. With false the order is reversed, so 3 comes
    // first.
    tree->Sort({}, NoColumn, false);
    EXPECT_EQ(label(tree->GetFirst()), 3);
}
