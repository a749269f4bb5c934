#pragma once
// TPageControl and TTabSheet: pages that share one area, chosen by a tab bar
// the page control paints itself; they run as the Unicode control set's
// "TTntPageControl" and "TTntTabSheet". A click on a tab, the arrow keys
// and Ctrl+Tab (Ctrl+Shift+Tab) change the page as the user does: OnChanging
// first, which may refuse (the page and the focus stay), then OnChange.
// Changes by code (ActivePage, ActivePageIndex, TabIndex) ask nothing and
// announce nothing. A sheet whose TabVisible is off has no tab but can still
// be shown by code; the page control's TabIndex counts visible tabs only and
// is -1 while the shown page has none.

#include "platform/vcl/customcontrol.h"
#include "platform/vcl/events.h"
#include "platform/vcl/hittest.h"

#include <vector>

namespace vcl {

class TCustomImageList;
class TPageControl;
class TTabSheet;

enum class TTabPosition : std::uint8_t { tpTop, tpBottom, tpLeft, tpRight };
enum class TTabStyle : std::uint8_t { tsTabs, tsButtons, tsFlatButtons };
using TTabChangingEvent = rtl::TEvent<void(rtl::TObject* sender, bool& allowChange)>;
// Control is the page control (scripts type it as the member-less TTabControl).
using TDrawTabEvent =
    rtl::TEvent<void(TPageControl* control, int tabIndex, const TRect& rect, bool active)>;
using TTabGetImageEvent = rtl::TEvent<void(rtl::TObject* sender, int tabIndex, int& imageIndex)>;

class TTabSheet : public TWinControl {
    KS_RTL_CLASS(TTabSheet, "TTntTabSheet", TWinControl)
public:
    explicit TTabSheet(rtl::TComponent* owner = nullptr);
    ~TTabSheet() override;

    TPageControl* PageControl() const noexcept { return pageControl_; }
    // Moves the sheet into another page control (nil: out of any).
    void SetPageControl(TPageControl* pc);
    // Position among the page control's pages.
    int PageIndex() const;
    void SetPageIndex(int index);
    // Position among the visible tabs, -1 when the tab is hidden.
    int TabIndex() const;
    bool TabVisible() const noexcept { return tabVisible_; }
    void SetTabVisible(bool v);
    bool Highlighted() const noexcept { return highlighted_; }
    void SetHighlighted(bool v);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int v);
    void SetParent(TWinControl* parent) override;

    const TNotifyEvent& OnShow() const noexcept { return onShow_; }
    void SetOnShow(TNotifyEvent e) { onShow_ = std::move(e); }
    const TNotifyEvent& OnHide() const noexcept { return onHide_; }
    void SetOnHide(TNotifyEvent e) { onHide_ = std::move(e); }

protected:
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    bool highlighted_ = false;
    int imageIndex_ = -1;
    TNotifyEvent onShow_, onHide_;
};

class TPageControl : public TCustomControl {
    KS_RTL_CLASS(TPageControl, "TTntPageControl", TCustomControl)
public:
    explicit TPageControl(rtl::TComponent* owner = nullptr);
    ~TPageControl() override;

    int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const noexcept { return active_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    int TabIndex() const;
    void SetTabIndex(int index);

    TTabSheet* FindNextPage(TTabSheet* curPage, bool goForward, bool checkTabVisible) const;
    // As the user's Ctrl+Tab: OnChanging may refuse, OnChange follows.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    int IndexOfTabAt(int x, int y) const;
    THitTests GetHitTestInfoAt(int x, int y) const;
    TRect TabRect(int index) const;
    int RowCount() const;
    void ScrollTabs(int delta);
    // The area the sheets share.
    TRect displayRect() const;

    bool HotTrack() const noexcept { return hotTrack_; }
    void SetHotTrack(bool v) { hotTrack_ = v; }
    TCustomImageList* Images() const noexcept { return images_; }
    void SetImages(TCustomImageList* v);
    bool MultiLine() const noexcept { return multiLine_; }
    void SetMultiLine(bool v);
    bool OwnerDraw() const noexcept { return ownerDraw_; }
    void SetOwnerDraw(bool v);
    bool RaggedRight() const noexcept { return raggedRight_; }
    void SetRaggedRight(bool v);
    bool ScrollOpposite() const noexcept { return scrollOpposite_; }
    void SetScrollOpposite(bool v) { scrollOpposite_ = v; }
    TTabStyle Style() const noexcept { return style_; }
    void SetStyle(TTabStyle v);
    std::int16_t TabHeight() const noexcept { return tabHeight_; }
    void SetTabHeight(std::int16_t v);
    std::int16_t TabWidth() const noexcept { return tabWidth_; }
    void SetTabWidth(std::int16_t v);
    TTabPosition TabPosition() const noexcept { return tabPosition_; }
    void SetTabPosition(TTabPosition v);

    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TTabChangingEvent& OnChanging() const noexcept { return onChanging_; }
    void SetOnChanging(TTabChangingEvent e) { onChanging_ = std::move(e); }
    const TDrawTabEvent& OnDrawTab() const noexcept { return onDrawTab_; }
    void SetOnDrawTab(TDrawTabEvent e) { onDrawTab_ = std::move(e); }
    const TTabGetImageEvent& OnGetImageIndex() const noexcept { return onGetImageIndex_; }
    void SetOnGetImageIndex(TTabGetImageEvent e) { onGetImageIndex_ = std::move(e); }

    // From the sheets.
    void insertPage(TTabSheet* page);
    void removePage(TTabSheet* page);
    void movePage(TTabSheet* page, int index);
    void tabsChanged();
    const std::vector<TTabSheet*>& pages() const noexcept { return pages_; }

    TRect AdjustClientRect(TRect rect) const override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    void Resize() override;

private:
    // The user's change: asks OnChanging, shows the page, tells OnChange.
    bool userSelect(TTabSheet* page);
    bool CanChange();
    void Change();
    std::vector<TTabSheet*> visibleTabs() const;
    struct TabBox {
        TTabSheet* page;
        TRect rect;
    };
    std::vector<TabBox> layoutTabs() const;
    int barExtent() const;
    void showActive(TTabSheet* previous);

    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    TCustomImageList* images_ = nullptr;
    TTabPosition tabPosition_ = TTabPosition::tpTop;
    TTabStyle style_ = TTabStyle::tsTabs;
    std::int16_t tabHeight_ = 0, tabWidth_ = 0;
    int scroll_ = 0;
    bool hotTrack_ = false, multiLine_ = false, ownerDraw_ = false, raggedRight_ = false,
         scrollOpposite_ = false;
    bool destroying_ = false;
    TNotifyEvent onChange_;
    TTabChangingEvent onChanging_;
    TDrawTabEvent onDrawTab_;
    TTabGetImageEvent onGetImageIndex_;
};

// Hides every tab of the page control, so that only code switches its pages
// (a wizard's steps); the page shown stays shown.
void HidePageTabs(TPageControl* pageControl);

} // namespace vcl
