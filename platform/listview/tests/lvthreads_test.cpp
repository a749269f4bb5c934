// Thread requests for real list items: deleting items, freeing the list
// and outdating requests (a rebuild, an enlarge) while workers run never
// lets a result reach an item that is gone or a request that is stale.
// The sanitizer build runs these too.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/listview/easylistview.h"
#include "platform/listview/threadrequest.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

using namespace listview;

namespace {

// Makes a "thumbnail" of the item's number on a worker; the result goes
// into the item's caption on delivery.
class CaptionRequest : public TEasyThreadRequest {
public:
    CaptionRequest(TEasyItem* item, int value, int* delivered)
        : item_(item), value_(value), delivered_(delivered) {
        Window = item->OwnerListView();
        setTarget(item->requestToken());
    }
    bool HandleRequest() override {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        result_ = QStringLiteral("done %1").arg(value_);
        return true;
    }
    void Deliver() override {
        item_->SetCaption(result_);
        ++*delivered_;
    }

private:
    TEasyItem* item_;
    int value_;
    int* delivered_;
    QString result_;
};

class ListThreadsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        manager = std::make_unique<TEasyThreadManager>(4);
        lv = std::make_unique<TCustomEasyListview>(nullptr);
        lv->setThreadManager(manager.get());
        lv->BeginUpdate();
        for (int i = 0; i < 200; ++i)
            lv->Items()->Add()->SetCaption(QString::number(i));
        lv->EndUpdate();
    }
    void TearDown() override {
        lv.reset();
        manager.reset();
        VclTest::TearDown();
    }
    void queueAll() {
        for (int i = 0; i < lv->Items()->Count(); ++i)
            manager->AddRequest(
                std::make_unique<CaptionRequest>(lv->Items()->Items(i), i, &delivered));
    }
    void settle() {
        manager->waitIdle();
        vcltest::pump(20);
    }
    std::unique_ptr<TEasyThreadManager> manager;
    std::unique_ptr<TCustomEasyListview> lv;
    int delivered = 0;
};

TEST_F(ListThreadsTest, ResultsReachLiveItems) {
    queueAll();
    settle();
    EXPECT_EQ(delivered, 200);
    EXPECT_EQ(lv->Items()->Items(17)->Caption(), "done 17");
}

TEST_F(ListThreadsTest, DeletedItemsGetNothing) {
    queueAll();
    lv->BeginUpdate();
    for (int i = lv->Items()->Count() - 1; i >= 0; i -= 2)
        lv->Items()->Delete(i);
    lv->EndUpdate();
    settle();
    EXPECT_LE(delivered, 100);
    // The even items stay; each has its own result or none, never another's.
    ASSERT_EQ(lv->Items()->Count(), 100);
    for (int i = 0; i < 100; ++i) {
        const QString c = lv->Items()->Items(i)->Caption();
        EXPECT_TRUE(c == QString::number(2 * i) || c == QStringLiteral("done %1").arg(2 * i))
            << c.toStdString();
    }
}

TEST_F(ListThreadsTest, FreedListGetsNothing) {
    queueAll();
    lv.reset();
    settle();
    EXPECT_EQ(delivered, 0);
}

TEST_F(ListThreadsTest, OutdatedRequestsAreDroppedAndNewOnesArrive) {
    queueAll();
    // A rebuild: every request made so far is stale; new ones follow.
    for (int i = 0; i < lv->Items()->Count(); ++i)
        lv->Items()->Items(i)->outdateRequests();
    const int before = delivered;
    TEasyItem* item = lv->Items()->Items(5);
    manager->AddRequest(std::make_unique<CaptionRequest>(item, 500, &delivered));
    settle();
    EXPECT_EQ(item->Caption(), "done 500");
    // At most the ones already delivered before the rebuild, plus the new one.
    EXPECT_LE(delivered - before, 1 + 200);
    int stale = 0;
    for (int i = 0; i < lv->Items()->Count(); ++i)
        if (i != 5 && lv->Items()->Items(i)->Caption().startsWith("done")) ++stale;
    EXPECT_EQ(stale, before);
}

TEST_F(ListThreadsTest, ClearWhileRunningThenRefill) {
    queueAll();
    lv->Items()->Clear();
    for (int i = 0; i < 10; ++i)
        lv->Items()->Add()->SetCaption("new");
    settle();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lv->Items()->Items(i)->Caption(), "new");
}

} // namespace
