/*
 * Checks that TSynPasSyn's attributes set the colours of its QsciLexerPascal styles. It also
 * checks that the lexer marks as keywords exactly the words listed by KS_KEYWORDS, and no
 * lookalikes.
 */
#include "platform/editor/pascalhighlighter.h"

#include "platform/editor/qsci_p.h"
#include "platform/pascal/lexer.h"
#include "platform/vcl/color.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(PascalHighlighter, AttributesColourTheirLexerStyles) {
    editor::TSynPasSyn syn;
    QsciLexerPascal* lexer = syn.lexer();
    // No colour of its own is the editor's text colour.
    const QColor plain = vcl::toQColor(vcl::clWindowText);
    // At first every attribute has no colour of its own: names, operators
    // and blanks keep it.
    for (int s : {QsciLexerPascal::Keyword, QsciLexerPascal::Identifier, QsciLexerPascal::Default,
                  QsciLexerPascal::Operator})
        EXPECT_EQ(lexer->color(s), plain) << s;
    // Setting one attribute changes every style it covers: the comment attribute colours all three
    // comment styles.
    syn.CommentAttri()->SetForeground(0x008000);
    for (int s : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis,
                  QsciLexerPascal::CommentLine})
        EXPECT_EQ(lexer->color(s), QColor(0, 0x80, 0)) << s;
    syn.StringAttri()->SetForeground(0xFF0000); // blue in 0x00BBGGRR
    EXPECT_EQ(lexer->color(QsciLexerPascal::SingleQuotedString), QColor(0, 0, 255));
    EXPECT_EQ(lexer->color(QsciLexerPascal::UnclosedString), QColor(0, 0, 255));
    // clNone gives the style back the plain text colour instead of keeping the last colour set.
    syn.StringAttri()->SetForeground(vcl::clNone);
    EXPECT_EQ(lexer->color(QsciLexerPascal::SingleQuotedString), plain);
}

// The style the lexer gives the first character of each line.
std::vector<int> lineStyles(editor::TSynPasSyn& syn, const QStringList& lines) {
    // A local engine lexes the lines joined by LF. SCI_COLOURISE from 0 to -1 styles the whole
    // document at once, so styles can be read without showing anything.
    QsciScintilla sci;
    sci.setLexer(syn.lexer());
    sci.setText(lines.join(u'\n'));
    sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    std::vector<int> styles;
    for (int i = 0; i < lines.size(); ++i) {
        // Only the style of each line's first character is read, so each line must begin with the
        // word under test.
        const long pos = sci.positionFromLineIndex(i, 0);
        styles.push_back(int(sci.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)));
    }
    // The lexer is detached before the local engine goes out of scope, so syn's lexer is not left
    // attached to it.
    sci.setLexer(nullptr);
    return styles;
}

TEST(PascalHighlighter, ReservedWordsAreTheScriptEnginesOwn) {
    editor::TSynPasSyn syn;
    // Every word the engine reserves, as the compiler sees it.
    QStringList engine;
// KS_KEYWORDS expands KS_KW_TEXT once per entry, and each expansion appends that entry's text in
// lower case to engine.
#define KS_KW_TEXT(name, text) engine << QString::fromLatin1(text).toLower();
    KS_KEYWORDS(KS_KW_TEXT)
#undef KS_KW_TEXT
    ASSERT_TRUE(engine.contains(QStringLiteral("uses")));
    const std::vector<int> styles = lineStyles(syn, engine);
    for (int i = 0; i < engine.size(); ++i)
        EXPECT_EQ(styles[size_t(i)], QsciLexerPascal::Keyword) << engine[i].toStdString();

    struct Case {
        const char* name;
        const char* line;
        int style;
    };
    const Case cases[] = {
        {"a reserved word in any letter case", "BeGiN", QsciLexerPascal::Keyword},
        {"the unit clause", "USES", QsciLexerPascal::Keyword},
        {"Delphi reserves it, the scripts' language does not", "inherited",
         QsciLexerPascal::Identifier},
        {"another such word", "goto", QsciLexerPascal::Identifier},
        {"a routine of the runtime", "IntToStr", QsciLexerPascal::Identifier},
        {"a name that starts like a reserved word", "beginning", QsciLexerPascal::Identifier},
    };
    QStringList lines;
    for (const Case& c : cases)
        lines << QString::fromLatin1(c.line);
    // All cases are lexed in one document, one per line, so got[i] belongs to cases[i].
    const std::vector<int> got = lineStyles(syn, lines);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[i], cases[i].style) << cases[i].name;
}

} // namespace
