// Code generation pinned by listings: the instructions that characteristic
// routines compile to, read back through the compiled-code lister, so the
// optimisations the README promises (fused array elements, in-place
// appends, globals held in loop registers, constants loaded once, the fast
// call path) cannot regress silently. Each case names the routine, the run
// of instructions it must contain and instructions it must not contain.
#include "platform/pascal/compiler.h"
#include "platform/pascal/lister.h"
#include "platform/pascal/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

struct Instruction {
    int at = 0; // its word in the routine's code
    std::string op;
    std::vector<int> operands; // the A, B, C fields as listed
    int target = -1;           // where a jump goes ("-> 9")
};

// The instructions of routine `name` as the lister prints them
// ("   9  DYNLDV_I32 7 2 4  [27:31]").
std::vector<Instruction> listing(const pascal::Program& p, const std::string& name) {
    for (size_t i = 0; i < p.funcs.size(); ++i) {
        if (p.funcs[i].name != name) continue;
        std::vector<Instruction> out;
        std::istringstream in(pascal::listFunction(p, int(i)));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string at, word;
            if (!(words >> at) || at.find_first_not_of("0123456789") != std::string::npos)
                continue; // a header or handler line
            Instruction ins;
            ins.at = std::stoi(at);
            words >> ins.op;
            while (words >> word && word.find_first_not_of("-0123456789") == std::string::npos)
                ins.operands.push_back(std::stoi(word));
            size_t arrow = line.find("-> ");
            if (arrow != std::string::npos) ins.target = std::stoi(line.substr(arrow + 3));
            out.push_back(ins);
        }
        return out;
    }
    ADD_FAILURE() << "no routine " << name;
    return {};
}

std::string text(const std::vector<Instruction>& code) {
    std::string s;
    for (const Instruction& i : code)
        s += i.op + " ";
    return s;
}

// Where `run` appears in `code` as consecutive instructions, or -1.
int find(const std::vector<Instruction>& code, const std::vector<std::string>& run) {
    for (size_t i = 0; i + run.size() <= code.size(); ++i) {
        size_t k = 0;
        while (k < run.size() && code[i + k].op == run[k])
            ++k;
        if (k == run.size()) return int(i);
    }
    return -1;
}
bool contains(const std::vector<Instruction>& code, const std::vector<std::string>& run) {
    return find(code, run) >= 0;
}

// The body of the for loop whose code holds instruction `i`: from its
// FORUP's target to the FORUP.
std::vector<Instruction> loopAround(const std::vector<Instruction>& code, int i) {
    for (size_t k = size_t(std::max(i, 0)); k < code.size(); ++k)
        if (code[k].op == "FORUP") {
            std::vector<Instruction> body;
            for (const Instruction& x : code)
                if (x.at >= code[k].target && x.at <= code[k].at) body.push_back(x);
            return body;
        }
    return {};
}

std::shared_ptr<pascal::Program> compile(const std::string& src) {
    pascal::Compiler c;
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    auto p = c.compile("cg.pas", src);
    if (!p && !c.messages().empty()) ADD_FAILURE() << c.messages().front().format();
    return p;
}

const char* const kSource = R"(
type TInts = array of Integer;
var G: TInts; GS: string; Total, Count, I: Integer;
procedure Scale(var A: TInts; K: Integer);
var J: Integer;
begin
  for J := 0 to High(A) do A[J] := A[J] * K;
end;
procedure Halve;
var L: array of Double; J: Integer;
begin
  SetLength(L, 8);
  for J := 0 to 7 do L[J] := L[J] * 0.5;
end;
function Build(N: Integer): string;
var J: Integer;
begin
  Result := '';
  for J := 1 to N do Result := Result + 'ab' + IntToStr(J);
end;
procedure Grow;
var J: Integer;
begin
  for J := 1 to 10 do GS := GS + 'x' + 'y';
end;
function Twice(X: Integer): Integer;
begin
  if X < 0 then Exit;
  Result := X * 2;
end;
procedure Sum;
var J: Integer;
begin
  for J := 1 to 1000 do begin Total := Total + J; Count := Count + 1; end;
end;
begin
  SetLength(G, 4);
  for I := 0 to 3 do G[I] := G[I] + I;
  Scale(G, 3);
  Total := Twice(Total);
end.
)";

TEST(CodeGen, ListingsPinTheOptimisations) {
    auto p = compile(kSource);
    ASSERT_TRUE(p);
    struct Case {
        const char* what;
        const char* routine;
        std::vector<std::string> run;    // consecutive instructions its loop must contain
        std::vector<std::string> absent; // instructions that loop must not contain
    };
    const Case cases[] = {
        {"Integer elements through a var dynamic array: fused load and store",
         "Scale",
         {"DYNLDV_I32", "MUL_I", "DYNSTV_I32", "FORUP"},
         {"DYNIDX", "LD_R", "LD_I32"}},
        {"Double elements of a local dynamic array: fused, the constant out of the loop",
         "Halve",
         {"DYNLD_F64", "MUL_F", "DYNST_F64", "FORUP"},
         {"DYNIDX", "LD_R"}},
        {"Integer elements of a global dynamic array in the main body",
         "main",
         {"DYNLDV_I32", "ADD_I", "DYNSTV_I32", "FORUP"},
         {"DYNIDX"}},
        {"appending to a string held in a register: in place, no copy",
         "Build",
         {"CALLN", "CAT_S", "CAT_S", "FORUP"},
         {"COPY", "LD_R", "ST_R"}},
        {"appending to a global string: its block moved out, grown and moved back",
         "Grow",
         {"TAKE_R", "CAT_S", "CAT_S", "PUT_R", "FORUP"},
         {"LD_R", "ST_R"}},
        {"globals in a loop without calls: held in registers, stored after the loop",
         "Sum",
         {"ADD_I", "ADDK_I", "FORUP"},
         {"CALL", "CALLN"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto code = listing(*p, k.routine);
        int at = find(code, k.run);
        ASSERT_GE(at, 0) << text(code);
        auto loop = loopAround(code, at);
        ASSERT_FALSE(loop.empty()) << text(code);
        for (const std::string& op : k.absent)
            EXPECT_FALSE(contains(loop, {op})) << op << " in the loop of " << text(code);
    }

    // In place means the string register is both source and target.
    for (const char* r : {"Build", "Grow"}) {
        SCOPED_TRACE(r);
        for (const Instruction& i : listing(*p, r))
            if (i.op == "CAT_S") {
                ASSERT_GE(i.operands.size(), 2u);
                EXPECT_EQ(i.operands[0], i.operands[1]);
            }
    }

    // Sum's loop touches no memory: the globals' loads come before the loop
    // and their stores after it.
    {
        auto code = listing(*p, "Sum");
        auto loop = loopAround(code, 0);
        EXPECT_EQ(text(loop), "ADD_I ADDK_I FORUP ") << text(code);
        EXPECT_TRUE(contains(code, {"LD_I32"}) && contains(code, {"ST_32"})) << text(code);
    }

    // Constants are loaded once, before the loop, not in it.
    {
        auto code = listing(*p, "Halve");
        int loadk = find(code, {"LOADK"});
        int fused = find(code, {"DYNLD_F64"});
        ASSERT_GE(loadk, 0) << text(code);
        EXPECT_LT(loadk, fused) << text(code);
        EXPECT_FALSE(contains(loopAround(code, fused), {"LOADK"})) << text(code);
    }

    // The fast call path: a routine with neither counted registers nor frame
    // data is entered and left without setting up or finalizing anything,
    // and its Exit returns at once (a RET, not a jump to one).
    {
        const pascal::Function* twice = nullptr;
        const pascal::Function* build = nullptr;
        for (const auto& f : p->funcs) {
            if (f.name == "Twice") twice = &f;
            if (f.name == "Build") build = &f;
        }
        ASSERT_TRUE(twice && build);
        EXPECT_TRUE(twice->simpleEntry);
        EXPECT_TRUE(twice->simpleExit);
        EXPECT_FALSE(build->simpleExit); // its string result is finalized on the way out
        auto code = listing(*p, "Twice");
        int rets = 0;
        for (const Instruction& i : code)
            rets += i.op == "RET";
        EXPECT_EQ(rets, 2) << text(code);
        EXPECT_TRUE(contains(listing(*p, "main"), {"CALL"}));
    }
}

// The outermost loop of a routine: from the target of its backward jump
// that reaches furthest back to that jump.
std::vector<Instruction> outermostLoop(const std::vector<Instruction>& code) {
    const Instruction* back = nullptr;
    for (const Instruction& i : code)
        if (i.target >= 0 && i.target <= i.at && (!back || i.target < back->target)) back = &i;
    std::vector<Instruction> body;
    if (!back) return body;
    for (const Instruction& x : code)
        if (x.at >= back->target && x.at <= back->at) body.push_back(x);
    return body;
}

// A loop over the main program's globals runs the instructions the same
// loop runs over a routine's locals: its globals live in registers while it
// runs, so nothing in it touches memory. Each body is compiled both ways,
// once inside a routine on locals and once as the main program on globals.
TEST(CodeGen, LoopsOnGlobalsCompileAsOnLocals) {
    struct Case {
        const char* what;
        const char* vars; // the declarations, as locals and as globals
        const char* body; // the statements, the same both times
    };
    const Case cases[] = {
        {"case dispatch over Integers (a jump table in a for loop)", "I, Acc, Op: Integer;",
         R"(Acc := 1;
  for I := 1 to 100000 do begin
    Op := I and 7;
    case Op of
      0: Acc := Acc + 3;
      1: Acc := Acc - 1;
      2: Acc := Acc xor I;
      3: Acc := Acc + (I and 15);
      4: Acc := Acc shl 1;
      5: Acc := Acc shr 1;
      6: Acc := Acc + 7;
      7: Acc := Acc - 2;
    end;
    Acc := Acc and $FFFFF;
  end;)"},
        {"a float loop with a nested while", "X, K, Count: Integer; Zr, Zi, T: Double;",
         R"(Count := 0;
  for X := 0 to 399 do begin
    Zr := X / 200.0; Zi := 0; K := 0;
    while (K < 100) and (Zr * Zr + Zi * Zi < 4.0) do begin
      T := Zr * Zr - Zi * Zi + 0.25;
      Zi := 2.0 * Zr * Zi;
      Zr := T;
      Inc(K);
    end;
    Count := Count + K;
  end;)"},
        {"a repeat loop on a Boolean flag and an if chain", "N, Steps: Integer; Done: Boolean;",
         R"(N := 27; Steps := 0; Done := False;
  repeat
    if N = 1 then Done := True
    else if N mod 2 = 0 then N := N div 2
    else N := 3 * N + 1;
    Steps := Steps + 1;
  until Done;)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string src = std::string("procedure Run;\nvar ") + k.vars + "\nbegin\n  " +
                                k.body + "\nend;\nvar " + k.vars + "\nbegin\n  " + k.body +
                                "\n  Run;\nend.\n";
        auto p = compile(src);
        ASSERT_TRUE(p);
        auto locals = outermostLoop(listing(*p, "Run"));
        auto main = listing(*p, "main");
        auto globals = outermostLoop(main);
        ASSERT_FALSE(locals.empty()) << text(listing(*p, "Run"));
        EXPECT_EQ(text(globals), text(locals)) << "main: " << text(main);
        for (const Instruction& i : globals)
            EXPECT_TRUE(i.op.rfind("LD_", 0) != 0 && i.op.rfind("ST_", 0) != 0 && i.op != "ADDR_G")
                << i.op << " at " << i.at << " in the loop of " << text(main);
    }
}

} // namespace
