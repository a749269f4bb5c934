/*
 * Tests ShredFile by watching each overwrite pass. The fixture installs an observer that reads the
 * file after every pass and records the pass number, the fill byte, whether every byte equals it,
 * and the size. Each requested time yields two passes over the whole file, starting with fill 0x3E
 * and ending with 0xC1. The file is removed afterwards, even when there are no passes or no bytes.
 * Read-only files and links are refused before any pass is made.
 */
#include "codelib/shredfile.h"

#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

namespace {
// One observed pass: its number, the fill byte, whether the whole file held only that byte, and
// the file's size at that moment.
struct Pass {
    int number;
    uint8_t fill;
    bool uniform;
    qsizetype size;
};

class Shred : public testing::Test {
protected:
    void SetUp() override {
        // uniform is true when the number of fill bytes equals the file size, so the size check is
        // what shows that the whole file was covered.
        SetShredPassObserver([this](const QString& name, int pass, uint8_t fill) {
            QByteArray bytes = TempTree::read(name);
            passes.push_back({pass, fill, bytes.count(char(fill)) == bytes.size(), bytes.size()});
        });
    }
    // The observer captures this, so it is removed before the fixture and its vector are
    // destroyed.
    void TearDown() override { SetShredPassObserver(nullptr); }
    std::vector<Pass> passes;
    TempTree t;
};
} // namespace

TEST_F(Shred, OneTimeWritesTwoPassesOverTheWholeFile) {
    QString f = t.file(QStringLiteral("secret"), QByteArray(5000, 'S'));
    EXPECT_TRUE(ShredFile(f, 1));
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].fill, 0x3E);
    EXPECT_EQ(passes[1].fill, 0xC1);
    for (const Pass& p : passes) {
        EXPECT_TRUE(p.uniform);
        EXPECT_EQ(p.size, 5000);
    }
    EXPECT_FALSE(TempTree::exists(f));
}

TEST_F(Shred, PassCounts) {
    struct Case {
        int times;
        size_t passes;
    } cases[] = {{3, 6}, {-5, 2}, {0, 0}};
    for (const auto& c : cases) {
        passes.clear();
        QString f = t.file(QStringLiteral("f"), "data");
        EXPECT_TRUE(ShredFile(f, c.times));
        EXPECT_EQ(passes.size(), c.passes) << c.times;
        if (!passes.empty()) {
            EXPECT_EQ(passes.back().fill, 0xC1);
        }
        EXPECT_FALSE(TempTree::exists(f));
    }
    // An empty file is shredded without error and removed.
    QString empty = t.file(QStringLiteral("empty"), QByteArray());
    EXPECT_TRUE(ShredFile(empty, 2));
    EXPECT_FALSE(TempTree::exists(empty));
}

// A read-only file and a link to a file outside the tree both make ShredFile return false. Neither
// target's content changes, and no pass is reported.
TEST_F(Shred, LeavesReadOnlyFilesAndLinkTargetsAlone) {
    QString ro = t.readOnlyFile(QStringLiteral("ro"), "keep");
    EXPECT_FALSE(ShredFile(ro, 1));
    EXPECT_EQ(TempTree::read(ro), "keep");
    QString outside = t.file(QStringLiteral("outside/target"), "precious");
    t.dir(QStringLiteral("in"));
    QString link = t.link(QStringLiteral("in/link"), outside);
    EXPECT_FALSE(ShredFile(link, 1));
    EXPECT_EQ(TempTree::read(outside), "precious");
    EXPECT_TRUE(passes.empty());
}
