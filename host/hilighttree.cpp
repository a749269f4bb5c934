/*
 * A virtual string tree that draws every case-insensitive occurrence of the search text in bold on
 * child-level rows; top-level rows keep the default drawing. Pieces cuts a row's text into plain
 * and bold runs. NodeWidth measures and DoPaintContent draws those same runs with fonts from
 * pieceFont, so the width fits the painted text.
 */
#include "host/hilighttree.h"

#include "platform/rtl/textcase.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

namespace host {

using vcl::TFontStyle;
using vcl::TFontStyles;

THilightTree::THilightTree(rtl::TComponent* owner) : vtree::TVirtualStringTree(owner) {}

void THilightTree::SetSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    Invalidate();
}

std::vector<THilightTree::Piece> THilightTree::Pieces(const QString& text,
                                                      const QString& searchText) {
    // With no search text the whole text is one plain piece, and empty text gives none. For
    // example, "abcABC" searched for "bc" gives "a", bold "bc", "A", bold "BC".
    std::vector<Piece> pieces;
    if (searchText.isEmpty()) {
        if (!text.isEmpty()) pieces.push_back({text, false});
        return pieces;
    }
    // Upper-casing keeps positions: the occurrences found in the copies are
    // cut from the text itself.
    const QString hay = rtl::upperCase(text);
    const QString pin = rtl::upperCase(searchText);
    qsizetype at = 0;
    for (;;) {
        const qsizetype hit = hay.indexOf(pin, at);
        if (hit < 0) break;
        if (hit > at) pieces.push_back({text.mid(at, hit - at), false});
        pieces.push_back({text.mid(hit, pin.size()), true});
        // Matches do not overlap: "aaa" searched for "aa" gives bold "aa" and then "a".
        at = hit + pin.size();
    }
    if (at < text.size()) pieces.push_back({text.mid(at), false});
    return pieces;
}

bool THilightTree::IsLineNode(vtree::PVirtualNode node) const {
    return GetNodeLevel(node) > 0;
}

void THilightTree::pieceFont(vcl::TCanvas* canvas, vtree::PVirtualNode node,
                             vtree::TColumnIndex column, bool selected, bool bold) {
    // The tree's font for the state comes first, then gray when disabled, then the OnPaintText
    // handler, and bold last. A handler's colour holds, but its bold does not.
    prepareTextFont(canvas, selected, Focused());
    if (IsDisabled(node)) canvas->Font()->SetColor(vcl::clGrayText);
    if (OnPaintText) OnPaintText(this, canvas, node, column, vtree::TVSTTextType::ttNormal);
    TFontStyles style = canvas->Font()->Style();
    if (bold)
        style.include(TFontStyle::fsBold);
    else
        style.exclude(TFontStyle::fsBold);
    canvas->Font()->SetStyle(style);
}

int THilightTree::NodeWidth(vtree::PVirtualNode node, vtree::TColumnIndex column) {
    if (!IsLineNode(node)) return vtree::TVirtualStringTree::NodeWidth(node, column);
    vcl::TCanvas* c = Canvas();
    int width = 0;
    for (const Piece& p : Pieces(Text(node, column), searchText_)) {
        pieceFont(c, node, column, false, p.bold);
        width += c->TextWidth(p.text);
    }
    return width + 2 * TextMargin();
}

void THilightTree::DoPaintContent(const vtree::TVTPaintInfo& info) {
    if (!IsLineNode(info.Node)) return vtree::TVirtualStringTree::DoPaintContent(info);
    vcl::TCanvas* c = info.Canvas;
    vcl::TRect r = info.ContentRect;
    r.Left += TextMargin();
    r.Right -= TextMargin();
    if (r.IsEmpty()) return;
    const std::vector<Piece> pieces = Pieces(Text(info.Node, info.Column), searchText_);
    if (pieces.empty()) return;
    pieceFont(c, info.Node, info.Column, info.Selected, false);
    const int y = r.Top + (r.Height() - c->TextHeight(QStringLiteral("123"))) / 2;
    // A clear brush keeps the row's background, such as the selection highlight, behind each
    // piece; the solid style is restored afterwards.
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    int x = r.Left;
    for (const Piece& p : pieces) {
        // Pieces starting past the right margin are skipped, and TextRect clips the one that
        // crosses it.
        if (x >= r.Right) break;
        pieceFont(c, info.Node, info.Column, info.Selected, p.bold);
        c->TextRect(r, x, y, p.text);
        x += c->TextWidth(p.text);
    }
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

} // namespace host
