/*
 * Checks product-level constants and helpers: the open-dialog filter strings, the folder layout
 * under AppPath(), the shape of the about-dialog texts, and the desktop font choice. Two local
 * validators, isVersionText and tagsBalanced, judge the texts. They are also run against bad
 * inputs in the same test, so a validator that accepts everything cannot pass unnoticed.
 */
#include "codelib/desktop.h"
#include "codelib/product.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace codelib;

TEST(Product, ScriptFilters) {
    // Filters are label|patterns pairs joined by '|'. With true, an entry listing every pattern,
    // joined by ';', is put in front of the plain list.
    EXPECT_EQ(GetScriptFilter(false),
              QStringLiteral("Сценарии Kestrune|*.kss|Модули с кодом Kestrune|*.ksu|"
                             "Модули с формами Kestrune|*.ksf"));
    EXPECT_EQ(GetScriptFilter(true),
              QStringLiteral("Все поддерживаемые форматы|*.kss;*.ksu;*.ksf|") +
                  GetScriptFilter(false));
}

TEST(Product, LayoutBelowTheProgramFolder) {
    // The trailing '/' is what lets every path below be a plain concatenation.
    EXPECT_TRUE(AppPath().endsWith(u'/'));
    EXPECT_EQ(CatalogPath(), AppPath() + QStringLiteral("modules/scripts/resources/"));
    EXPECT_EQ(CommonPath(), AppPath() + QStringLiteral("modules/scripts/common/"));
    EXPECT_EQ(UploadPath(), AppPath() + QStringLiteral("modules/upload/"));
    EXPECT_EQ(BinaryPath(), AppPath() + QStringLiteral("modules/binary/"));
    EXPECT_EQ(TemplatesPath(), AppPath() + QStringLiteral("modules/templates/"));
    EXPECT_EQ(HelpPath(), AppPath() + QStringLiteral("help/"));
}

namespace {

// The version in the form the script list reads major and minor from: "v"
// and dot-separated numbers, at least two.
bool isVersionText(const QString& text) {
    // Static, so the pattern is compiled once. It needs at least one '.number' after the first
    // number, so 'v1' fails and 'v1.2' passes.
    static const QRegularExpression form(QStringLiteral("^v\\d+(\\.\\d+)+$"));
    return form.match(text).hasMatch();
}

// Every <p>, <b> and <font> of the text is closed, in order.
bool tagsBalanced(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<(/?)(p|b|font)\\b[^>]*>"));
    QStringList open;
    // Keeps a stack of open tag names: an opening tag is pushed, and a closing one must match the
    // top. The \b after the name keeps tags such as <br> out of the match.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            open.append(m.captured(2));
        } else if (open.isEmpty() || open.takeLast() != m.captured(2)) {
            return false;
        }
    }
    // Tags still open at the end, as in '<p>text', make the text unbalanced.
    return open.isEmpty();
}

} // namespace

TEST(Product, TextsTheAboutDialogFills) {
    // Exactly one %s placeholder, so a single value fills AboutText.
    EXPECT_EQ(AboutText.count(QStringLiteral("%s")), 1);
    EXPECT_TRUE(tagsBalanced(AboutText));
    EXPECT_TRUE(tagsBalanced(ThanksText));
    EXPECT_TRUE(isVersionText(VersionText)) << VersionText.toStdString();
    // The checks themselves.
    EXPECT_FALSE(tagsBalanced(QStringLiteral("<p><b>heading</p>")));
    EXPECT_FALSE(tagsBalanced(QStringLiteral("<p>text")));
    for (const char* wrong : {"0.8.2", "v1", "v0.8.2 beta", "v0.x"})
        EXPECT_FALSE(isVersionText(QString::fromLatin1(wrong))) << wrong;
}

TEST(Product, DesktopChoices) {
    EXPECT_FALSE(IsCompositionEnabled());
    // QGuiApplication keeps a reference to argc and to argv, so both must outlive app. As locals
    // of this scope, they do.
    int argc = 1;
    char name[] = "codelib_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // An unusual font, Serif at 31 points, makes a do-nothing InitDefaultFont visible, because the
    // checks below need the family and size of the system's general font.
    QGuiApplication::setFont(QFont(QStringLiteral("Serif"), 31));
    InitDefaultFont();
    QFont expected = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_EQ(QGuiApplication::font().family(), expected.family());
    EXPECT_EQ(QGuiApplication::font().pointSizeF(), expected.pointSizeF());
}
