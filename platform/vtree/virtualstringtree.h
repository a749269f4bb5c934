#pragma once
// The two trees owners use: TVirtualStringTree shows the text its owner
// gives for each cell (OnGetText; OnPaintText may change the font before it
// is drawn), TVirtualDrawTree lets the owner paint each cell itself
// (OnDrawNode; OnGetNodeWidth tells how wide the content is, for hit tests
// and the selection).

#include "platform/vtree/basevirtualtree.h"

namespace vtree {

enum class TVSTTextType : std::uint8_t { ttNormal, ttStatic };

// Kept for the owners that set them; no editing or static text here.
enum class TVTStringOption : std::uint8_t {
    toSaveCaptions,
    toShowStaticText,
    toAutoAcceptEditChange
};
using TVTStringOptions = rtl::TSet<TVTStringOption>;

using TVSTGetTextEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node, TColumnIndex column,
                     TVSTTextType textType, QString& cellText)>;
using TVTPaintTextEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, vcl::TCanvas* targetCanvas, PVirtualNode node,
                     TColumnIndex column, TVSTTextType textType)>;
using TVTGetNodeWidthEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, vcl::TCanvas* canvas, PVirtualNode node,
                     TColumnIndex column, int& nodeWidth)>;

class TVirtualStringTree : public TBaseVirtualTree {
    KS_RTL_CLASS(TVirtualStringTree, "TVirtualStringTree", TBaseVirtualTree)
public:
    explicit TVirtualStringTree(rtl::TComponent* owner = nullptr);

    // The text of a cell as OnGetText gives it (empty without a handler).
    QString Text(PVirtualNode node, TColumnIndex column) const;
    // Text width plus the text margins, in the font OnPaintText chooses.
    int NodeWidth(PVirtualNode node, TColumnIndex column) override;
    QString CellText(PVirtualNode node, TColumnIndex column) const override {
        return Text(node, column);
    }

    TVTStringOptions StringOptions() const noexcept { return stringOptions_; }
    void SetStringOptions(TVTStringOptions o) { stringOptions_ = o; }

    TVSTGetTextEvent OnGetText;
    TVTPaintTextEvent OnPaintText;

protected:
    // The text of a cell; the base asks OnGetText.
    virtual void DoGetText(PVirtualNode node, TColumnIndex column, TVSTTextType type,
                           QString& text);
    void DoPaintContent(const TVTPaintInfo& info) override;
    // The canvas font for the cell, before OnPaintText.
    void prepareTextFont(vcl::TCanvas* canvas, bool selected, bool focused) const;

private:
    TVTStringOptions stringOptions_{TVTStringOption::toSaveCaptions,
                                    TVTStringOption::toAutoAcceptEditChange};
};

class TVirtualDrawTree : public TBaseVirtualTree {
    KS_RTL_CLASS(TVirtualDrawTree, "TVirtualDrawTree", TBaseVirtualTree)
public:
    explicit TVirtualDrawTree(rtl::TComponent* owner = nullptr);

    // OnGetNodeWidth's answer; without a handler, the rest of the cell.
    int NodeWidth(PVirtualNode node, TColumnIndex column) override;

    TVTDrawNodeEvent OnDrawNode;
    TVTGetNodeWidthEvent OnGetNodeWidth;

protected:
    void DoPaintContent(const TVTPaintInfo& info) override;
};

} // namespace vtree
