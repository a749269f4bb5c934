#pragma once
// THilightTree: a string tree that shows a search text in bold wherever it
// occurs (without regard to letter case) in the text of a line node (a
// node below the top level); the rest of the text and the top-level nodes
// are drawn normally. The pieces are drawn and measured from the UTF-16
// text, so every character shows as it is.

#include "platform/vtree/virtualstringtree.h"

#include <QString>
#include <vector>

namespace host {

class THilightTree : public vtree::TVirtualStringTree {
    KS_RTL_CLASS(THilightTree, "THilightTree", vtree::TVirtualStringTree)
public:
    explicit THilightTree(rtl::TComponent* owner = nullptr);

    const QString& SearchText() const noexcept { return searchText_; }
    void SetSearchText(const QString& text);

    // A run of a line's text, in bold when it is an occurrence.
    struct Piece {
        QString text;
        bool bold = false;
    };
    // text cut at every occurrence of searchText (upper-cased comparison),
    // in the text's own letter case; the pieces joined give text back.
    static std::vector<Piece> Pieces(const QString& text, const QString& searchText);

    // The pieces' widths in their styles plus the text margins.
    int NodeWidth(vtree::PVirtualNode node, vtree::TColumnIndex column) override;

protected:
    // True for the nodes whose text is drawn in pieces: those below the
    // top level.
    virtual bool IsLineNode(vtree::PVirtualNode node) const;
    void DoPaintContent(const vtree::TVTPaintInfo& info) override;

private:
    // Sets the canvas font for the node as painting does, in the piece's weight.
    void pieceFont(vcl::TCanvas* canvas, vtree::PVirtualNode node, vtree::TColumnIndex column,
                   bool selected, bool bold);

    QString searchText_;
};

} // namespace host
