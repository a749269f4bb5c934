// External texts of shared-library routines on a table of named cases, and
// the import text they become, read back as a loaded program would.

#include "platform/pascal/dllexternal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

using pascal::DllConvention;
using pascal::DllExternal;

namespace {

// The four conventions under short names so each table row fits on a line; Reg is also what a row
// gets when it names no convention.
constexpr DllConvention Reg = DllConvention::Register, Pas = DllConvention::Pascal,
                        Cde = DllConvention::Cdecl, Std = DllConvention::Stdcall;

// One row of the parse table. When error is nullptr the text must parse and routine, library,
// convention and delayLoad give the expected result. Otherwise only the error text is compared, so
// error rows can stop after three fields and leave the defaults.
struct Case {
    const char* name;
    const char* text;
    const char* error; // nullptr: parses
    const char* routine = "";
    const char* library = "";
    DllConvention convention = Reg;
    bool delayLoad = false;
};

// gtest calls PrintTo to show a parameter in failure output; printing only the row's name shows
// its description instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"name and library only take the default convention", "MessageBoxW@user32.dll", nullptr,
     "MessageBoxW", "user32.dll", Reg},
    {"stdcall", "MessageBoxW@user32.dll stdcall", nullptr, "MessageBoxW", "user32.dll", Std},
    {"cdecl", "f@libm.so.6 cdecl", nullptr, "f", "libm.so.6", Cde},
    {"pascal", "f@lib.so pascal", nullptr, "f", "lib.so", Pas},
    {"register written out", "f@lib.so register", nullptr, "f", "lib.so", Reg},
    {"convention word in any case", "f@lib.so StdCall", nullptr, "f", "lib.so", Std},
    {"delayload after the convention", "f@lib.so cdecl delayload", nullptr, "f", "lib.so", Cde,
     true},
    {"DELAYLOAD in capitals", "f@lib.so stdcall DELAYLOAD", nullptr, "f", "lib.so", Std, true},
    {"quoted library without a blank loses its quotes", "f@\"lib.so\"", nullptr, "f", "lib.so",
     Reg},
    {"quoted library with a blank, convention and delayload", "f@\"my lib.so\" stdcall delayload",
     nullptr, "f", "my lib.so", Std, true},
    {"quoted library with a blank alone takes the default convention", "f@\"my lib.so\"", nullptr,
     "f", "my lib.so", Reg},
    {"quoted library with a blank and a convention", "f@\"my lib.so\" cdecl", nullptr, "f",
     "my lib.so", Cde},
    {"routine name keeps its own @", "_f@8@lib.so stdcall", nullptr, "_f@8", "lib.so", Std},
    {"no @", "MessageBoxW user32.dll", "Invalid External"},
    {"empty text", "", "Invalid External"},
    {"empty routine name", "@lib.so", "Invalid External"},
    {"empty library name", "f@", "Invalid External"},
    {"unclosed quote before a blank", "f@\"my lib.so stdcall", "Invalid External"},
    {"something else than delayload", "f@lib.so stdcall lazy", "Invalid External"},
    {"delayload without a convention word", "f@lib.so delayload", "Invalid Calling Convention"},
    {"unknown convention", "f@lib.so fastcall", "Invalid Calling Convention"},
    {"empty convention word after an unquoted name", "f@lib.so ", "Invalid Calling Convention"},
    {"two blanks before the convention", "f@lib.so  stdcall", "Invalid External"},
};

// Value-parameterized fixture with no state of its own; each row of kCases reaches the test body
// through GetParam.
class ParseDllExternal : public testing::TestWithParam<Case> {};

TEST_P(ParseDllExternal, Case) {
    const Case& c = GetParam();
    DllExternal ext;
    std::string error;
    // ext and error are out-parameters filled by the parser; on failure only error is looked at.
    bool ok = pascal::parseDllExternal(c.text, ext, error);
    // An error row returns here, so the fields of a failed parse are never compared.
    if (c.error) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
        return;
    }
    // ASSERT rather than EXPECT: a failed parse stops the test before the field checks and shows
    // the parser's message.
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ext.routine, c.routine);
    EXPECT_EQ(ext.library, c.library);
    EXPECT_EQ(ext.convention, c.convention);
    EXPECT_EQ(ext.delayLoad, c.delayLoad);
}

// Builds each test's name from its row description: every character that is not a letter or digit
// becomes '_', so "no @" becomes "no__". Names must stay distinct after this mapping, since gtest
// refuses duplicates. The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Table, ParseDllExternal, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) {
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// A signature with an Integer result and one parameter for each of the four modes; D has no type
// at all.
TEST(DllImportText, CarriesWhatTheLoadNeeds) {
    pascal::Type integer;
    pascal::Signature sig;
    sig.result = &integer;
    sig.params.push_back({"A", &integer, pascal::ParamMode::Value});
    sig.params.push_back({"B", &integer, pascal::ParamMode::Var});
    sig.params.push_back({"C", &integer, pascal::ParamMode::Const});
    sig.params.push_back({"D", nullptr, pascal::ParamMode::Out});
    // Aggregate order is routine, library, convention, delayLoad.
    DllExternal ext{"_f@8", "my lib.so", DllConvention::Cdecl, true};
    std::string text = pascal::dllImportText(ext, sig);
    // Layout traced: "dll:" (4) + "my lib.so" (9) + NUL + "_f@8" (4) + NUL = 19 bytes. Then come a
    // convention byte (2 for Cdecl), a delay-load byte (1) and five marks, one for the result and
    // then one per parameter in order, for 26 in all. Here Value and Const get the same mark, and
    // so do Var and Out. The literal is split after \x01 because the hex escape would otherwise
    // swallow the '1'. The length is given explicitly because the text holds NULs.
    EXPECT_EQ(text, std::string("dll:my lib.so\0_f@8\0\x02\x01"
                                "1cvcv",
                                26));
    // Reading back gives the names, convention and delay flag in a DllExternal and the marks as a
    // separate string, which must equal what was written.
    DllExternal back;
    std::string marks;
    ASSERT_TRUE(pascal::parseDllImportText(text, back, marks));
    EXPECT_EQ(back.library, "my lib.so");
    EXPECT_EQ(back.routine, "_f@8");
    EXPECT_EQ(back.convention, DllConvention::Cdecl);
    EXPECT_TRUE(back.delayLoad);
    EXPECT_EQ(marks, "1cvcv");
}

// Each text breaks one rule of the layout above: a prefix other than "dll:", a routine with no
// closing NUL, a text cut before the delay byte and marks, a convention byte past the known range,
// a delay byte other than 0 or 1, an unknown mark, or an empty library. The same "\0" "0" split
// keeps an octal escape from running into the digit.
TEST(DllImportText, DamagedTextsAreRefused) {
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"another kind", std::string("com:lib\0f\0\0\0"
                                     "0",
                                     13)},
        {"no routine end", std::string("dll:lib\0f", 9)},
        {"cut after the names", std::string("dll:lib\0f\0\0", 11)},
        {"convention out of range", std::string("dll:lib\0f\0\x04\0"
                                                "0",
                                                13)},
        {"delay flag out of range", std::string("dll:lib\0f\0\0\x02"
                                                "0",
                                                13)},
        {"bad result mark", std::string("dll:lib\0f\0\0\0"
                                        "x",
                                        13)},
        {"bad parameter mark", std::string("dll:lib\0f\0\0\0"
                                           "0q",
                                           14)},
        {"empty library", std::string("dll:\0f\0\0\0"
                                      "0",
                                      10)},
    };
    // Each text gets a fresh ext and marks; only the false return is checked, and the case name
    // labels a failure.
    for (const auto& d : damaged) {
        DllExternal ext;
        std::string marks;
        EXPECT_FALSE(pascal::parseDllImportText(d.text, ext, marks)) << d.name;
    }
}

} // namespace
