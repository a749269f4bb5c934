#pragma once
// TSynPasSyn: the script editor's Pascal highlighter, its style attributes
// over QScintilla's Pascal lexer. An attribute's Foreground clNone is the
// editor's plain text colour. The reserved words are the script engine's
// (platform/pascal/lexer.h), so the editor marks exactly what the compiler
// reserves.

#include "platform/rtl/component.h"
#include "platform/vcl/color.h"

#include <QString>
#include <memory>
#include <vector>

class QsciLexerPascal;

namespace editor {

class TSynPasSyn;

class TSynHighlighterAttributes {
public:
    TSynHighlighterAttributes(TSynPasSyn& owner, QString name, std::vector<int> styles);
    const QString& Name() const noexcept { return name_; }
    vcl::TColor Foreground() const noexcept { return foreground_; }
    void SetForeground(vcl::TColor c);
    // The lexer's styles this attribute colours.
    const std::vector<int>& styles() const noexcept { return styles_; }

private:
    TSynPasSyn& owner_;
    QString name_;
    std::vector<int> styles_;
    vcl::TColor foreground_ = vcl::clNone;
};

class TSynPasSyn : public rtl::TComponent {
    KS_RTL_CLASS(TSynPasSyn, "TSynPasSyn", rtl::TComponent)
public:
    explicit TSynPasSyn(rtl::TComponent* owner = nullptr);
    ~TSynPasSyn() override;

    TSynHighlighterAttributes* AsmAttri() { return &asm_; }
    TSynHighlighterAttributes* CharAttri() { return &char_; }
    TSynHighlighterAttributes* CommentAttri() { return &comment_; }
    TSynHighlighterAttributes* DirectiveAttri() { return &directive_; }
    TSynHighlighterAttributes* FloatAttri() { return &float_; }
    TSynHighlighterAttributes* HexAttri() { return &hex_; }
    TSynHighlighterAttributes* IdentifierAttri() { return &identifier_; }
    TSynHighlighterAttributes* KeyAttri() { return &key_; }
    TSynHighlighterAttributes* NumberAttri() { return &number_; }
    TSynHighlighterAttributes* SpaceAttri() { return &space_; }
    TSynHighlighterAttributes* StringAttri() { return &string_; }
    TSynHighlighterAttributes* SymbolAttri() { return &symbol_; }

    // The lexer an editor widget uses; its colours follow the attributes.
    QsciLexerPascal* lexer() const noexcept { return lexer_.get(); }
    // Pushes one attribute's colour into the lexer.
    void attributeChanged(const TSynHighlighterAttributes& a);

private:
    std::unique_ptr<QsciLexerPascal> lexer_;
    TSynHighlighterAttributes asm_, char_, comment_, directive_, float_, hex_, identifier_, key_,
        number_, space_, string_, symbol_;
};

} // namespace editor
