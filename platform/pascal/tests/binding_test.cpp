// The run-time binding API seen from C++: constructor factories (a
// constructor declared on a base class builds the run-time class of the
// class it is called on), the published-property fallback at load, special
// import kinds with their load handlers, and raw calls that see untyped var
// arguments with their types.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/rawcall.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The run-time class chain the binding uses: TObject is the root with no parent, and the shapes
// derive from TShape. Each name matches a class declared by text in declare().
const pascal::NativeClass kTObject{"TObject", nullptr};
const pascal::NativeClass kTShape{"TShape", &kTObject};
const pascal::NativeClass kTCircle{"TCircle", &kTShape};
const pascal::NativeClass kTSquare{"TSquare", &kTShape};
const pascal::NativeClass kTBlob{"TBlob", &kTShape};

// A few shapes in a table of the test's own; handle = index + 1.
struct Shapes : pascal::ObjectModel {
    // cls is the run-time class that classOf reports and that ClassName prints.
    struct Shape {
        const pascal::NativeClass* cls;
        std::string name;
        int side = 0;
    };
    // Shapes are never removed, so a handle stays valid for the whole run. Handle 0 is never
    // issued and stands for no object.
    std::vector<Shape> all;
    std::vector<std::string> log;
    std::vector<std::string> fallbackAsked;
    // The new size is the handle of the shape just pushed, so the first shape gets handle 1.
    uint32_t make(const pascal::NativeClass* cls, std::string name) {
        all.push_back({cls, std::move(name)});
        return uint32_t(all.size());
    }
    // A nil or unknown handle throws std::runtime_error out of the native routine, for example
    // when a method is called on a nil object.
    Shape& at(uint32_t h) {
        if (h == 0 || h > all.size()) throw std::runtime_error("bad shape");
        return all[h - 1];
    }
    // Unlike at(), this does not throw. An unknown handle reports no class (nullptr).
    const pascal::NativeClass* classOf(uint32_t h) override {
        return h && h <= all.size() ? all[h - 1].cls : nullptr;
    }
};

// The lambdas below capture nothing, so bind() sets this pointer before any native routine can
// run.
Shapes* gShapes = nullptr; // the property fallback is a plain function

// c.data is the pointer given when the routine was registered. Only TShape.Create passes &s, so
// only its entry point may use this.
Shapes& shapes(pascal::NativeCall& c) {
    return *static_cast<Shapes*>(c.data);
}

// Every test declares the same classes by text, each derived through its parent's info(). A class
// must be declared before a subclass names it.
void declare(pascal::Compiler& c) {
    c.declareRoutine("procedure Writeln(const S: string)");
    pascal::ClassDecl obj = c.declareClass(nullptr, "TObject");
    obj.declareMethod("function ClassName: string");
    pascal::ClassDecl sh = c.declareClass(obj.info(), "TShape");
    sh.declareMethod("constructor Create(const Name: string)");
    sh.declareMethod("function Name: string");
    sh.declareMethod("function Take(var V): string");
    sh.declareProperty("Side", "Integer", 0);           // no helper: the fallback serves it
    sh.declareProperty("Weight", "Integer", 0);         // no helper, the fallback refuses
    sh.declareProperty("Corner", "Integer Integer", 1); // indexed: never published
    sh.declareProperty("Title", "string", 0);           // a helper that only reads
    c.declareClass(sh.info(), "TCircle");
    c.declareClass(sh.info(), "TSquare");
    c.declareClass(sh.info(), "TBlob");
}

// Argument 0 is the instance handle. For the write helper, argument 1 is the value being assigned.
void readSide(pascal::NativeCall& c) {
    c.returnInt(gShapes->at(c.objArg(0)).side);
}
void writeSide(pascal::NativeCall& c) {
    gShapes->at(c.objArg(0)).side = int(c.intArg(1));
}

// Every request is logged before it is judged, so the tests can count how often load asked. Only
// the unindexed SIDE, matched by its upper-case key, is served. Returning false leaves the import
// unbound, and load then fails with "Cannot Import".
bool publishedSide(const pascal::NativeClass* cls, const pascal::PropertyRequest& req,
                   pascal::NativeRoutine& out) {
    gShapes->fallbackAsked.push_back(std::string(cls->name) + "." + req.name +
                                     (req.write ? " write" : " read") + " index " +
                                     std::to_string(req.indexCount));
    if (req.name != "SIDE" || req.indexCount != 0) return false;
    out.fn = req.write ? writeSide : readSide;
    return true;
}

// Makes a shape of the binding's own class: its data is the class.
void makeOwnClass(pascal::NativeCall& c) {
    // argument 1 is the Name parameter. The object gets the factory's own class, not TShape, so
    // ClassName reports TCircle or TSquare.
    auto* cls = static_cast<const pascal::NativeClass*>(c.data);
    c.returnObj(gShapes->make(cls, std::string(c.strArg(1))));
}

// "?" stands for an argument that arrives without a type.
std::string rawTypeName(const pascal::RawArg& a) {
    return a.type ? pascal::typeName(a.type) : std::string("?");
}

// The object model is set so the executor can ask for an object's run-time class. The tests call
// this before load, because load resolves helpers, factories and the fallback.
void bind(pascal::Executor& e, Shapes& s) {
    gShapes = &s;
    e.setObjectModel(&s);
    e.registerRoutine("Writeln",
                      [](pascal::NativeCall& c) { gShapes->log.emplace_back(c.strArg(0)); });
    e.bindClass(&kTObject).registerMethod("ClassName", [](pascal::NativeCall& c) {
        c.returnStr(gShapes->at(c.objArg(0)).cls->name);
    });
    // Create is the only registration given &s as data, which the shapes() helper reads back.
    e.bindClass(&kTShape)
        .registerConstructor(
            "Create",
            [](pascal::NativeCall& c) {
                // The entry point builds the declaring class's own object.
                c.returnObj(shapes(c).make(&kTShape, "entry:" + std::string(c.strArg(1))));
            },
            &s)
        .registerMethod("Name",
                        [](pascal::NativeCall& c) { c.returnStr(gShapes->at(c.objArg(0)).name); })
        .registerMethod("Take",
                        [](pascal::NativeCall& c) {
                            // Index 0 of the raw view is the declared parameter V, not the
                            // instance. Passing `P.B` gives "Integer by ref".
                            pascal::RawCall raw(c);
                            c.returnStr(rawTypeName(raw[0]) + (raw[0].byRef ? " by ref" : ""));
                        })
        .registerProperty(
            "Title", [](pascal::NativeCall& c) { c.returnStr("title"); }, nullptr);
    // Calling TShape.Create on TCircle or TSquare runs their factory, with the class as data.
    // TBlob binds no factory, so the TShape entry point builds a TShape named "entry:x".
    e.bindClass(&kTCircle).registerFactory("TShape.Create", makeOwnClass, (void*)&kTCircle);
    e.bindClass(&kTSquare).registerFactory("TShape.Create", makeOwnClass, (void*)&kTSquare);
    e.bindClass(&kTBlob); // no factory: the entry point runs
    e.setPropertyFallback(publishedSide);
}

// A failed compile reports its first message as a test failure and returns nullptr.
std::shared_ptr<pascal::Program> compile(pascal::Compiler& c, const std::string& src) {
    auto p = c.compile("test.pas", src);
    if (!p && !c.messages().empty()) ADD_FAILURE() << c.messages().front().format();
    return p;
}

struct Outcome {
    bool loaded = false, ran = false;
    std::string error;
    std::vector<std::string> log;
    std::vector<std::string> asked;
};

// On a failed compile every field keeps its default. ran is true only if load succeeded, and the
// error is formatted whether or not anything failed.
Outcome run(const std::string& src) {
    pascal::Compiler c;
    declare(c);
    auto p = compile(c, src);
    Outcome r;
    if (!p) return r;
    Shapes s;
    pascal::Executor e;
    bind(e, s);
    r.loaded = e.load(p);
    r.ran = r.loaded && e.run();
    r.error = e.lastError().format();
    r.log = s.log;
    r.asked = s.fallbackAsked;
    return r;
}

using Lines = std::vector<std::string>;

// The class-reference call `K.Create` goes to TSquare's factory just as a direct `TSquare.Create`
// would.
TEST(Binding, ConstructorsBuildTheRunTimeClassOfTheClassTheyAreCalledOn) {
    Outcome r = run("type TShapeClass = class of TShape;\n"
                    "var S: TShape; K: TShapeClass;\n"
                    "begin\n"
                    "  S := TCircle.Create('c'); Writeln(S.ClassName + ' ' + S.Name);\n"
                    "  K := TSquare; S := K.Create('s'); Writeln(S.ClassName + ' ' + S.Name);\n"
                    "  S := TShape.Create('b'); Writeln(S.ClassName + ' ' + S.Name);\n"
                    "  S := TBlob.Create('x'); Writeln(S.ClassName + ' ' + S.Name);\n"
                    "  if TCircle.Create('y') is TCircle then Writeln('is circle');\n"
                    "end.");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.log,
              (Lines{"TCircle c", "TSquare s", "TShape entry:b", "TShape entry:x", "is circle"}));
}

// The script writes 4 to Side and reads it back doubled, 4 * 2 = 8. The fallback is asked for the
// write first because that access comes first in the script.
TEST(Binding, PropertiesWithoutHelperFallBackAtLoad) {
    Outcome ok = run("var S: TShape; begin S := TCircle.Create('c'); S.Side := 4;\n"
                     "Writeln(IntToStr(S.Side * 2)); end.");
    ASSERT_TRUE(ok.ran) << ok.error;
    EXPECT_EQ(ok.log, Lines{"8"});
    // Asked on the declaring class's binding, once per access the script uses.
    EXPECT_EQ(ok.asked, (Lines{"TShape.SIDE write index 0", "TShape.SIDE read index 0"}));

    // asked is how many times the fallback was consulted before load failed. It is 0 for Title,
    // which has a helper of its own.
    const struct {
        const char* body;
        const char* error;
        size_t asked;
    } failures[] = {
        {"Writeln(IntToStr(S.Weight));", "[Runtime error] Cannot Import TSHAPE.WEIGHT", 1},
        {"Writeln(IntToStr(S.Corner[1]));", "[Runtime error] Cannot Import TSHAPE.CORNER", 1},
        // A helper of its own that lacks the write access: no fallback.
        {"S.Title := 'x';", "[Runtime error] Cannot Import TSHAPE.TITLE", 0},
    };
    // Each body follows a Writeln('ran'). Load fails before running, so that line is never logged.
    for (const auto& f : failures) {
        Outcome r = run(std::string("var S: TShape; begin Writeln('ran'); ") + f.body + " end.");
        EXPECT_FALSE(r.loaded) << f.body;
        EXPECT_TRUE(r.log.empty()) << f.body; // nothing of the script ran
        EXPECT_EQ(r.error, f.error) << f.body;
        EXPECT_EQ(r.asked.size(), f.asked) << f.body;
    }
    // A script that does not use them is unaffected.
    EXPECT_TRUE(run("begin Writeln('fine'); end.").ran);
}

// Inspect is declared with its parameters given apart from the heading. V has no type name and Var
// mode, so any variable can be passed to it.
TEST(Binding, UntypedVarArgumentsArriveWithTheirTypes) {
    pascal::Compiler c;
    declare(c);
    c.declareRoutineHeading("function Inspect: string",
                            {{"V", "", pascal::ParamMode::Var},
                             {"N", "Integer", pascal::ParamMode::Value},
                             {"Tag", "string", pascal::ParamMode::Out}});
    auto p = compile(c, "type TPair = record A, B: Integer; end;\n"
                        "var I: Integer; S: string; P: TPair; O: TShape; T: string;\n"
                        "begin I := 41;\n"
                        "  Writeln(Inspect(I, 1, T) + ' ' + T + ' ' + IntToStr(I));\n"
                        "  Writeln(Inspect(S, 2, T)); Writeln(Inspect(P, 3, T));\n"
                        "  Writeln(Inspect(O, 4, T));\n"
                        "  O := TCircle.Create('c'); Writeln(O.Take(P.B));\n"
                        "end.");
    ASSERT_TRUE(p);
    Shapes s;
    pascal::Executor e;
    bind(e, s);
    e.registerRoutine("Inspect", [](pascal::NativeCall& c) {
        pascal::RawCall raw(c);
        ASSERT_EQ(raw.size(), 3u);
        // param is the declared parameter, so its name is printed. value->i holds the passed N.
        std::string out = raw[0].param->name + ":" + rawTypeName(raw[0]) +
                          " N=" + std::to_string(raw[1].value->i) + " " + rawTypeName(raw[1]);
        if (raw[0].type && raw[0].type->kind == pascal::TK::Integer)
            ++*static_cast<int32_t*>(raw[0].address);
        // Tag is an Out parameter, so it arrives by reference and receives "out".
        pascal::NativeCall::storeStr(raw[2].address, raw[2].byRef ? "out" : "value");
        c.returnStr(out);
    });
    ASSERT_TRUE(e.load(p)) << e.lastError().format();
    ASSERT_TRUE(e.run()) << e.lastError().format();
    // A nil TShape variable still arrives with its declared type TShape.
    EXPECT_EQ(s.log, (Lines{"V:Integer N=1 Integer out 42", "V:string N=2 Integer",
                            "V:TPair N=3 Integer", "V:TShape N=4 Integer", "Integer by ref"}));
}

TEST(Binding, RawCallFailureIsTheEngineError) {
    pascal::Compiler c;
    declare(c);
    c.declareRoutineHeading("procedure Refuse", {{"V", "", pascal::ParamMode::Var}});
    auto p = compile(c, "var I: Integer;\nbegin I := 5;\n"
                        "  try Refuse(I); except Writeln(ExceptionMessage); end;\n"
                        "  Writeln(IntToStr(I)); Refuse(I);\nend.");
    ASSERT_TRUE(p);
    Shapes s;
    pascal::Executor e;
    bind(e, s);
    e.registerRoutine("Refuse", [](pascal::NativeCall& c) { pascal::RawCall(c).fail(); });
    ASSERT_TRUE(e.load(p));
    EXPECT_FALSE(e.run());
    EXPECT_EQ(s.log, (Lines{"Could not call proc", "5"}));
    EXPECT_EQ(e.lastError().kind, pascal::erCouldNotCallProc);
    EXPECT_EQ(e.lastError().format(),
              "[Runtime error] test.pas (4:25): Exception: Could not call proc");
}

// Each refusal throws std::runtime_error carrying the heading and its parameters as text. The
// causes are an unknown type name, an untyped parameter passed by value, and a heading with no
// routine name.
TEST(Binding, LowerLevelDeclarationsRefuseWhatTheyCannotDeclare) {
    pascal::Compiler c;
    const struct {
        const char* heading;
        std::vector<pascal::ParamDecl> params;
        const char* error;
    } cases[] = {
        {"procedure A",
         {{"X", "TNoSuchType", pascal::ParamMode::Value}},
         "Unable to register function procedure A(X: TNoSuchType)"},
        {"procedure B",
         {{"X", "", pascal::ParamMode::Value}},
         "Unable to register function procedure B(X)"},
        {"procedure", {}, "Unable to register function procedure"},
    };
    for (const auto& k : cases) {
        try {
            c.declareRoutineHeading(k.heading, k.params);
            ADD_FAILURE() << k.heading;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), k.error);
        }
    }
}

// An external text names its kind; the kind's handler prepares each import
// when the program is loaded and may refuse it.
TEST(Binding, SpecialImportKindsArePreparedByTheirHandlers) {
    // Twice and Thrice name the toy kind; Named has the kind "other", for which no handler is
    // registered.
    const char* src = "function Twice(X: Integer): Integer; external 'toy:2';\n"
                      "function Thrice(X: Integer): Integer; external 'toy:3';\n"
                      "function Named(X: Integer): Integer; external 'other:x';\n"
                      "begin Writeln(IntToStr(Twice(5) + Thrice(1) + Named(0))); end.";
    auto compileWith = [&](const char* source) {
        pascal::Compiler c;
        declare(c);
        // The compile-time handler accepts every external text and keeps it unchanged as the
        // import text.
        c.setExternalHandler([](const std::string&, const pascal::Signature&,
                                const std::string& text, std::string& importText, std::string&) {
            importText = text;
            return true;
        });
        return compile(c, source);
    };
    auto p = compileWith(src);
    ASSERT_TRUE(p);
    std::vector<std::string> seen;
    // The handler runs once per toy import at load. It refuses "toy:0" with an error, throws for
    // "toy:throw", and otherwise binds one routine that multiplies its argument by the digit in
    // the text.
    auto toyKind = [&seen](pascal::Executor&, const pascal::Import& imp, pascal::NativeRoutine& r,
                           std::string& error) {
        seen.push_back(imp.member + " " + imp.text + " " + std::to_string(imp.sig->params.size()));
        if (imp.text == "toy:0") {
            error = "Toy routine " + imp.member + " cannot be prepared";
            return false;
        }
        if (imp.text == "toy:throw") throw std::runtime_error("Toy library is damaged");
        r.fn = [](pascal::NativeCall& c) {
            // data carries the multiplier as an integer held in the pointer. Twice(5) + Thrice(1)
            // + Named(0) = 10 + 3 + 100 = 113.
            c.returnInt(c.intArg(0) * int64_t(reinterpret_cast<intptr_t>(c.data)));
        };
        // The text's last character is a digit, and subtracting '0' gives its value: 2 for
        // "toy:2".
        r.data = reinterpret_cast<void*>(intptr_t(imp.text.back() - '0'));
        return true;
    };
    {
        Shapes s;
        pascal::Executor e;
        bind(e, s);
        // The kind is registered here as "TOY" and below as "toy". The texts say "toy:" and both
        // registrations prepare them.
        e.registerImportKind("TOY", toyKind);
        // A kind without a handler binds by the routine's name.
        e.registerRoutine("Named", [](pascal::NativeCall& c) { c.returnInt(100); });
        ASSERT_TRUE(e.load(p)) << e.lastError().format();
        ASSERT_TRUE(e.run()) << e.lastError().format();
        EXPECT_EQ(s.log, Lines{"113"});
        EXPECT_EQ(seen, (Lines{"Twice toy:2 1", "Thrice toy:3 1"}));
    }
    // Each refusal surfaces as erCannotImport at load. The message is the handler's error string,
    // or the what() of the exception it threw.
    const struct {
        const char* source;
        const char* error;
    } refused[] = {
        {"procedure Z; external 'toy:0';\nbegin Writeln('ran'); Z; end.",
         "[Runtime error] Toy routine Z cannot be prepared"},
        {"procedure Z; external 'toy:throw';\nbegin Writeln('ran'); Z; end.",
         "[Runtime error] Toy library is damaged"},
    };
    for (const auto& k : refused) {
        auto q = compileWith(k.source);
        ASSERT_TRUE(q);
        Shapes s;
        pascal::Executor e;
        bind(e, s);
        e.registerImportKind("toy", toyKind);
        EXPECT_FALSE(e.load(q));
        EXPECT_EQ(e.lastError().format(), k.error);
        EXPECT_EQ(e.lastError().kind, pascal::erCannotImport);
        EXPECT_TRUE(s.log.empty());
    }
}

// NotBound is declared but never registered, so loading `bad` fails. The earlier program stays
// loaded and still runs.
TEST(Binding, AFailedLoadKeepsTheLoadedProgram) {
    pascal::Compiler c;
    declare(c);
    auto good = compile(c, "begin Writeln('good'); end.");
    c.declareRoutine("procedure NotBound");
    auto bad = compile(c, "begin NotBound; end.");
    ASSERT_TRUE(good && bad);
    Shapes s;
    pascal::Executor e;
    bind(e, s);
    ASSERT_TRUE(e.load(good));
    EXPECT_FALSE(e.load(bad));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(s.log, Lines{"good"});
}

} // namespace
