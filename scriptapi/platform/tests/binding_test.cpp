// The engine's binding services as the platform plug-ins use them:
// constructors through the factories of the class being created, properties
// served by the run-time class's published properties, FreeAndNil on the
// raw call, and the COM routines that this system does not have. A toy
// plug-in of the test's own binds a small class with published properties.
#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/freeandnil.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/rtl/handles.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/streamproperties.h"

#include <gtest/gtest.h>

namespace {

using pascal::NativeCall;

// A persistent class whose fields scripts reach only through the published properties registered
// below and through Describe. The live counter lets the handle-table test confirm that a
// construction which fails still destroys its toy.
class TToy : public rtl::TPersistent {
    KS_RTL_CLASS(TToy, "TToy", rtl::TPersistent)
public:
    static inline int live = 0; // toys not yet destroyed
    TToy() { ++live; }
    ~TToy() override { --live; }
    int size = 0;
    QString caption, title;
    double ratio = 0;
    bool visible = false;
    int kind = 0;
    int style = 0;
    rtl::TObject* buddy = nullptr;
};

// No check is made here. Each accessor below assumes the binding layer hands it a TToy and never
// an object of another class.
TToy* asToy(rtl::TObject* o) {
    return static_cast<TToy*>(o);
}

void registerToyProperties() {
    // The static initialiser runs the lambda once per process. ExecImport calls this on every
    // script run, yet the table is registered only the first time.
    static const bool done = [] {
        std::vector<rtl::PublishedProperty> ps;
        // Integer, Boolean, enum and set properties all travel as int64 through the ordinal slots.
        // For example, Kind := tkHuge stores 2, and Style := [tsBold, tsUnderline] stores 1 + 4 =
        // 5 as a bit mask. Describe prints those numbers in the first test.
        auto ordinal = [&](const char* name, rtl::PropType t, auto get, auto set) {
            rtl::PublishedProperty p;
            p.name = QString::fromLatin1(name);
            p.type = t;
            p.getOrdinal = get;
            p.setOrdinal = set;
            ps.push_back(std::move(p));
        };
        ordinal(
            "Size", rtl::PropType::Integer, [](rtl::TObject* o) { return asToy(o)->size; },
            [](rtl::TObject* o, std::int64_t v) { asToy(o)->size = int(v); });
        // Any nonzero value written counts as True, and the getter widens the bool back to 0 or 1.
        ordinal(
            "Visible", rtl::PropType::Boolean,
            [](rtl::TObject* o) { return std::int64_t(asToy(o)->visible); },
            [](rtl::TObject* o, std::int64_t v) { asToy(o)->visible = v != 0; });
        ordinal(
            "Kind", rtl::PropType::Enum, [](rtl::TObject* o) { return asToy(o)->kind; },
            [](rtl::TObject* o, std::int64_t v) { asToy(o)->kind = int(v); });
        // The set arrives already packed as an integer mask, and it is stored and returned
        // unchanged; the script's set test on tsUnderline reads it back from here.
        ordinal(
            "Style", rtl::PropType::Set, [](rtl::TObject* o) { return asToy(o)->style; },
            [](rtl::TObject* o, std::int64_t v) { asToy(o)->style = int(v); });
        // Read-only: a script that writes it does not load.
        ordinal(
            "Count", rtl::PropType::Integer, [](rtl::TObject*) { return 3; }, nullptr);
        // The pointer-to-member lets one pair of lambdas serve any QString field. Each lambda
        // captures its own copy of field, so Caption and Title stay independent.
        auto text = [&](const char* name, rtl::PropType t, QString TToy::*field) {
            rtl::PublishedProperty p;
            p.name = QString::fromLatin1(name);
            p.type = t;
            p.getText = [field](rtl::TObject* o) { return asToy(o)->*field; };
            p.setText = [field](rtl::TObject* o, const QString& v) { asToy(o)->*field = v; };
            ps.push_back(std::move(p));
        };
        text("Caption", rtl::PropType::WideString, &TToy::caption);
        text("Title", rtl::PropType::String, &TToy::title);
        // Float properties use the getFloat/setFloat slots instead of the ordinal ones, so 1.5
        // survives the round trip without truncation.
        rtl::PublishedProperty ratio;
        ratio.name = QStringLiteral("Ratio");
        ratio.type = rtl::PropType::Float;
        ratio.getFloat = [](rtl::TObject* o) { return asToy(o)->ratio; };
        ratio.setFloat = [](rtl::TObject* o, double v) { asToy(o)->ratio = v; };
        ps.push_back(std::move(ratio));
        // The setter keeps a raw pointer and takes no ownership. The script that sets Buddy frees
        // that object itself before freeing the toy.
        rtl::PublishedProperty buddy;
        buddy.name = QStringLiteral("Buddy");
        buddy.type = rtl::PropType::Object;
        buddy.getObject = [](rtl::TObject* o) { return asToy(o)->buddy; };
        buddy.setObject = [](rtl::TObject* o, rtl::TObject* v) { asToy(o)->buddy = v; };
        ps.push_back(std::move(buddy));
        // A method-typed entry with only a text getter. The tests expect a script that reads
        // OnPing to fail at load with Cannot Import TTOY.ONPING.
        rtl::PublishedProperty ping;
        ping.name = QStringLiteral("OnPing");
        ping.type = rtl::PropType::Method;
        ping.getText = [](rtl::TObject*) { return QString(); };
        ps.push_back(std::move(ping));
        // The list is keyed by TToy's class info. Properties in kToyMembers that have no helper
        // functions of their own are looked for here.
        rtl::RegisterPublishedProperties(TToy::staticClassInfo(), std::move(ps));
        return true;
    }();
    (void)done;
}

// QString::arg replaces the lowest-numbered markers first. The two-string call fills %2 and %3,
// and each later call takes the next marker. Visible prints as 1 or 0, and a nil buddy prints as
// nil.
void TToy_Describe(NativeCall& c) {
    const TToy& t = scriptapi::self<TToy>(c);
    scriptapi::returnWide(c, QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                                 .arg(t.size)
                                 .arg(t.caption, t.title)
                                 .arg(t.ratio)
                                 .arg(t.visible)
                                 .arg(t.kind)
                                 .arg(t.style)
                                 .arg(t.buddy ? t.buddy->ClassName() : QStringLiteral("nil")));
}
// Registered under the key TObject.Create, so TToy.Create in a script ends up here. The call's
// arguments are ignored.
rtl::TObject* makeToy(NativeCall&) {
    return new TToy;
}

// Helpers of its own only for what the table does not publish.
const scriptapi::MemberDecl kToyMembers[] = {
    scriptapi::method("function Describe: WideString", TToy_Describe),
    scriptapi::property("Size", "Integer", 0, nullptr, nullptr),
    scriptapi::property("Caption", "WideString", 0, nullptr, nullptr),
    scriptapi::property("Title", "string", 0, nullptr, nullptr),
    scriptapi::property("Ratio", "Double", 0, nullptr, nullptr),
    scriptapi::property("Visible", "Boolean", 0, nullptr, nullptr),
    scriptapi::property("Kind", "TToyKind", 0, nullptr, nullptr),
    scriptapi::property("Style", "TToyStyles", 0, nullptr, nullptr),
    scriptapi::property("Buddy", "TObject", 0, nullptr, nullptr),
    scriptapi::property("Count", "Integer", 0, nullptr, nullptr),
    scriptapi::property("OnPing", "TNotifyEvent", 0, nullptr, nullptr),
    scriptapi::property("Missing", "Integer", 0, nullptr, nullptr),
    scriptapi::property("Label", "string Integer", 0, nullptr, nullptr),
};
// The factory is looked up by the constructor being called. TOrphan declares none, so
// TOrphan.Create raises EInvalidOperation instead of creating an object of a different class.
const scriptapi::FactoryDecl kToyFactories[] = {{"TObject.Create", makeToy}};
// All members of kToyMembers except Describe pass null helpers, so they depend on the published
// table. Missing is not in it, a write to read-only Count has no setter, and Label's declared type
// does not match. The tests expect each of these to fail the load.
const scriptapi::ClassTable kToyClass = {"TToy",      "TPersistent", &TToy::staticClassInfo,
                                         kToyMembers, nullptr,       kToyFactories};
// Bound to a run-time class without a factory for TObject's constructor.
const scriptapi::ClassTable kOrphanClass = {
    "TOrphan", "TPersistent", &rtl::TPersistent::staticClassInfo, {}, nullptr, {}};

// A single toy shared for the whole process, marked as owned by the program and never deleted.
// FreeAndNil must refuse it and leave the script's variable unchanged.
TToy* ownedToy() {
    static TToy* t = [] {
        auto* o = new TToy;
        o->setProgramOwned(true);
        return o;
    }();
    return t;
}

// Compile-time declarations and run-time bindings use the same names. Each script run creates a
// fresh instance through run().
class TPSImport_Toys final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Toys"; }
    void CompileImport(pascal::Compiler& c) override {
        // Enum ordinals run from 0 to 2. The Kind accessor stores the ordinal, and Ord(T.Kind)
        // returns it.
        c.declareType("TToyKind", "(tkSmall, tkBig, tkHuge)");
        c.declareType("TToyStyle", "(tsBold, tsItalic, tsUnderline)");
        c.declareType("TToyStyles", "set of TToyStyle");
        scriptapi::DeclareScriptClass(c, kToyClass);
        scriptapi::DeclareScriptClass(c, kOrphanClass);
        c.declareRoutine("function OwnedToy: TToy");
        c.declareRoutine("function ClassOf(O: TObject): WideString");
        scriptapi::declareFreeAndNil(c);
    }
    void ExecImport(pascal::Executor& e) override {
        // This runs before the class is bound, so the published table is in place whenever binding
        // or a script looks for it.
        registerToyProperties();
        scriptapi::BindScriptClass(e, kToyClass);
        scriptapi::BindScriptClass(e, kOrphanClass);
        e.registerRoutine("OwnedToy",
                          [](NativeCall& c) { scriptapi::returnObject(c, ownedToy()); });
        // Bound to the library routine itself. The FreeAndNil tests show it handles nil variables,
        // non-object variables, freed objects and program-owned objects.
        e.registerRoutine("FreeAndNil", scriptapi::FreeAndNil);
        // The run-time class of an object, as the runtime library names it.
        e.registerRoutine("ClassOf", [](NativeCall& c) {
            // A nil reference yields a null object, so nil is printed instead of a class name.
            rtl::TObject* o = scriptapi::objectOf(c.objArg(0));
            scriptapi::returnWide(c, o ? o->ClassName() : QStringLiteral("nil"));
        });
    }
};

// The toy plug-in is passed as an extra alongside whatever plug-ins runScript supplies itself.
scripttest::RunResult run(const std::string& source) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<TPSImport_Toys>());
    return scripttest::runScript(source, std::move(extra));
}

struct Case {
    const char* source;
    const char* output; // lines joined by "|"
    const char* error;  // the whole expected error, or nullptr for success
};

// Output is compared even when an error is expected. A load failure must therefore print nothing,
// and the leading Writeln('ran') in those cases shows that no code ran.
void runCases(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Case& k = cases[i];
        const scripttest::RunResult r = run(k.source);
        if (k.error) {
            EXPECT_FALSE(r.ran) << k.source;
            EXPECT_EQ(r.error, k.error) << k.source;
        } else {
            EXPECT_TRUE(r.ran) << k.source << "\n" << r.error;
        }
        EXPECT_EQ(r.output.join(u'|').toStdString(), k.output) << k.source;
    }
}

TEST(Factories, ConstructorsMakeTheClassTheScriptNames) {
    // TWideStringList objects report TTntStringList as their run-time class, yet the is test
    // against TWideStringList still passes.
    const Case cases[] = {
        // TObject's constructor on descendants declared by other plug-ins.
        {"var O: TObject; begin O := TStringList.Create; Writeln(ClassOf(O)); O.Free;\n"
         "O := TToy.Create; Writeln(ClassOf(O)); O.Free; end.",
         "TStringList|TToy", nullptr},
        // TWideStrings' constructor on its descendant, through a class reference.
        {"type TWClass = class of TWideStrings; var K: TWClass; W: TWideStrings;\n"
         "begin K := TWideStringList; W := K.Create; Writeln(ClassOf(W));\n"
         "if W is TWideStringList then Writeln('a list'); W.Free; end.",
         "TTntStringList|a list", nullptr},
        {"var A: TBasicAction; begin A := TBasicAction.Create(nil); Writeln(ClassOf(A)); "
         "A.Free; end.",
         "TBasicAction", nullptr},
        // A class without a factory for that constructor gets no object of another class.
        {"var O: TObject; begin try O := TOrphan.Create; except\n"
         "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end; end.",
         "EInvalidOperation: Cannot create an object of class TOrphan with TObject.Create",
         nullptr},
    };
    runCases(cases, std::size(cases));
}

TEST(PublishedProperties, PropertiesWithoutHelpersUseThePublishedOnes) {
    // T.Size + T.Count is 7 + 3 = 10, where Count comes from the read-only getter. The first line
    // of output comes from Describe and the rest from reading each property back.
    const Case cases[] = {
        {"var T: TToy; S: TToyStyles;\n"
         "begin T := TToy.Create; T.Size := 7; T.Caption := 'Ёлка'; T.Title := 'Заголовок';\n"
         "T.Ratio := 1.5; T.Visible := True; T.Kind := tkHuge; T.Style := [tsBold, tsUnderline];\n"
         "T.Buddy := TStringList.Create;\n"
         "Writeln(T.Describe);\n"
         "S := T.Style; if tsUnderline in S then Writeln('underlined');\n"
         "Writeln(IntToStr(T.Size + T.Count) + ' ' + T.Caption + ' ' + T.Title + ' ' +\n"
         "  FloatToStr(T.Ratio) + ' ' + IntToStr(Ord(T.Kind)) + ' ' + ClassOf(T.Buddy));\n"
         "if T.Visible then Writeln('visible');\n"
         "T.Buddy.Free; T.Free; end.",
         "7 Ёлка Заголовок 1.5 1 2 5 TStringList|underlined|10 Ёлка Заголовок 1.5 2 "
         "TStringList|visible",
         nullptr},
        // What the table does not serve fails the load before any code runs.
        {"var T: TToy; begin Writeln('ran'); Writeln(IntToStr(T.Missing)); end.", "",
         "[Runtime error] Cannot Import TTOY.MISSING"},
        {"var T: TToy; begin Writeln('ran'); T.Count := 1; end.", "",
         "[Runtime error] Cannot Import TTOY.COUNT"},
        {"var T: TToy; begin Writeln('ran'); Writeln(T.Label[1]); end.", "",
         "[Runtime error] Cannot Import TTOY.LABEL"},
        {"var T: TToy; begin Writeln('ran'); if Assigned(T.OnPing) then Writeln('x'); end.", "",
         "[Runtime error] Cannot Import TTOY.ONPING"},
        // Published properties still check their object.
        {"var T: TToy; begin try Writeln(IntToStr(T.Size)); except Writeln(ExceptionMessage); "
         "end;\n"
         "try Writeln(IntToStr(TToy(TObject(TStringList.Create)).Size)); except "
         "Writeln(ExceptionClassName); end; end.",
         "Access violation: nil object reference|EInvalidCast", nullptr},
    };
    runCases(cases, std::size(cases));
}

// Reading through U after FreeAndNil(T) must fail, because both variables name the same freed toy.
TEST(FreeAndNil, FreesObjectsAndRefusesOtherVariables) {
    // In the Integer case the first call's exception is caught and 5 is printed. The second,
    // uncaught call then ends the run with a runtime error, after the output already written.
    const Case cases[] = {
        {"var T, U: TToy; begin T := TToy.Create; U := T; FreeAndNil(T);\n"
         "if T = nil then Writeln('nil');\n"
         "try Writeln(IntToStr(U.Size)); except Writeln(ExceptionMessage); end; end.",
         "nil|Access violation: the object has been freed", nullptr},
        {"var L: TStringList; begin FreeAndNil(L); if L = nil then Writeln('still nil'); end.",
         "still nil", nullptr},
        {"var I: Integer; begin I := 5; try FreeAndNil(I); except\n"
         "Writeln(ExceptionMessage); end; Writeln(IntToStr(I)); FreeAndNil(I); end.",
         "Could not call proc|5",
         "[Runtime error] test.pas (2:55): Exception: Could not call proc"},
        {"var S: string; begin S := 'x'; try FreeAndNil(S); except Writeln(S); end; end.", "x",
         nullptr},
        {"var T: TToy; begin T := OwnedToy; try FreeAndNil(T); except\n"
         "Writeln(ExceptionMessage); end; if T <> nil then Writeln('kept'); end.",
         "Cannot free an object the program owns|kept", nullptr},
        {"var T, U: TToy; begin T := TToy.Create; U := T; FreeAndNil(T); try FreeAndNil(U); "
         "except Writeln(ExceptionMessage); end; end.",
         "Access violation: the object has been freed", nullptr},
    };
    runCases(cases, std::size(cases));
}

TEST(ComObj, ScriptsThatMentionComCompileAndGetAnException) {
    // Both COM routines compile and raise EOleSysError at run time. D stays nil, and an unhandled
    // call becomes the run's error.
    const Case cases[] = {
        {"var D: IDispatch; begin try D := CreateOleObject('Word.Application'); except\n"
         "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
         "try D := GetActiveOleObject('Excel.Application'); except Writeln(ExceptionMessage); "
         "end;\n"
         "if D = nil then Writeln('no object'); end.",
         "EOleSysError: COM is not available on this system|COM is not available on this "
         "system|no object",
         nullptr},
        {"begin CreateOleObject('X'); end.", "",
         "[Runtime error] test.pas (1:7): EOleSysError: COM is not available on this system"},
    };
    runCases(cases, std::size(cases));
}

// Fills the process's handle table for as long as it lives, so that the next
// object a script is given finds no slot.
class FullHandleTable {
public:
    // Handles point at a static dummy and are added until add returns kNoHandle. Each handle taken
    // is recorded so the destructor frees exactly those and no others.
    FullHandleTable() {
        static int dummy;
        for (rtl::Handle h; (h = table().add(rtl::HandleKind::Other, &dummy)) != rtl::kNoHandle;)
            taken_.push_back(h);
    }
    ~FullHandleTable() {
        for (rtl::Handle h : taken_)
            table().remove(h, rtl::HandleKind::Other);
    }

private:
    static rtl::HandleTable& table() { return rtl::HandleTable::global(); }
    std::vector<rtl::Handle> taken_;
};

// Every constructor goes through a factory; when the object cannot get a
// handle the script gets EOutOfResources (never nil) and the object is freed.
TEST(Factories, AFullHandleTableRaisesAndFreesTheNewObject) {
    // The trailing nil shows the variable was never assigned, since the constructor raised instead
    // of returning nil.
    const char* const outOfResources = "EOutOfResources: Out of system resources|nil";
    const struct {
        const char* construction;
        const char* output;
    } rows[] = {
        {"O := TToy.Create", outOfResources},
        {"O := TStringList.Create", outOfResources},
        {"O := TWideStringList.Create", outOfResources},
        {"O := TMemoryStream.Create", outOfResources},
        {"O := TComponent.Create(nil)", outOfResources},
        // The file itself finds no slot first.
        {"O := TFileStream.Create('/proc/self/exe', fmOpenRead or fmShareDenyNone)",
         "EFOpenError: Cannot open file \"/proc/self/exe\". Too many open files|nil"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.construction);
        // Taking the count before the run lets the check after it prove that a toy built under a
        // full table was destroyed again.
        const int toys = TToy::live;
        scripttest::RunResult r;
        {
            // The inner scope releases every handle before the assertions and before the final run
            // below.
            FullHandleTable full;
            r = run(std::string("var O: TObject; begin O := nil; try ") + row.construction +
                    "; except Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
                    "if O = nil then Writeln('nil'); end.");
        }
        EXPECT_TRUE(r.ran) << r.error;
        EXPECT_EQ(r.output.join(u'|').toStdString(), row.output);
        EXPECT_EQ(TToy::live, toys);
    }
    // With room again, construction works as before.
    const scripttest::RunResult r =
        run("var O: TObject; begin O := TToy.Create; Writeln(ClassOf(O)); O.Free; end.");
    // Once the handles are returned, the same construction succeeds and reports TToy, so a full
    // table leaves nothing lasting behind.
    EXPECT_EQ(r.output.join(u'|').toStdString(), "TToy");
}

} // namespace
