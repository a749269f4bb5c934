// Events and exception objects across the script boundary, with the platform
// plug-ins: native handlers that a script reads, calls and hands on; script
// exceptions inside callbacks; and exception classes declared by a toy
// plug-in of the test's own, so `on E: EClass do` binds objects.
#include "scriptapi/platform/exceptionobject.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/runtimeclasses.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/scriptobjects.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/importset.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using pascal::NativeCall;

// What the test's host routines reach.
// An event with a counted result and a var parameter.
using TFormatter = rtl::TEvent<QString(int n, int& count)>;

struct Host {
    rtl::TStringList* list = nullptr;
    rtl::TParserErrorEvent onError;
    TFormatter formatter;
    QStringList out;
    std::vector<pascal::RuntimeError> callbackErrors;
};
Host* host(NativeCall& c) {
    return static_cast<Host*>(c.exec->hostData);
}

// The toy plug-in: Exception with its message and class name, and two descendants.
void declareExceptions(pascal::Compiler& c) {
    pascal::ClassDecl e = c.declareClass(c.findClass("TObject"), "Exception");
    e.declareMethod("constructor Create(const Msg: string)");
    e.declareMethod("function ClassName: string");
    e.declareProperty("Message", "string", 0);
    c.declareClass(e.info(), "EMyError");
    c.declareClass(e.info(), "EConvertError");
}

void exceptionCreate(NativeCall& c) {
    c.returnObj(scriptapi::ExceptionObject::create(c)->handle());
}
scriptapi::ExceptionObject& exceptionSelf(NativeCall& c) {
    rtl::TObject* o = rtl::TObject::fromHandle(c.objArg(0));
    if (!o) throw rtl::EAccessViolation(QStringLiteral("Stale object reference"));
    auto* e = dynamic_cast<scriptapi::ExceptionObject*>(o);
    if (!e) throw rtl::EInvalidCast(QStringLiteral("Not an exception object"));
    return *e;
}

void bindExceptions(pascal::Executor& exec) {
    using scriptapi::ExceptionObject;
    using scriptapi::RuntimeClasses;
    const rtl::ClassInfo& base = ExceptionObject::classNamed("Exception");
    exec.bindClass(RuntimeClasses::nativeOf(base), "Exception")
        .registerConstructor("Create", exceptionCreate)
        .registerMethod("ClassName",
                        [](NativeCall& c) { c.returnStr(exceptionSelf(c).className()); })
        .registerProperty(
            "Message", [](NativeCall& c) { c.returnStr(rtl::toAnsi(exceptionSelf(c).Message())); },
            [](NativeCall& c) { exceptionSelf(c).SetMessage(rtl::fromAnsi(c.strArg(1))); });
    exec.bindClass(RuntimeClasses::nativeOf(ExceptionObject::classNamed("EMyError", &base)),
                   "EMyError");
    exec.bindClass(RuntimeClasses::nativeOf(ExceptionObject::classNamed("EConvertError")),
                   "EConvertError");
}

struct Outcome {
    bool ran = false;
    std::string error;
};

// Compiles and runs source with the platform plug-ins, the toy exception
// classes and the host routines HostList, HostOnError, PumpEvents, Writeln.
Outcome run(Host& h, const std::string& source) {
    pascal::ImportSet plugins(scriptapi::platformPlugins());
    pascal::Compiler compiler;
    plugins.declareAll(compiler);
    declareExceptions(compiler);
    compiler.declareRoutine("function HostList: TStringList");
    compiler.declareRoutine("function HostOnError: TParserErrorEvent");
    compiler.declareRoutine("procedure SetHostOnError(E: TParserErrorEvent)");
    compiler.declareRoutine("procedure PumpEvents");
    compiler.declareType("TFormatter", "function(N: Integer; var Count: Integer): WideString");
    compiler.declareRoutine("function HostFormatter: TFormatter");
    compiler.declareRoutine("procedure SetHostFormatter(F: TFormatter)");
    compiler.declareRoutine("procedure SetHostFormatterFrom(E: TNotifyEvent)");
    compiler.declareRoutine("procedure Writeln(const S: WideString)");
    auto program = compiler.compile("t.pas", rtl::toAnsi(QString::fromUtf8(source)));
    if (!program) return {false, compiler.messages().back().format()};
    pascal::Executor exec;
    scriptapi::ScriptObjects objects(exec);
    plugins.bindAll(exec);
    bindExceptions(exec);
    exec.hostData = &h;
    exec.setCallbackErrorHandler(
        [&h](const pascal::RuntimeError& e) { h.callbackErrors.push_back(e); });
    exec.registerRoutine("HostList", [](NativeCall& c) { c.returnObj(host(c)->list->handle()); });
    exec.registerRoutine("HostOnError",
                         [](NativeCall& c) { scriptapi::returnEvent(c, host(c)->onError); });
    exec.registerRoutine("SetHostOnError", [](NativeCall& c) {
        host(c)->onError = scriptapi::eventArg<rtl::TParserErrorEvent>(c, 0);
    });
    exec.registerRoutine("HostFormatter",
                         [](NativeCall& c) { scriptapi::returnEvent(c, host(c)->formatter); });
    exec.registerRoutine("SetHostFormatter", [](NativeCall& c) {
        host(c)->formatter = scriptapi::eventArg<TFormatter>(c, 0);
        // Called at once, while the script runs: result and write-back.
        int count = 1;
        const QString text = host(c)->formatter(7, count);
        host(c)->out.append(QStringLiteral("C++ got %1 %2").arg(text).arg(count));
    });
    // A binding that takes the value as another event type (as a forged
    // program could hand any routine over).
    exec.registerRoutine("SetHostFormatterFrom", [](NativeCall& c) {
        host(c)->formatter = scriptapi::eventArg<TFormatter>(c, 0);
        int count = 1;
        host(c)->out.append(QStringLiteral("C++ got [%1]").arg(host(c)->formatter(7, count)));
    });
    exec.registerRoutine("PumpEvents", [](NativeCall& c) {
        // As a modal loop would: an event fires while the script waits here.
        pascal::EventPump pump;
        host(c)->list->Add("pumped");
    });
    exec.registerRoutine("Writeln", [](NativeCall& c) {
        const auto s = c.wstrArg(0);
        host(c)->out.append(QString::fromUtf16(s.data(), qsizetype(s.size())));
    });
    if (!exec.load(program)) return {false, exec.lastError().format()};
    Outcome r;
    r.ran = exec.run();
    if (!r.ran) r.error = exec.lastError().format();
    return r;
}

class Values : public ::testing::Test {
protected:
    void SetUp() override {
        list_ = std::make_unique<rtl::TStringList>();
        list_->setProgramOwned(true);
        h_.list = list_.get();
    }
    std::unique_ptr<rtl::TStringList> list_;
    Host h_;
};

// A native handler read by a script, compared, called, and assigned to
// another event and back keeps its identity and still runs the native code.
TEST_F(Values, NativeHandlersSurviveARoundTripThroughScripts) {
    static const char id = 0;
    QStringList seen;
    const rtl::TNotifyEvent native(
        [&seen](rtl::TObject* sender) {
            seen.append(sender ? QString::number(static_cast<rtl::TStringList*>(sender)->Count())
                               : QStringLiteral("nil"));
        },
        &id, nullptr);
    list_->SetOnChange(native);
    const Outcome r = run(h_, R"(
var E, F: TNotifyEvent; L: TStringList;
begin
  E := HostList.OnChange;
  if Assigned(E) then Writeln('assigned');
  if E = HostList.OnChange then Writeln('reads the same');
  E(nil);
  L := TStringList.Create;
  L.OnChange := E;
  L.Add('a'); L.Add('b');
  F := L.OnChange;
  if @F = @E then Writeln('same after the copy');
  L.OnChange := nil;
  if L.OnChange = nil then Writeln('cleared');
  L.Free;
  HostList.OnChange := nil;
  HostList.OnChange := F;
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(h_.out.join(u'|'),
              QStringLiteral("assigned|reads the same|same after the copy|cleared"));
    EXPECT_EQ(seen.join(u'|'), QStringLiteral("nil|1|2"));
    EXPECT_TRUE(list_->OnChange() == native);
    list_->Add("x");
    EXPECT_EQ(seen.back(), QStringLiteral("1"));
}

// Var parameters and strings cross both ways: a native handler that a script
// calls writes Handled back; a script handler that C++ calls does the same.
TEST_F(Values, VarParametersAreWrittenBackBothWays) {
    QStringList messages;
    h_.onError = rtl::TParserErrorEvent(
        [&messages](rtl::TObject*, const std::string& message, bool& handled) {
            messages.append(rtl::fromAnsi(message));
            handled = message != "keep";
        },
        &messages, nullptr);
    const Outcome r = run(h_, R"(
var H: TParserErrorEvent; B: Boolean; M: TMemoryStream; P: TParser;
procedure Mine(Sender: TObject; const Message: string; var Handled: Boolean);
begin Writeln('script ' + Message); Handled := True; end;
begin
  H := HostOnError;
  B := False; H(nil, 'direct', B);
  if B then Writeln('handled');
  B := False; H(nil, 'keep', B);
  if not B then Writeln('not handled');
  M := TMemoryStream.Create;
  P := TParser.Create(M, H);
  P.Error('through the parser');
  P.OnError := nil;
  try P.Error('unhandled'); except Writeln(ExceptionClassName); end;
  P.Free; M.Free;
  SetHostOnError(@Mine);
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(messages.join(u'|'), QStringLiteral("direct|keep|through the parser"));
    EXPECT_EQ(h_.out.join(u'|'), QStringLiteral("handled|not handled|EParserError"));
    // The script's handler, stored by C++, is inert now: its executor is gone.
    bool handled = false;
    h_.onError(nullptr, "late", handled);
    EXPECT_FALSE(handled);
}

// Results cross both ways: a native function a script calls, a script
// function that C++ calls.
TEST_F(Values, ResultsComeBackBothWays) {
    h_.formatter = TFormatter(
        [](int n, int& count) {
            ++count;
            return QStringLiteral("native %1").arg(n);
        },
        &h_, nullptr);
    const Outcome r = run(h_, R"(
function Mine(N: Integer; var Count: Integer): WideString;
begin Count := Count * 10; Result := 'script ' + IntToStr(N); end;
var F: TFormatter; K: Integer;
begin
  F := HostFormatter;
  K := 4;
  Writeln(F(3, K) + ' ' + IntToStr(K));
  SetHostFormatter(F);
  SetHostFormatter(@Mine);
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(h_.out.join(u'|'),
              QStringLiteral("native 3 5|C++ got native 7 2|C++ got script 7 10"));
}

// A script exception in a callback goes back to the script that waits in the
// native call; inside an event loop (or with no script running) it ends at
// the callback and goes to the installed handler.
TEST_F(Values, CallbackExceptionsGoToTheScriptOrToTheHandler) {
    const Outcome r = run(h_, R"(
procedure Changed(Sender: TObject);
begin
  Writeln('changed ' + IntToStr(TStringList(Sender).Count));
  raise EMyError.Create('in handler');
end;
begin
  HostList.OnChange := @Changed;
  try HostList.Add('a'); except Writeln('script caught ' + ExceptionMessage); end;
  PumpEvents;
  Writeln('after the loop');
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(h_.out.join(u'|'),
              QStringLiteral("changed 1|script caught in handler|changed 2|after the loop"));
    ASSERT_EQ(h_.callbackErrors.size(), 1u);
    EXPECT_EQ(h_.callbackErrors[0].className, "EMyError");
    EXPECT_EQ(h_.callbackErrors[0].message, "in handler");
    EXPECT_EQ(h_.callbackErrors[0].row, 5u);
}

// An event calls a script routine only when it takes what the event passes.
TEST_F(Values, EventsCallOnlyRoutinesOfTheirShape) {
    const Outcome r = run(h_, R"(
procedure Notified(Sender: TObject);
begin
  Writeln('ran');
end;
begin
  try SetHostFormatterFrom(@Notified); except Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(h_.out.join(u'|'),
              QStringLiteral("EAccessViolation: Access violation: bad procedural value"));
}

// Exception objects: the raised class, its message and class name, matching
// through the class chain, re-raise keeping the object, and release.
TEST_F(Values, ExceptionObjectsOfPluginClasses) {
    const struct {
        const char* body;
        const char* out;
        const char* error;
    } cases[] = {
        {"try raise EMyError.Create('x'); except on E: Exception do Writeln(E.ClassName + ': ' + "
         "E.Message); end;",
         "EMyError: x", nullptr},
        {"try raise EMyError.Create('y'); except on E: EConvertError do Writeln('wrong'); "
         "on E: EMyError do Writeln('mine ' + E.Message); end;",
         "mine y", nullptr},
        {"try StrToInt('abc'); except on E: EConvertError do Writeln(E.ClassName + ' ' + "
         "E.Message); end;",
         "EConvertError 'abc' is not a valid integer value", nullptr},
        {"Z := 0; try Z := 1 div Z; except on E: Exception do Writeln(E.ClassName + ': ' + "
         "E.Message); end;",
         "EDivByZero: Division by zero", nullptr},
        {"try try raise EMyError.Create('first'); except on E: EMyError do begin "
         "E.Message := 'changed'; Saved := E; raise; end; end; "
         "except on E: Exception do begin Writeln(E.Message); if E = Saved then Writeln('same'); "
         "end; end; "
         "try Writeln(Saved.Message); except Writeln('released ' + ExceptionClassName); end;",
         "changed|same|released EAccessViolation", nullptr},
        {"raise EMyError.Create('out');", "", "[Runtime error] t.pas (3:3): EMyError: out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Host h;
        h.list = list_.get();
        const Outcome r =
            run(h, std::string("var Z: Integer; Saved: Exception;\nbegin\n  ") + c.body + "\nend.");
        EXPECT_EQ(h.out.join(u'|').toStdString(), c.out);
        if (c.error)
            EXPECT_EQ(r.error, c.error);
        else
            EXPECT_TRUE(r.ran) << r.error;
    }
}

// The object model and the executor may go in either order: a script
// handler that C++ keeps is inert once its executor is gone, and neither
// destructor touches the other's memory.
TEST(ValuesLifetime, ObjectModelAndExecutorDieInEitherOrder) {
    for (const bool executorFirst : {true, false}) {
        SCOPED_TRACE(executorFirst ? "executor first" : "object model first");
        pascal::ImportSet plugins(scriptapi::platformPlugins());
        pascal::Compiler compiler;
        plugins.declareAll(compiler);
        compiler.declareRoutine("procedure SetHostOnError(E: TParserErrorEvent)");
        auto program = compiler.compile("t.pas", "procedure Mine(Sender: TObject; const Message: "
                                                 "string; var Handled: Boolean);\n"
                                                 "begin Handled := True; end;\n"
                                                 "begin SetHostOnError(@Mine); end.");
        ASSERT_TRUE(program) << compiler.messages().back().format();
        static rtl::TParserErrorEvent kept;
        auto exec = std::make_unique<pascal::Executor>();
        auto objects = std::make_unique<scriptapi::ScriptObjects>(*exec);
        plugins.bindAll(*exec);
        exec->registerRoutine("SetHostOnError", [](NativeCall& c) {
            kept = scriptapi::eventArg<rtl::TParserErrorEvent>(c, 0);
        });
        ASSERT_TRUE(exec->load(program));
        ASSERT_TRUE(exec->run()) << exec->lastError().format();
        bool handled = false;
        kept(nullptr, "live", handled);
        EXPECT_TRUE(handled);
        if (executorFirst) {
            exec.reset();
            objects.reset();
        } else {
            objects.reset();
            EXPECT_EQ(exec->objectModel(), nullptr);
            exec.reset();
        }
        handled = false;
        kept(nullptr, "late", handled);
        EXPECT_FALSE(handled);
        kept = {};
    }
}

} // namespace
