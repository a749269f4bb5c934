#include "platform/rtl/scopeguard.h"

#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScopeGuard, RunsOnEveryWayOutUnlessReleased) {
    int runs = 0;
    {
        const auto g = rtl::onScopeExit([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
    try {
        const auto g = rtl::onScopeExit([&] { ++runs; });
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 2);
    {
        auto g = rtl::onScopeExit([&] { ++runs; });
        g.release();
    }
    EXPECT_EQ(runs, 2);
}

// An exception from the action reaches the caller after a normal end; during
// unwinding the first exception is the one that arrives (no terminate).
TEST(ScopeGuard, ExceptionsFromTheAction) {
    auto throwingAction = [] { throw std::logic_error("from the action"); };
    EXPECT_THROW({ const auto g = rtl::onScopeExit(throwingAction); }, std::logic_error);
    try {
        const auto g = rtl::onScopeExit(throwingAction);
        throw std::runtime_error("first");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    } catch (...) {
        FAIL() << "the action's exception replaced the first one";
    }
}

// The guarded list operations: a change handler that raises on the last
// EndUpdate reports to the caller, and a failing Add inside an update still
// ends the update, so the next change is reported again.
TEST(ScopeGuard, StringListUpdatesEndOnFailure) {
    rtl::TStringList list;
    list.SetDuplicates(rtl::TDuplicates::dupError);
    list.SetSorted(true);
    list.Add("a");
    int changes = 0;
    list.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    EXPECT_THROW(list.SetCommaText("b,b"), rtl::EStringListError);
    EXPECT_EQ(list.UpdateCount(), 0);
    list.Add("c");
    EXPECT_EQ(changes, 2);

    list.SetOnChange(rtl::TNotifyEvent([](rtl::TObject*) { throw std::runtime_error("handler"); }));
    EXPECT_THROW(list.SetCommaText("x,y"), std::runtime_error);
    EXPECT_EQ(list.UpdateCount(), 0);
}

} // namespace
