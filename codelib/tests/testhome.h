#pragma once
// Every test of the settings store and the dialogs runs under a temporary
// HOME and XDG tree made before the first test, so nothing reaches the real
// per-user folders whatever environment ctest was started from.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace codelib::testing {

class TestHome : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString base = dir_.path() + QStringLiteral("/Домашняя папка");
        set("HOME", base);
        set("XDG_CONFIG_HOME", base + QStringLiteral("/.config"));
        set("XDG_DATA_HOME", base + QStringLiteral("/.local/share"));
        set("XDG_CACHE_HOME", base + QStringLiteral("/.cache"));
        set("XDG_DOCUMENTS_DIR", base + QStringLiteral("/Документы"));
        set("XDG_DESKTOP_DIR", base + QStringLiteral("/Рабочий стол"));
    }
    static QString home() { return qEnvironmentVariable("HOME"); }

private:
    static void set(const char* var, const QString& dir) {
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }
    QTemporaryDir dir_;
};

// Registered once per test program (an inline variable has one instance);
// gtest sets it up before the first test.
inline ::testing::Environment* const testHome = ::testing::AddGlobalTestEnvironment(new TestHome);

} // namespace codelib::testing
