/*
 * Checks the trust rule for shared libraries and loading through it. checkTrust takes a file's
 * mode, its owner and the current user and returns an empty string for a trusted file, otherwise a
 * reason. openTrusted refuses broken or missing files and otherwise gives symbols until close or a
 * move.
 */
#include "platform/win/sharedlibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using win::SharedLibrary;

// A file is trusted here when it is a regular file owned by the user or by root (0) that others
// cannot write; group write is allowed. Folders, fifos and other owners are refused.
TEST(SharedLibrary, TrustRule) {
    const unsigned user = 1000;
    const struct {
        const char* name;
        unsigned mode, owner;
        bool trusted;
    } cases[] = {
        {"own file", S_IFREG | 0755, user, true},
        {"root's file", S_IFREG | 0644, 0, true},
        {"group may write", S_IFREG | 0775, user, true},
        {"others may write", S_IFREG | 0757, user, false},
        {"root's, others may write", S_IFREG | 0666, 0, false},
        {"another user's", S_IFREG | 0755, 1001, false},
        {"a folder", S_IFDIR | 0755, user, false},
        {"a fifo", S_IFIFO | 0600, user, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedLibrary::checkTrust(c.mode, c.owner, user).isEmpty(), c.trusted) << c.name;
}

TEST(SharedLibrary, RefusesWhatIsNoLibraryAndLoadsOne) {
    QTemporaryDir dir;
    const QString text = dir.path() + QStringLiteral("/text.so");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split so that the hex escape ends after one byte and does not swallow the
    // following E.
    f.write("\x7f"
            "ELF but not really");
    f.close();
    SharedLibrary lib;
    QString why;
    EXPECT_FALSE(lib.openTrusted(text, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(lib.openTrusted(dir.path() + QStringLiteral("/missing.so"), &why));
    EXPECT_FALSE(lib.isOpen());

    // The C library is a shared object owned by root that nobody else may write.
    ASSERT_TRUE(lib.openTrusted(QStringLiteral("/lib/x86_64-linux-gnu/libc.so.6"), &why))
        << why.toStdString();
    EXPECT_NE(lib.symbol("malloc"), nullptr);
    EXPECT_EQ(lib.symbol("no_such_symbol_here"), nullptr);
    // A move hands the open handle to the new object and leaves the source closed.
    SharedLibrary moved = std::move(lib);
    EXPECT_FALSE(lib.isOpen());
    EXPECT_TRUE(moved.isOpen());
    moved.close();
    EXPECT_EQ(moved.symbol("malloc"), nullptr);
}

} // namespace
