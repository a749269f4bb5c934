#include "platform/editor/pascalhighlighter.h"

#include "platform/editor/qsci_p.h"
#include <gtest/gtest.h>

namespace {

TEST(PascalHighlighter, AttributesColourTheirLexerStyles) {
    editor::TSynPasSyn syn;
    QsciLexerPascal* lexer = syn.lexer();
    const QColor plain = lexer->defaultColor(QsciLexerPascal::Default);
    // At first every attribute has no colour of its own.
    EXPECT_EQ(lexer->color(QsciLexerPascal::Keyword), plain);
    syn.CommentAttri()->SetForeground(0x008000);
    for (int s : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis,
                  QsciLexerPascal::CommentLine})
        EXPECT_EQ(lexer->color(s), QColor(0, 0x80, 0)) << s;
    syn.StringAttri()->SetForeground(0xFF0000); // blue in 0x00BBGGRR
    EXPECT_EQ(lexer->color(QsciLexerPascal::SingleQuotedString), QColor(0, 0, 255));
    EXPECT_EQ(lexer->color(QsciLexerPascal::UnclosedString), QColor(0, 0, 255));
    syn.StringAttri()->SetForeground(vcl::clNone);
    EXPECT_EQ(lexer->color(QsciLexerPascal::SingleQuotedString), plain);
}

} // namespace
