// The tree view: where each add mode and MoveTo put a node, sorting, the
// vetoes of the user's changes, the edit's var write-back, selections, the
// tab-indented text the tree saves and loads, and rows whose picture the
// image list lacks.

#include "vcltesting.h"

#include "platform/rtl/handles.h"
#include "platform/rtl/streammemory.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/treeview.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

using namespace vcl;
using vcltest::pump;

namespace {

// "A(A1,A2),B": the tree in order, children in brackets.
QString shape(const std::vector<TTreeNode*>& list) {
    QStringList parts;
    for (TTreeNode* n : list)
        parts << (n->Count() ? n->Text() + "(" + shape(n->children()) + ")" : n->Text());
    return parts.join(',');
}

// Each test gets a fresh 300 by 300 form with a 280 by 280 tree view on it. The view has the form
// as owner and parent, and TearDown frees only the form.
class TreeViewTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 300, 300);
        tv = new TTreeView(form);
        tv->SetBounds(0, 0, 280, 280);
        tv->SetParent(form);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Renders every root through shape, so a test can compare the whole tree with one string.
    QString tree() const { return shape(tv->Items()->roots()); }
    // A(A1,A2),B(B1)
    void fill() {
        // Add with a nil node makes each of A and B the last root, and AddChild appends a child,
        // giving five nodes in all.
        TTreeNodes* t = tv->Items();
        TTreeNode* a = t->Add(nullptr, "A");
        t->AddChild(a, "A1");
        t->AddChild(a, "A2");
        TTreeNode* b = t->Add(nullptr, "B");
        t->AddChild(b, "B1");
    }
    // A linear search in ordered() order that returns the first node with the text, or nullptr.
    // The tests keep texts unique, so the first match is the only match.
    TTreeNode* node(const QString& text) const {
        for (TTreeNode* n : tv->Items()->ordered())
            if (n->Text() == text) return n;
        return nullptr;
    }
    TForm* form = nullptr;
    TTreeView* tv = nullptr;
};

// A node whose picture or state picture its list lacks paints without it
// (nothing raised) and shows its text; a held picture is drawn.
TEST_F(TreeViewTest, RowsWhosePictureTheListLacksPaintTheirText) {
    // Both lists take 16 by 16 pictures. images gets exactly one picture, at index 0, and states
    // gets none.
    TImageList images(16, 16), states(16, 16);
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&red, nullptr);
    tv->SetImages(&images);
    tv->SetStateImages(&states); // empty
    TTreeNode* held = tv->Items()->Add(nullptr, "held");
    // held points at the one picture that exists. past points at index 3 of a one-picture list,
    // and state points at index 2 of an empty state list.
    held->SetImageIndex(0);
    TTreeNode* past = tv->Items()->Add(nullptr, "past");
    past->SetImageIndex(3);
    past->SetSelectedIndex(3);
    TTreeNode* state = tv->Items()->Add(nullptr, "state");
    state->SetStateIndex(2);
    vcltest::CaughtExceptions caught;
    form->Show();
    pump();
    const QImage shown = vcltest::grab(tv);
    EXPECT_TRUE(caught.messages.empty()) << caught.messages.front().toStdString();
    for (TTreeNode* n : {held, past, state}) {
        // DisplayRect(true) is the text's rectangle. A pixel with a grey value under 80 inside it
        // counts as drawn text.
        const TRect r = n->DisplayRect(true);
        bool ink = false;
        // The bounds are clamped to the grabbed image, so a rectangle reaching past the view never
        // reads outside it.
        for (int y = std::max(0, r.Top); y < std::min(shown.height(), r.Bottom) && !ink; ++y)
            for (int x = std::max(0, r.Left); x < std::min(shown.width(), r.Right) && !ink; ++x)
                ink = qGray(shown.pixel(x, y)) < 80;
        EXPECT_TRUE(ink) << n->Text().toStdString() << " shows its text";
    }
    bool redSeen = false;
    // DisplayRect(false) is the whole row. Its middle line is scanned over the first 60 pixels,
    // where the picture is expected, for the red it was filled with.
    const TRect h = held->DisplayRect(false);
    for (int x = 0; x < 60 && !redSeen; ++x)
        redSeen = vcltest::pixelAt(tv, x, (h.Top + h.Bottom) / 2) == clRed;
    EXPECT_TRUE(redSeen) << "the held picture is drawn";
    // images and states are locals that die at the end of the test body, before TearDown frees the
    // view, so the view lets go of them first.
    tv->SetImages(nullptr);
    tv->SetStateImages(nullptr);
}

// Each case rebuilds A(A1,A2),B(B1) and adds N relative to A1. It then checks the shape, that
// Count matches the ordered list, and that AbsoluteIndex and Item(i) both agree with the GetNext
// order. The InsertNode case shows that a nil node with A1 given puts N before A1.
TEST_F(TreeViewTest, EachAddModePutsTheNodeWhereItSays) {
    struct Case {
        const char* name;
        std::function<void(TTreeNodes*, TTreeNode*)> add; // relative to A1
        const char* expected;
    } cases[] = {
        {"Add", [](TTreeNodes* t, TTreeNode* r) { t->Add(r, "N"); }, "A(A1,A2,N),B(B1)"},
        {"AddFirst", [](TTreeNodes* t, TTreeNode* r) { t->AddFirst(r, "N"); }, "A(N,A1,A2),B(B1)"},
        {"AddChild", [](TTreeNodes* t, TTreeNode* r) { t->AddChild(r, "N"); }, "A(A1(N),A2),B(B1)"},
        {"AddChildFirst",
         [](TTreeNodes* t, TTreeNode* r) {
             // X is added first so that AddChildFirst has a child to go in front of; with A1
             // childless it would look the same as AddChild.
             t->AddChild(r, "X");
             t->AddChildFirst(r, "N");
         },
         "A(A1(N,X),A2),B(B1)"},
        {"Insert", [](TTreeNodes* t, TTreeNode* r) { t->Insert(r->GetNextSibling(), "N"); },
         "A(A1,N,A2),B(B1)"},
        {"Add nil is the last root", [](TTreeNodes* t, TTreeNode*) { t->Add(nullptr, "N"); },
         "A(A1,A2),B(B1),N"},
        {"AddFirst nil is the first root",
         [](TTreeNodes* t, TTreeNode*) { t->AddFirst(nullptr, "N"); }, "N,A(A1,A2),B(B1)"},
        {"AddChild nil is a root", [](TTreeNodes* t, TTreeNode*) { t->AddChild(nullptr, "N"); },
         "A(A1,A2),B(B1),N"},
        {"Insert nil is the last root", [](TTreeNodes* t, TTreeNode*) { t->Insert(nullptr, "N"); },
         "A(A1,A2),B(B1),N"},
        {"AddNode with a made node",
         [](TTreeNodes* t, TTreeNode* r) {
             // A node built outside the list is attached by AddNode with naAddChildFirst. A1 has
             // no children, so N becomes its only child.
             auto* n = new TTreeNode(t);
             t->AddNode(n, r, "N", 7, TNodeAttachMode::naAddChildFirst);
         },
         "A(A1(N),A2),B(B1)"},
        {"InsertNode", [](TTreeNodes* t, TTreeNode* r) { t->InsertNode(nullptr, r, "N", 0); },
         "A(N,A1,A2),B(B1)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clear and then fill, so every case starts from the same five nodes.
        tv->Items()->Clear();
        fill();
        k.add(tv->Items(), node("A1"));
        EXPECT_EQ(tree(), QString::fromLatin1(k.expected));
        EXPECT_EQ(tv->Items()->Count(), int(tv->Items()->ordered().size()));
        int i = 0;
        // AbsoluteIndex must count up from 0 with no gaps in GetNext order, and Item(i) must
        // return the same node for each i.
        for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext(), ++i) {
            EXPECT_EQ(n->AbsoluteIndex(), i);
            EXPECT_EQ(tv->Items()->Item(i), n);
        }
    }
}

// Each mode is relative to the destination. naAdd makes the node the destination's last sibling
// and naAddFirst its first sibling, naAddChild its last child and naAddChildFirst its first child,
// and naInsert puts it just before the destination. The moved node's children travel with it, as A
// keeps A1 and A2 under B.
TEST_F(TreeViewTest, MoveToTakesTheBranchAlong) {
    struct Case {
        const char* name;
        const char* moved;
        const char* destination; // nullptr: nil
        TNodeAttachMode mode;
        const char* expected;
    } cases[] = {
        {"naAdd", "A", "B1", TNodeAttachMode::naAdd, "B(B1,A(A1,A2))"},
        {"naAddFirst", "B1", "A2", TNodeAttachMode::naAddFirst, "A(B1,A1,A2),B"},
        {"naAddChild", "A2", "B1", TNodeAttachMode::naAddChild, "A(A1),B(B1(A2))"},
        {"naAddChildFirst", "B", "A", TNodeAttachMode::naAddChildFirst, "A(B(B1),A1,A2)"},
        {"naInsert", "B1", "A2", TNodeAttachMode::naInsert, "A(A1,B1,A2),B"},
        {"nil destination", "A1", nullptr, TNodeAttachMode::naAddChild, "A(A2),B(B1),A1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tv->Items()->Clear();
        fill();
        node(k.moved)->MoveTo(k.destination ? node(k.destination) : nullptr, k.mode);
        EXPECT_EQ(tree(), QString::fromLatin1(k.expected));
        // A move neither creates nor deletes nodes, so all five remain.
        EXPECT_EQ(tv->Items()->Count(), 5);
        int i = 0;
        for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext())
            EXPECT_EQ(n->AbsoluteIndex(), i++);
    }
    // A node cannot go into its own branch: the tree stays.
    tv->Items()->Clear();
    fill();
    // A1 lies inside A's own branch, so the move raises ETreeViewError and the expectation below
    // shows nothing was moved.
    EXPECT_THROW(node("A")->MoveTo(node("A1"), TNodeAttachMode::naAddChild), ETreeViewError);
    EXPECT_EQ(tree(), QStringLiteral("A(A1,A2),B(B1)"));
}

// The nodes in tree order, found through the children lists alone.
void treeInOrder(const std::vector<TTreeNode*>& list, std::vector<TTreeNode*>& out) {
    for (TTreeNode* n : list) {
        out.push_back(n);
        treeInOrder(n->children(), out);
    }
}

// The node with the text, found without the list's order index (which,
// once built, answers AbsoluteIndex by itself).
TTreeNode* nodeNamed(TTreeView* tv, const char* text) {
    // The texts in these tests are unique, so the first match is the node wanted.
    std::vector<TTreeNode*> all;
    treeInOrder(tv->Items()->roots(), all);
    for (TTreeNode* n : all)
        if (n->Text() == QLatin1String(text)) return n;
    return nullptr;
}

// Every case starts from A(A1(A1a),A2),B(B1),C, whose true indices are A 0, A1 1, A1a 2, A2 3, B
// 4, B1 5 and C 6. The check recomputes the truth from the children lists each time it is called,
// so any walk that leaves AbsoluteIndex stale is caught.
TEST_F(TreeViewTest, AbsoluteIndexIsRightWhateverTheWalk) {
    // Each walk reads AbsoluteIndex through check, which compares it with
    // the node's place in the tree as it is at that moment.
    using Check = std::function<void(TTreeNode*)>;
    struct Case {
        const char* name;
        std::function<void(const Check&)> walk;
    } cases[] = {
        {"GetNext from the first node",
         [this](const Check& check) {
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext())
                 check(n);
         }},
        {"each node read twice",
         [this](const Check& check) {
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext()) {
                 check(n);
                 check(n);
             }
         }},
        {"GetNext asked twice, then a jump",
         [this](const Check& check) {
             // Asking A for GetNext twice must not move anything on. After the jump to B1 at 5,
             // a->GetNext() must still be A1 at 1, and A2 must still be at 3.
             TTreeNode* a = nodeNamed(tv, "A");
             check(a);
             (void)a->GetNext();
             (void)a->GetNext();
             check(nodeNamed(tv, "B1"));
             check(a->GetNext());
             check(nodeNamed(tv, "A2"));
         }},
        {"looking one node ahead",
         [this](const Check& check) {
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext()) {
                 if (TTreeNode* m = n->GetNext()) check(m);
                 check(n);
             }
         }},
        {"GetPrev from the last node",
         [this](const Check& check) {
             // Walks backwards from C at 6 down to A at 0.
             for (TTreeNode* n = nodeNamed(tv, "C"); n; n = n->GetPrev())
                 check(n);
         }},
        {"GetNextVisible with A open",
         [this](const Check& check) {
             // Only A is opened, and A1 and B stay closed (nodes start collapsed, as the expanding
             // test shows). The walk therefore sees A 0, A1 1, A2 3, B 4 and C 6, skipping A1a and
             // B1.
             nodeNamed(tv, "A")->Expand(false);
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNextVisible())
                 check(n);
         }},
        {"a branch moved during the walk",
         [this](const Check& check) {
             // Once A1 has been checked, B and its child move in front of A. The tree becomes B 0,
             // B1 1, A 2, A1 3, A1a 4, A2 5, C 6, and the rest of the walk must see A1a at 4, A2
             // at 5 and C at 6.
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext()) {
                 check(n);
                 if (n->Text() == "A1")
                     nodeNamed(tv, "B")->MoveTo(nodeNamed(tv, "A"), TNodeAttachMode::naInsert);
             }
         }},
        {"a node deleted between GetNext and AbsoluteIndex",
         [this](const Check& check) {
             // A1 is at 1 and next is A1a. The index each node gives after B1 is deleted and D is
             // added must match the tree as it now stands.
             TTreeNode* a1 = nodeNamed(tv, "A1");
             check(a1);
             TTreeNode* next = a1->GetNext();
             nodeNamed(tv, "B1")->Delete();
             tv->Items()->AddChildFirst(nullptr, "D"); // may take the freed node's room
             check(next);
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext())
                 check(n);
         }},
        {"Item first, then the walk",
         [this](const Check& check) {
             // Item(3) is A2, and reading it builds the order index before any walk has run.
             check(tv->Items()->Item(3));
             for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext())
                 check(n);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tv->Items()->Clear();
        fill(); // A(A1,A2),B(B1)
        tv->Items()->AddChild(nodeNamed(tv, "A1"), "A1a");
        tv->Items()->Add(nullptr, "C");
        // Every walk is expected to call check at least three times, so a case that walks nothing
        // fails.
        int checks = 0;
        // An ASSERT inside this lambda returns only from the lambda, so a failed check ends that
        // check and the walk goes on.
        k.walk([&](TTreeNode* n) {
            ASSERT_NE(n, nullptr);
            std::vector<TTreeNode*> all;
            treeInOrder(tv->Items()->roots(), all);
            const auto at = std::find(all.begin(), all.end(), n);
            ASSERT_NE(at, all.end());
            EXPECT_EQ(n->AbsoluteIndex(), int(at - all.begin())) << n->Text().toStdString();
            ++checks;
        });
        EXPECT_GT(checks, 2);
    }
}

TEST_F(TreeViewTest, AlphaSortUsesTheCollationOrOnCompare) {
    TTreeNodes* t = tv->Items();
    // Both branches of the condition are nullptr, so each word becomes the last root in the order
    // listed.
    for (const char* s : {"яблоко", "Берёза", "apple", "Ель", "banana", "арбуз"})
        t->AddChild(t->Count() ? nullptr : nullptr, QString::fromUtf8(s));
    TTreeNode* first = t->GetFirstNode();
    t->AddChild(first, "z");
    t->AddChild(first, "a");
    // AlphaSort(false) orders the roots only, so z and a keep the order they were added in. The
    // expected order puts the Latin words first and places the Cyrillic ones by letter whatever
    // their case.
    tv->AlphaSort(false);
    EXPECT_EQ(tree(), QString::fromUtf8("apple,banana,арбуз,Берёза,Ель,яблоко(z,a)"));
    // With true the children are sorted as well, so z and a swap.
    tv->AlphaSort(true);
    EXPECT_EQ(tree(), QString::fromUtf8("apple,banana,арбуз,Берёза,Ель,яблоко(a,z)"));
    // OnCompare decides when assigned: by length, longest first, ties kept.
    tv->SetOnCompare(
        TTVCompareEvent([](rtl::TObject*, TTreeNode* a, TTreeNode* b, std::int32_t,
                           std::int32_t& r) { r = b->Text().size() - a->Text().size(); }));
    // r is b's length minus a's, so r is positive when b is longer, and longer texts come first.
    // banana, Берёза and яблоко all have six letters and keep their earlier order. apple and
    // арбуз, with five, follow, and Ель, with three, comes last. AlphaSort called on the node list
    // uses the view's OnCompare too.
    t->AlphaSort(false);
    EXPECT_EQ(tree(), QString::fromUtf8("banana,Берёза,яблоко(a,z),apple,арбуз,Ель"));
}

TEST_F(TreeViewTest, SortTypeTextKeepsNewNodesInOrder) {
    // Under stText the place each add asks for is overridden, so z, although added first, still
    // ends up last.
    tv->SetSortType(TSortType::stText);
    TTreeNodes* t = tv->Items();
    t->Add(nullptr, "m");
    t->AddFirst(nullptr, "z");
    t->Insert(nullptr, "a");
    EXPECT_EQ(tree(), QStringLiteral("a,m,z"));
    // Renaming a to q sorts it again, between m and z.
    t->GetFirstNode()->SetText("q");
    EXPECT_EQ(tree(), QStringLiteral("m,q,z"));
}

// The view's own bars: shown only while the rows or the widest row do not
// fit, and kept in step with TopItem, the keys, selection and collapsing.
TEST_F(TreeViewTest, TheScrollBarsFollowTheRows) {
    // The view is shown and laid out first, since whether the bars show depends on its real size.
    form->Show();
    pump();
    // Adds n roots named N0, N1 and so on in order, so a row's number equals the digits in its
    // text.
    auto roots = [&](int n) {
        for (int i = 0; i < n; ++i)
            tv->Items()->Add(nullptr, QStringLiteral("N%1").arg(i));
    };
    auto byText = [&](const QString& t) { return node(t); };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool vert, horz;
        int rows;      // the vertical bar's range (Max + 1), when it shows
        QString top;   // TopItem afterwards
        bool topAtBar; // the bar's position is TopItem's row
    } cases[] = {
        {"200 nodes show the bar and its range", [&] { roots(200); }, true, false, 200, "N0", true},
        {"3 nodes show none", [&] { roots(3); }, false, false, 0, "N0", false},
        {"dragging the bar sets TopItem",
         [&] {
             roots(200);
             tv->vertScrollBar()->widgetScroll(TScrollCode::scTrack, 50);
         },
         true, false, 200, "N50", true},
        {"dragging past the end stops at the last full page",
         [&] {
             roots(200);
             tv->vertScrollBar()->widgetScroll(TScrollCode::scTrack, 1000);
         },
         true, false, 200, "", true},
        {"selecting a node below brings it into view",
         [&] {
             roots(200);
             tv->SetSelected(byText("N150"));
         },
         true, false, 200, "", true},
        {"the user drags the bar's widget",
         [&] {
             roots(200);
             pump();
             auto* w = qobject_cast<QScrollBar*>(tv->vertScrollBar()->widget());
             ASSERT_NE(w, nullptr);
             EXPECT_TRUE(w->isVisible());
             w->setSliderPosition(60);
             pump();
         },
         true, false, 200, "N60", true},
        {"the wheel scrolls three rows a notch",
         [&] {
             roots(200);
             pump();
             // A vertical delta of -120 is one notch of the wheel downwards. The case expects
             // TopItem to move three rows, to N3.
             QWheelEvent wheel(QPointF(20, 20), tv->widget()->mapToGlobal(QPointF(20, 20)),
                               QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(tv->widget(), &wheel);
             pump();
         },
         true, false, 200, "N3", true},
        {"SetTopItem moves the bar",
         [&] {
             roots(200);
             tv->SetTopItem(byText("N77"));
         },
         true, false, 200, "N77", true},
        {"the End key scrolls to the last row",
         [&] {
             roots(200);
             tv->SetSelected(byText("N0"));
             tv->SetFocus();
             pump();
             vcltest::key(tv, Qt::Key_End);
             pump();
         },
         true, false, 200, "", true},
        {"collapsing a branch shrinks the range",
         [&] {
             // Opened, R and its 100 children make 101 rows, so Max is 100. Collapsing while C50
             // is at the top must bring R back to the top, and the 30 extra roots then make the
             // expected 31 rows.
             TTreeNode* r = tv->Items()->Add(nullptr, "R");
             for (int i = 0; i < 100; ++i)
                 tv->Items()->AddChild(r, QStringLiteral("C%1").arg(i));
             r->Expand(false);
             EXPECT_TRUE(tv->vertScrollBar()->Visible());
             EXPECT_EQ(tv->vertScrollBar()->Max(), 100);
             tv->SetTopItem(byText("C50"));
             r->Collapse(false);
             roots(30);
         },
         true, false, 31, "R", true},
        {"a row wider than the view shows the horizontal bar",
         [&] { tv->Items()->Add(nullptr, QString(300, QChar('W'))); }, false, true, 0, "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clearing and pumping between cases lets the bars of the previous case disappear before
        // the next case is judged.
        tv->Items()->Clear();
        pump();
        k.act();
        TScrollBar* v = tv->vertScrollBar();
        TScrollBar* h = tv->horzScrollBar();
        // The width of the strip a bar takes from the client area.
        const int sb = TScrollingWinControl::scrollBarExtent();
        EXPECT_EQ(v->Visible(), k.vert);
        EXPECT_EQ(h->Visible(), k.horz);
        // The client area gives up the strips the bars take.
        EXPECT_EQ(tv->ClientWidth(), 280 - (k.vert ? sb : 0));
        EXPECT_EQ(tv->ClientHeight(), 280 - (k.horz ? sb : 0));
        // Only whole rows count towards a page; a client height of 280 and a row height of 16
        // would give 17.
        const int page = tv->ClientHeight() / tv->rowHeight();
        if (k.vert) {
            EXPECT_EQ(v->Max() + 1, k.rows);
            EXPECT_EQ(v->PageSize(), page);
            EXPECT_EQ(v->Left(), tv->ClientWidth());
        }
        if (!k.top.isEmpty()) {
            ASSERT_NE(tv->TopItem(), nullptr);
            EXPECT_EQ(tv->TopItem()->Text(), k.top);
        }
        if (k.topAtBar) {
            // Counts the visible rows above TopItem to find which row it is on.
            int row = 0;
            for (TTreeNode* n = tv->Items()->GetFirstNode(); n && n != tv->TopItem();
                 n = n->GetNextVisible())
                ++row;
            EXPECT_EQ(v->Position(), row);
            // No empty room below the last row.
            EXPECT_LE(v->Position(), k.rows - page);
        }
        // Selecting, or moving with keys, must have scrolled the selected row fully into view.
        if (tv->Selected()) {
            // The selected row lies wholly in the client area.
            const TRect r = tv->nodeRect(tv->Selected(), false);
            EXPECT_GE(r.Top, 0);
            EXPECT_LE(r.Bottom, tv->ClientHeight());
        }
    }
}

// Selecting the last of 200 rows leaves it on the last whole line; the
// horizontal bar shifts the rows and its strip is no row.
TEST_F(TreeViewTest, TheBarsScrollWhatIsPaintedAndHit) {
    // The view must be on screen, since the bars and the row rectangles depend on its real size.
    form->Show();
    pump();
    for (int i = 0; i < 200; ++i)
        tv->Items()->Add(nullptr, QStringLiteral("N%1").arg(i));
    // With this row there are 201 rows, numbered 0 to 200, and the wide one is last.
    TTreeNode* wide = tv->Items()->Add(nullptr, QString(300, QChar('W')));
    TScrollBar* v = tv->vertScrollBar();
    TScrollBar* h = tv->horzScrollBar();
    ASSERT_TRUE(v->Visible());
    ASSERT_TRUE(h->Visible());
    const int page = tv->ClientHeight() / tv->rowHeight();
    tv->SetSelected(wide);
    // The last row sits on the bottom whole line; with a page of 17 the top row would be 184, and
    // rows 184 to 200 fill the page.
    EXPECT_EQ(v->Position(), 201 - page);
    EXPECT_EQ(tv->TopItem()->AbsoluteIndex(), 201 - page);
    // The text's left edge is recorded before any horizontal scroll, so the shift and the later
    // return can both be measured against it.
    const int left = tv->nodeRect(wide, true).Left;
    h->widgetScroll(TScrollCode::scTrack, 40);
    EXPECT_EQ(tv->nodeRect(wide, true).Left, left - 40);
    // One pixel below the client height lies in the horizontal bar's strip, where no node can be
    // hit.
    EXPECT_EQ(tv->GetNodeAt(10, tv->ClientHeight() + 1), nullptr);
    // Collapsing the range back below a page hides both bars and scrolls home.
    tv->Items()->Clear();
    tv->Items()->Add(nullptr, "only");
    EXPECT_FALSE(v->Visible());
    EXPECT_FALSE(h->Visible());
    EXPECT_EQ(tv->TopItem()->Text(), "only");
    EXPECT_EQ(tv->nodeRect(tv->TopItem(), true).Left, left);
}

TEST_F(TreeViewTest, TheUsersSelectionChangeCanBeVetoed) {
    fill();
    // A is selected before the handlers are set, so this selection asks no one.
    tv->SetSelected(node("A"));
    bool allow = false;
    int asked = 0, changed = 0;
    // Counts each time the view asks, and answers with whatever allow holds at that moment.
    tv->SetOnChanging(TTVChangingEvent([&](rtl::TObject*, TTreeNode*, bool& a) {
        ++asked;
        a = allow;
    }));
    tv->SetOnChange(TTVChangedEvent([&](rtl::TObject*, TTreeNode*) { ++changed; }));
    form->Show();
    pump();
    tv->SetFocus();
    pump();
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"a click on B", [&] { vcltest::click(tv, 30, tv->rowHeight() + 3); }},
        {"the Down key", [&] { vcltest::key(tv, Qt::Key_Down); }},
        {"the End key", [&] { vcltest::key(tv, Qt::Key_End); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case counts afresh and starts refused. A refused change must still ask exactly
        // once, never fire OnChange, keep A selected and keep the focus.
        asked = changed = 0;
        allow = false;
        k.act();
        pump();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(tv->Selected(), node("A"));
        EXPECT_TRUE(tv->Focused());
    }
    allow = true;
    // Allowed now, Down moves the selection off A.
    vcltest::key(tv, Qt::Key_Down);
    pump();
    EXPECT_EQ(changed, 1);
    // A expanded? No: the next visible row after A is B.
    EXPECT_EQ(tv->Selected(), node("B"));
}

TEST_F(TreeViewTest, ExpandingAndCollapsingAskFirst) {
    fill();
    bool allow = false;
    int expanded = 0;
    // The answer is read on each request, so the first Expand is refused and the second goes
    // through.
    tv->SetOnExpanding(TTVChangingEvent([&](rtl::TObject*, TTreeNode*, bool& a) { a = allow; }));
    tv->SetOnExpanded(TTVExpandedEvent([&](rtl::TObject*, TTreeNode*) { ++expanded; }));
    node("A")->Expand(false);
    EXPECT_FALSE(node("A")->Expanded());
    allow = true;
    node("A")->Expand(false);
    EXPECT_TRUE(node("A")->Expanded());
    // The refused Expand fired no OnExpanded, so only the successful one is counted.
    EXPECT_EQ(expanded, 1);
    EXPECT_TRUE(node("A1")->IsVisible());
    EXPECT_EQ(node("A")->GetNextVisible(), node("A1"));
    // B is still collapsed and is the last root, so nothing visible follows it.
    EXPECT_EQ(node("B")->GetNextVisible(), nullptr);
}

TEST_F(TreeViewTest, OnEditedWritesTheTextBack) {
    fill();
    form->Show();
    pump();
    struct Case {
        const char* name;
        bool allowEdit;
        const char* typed;
        bool cancel;
        const char* expected;
    } cases[] = {
        {"the handler's text wins", true, "new", false, "[new]"},
        {"a cancelled edit keeps the text", true, "new", true, "A"},
        {"OnEditing refuses", false, "new", false, "A"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The handler captures k by reference and is set again each round, so it always answers
        // for the current case.
        tv->SetOnEditing(
            TTVChangingEvent([&](rtl::TObject*, TTreeNode*, bool& a) { a = k.allowEdit; }));
        tv->SetOnEdited(
            TTVEditedEvent([](rtl::TObject*, TTreeNode*, QString& s) { s = "[" + s + "]"; }));
        TTreeNode* a = tv->Items()->GetFirstNode();
        // The previous case may have renamed the node to "[new]", so its text is reset to A first.
        a->SetText("A");
        // EditText returns whether an edit started, which here is whatever OnEditing allowed.
        EXPECT_EQ(a->EditText(), k.allowEdit);
        EXPECT_EQ(tv->IsEditing(), k.allowEdit);
        if (k.allowEdit) {
            tv->editor()->SetText(QString::fromLatin1(k.typed));
            // When not cancelled, OnEdited receives the typed text and may change it; what it
            // leaves in s becomes the node's text, so "new" is stored as "[new]".
            a->EndEdit(k.cancel);
        }
        EXPECT_FALSE(tv->IsEditing());
        EXPECT_EQ(a->Text(), QString::fromLatin1(k.expected));
    }
}

// No OnEditing or OnEdited handler is set, so the edit may start and Return stores the typed text
// unchanged.
TEST_F(TreeViewTest, EnterInTheEditorEndsTheEdit) {
    fill();
    form->Show();
    pump();
    TTreeNode* b = node("B");
    ASSERT_TRUE(b->EditText());
    // Lets the editor appear before text is typed into it.
    pump();
    tv->editor()->SetText(QString::fromUtf8("Вторая"));
    vcltest::key(tv->editor(), Qt::Key_Return);
    pump();
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ(b->Text(), QString::fromUtf8("Вторая"));
}

TEST_F(TreeViewTest, ADeletedNodeIsAStaleHandle) {
    fill();
    TTreeNode* a = node("A");
    TTreeNode* a1 = node("A1");
    // The handles are taken while the nodes are alive, so they can be checked after the nodes are
    // gone.
    const rtl::Handle ha = a->handle(), ha1 = a1->handle();
    std::vector<QString> deleted;
    tv->SetOnDeletion(
        TTVExpandedEvent([&](rtl::TObject*, TTreeNode* n) { deleted.push_back(n->Text()); }));
    tv->SetSelected(a1);
    // Deleting A takes its whole branch. Both handles turn stale, and OnDeletion reports the
    // children from the last one back before the parent itself: A2, A1, A.
    a->Delete();
    const auto& table = rtl::HandleTable::global();
    EXPECT_EQ(table.check(ha, rtl::HandleKind::Object, nullptr), rtl::HandleStatus::Stale);
    EXPECT_EQ(table.check(ha1, rtl::HandleKind::Object, nullptr), rtl::HandleStatus::Stale);
    EXPECT_EQ(deleted, (std::vector<QString>{"A2", "A1", "A"}));
    // The selected node A1 was in the deleted branch, so nothing stays selected.
    EXPECT_EQ(tv->Selected(), nullptr);
    EXPECT_EQ(tv->Items()->Count(), 2);
    EXPECT_EQ(tree(), QStringLiteral("B(B1)"));
}

TEST_F(TreeViewTest, MultiSelectByCtrlAndShift) {
    fill();
    tv->SetMultiSelect(true);
    // With every node open the rows are A 0, A1 1, A2 2, B 3 and B1 4. Each click lands at x 60 in
    // the middle of its row.
    tv->FullExpand();
    form->Show();
    pump();
    const int h = tv->rowHeight();
    auto rowClick = [&](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(tv->widget(), Qt::LeftButton, mods, QPoint(60, row * h + h / 2));
        pump();
    };
    auto selection = [&] {
        QStringList s;
        // Selections are read in index order, and the expectations list them in tree order.
        for (unsigned i = 0; i < tv->SelectionCount(); ++i)
            s << tv->Selections(int(i))->Text();
        return s.join(',');
    };
    rowClick(1, Qt::NoModifier); // A1
    EXPECT_EQ(selection(), QStringLiteral("A1"));
    rowClick(4, Qt::ControlModifier); // B1
    EXPECT_EQ(selection(), QStringLiteral("A1,B1"));
    EXPECT_EQ(tv->Selected(), node("B1"));
    // A Ctrl click toggles a node, so a second one takes A1 off again.
    rowClick(1, Qt::ControlModifier); // A1 off again
    EXPECT_EQ(selection(), QStringLiteral("B1"));
    // The Shift click selects from A2 through B1, the node Ctrl last clicked, and Selected stays
    // on B1.
    rowClick(2, Qt::ShiftModifier); // A2 to B1
    EXPECT_EQ(selection(), QStringLiteral("A2,B,B1"));
    EXPECT_EQ(tv->Selected(), node("B1"));
    TTreeNode* nodes[] = {node("A"), node("B")};
    // Select replaces the whole selection with the given nodes.
    tv->Select(nodes);
    EXPECT_EQ(selection(), QStringLiteral("A,B"));
    tv->ClearSelection(true);
    // ClearSelection(true) leaves A, and only A, selected.
    EXPECT_EQ(selection(), QStringLiteral("A"));
    EXPECT_TRUE(node("A")->Selected());
    EXPECT_FALSE(node("B")->Selected());
}

TEST_F(TreeViewTest, SavedTextLoadsBackWithCyrillic) {
    TTreeNodes* t = tv->Items();
    TTreeNode* a = t->Add(nullptr, QString::fromUtf8("Настройки"));
    TTreeNode* b = t->AddChild(a, QString::fromUtf8("Сеть"));
    t->AddChild(b, QString::fromUtf8("Прокси «HTTP»"));
    t->AddChild(a, QString::fromUtf8("Вид"));
    t->Add(nullptr, "Other");
    rtl::TMemoryStream stream;
    tv->SaveToStream(&stream);
    // Copies the saved bytes out of the stream's memory.
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), int(stream.Size()));
    // The first two bytes are the byte-order mark. The rest is read as two-byte units, half as
    // many as there are bytes.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // One line per node in tree order, indented by one tab for each level, with every line, the
    // last included, ending in CR LF.
    EXPECT_EQ(text,
              QString::fromUtf8("Настройки\r\n\tСеть\r\n\t\tПрокси «HTTP»\r\n\tВид\r\nOther\r\n"));
    const QString before = tree();
    t->Clear();
    // The stream must be rewound, or loading would start at its end.
    stream.SetPosition(0);
    tv->LoadFromStream(&stream);
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(t->Count(), 5);

    // A file name with non-ASCII letters goes through the same save and load and must give the
    // same tree back.
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromUtf8("дерево.txt"));
    tv->SaveToFile(file);
    t->Clear();
    tv->LoadFromFile(file);
    EXPECT_EQ(tree(), before);
}

// A line's level is the number of its leading tabs or blanks. A line more than one level below the
// one before it, or a first line that is not at the top level, raises ETreeViewError, and the tree
// already loaded must stay as it was.
TEST_F(TreeViewTest, AMalformedFileRaisesAndKeepsTheTree) {
    fill();
    const QString before = tree();
    struct Case {
        const char* name;
        const char* text; // UTF-8, stored without a byte-order mark as cp1251 would be read
        const char* message;
    } cases[] = {
        {"a skipped level", "A\n\t\tdeep\n", "Invalid level (2) for item \"deep\""},
        {"a first line below the top", "\tchild\n", "Invalid level (1) for item \"child\""},
        {"blanks count as levels", "A\n  two\n", "Invalid level (2) for item \"two\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rtl::TMemoryStream stream;
        const QByteArray b = QByteArray(k.text);
        // Written without a byte-order mark, the bytes are read as the one-byte form named in the
        // field's comment.
        stream.Write(b.constData(), b.size());
        stream.SetPosition(0);
        try {
            tv->LoadFromStream(&stream);
            // Reached only when the load did not raise.
            ADD_FAILURE() << "no exception";
        } catch (const ETreeViewError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(k.message));
        }
        EXPECT_EQ(tree(), before);
    }
    // A file that cannot be opened raises rtl::Exception and also leaves the tree untouched.
    EXPECT_THROW(tv->LoadFromFile("/nonexistent/folder/tree.txt"), rtl::Exception);
    EXPECT_EQ(tree(), before);
}

} // namespace

namespace {

// A node list or a panel collection made for a control (as a script may
// make them) outlives the control without reaching for it.
TEST(CommonCtrlsLifetime, ListsMadeForAControlOutliveIt) {
    // Without a fixture, the application has to be set up here.
    vcltest::app();
    auto* tv = new TTreeView(nullptr);
    auto nodes = std::make_unique<TTreeNodes>(tv);
    nodes->Add(nullptr, "a");
    auto* bar = new TStatusBar(nullptr);
    auto panels = std::make_unique<TStatusPanels>(bar);
    panels->Add()->SetText("p");
    // The controls are freed first. The expectations below show that the lists then report no
    // owner, yet adding, expanding, sorting and counting all still work.
    tv->Free();
    bar->Free();
    EXPECT_EQ(nodes->Owner(), nullptr);
    EXPECT_EQ(panels->statusBar(), nullptr);
    nodes->AddChild(nodes->GetFirstNode(), "b");
    nodes->GetFirstNode()->Expand(true);
    nodes->AlphaSort(true);
    EXPECT_EQ(nodes->Count(), 2);
    panels->Add()->SetWidth(10);
    EXPECT_EQ(panels->Count(), 2);
    // The nodes are cleared while the list still exists, before the unique_ptr destroys it.
    nodes->Clear();
}

} // namespace

namespace {

// Custom draw: OnCustomDrawItem paints a node itself when it leaves
// DefaultDraw off; the others are painted as usual, after OnCustomDraw.
TEST(TreeViewDraw, CustomDrawItemPaintsInsteadOfTheView) {
    // No fixture is used here, so the form and view are built and freed inside the test.
    vcltest::app();
    auto* form = new TForm(nullptr);
    form->SetBounds(100, 100, 300, 300);
    auto* tv = new TTreeView(form);
    tv->SetBounds(0, 0, 280, 280);
    tv->SetParent(form);
    tv->Items()->Add(nullptr, "plain");
    TTreeNode* own = tv->Items()->Add(nullptr, "own");
    int whole = 0;
    std::vector<QString> items;
    // Setting d to true leaves the default painting of the whole view on.
    tv->SetOnCustomDraw(TTVCustomDrawEvent([&](TTreeView*, const TRect&, bool& d) {
        ++whole;
        d = true;
    }));
    tv->SetOnCustomDrawItem(
        TTVCustomDrawItemEvent([&](TTreeView* s, TTreeNode* n, TCustomDrawState, bool& d) {
            items.push_back(n->Text());
            if (n != own) return;
            // Turning DefaultDraw off for this one node leaves its row to the lime fill, so a
            // pixel in the middle of that row is expected to be lime while the row above it is
            // not.
            d = false;
            s->Canvas()->Brush()->SetColor(clLime);
            s->Canvas()->FillRect(n->DisplayRect(false));
        }));
    form->Show();
    pump();
    EXPECT_GE(whole, 1);
    ASSERT_GE(items.size(), 2u);
    // Items are reported in row order, plain before own.
    EXPECT_EQ(items[0], QStringLiteral("plain"));
    EXPECT_EQ(items[1], QStringLiteral("own"));
    const TRect r = own->DisplayRect(false);
    EXPECT_EQ(vcltest::pixelAt(tv, 100, (r.Top + r.Bottom) / 2), clLime);
    const TRect p = tv->Items()->GetFirstNode()->DisplayRect(false);
    EXPECT_NE(vcltest::pixelAt(tv, 100, (p.Top + p.Bottom) / 2), clLime);
    // Freeing the form also frees the view it owns.
    rtl::FreeAndNil(form);
}

} // namespace
