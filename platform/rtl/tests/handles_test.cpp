/*
 * Exercises rtl::HandleTable, which hands out opaque Handle values for registered pointers and
 * resolves them back only for the matching kind and current generation. Each test drives add,
 * check or lookup, and remove on one table. It reads a handle's kind, index and generation through
 * the static helpers kindOf, indexOf and generationOf, or builds a handle with compose. The tests
 * cover rejection of null, forged and stale handles, slot reuse after a quarantine of freed slots,
 * generation wrap-around, program-owned flags, and lookups racing with adds and removes.
 */
#include "platform/rtl/handles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using rtl::Handle;
using rtl::HandleKind;
using rtl::HandleStatus;
using rtl::HandleTable;

// Both handles must resolve before the failure table runs, so each bad case below is judged
// against a table holding exactly these two live entries.
TEST(HandleTable, LookupAnswersByKindAndGeneration) {
    HandleTable t;
    int a = 0, b = 0;
    const Handle ha = t.add(HandleKind::Object, &a);
    const Handle hb = t.add(HandleKind::Window, &b);
    ASSERT_NE(ha, rtl::kNoHandle);
    EXPECT_EQ(HandleTable::kindOf(ha), HandleKind::Object);
    EXPECT_EQ(t.lookup(ha, HandleKind::Object), &a);
    EXPECT_EQ(t.lookup(hb, HandleKind::Window), &b);

    // check takes an out-pointer, but only the status it returns is asserted here.
    void* p = nullptr;
    struct Case {
        Handle h;
        HandleKind kind;
        HandleStatus expected;
    } cases[] = {
        {ha, HandleKind::Object, HandleStatus::Ok},
        {hb, HandleKind::Object, HandleStatus::WrongKind},
        {0, HandleKind::Object, HandleStatus::Null},
        {0xFFFFFFFFu, HandleKind::Object, HandleStatus::Forged},  // index never issued
        {ha ^ 0x40, HandleKind::Object, HandleStatus::Stale},     // other generation
        {ha & ~0x3FFu, HandleKind::Object, HandleStatus::Forged}, // generation 0
        {HandleTable::compose(HandleKind::Menu, HandleTable::indexOf(ha),
                              HandleTable::generationOf(ha)),
         HandleKind::Menu, HandleStatus::Forged}, // kind bits changed
        {HandleTable::compose(HandleKind::Object, 5000, 1), HandleKind::Object,
         HandleStatus::Forged},                            // slot of no chunk
        {12345, HandleKind::Object, HandleStatus::Forged}, // kind 0
    };
    for (const Case& c : cases) {
        // Streaming the handle in hex makes a failing case show which bits were altered.
        EXPECT_EQ(t.check(c.h, c.kind, &p), c.expected) << std::hex << c.h;
        // Every non-Ok status must also make lookup answer nullptr, so lookup never returns a
        // pointer that check would reject.
        if (c.expected != HandleStatus::Ok) {
            EXPECT_EQ(t.lookup(c.h, c.kind), nullptr);
        }
    }
}

TEST(HandleTable, ReleasedHandlesGoStaleAndSlotsComeBackWithNewGeneration) {
    HandleTable t;
    int a = 0, b = 0;
    const Handle h1 = t.add(HandleKind::Object, &a);
    // A wrong kind leaves the entry live, which is why the next remove with the right kind still
    // succeeds.
    EXPECT_EQ(t.remove(h1, HandleKind::Window), HandleStatus::WrongKind);
    EXPECT_EQ(t.remove(h1, HandleKind::Object), HandleStatus::Ok);
    // Once removed, the same handle reports Stale rather than Forged, so the table still tells an
    // old handle from an invented one.
    EXPECT_EQ(t.remove(h1, HandleKind::Object), HandleStatus::Stale); // twice
    EXPECT_EQ(t.lookup(h1, HandleKind::Object), nullptr);
    EXPECT_EQ(t.liveCount(), 0u);

    // A freed slot waits until the quarantine is full, then comes back first.
    Handle h = t.add(HandleKind::Object, &b);
    // The slot freed by h1 is not reused at once, because it waits in the quarantine.
    EXPECT_NE(HandleTable::indexOf(h), HandleTable::indexOf(h1));
    t.remove(h, HandleKind::Object);
    // Freeing h and then kQuarantine more entries pushes h1's slot, the oldest in the quarantine,
    // back out. The next add takes it with a new generation, as the three checks below assert.
    std::vector<Handle> more;
    for (std::uint32_t i = 0; i < HandleTable::kQuarantine; ++i)
        more.push_back(t.add(HandleKind::Object, &b));
    for (Handle m : more)
        t.remove(m, HandleKind::Object);
    const Handle h2 = t.add(HandleKind::Object, &b);
    EXPECT_EQ(HandleTable::indexOf(h2), HandleTable::indexOf(h1));
    EXPECT_NE(HandleTable::generationOf(h2), HandleTable::generationOf(h1));
    EXPECT_EQ(t.lookup(h1, HandleKind::Object), nullptr);
    EXPECT_EQ(t.lookup(h2, HandleKind::Object), &b);
}

// A tight create-and-free loop does not bring a stale handle back to life
// for a long time, and generations skip 0 when they wrap.
TEST(HandleTable, StaleHandleSurvivesTightLoops) {
    HandleTable t;
    int x = 0;
    const Handle stale = t.add(HandleKind::Object, &x);
    t.remove(stale, HandleKind::Object);
    // Generations skip 0, so a slot has 2^kGenerationBits - 1 usable values. With each add taking
    // the oldest quarantined slot, a given slot comes back every kQuarantine + 1 rounds. For
    // instance, 4 generation bits and a quarantine of 3 would give 15 * 4 = 60 rounds before the
    // stale number can reappear.
    const std::uint32_t wrap =
        ((1u << HandleTable::kGenerationBits) - 1) * (HandleTable::kQuarantine + 1);
    bool revived = false;
    std::uint32_t i = 0;
    // The extra 2 * kQuarantine rounds leave room for the first wrap to reach the stale handle's
    // exact value.
    for (; i < wrap + 2 * HandleTable::kQuarantine; ++i) {
        const Handle h = t.add(HandleKind::Object, &x);
        ASSERT_NE(HandleTable::generationOf(h), 0u);
        if (h == stale) break;
        // Until the exact value is reissued, the stale handle must keep failing lookup, even
        // though its slot is handed out again many times.
        revived = revived || t.lookup(stale, HandleKind::Object) != nullptr;
        t.remove(h, HandleKind::Object);
    }
    EXPECT_FALSE(revived);
    EXPECT_GE(i, wrap - HandleTable::kQuarantine); // the same number comes back only after a wrap
}

TEST(HandleTable, ProgramOwnedEntriesRefuseScriptRelease) {
    HandleTable t;
    int app = 0;
    // kProgramOwned makes removeForScript refuse the entry while the flag is set, and the entry
    // stays reachable.
    const Handle h = t.add(HandleKind::Object, &app, rtl::kProgramOwned);
    EXPECT_EQ(t.removeForScript(h, HandleKind::Object), HandleStatus::Refused);
    EXPECT_EQ(t.lookup(h, HandleKind::Object), &app);
    // Passing kProgramOwned in the third argument clears it, as the flags check below shows.
    EXPECT_EQ(t.setFlags(h, 0, rtl::kProgramOwned), HandleStatus::Ok);
    EXPECT_EQ(t.flags(h), 0u);
    EXPECT_EQ(t.removeForScript(h, HandleKind::Object), HandleStatus::Ok);
    // A removed entry reports 0 flags, and setFlags on its handle answers Stale.
    EXPECT_EQ(t.flags(h), 0u);
    EXPECT_EQ(t.setFlags(h, rtl::kProgramOwned), HandleStatus::Stale);
}

// Readers look up while writers add and release; every lookup either finds
// the writer's own target or fails, never something else.
TEST(HandleTable, ConcurrentLookupsDuringAddAndRelease) {
    HandleTable t;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::atomic<bool> wrong{false};
    // Zero-initialised, so before a neighbour publishes, the lookup below sees handle 0, which the
    // first test shows resolves to nullptr.
    std::atomic<Handle> published[kThreads] = {};
    std::vector<std::thread> threads;
    // Static, so each writer's target has one fixed address for the whole run, distinct per
    // thread, which lets a lookup result be matched to its owner.
    static int targets[kThreads];
    for (int w = 0; w < kThreads; ++w)
        threads.emplace_back([&, w] {
            for (int i = 0; i < kRounds; ++i) {
                const Handle h = t.add(HandleKind::Object, &targets[w]);
                published[w].store(h);
                // Look up a neighbour's most recent handle.
                const Handle other = published[(w + 1) % kThreads].load();
                // The neighbour may already have removed this handle, so a null result is allowed;
                // only a pointer to another thread's target counts as wrong.
                void* p = t.lookup(other, HandleKind::Object);
                if (p && p != &targets[(w + 1) % kThreads]) wrong = true;
                if (t.lookup(h, HandleKind::Object) != &targets[w]) wrong = true;
                // Every round removes what it added, so the live count must be back at zero after
                // the joins.
                t.remove(h, HandleKind::Object);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(wrong.load());
    EXPECT_EQ(t.liveCount(), 0u);
}

} // namespace
