// Compiled-code files: what survives the round trip, and how damaged files
// are refused (one line naming what is wrong, never a crash).
#include "platform/pascal/compiledcode.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/lister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using pascal::CompiledCode;
using pascal::Op;
using pascal::Program;

const char* const kSource = R"(
function Beep(F: Integer): Boolean; external 'Beep@kernel32.dll stdcall';
type TPair = record A: Integer; S: string; end;
var P: TPair;
function Twice(N: Integer): Integer;
begin
  Result := N * 2;
end;
begin
  try
    P.S := 'x' + IntToStr(Twice(3));
    if Beep(1) then Writeln(P.S);
  finally
    Writeln('done');
  end;
end.)";

std::shared_ptr<Program> compileSample() {
    pascal::Compiler c;
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.setExternalHandler([](const std::string&, const pascal::Signature&, const std::string& text,
                            std::string& importText, std::string&) {
        importText = "dll:" + text;
        return true;
    });
    auto p = c.compile("sample.pas", kSource);
    if (!p) ADD_FAILURE() << c.messages().front().format();
    return p;
}

struct Log {
    std::vector<std::string> lines;
    std::string importText;
};

std::vector<std::string> run(std::shared_ptr<const Program> p) {
    Log log;
    pascal::Executor e;
    e.registerRoutine(
        "Writeln",
        [](pascal::NativeCall& c) { static_cast<Log*>(c.data)->lines.emplace_back(c.strArg(0)); },
        &log);
    e.registerRoutine("Beep", [](pascal::NativeCall& n) { n.returnBool(n.intArg(0) == 1); });
    if (!e.load(std::move(p)) || !e.run()) log.lines.push_back(e.lastError().format());
    return log.lines;
}

std::string readError(const std::string& bytes, bool checksum = true) {
    std::string error;
    CompiledCode::ReadOptions o;
    o.checkChecksum = checksum;
    auto p = CompiledCode::read(bytes, &error, o);
    return p ? std::string("(read)") : error;
}

pascal::Function& mainOf(Program& p) {
    return p.funcs[size_t(p.mainFunc)];
}

// The first instruction of the main body with this opcode.
pascal::Instr& first(Program& p, Op op) {
    for (auto& in : mainOf(p).code)
        if (in.op == op) return in;
    ADD_FAILURE() << "no " << pascal::opInfo(op).name;
    static pascal::Instr none{};
    return none;
}

// Lays routine f out as compiled files of this version may hold it: the
// loads of its constants and global addresses in a block after the body,
// which an entry jump reaches and which jumps back to the body.
void withEntryBlock(pascal::Function& f) {
    size_t m = 0;
    while (m < f.code.size() &&
           (f.code[m].op == Op::LOADI || f.code[m].op == Op::LOADK || f.code[m].op == Op::ADDR_G))
        ++m;
    ASSERT_GT(m, 0u) << "no constants to move";
    const int shift = 1 - int(m); // the body moves to position 1
    std::vector<pascal::Instr> code{pascal::makeABx(Op::JMP, 0, int32_t(f.code.size() - m + 1))};
    std::vector<pascal::DebugPos> pos{f.pos[0]};
    code.insert(code.end(), f.code.begin() + long(m), f.code.end());
    pos.insert(pos.end(), f.pos.begin() + long(m), f.pos.end());
    code.insert(code.end(), f.code.begin(), f.code.begin() + long(m));
    pos.insert(pos.end(), f.pos.begin(), f.pos.begin() + long(m));
    code.push_back(pascal::makeABx(Op::JMP, 0, 1 - int32_t(code.size())));
    pos.push_back(f.pos[0]);
    for (auto& h : f.handlers) {
        for (int* at : {&h.start, &h.end, &h.target, &h.bodyEnd})
            *at += shift;
        for (size_t pc = 1; pc < code.size(); pc += 1 + size_t(pascal::extWords(code[pc])))
            if (code[pc].op == Op::LOADI && code[pc].a == h.reg && code[pc].bx() > 0)
                code[pc] = pascal::makeABx(Op::LOADI, code[pc].a, code[pc].bx() + shift);
    }
    f.code = std::move(code);
    f.pos = std::move(pos);
}

TEST(CompiledCode, RoundTripRunsTheSameAndKeepsImportTexts) {
    auto p = compileSample();
    ASSERT_TRUE(p);
    std::string bytes = CompiledCode::write(*p);
    EXPECT_TRUE(CompiledCode::isCompiledCode(bytes));
    std::string error;
    auto again = CompiledCode::read(bytes, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(run(again), run(p));
    EXPECT_EQ(run(again), (std::vector<std::string>{"x6", "done"}));
    // The layout with the constants in a block after the body still runs.
    withEntryBlock(mainOf(*p));
    auto moved = CompiledCode::read(CompiledCode::write(*p), &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(run(moved), (std::vector<std::string>{"x6", "done"}));
    // The opaque import text reaches the loaded program for a load handler.
    bool found = false;
    for (const auto& imp : again->imports)
        if (imp.kind == pascal::ImportKind::External)
            found = imp.text == "dll:Beep@kernel32.dll stdcall";
    EXPECT_TRUE(found);
    ASSERT_EQ(again->modules, p->modules);
}

TEST(CompiledCode, DamagedFilesAreRefusedWithTheirFault) {
    auto p = compileSample();
    ASSERT_TRUE(p);
    const std::string good = CompiledCode::write(*p);
    auto patched = [&](size_t at, char v) {
        std::string s = good;
        s[at] = v;
        return s;
    };
    struct Case {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"program Hello; begin end.", "Invalid compiled code: not a compiled-code file"},
        {good.substr(0, 6), "Invalid compiled code: the header is truncated"},
        {patched(4, 9), "Invalid compiled code: version 9 is not supported (this engine reads " +
                            std::to_string(pascal::CompiledCode::kVersion) + ")"},
        {good + "x", "Invalid compiled code: the file is " + std::to_string(good.size() + 1) +
                         " bytes, the header says " + std::to_string(good.size())},
        {patched(good.size() / 2, char(good[good.size() / 2] ^ 0x55)),
         "Invalid compiled code: checksum mismatch (the file is damaged)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readError(c.bytes), c.error);
}

// Faults behind a good checksum: a program damaged in memory and written out
// as it is must be refused by the verifier, naming the fault.
TEST(CompiledCode, VerifierNamesWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(Program&)> damage;
        std::string error;
    } cases[] = {
        {"register", [](Program& p) { first(p, Op::CALL).a = 60000; },
         "register 60000 out of range"},
        {"opcode", [](Program& p) { mainOf(p).code[1].op = Op(999); }, "unknown opcode 999"},
        {"jump", [](Program& p) { first(p, Op::JF) = pascal::makeABx(Op::JMP, 0, 100000); },
         "(JMP): jump target"},
        {"string",
         [](Program& p) {
             auto& in = first(p, Op::LOADSTR);
             in = pascal::makeABx(Op::LOADSTR, in.a, 5000);
         },
         "string 5000 out of range"},
        {"routine", [](Program& p) { first(p, Op::CALL).b = 9999; }, "routine 9999 out of range"},
        {"import", [](Program& p) { first(p, Op::CALLN).b = 9999; }, "import 9999 out of range"},
        {"argument count", [](Program& p) { first(p, Op::CALL).c = 0; },
         "argument count does not match the routine"},
        {"handler", [](Program& p) { mainOf(p).handlers.at(0).end = 1000000; },
         "bad guarded range of a handler"},
        // Unwinding writes the finally block's register: below the frame
        // it would write outside the registers.
        {"negative finally register", [](Program& p) { mainOf(p).handlers.at(0).reg = -70000000; },
         "register 4224967296 out of range"},
        {"positions", [](Program& p) { mainOf(p).pos.pop_back(); },
         "debug positions do not match the code"},
        {"end of code",
         [](Program& p) {
             auto& f = p.funcs[size_t(p.mainFunc)];
             f.code.back() = pascal::makeABC(Op::NOP, 0, 0, 0);
         },
         "the code runs past its end"},
        {"end of the body",
         [](Program& p) {
             // The RET before the entry block became another opcode: the
             // body would run on into the block.
             auto& f = mainOf(p);
             withEntryBlock(f);
             auto& ret = f.code[size_t(f.code[0].bx()) - 1];
             ASSERT_EQ(ret.op, Op::RET);
             ret = pascal::makeABC(Op::NOP, 0, 0, 0);
         },
         "runs on into the routine's entry block"},
        {"finally target",
         [](Program& p) {
             auto& f = mainOf(p);
             int reg = f.handlers.at(0).reg;
             for (auto& in : f.code)
                 if (in.op == Op::LOADI && in.a == reg)
                     in = pascal::makeABx(Op::LOADI, in.a, 99999);
         },
         "jump target 99999 is not an instruction"},
        {"for counter over a finally target",
         [](Program& p) {
             // FORUP steps its counter R[A]: over the register a finally
             // block resumes from, it would send ENDFIN anywhere.
             auto& f = mainOf(p);
             auto& call = first(p, Op::CALL);
             ASSERT_EQ(call.c, 1);
             (&call)[1] = pascal::makeExt(0);
             call = pascal::makeABC(Op::FORUP, unsigned(f.handlers.at(0).reg), call.a, 0);
         },
         "writes the pending target of a finally block"},
        {"field",
         [](Program& p) {
             for (auto& t : p.types->all())
                 if (t->kind == pascal::TK::Record) t->fields[1].offset = 100;
         },
         "field outside the record"},
        {"counted field",
         [](Program& p) {
             for (auto& t : p.types->all())
                 if (t->kind == pascal::TK::Record) t->managed = false;
         },
         "holds counted references but is not marked so"},
        {"cycle",
         [](Program& p) {
             for (auto& t : p.types->all())
                 if (t->kind == pascal::TK::Record) {
                     t->fields[0].type = t;
                     t->fields[0].offset = 0;
                     t->fields.resize(1);
                 }
         },
         "contains itself"},
        {"global", [](Program& p) { p.globalManaged.at(0).offset = 1 << 20; },
         "a managed global lies outside the global data"},
        {"main body", [](Program& p) { p.mainFunc = 999; }, "the main body out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = compileSample();
        ASSERT_TRUE(p);
        c.damage(*p);
        std::string error = readError(CompiledCode::write(*p));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// What registers hold: code that passes the structure checks but uses a
// register against its kind, or memory against its layout, is refused.
TEST(CompiledCode, KindVerifierRefusesMisusedRegisters) {
    struct Case {
        const char* what;
        std::function<void(Program&)> damage;
        std::string error;
    } cases[] = {
        {"integer as address",
         [](Program& p) {
             auto& in = first(p, Op::ADDR_G);
             in = pascal::makeABx(Op::LOADI, in.a, 64);
         },
         "holds no address"},
        {"plain bits over a string", [](Program& p) { first(p, Op::ST_R).op = Op::ST_64; },
         "stores plain bits over a managed value"},
        {"reference off its slot", [](Program& p) { first(p, Op::ST_R).c -= 4; },
         "no counted reference at that offset"},
        {"8-bit string as UTF-16", [](Program& p) { first(p, Op::CAT_S).op = Op::CAT_W; },
         "does not hold a UTF-16 string"},
        {"reference loaded without its count",
         [](Program& p) { first(p, Op::LD_R).op = Op::LD_64; }, "holds no count of"},
        {"past the globals",
         [](Program& p) {
             auto& in = first(p, Op::ST_R);
             in.op = Op::LD_64;
             std::swap(in.a, in.b);
             in.c = 4096;
         },
         "outside the global data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = compileSample();
        ASSERT_TRUE(p);
        c.damage(*p);
        std::string error = readError(CompiledCode::write(*p));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// What crosses a call: arguments against the callee's slots, runtime
// helper arguments against their kinds, typed places against their type.
TEST(CompiledCode, KindVerifierChecksWhatCrossesCalls) {
    const char* source = R"(
type TPair = record A: Integer; S: string; end;
var G: Integer; P: TPair; D: array of Integer;
procedure Bump(var N: Integer); begin N := N + 1; end;
procedure Name(var R: TPair); begin R.S := 'y'; end;
function Bumped: Integer; begin Result := 1; Bump(Result); end;
begin
  Bump(G); Name(P); SetLength(D, 3);
end.)";
    auto compile = [&] {
        pascal::Compiler c;
        c.declareRoutine("procedure Writeln(const S: string)");
        auto p = c.compile("calls.pas", source);
        if (!p) ADD_FAILURE() << c.messages().front().format();
        return p;
    };
    auto routine = [](Program& p, const std::string& name) -> pascal::Function& {
        for (auto& f : p.funcs)
            if (f.name == name) return f;
        ADD_FAILURE() << "no routine " << name;
        return p.funcs.front();
    };
    auto argOf = [](pascal::Instr& call, int k) -> uint16_t& {
        pascal::Instr& w = (&call)[1 + k / 4];
        return k % 4 == 0   ? reinterpret_cast<uint16_t&>(w.op)
               : k % 4 == 1 ? w.a
               : k % 4 == 2 ? w.b
                            : w.c;
    };
    struct Case {
        const char* what;
        std::function<void(Program&)> damage;
        std::string error;
    } cases[] = {
        {"integer to a var parameter",
         [&](Program& p) { argOf(first(p, Op::CALL), 0) = 0; }, // R[0] of the main body: zero
         "argument 1 is no address"},
        {"helper type not a constant", [&](Program& p) { argOf(first(p, Op::RTCALL), 2) = 0; },
         "names no type"},
        {"var record off its string",
         [&](Program& p) {
             for (auto& in : routine(p, "Name").code)
                 if (in.op == Op::ST_R) in.c -= 4;
         },
         "no counted reference at that offset"},
        // The register of a Result kept in frame memory holds its address:
        // handing the callee that register's own address lets it overwrite
        // the address, which the return then follows.
        {"address of a frame register to a var parameter",
         [&](Program& p) {
             auto& code = routine(p, "Bumped").code;
             auto store = std::find_if(code.begin(), code.end(),
                                       [](const pascal::Instr& in) { return in.op == Op::ST_32; });
             auto call = std::find_if(code.begin(), code.end(),
                                      [](const pascal::Instr& in) { return in.op == Op::CALL; });
             ASSERT_TRUE(store != code.end() && call != code.end());
             const unsigned frameReg = store->a;
             *store = pascal::makeABC(Op::ADDR_R, store->b, frameReg, 0);
             argOf(*call, 0) = uint16_t(store->a);
         },
         "which holds a variable's address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = compile();
        ASSERT_TRUE(p);
        ASSERT_EQ(readError(CompiledCode::write(*p)), "(read)");
        c.damage(*p);
        std::string error = readError(CompiledCode::write(*p));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Local strings and arrays edited in place by helpers (SetLength, Delete,
// Insert, an element assignment) are passed by their register's address;
// the routine names the type each such register holds throughout, and a
// forged file that lies about it, or keeps an element of the array while a
// helper replaces the array through the address, is refused.
TEST(CompiledCode, AddressedCountedRegistersHoldTheirOneType) {
    const char* source = R"(
type TRec = record S: string; N: Integer; end;
procedure P(V: string);
var
  a: array of Integer;
  s: string;
  r: array of TRec;
begin
  SetLength(a, 3);
  a[0] := 7;
  s := 'hello';
  Delete(s, 1, 2);
  s[2] := 'X';
  Insert('ab', s, 1);
  V[1] := 'v';
  SetLength(r, 1);
  with r[0] do begin
    SetLength(r, 1000);
    S := 'q';
  end;
  Writeln(s + V + IntToStr(a[0] + Length(a) + Length(r)) + r[0].S);
end;
begin
  P('zz');
end.)";
    auto compile = [&] {
        pascal::Compiler c;
        c.declareRoutine("procedure Writeln(const S: string)");
        auto p = c.compile("addressed.pas", source);
        if (!p) ADD_FAILURE() << c.messages().front().format();
        return p;
    };
    auto p = compile();
    ASSERT_TRUE(p);
    std::string error;
    auto again = CompiledCode::read(CompiledCode::write(*p), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(run(again), (std::vector<std::string>{"ablXovz1010"}));
    EXPECT_EQ(run(again), run(p));
    // The listing names them, as the verifier reads them.
    EXPECT_NE(pascal::listProgram(*again).find(
                  "addressed registers R2 array of Integer, R3 string, R1 string"),
              std::string::npos)
        << pascal::listProgram(*again);

    using TK = pascal::TK;
    auto routineP = [](Program& prog) -> pascal::Function& {
        for (auto& f : prog.funcs)
            if (f.name == "P") return f;
        ADD_FAILURE() << "no routine P";
        return prog.funcs.front();
    };
    // The entry of the register holding a variable of this kind.
    auto entry = [&](Program& prog, TK kind, TK element) -> std::pair<int, const pascal::Type*>& {
        for (auto& ar : routineP(prog).addressedRefs)
            if (ar.second->kind == kind &&
                (kind != TK::DynArray || ar.second->base->kind == element) &&
                (kind != TK::AStr || ar.first > 1))
                return ar;
        ADD_FAILURE() << "no addressed register of that kind";
        static std::pair<int, const pascal::Type*> none{};
        return none;
    };
    struct Case {
        const char* what;
        std::function<void(Program&)> damage;
        std::string error;
    } cases[] = {
        {"no type named for the array",
         [&](Program& q) {
             auto& refs = routineP(q).addressedRefs;
             int reg = entry(q, TK::DynArray, TK::Integer).first;
             refs.erase(std::find_if(refs.begin(), refs.end(),
                                     [&](const auto& ar) { return ar.first == reg; }));
         },
         "takes the address of counted register"},
        {"a string named for the array of integers",
         [&](Program& q) {
             entry(q, TK::DynArray, TK::Integer).second = entry(q, TK::AStr, TK::Void).second;
         },
         "is not what the helper changes"},
        {"the records' array named for the array of integers",
         [&](Program& q) {
             entry(q, TK::DynArray, TK::Integer).second = entry(q, TK::DynArray, TK::Record).second;
         },
         "elements are not of the helper's type"},
        {"the string parameter named as an array",
         [&](Program& q) {
             for (auto& ar : routineP(q).addressedRefs)
                 if (ar.first == 1) ar.second = entry(q, TK::DynArray, TK::Integer).second;
         },
         "names another type than it holds"},
        {"a register that counts nothing",
         [&](Program& q) {
             auto& f = routineP(q);
             int plain = 1;
             while (std::find(f.refRegs.begin(), f.refRegs.end(), plain) != f.refRegs.end())
                 ++plain;
             f.addressedRefs.push_back({plain, entry(q, TK::AStr, TK::Void).second});
         },
         "bad addressed counted register"},
        // The with statement indexes a counted copy of the array, which keeps
        // the element alive while SetLength replaces the variable's array;
        // indexing the variable itself would leave the element's address
        // dangling.
        {"an element kept while its array is replaced",
         [&](Program& q) {
             auto& f = routineP(q);
             int reg = entry(q, TK::DynArray, TK::Record).first;
             for (auto& in : f.code)
                 if (in.op == Op::MOVR && in.b == reg) {
                     for (auto* next = &in + 1; next < f.code.data() + f.code.size(); ++next)
                         if (next->op == Op::DYNIDX && next->b == in.a) {
                             next->b = uint16_t(reg);
                             return;
                         }
                 }
             ADD_FAILURE() << "no indexed copy of the array";
         },
         "holds no address of a known place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto q = compile();
        ASSERT_TRUE(q);
        c.damage(*q);
        std::string err = readError(CompiledCode::write(*q));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

// Forged files that reach outside a routine: into an enclosing routine's
// registers, through procedural values, to a routine out of its parent, or
// with an import the host declares otherwise. Each is refused at reading,
// at loading or when it runs, with one line.
TEST(CompiledCode, ForgedReachesAreRefused) {
    const char* source = R"(
type TProc = procedure(N: Integer);
var G: Integer; P: TProc; S: string; Q: ^Integer;
procedure Show(const S: string); begin Writeln(S); end;
procedure Add(N: Integer); begin G := G + N; end;
procedure Outer(var X: Integer);
var L: Integer;
  procedure Inner(K: Integer); begin L := L + X + K; end;
begin
  L := 1; Inner(0); X := L;
end;
begin
  S := 'text'; Q := @G; Q^ := 2;
  P := @Add; P(3); Outer(G); Show(IntToStr(G));
end.)";
    pascal::Compiler declared;
    declared.declareRoutine("procedure Writeln(const S: string)");
    auto p = declared.compile("reach.pas", source);
    ASSERT_TRUE(p) << declared.messages().front().format();
    auto index = [&](const std::string& name) {
        for (size_t i = 0; i < p->funcs.size(); ++i)
            if (p->funcs[i].name == name) return int(i);
        ADD_FAILURE() << "no routine " << name;
        return 0;
    };
    // What reading, checking the imports and running make of a forged copy.
    auto outcome = [&](const std::function<void(Program&)>& forge) {
        std::string error;
        auto copy = CompiledCode::read(CompiledCode::write(*p), &error);
        forge(*copy);
        auto back = CompiledCode::read(CompiledCode::write(*copy), &error);
        if (!back) return error;
        error = declared.checkImports(*back);
        if (!error.empty()) return error;
        auto lines = run(back);
        return lines.empty() ? std::string() : lines.back();
    };
    EXPECT_EQ(outcome([](Program&) {}), "6");
    const int add = index("Add"), show = index("Show"), inner = index("Inner");
    EXPECT_EQ(outcome([](Program& q) {
                  for (auto& imp : q.imports)
                      if (imp.name == "WRITELN") // the copy's own signature
                          for (const auto& t : q.types->all())
                              if (t->kind == pascal::TK::Integer && t->size == 4)
                                  const_cast<pascal::Signature*>(imp.sig)->params[0].type = t;
              }),
              "Import WRITELN does not match its declaration");
    EXPECT_NE(outcome([&](Program& q) {
                  for (auto& in : q.funcs[size_t(inner)].code)
                      if (in.op == Op::LD_UP)
                          in.c = uint16_t(q.funcs[size_t(index("Outer"))].numVarRegs);
              }).find("holds no variable's address"),
              std::string::npos);
    EXPECT_EQ(
        outcome([&](Program& q) {
            for (auto& in : mainOf(q).code)
                if (in.op == Op::LOADI && in.bx() == add + 1)
                    in = pascal::makeABx(Op::LOADI, in.a, show + 1);
        }),
        "[Runtime error] reach.pas (14:14): EAccessViolation: Access violation: bad procedural "
        "value");
    // A pointer made to the string but followed as an integer.
    EXPECT_NE(outcome([&](Program& q) {
                  unsigned at = 0; // the register with the string's address
                  for (auto& in : mainOf(q).code)
                      if (in.op == Op::ADDR_G && in.bx() == q.globalManaged.at(0).offset) at = in.a;
                  for (auto& in : mainOf(q).code)
                      if (in.op == Op::PTR_MAKE) in.b = uint16_t(at);
              }).find("EInvalidCast: Invalid pointer typecast"),
              std::string::npos);
    EXPECT_NE(outcome([&](Program& q) {
                  for (auto& in : mainOf(q).code)
                      if (in.op == Op::CALL && int(in.b) == index("Outer")) in.b = uint16_t(inner);
              }).find("EAccessViolation: Access violation: no enclosing frame"),
              std::string::npos);
}

// Any cut or any changed byte ends in an error or a program, never a
// crash; the checksum is off so the damage reaches the structure checks.
TEST(CompiledCode, EveryCutAndFlippedByteIsSurvived) {
    auto p = compileSample();
    ASSERT_TRUE(p);
    const std::string good = CompiledCode::write(*p);
    for (size_t n = 16; n < good.size(); n += 7) {
        std::string s = good.substr(0, n);
        uint32_t size = uint32_t(n - 16);
        for (int i = 0; i < 4; ++i)
            s[8 + size_t(i)] = char(uint8_t(size >> (8 * i)));
        EXPECT_NE(readError(s, false), "(read)") << n;
    }
    for (size_t at = 16; at < good.size(); at += 3) {
        std::string s = good;
        s[at] = char(s[at] ^ 0xA5);
        readError(s, false);
    }
}

struct Ran {
    int rc = -1;
    std::string out, err;
};

Ran ksrun(const std::string& args, const std::filesystem::path& dir) {
    std::string cmd = std::string(KS_KSRUN) + " " + args + " >" + (dir / "out").string() + " 2>" +
                      (dir / "err").string();
    Ran r;
    int rc = std::system(cmd.c_str());
    r.rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    for (auto [name, dst] : {std::pair{"out", &r.out}, std::pair{"err", &r.err}}) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        *dst = ss.str();
    }
    return r;
}

// ksrun -c/-o writes compiled code; ksrun loads it by its magic after
// binding the plug-ins; a damaged file ends with exit code 1 and one line.
TEST(CompiledCode, KsrunWritesLoadsAndRefusesCompiledCode) {
    auto dir = std::filesystem::temp_directory_path() / ("ksc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "t.pas") << "var L: TStringList;\nbegin\n  L := TStringList.Create;\n"
                                    "  L.Add('b'); L.Add('a'); L.Sort;\n  Writeln(L.CommaText);\n"
                                    "  L.Free;\nend.";
    std::string src = (dir / "t.pas").string(), ksc = (dir / "t.ksc").string();
    Ran w = ksrun("-c " + src + " -o " + ksc, dir);
    EXPECT_EQ(w.rc, 0) << w.err;
    Ran r = ksrun(ksc, dir);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "a,b\n");
    // Without the plug-ins the load fails before anything runs.
    Ran bare = ksrun("--bare " + ksc, dir);
    EXPECT_EQ(bare.rc, 1);
    EXPECT_EQ(bare.err, "ksrun: " + ksc + ": Cannot Import TOBJECT.CREATE\n");
    std::string bytes;
    {
        std::ifstream in(ksc, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    std::ofstream(ksc, std::ios::binary | std::ios::trunc) << bytes;
    Ran d = ksrun(ksc, dir);
    EXPECT_EQ(d.rc, 1);
    EXPECT_EQ(d.err, "ksrun: " + ksc +
                         ": Invalid compiled code: checksum mismatch (the file is damaged)\n");
    EXPECT_EQ(d.out, "");
    std::filesystem::remove_all(dir);
}

} // namespace
