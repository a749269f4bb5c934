// Where a library is loaded from, on one temporary tree: the program
// folder, its modules/binary tree, absolute PATH entries - never a relative
// or empty one, which would mean the current folder - then the bare name.

#include "platform/pascal/dllfind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FindDllFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; a null
        // return fails the setup.
        char pattern[] = "/tmp/dllfind-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* f : {"cwd/lib1.so", "cwd/rel/lib1.so", "abs/lib1.so", "abs2/lib1.so",
                              "prog/app.so", "prog/modules/binary/x/app.so",
                              "prog/modules/binary/B/sub.so", "prog/modules/binary/a/deep/sub.so",
                              "prog/modules/binary/top.so", "prog/modules/binary/a/top.so",
                              "prog/modules/binary/z/dir.so", "elsewhere/linked.so"})
            touch(f);
        // A folder named like a library, so the search must pass over entries that are not files
        // and go on to z/dir.so.
        fs::create_directories(root_ / "prog/modules/binary/dir.so");
        // A symbolic link to a folder holding linked.so; because the search does not follow it,
        // that name falls through to the bare name.
        fs::create_symlink(root_ / "elsewhere", root_ / "prog/modules/binary/link");
        // The old current folder is saved before changing it. TearDown tests for empty because an
        // ASSERT in SetUp can stop before this line is reached.
        saved_ = fs::current_path();
        fs::current_path(root_ / "cwd");
    }
    void TearDown() override {
        if (!saved_.empty()) fs::current_path(saved_);
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root_, ec);
    }
    void touch(const std::string& rel) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream writes one byte and closes at the end of the statement, so the file
        // exists right away.
        std::ofstream(p) << "x";
    }
    std::string at(const std::string& rel) const { return (root_ / rel).string(); }

    fs::path root_, saved_;
};

// An expected "" means not found. For sub.so, a/deep/sub.so wins over B/sub.so because a sorts
// before B when case is ignored, and all of a, sub-folders included, is searched before B.
TEST_F(FindDllFile, SearchOrder) {
    const std::string prog = at("prog");
    const struct {
        const char* name;
        std::string library, path, expected;
    } cases[] = {
        {"the program folder wins over modules/binary", "app.so", "", at("prog/app.so")},
        {"depth-first in listing order, letters without case", "sub.so", "",
         at("prog/modules/binary/a/deep/sub.so")},
        {"the binary folder itself before its sub-folders", "top.so", "",
         at("prog/modules/binary/top.so")},
        {"a folder with the library's name is passed over", "dir.so", "",
         at("prog/modules/binary/z/dir.so")},
        {"a linked folder is not searched", "linked.so", "", "linked.so"},
        {"relative and empty PATH entries are skipped", "lib1.so",
         "rel::" + at("abs") + ":" + at("abs2"), at("abs/lib1.so")},
        {"only relative and empty entries: the bare name", "lib1.so", "rel::.", "lib1.so"},
        {"an empty PATH: the bare name", "lib1.so", "", "lib1.so"},
        {"the program tree before PATH", "top.so", at("abs"), at("prog/modules/binary/top.so")},
        {"a relative path is not taken from the current folder", "rel/lib1.so", "", ""},
        {"an absolute path stands", at("abs/lib1.so"), "", at("abs/lib1.so")},
        {"an empty name", "", at("abs"), ""},
    };
    // Arguments are the library name, the program folder and a PATH-style list separated by
    // colons.
    for (const auto& c : cases)
        EXPECT_EQ(pascal::FindDllFile(c.library, prog, c.path), c.expected) << c.name;
}

// An empty program folder leaves PATH and then the bare name; a relative entry such as "rel" is
// still skipped.
TEST_F(FindDllFile, WithoutProgramFolderPathStillApplies) {
    EXPECT_EQ(pascal::FindDllFile("lib1.so", "", "rel:" + at("abs2")), at("abs2/lib1.so"));
    EXPECT_EQ(pascal::FindDllFile("app.so", "", ""), "app.so");
}

} // namespace
