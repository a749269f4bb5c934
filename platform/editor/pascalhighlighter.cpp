#include "platform/editor/pascalhighlighter.h"

#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"
#include "platform/pascal/lexer.h"

#include <string>

namespace editor {

using L = QsciLexerPascal;

namespace {

// The script language's reserved words, from the engine's own list, in the
// lower case the lexer compares with, space-separated.
const std::string& scriptKeywords() {
    static const std::string words = [] {
        std::string out;
#define KS_KW_WORD(name, text) out.append(text).push_back(' ');
        KS_KEYWORDS(KS_KW_WORD)
#undef KS_KW_WORD
        out.pop_back();
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    }();
    return words;
}

// QScintilla's Pascal lexer knows Delphi's reserved words; the scripts'
// language has fewer (no "inherited", no "goto"), so it is given those.
class ScriptLexer final : public QsciLexerPascal {
public:
    const char* keywords(int set) const override {
        return set == 1 ? scriptKeywords().c_str() : QsciLexerPascal::keywords(set);
    }
};

} // namespace

TSynHighlighterAttributes::TSynHighlighterAttributes(TSynPasSyn& owner, QString name,
                                                     std::vector<int> styles)
    : owner_(owner), name_(std::move(name)), styles_(std::move(styles)) {}

void TSynHighlighterAttributes::SetForeground(vcl::TColor c) {
    foreground_ = c;
    owner_.attributeChanged(*this);
}

TSynPasSyn::TSynPasSyn(rtl::TComponent* owner)
    : rtl::TComponent(owner), lexer_(std::make_unique<ScriptLexer>()),
      asm_(*this, QStringLiteral("Assembler"), {L::Asm}),
      char_(*this, QStringLiteral("Character"), {L::Character}),
      comment_(*this, QStringLiteral("Comment"),
               {L::Comment, L::CommentParenthesis, L::CommentLine}),
      directive_(*this, QStringLiteral("Preprocessor"),
                 {L::PreProcessor, L::PreProcessorParenthesis}),
      // The lexer has one style for all decimal numbers, floats included.
      float_(*this, QStringLiteral("Float"), {L::Number}),
      hex_(*this, QStringLiteral("Hexadecimal"), {L::HexNumber}),
      identifier_(*this, QStringLiteral("Identifier"), {L::Identifier}),
      key_(*this, QStringLiteral("Reserved word"), {L::Keyword}),
      number_(*this, QStringLiteral("Number"), {L::Number}),
      space_(*this, QStringLiteral("Space"), {L::Default}),
      string_(*this, QStringLiteral("String"), {L::SingleQuotedString, L::UnclosedString}),
      symbol_(*this, QStringLiteral("Symbol"), {L::Operator}) {
    // One fixed-width font at one size for every style: the lexer's own
    // choice mixes proportional and serif faces of different sizes.
    lexer_->setDefaultFont(EditorFont());
    lexer_->setFont(EditorFont(), -1);
    for (const TSynHighlighterAttributes* a :
         {&asm_, &char_, &comment_, &directive_, &float_, &hex_, &identifier_, &key_, &number_,
          &space_, &string_, &symbol_})
        attributeChanged(*a);
}

TSynPasSyn::~TSynPasSyn() = default;

void TSynPasSyn::attributeChanged(const TSynHighlighterAttributes& a) {
    // No colour of its own: the editor's text colour (the lexer's own plain
    // colour is a grey).
    const QColor plain = vcl::toQColor(vcl::clWindowText);
    const QColor c = a.Foreground() == vcl::clNone ? plain : vcl::toQColor(a.Foreground());
    for (int style : a.styles())
        lexer_->setColor(c, style);
}

} // namespace editor
