// Scripts that use the plug-ins the way catalogue scripts do, each stating
// its expected output in comments ("// expect: line", or
// "// expect runtime error: text"). Every file under scripts/ runs in a
// temporary folder holding copies of the files under data/.
#include "scriptrunner.h"

#include "platform/rtl/formatsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Only the .pas files directly inside the conformance folder are listed, because
// directory_iterator does not descend into sub-folders. They are sorted by name, so the test
// instances always come in the same order.
std::vector<std::string> scriptFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(scripttest::conformanceScripts()))
        if (e.path().extension() == ".pas") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class Conformance : public ::testing::TestWithParam<std::string> {};

TEST_P(Conformance, Script) {
    std::ifstream in(std::filesystem::path(scripttest::conformanceScripts()) / GetParam(),
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string source = ss.str();
    QStringList expected;
    std::string expectedError;
    std::istringstream lines(source);
    // Every line is checked for both markers. "// expect: " lines add to the list in file order,
    // while a later "// expect runtime error: " replaces an earlier one. The offsets 11 and 25 are
    // the lengths of the two markers.
    for (std::string line; std::getline(lines, line);) {
        const size_t e = line.find("// expect: ");
        if (e != std::string::npos) expected << QString::fromUtf8(line.substr(e + 11));
        const size_t r = line.find("// expect runtime error: ");
        if (r != std::string::npos) expectedError = line.substr(r + 25);
    }
    // A script with no markers fails here instead of passing with nothing to compare.
    ASSERT_FALSE(expected.isEmpty() && expectedError.empty()) << "no expectations";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir data(QStringLiteral(KS_SCRIPTAPI_DATA));
    for (const QString& f : data.entryList(QDir::Files))
        QFile::copy(data.filePath(f), dir.filePath(f));
    // The formatting settings are pinned to the invariant ones for the rest of this scope, so the
    // numbers and dates a script prints do not follow the machine running the test.
    rtl::ScopedFormatSettings pin(rtl::TFormatSettings::invariant());

    const scripttest::RunResult r = scripttest::runScript(source, dir.path());
    ASSERT_TRUE(r.compiled) << r.error;
    ASSERT_TRUE(r.loaded) << r.error;
    // One Writeln argument may hold several lines joined by "\r\n". Splitting them lets "a\r\nb"
    // match two "// expect:" lines.
    QStringList got;
    for (const QString& l : r.output)
        got << l.split(QStringLiteral("\r\n"));
    EXPECT_EQ(got.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // With no expected error, the script must run to its end. With one, the output printed before
    // the error is still compared above, and the error only has to contain the expected text.
    if (expectedError.empty())
        EXPECT_TRUE(r.ran) << r.error;
    else
        EXPECT_NE(r.error.find(expectedError), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Conformance, ::testing::ValuesIn(scriptFiles()),
                         [](const auto& info) {
                             // Removing the last four characters drops ".pas". gtest allows only
                             // letters, digits and underscores in instance names, so "str-ops.pas"
                             // becomes "str_ops".
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
