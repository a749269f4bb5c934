#include "platform/net/dataprotection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Outcome = net::DataProtection::Outcome;

TEST(DataProtection, ProtectedFormComesBackOnlyWithTheKey) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const net::DataProtection p(dir.filePath("key"));
    const auto form = p.protect("секрет pass");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->find("pass"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(p.keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string clear;
    EXPECT_EQ(p.unprotect(*form, clear), Outcome::Unprotected);
    EXPECT_EQ(clear, "секрет pass");
    // Two forms of one secret differ (fresh nonce each time).
    EXPECT_NE(*p.protect("x"), *p.protect("x"));

    // A clear value of an earlier version is no protected form.
    clear = "keep";
    EXPECT_EQ(p.unprotect("hunter2", clear), Outcome::NotProtected);
    EXPECT_EQ(clear, "keep");

    // Another user's key (or a changed text) does not decode it.
    const net::DataProtection other(dir.filePath("other"));
    EXPECT_EQ(other.unprotect(*form, clear), Outcome::Undecodable);
    EXPECT_TRUE(clear.empty());
    std::string changed = *form;
    changed[10] = changed[10] == 'A' ? 'B' : 'A'; // inside the nonce
    EXPECT_EQ(p.unprotect(changed, clear), Outcome::Undecodable);
}

TEST(DataProtection, KeyReadableByOthersIsRefused) {
    QTemporaryDir dir;
    const net::DataProtection p(dir.filePath("key"));
    const auto form = p.protect("s");
    ASSERT_TRUE(form);
    ASSERT_EQ(::chmod(QFile::encodeName(p.keyFile()).constData(), 0644), 0);
    std::string clear;
    EXPECT_EQ(p.unprotect(*form, clear), Outcome::Undecodable);
    EXPECT_FALSE(p.protect("s"));
}

} // namespace
