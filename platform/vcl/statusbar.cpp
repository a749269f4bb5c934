/*
 * Holds panels in a TStatusPanels collection owned by the bar. Each panel setter calls Changed:
 * the Width setter and Assign pass true, and the others pass false. The collection's Update
 * forwards any change to the bar's panelsChanged. Paint draws either the single simple text or
 * each panel, left to right by width, with the last stretched to the right edge; psOwnerDraw
 * panels go to OnDrawPanel. A panel following its bar copies the bar's BiDiMode when
 * ParentBiDiModeChanged runs.
 */
#include "platform/vcl/statusbar.h"

#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/font.h"
#include "platform/vcl/pen.h"

#include <algorithm>

namespace vcl {

// --- TStatusPanel ---------------------------------------------------------------------------

TStatusPanel::TStatusPanel(rtl::TCollection* collection) : rtl::TCollectionItem(collection) {
    // Picks up the bar's BiDiMode if the panel follows its parent; a panel whose collection has no
    // bar keeps its own mode.
    ParentBiDiModeChanged();
}

TStatusBar* TStatusPanel::statusBar() const {
    // A panel outside a TStatusPanels collection has no bar.
    auto* panels = dynamic_cast<TStatusPanels*>(Collection());
    return panels ? panels->statusBar() : nullptr;
}

void TStatusPanel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Changed(false);
}
void TStatusPanel::SetBevel(TStatusPanelBevel v) {
    bevel_ = v;
    Changed(false);
}
void TStatusPanel::SetBiDiMode(TBiDiMode v) {
    biDiMode_ = v;
    // Setting a mode explicitly stops the panel from following the bar.
    parentBiDiMode_ = false;
    Changed(false);
}
void TStatusPanel::SetParentBiDiMode(bool v) {
    parentBiDiMode_ = v;
    // Turning the flag on copies the bar's mode at once; turning it off keeps the current mode.
    if (v) ParentBiDiModeChanged();
}
void TStatusPanel::ParentBiDiModeChanged() {
    if (!parentBiDiMode_) return;
    // Without a bar the mode stays as it is, but Changed still fires.
    if (TStatusBar* bar = statusBar()) biDiMode_ = bar->BiDiMode();
    Changed(false);
}
bool TStatusPanel::UseRightToLeftAlignment() const {
    return biDiMode_ == TBiDiMode::bdRightToLeft;
}
bool TStatusPanel::UseRightToLeftReading() const {
    // Every mode other than bdLeftToRight reads right to left, while only bdRightToLeft also flips
    // the alignment.
    return biDiMode_ != TBiDiMode::bdLeftToRight;
}
void TStatusPanel::SetStyle(TStatusPanelStyle v) {
    style_ = v;
    Changed(false);
}
void TStatusPanel::SetText(const QString& s) {
    // Only the text setter skips the notification for an equal value.
    if (s == text_) return;
    text_ = s;
    Changed(false);
}
void TStatusPanel::SetWidth(int v) {
    width_ = v;
    Changed(true);
}

void TStatusPanel::Assign(rtl::TPersistent* source) {
    auto* p = dynamic_cast<TStatusPanel*>(source);
    // Sources that are not panels go to the base Assign.
    if (!p) return rtl::TCollectionItem::Assign(source);
    alignment_ = p->alignment_;
    bevel_ = p->bevel_;
    biDiMode_ = p->biDiMode_;
    parentBiDiMode_ = p->parentBiDiMode_;
    style_ = p->style_;
    text_ = p->text_;
    width_ = p->width_;
    // The parentBiDiMode flag is copied without taking the bar's mode again.
    Changed(true);
}

// --- TStatusPanels --------------------------------------------------------------------------

TStatusPanels::TStatusPanels(TStatusBar* statusBar)
    : rtl::TCollection([](rtl::TCollection* c) { return new TStatusPanel(c); }, statusBar),
      statusBar_(statusBar) {
    // Names the collection "Panels" through setPropName.
    setPropName(QStringLiteral("Panels"));
}

TStatusPanel* TStatusPanels::AddItem(TStatusPanel* item, int index) {
    // A null item means a new panel is appended; a panel from another collection is moved into
    // this one.
    if (!item) item = Add();
    if (item->Collection() != this) item->SetCollection(this);
    // An out-of-range index puts the item last. With 3 panels, an index of 7 becomes 2.
    if (index < 0 || index >= Count()) index = Count() - 1;
    item->SetIndex(index);
    return item;
}

void TStatusPanels::Update(rtl::TCollectionItem*) {
    // The changed item is ignored; the bar is told about every change the same way.
    if (TStatusBar* bar = statusBar()) bar->panelsChanged();
}

rtl::TPersistent* TStatusPanels::GetOwner() const {
    // The bar is the collection's owner.
    return statusBar();
}

// --- TStatusBar -----------------------------------------------------------------------------

TStatusBar::TStatusBar(rtl::TComponent* owner)
    : TCustomControl(owner), panels_(std::make_unique<TStatusPanels>(this)) {
    // Defaults to a 150-by-19 bar docked at the bottom.
    SetBounds(0, 0, 150, 19);
    SetColor(clBtnFace);
    SetAlign(TAlign::alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetPanels(TStatusPanels* v) {
    // The bar keeps its own collection and copies the items from v into it; null or its own
    // collection does nothing.
    if (v && v != panels_.get()) panels_->Assign(v);
}

void TStatusBar::SetSimplePanel(bool v) {
    simplePanel_ = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const QString& s) {
    simpleText_ = s;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool v) {
    sizeGrip_ = v;
    Invalidate();
}

bool TStatusBar::ExecuteHint(const QString& hint) {
    // An OnHint handler consumes the hint without receiving its text.
    if (onHint_) {
        onHint_(this);
        return true;
    }
    if (!autoHint_) return false;
    // A non-empty hint switches to the simple panel; an empty hint clears the text but leaves the
    // current mode.
    SetSimplePanel(!hint.isEmpty() || simplePanel_);
    SetSimpleText(hint);
    return true;
}

TRect TStatusBar::panelRect(int index) const {
    int x = 0;
    const int count = panels_->Count();
    for (int i = 0; i < count; ++i) {
        const int w = panels_->Items(i)->Width();
        const bool last = i == count - 1;
        // The last panel reaches the right edge, but never less than its start. With widths 50 and
        // 80 on a 300-wide bar, the panels span 0 to 50 and 50 to 300; on a 40-wide bar, the
        // second spans 50 to 50.
        const TRect r{x, 0, last ? std::max(x, Width()) : x + w, Height()};
        if (i == index) return r;
        x += w;
    }
    // An index beyond the panels gives an empty rectangle.
    return {};
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect{0, 0, Width(), Height()});
    c->Font()->Assign(Font());
    auto textIn = [&](const TRect& r, const QString& s, TAlignment a) {
        const int w = c->TextWidth(s);
        int x = r.Left + 3;
        // The text is inset 3 pixels from the left or right edge, or centred, and always centred
        // vertically.
        if (a == TAlignment::taRightJustify) x = r.Right - 3 - w;
        if (a == TAlignment::taCenter) x = (r.Left + r.Right - w) / 2;
        // A clear brush keeps the text from painting over the fill and the bevel; the brush is
        // made solid again afterwards.
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        c->TextRect(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, x,
                    (r.Top + r.Bottom - c->TextHeight(s)) / 2, s);
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
    };
    if (simplePanel_) {
        textIn(TRect{0, 0, Width(), Height()}, simpleText_, TAlignment::taLeftJustify);
    } else {
        // OnDrawPanel may free the bar, so painting stops once the weak reference is empty.
        rtl::TWeak<TStatusBar> self(this);
        for (int i = 0; i < panels_->Count(); ++i) {
            TStatusPanel* p = panels_->Items(i);
            const TRect r = panelRect(i);
            if (p->Bevel() != TStatusPanelBevel::pbNone) {
                const bool lowered = p->Bevel() == TStatusPanelBevel::pbLowered;
                c->Pen()->SetColor(lowered ? clBtnShadow : clBtnHighlight);
                c->MoveTo(r.Left, r.Bottom - 1);
                c->LineTo(r.Left, r.Top);
                c->LineTo(r.Right - 1, r.Top);
                c->Pen()->SetColor(lowered ? clBtnHighlight : clBtnShadow);
                c->LineTo(r.Right - 1, r.Bottom - 1);
                c->LineTo(r.Left, r.Bottom - 1);
            }
            if (p->Style() == TStatusPanelStyle::psOwnerDraw) {
                // Font and brush are reset before each owner-draw call, so changes made by an
                // earlier handler do not carry over.
                c->Font()->Assign(Font());
                c->Brush()->SetColor(Color());
                if (onDrawPanel_) onDrawPanel_(this, p, r);
                if (!self.get()) return;
                continue;
            }
            textIn(r, p->Text(), p->Alignment());
        }
    }
    if (sizeGrip_) {
        c->Pen()->SetColor(clBtnShadow);
        // Three diagonal strokes, 4, 8 and 12 pixels from the bottom-right corner, form the grip.
        for (int k = 4; k <= 12; k += 4) {
            c->MoveTo(Width() - k, Height() - 1);
            c->LineTo(Width() - 1, Height() - k);
        }
    }
}

} // namespace vcl
