#pragma once
// TStatusBar, its panels and their collection: a bar along the bottom of a
// form that paints its panels itself; they run as the Unicode control set's
// "TTntStatusBar", "TTntStatusPanels" and "TTntStatusPanel". A panel of
// style psOwnerDraw is painted by OnDrawPanel on the bar's canvas; with
// SimplePanel the bar shows SimpleText alone.

#include "platform/rtl/collection.h"
#include "platform/vcl/customcontrol.h"
#include "platform/vcl/events.h"

namespace vcl {

class TStatusBar;
class TStatusPanels;

enum class TStatusPanelStyle : std::uint8_t { psText, psOwnerDraw };
enum class TStatusPanelBevel : std::uint8_t { pbNone, pbLowered, pbRaised };

class TStatusPanel : public rtl::TCollectionItem {
    KS_RTL_CLASS(TStatusPanel, "TTntStatusPanel", rtl::TCollectionItem)
public:
    explicit TStatusPanel(rtl::TCollection* collection = nullptr);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment v);
    TStatusPanelBevel Bevel() const noexcept { return bevel_; }
    void SetBevel(TStatusPanelBevel v);
    TBiDiMode BiDiMode() const noexcept { return biDiMode_; }
    void SetBiDiMode(TBiDiMode v);
    bool ParentBiDiMode() const noexcept { return parentBiDiMode_; }
    void SetParentBiDiMode(bool v);
    void ParentBiDiModeChanged();
    bool UseRightToLeftAlignment() const;
    bool UseRightToLeftReading() const;
    TStatusPanelStyle Style() const noexcept { return style_; }
    void SetStyle(TStatusPanelStyle v);
    const QString& Text() const noexcept { return text_; }
    void SetText(const QString& s);
    int Width() const noexcept { return width_; }
    void SetWidth(int v);
    QString DisplayName() const override { return text_.isEmpty() ? ClassName() : text_; }
    void Assign(rtl::TPersistent* source) override;

    TStatusBar* statusBar() const;

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TStatusPanelBevel bevel_ = TStatusPanelBevel::pbLowered;
    TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
    bool parentBiDiMode_ = true;
    TStatusPanelStyle style_ = TStatusPanelStyle::psText;
    QString text_;
    int width_ = 50;
};

class TStatusPanels : public rtl::TCollection {
    KS_RTL_CLASS(TStatusPanels, "TTntStatusPanels", rtl::TCollection)
public:
    explicit TStatusPanels(TStatusBar* statusBar);

    TStatusPanel* Add() { return static_cast<TStatusPanel*>(rtl::TCollection::Add()); }
    // Item (an existing panel or nil) is placed at index, a new one when nil.
    TStatusPanel* AddItem(TStatusPanel* item, int index);
    TStatusPanel* Insert(int index) {
        return static_cast<TStatusPanel*>(rtl::TCollection::Insert(index));
    }
    TStatusPanel* Items(int index) const {
        return static_cast<TStatusPanel*>(rtl::TCollection::Items(index));
    }
    void SetItems(int index, TStatusPanel* value) { rtl::TCollection::SetItems(index, value); }
    // Nil once the bar is gone (panels a script made for a bar may outlive it).
    TStatusBar* statusBar() const noexcept { return statusBar_.get(); }
    rtl::TPersistent* GetOwner() const override;

protected:
    void Update(rtl::TCollectionItem* item) override;

private:
    rtl::TWeak<TStatusBar> statusBar_;
};

using TDrawPanelEvent =
    rtl::TEvent<void(TStatusBar* statusBar, TStatusPanel* panel, const TRect& rect)>;

class TStatusBar : public TCustomControl {
    KS_RTL_CLASS(TStatusBar, "TTntStatusBar", TCustomControl)
public:
    explicit TStatusBar(rtl::TComponent* owner = nullptr);
    ~TStatusBar() override;

    TStatusPanels* Panels() const noexcept { return panels_.get(); }
    void SetPanels(TStatusPanels* v);
    bool AutoHint() const noexcept { return autoHint_; }
    void SetAutoHint(bool v) { autoHint_ = v; }
    bool SimplePanel() const noexcept { return simplePanel_; }
    void SetSimplePanel(bool v);
    const QString& SimpleText() const noexcept { return simpleText_; }
    void SetSimpleText(const QString& s);
    bool SizeGrip() const noexcept { return sizeGrip_; }
    void SetSizeGrip(bool v);
    bool UseSystemFont() const noexcept { return useSystemFont_; }
    void SetUseSystemFont(bool v) { useSystemFont_ = v; }
    // Where panel index lies (the last panel takes what is left).
    TRect panelRect(int index) const;

    const TDrawPanelEvent& OnDrawPanel() const noexcept { return onDrawPanel_; }
    void SetOnDrawPanel(TDrawPanelEvent e) { onDrawPanel_ = std::move(e); }
    const TNotifyEvent& OnHint() const noexcept { return onHint_; }
    void SetOnHint(TNotifyEvent e) { onHint_ = std::move(e); }
    // The application's hint changed: OnHint, else (AutoHint) the hint as
    // the simple text; true when the bar took it.
    bool ExecuteHint(const QString& hint);

    void panelsChanged() { Invalidate(); }
    TColor defaultColor() const override { return clBtnFace; }

protected:
    void Paint() override;

private:
    std::unique_ptr<TStatusPanels> panels_;
    QString simpleText_;
    bool autoHint_ = false, simplePanel_ = false, sizeGrip_ = true, useSystemFont_ = true;
    TDrawPanelEvent onDrawPanel_;
    TNotifyEvent onHint_;
};

} // namespace vcl
