/*
 * Tests proxy connection settings, which TConnectSettings reads from the Settings\Connect section
 * on construction and writes back when destroyed. ApplyConnectSettings then copies them onto a
 * THTTPSend. The password is kept protected in the file and can be read back only while the key
 * file exists; asking for the password each time removes it from storage. A snapshot lets a worker
 * thread apply the settings while the owning thread keeps changing them.
 */
#include "codelib/connectsettings.h"
#include "codelib/httpsend.h"
#include "codelib/tests/settingsfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using codelib::GetSettingsSection;
using codelib::SetSettingsSection;
using codelib::TConnectSettings;
using codelib::testing::SettingsTest;

class ConnectSettingsTest : public SettingsTest {
protected:
    QString stored(const QString& key) {
        return codelib::XMLReadStr(QStringLiteral("Settings\\Connect"), key, QString());
    }
    // gtest evaluates the streamed message only when the assertion fails, so the second save()
    // runs only to fetch the error text.
    void saveToFile() { ASSERT_TRUE(store().save().ok) << store().save().error.toStdString(); }
};

TEST_F(ConnectSettingsTest, MissingSettingsGiveDefaults) {
    TConnectSettings s;
    EXPECT_FALSE(s.UseProxy);
    EXPECT_FALSE(s.UseAuth);
    EXPECT_FALSE(s.PassRequest());
    EXPECT_EQ(s.Server, "");
    EXPECT_EQ(s.PassWord, "");
}

TEST_F(ConnectSettingsTest, PasswordIsStoredProtectedAndReadBack) {
    SetSettingsSection(QStringLiteral("Scripts\\Mine"));
    {
        TConnectSettings s;
        s.UseProxy = true;
        s.UseAuth = true;
        s.Server = "proxy.local";
        s.Port = "3128";
        s.Login = "\xC8\xE2\xE0\xED"; // "Иван" in cp1251
        s.PassWord = "secret-pass";
    } // saved here
    // The settings use their own section and leave the current section, a script's here, as they
    // found it.
    EXPECT_EQ(GetSettingsSection(), QStringLiteral("Scripts\\Mine"));
    saveToFile();
    const QByteArray file = read(settingsFile());
    EXPECT_FALSE(file.contains("secret-pass"));
    EXPECT_TRUE(file.contains("proxy.local"));
    EXPECT_TRUE(file.contains("Иван"));

    TConnectSettings again;
    EXPECT_TRUE(again.UseProxy);
    EXPECT_TRUE(again.UseAuth);
    EXPECT_EQ(again.Port, "3128");
    EXPECT_EQ(again.Login, "\xC8\xE2\xE0\xED");
    EXPECT_EQ(again.PassWord, "secret-pass");
    EXPECT_EQ(GetSettingsSection(), QStringLiteral("Scripts\\Mine"));
}

TEST_F(ConnectSettingsTest, AClearPasswordOfAnEarlierVersionIsReadAndThenProtected) {
    SetSettingsSection(QString());
    // A clear value written the way an earlier version stored it; constructing and then destroying
    // the settings rewrites it in protected form.
    codelib::XMLWriteStr(QStringLiteral("Settings\\Connect"), QStringLiteral("PassWord"),
                         QStringLiteral("old-clear"));
    {
        TConnectSettings s;
        EXPECT_EQ(s.PassWord, "old-clear");
    }
    EXPECT_NE(stored(QStringLiteral("PassWord")), QStringLiteral("old-clear"));
    TConnectSettings s;
    EXPECT_EQ(s.PassWord, "old-clear");

    // Without the user's key the protected value cannot be read: no password.
    ASSERT_TRUE(QFile::remove(TConnectSettings::keyFile()));
    TConnectSettings lost;
    EXPECT_EQ(lost.PassWord, "");
}

TEST_F(ConnectSettingsTest, PassRequestLeavesNoPasswordStored) {
    {
        TConnectSettings s;
        s.PassWord = "secret";
    }
    ASSERT_NE(stored(QStringLiteral("PassWord")), QString());
    {
        TConnectSettings s;
        // Switching the request on clears the password at once, and a password typed afterwards is
        // not saved.
        s.SetPassRequest(true);
        EXPECT_EQ(s.PassWord, "");
        s.PassWord = "typed in this session";
    }
    EXPECT_EQ(stored(QStringLiteral("PassWord")), QString());
    TConnectSettings s;
    EXPECT_TRUE(s.PassRequest());
    EXPECT_EQ(s.PassWord, "");
}

// Host and port are copied only when UseProxy is set, and user and password only when UseAuth is
// set as well; otherwise each one is cleared, overwriting "old".
TEST_F(ConnectSettingsTest, ApplyCopiesOrClearsTheProxy) {
    struct Case {
        bool useProxy, useAuth;
        const char *host, *port, *user, *pass;
    } cases[] = {
        {true, true, "srv", "3128", "me", "pw"},
        {true, false, "srv", "3128", "", ""},
        {false, true, "", "", "", ""},
    };
    TConnectSettings s;
    s.Server = "srv";
    s.Port = "3128";
    s.Login = "me";
    s.PassWord = "pw";
    for (const Case& c : cases) {
        s.UseProxy = c.useProxy;
        s.UseAuth = c.useAuth;
        codelib::THTTPSend http;
        http.ProxyHost = http.ProxyUser = http.ProxyPass = "old";
        codelib::ApplyConnectSettings(s, http);
        EXPECT_EQ(http.ProxyHost, c.host);
        EXPECT_EQ(http.ProxyPort, c.port);
        EXPECT_EQ(http.ProxyUser, c.user);
        EXPECT_EQ(http.ProxyPass, c.pass);
    }
}

TEST_F(ConnectSettingsTest, AWorkerReadsItsSnapshotWhileTheUserInterfaceWrites) {
    TConnectSettings s;
    s.UseProxy = true;
    s.UseAuth = true;
    s.Server = "proxy.one";
    s.Port = "3128";
    s.Login = "me";
    s.PassWord = "pw";
    // Taken here, on the thread that owns the settings, then handed over.
    codelib::TConnectSnapshot snapshot = s.Snapshot();
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0}, rounds{0};
    std::thread worker([snapshot = std::move(snapshot), &done, &wrong, &rounds] {
        // The worker runs at least 100 rounds and keeps going until the writes finish, so its
        // reading overlaps the writing; any difference from the snapshot counts as wrong.
        while (!done.load() || rounds.load() < 100) {
            codelib::THTTPSend http;
            codelib::ApplyConnectSettings(snapshot, http);
            if (http.ProxyHost != "proxy.one" || http.ProxyPort != "3128" ||
                http.ProxyUser != "me" || http.ProxyPass != "pw")
                ++wrong;
            ++rounds;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        s.Server = "proxy." + std::to_string(i);
        s.PassWord = std::string(size_t(i % 50), 'x');
        s.UseAuth = i % 2 == 0;
    }
    done = true;
    worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
