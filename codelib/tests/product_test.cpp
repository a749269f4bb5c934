#include "codelib/desktop.h"
#include "codelib/product.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace codelib;

TEST(Product, ScriptFilters) {
    EXPECT_EQ(GetScriptFilter(false),
              QStringLiteral("Сценарии Kestrune|*.kss|Модули с кодом Kestrune|*.ksu|"
                             "Модули с формами Kestrune|*.ksf"));
    EXPECT_EQ(GetScriptFilter(true),
              QStringLiteral("Все поддерживаемые форматы|*.kss;*.ksu;*.ksf|") +
                  GetScriptFilter(false));
}

TEST(Product, LayoutBelowTheProgramFolder) {
    EXPECT_TRUE(AppPath().endsWith(u'/'));
    EXPECT_EQ(CatalogPath(), AppPath() + QStringLiteral("modules/scripts/resources/"));
    EXPECT_EQ(CommonPath(), AppPath() + QStringLiteral("modules/scripts/common/"));
    EXPECT_EQ(UploadPath(), AppPath() + QStringLiteral("modules/upload/"));
    EXPECT_EQ(BinaryPath(), AppPath() + QStringLiteral("modules/binary/"));
    EXPECT_EQ(TemplatesPath(), AppPath() + QStringLiteral("modules/templates/"));
    EXPECT_EQ(HelpPath(), AppPath() + QStringLiteral("help/"));
}

TEST(Product, TextsTheAboutDialogFills) {
    EXPECT_EQ(AboutText.count(QStringLiteral("%s")), 1);
    EXPECT_TRUE(
        ThanksText.contains(QStringLiteral("Отдельные благодарности активным пользователям")));
    EXPECT_EQ(SupportWords().size(), 10);
    EXPECT_EQ(VersionText, QStringLiteral("v0.8.2"));
}

TEST(Product, DesktopChoices) {
    EXPECT_FALSE(IsCompositionEnabled());
    int argc = 1;
    char name[] = "codelib_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("Serif"), 31));
    InitDefaultFont();
    QFont expected = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_EQ(QGuiApplication::font().family(), expected.family());
    EXPECT_EQ(QGuiApplication::font().pointSizeF(), expected.pointSizeF());
}
