/*
 * Gives the two tree kinds their cell content. The string tree draws the text OnGetText supplies,
 * in a font that prepareTextFont sets and OnPaintText may then change. The draw tree hands each
 * cell to OnDrawNode. Both measure cells in NodeWidth. The string tree sets up the same font path
 * painting uses, so the measured width matches the drawn text. The draw tree asks OnGetNodeWidth,
 * or else takes what the display rectangle leaves after the content offset.
 */
#include "platform/vtree/virtualstringtree.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

namespace vtree {

using vcl::TTextFormats;

TVirtualStringTree::TVirtualStringTree(rtl::TComponent* owner) : TBaseVirtualTree(owner) {}

QString TVirtualStringTree::Text(PVirtualNode node, TColumnIndex column) const {
    QString text;
    // A null node gives an empty string without calling the handler. The const_cast is needed
    // because DoGetText is a non-const virtual hook.
    if (node)
        const_cast<TVirtualStringTree*>(this)->DoGetText(node, column, TVSTTextType::ttNormal,
                                                         text);
    return text;
}

void TVirtualStringTree::DoGetText(PVirtualNode node, TColumnIndex column, TVSTTextType type,
                                   QString& text) {
    if (OnGetText) OnGetText(this, node, column, type, text);
}

void TVirtualStringTree::prepareTextFont(vcl::TCanvas* canvas, bool selected, bool focused) const {
    canvas->SetFont(Font());
    if (selected && focused) canvas->Font()->SetColor(vcl::clHighlightText);
}

int TVirtualStringTree::NodeWidth(PVirtualNode node, TColumnIndex column) {
    vcl::TCanvas* c = Canvas();
    // The font is set up as unselected and unfocused, so a node's width does not change with its
    // selection state.
    prepareTextFont(c, false, false);
    if (OnPaintText) OnPaintText(this, c, node, column, TVSTTextType::ttNormal);
    return c->TextWidth(Text(node, column)) + 2 * TextMargin();
}

void TVirtualStringTree::DoPaintContent(const TVTPaintInfo& info) {
    vcl::TCanvas* c = info.Canvas;
    const bool focusedTree = Focused();
    prepareTextFont(c, info.Selected, focusedTree);
    // This overrides the highlight colour chosen above, but OnPaintText runs afterwards and can
    // still change it.
    if (IsDisabled(info.Node)) c->Font()->SetColor(vcl::clGrayText);
    if (OnPaintText) OnPaintText(this, c, info.Node, info.Column, TVSTTextType::ttNormal);
    QString text = Text(info.Node, info.Column);
    if (text.isEmpty()) return;
    vcl::TRect r = info.ContentRect;
    r.Left += TextMargin();
    r.Right -= TextMargin();
    // A cell narrower than both margins, e.g. 6 pixels with 4-pixel margins, leaves an empty
    // rectangle and draws nothing.
    if (r.IsEmpty()) return;
    vcl::TTextFormat format{TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter,
                            TTextFormats::tfEndEllipsis, TTextFormats::tfNoPrefix};
    const TVirtualTreeColumn* column = Header()->Column(info.Column);
    // A column index with no header column, as when there are no columns, falls back to the tree's
    // own alignment.
    const vcl::TAlignment align = column ? column->Alignment() : Alignment();
    format.include(align == vcl::TAlignment::taRightJustify ? TTextFormats::tfRight
                   : align == vcl::TAlignment::taCenter     ? TTextFormats::tfCenter
                                                            : TTextFormats::tfLeft);
    // A clear brush keeps TextRect from filling its rectangle over what is already drawn; solid is
    // restored afterwards.
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    c->TextRect(r, text, format);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

TVirtualDrawTree::TVirtualDrawTree(rtl::TComponent* owner) : TBaseVirtualTree(owner) {}

int TVirtualDrawTree::NodeWidth(PVirtualNode node, TColumnIndex column) {
    int width = -1;
    if (OnGetNodeWidth) OnGetNodeWidth(this, Canvas(), node, column, width);
    // No handler, or a handler that leaves -1, falls through to the display rectangle; 0 is a
    // valid answer.
    if (width >= 0) return width;
    const vcl::TRect r = GetDisplayRect(node, column, false);
    // The result is clamped at zero: a 20-pixel cell with a 30-pixel content offset gives 0, not
    // -10.
    return std::max(0, r.Right - r.Left - contentOffset(node));
}

void TVirtualDrawTree::DoPaintContent(const TVTPaintInfo& info) {
    if (OnDrawNode) OnDrawNode(this, info);
}

} // namespace vtree
