// The alignment computation on tables: children with Align, Anchors,
// Margins and Constraints in a client area, and where they end up.

#include "vcltesting.h"

#include "platform/vcl/aligner.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace vcl;

namespace {

// Short aliases for each TAlign value keep the table rows on one line.
constexpr TAlign N = TAlign::alNone, T = TAlign::alTop, B = TAlign::alBottom, L = TAlign::alLeft,
                 R = TAlign::alRight, C = TAlign::alClient, X = TAlign::alCustom;

AlignSpec spec(TAlign a, TRect bounds) {
    AlignSpec s;
    s.align = a;
    s.bounds = bounds;
    return s;
}

// One table row: children are aligned inside client, expected holds one rectangle per child in the
// same order, initiator is the index of the child that triggered the alignment or -1 for none, and
// parent is the parent's current size, set against each anchored child's anchorParentSize.
struct Case {
    const char* name;
    TRect client;
    std::vector<AlignSpec> children;
    std::vector<TRect> expected;
    int initiator = -1;
    TSize parent{100, 100};
};

AlignSpec hidden(AlignSpec s) {
    s.visible = false;
    return s;
}
// withMargins makes the aligner keep the child's margins around it; the rows below only use the
// default margin values.
AlignSpec margined(AlignSpec s) {
    s.withMargins = true;
    return s;
}
AlignSpec limits(AlignSpec s, int minW, int maxW, int minH, int maxH) {
    s.minWidth = minW;
    s.maxWidth = maxW;
    s.minHeight = minH;
    s.maxHeight = maxH;
    return s;
}
// Anchored children have align alNone; anchorBounds and anchorParentSize record where the child
// sat and how big the parent was when the anchors were taken, so the new place follows from the
// change between that size and parent.
AlignSpec anchored(TRect bounds, TAnchors anchors, TSize at) {
    AlignSpec s = spec(N, bounds);
    s.anchors = anchors;
    s.anchorBounds = bounds;
    s.anchorParentSize = at;
    return s;
}

const TRect kClient = Rect(0, 0, 100, 100);
using K = TAnchorKind;

const std::vector<Case>& cases() {
    // Worked rows: with top, bottom and client, the top child takes 0..20, the bottom one 70..100
    // from its height 30, and the client gets the 20..70 left between. The margin row shows a
    // margin of 3 on each side: the top child sits at 3..13 and the client starts at 13+3+3=19.
    // The right anchor row keeps the right edge 10 from the parent's edge, so in 150 it ends at
    // 140 with width 20; with no horizontal anchor the centre 50 of 100 becomes 100 of 200, giving
    // 90..110.
    static const std::vector<Case> c = {
        {"one top", kClient, {spec(T, Bounds(5, 5, 10, 20))}, {Rect(0, 0, 100, 20)}},
        {"tops stack in order of their tops",
         kClient,
         {spec(T, Bounds(0, 50, 10, 20)), spec(T, Bounds(0, 0, 10, 10))},
         {Rect(0, 10, 100, 30), Rect(0, 0, 100, 10)}},
        {"equal tops keep the list order",
         kClient,
         {spec(T, Bounds(0, 0, 10, 10)), spec(T, Bounds(0, 0, 10, 20))},
         {Rect(0, 0, 100, 10), Rect(0, 10, 100, 30)}},
        {"the initiator goes first among equals",
         kClient,
         {spec(T, Bounds(0, 0, 10, 10)), spec(T, Bounds(0, 0, 10, 20))},
         {Rect(0, 20, 100, 30), Rect(0, 0, 100, 20)},
         1},
        {"bottoms stack upwards, lowest first",
         kClient,
         {spec(B, Bounds(0, 0, 10, 10)), spec(B, Bounds(0, 90, 10, 10))},
         {Rect(0, 80, 100, 90), Rect(0, 90, 100, 100)}},
        {"top, bottom and client share the height",
         kClient,
         {spec(C, Bounds(0, 0, 1, 1)), spec(B, Bounds(0, 0, 10, 30)),
          spec(T, Bounds(0, 0, 10, 20))},
         {Rect(0, 20, 100, 70), Rect(0, 70, 100, 100), Rect(0, 0, 100, 20)}},
        {"left and right after top and bottom",
         kClient,
         {spec(L, Bounds(0, 0, 30, 5)), spec(R, Bounds(0, 0, 20, 5)), spec(T, Bounds(0, 0, 5, 10)),
          spec(C, Bounds(0, 0, 1, 1))},
         {Rect(0, 10, 30, 100), Rect(80, 10, 100, 100), Rect(0, 0, 100, 10),
          Rect(30, 10, 80, 100)}},
        {"rights stack leftwards, rightmost first",
         kClient,
         {spec(R, Bounds(0, 0, 10, 5)), spec(R, Bounds(80, 0, 20, 5))},
         {Rect(70, 0, 80, 100), Rect(80, 0, 100, 100)}},
        {"hidden children take no room and keep their bounds",
         kClient,
         {hidden(spec(T, Bounds(1, 2, 3, 4))), spec(T, Bounds(0, 0, 5, 10))},
         {Bounds(1, 2, 3, 4), Rect(0, 0, 100, 10)}},
        {"padding narrows the shared area",
         Rect(5, 6, 95, 94),
         {spec(T, Bounds(0, 0, 5, 10)), spec(C, Bounds(0, 0, 1, 1))},
         {Rect(5, 6, 95, 16), Rect(5, 16, 95, 94)}},
        {"margins keep space around aligned children",
         kClient,
         {margined(spec(T, Bounds(0, 0, 5, 10))), margined(spec(C, Bounds(0, 0, 1, 1)))},
         {Rect(3, 3, 97, 13), Rect(3, 19, 97, 97)}},
        {"constraints limit the aligned size",
         kClient,
         {limits(spec(C, Bounds(0, 0, 1, 1)), 0, 50, 0, 0)},
         {Rect(0, 0, 50, 100)}},
        {"a minimum height grows a top child and the next one moves",
         kClient,
         {limits(spec(T, Bounds(0, 0, 5, 10)), 0, 0, 30, 0), spec(T, Bounds(0, 50, 5, 10))},
         {Rect(0, 0, 100, 30), Rect(0, 30, 100, 40)}},
        {"custom and unanchored children stay",
         kClient,
         {spec(X, Bounds(7, 8, 9, 10)), spec(N, Bounds(1, 1, 2, 2))},
         {Bounds(7, 8, 9, 10), Bounds(1, 1, 2, 2)}},
        {"an exhausted area leaves nothing for the client",
         kClient,
         {spec(L, Bounds(0, 0, 60, 5)), spec(L, Bounds(70, 0, 60, 5)), spec(C, Bounds(0, 0, 9, 9))},
         {Rect(0, 0, 60, 100), Rect(60, 0, 120, 100), Rect(120, 0, 120, 100)}},
        {"right anchor keeps the distance to the right edge",
         Rect(0, 0, 150, 100),
         {anchored(Rect(70, 10, 90, 30), {K::akRight, K::akTop}, TSize{100, 100})},
         {Rect(120, 10, 140, 30)},
         -1,
         TSize{150, 100}},
        {"left and right anchors stretch",
         Rect(0, 0, 150, 100),
         {anchored(Rect(10, 10, 90, 30), {K::akLeft, K::akRight, K::akTop}, TSize{100, 100})},
         {Rect(10, 10, 140, 30)},
         -1,
         TSize{150, 100}},
        {"bottom anchor follows the bottom edge",
         Rect(0, 0, 100, 200),
         {anchored(Rect(10, 70, 30, 90), {K::akLeft, K::akBottom}, TSize{100, 100})},
         {Rect(10, 170, 30, 190)},
         -1,
         TSize{100, 200}},
        {"no horizontal anchor keeps the centre in proportion",
         Rect(0, 0, 200, 100),
         {anchored(Rect(40, 0, 60, 10), {K::akTop}, TSize{100, 100})},
         {Rect(90, 0, 110, 10)},
         -1,
         TSize{200, 100}},
        {"stretching stops at the minimum size",
         Rect(0, 0, 100, 40),
         {limits(anchored(Rect(0, 0, 50, 90), {K::akLeft, K::akTop, K::akBottom}, TSize{100, 100}),
                 0, 0, 40, 0)},
         {Rect(0, 0, 50, 40)},
         -1,
         TSize{100, 40}},
    };
    return c;
}

// The size check is an ASSERT, so a row with the wrong count stops the test before got is indexed.
TEST(Aligner, Table) {
    for (const Case& k : cases()) {
        const std::vector<TRect> got =
            computeAlignment(k.client, k.parent, k.children, k.initiator);
        ASSERT_EQ(got.size(), k.expected.size()) << k.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], k.expected[i]) << k.name << ", child " << i;
    }
}

TEST(Aligner, ResultIsStable) {
    // Aligning the result again moves nothing: one pass reaches the fixed point.
    for (const Case& k : cases()) {
        std::vector<AlignSpec> again = k.children;
        const std::vector<TRect> first = computeAlignment(k.client, k.parent, again, k.initiator);
        for (std::size_t i = 0; i < again.size(); ++i)
            again[i].bounds = first[i];
        // The second pass gives no initiator, so the result must not depend on which child started
        // the alignment once every child already sits in its place.
        EXPECT_EQ(computeAlignment(k.client, k.parent, again), first) << k.name;
    }
}

// A limit of 0 means none; the minimum is applied after the maximum, so when they conflict, as
// with 50, min 30 and max 20, the minimum wins with 30.
TEST(Aligner, ConstrainExtent) {
    struct {
        int value, min, max, expected;
    } const cases[] = {{5, 0, 0, 5}, {5, 10, 0, 10}, {50, 0, 20, 20}, {50, 30, 20, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(constrainExtent(c.value, c.min, c.max), c.expected) << c.value;
}

} // namespace
