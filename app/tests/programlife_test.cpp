// The program's start-up and shutdown in this process: Qt's texts in
// Russian, and the modules cleaned up in their rank order, a lazily made
// one (FreeImage's information object) included.
#include "app/programlife.h"
#include "codelib/fiinformer.h"
#include "platform/rtl/lifecycle.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ProgramLife, RussianQtTextsAndTheModulesInRankOrder) {
    // The clean-up writes the settings: into a home of this test's own.
    QTemporaryDir home;
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(v, home.path().toLocal8Bit());
    int argc = 1;
    char name[] = "programlife_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    {
        app::ProgramLife life;
        EXPECT_TRUE(life.QtTranslated());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QStringLiteral("Отмена"));
        ASSERT_NE(codelib::Informer(), nullptr); // made after start-up
        QStringList order = rtl::processLifecycle().cleanupOrder();
        const QStringList ours{"Settings", "ProgramFolder", "FreeImageInfo"};
        order.removeIf([&](const QString& n) { return !ours.contains(n); });
        EXPECT_EQ(order.join(u' ').toStdString(), ours.join(u' ').toStdString());
    }
    EXPECT_TRUE(rtl::processLifecycle().cleanupDone());
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

} // namespace
