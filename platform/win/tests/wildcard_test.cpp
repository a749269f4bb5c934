/*
 * Checks matchesMask against Windows-style mask rules in one table, and hasWildcards telling masks
 * from plain names.
 */
#include "platform/win/wildcard.h"

#include <gtest/gtest.h>

using namespace win;

// Matching ignores case, Cyrillic included; "*.*" also matches names without a dot; a mask's
// extension must match the last one, so "a.b.c" fits "*.c" but not "*.b"; an empty mask matches
// nothing.
TEST(Wildcard, MatchesAsWindowsDoes) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"file.txt", "*.*", true},
        {"README", "*.*", true},
        {".hidden", "*.*", true},
        {"file.txt", "*", true},
        {"FILE.TXT", "*.txt", true},
        {"file.TxT", "*.TXT", true},
        {"файл.ТХТ", "ФАЙЛ.*", true},
        {"file.txt", "*.doc", false},
        {"file.txt", "f?le.txt", true},
        {"fle.txt", "f?le.txt", false},
        {"ab", "ab?", true}, // "?" may match nothing at the end
        {"abcd", "ab?", false},
        {"abc", "abc.*", true}, // "name.*" also matches the bare name
        {"abc.d", "abc.*", true},
        {"README", "*.", true}, // "*." asks for names without extension
        {"read.me", "*.", false},
        {"a.b.c", "*.c", true},
        {"a.b.c", "*.b", false},
        {"archive.tar.gz", "*.tar*", true},
        {"x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
            << c.name << " / " << c.mask;
}

// Only "*" and "?" make a text a mask.
TEST(Wildcard, TellsMasksFromNames) {
    EXPECT_TRUE(hasWildcards(QStringLiteral("*.kss")));
    EXPECT_TRUE(hasWildcards(QStringLiteral("a?")));
    EXPECT_FALSE(hasWildcards(QStringLiteral("plain.txt")));
}
