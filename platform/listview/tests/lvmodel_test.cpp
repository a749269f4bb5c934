// The list's object model without a window: items across groups, the
// walks of the group collection, moves, indexes and updates, each as a
// table of named cases over one small fixture.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/listview/easylistview.h"

#include <functional>

using namespace listview;

namespace {

// Sets an event slot to a lambda.
template <class E, class F> void on(E& slot, F f) {
    // Wraps the lambda in the slot's own Function type and assigns a fresh event value, so a
    // handler set earlier on the same slot is replaced rather than added to.
    slot = E(typename E::Function(std::move(f)));
}

// Captions of items, as one text ("a b c"), "-" for none.
QString names(const std::vector<TEasyItem*>& v) {
    // Nulls are kept as "-", so a walk that yields a null in the middle still shows it in the
    // text; an empty vector joins to an empty string, which is what the walk tables expect for a
    // walk that finds nothing.
    QStringList out;
    for (TEasyItem* i : v)
        out << (i ? i->Caption() : QStringLiteral("-"));
    return out.join(u' ');
}

// Each test gets a fresh list with no parent, so the model is driven without a window; the
// unique_ptr frees it when the fixture is torn down.
class ModelTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        lv = std::make_unique<TCustomEasyListview>(nullptr);
    }
    // Groups from a spec like "abc|de|" (an empty group last).
    void build(const QString& spec, bool grouped = true) {
        // The adds run inside one update, so structure events are held back until EndUpdate (see
        // UpdateDefersStructureEvents). Splitting "abc|de|" gives "abc", "de" and "", so three
        // groups with the last one empty; "a||b|" gives four groups, two of them empty. Each group
        // is captioned G followed by its index: G0, G1 and so on.
        lv->BeginUpdate();
        for (const QString& part : spec.split(u'|')) {
            TEasyGroup* g = lv->Groups()->Add();
            g->SetCaption(QStringLiteral("G%1").arg(g->Index()));
            for (QChar c : part)
                g->Items()->Add()->SetCaption(QString(c));
        }
        lv->EndUpdate();
        // Group margins are switched after the update closes; every build call in this file keeps
        // the default of true.
        lv->SetShowGroupMargins(grouped);
    }
    // Searches every item in turn through FirstItem/NextItem and returns the first caption match,
    // or nullptr; callers dereference the result directly, so the caption must exist, and the
    // specs use single letters that are unique within a spec.
    TEasyItem* item(const QString& caption) const {
        TEasyGroups* g = lv->Groups();
        for (TEasyItem* i = g->FirstItem(); i; i = g->NextItem(i))
            if (i->Caption() == caption) return i;
        return nullptr;
    }
    // All items by a walk from first using next.
    QString walk(TEasyItem* first, const std::function<TEasyItem*(TEasyItem*)>& next) const {
        std::vector<TEasyItem*> v;
        // The 100-item cap ends a walk whose next step never returns null, so a loop in the model
        // shows up as a long wrong string instead of a hung test.
        for (TEasyItem* i = first; i && v.size() < 100; i = next(i))
            v.push_back(i);
        return names(v);
    }
    std::unique_ptr<TCustomEasyListview> lv;
};

// One row of the walk table: hidden names items by caption, one letter each, and the three
// expected strings use the format of names(), listing items in walk order and empty when nothing
// is reached.
struct WalkCase {
    const char* name;
    const char* spec;     // groups' items
    const char* hidden;   // items made invisible
    int collapsed;        // a group to collapse, -1 none
    int hiddenGroup;      // a group to hide, -1 none
    const char* all;      // FirstItem/NextItem
    const char* visible;  // FirstVisibleItem/NextVisibleItem
    const char* backward; // LastVisibleItem/PrevVisibleItem
};

// Traced case: "collapsed group skipped" builds G0 ab, G1 cd and G2 e, then collapses G1;
// FirstItem/NextItem still reach all five items, while both visible walks skip c and d. In
// "nothing shows" every item is hidden, so FirstVisibleItem and LastVisibleItem are null and both
// visible walks give the empty text.
const WalkCase kWalks[] = {
    {"one group", "abc", "", -1, -1, "a b c", "a b c", "c b a"},
    {"across groups", "ab|cd", "", -1, -1, "a b c d", "a b c d", "d c b a"},
    {"empty groups between", "a||b|", "", -1, -1, "a b", "a b", "b a"},
    {"hidden items skipped", "abc|de", "bd", -1, -1, "a b c d e", "a c e", "e c a"},
    {"collapsed group skipped", "ab|cd|e", "", 1, -1, "a b c d e", "a b e", "e b a"},
    {"hidden group skipped", "ab|cd|e", "", -1, 0, "a b c d e", "c d e", "e d c"},
    {"nothing shows", "ab", "ab", -1, -1, "a b", "", ""},
};

// Runs the fixture once for each WalkCase.
class Walks : public ModelTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walks, FollowGroupsAndVisibility) {
    const WalkCase& c = GetParam();
    // Hiding items, collapsing a group and hiding a group all happen after build, so the group
    // indexes and captions in the case refer to the layout as built.
    build(QString::fromLatin1(c.spec));
    for (QChar h : QString::fromLatin1(c.hidden))
        item(QString(h))->SetVisible(false);
    if (c.collapsed >= 0) lv->Groups()->Groups(c.collapsed)->SetExpanded(false);
    if (c.hiddenGroup >= 0) lv->Groups()->Groups(c.hiddenGroup)->SetVisible(false);
    TEasyGroups* g = lv->Groups();
    EXPECT_EQ(walk(g->FirstItem(), [g](TEasyItem* i) { return g->NextItem(i); }), c.all);
    EXPECT_EQ(walk(g->FirstVisibleItem(), [g](TEasyItem* i) { return g->NextVisibleItem(i); }),
              c.visible);
    EXPECT_EQ(walk(g->LastVisibleItem(), [g](TEasyItem* i) { return g->PrevVisibleItem(i); }),
              c.backward);
    // VisibleIndex runs over the items that show, in walk order.
    int expected = 0;
    for (TEasyItem* i = g->FirstVisibleItem(); i; i = g->NextVisibleItem(i))
        EXPECT_EQ(i->VisibleIndex(), expected++) << i->Caption().toStdString();
    // expected has counted the items of the visible walk, so the count must equal it. With "hidden
    // items skipped", a, c and e get 0, 1 and 2 and the count is 3; with "nothing shows" the loop
    // never runs and the count must be 0.
    EXPECT_EQ(g->VisibleItemCount(), expected);
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_': "one group" names the test one_group. The cast to unsigned char keeps isalnum
// defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Model, Walks, ::testing::ValuesIn(kWalks), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ModelTest, GroupWalksSkipWhatDoesNotShow) {
    // Layout: G0 ab, G1 empty, G2 c and G3 d, with G3 hidden. The last visible group is G2; the
    // empty G1 still counts as a visible group for NextVisibleGroup, but the WithVisibleItems
    // walks pass over it.
    build("ab||c|d");
    TEasyGroups* g = lv->Groups();
    g->Groups(3)->SetVisible(false);
    EXPECT_EQ(g->FirstVisibleGroup(), g->Groups(0));
    EXPECT_EQ(g->LastVisibleGroup(), g->Groups(2));
    EXPECT_EQ(g->NextVisibleGroup(g->Groups(0)), g->Groups(1));
    EXPECT_EQ(g->NextVisibleGroupWithVisibleItems(g->Groups(0)), g->Groups(2));
    EXPECT_EQ(g->PrevVisibleGroupWithVisibleItems(g->Groups(2)), g->Groups(0));
    // NextGroup ignores visibility: LastGroup is the hidden G3, and stepping past it gives null.
    EXPECT_EQ(g->NextGroup(g->LastGroup()), nullptr);
    // The empty G1 has no first item.
    EXPECT_EQ(g->FirstInGroup(g->Groups(1)), nullptr);
    EXPECT_EQ(g->NextInGroup(g->Groups(0), item("a")), item("b"));
    EXPECT_EQ(g->NextInGroup(g->Groups(0), item("b")), nullptr);
    EXPECT_EQ(g->PrevInGroup(g->Groups(0), item("b")), item("a"));
    // An item of another group is no step in this one.
    EXPECT_EQ(g->NextInGroup(g->Groups(2), item("a")), nullptr);
    // With b hidden, LastVisibleInGroup falls back to a.
    item("b")->SetVisible(false);
    EXPECT_EQ(g->LastVisibleInGroup(g->Groups(0)), item("a"));
}

TEST_F(ModelTest, InitializedAndEditableWalks) {
    // Only b and d are marked initialized, so the initialized walk visits just those two. c is
    // disabled, and the editable steps forward from b and backward from d land on each other,
    // passing over c.
    build("abcd");
    TEasyGroups* g = lv->Groups();
    item("b")->SetInitialized(true);
    item("d")->SetInitialized(true);
    item("c")->SetEnabled(false);
    EXPECT_EQ(
        walk(g->FirstInitializedItem(), [g](TEasyItem* i) { return g->NextInitializedItem(i); }),
        "b d");
    EXPECT_EQ(g->LastInitializedItem(), item("d"));
    EXPECT_EQ(g->PrevInitializedItem(item("d")), item("b"));
    EXPECT_EQ(g->NextEditableItem(item("b")), item("d"));
    EXPECT_EQ(g->PrevEditableItem(item("d")), item("b"));
}

// One case of running indexes: global counts items across all groups in order, and empty groups
// add nothing.
struct IndexCase {
    const char* name;
    const char* spec;
    int global;          // a running index
    const char* caption; // the item there
};

// Traced case: "past an empty group" builds G0 a, G1 empty and G2 b. Running index 0 is a, G1
// contributes no index, so index 1 is b, at local index 0 of G2.
const IndexCase kIndexes[] = {
    {"first", "ab|cd", 0, "a"},
    {"end of first group", "ab|cd", 1, "b"},
    {"start of second group", "ab|cd", 2, "c"},
    {"past an empty group", "a||b", 1, "b"},
    {"last", "ab|cd|e", 4, "e"},
};

class Indexes : public ModelTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(Indexes, RunAcrossGroups) {
    const IndexCase& c = GetParam();
    build(QString::fromLatin1(c.spec));
    // Three views must agree: the global lookup finds the item, IndexOf inverts that lookup, and
    // the item's local Index finds it again in its own group's list.
    TEasyItem* i = lv->Items()->Items(c.global);
    EXPECT_EQ(i->Caption(), c.caption);
    EXPECT_EQ(lv->Items()->IndexOf(i), c.global);
    EXPECT_EQ(i->OwnerItems()->Items(i->Index()), i);
}

// Same naming rule as the walk suite.
INSTANTIATE_TEST_SUITE_P(Model, Indexes, ::testing::ValuesIn(kIndexes), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ModelTest, IndexesOutOfRangeRaise) {
    // "ab|c" has three items in two groups, two of them in G0. So global indexes 3 and -1, group
    // 2, and G0 positions 2 for Delete and 3 for Insert all lie out of range and must raise
    // EListViewError.
    build("ab|c");
    EXPECT_THROW(lv->Items()->Items(3), EListViewError);
    EXPECT_THROW(lv->Items()->Items(-1), EListViewError);
    EXPECT_THROW(lv->Groups()->Groups(2), EListViewError);
    EXPECT_THROW(lv->Groups()->Groups(0)->Items()->Delete(2), EListViewError);
    EXPECT_THROW(lv->Groups()->Groups(0)->Items()->Insert(3), EListViewError);
}

TEST_F(ModelTest, GlobalItemsAddInsertDeleteExchange) {
    // Adding to a list without groups makes the first group.
    TEasyItem* a = lv->Items()->Add(7);
    a->SetCaption("a");
    EXPECT_EQ(lv->Groups()->Count(), 1);
    EXPECT_EQ(a->Tag(), 7);
    // Trace: a went into a new G0 with tag 7. After the empty G1 is added, c joins the last group,
    // G1. Insert(1) then puts b before c, so b becomes G1's first item and G0 keeps only a.
    lv->Groups()->Add();
    lv->Items()->Add()->SetCaption("c"); // the last group
    // Inserting at a running index puts the item before the one there.
    lv->Items()->Insert(1)->SetCaption("b");
    EXPECT_EQ(lv->Groups()->Groups(0)->ItemCount(), 1);
    EXPECT_EQ(lv->Groups()->Groups(1)->ItemCount(), 2);
    EXPECT_EQ(names({lv->Items()->Items(0), lv->Items()->Items(1), lv->Items()->Items(2)}),
              "a b c");
    // Exchange swaps across groups: a moves into c's slot in G1 at local index 1, and c takes a's
    // place in G0, which the owner and index checks below confirm.
    lv->Items()->Exchange(0, 2);
    EXPECT_EQ(names({lv->Items()->Items(0), lv->Items()->Items(1), lv->Items()->Items(2)}),
              "c b a");
    EXPECT_EQ(lv->Items()->Items(2)->OwnerGroup(), lv->Groups()->Groups(1));
    EXPECT_EQ(lv->Items()->Items(2)->Index(), 1);
    EXPECT_EQ(lv->Items()->Items(0)->OwnerGroup(), lv->Groups()->Groups(0));
    // Running index 1 is b, so c and a remain, with a now at index 1.
    lv->Items()->Delete(1);
    EXPECT_EQ(lv->Items()->Count(), 2);
    EXPECT_EQ(lv->Items()->Items(1)->Caption(), "a");
    // Clear removes every item; the groups it leaves behind are not checked.
    lv->Items()->Clear();
    EXPECT_EQ(lv->Items()->Count(), 0);
}

// A move is a callback taking the groups and the list; every case here ignores the list argument.
// after uses the spec format of build.
struct MoveCase {
    const char* name;
    const char* spec;
    std::function<void(TEasyGroups*, TCustomEasyListview*)> move;
    const char* after; // groups' items afterwards
};

// Renders the groups back into the spec format, with empty groups as empty parts, so "ab|" means
// G0 ab and an empty G1. While reading, it expects each item's Index to equal its position and its
// OwnerGroup to be the group holding it; this is how the moves are checked for renumbering.
QString layoutOf(TEasyGroups* g) {
    QStringList parts;
    for (int k = 0; k < g->Count(); ++k) {
        QString s;
        for (int i = 0; i < g->Groups(k)->ItemCount(); ++i) {
            s += g->Groups(k)->Item(i)->Caption();
            EXPECT_EQ(g->Groups(k)->Item(i)->Index(), i);
            EXPECT_EQ(g->Groups(k)->Item(i)->OwnerGroup(), g->Groups(k));
        }
        parts << s;
    }
    return parts.join(u'|');
}

// Same search as ModelTest::item, written as a free function so the table's capture-free lambdas
// can call it.
TEasyItem* byCaption(TEasyGroups* g, const char* c) {
    for (TEasyItem* i = g->FirstItem(); i; i = g->NextItem(i))
        if (i->Caption() == QLatin1String(c)) return i;
    return nullptr;
}

// Traced cases: MoveGroupEx(G0, 0, 2) on abcd takes a out and puts it at index 2, giving bcad;
// moving from 3 to 1 puts d at index 1, giving adbc. MoveItem into the item's own group appends
// it, giving bca. MoveGroup(0, 2) reorders G0's items, not the groups; on ab|cde, index 2 equals
// G0's count of two, so nothing moves. A null item or group, equal indexes, and an index equal to
// the count all leave the layout as built.
const MoveCase kMoves[] = {
    {"item to another group", "abc|de",
     [](TEasyGroups* g, auto*) { g->MoveItem(byCaption(g, "a"), g->Groups(1)); }, "bc|dea"},
    {"item to its own group goes last", "abc|de",
     [](TEasyGroups* g, auto*) { g->MoveItem(byCaption(g, "a"), g->Groups(0)); }, "bca|de"},
    {"nil item", "abc", [](TEasyGroups* g, auto*) { g->MoveItem(nullptr, g->Groups(0)); }, "abc"},
    {"nil group", "abc", [](TEasyGroups* g, auto*) { g->MoveItem(byCaption(g, "a"), nullptr); },
     "abc"},
    {"within group forward", "abcd|e",
     [](TEasyGroups* g, auto*) { g->MoveGroupEx(g->Groups(0), 0, 2); }, "bcad|e"},
    {"within group backward", "abcd",
     [](TEasyGroups* g, auto*) { g->MoveGroupEx(g->Groups(0), 3, 1); }, "adbc"},
    {"equal indexes", "abc", [](TEasyGroups* g, auto*) { g->MoveGroupEx(g->Groups(0), 1, 1); },
     "abc"},
    {"index at the count", "abc", [](TEasyGroups* g, auto*) { g->MoveGroupEx(g->Groups(0), 3, 0); },
     "abc"},
    {"nil group of MoveGroupEx", "abc",
     [](TEasyGroups* g, auto*) { g->MoveGroupEx(nullptr, 0, 1); }, "abc"},
    {"MoveGroup moves items of the first group", "abc|de",
     [](TEasyGroups* g, auto*) { g->MoveGroup(0, 2); }, "bca|de"},
    {"MoveGroup past the first group's count", "ab|cde",
     [](TEasyGroups* g, auto*) { g->MoveGroup(0, 2); }, "ab|cde"},
    {"exchange in a group", "abc",
     [](TEasyGroups* g, auto*) { g->Groups(0)->Items()->Exchange(0, 2); }, "cba"},
    {"delete items of two groups", "abc|de",
     [](TEasyGroups* g, auto*) {
         // b comes from G0 and e from G1, so one call removes items from both groups and leaves
         // ac|d.
         g->DeleteItems({byCaption(g, "b"), byCaption(g, "e")});
     },
     "ac|d"},
    {"delete a group", "ab|cd|e", [](TEasyGroups* g, auto*) { g->DeleteGroup(g->Groups(1)); },
     "ab|e"},
};

class Moves : public ModelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, KeepIndexesAndOwners) {
    const MoveCase& c = GetParam();
    build(QString::fromLatin1(c.spec));
    // The layout is read after the move, and layoutOf's own index and owner expectations also
    // count toward this test.
    c.move(lv->Groups(), lv.get());
    EXPECT_EQ(layoutOf(lv->Groups()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Model, Moves, ::testing::ValuesIn(kMoves), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ModelTest, MoveGroupWithoutGroupsDoesNothing) {
    // With no groups at all, MoveGroup must neither raise nor create a group.
    lv->Groups()->MoveGroup(0, 1);
    EXPECT_EQ(lv->Groups()->Count(), 0);
}

TEST_F(ModelTest, NegativeIndexOfAMoveRaises) {
    build("abc");
    // A negative source index raises, and the layout checked afterwards shows that the raise came
    // before any item moved.
    EXPECT_THROW(lv->Groups()->MoveGroupEx(lv->Groups()->Groups(0), -1, 1), EListViewError);
    EXPECT_EQ(layoutOf(lv->Groups()), "abc");
}

TEST_F(ModelTest, UpdateDefersStructureEvents) {
    // Nested updates: the inner EndUpdate fires nothing, and the outer one fires one item event
    // for all ten adds, one group event for the group the first add made, and one end-update
    // event. Outside any update, the next add fires at once, bringing items to 2.
    int items = 0, groups = 0, ends = 0;
    on(lv->OnItemStructureChange, [&](rtl::TObject*) { ++items; });
    on(lv->OnGroupStructureChange, [&](rtl::TObject*) { ++groups; });
    on(lv->OnEndUpdate, [&](rtl::TObject*) { ++ends; });
    lv->BeginUpdate();
    lv->BeginUpdate();
    for (int i = 0; i < 10; ++i)
        lv->Items()->Add();
    lv->EndUpdate();
    EXPECT_EQ(items, 0);
    lv->EndUpdate();
    EXPECT_EQ(items, 1);
    EXPECT_EQ(groups, 1); // the first group was made
    EXPECT_EQ(ends, 1);
    lv->Items()->Add();
    EXPECT_EQ(items, 2);
}

TEST_F(ModelTest, StatesAskAndTell) {
    build("abc");
    // MultiSelect lets SelectAll take several items. The Changing handlers veto b for selection
    // and c for checking, and the log records Changed events only for the changes that went
    // through.
    lv->Selection()->MultiSelect = true;
    std::vector<QString> log;
    on(lv->OnItemSelectionChanging,
       [&](LV*, TEasyItem* i, bool& allow) { allow = i->Caption() != "b"; });
    on(lv->OnItemSelectionChanged,
       [&](LV*, TEasyItem* i) { log.push_back("sel " + i->Caption()); });
    on(lv->OnItemCheckChanging,
       [&](LV*, TEasyItem* i, bool& allow) { allow = i->Caption() != "c"; });
    on(lv->OnItemCheckChange, [&](LV*, TEasyItem* i) { log.push_back("chk " + i->Caption()); });
    on(lv->OnItemSelectionsChanged, [&](LV*) { log.push_back("changed"); });
    lv->Selection()->SelectAll();
    EXPECT_EQ(lv->Selection()->Count(), 2); // b refused
    EXPECT_FALSE(item("b")->Selected());
    item("a")->SetChecked(true);
    // The check on c is refused, so c stays unchecked and the log has no "chk c" entry.
    item("c")->SetChecked(true);
    EXPECT_TRUE(item("a")->Checked());
    EXPECT_FALSE(item("c")->Checked());
    // One "changed" for the whole SelectAll.
    EXPECT_EQ(log, (std::vector<QString>{"sel a", "sel c", "changed", "chk a"}));
}

TEST_F(ModelTest, RadioItemsKeepOneChecked) {
    // With radio check types, checking c unchecks a, and the check manager holds only c.
    build("abc");
    for (const char* c : {"a", "b", "c"})
        item(c)->SetCheckType(TCheckType::ctRadio);
    item("a")->SetChecked(true);
    item("c")->SetChecked(true);
    EXPECT_FALSE(item("a")->Checked());
    EXPECT_TRUE(item("c")->Checked());
    EXPECT_EQ(lv->CheckManager()->Count(), 1);
}

TEST_F(ModelTest, SingleSelectionKeepsOne) {
    // MultiSelect is left as the fresh list has it, and selecting b drops a from the selection.
    build("abc");
    item("a")->SetSelected(true);
    item("b")->SetSelected(true);
    EXPECT_EQ(names(lv->Selection()->SelectedToArray()), "b");
}

TEST_F(ModelTest, FreeingForgetsSelectionFocusAndTellsTheOwner) {
    // Deleting a selected, focused item must fire OnItemFreeing while its caption is still
    // readable, and must leave neither the selection nor the focus pointing at it.
    build("abc");
    item("b")->SetSelected(true);
    item("b")->SetFocused(true);
    QStringList freed;
    on(lv->OnItemFreeing, [&](LV*, TEasyItem* i) { freed << i->Caption(); });
    lv->Groups()->DeleteItem(item("b"));
    EXPECT_EQ(freed, QStringList{"b"});
    EXPECT_EQ(lv->Selection()->Count(), 0);
    EXPECT_EQ(lv->Selection()->FocusedItem(), nullptr);
}

TEST_F(ModelTest, VirtualItemsAskTheList) {
    // The factory makes every new item a TEasyItemVirtual, whose captions come from
    // OnItemGetCaption and go to OnItemSetCaption. The getter here answers with index/column, so
    // column 2 of item 1 reads "1/2", and setting column 1 of item 0 to x reaches the setter as
    // "1=x".
    lv->SetItemFactory([](TEasyItems* owner) -> std::unique_ptr<TEasyItem> {
        return std::make_unique<TEasyItemVirtual>(owner);
    });
    on(lv->OnItemGetCaption, [](LV*, TEasyItem* i, int column, QString& s) {
        s = QStringLiteral("%1/%2").arg(i->Index()).arg(column);
    });
    QString set;
    on(lv->OnItemSetCaption, [&](LV*, TEasyItem*, int column, const QString& s) {
        set = QStringLiteral("%1=%2").arg(column).arg(s);
    });
    lv->Items()->Add();
    lv->Items()->Add();
    EXPECT_EQ(lv->Items()->Items(1)->Captions(2), "1/2");
    lv->Items()->Items(0)->SetCaption(1, "x");
    EXPECT_EQ(set, "1=x");
}

TEST_F(ModelTest, ColumnsWalkByIndexAndPosition) {
    // Three columns, A, B and C. Moving C to position 0 gives the position order C A B while the
    // index order stays A B C, so NextColumn from A is B. The visible walks follow position: with
    // A hidden, the first visible column is C and the next is B.
    TEasyHeader* h = lv->Header();
    for (int i = 0; i < 3; ++i)
        h->Columns()->Add(i)->SetCaption(QString(QChar('A' + i)));
    h->Columns()->Columns(2)->SetPosition(0); // C A B
    EXPECT_EQ(h->FirstColumnByPosition()->Caption(), "C");
    EXPECT_EQ(h->NextColumnByPosition(h->FirstColumnByPosition())->Caption(), "A");
    EXPECT_EQ(h->LastColumnByPosition()->Caption(), "B");
    EXPECT_EQ(h->NextColumn(h->FirstColumn())->Caption(), "B");
    h->Columns()->Columns(0)->SetVisible(false);
    EXPECT_EQ(h->NextVisibleColumn(h->FirstVisibleColumn())->Caption(), "B");
    EXPECT_EQ(h->Columns()->Columns(1)->DisplayRect().Left, 50); // after C
}

} // namespace
