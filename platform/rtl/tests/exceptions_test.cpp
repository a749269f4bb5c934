/*
 * Checks that the C++ exception classes and the name table agree on each class's parent, that
 * inheritance can be asked by class name without regard to case, and that what() follows the
 * message after setMessage.
 */
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

// Every class of the header must also stand in the name table with the same
// parent, or script handlers would match the wrong ancestors.
template <class E> void expectLinked() {
    // The message is irrelevant; only the class name and its recorded parent are compared.
    E e(QStringLiteral("x"));
    const char* parent = rtl::Exception::parentOf(e.className());
    ASSERT_NE(parent, nullptr) << e.className();
    EXPECT_STREQ(parent, e.parentClassName()) << e.className();
}

TEST(Exceptions, HeaderAndNameTableAgree) {
    expectLinked<rtl::EAbort>();
    expectLinked<rtl::EDivByZero>();
    expectLinked<rtl::EZeroDivide>();
    expectLinked<rtl::EConvertError>();
    expectLinked<rtl::EFOpenError>();
    expectLinked<rtl::EReadError>();
    expectLinked<rtl::EStringListError>();
    expectLinked<rtl::EIniFileException>();
}

// EZeroDivide descends from EMathError but EDivByZero does not. A class counts as inheriting from
// itself, and a name missing from the table inherits from nothing, not even Exception.
TEST(Exceptions, InheritanceByName) {
    struct Case {
        const char* cls;
        const char* ancestor;
        bool expected;
    } cases[] = {
        {"EFOpenError", "EStreamError", true}, {"EFOpenError", "exception", true},
        {"EReadError", "EFilerError", true},   {"EDivByZero", "EMathError", false},
        {"EZeroDivide", "EMathError", true},   {"EConvertError", "EConvertError", true},
        {"Exception", "EConvertError", false}, {"EUnknownToTheTable", "Exception", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::Exception::inheritsFrom(c.cls, c.ancestor), c.expected)
            << c.cls << " / " << c.ancestor;
}

TEST(Exceptions, MessageAndWhatFollowEachOther) {
    rtl::EConvertError e(QStringLiteral("'абв' is not a valid integer value"));
    EXPECT_EQ(e.message(), QStringLiteral("'абв' is not a valid integer value"));
    EXPECT_STREQ(e.what(), "'абв' is not a valid integer value");
    // what() reflects later setMessage calls, not only the constructor text.
    e.setMessage(QStringLiteral("other"));
    EXPECT_STREQ(e.what(), "other");
    try {
        // Caught through the base EStreamError, the object still reports its own class name.
        throw rtl::EFOpenError(QStringLiteral("Cannot open file"));
    } catch (const rtl::EStreamError& caught) {
        EXPECT_STREQ(caught.className(), "EFOpenError");
    }
}

} // namespace
