// Checking with its rules (disabled rows, vetoes, radio buttons, tri-state
// tracking), columns that fit their cells, and the control settings the
// script side of the lists reaches.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/form.h"
#include "platform/vtree/virtualstringtree.h"

#include <QTest>

using namespace vtree;
using vcltest::pump;

namespace {

// Stores the callable in the event slot by wrapping it in the slot's own Function type, so a
// lambda with exactly the event's parameters can be assigned; whatever handler the slot held
// before is replaced.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// Each test gets a fresh form with a 400×200 string tree on it whose nodes each carry a QString,
// shown as the text of every column; TearDown frees the form the tree was created on.
class CheckTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(100, 100, 500, 300);
        tree = new TVirtualStringTree(form);
        tree->SetBounds(0, 0, 400, 200);
        tree->SetParent(form);
        // The data type has to be set before any node is added, because add() and the OnGetText
        // handler both dereference each node's data as a QString.
        tree->SetNodeDataType<QString>();
        // include() adds toCheckSupport to the current misc options instead of replacing the whole
        // set, so the other options keep their defaults.
        tree->SetMiscOptions(
            TVTMiscOptions(tree->MiscOptions()).include(TVTMiscOption::toCheckSupport));
        on(tree->OnGetText, [](TBaseVirtualTree* t, PVirtualNode n, TColumnIndex, TVSTTextType,
                               QString& text) { text = *t->GetNodeData<QString>(n); });
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // A null parent adds at the top level; the text goes into the node's data before the check
    // type is set, so the node is complete when it is returned.
    PVirtualNode add(PVirtualNode parent, const QString& text, TCheckType type) {
        PVirtualNode n = tree->AddChild(parent);
        *tree->GetNodeData<QString>(n) = text;
        tree->SetCheckType(n, type);
        return n;
    }
    // One letter per node in tree order: x checked, o unchecked, m mixed.
    QString states() const {
        QString s;
        // GetFirst/GetNext walks depth first, so a child follows its parent before the parent's
        // next sibling: top, a, leaf, b gives "mxxo" once a is checked.
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n)) {
            const TCheckState cs = tree->CheckState(n);
            // Every state that is neither checked nor csMixedNormal counts as 'o'.
            s += isChecked(cs) ? u'x' : cs == TCheckState::csMixedNormal ? u'm' : u'o';
        }
        return s;
    }
    vcl::TForm* form = nullptr;
    TVirtualStringTree* tree = nullptr;
};

// Each case builds three siblings of one check type, checks the first quietly, then calls
// SetChecked on the sibling at `node` and compares the states and the count of OnChecked calls.
TEST_F(CheckTest, CheckingKeepsItsRules) {
    struct Case {
        const char* name;
        TCheckType type;
        bool disable, veto;
        int node;        // which of the three siblings is checked
        const char* was; // states before
        const char* now; // states after
        int events;      // OnChecked calls
    };
    // In the radio case sibling 2 is checked while sibling 0 already is, so "xoo" becomes "oox":
    // the new radio button takes the check from its sibling, and a veto on the same call leaves
    // "xoo" with no OnChecked call.
    const Case cases[] = {
        {"a box", TCheckType::ctCheckBox, false, false, 1, "xoo", "xxo", 1},
        {"a disabled box stays", TCheckType::ctCheckBox, true, false, 1, "xoo", "xoo", 0},
        {"a vetoed box stays", TCheckType::ctCheckBox, false, true, 1, "xoo", "xoo", 0},
        {"a radio button unchecks its siblings", TCheckType::ctRadioButton, false, false, 2, "xoo",
         "oox", 1},
        {"a vetoed radio button changes nothing", TCheckType::ctRadioButton, false, true, 2, "xoo",
         "xoo", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree->Clear();
        // The veto handler from an earlier case would still be attached otherwise and would block
        // the next case's check.
        tree->OnChecking = nullptr;
        std::vector<PVirtualNode> nodes;
        for (int i = 0; i < 3; ++i)
            nodes.push_back(add({}, QString::number(i), c.type));
        // The starting check is set before the OnChecked counter is attached, so only the
        // SetChecked call under test can be counted.
        tree->SetCheckStateQuiet(nodes[0], TCheckState::csCheckedNormal);
        // The disabled flag goes on the node about to be checked, not on the one that is already
        // checked.
        if (c.disable) tree->SetIsDisabled(nodes[static_cast<std::size_t>(c.node)], true);
        if (c.veto)
            on(tree->OnChecking, [](TBaseVirtualTree*, PVirtualNode, TCheckState&, bool& allowed) {
                allowed = false;
            });
        int events = 0;
        // Reassigning the handler in every pass replaces the lambda that captured the previous
        // pass's `events`, which has gone out of scope by then.
        on(tree->OnChecked, [&](TBaseVirtualTree*, PVirtualNode) { ++events; });
        EXPECT_EQ(states(), QString::fromLatin1(c.was));
        tree->SetChecked(nodes[static_cast<std::size_t>(c.node)], true);
        EXPECT_EQ(states(), QString::fromLatin1(c.now));
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(CheckTest, TriStateBoxesTrackTheirChildren) {
    // The tracking option is what lets a change move between a tri-state box, its children and its
    // parent.
    tree->SetAutoOptions(
        TVTAutoOptions(tree->AutoOptions()).include(TVTAutoOption::toAutoTristateTracking));
    // The resulting order is top, a, leaf (under a), b, and that is how the state strings read.
    const PVirtualNode top = add({}, QStringLiteral("top"), TCheckType::ctTriStateCheckBox);
    const PVirtualNode a = add(top, QStringLiteral("a"), TCheckType::ctTriStateCheckBox);
    const PVirtualNode b = add(top, QStringLiteral("b"), TCheckType::ctCheckBox);
    const PVirtualNode leaf = add(a, QStringLiteral("leaf"), TCheckType::ctCheckBox);
    (void)b;
    EXPECT_EQ(states(), QStringLiteral("oooo"));
    tree->SetChecked(a, true); // a and its leaf; top is mixed
    EXPECT_EQ(states(), QStringLiteral("mxxo"));
    // Checking the top reaches every node below it, the plain box b included.
    tree->SetChecked(top, true); // everything below
    EXPECT_EQ(states(), QStringLiteral("xxxx"));
    tree->SetChecked(top, false);
    EXPECT_EQ(states(), QStringLiteral("oooo"));
    // A plain box below a tri-state one does not pass its state up by
    // itself (only tri-state boxes track).
    tree->SetChecked(leaf, true);
    EXPECT_EQ(states(), QStringLiteral("ooxo"));
    // Without the option nothing is passed on.
    tree->SetAutoOptions({});
    tree->SetChecked(top, true);
    EXPECT_EQ(states(), QStringLiteral("xoxo"));
}

TEST_F(CheckTest, ColumnsFitTheirWidestCell) {
    TVTHeader* h = tree->Header();
    // Each of the three columns starts 30 pixels wide, narrower than any of the texts, so every
    // width checked below comes from fitting.
    for (int i = 0; i < 3; ++i)
        h->AddColumn()->SetWidth(30);
    h->Column(1)->SetText(QStringLiteral("A rather long caption of this column"));
    // hoDblClickResize is what makes the double click on an edge further down fit a column.
    h->SetOptions({TVTHeaderOption::hoVisible, TVTHeaderOption::hoColumnResize,
                   TVTHeaderOption::hoDblClickResize});
    add({}, QStringLiteral("short"), TCheckType::ctNone);
    add({}, QStringLiteral("a much longer text in a row"), TCheckType::ctNone);
    // The form is shown and events are pumped so the tree's canvas is ready before text is
    // measured with it.
    form->Show();
    pump();
    vcl::TCanvas* c = tree->Canvas();
    // Text is measured with the tree's own font, so the widths compare directly with the fitted
    // column widths.
    c->SetFont(tree->Font());
    const int longText = c->TextWidth(QStringLiteral("a much longer text in a row"));
    const int caption = c->TextWidth(QStringLiteral("A rather long caption of this column"));
    h->AutoFitColumns(false);
    // Every column holds its widest text (with margins), or its caption.
    const int text = longText + 2 * tree->TextMargin();
    // The main column holds the root's indent and the margin before it.
    EXPECT_EQ(h->Column(0)->Width(), tree->Indent() + tree->Margin() + text);
    // Column 2 is not the main column, so its width is its own margin plus the text and the two
    // text margins.
    EXPECT_EQ(h->Column(2)->Width(), h->Column(2)->Margin() + text);
    // The caption is wider than any cell, so column 1's width must come from its caption.
    EXPECT_GT(caption, longText);
    EXPECT_GE(h->Column(1)->Width(), caption);
    // A double click on a column's right edge fits that column.
    h->Column(2)->SetWidth(30);
    // The columns start at x 0, so the right edge of column 2, now 30 wide again, is the sum of
    // the three widths; the double click lands one pixel inside that edge at a y within the
    // header.
    const int edge = h->Column(0)->Width() + h->Column(1)->Width() + 30;
    QTest::mouseDClick(tree->widget(), Qt::LeftButton, {}, QPoint(edge - 1, 5));
    pump();
    EXPECT_EQ(h->Column(2)->Width(), h->Column(2)->Margin() + text);
}

TEST_F(CheckTest, AnAutoSizeColumnTakesTheRestOfTheWidth) {
    TVTHeader* h = tree->Header();
    for (int w : {100, 50, 80})
        h->AddColumn()->SetWidth(w);
    // Column 1 is the one that takes up whatever width columns 0 and 2 leave over once
    // hoAutoResize is on.
    h->SetAutoSizeIndex(1);
    h->SetOptions({TVTHeaderOption::hoVisible, TVTHeaderOption::hoAutoResize});
    const int client = tree->ClientWidth();
    EXPECT_EQ(h->TotalWidth(), client);
    // The fixed columns take 100 + 80 = 180, so with a client width of 396, for example, column 1
    // would be 216.
    EXPECT_EQ(h->Column(1)->Width(), client - 180);
    // A narrower tree sizes the auto-size column again from the new client width.
    tree->SetWidth(300);
    EXPECT_EQ(h->Column(1)->Width(), tree->ClientWidth() - 180);
    // Widening column 0 by 50 still leaves the header exactly as wide as the client area; only the
    // total is checked.
    h->Column(0)->SetWidth(150);
    EXPECT_EQ(h->TotalWidth(), tree->ClientWidth());
}

TEST_F(CheckTest, ChangeDelayTellsAGestureOnce) {
    for (int i = 0; i < 3; ++i)
        add({}, QString::number(i), TCheckType::ctNone);
    // Multi-select lets the later selections add to the first one instead of replacing it.
    tree->SetSelectionOptions({TVTSelectionOption::toMultiSelect});
    std::vector<PVirtualNode> told;
    on(tree->OnChange, [&](TBaseVirtualTree*, PVirtualNode n) { told.push_back(n); });
    // With a 30 ms delay, selection changes are reported from a timer and not during SetSelected.
    tree->SetChangeDelay(30);
    const PVirtualNode first = tree->GetFirst();
    tree->SetSelected(first, true);
    EXPECT_TRUE(told.empty());
    // Waiting 80 ms outlasts the 30 ms delay, so the timer has fired once and reported the single
    // node.
    QTest::qWait(80);
    EXPECT_EQ(told, std::vector<PVirtualNode>{first});
    told.clear();
    tree->SetSelected(tree->GetNext(first), true);
    tree->SetSelected(tree->GetLast(), true);
    QTest::qWait(80);
    // Two selections inside one delay window come out as one OnChange call with a null node
    // instead of one call for each node.
    EXPECT_EQ(told, std::vector<PVirtualNode>{PVirtualNode{}});
    // A delay of 0 reports the change at once, inside SetSelected.
    tree->SetChangeDelay(0);
    told.clear();
    tree->SetSelected(first, false);
    EXPECT_EQ(told, std::vector<PVirtualNode>{first});
}

TEST_F(CheckTest, TheCommonSettingsAreTheControls) {
    // The name is set before the form is shown and read back from the widget once it is on screen.
    tree->SetAccessibleName(QStringLiteral("Файлы"));
    form->Show();
    pump();
    EXPECT_EQ(tree->widget()->accessibleName(), QStringLiteral("Файлы"));
    tree->SetAlignment(vcl::TAlignment::taRightJustify);
    EXPECT_EQ(tree->Alignment(), vcl::TAlignment::taRightJustify);
    // The single border frames the control; none (the first setting)
    // leaves the colour.
    tree->SetColor(vcl::clWindow);
    EXPECT_EQ(tree->BorderStyle(), vcl::TBorderStyle::bsNone);
    const QImage plain = tree->widget()->grab().toImage();
    tree->SetBorderStyle(vcl::TBorderStyle::bsSingle);
    const QImage framed = tree->widget()->grab().toImage();
    // The frame changes the leftmost pixel column at y 50, while without it x 0 and x 5 have the
    // same colour.
    EXPECT_NE(framed.pixel(0, 50), plain.pixel(0, 50));
    EXPECT_EQ(plain.pixel(0, 50), plain.pixel(5, 50));
}

} // namespace
