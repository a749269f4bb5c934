// The program's shared services through their plug-ins: the extension
// cache answers the desktop's type names, and what a script writes into
// the proxy settings is what the program saves, the password sealed.

#include "scriptrunner.h"

#include "codelib/connectsettings.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"

#include "platform/net/dataprotection.h"

#include <QMimeDatabase>
#include <gtest/gtest.h>

namespace {

// The expected text comes from the desktop's MIME database, so the test holds on any machine. The
// printed difference of the two Find results is 0, which shows that Find ignores case.
// FileTypeI[-1] gives an empty string rather than an error.
TEST(ServicePlugins, ExtListAnswersTheDesktopsTypeName) {
    // MatchExtension decides by the name alone, so no file called a.txt has to exist.
    const QString comment =
        QMimeDatabase()
            .mimeTypeForFile(QStringLiteral("a.txt"), QMimeDatabase::MatchExtension)
            .comment();
    const scripttest::RunResult r = scripttest::runScript(
        "var N: Integer;\nbegin\n  N := ExtList.Count;\n  Writeln(ExtList.FileType['.txt']);\n"
        "  Writeln(IntToStr(ExtList.Find('.TXT') - ExtList.Find('.txt')));\n"
        "  Writeln(ExtList.FileTypeI[ExtList.Find('.txt')]);\n"
        "  if ExtList.FileTypeI[-1] = '' then Writeln('none');\n"
        "  ExtList.Free;\nend.\n");
    // The final ExtList.Free is refused. The four lines written before it still arrive, and the
    // refusal shows only as text in r.error.
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_EQ(r.output, (QStringList{comment, "0", comment, "none"}));
    EXPECT_NE(r.error.find("Cannot free an object the program owns"), std::string::npos) << r.error;
}

// The script copies the settings into a THTTPSend only to show that what it reads back is what it
// wrote, password included. The C++ part then checks the program's side of the same object.
TEST(ServicePlugins, ProxySettingsAScriptWritesAreSavedSealed) {
    const scripttest::RunResult r = scripttest::runScript(
        "var H: THTTPSend;\nbegin\n"
        "  ConnectSettings.UseProxy := True;\n  ConnectSettings.UseAuth := True;\n"
        "  ConnectSettings.Server := '127.0.0.1';\n  ConnectSettings.Port := '3128';\n"
        "  ConnectSettings.Login := 'ivan';\n  ConnectSettings.PassWord := 'пароль';\n"
        "  H := THTTPSend.Create;\n"
        "  if ConnectSettings.UseProxy then begin\n"
        "    H.ProxyHost := ConnectSettings.Server;\n    H.ProxyPort := ConnectSettings.Port;\n"
        "    H.ProxyUser := ConnectSettings.Login;\n    H.ProxyPass := ConnectSettings.PassWord;\n"
        "  end;\n"
        "  Writeln(H.ProxyHost + ':' + H.ProxyPort + ' ' + H.ProxyUser + ' ' + H.ProxyPass);\n"
        "  H.Free;\n  ConnectSettings.Free;\nend.\n");
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_EQ(r.output, QStringList{"127.0.0.1:3128 ivan пароль"});
    EXPECT_NE(r.error.find("Cannot free an object the program owns"), std::string::npos);

    // This is the same object the script wrote to. Its values outlive both the script and the
    // script's refused Free.
    codelib::TConnectSettings& s = codelib::ConnectSettings();
    // In memory the field holds the password as single-byte cp1251 text, not as UTF-8.
    EXPECT_EQ(s.PassWord, "\xef\xe0\xf0\xee\xeb\xfc"); // cp1251
    // Save writes the field into the settings store. XMLReadStr then reads back the stored text
    // from section Settings\Connect.
    s.Save();
    const QString saved = codelib::XMLReadStr(QStringLiteral("Settings\\Connect"),
                                              QStringLiteral("PassWord"), QString());
    EXPECT_FALSE(saved.isEmpty());
    // Sealed means the stored text is not empty and does not contain the password in clear.
    EXPECT_EQ(saved.indexOf(QStringLiteral("пароль")), -1);
    std::string clear;
    // Only DataProtection with the settings' key file opens the stored text. It must report
    // Unprotected and give back exactly the bytes the field held.
    EXPECT_EQ(net::DataProtection(codelib::TConnectSettings::keyFile())
                  .unprotect(saved.toStdString(), clear),
              net::DataProtection::Outcome::Unprotected);
    EXPECT_EQ(clear, "\xef\xe0\xf0\xee\xeb\xfc");
}

} // namespace
