// The declaration lister on a small script with a unit: what completion
// offers for a prefix, after a qualifier, and after a failed compile.
#include "platform/pascal/compiler.h"
#include "platform/pascal/declarationlister.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// The unit the resolver hands out for Shapes: a record type, a constant and a function, which give
// the listings under the Shapes. and Box. qualifiers and the record entry for the TS prefix.
const char* const kUnit = R"(unit Shapes;
interface
type TShape = record Width, Height: Integer; Name: string; end;
const ShapeCount = 3;
function Area(const S: TShape): Integer;
implementation
function Area(const S: TShape): Integer; begin Result := S.Width * S.Height; end;
end.)";

// Sets up a compiler the same way for both tests: the same options, a resolver that knows only the
// Shapes unit, and the host's class chain and routine.
void declare(pascal::Compiler& c) {
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    c.setUnitResolver([](const std::string&, const std::string& name, pascal::UnitSource& out) {
        if (name != "Shapes") return false;
        out.fileName = "Shapes.pas";
        out.text = kUnit;
        return true;
    });
    auto obj = c.declareClass(nullptr, "TObject");
    obj.declareMethod("constructor Create");
    obj.declareMethod("procedure Free");
    auto list = c.declareClass(obj.info(), "TStrList");
    list.declareMethod("function Add(const S: string): Integer");
    // The third argument turns into "(read only)" in the listing for Count when it is 1; the
    // properties passed 0 show no such note.
    list.declareProperty("Count", "Integer", 1);
    // Two type names give an indexed property: it is listed as Strings[Integer]: string, with the
    // second name as the index and the first as the value type.
    list.declareProperty("Strings", "string Integer", 0);
    list.declareProperty("Sorted", "Boolean", 0);
    c.declareRoutine("function IntToHex(Value: Int64; Digits: Integer): string");
}

// Reduces each listed item to its display text and the text it inserts, in the lister's order, so
// that whole lists can be compared.
Items listed(const pascal::Compiler& c, const char* word) {
    Items out;
    for (const auto& it : pascal::DeclarationLister(c).list(word))
        out.push_back({it.display, it.insert});
    return out;
}

// Matching ignores case for both the prefix and the qualifier ("SHOW", "inttoh", "list.s").
// Results come sorted by inserted name, so ShapeCount comes before Shapes. A class qualifier also
// lists members inherited from TObject.
TEST(DeclarationLister, ListsWhatIsVisibleForAPrefixOrAQualifier) {
    pascal::Compiler c;
    declare(c);
    ASSERT_TRUE(c.compile("main.pas", R"(uses Shapes;
var Box: TShape; List: TStrList;
const Greeting = 'hi';
procedure ShowArea(N: Integer); begin end;
begin
  Box.Width := 2;
end.)"));
    struct Case {
        const char* word;
        Items items;
    } cases[] = {
        {"sha", {{"const ShapeCount = 3", "ShapeCount"}, {"unit Shapes", "Shapes"}}},
        {"SHOW", {{"procedure ShowArea(N: Integer)", "ShowArea"}}},
        {"inttoh", {{"function IntToHex(Value: Int64; Digits: Integer): string", "IntToHex"}}},
        {"gr", {{"const Greeting = 'hi'", "Greeting"}}},
        {"TS",
         {{"type TShape = record", "TShape"}, {"type TStrList = class(TObject)", "TStrList"}}},
        {"Box.",
         {{"var Height: Integer", "Height"},
          {"var Name: string", "Name"},
          {"var Width: Integer", "Width"}}},
        {"list.s",
         {{"property Sorted: Boolean", "Sorted"},
          {"property Strings[Integer]: string", "Strings"}}},
        {"List.",
         {{"function Add(const S: string): Integer", "Add"},
          {"property Count: Integer (read only)", "Count"},
          {"constructor Create", "Create"},
          {"procedure Free", "Free"},
          {"property Sorted: Boolean", "Sorted"},
          {"property Strings[Integer]: string", "Strings"}}},
        {"TStrList.Cr", {{"constructor Create", "Create"}}},
        {"Shapes.A", {{"function Area(const S: TShape): Integer", "Area"}}},
        {"nothing", {}},
        {"Unknown.", {}},
    };
    // The word goes into the failure message, so a mismatch names its case.
    for (const Case& k : cases)
        EXPECT_EQ(listed(c, k.word), k.items) << k.word;
}

// The editor completes while the text is being typed: what was declared
// before the error is still offered.
TEST(DeclarationLister, WorksAfterAFailedCompile) {
    pascal::Compiler c;
    declare(c);
    // Coun is an unknown identifier, so the compile fails, yet Counter, declared before that
    // point, is still listed.
    EXPECT_FALSE(c.compile("main.pas", "var Counter: Integer;\nbegin\n  Counter := Coun\nend."));
    EXPECT_EQ(listed(c, "Coun"), (Items{{"var Counter: Integer", "Counter"}}));
    // Before any compile: the plug-ins' declarations.
    pascal::Compiler fresh;
    declare(fresh);
    // Without any compile, only what declare() put in is visible.
    EXPECT_EQ(listed(fresh, "TStr"), (Items{{"type TStrList = class(TObject)", "TStrList"}}));
}

} // namespace
