// The network plug-ins: the members scripts must not reach do not compile,
// and the sockets a script makes are in the live-socket registry for as long
// as they live.

#include "scriptrunner.h"

#include "platform/net/socketregistry.h"
#include "scriptapi/platform/bindingtables.h"

#include <gtest/gtest.h>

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

} // namespace
