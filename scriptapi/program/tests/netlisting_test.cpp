// The eleven plug-ins of the services and the network: ksapi-program's
// count lines, and exactly the five members the compiler drops.

#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Each entry must appear in the output exactly as written, column padding and " / " separators
// included, because it is matched as one substring.
TEST(NetServicePlugins, ListerPrintsTheirCounts) {
    // The whole output of the command that KS_KSAPI_PROGRAM names is captured once, and every
    // check below searches it.
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    // A line that is not found gives npos, and the failure message prints both the line and the
    // full output.
    for (const char* line : {"TPSImport_BufferList         2 / 6 / 11 / 1 / 1 / 0",
                             "TPSImport_ConnectSettings    1 / 0 / 6 / 1 / 0 / 0",
                             "TPSImport_UploadManager      1 / 5 / 2 / 1 / 2 / 0",
                             "TPSImport_ExtList            1 / 7 / 4 / 1 / 0 / 0",
                             "TPSImport_SynaUtil           0 / 0 / 0 / 57 / 0 / 0",
                             "TPSImport_SynaCode           0 / 0 / 0 / 30 / 1 / 7",
                             "TPSImport_SynaIP             0 / 0 / 0 / 7 / 0 / 0",
                             "TPSImport_SynaChar           0 / 0 / 0 / 12 / 2 / 1",
                             "TPSImport_BlckSock           8 / 74 / 55 / 0 / 12 / 8",
                             "TPSImport_FTPSend            3 / 30 / 42 / 3 / 1 / 4",
                             "TPSImport_HTTPSend           1 / 5 / 20 / 5 / 1 / 1"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // In place order among the others.
    EXPECT_LT(out.find("TPSImport_ComObj"), out.find("TPSImport_BufferList"));
    // Order is checked by comparing the first-match positions that find returns, so each pair
    // shows which plug-in the lister prints first.
    EXPECT_LT(out.find("TPSImport_ExtList"), out.find("TPSImport_FreeImage"));
    EXPECT_LT(out.find("TPSImport_MainForm"), out.find("TPSImport_SynaUtil"));
    // FTPSend comes before HTTPSend.
    EXPECT_LT(out.find("TPSImport_FTPSend"), out.find("TPSImport_HTTPSend"));
}

// Every plug-in's declarations are recorded, only the eleven named in mine are looked at, and each
// method or property that was not kept is collected as "Owner.Name".
TEST(NetServicePlugins, TheCompilerDropsExactlyTheFiveHiddenMembers) {
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    // Passing the recorder makes declareAll log each declaration with its kind, owner, text and
    // kept flag.
    plugins.declareAll(compiler, &recorder);
    const std::set<std::string> mine = {
        "TPSImport_BufferList", "TPSImport_ConnectSettings", "TPSImport_UploadManager",
        "TPSImport_ExtList",    "TPSImport_SynaUtil",        "TPSImport_SynaCode",
        "TPSImport_SynaIP",     "TPSImport_SynaChar",        "TPSImport_BlckSock",
        "TPSImport_FTPSend",    "TPSImport_HTTPSend"};
    std::set<std::string> dropped;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        // Declarations from the other plug-ins are skipped, so their drops cannot leak into the
        // result.
        if (!mine.count(p.plugin)) continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            using K = scriptapi::RecordedDeclaration;
            // A property is keyed by its recorded name, while a method's name is taken from its
            // declaration text through declaredName.
            if ((d.kind == K::Method || d.kind == K::Property) && !d.kept)
                dropped.insert(
                    d.owner + "." +
                    (d.kind == K::Property ? d.name : scriptapi::declaredName(d.text.c_str())));
        }
    }
    // Set equality fails on an extra drop and on a missing one alike.
    EXPECT_EQ(dropped,
              (std::set<std::string>{"TBlockSocket.SendBufferTo", "TBlockSocket.RecvBufferFrom",
                                     "TTCPBlockSocket.CreateWithSSL", "TFTPList.List",
                                     "TFTPSend.CustomLogon"}));
}

} // namespace
