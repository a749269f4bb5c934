// The visual plug-ins' own checks: where they sit in the host's list and
// what each issues.
#include "scriptrunner.h"

#include "scriptapi/platform/declarationrecorder.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/importset.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(VisualPlugins, SitInTheirPlacesAndIssueTheirDeclarations) {
    struct Counts {
        const char* plugin;
        std::array<int, 6> counts; // classes, methods, properties, routines, types, constants
    };
    const Counts table[] = {
        {"TPSImport_Graphics", {11, 63, 65, 14, 26, 67}},
        {"TPSImport_ImgList", {1, 33, 12, 0, 7, 0}},
        {"TPSImport_ActnList", {4, 1, 28, 0, 3, 0}},
        {"TPSImport_Menus", {4, 32, 54, 11, 11, 3}},
    };
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    const auto& got = recorder.plugins();
    ASSERT_GT(got.size(), 5u + std::size(table));
    EXPECT_EQ(got[4].plugin, "TPSImport_Classes");
    for (size_t i = 0; i < std::size(table); ++i) {
        const scriptapi::PluginDeclarations& p = got[5 + i];
        EXPECT_EQ(p.plugin, table[i].plugin);
        const std::array<int, 6> counts = {p.classes(),  p.methods(), p.properties(),
                                           p.routines(), p.types(),   p.constants()};
        EXPECT_EQ(counts, table[i].counts) << p.plugin;
    }
    EXPECT_EQ(got[5 + std::size(table)].plugin, "TPSImport_IniFiles");
}

} // namespace
