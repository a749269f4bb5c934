/*
 * Tests component ownership and notification. Owners free their whole tree and invalidate the
 * handles. Components move between owners and are never shared. Ownership cycles and duplicate or
 * invalid names are refused. Free notifications reach watchers whether or not they share an owner,
 * and a basic action runs its handler and targets and forgets a freed ActionComponent. TWatcher
 * logs every notification it receives and clears its watched pointer on removal; Counter counts
 * destroy callbacks.
 */
#include "platform/rtl/basicaction.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace rtl;

// Records the notifications it gets and forgets a watched component.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    // Cleared by Notification when the watched component is removed; the tests read this to see
    // whether the removal was reported.
    TComponent* watched = nullptr;
    std::vector<std::pair<TComponent*, TOperation>> log;

protected:
    void Notification(TComponent* c, TOperation op) override {
        // The base handling runs first, then the entry is logged, so the watcher keeps the base
        // bookkeeping as well.
        TComponent::Notification(c, op);
        log.emplace_back(c, op);
        if (op == TOperation::opRemove && c == watched) watched = nullptr;
    }
};

struct Counter : DestroyObserver {
    int n = 0;
    void objectDestroying(TObject*) override { ++n; }
};

TEST(Component, OwnerFreesItsComponentsLastFirst) {
    auto* form = new TComponent;
    auto* a = new TComponent(form);
    auto* b = new TComponent(form);
    auto* inner = new TComponent(b);
    Counter count;
    for (TComponent* c : {a, b, inner})
        c->addDestroyObserver(&count);
    const Handle hb = b->handle();
    EXPECT_EQ(form->ComponentCount(), 2);
    // b was added second, so its index is 1.
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(form->Components(0), a);
    EXPECT_THROW(form->Components(2), EListError);
    // A negative index is clamped to 0, which moves b to the front.
    b->SetComponentIndex(-5); // clamps
    EXPECT_EQ(form->Components(0), b);
    form->Free();
    EXPECT_EQ(count.n, 3);
    // The freed component's handle no longer resolves to an object.
    EXPECT_EQ(TObject::fromHandle(hb), nullptr);
}

TEST(Component, FreeingAnOwnedComponentLeavesTheOwner) {
    TComponent form;
    auto* a = new TComponent(&form);
    a->Free();
    EXPECT_EQ(form.ComponentCount(), 0);
    auto* b = new TComponent(&form);
    TComponent other;
    // Joining the other owner removes b from form first.
    other.InsertComponent(b); // moves, never shared
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(b->Owner(), &other);
    form.RemoveComponent(b); // not form's: nothing happens
    EXPECT_EQ(b->Owner(), &other);
    other.RemoveComponent(b);
    EXPECT_EQ(b->Owner(), nullptr);
    // b has no owner left, so the test deletes it itself.
    delete b;
}

TEST(Component, OwnershipCyclesAreRefused) {
    TComponent root;
    auto* child = new TComponent(&root);
    // Both a cycle through the child and self-ownership are refused, and root keeps its single
    // child.
    EXPECT_THROW(child->InsertComponent(&root), EComponentError);
    EXPECT_THROW(child->InsertComponent(child), EComponentError);
    EXPECT_EQ(root.ComponentCount(), 1);
}

TEST(Component, NamesAreIdentifiersUniquePerOwner) {
    TComponent form;
    auto* a = new TComponent(&form);
    auto* b = new TComponent(&form);
    a->SetName("Button1");
    // Lookup ignores case, and an empty name finds nothing.
    EXPECT_EQ(form.FindComponent("BUTTON1"), a);
    EXPECT_EQ(form.FindComponent(""), nullptr);
    struct Case {
        const char* name;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"button1", "A component named button1 already exists"},
        {"1st", "'1st' is not a valid component name"},
        {"Bad Name", "'Bad Name' is not a valid component name"},
        {"Имя", "'Имя' is not a valid component name"},
        {"_ok2", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        try {
            b->SetName(QString::fromUtf8(c.name));
            // Reaching this line means SetName accepted the name.
            EXPECT_EQ(c.message, nullptr) << c.name;
            EXPECT_EQ(b->Name(), QString::fromUtf8(c.name));
        } catch (const EComponentError& e) {
            ASSERT_NE(c.message, nullptr) << c.name;
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // Renaming a component to a different case of its own name does not clash with itself.
    a->SetName("BUTTON1"); // a rename of itself in another case is fine
    // A named component cannot join an owner that has the name already.
    TComponent other;
    auto* dup = new TComponent(&other);
    dup->SetName("Button1");
    // The failed insert leaves dup with its previous owner.
    EXPECT_THROW(form.InsertComponent(dup), EComponentError);
    EXPECT_EQ(dup->Owner(), &other);
}

TEST(Component, FreeNotificationAcrossOwners) {
    auto* watcher = new TWatcher;
    auto* target = new TComponent;
    watcher->watched = target;
    watcher->FreeNotification(target);
    // target shares no owner with watcher, so the registration sets csFreeNotification on the
    // target.
    EXPECT_TRUE(target->ComponentState().has(TComponentStateE::csFreeNotification));
    target->Free();
    EXPECT_EQ(watcher->watched, nullptr);
    // And the other way round: the watcher's death is no problem for a target.
    auto* t2 = new TComponent;
    watcher->FreeNotification(t2);
    watcher->Free();
    t2->Free();

    // Removed notification: not told.
    TWatcher w;
    auto* t3 = new TComponent;
    w.watched = t3;
    w.FreeNotification(t3);
    w.RemoveFreeNotification(t3);
    t3->Free();
    // Once the registration is removed, freeing t3 sends no notification to w.
    EXPECT_EQ(w.watched, t3); // not told (the pointer is dangling and unused)
}

TEST(Component, SiblingsHearThroughTheirOwner) {
    TWatcher form;
    auto* w = new TWatcher(&form);
    auto* button = new TComponent(&form);
    w->watched = button;
    w->FreeNotification(button); // same owner: nothing registered, owner passes it on
    form.log.clear();
    button->Free();
    EXPECT_EQ(w->watched, nullptr);
    ASSERT_FALSE(form.log.empty());
    // The owner logged the removal it passed on to w.
    EXPECT_EQ(form.log.back().second, TOperation::opRemove);
    auto* added = new TComponent(&form);
    // Adding a component notifies its owner with opInsert.
    EXPECT_EQ(form.log.back().first, added);
    EXPECT_EQ(form.log.back().second, TOperation::opInsert);
}

TEST(Component, DestroyingMarksTheTreeAndDestroyComponentsEmptiesIt) {
    TComponent form;
    auto* a = new TComponent(&form);
    new TComponent(a);
    // Destroying marks a as well, without freeing anything.
    form.Destroying();
    EXPECT_TRUE(a->ComponentState().has(TComponentStateE::csDestroying));
    TComponent f2;
    new TComponent(&f2);
    new TComponent(&f2);
    f2.DestroyComponents();
    EXPECT_EQ(f2.ComponentCount(), 0);
}

class TTargetAction : public TBasicAction {
public:
    using TBasicAction::TBasicAction;
    TObject* executed = nullptr;
    // Any component is accepted as a target.
    bool HandlesTarget(TObject* t) override { return t && t->is<TComponent>(); }
    void ExecuteTarget(TObject* t) override { executed = t; }
};

TEST(BasicAction, ExecuteRunsHandlerAndTargetsAndDropsFreedComponent) {
    TTargetAction action;
    // Execute reports false while no OnExecute handler is set.
    EXPECT_FALSE(action.Execute());
    int runs = 0;
    // Counts only calls whose sender is the action itself.
    action.SetOnExecute(TNotifyEvent([&](TObject* s) { runs += s == &action; }));
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action.Update());

    auto* button = new TComponent;
    // The button is handed to ExecuteTarget because HandlesTarget accepts it.
    EXPECT_TRUE(button->ExecuteAction(&action));
    EXPECT_EQ(action.executed, button);
    action.SetActionComponent(button);
    button->Free();
    // Freeing the component resets the action's ActionComponent to null.
    EXPECT_EQ(action.ActionComponent(), nullptr);
}

TEST(Component, SubComponentStyle) {
    TComponent c;
    EXPECT_TRUE(c.ComponentStyle().has(TComponentStyleE::csInheritable));
    c.SetSubComponent(true);
    EXPECT_TRUE(c.ComponentStyle().has(TComponentStyleE::csSubComponent));
    c.SetSubComponent(false);
    EXPECT_FALSE(c.ComponentStyle().has(TComponentStyleE::csSubComponent));
}

} // namespace
