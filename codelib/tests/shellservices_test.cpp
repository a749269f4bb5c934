// The registry routines over the facade (empty on this system, an in-memory
// double for the type and size rules) and the list-taking shell file
// operations: Flags -1, DeleteFileEx, entries expanded to full paths.

#include "codelib/regsupport.h"
#include "codelib/shellroutines.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/widestringlist.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/registry.h"
#include "platform/win/shellopen.h"
#include "platform/win/tests/temptree.h"
#include "platform/win/trash.h"
#include "testhome.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

namespace {

// Gives the UTF-16 bytes of s plus a two-byte terminator, which is size + 1 code units of 2 bytes
// each. For example, "a.wav" becomes 12 bytes.
QByteArray utf16z(const QString& s) {
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), (s.size() + 1) * 2);
}

// Installs an in-memory registry with one key holding five values: a default string, an expandable
// string, a DWORD, a string made only of a terminator, and a value of type 16. The replaced
// service is restored in TearDown.
class WithRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<win::RegistryDouble>();
        reg = d.get();
        previous = win::setRegistryService(std::move(d));
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "",
                      {win::REG_SZ, utf16z("a.wav")});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Expand",
                      {win::REG_EXPAND_SZ, utf16z("%HOME%/b.wav")});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number",
                      {win::REG_DWORD, QByteArray("\x05\0\0\0", 4)});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Short",
                      {win::REG_SZ, QByteArray("\0\0", 2)});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Odd", {16, QByteArray("x")});
    }
    void TearDown() override { win::setRegistryService(std::move(previous)); }

    win::RegistryDouble* reg = nullptr;
    std::unique_ptr<win::RegistryService> previous;
};

} // namespace

// Without the double, a failed read also clears the output, so "kept" becomes empty. The write
// stores nothing, so the read that follows falls back to its default, and the key never comes into
// existence.
TEST(Registry, ThisSystemHasNoneAndWritesNothing) {
    QString v = QStringLiteral("kept");
    EXPECT_FALSE(RegReadString(win::HKEY_CURRENT_USER, "AppEvents", "", v, kStringTypes));
    EXPECT_EQ(v, QString());
    RegAccessString(false, win::HKEY_CURRENT_USER, "Software\\Kestrune", v, "written", "Name");
    RegAccessString(true, win::HKEY_CURRENT_USER, "Software\\Kestrune", v, "default", "Name");
    EXPECT_EQ(v, QStringLiteral("default"));
    EXPECT_FALSE(win::registryService().openKey(win::HKEY_CURRENT_USER, "Software\\Kestrune"));
}

TEST_F(WithRegistry, StringReadsTable) {
    struct {
        const char* what;
        const char* key;
        const char* name;
        std::uint16_t mask;
        bool ok;
        // mask is a set of allowed types, one bit per type (1u << type). Every expected value of
        // "" on failure means v, which starts as "before", is cleared by a failed read.
        const char* value;
    } const cases[] = {
        {"a default value", "AppEvents\\Sound", "", kStringTypes, true, "a.wav"},
        {"one leading backslash is skipped", "\\AppEvents\\Sound", "", kStringTypes, true, "a.wav"},
        {"names without regard to case", "appevents\\SOUND", "expand", kStringTypes, true,
         "%HOME%/b.wav"},
        {"an expandable string outside the mask", "AppEvents\\Sound", "Expand", 1u << win::REG_SZ,
         false, ""},
        {"a number is no string", "AppEvents\\Sound", "Number", kStringTypes, false, ""},
        {"two bytes hold only the terminator", "AppEvents\\Sound", "Short", kStringTypes, true, ""},
        {"types above 15 are never allowed", "AppEvents\\Sound", "Odd", 0xFFFF, false, ""},
        {"a missing value", "AppEvents\\Sound", "None", kStringTypes, false, ""},
        {"a missing key", "AppEvents\\Other", "", kStringTypes, false, ""},
    };
    for (const auto& c : cases) {
        QString v = QStringLiteral("before");
        // v is reset to "before" for each case so the check can tell whether the call set or
        // cleared it. The expandable string comes back with %HOME% unexpanded. Type 16 cannot pass
        // because a 16-bit mask has no bit for it.
        EXPECT_EQ(RegReadString(win::HKEY_CURRENT_USER, c.key, c.name, v, c.mask), c.ok) << c.what;
        EXPECT_EQ(v, QString::fromUtf8(c.value)) << c.what;
    }
}

// size is passed in with the data buffer, and the buffer is created by the call when none is
// given. A 4-byte size reads the DWORD value, while 3 is refused.
TEST_F(WithRegistry, SizesAndBuffers) {
    std::uint32_t size = 4;
    std::optional<QByteArray> data;
    EXPECT_TRUE(InternalRegRead(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number", size, data,
                                1u << win::REG_DWORD));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->left(4), QByteArray("\x05\0\0\0", 4));
    size = 3; // too small: the buffer made here is dropped again
    data.reset();
    EXPECT_FALSE(InternalRegRead(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number", size, data,
                                 1u << win::REG_DWORD));
    EXPECT_FALSE(data);
    // Giving size 0 together with a buffer that already exists is rejected with EAssertionFailed
    // rather than being answered with false.
    size = 0;
    data = QByteArray(8, '\0');
    EXPECT_THROW(InternalRegRead(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number", size, data,
                                 1u << win::REG_DWORD),
                 rtl::EAssertionFailed);
}

// RegAccessString takes a read/write flag, the root, the key, the value variable, the default and
// the value name. A read of a DWORD falls back to the default. A write stores a REG_SZ in UTF-16
// with its terminator, and a later read returns it.
TEST_F(WithRegistry, AccessStringReadsFallsBackAndWrites) {
    QString v;
    RegAccessString(true, win::HKEY_CURRENT_USER, "AppEvents\\Sound", v, "dflt", "Number");
    EXPECT_EQ(v, QStringLiteral("dflt"));
    RegAccessString(false, win::HKEY_CURRENT_USER, "\\Software\\Kestrune", v, "Звук", "Name");
    // The stored key is looked up without the leading backslash that was given to the write, so
    // the write strips it too.
    auto stored = reg->value(win::HKEY_CURRENT_USER, "Software\\Kestrune", "Name");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, win::REG_SZ);
    EXPECT_EQ(stored->data, utf16z("Звук"));
    RegAccessString(true, win::HKEY_CURRENT_USER, "Software\\Kestrune", v, "dflt", "Name");
    EXPECT_EQ(v, QStringLiteral("Звук"));
}

// Flags -1 moves items to the trash after asking once. An empty list returns false at once. With
// one file and a queued Yes, exactly one question mentioning the trash is asked, and the file's
// content turns up under XDG_DATA_HOME/Trash/files.
TEST(ShellLists, FlagsMinusOneIsAllowUndoWithItsQuestion) {
    TempTree t;
    const QString a = t.file("a.txt", "A");
    auto r = std::make_unique<win::MessageBoxResponder>();
    win::MessageBoxResponder* boxes = r.get();
    auto kept = win::setMessageBoxService(std::move(r));
    rtl::TWideStringList from;
    EXPECT_FALSE(SHFileOp(&from, nullptr, win::FO_DELETE, -1, 0, QString()));
    from.Add(a);
    // The answer is queued before the call so the confirmation receives Yes.
    boxes->queueAnswer(win::IDYES);
    EXPECT_TRUE(SHFileOp(&from, nullptr, win::FO_DELETE, -1, 0, QStringLiteral("Удаление")));
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_TRUE(boxes->requests()[0].text.contains(QStringLiteral("в корзину")));
    EXPECT_FALSE(TempTree::exists(a));
    EXPECT_EQ(TempTree::read(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/a.txt"), "A");
    win::setMessageBoxService(std::move(kept));
}

// A relative entry written with a backslash is resolved against the current folder. "src\\a.txt"
// copied to "dst" ends up as dst/a.txt under the tree root.
TEST(ShellLists, EntriesAreExpandedAgainstTheCurrentFolder) {
    TempTree t;
    t.file("src/a.txt", "A");
    t.dir("dst");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(t.root()));
    rtl::TWideStringList from, to;
    from.Add(QStringLiteral("src\\a.txt"));
    to.Add(QStringLiteral("dst"));
    EXPECT_TRUE(SHFileOp(&from, &to, win::FO_COPY, 0, 0, QString()));
    // The current folder belongs to the whole process, so it is restored before the content check,
    // which might otherwise fail with the folder still changed.
    QDir::setCurrent(before);
    EXPECT_EQ(TempTree::read(t.path("dst/a.txt")), "A");
}

// DeleteFileEx moves a file to the trash without asking anything, and returns false for a missing
// path. While the trash double is installed, the call returns false and b keeps its content, so no
// permanent deletion follows. No message box is requested at any point.
TEST(ShellLists, DeleteFileExAsksNothingAndNeverDeletesForGood) {
    TempTree t;
    const QString a = t.file("a.txt", "A");
    const QString b = t.file("b.txt", "B");
    auto r = std::make_unique<win::MessageBoxResponder>();
    win::MessageBoxResponder* boxes = r.get();
    auto keptBoxes = win::setMessageBoxService(std::move(r));
    EXPECT_TRUE(DeleteFileEx(0, a));
    EXPECT_FALSE(TempTree::exists(a));
    EXPECT_FALSE(DeleteFileEx(0, t.path("missing")));
    auto keptTrash = win::setTrashService(std::make_unique<win::TrashDouble>());
    EXPECT_FALSE(DeleteFileEx(0, b));
    EXPECT_EQ(TempTree::read(b), "B");
    EXPECT_TRUE(boxes->requests().empty());
    win::setTrashService(std::move(keptTrash));
    win::setMessageBoxService(std::move(keptBoxes));
}

TEST(ShellLists, SHExecAndExploreFileInDir) {
    TempTree t;
    const QString doc = t.file("Документ.txt", "text");
    auto o = std::make_unique<win::RecordingShellOpener>();
    win::RecordingShellOpener* opener = o.get();
    auto kept = win::setShellOpener(std::move(o));
    // SHExec returns 42 after the opener accepts the file, 2 for a missing file and 31 when the
    // opener answers false.
    EXPECT_EQ(SHExec(doc, 1, QString(), QString(), 0), 42u);
    EXPECT_EQ(SHExec(t.path("missing.txt"), 1, QString(), QString(), 0), 2u);
    opener->answer = false;
    EXPECT_EQ(SHExec(doc, 1, QString(), QString(), 0), 31u);
    ExploreFileInDir(t.path("missing.txt"), 0); // does nothing
    // Only the two SHExec calls on the existing document reached the opener. The missing file and
    // ExploreFileInDir on a missing path never did.
    ASSERT_EQ(opener->opened.size(), 2u);
    EXPECT_EQ(opener->opened[0], QUrl::fromLocalFile(doc));
    win::setShellOpener(std::move(kept));
}
