// The picture control's plug-in: its counts in the listing, at its place
// (before the FreeImage plug-ins, after every platform one).
#include "scriptrunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ImageExPlugin, ListerPrintsItsCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    const std::string line = "TPSImport_ImageEx            1 / 2 / 2 / 0 / 0 / 0  kept 4";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_LT(out.find("TPSImport_ComObj"), out.find("TPSImport_ImageEx"));
    EXPECT_LT(out.find("TPSImport_ImageEx"), out.find("TPSImport_FreeImage"));
}

} // namespace
