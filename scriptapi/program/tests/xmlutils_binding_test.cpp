// Plug-in 22, the settings store for scripts: its counts, two scripts of
// the catalogue keeping their values in sections of their own, a folder
// dialog's by-value store name, and XMLSaveSettings writing a file that
// reads back.

#include "scriptrunner.h"

#include "scriptapi/program/programplugins.h"

#include "codelib/settings.h"
#include "codelib/settingsstore.h"
#include "codelib/tests/testhome.h"
#include "codelib/xmldocument.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"

#include "platform/win/filedialogdouble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Nothing this program writes reaches the real per-user folders.
const auto* const home = ::testing::AddGlobalTestEnvironment(new codelib::testing::TestHome);

// In place order the lister prints six counts per plug-in: classes, methods, properties, routines,
// types and constants. XMLUtils has 26 routines and nothing else. It must follow Functions in the
// listing.
TEST(XMLUtilsPlugin, ListerPrintsItsCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    EXPECT_NE(out.find("TPSImport_XMLUtils           0 / 0 / 0 / 26 / 0 / 0"), std::string::npos)
        << out;
    EXPECT_LT(out.find("TPSImport_Functions"), out.find("TPSImport_XMLUtils"));
}

// Each test writes scripts into a temporary catalogue tree and runs them through the program's
// TData. The shared settings store is emptied before and after each test, so no values pass from
// one test to the next.
class SettingsScripts : public ::testing::Test {
protected:
    void SetUp() override {
        (void)scripttest::testPlugins();
        // TPSScriptEx takes the program's plug-ins from this group. TearDown sets the group back
        // to null.
        host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
        codelib::settingsStore().discard();
        // This is the folder the run helper writes scripts into. TData gets the temporary folder,
        // with a trailing slash, as its base.
        QDir().mkpath(dir.path() + QStringLiteral("/modules/scripts/resources/Post"));
        data = std::make_unique<host::TData>(QStringList{}, dir.path() + u'/');
        // Lines a script adds with AddLogMessage land in log, which logText joins with newlines.
        data->MainLog = &log; // AddLogMessage's lines
    }
    void TearDown() override {
        data.reset();
        codelib::settingsStore().discard();
        host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    }
    // Runs the text as the catalogue script Post/<name>.kss.
    bool run(const QString& name, const char* text) {
        // The name given here is the only thing that tells two scripts apart. The next test shows
        // that distinct names keep distinct values under the same section and key.
        const QString file = dir.path() + QStringLiteral("/modules/scripts/resources/Post/") +
                             name + QStringLiteral(".kss");
        QFile f(file);
        // Truncate means a second run under the same name replaces the earlier text, as First's
        // second run does.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        return data->RunScript(file, log, false);
    }
    QString logText() const { return log.Lines().join(u'\n'); }

    QTemporaryDir dir;
    std::unique_ptr<host::TData> data;
    host::TextScriptLog log;
};

// Both scripts use section 'Options' and key 'Title'. Second still sees its default 'нет', so each
// script has a section of its own. The last run of First reads its own values back. The value
// 5000000000 exceeds 32 bits, so its return shows Int64 storage. XMLSaveSettings then writes the
// store to its file.
TEST_F(SettingsScripts, TwoScriptsKeepSeparateSections) {
    ASSERT_TRUE(run(QStringLiteral("First"), R"(
begin
  XMLWriteStr('Options', 'Title', 'Первый');
  XMLWriteInt('Options', 'Count', 3);
  XMLWriteBoolAttr('Options', 'Title', 'Bold', True);
  XMLWriteInt64('Options', 'Size', 5000000000);
  XMLWriteFloat('Options', 'Ratio', 1.5);
end.
)")) << logText().toStdString();
    ASSERT_TRUE(run(QStringLiteral("Second"), R"(
begin
  if XMLReadStr('Options', 'Title', 'нет') = 'нет' then AddLogMessage(mtInfo, 'second: not seen');
  XMLWriteStr('Options', 'Title', 'Второй');
end.
)")) << logText().toStdString();
    ASSERT_TRUE(run(QStringLiteral("First"), R"(
begin
  AddLogMessage(mtInfo, 'first: ' + XMLReadStr('Options', 'Title', '') + ' ' +
    IntToStr(XMLReadInt('Options', 'Count', 0)) + ' ' +
    BoolToStr(XMLReadBoolAttr('Options', 'Title', 'Bold', False), True) + ' ' +
    FloatToStr(XMLReadFloat('Options', 'Ratio', 0)));
  if XMLReadInt64('Options', 'Size', 0) = 5000000000 then AddLogMessage(mtInfo, 'first: 64 bits');
  XMLSaveSettings;
end.
)")) << logText().toStdString();
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("second: not seen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("first: Первый 3 True 1.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("first: 64 bits")));

    // The saved file parses, with both sections in it.
    const QString file = codelib::settingsStore().fileName();
    // The file must exist once XMLSaveSettings has run. loadFile then proves the file parses, and
    // the saved text must hold both scripts' titles.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    f.close();
    codelib::XmlDocument doc;
    const codelib::XmlDocument::LoadResult loaded = doc.loadFile(file);
    EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
    const QString saved = QString::fromUtf8(doc.save());
    EXPECT_TRUE(saved.contains(QStringLiteral("Первый")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Второй")));
}

// The dialog double answers with the queued folder, which reaches the script through D. S is
// passed by value, so it still reads 'Photos' after the call.
TEST_F(SettingsScripts, AFolderDialogRemembersUnderItsStoreName) {
    win::FileDialogDouble& dialogs = win::FileDialogDouble::install();
    const QString chosen = dir.path() + QStringLiteral("/Фото");
    QDir().mkpath(chosen);
    dialogs.queueFolder(chosen);
    ASSERT_TRUE(run(QStringLiteral("Dialogs"), R"(
var D, S: WideString;
begin
  S := 'Photos';
  D := '';
  if XMLSelectDir(D, S, '', 'Папка', 0) then AddLogMessage(mtInfo, 'chosen ' + D);
  AddLogMessage(mtInfo, 'store name ' + S);
end.
)")) << logText().toStdString();
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("chosen ") + chosen)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("store name Photos")));
    // Installing again leaves the next tests a double with nothing queued.
    win::FileDialogDouble::install(); // a fresh one for the tests after this
}

} // namespace
