// The network plug-ins: the members scripts must not reach do not compile,
// and the sockets a script makes are in the live-socket registry for as long
// as they live, and their hooks run on the thread that uses the socket.

#include "scriptrunner.h"

#include "platform/net/blocksocket.h"
#include "platform/net/socketregistry.h"
#include "platform/pascal/value.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Hidden {
    const char* name;
    const char* statement;
};

class NetHidden : public ::testing::TestWithParam<Hidden> {};

// Raw memory, a TLS class reference, the listing's record list, the logon
// sequence, and reading the write-only cap.
TEST_P(NetHidden, DoesNotCompile) {
    const std::string source =
        std::string("var S: TTCPBlockSocket; F: TFTPSend; L: TFTPList; I: Integer;\nbegin\n  ") +
        GetParam().statement + ";\nend.\n";
    const scripttest::RunResult r = scripttest::runScript(source);
    EXPECT_FALSE(r.compiled) << GetParam().statement;
}

INSTANTIATE_TEST_SUITE_P(
    Members, NetHidden,
    ::testing::Values(Hidden{"SendBufferTo", "I := S.SendBufferTo(nil, 0)"},
                      Hidden{"RecvBufferFrom", "I := S.RecvBufferFrom(nil, 0)"},
                      Hidden{"CreateWithSSL", "S := TTCPBlockSocket.CreateWithSSL(nil)"},
                      Hidden{"List", "if L.List = nil then I := 0"},
                      Hidden{"CustomLogon", "if F.CustomLogon = nil then I := 0"},
                      Hidden{"MaxBandwidthRead", "I := S.MaxBandwidth"}),
    [](const auto& info) { return std::string(info.param.name); });

// A test routine that counts the registry's sockets.
void LiveSockets(pascal::NativeCall& c) {
    c.returnInt(net::SocketList().count());
}
class CountPlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "CountPlugin"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("function LiveSockets: Integer");
    }
    void ExecImport(pascal::Executor& exec) override {
        const scriptapi::RoutineDecl r[] = {{"function LiveSockets: Integer", LiveSockets}};
        scriptapi::BindScriptRoutines(exec, r);
    }
};

TEST(NetSockets, AScriptsSocketIsRegisteredUntilItIsFreed) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<CountPlugin>());
    const scripttest::RunResult r = scripttest::runScript(
        "var S: TTCPBlockSocket; H: THTTPSend; N: Integer;\nbegin\n  N := LiveSockets;\n"
        "  S := TTCPBlockSocket.Create;\n  H := THTTPSend.Create;\n"
        "  Writeln(IntToStr(LiveSockets - N));\n  S.Free;\n  Writeln(IntToStr(LiveSockets - N));\n"
        "  H.Free;\n  Writeln(IntToStr(LiveSockets - N));\nend.\n",
        std::move(extra));
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, (QStringList{"2", "1", "0"}));
}

// Test routines: WorkerRun(S) runs S.Bind and S.CloseSocket on a
// thread of its own and waits for it; OnWorker says whether it is called
// from that thread.
thread_local bool onWorker = false;
void WorkerRun(pascal::NativeCall& c) {
    net::TBlockSocket* s = scriptapi::objectArg<net::TBlockSocket>(c, 0);
    std::thread worker([s] {
        onWorker = true;
        s->Bind("127.0.0.1", "0"); // makes the descriptor
        s->CloseSocket();
    });
    worker.join();
}
void OnWorker(pascal::NativeCall& c) {
    c.returnBool(onWorker);
}
class WorkerPlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "WorkerPlugin"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("procedure WorkerRun(S: TBlockSocket)");
        c.declareRoutine("function OnWorker: Boolean");
    }
    void ExecImport(pascal::Executor& exec) override {
        const scriptapi::RoutineDecl r[] = {{"procedure WorkerRun(S: TBlockSocket)", WorkerRun},
                                            {"function OnWorker: Boolean", OnWorker}};
        scriptapi::BindScriptRoutines(exec, r);
    }
};

// The socket calls a script's handler on the thread that uses the socket,
// not on the one that set it: a worker's status reasons reach the script
// while the worker runs.
TEST(NetSockets, AScriptsHookRunsOnTheSocketsThread) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<WorkerPlugin>());
    const scripttest::RunResult r = scripttest::runScript(
        "procedure Status(Sender: TObject; Reason: THookSocketReason; const Value: string);\n"
        "begin\n  if Reason = HR_SocketCreate then Writeln('create ' + BoolToStr(OnWorker, "
        "True));\n"
        "  if Reason = HR_SocketClose then Writeln('close ' + BoolToStr(OnWorker, True));\nend;\n"
        "var S: TTCPBlockSocket;\nbegin\n"
        "  S := TTCPBlockSocket.Create;\n  S.OnStatus := @Status;\n  WorkerRun(S);\n"
        "  Writeln('main ' + BoolToStr(OnWorker, True));\n  S.Free;\nend.\n",
        std::move(extra));
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, (QStringList{"create True", "close True", "main False"}));
}

// A plug-in that declares TWideStringArray again with the text of the
// platform's (as the upload manager's does) and a routine over it.
void CountOf(pascal::NativeCall& c) {
    c.returnInt(pascal::rcLength(c.args[0].p));
}
class ArrayPlugin final : public pascal::TPSPlugin {
public:
    explicit ArrayPlugin(std::string routine) : routine_(std::move(routine)) {}
    const char* name() const override { return routine_.c_str(); }
    void CompileImport(pascal::Compiler& c) override {
        c.declareType("TWideStringArray", "array of WideString");
        c.declareRoutine(heading());
    }
    void ExecImport(pascal::Executor& exec) override {
        const std::string h = heading();
        const scriptapi::RoutineDecl r[] = {{h.c_str(), CountOf}};
        scriptapi::BindScriptRoutines(exec, r);
    }

private:
    std::string heading() const {
        return "function " + routine_ + "(const A: TWideStringArray): Integer";
    }
    std::string routine_;
};

// The same declaration text made twice more stays one type: an array of
// the script's, declared with the platform's name, goes to routines of
// both later plug-ins, and arrays of one assign to the other's.
TEST(NetSockets, TWideStringArrayDeclaredAgainWithTheSameTextIsTheSameType) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<ArrayPlugin>("CountA"));
    extra.push_back(std::make_unique<ArrayPlugin>("CountB"));
    const scripttest::RunResult r =
        scripttest::runScript("var A, B: TWideStringArray;\nbegin\n  SetLength(A, 3);\n  B := A;\n"
                              "  Writeln(IntToStr(CountA(A)) + ' ' + IntToStr(CountB(B)));\nend.\n",
                              std::move(extra));
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, QStringList{"3 3"});
}

} // namespace
