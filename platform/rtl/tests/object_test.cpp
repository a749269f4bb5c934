/*
 * Unit tests for the rtl object model: class information and InheritsFrom lookups, lazily created
 * handles, and what happens when an object is freed or deleted (handles go stale, destroy
 * observers and weak references are told). They also cover freeing by handle from script, Assign
 * between persistent classes, event identity, the growable TBits set, and TCollection with its
 * IDs, indexes, update batching and factory-based Assign. TAnimal, TDog, Recorder and
 * TCountingCollection are small fixtures that let the tests observe hooks. Each test builds its
 * own objects and shares no state with the others.
 */
#include "platform/rtl/bits.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/persistent.h"

#include <gtest/gtest.h>

namespace {

using namespace rtl;

// Copies name from any TAnimal, TDog included since is<TAnimal> holds for it; every other source,
// null included, goes to TPersistent::Assign, whose error AssignErrorNamesBothClasses checks.
class TAnimal : public TPersistent {
    KS_RTL_CLASS(TAnimal, "TAnimal", TPersistent)
public:
    QString name;
    void Assign(TPersistent* source) override {
        if (source && source->is<TAnimal>()) {
            name = static_cast<TAnimal*>(source)->name;
            return;
        }
        TPersistent::Assign(source);
    }
};

class TDog : public TAnimal {
    KS_RTL_CLASS(TDog, "TDog", TAnimal)
};

// Records, in order, every object whose destruction it is told of, so tests can count
// notifications and compare pointers.
struct Recorder : DestroyObserver {
    std::vector<TObject*> seen;
    void objectDestroying(TObject* o) override { seen.push_back(o); }
};

TEST(Object, ClassInformationChain) {
    TDog dog;
    EXPECT_EQ(dog.ClassName(), QStringLiteral("TDog"));
    EXPECT_STREQ(dog.ClassParent()->name, "TAnimal");
    EXPECT_TRUE(dog.InheritsFrom(TPersistent::staticClassInfo()));
    // The lowercase name still matches, so lookup by name ignores case; TComponent is not in
    // TDog's chain.
    EXPECT_TRUE(dog.InheritsFrom("tobject"));
    EXPECT_FALSE(dog.InheritsFrom("TComponent"));
    EXPECT_TRUE(dog.is<TAnimal>());
    TAnimal animal;
    EXPECT_FALSE(animal.is<TDog>());
}

TEST(Object, HandleIsLazyAndGoesStaleOnFree) {
    auto* o = new TDog;
    // No handle exists until handle() is first called; later calls return that same handle.
    EXPECT_EQ(o->existingHandle(), kNoHandle);
    const Handle h = o->handle();
    EXPECT_EQ(o->handle(), h);
    EXPECT_EQ(TObject::fromHandle(h), o);
    Recorder r;
    o->addDestroyObserver(&r);
    TWeak<TDog> weak(o);
    EXPECT_EQ(weak.get(), o);
    // Free must clear the handle mapping and the weak reference and notify the observer once, with
    // the freed pointer, which is only compared afterwards and never dereferenced.
    o->Free();
    EXPECT_EQ(TObject::fromHandle(h), nullptr);
    EXPECT_EQ(weak.get(), nullptr);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0], o);
}

TEST(Object, PlainDeleteAlsoNotifiesAndReleases) {
    Recorder r;
    Handle h;
    {
        auto o = std::make_unique<TAnimal>();
        h = o->handle();
        o->addDestroyObserver(&r);
        // gone is declared after o and so is destroyed first; removing it keeps o's destructor
        // from reporting to an object that no longer exists, and r.seen staying at one shows the
        // removal took effect.
        Recorder gone;
        o->addDestroyObserver(&gone);
        o->removeDestroyObserver(&gone);
    }
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(TObject::fromHandle(h), nullptr);
}

TEST(Object, ScriptFreeRefusesProgramObjectsAndStaleHandles) {
    auto* app = new TAnimal;
    app->setProgramOwned(true);
    const Handle h = app->handle();
    EXPECT_TRUE(app->programOwned());
    // While program owned, the script may not free the object and the handle stays valid; after
    // ownership is dropped the first free succeeds, the second finds a stale handle, and 0 is
    // reported as Null rather than Stale.
    EXPECT_EQ(TObject::freeFromScript(h), HandleStatus::Refused);
    EXPECT_EQ(TObject::fromHandle(h), app);
    app->setProgramOwned(false);
    EXPECT_EQ(TObject::freeFromScript(h), HandleStatus::Ok);
    EXPECT_EQ(TObject::freeFromScript(h), HandleStatus::Stale);
    EXPECT_EQ(TObject::freeFromScript(0), HandleStatus::Null);
}

TEST(Object, FreeAndNilClearsFirst) {
    TAnimal* p = new TAnimal;
    FreeAndNil(p);
    EXPECT_EQ(p, nullptr);
    // FreeAndNil on a null pointer does nothing, so calling it again after the first call cleared
    // p is harmless.
    FreeAndNil(p); // nil is fine
}

TEST(Persistent, AssignErrorNamesBothClasses) {
    TAnimal a;
    TDog d;
    d.name = QStringLiteral("Rex");
    // A TDog source takes TAnimal's own branch, so no error is raised here.
    a.Assign(&d);
    EXPECT_EQ(a.name, QStringLiteral("Rex"));
    TPersistent plain;
    // Each case expects EConvertError naming the source class, or nil, and then the destination
    // class; reaching ADD_FAILURE means Assign returned without throwing.
    struct Case {
        TPersistent* dest;
        TPersistent* source;
        const char* message;
    } cases[] = {
        {&plain, &a, "Cannot assign a TAnimal to a TPersistent"},
        {&a, &plain, "Cannot assign a TPersistent to a TAnimal"},
        {&a, nullptr, "Cannot assign a nil to a TAnimal"},
    };
    for (const Case& c : cases) {
        try {
            c.dest->Assign(c.source);
            ADD_FAILURE() << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(Event, IdentityCompares) {
    int code = 0, data = 0;
    int calls = 0;
    // Equality compares the two pointers given after the callable, not the callable: other shares
    // code but has null data and so differs, while two default events are equal.
    TNotifyEvent a([&](TObject*) { ++calls; }, &code, &data);
    TNotifyEvent copy = a;
    TNotifyEvent other([&](TObject*) {}, &code, nullptr);
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(TNotifyEvent() == TNotifyEvent(nullptr));
    EXPECT_FALSE(a == TNotifyEvent());
    copy(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(Bits, GrowOnWriteAndRangeErrors) {
    TBits b;
    // OpenBit is the index of the first clear bit; an empty set gives 0.
    EXPECT_EQ(b.OpenBit(), 0);
    // Writing bit 69 grows the set to 70 bits; reading a bit never grows it.
    b.SetBits(69, true);
    EXPECT_EQ(b.Size(), 70);
    EXPECT_TRUE(b.Bits(69));
    EXPECT_FALSE(b.Bits(3));
    for (int i = 0; i < 69; ++i)
        b.SetBits(i, true);
    // With bits 0 to 69 all set there is no clear bit inside the set, so OpenBit returns the size,
    // 70.
    EXPECT_EQ(b.OpenBit(), 70);
    b.SetBits(64, false);
    EXPECT_EQ(b.OpenBit(), 64);
    // Shrinking to 65 discards bit 69; growing back to 128 brings that position back clear.
    b.SetSize(65);
    b.SetSize(128);
    EXPECT_FALSE(b.Bits(69)); // shrinking dropped it
    // Size is 128, so valid indexes are 0 to 127 and both -1 and 128 must raise EBitsError.
    for (int bad : {-1, 128}) {
        try {
            (void)b.Bits(bad);
            ADD_FAILURE();
        } catch (const EBitsError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Bits index out of range"));
        }
    }
    EXPECT_THROW(b.SetSize(-1), EBitsError);
}

// Overrides the collection's Update and Notify hooks to count batched updates and record
// notifications.
class TCountingCollection : public TCollection {
public:
    int updates = 0;
    std::vector<TCollectionNotification> notes;

protected:
    void Update(TCollectionItem*) override { ++updates; }
    void Notify(TCollectionItem*, TCollectionNotification n) override { notes.push_back(n); }
};

TEST(Collection, ItemsIdsIndexesAndUpdates) {
    TCountingCollection c;
    TCollectionItem* a = c.Add();
    TCollectionItem* b = c.Add();
    // Insert(0) puts the new item first while IDs follow creation order: a 0, b 1, first 2, so the
    // order is first, a, b with b at index 2.
    TCollectionItem* first = c.Insert(0);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Items(0), first);
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_EQ(first->ID(), 2);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(c.FindItemID(1), b);
    EXPECT_EQ(c.FindItemID(7), nullptr);
    EXPECT_EQ(a->DisplayName(), QStringLiteral("TCollectionItem"));
    // The name path carries a's index, 1, in brackets.
    EXPECT_EQ(a->GetNamePath(), QStringLiteral("TCollection[1]"));

    c.updates = 0;
    // Between BeginUpdate and EndUpdate, Delete and SetIndex raise no Update and the closing
    // EndUpdate raises exactly one; after first is deleted the items are a, b, and moving b to 0
    // gives b, a.
    c.BeginUpdate();
    c.Delete(0);
    b->SetIndex(0);
    EXPECT_EQ(c.updates, 0);
    c.EndUpdate();
    EXPECT_EQ(c.updates, 1);
    EXPECT_EQ(c.Items(0), b);

    delete a; // an item freed on its own leaves the collection
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Add()->ID(), 3); // IDs are not reused

    // With two items only 0 and 1 are valid; the message carries the bad index.
    for (int bad : {-1, 2}) {
        try {
            (void)c.Items(bad);
            ADD_FAILURE();
        } catch (const EListError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_THROW(c.Insert(5), EListError);
    EXPECT_EQ(c.Count(), 2); // the failed insert added nothing
    EXPECT_THROW(b->SetIndex(9), EListError);
    // A capacity below the current count of 2 is refused.
    EXPECT_THROW(c.SetCapacity(1), EListError);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, AssignCopiesItemsThroughFactory) {
    struct TNamed : TCollectionItem {
        using TCollectionItem::TCollectionItem;
        QString label;
        // Appends a quote to the copied label, so the result shows that each item's own Assign did
        // the copying.
        void Assign(TPersistent* s) override { label = static_cast<TNamed*>(s)->label + "'"; }
    };
    auto factory = [](TCollection* c) { return new TNamed(c); };
    TCollection src(factory), dst(factory);
    static_cast<TNamed*>(src.Add())->label = "x";
    static_cast<TNamed*>(src.Add())->label = "y";
    dst.Add();
    // Assign replaces dst's one item with new ones made by dst's factory, one per source item, so
    // dst ends with two items labelled x' and y'.
    dst.Assign(&src);
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(static_cast<TNamed*>(dst.Items(1))->label, QStringLiteral("y'"));
    TPersistent p;
    // A source that is not a collection is refused with EConvertError.
    EXPECT_THROW(dst.Assign(&p), EConvertError);
}

} // namespace
