#pragma once
// TCustomEasyListview: the list view control. It owns the object model
// (lvmodel.h), the header and the managers (lvmanagers.h), lays the
// groups and items out for its view style, paints what is visible through
// its canvas and turns mouse, keys and drops into the managers' work and
// its events. Its widget is a scroll area whose viewport paints through
// the control (lvwidget.cpp).
//
// Coordinates: "viewport" points lie in the whole scrolled area (origin at
// its top-left corner, below the header); "window" points lie in the
// control's client area. WindowToViewport and ViewportToWindow convert.

#include "platform/listview/lvevents.h"
#include "platform/listview/lvfooter.h"
#include "platform/listview/lvmanagers.h"
#include "platform/listview/lvmodel.h"
#include "platform/vcl/customcontrol.h"
#include "platform/vcl/droptarget.h"

#include <QtCore/qnamespace.h>
#include <functional>
#include <memory>

class QImage;
class QTimer;

namespace vcl {
class TBitmap;
class THintWindow;
class TCustomImageList;
class TFont;
class TPopupMenu;
} // namespace vcl

namespace listview {

class TEasyThreadManager;

// The aspect the list pushes when its scroll range or position changed.
inline constexpr int kAspectListScroll = vcl::kAspectFamily + 45;

class TCustomEasyListview : public vcl::TCustomControl, public vcl::IDropTarget {
    KS_RTL_CLASS(TCustomEasyListview, "TCustomEasyListview", vcl::TCustomControl)
public:
    explicit TCustomEasyListview(rtl::TComponent* owner = nullptr);
    ~TCustomEasyListview() override;
    void BeforeDestruction() override;

    // Collections.
    TEasyGlobalItems* Items() const noexcept { return items_.get(); }
    TEasyGroups* Groups() const noexcept { return groups_.get(); }
    TEasyHeader* Header() const noexcept { return header_.get(); }
    TEasyFooter* Footer() const noexcept { return footer_.get(); }
    // The class of items that Add makes (stored items by default).
    void SetItemFactory(ItemFactory f) { itemFactory_ = f; }
    ItemFactory itemFactory() const noexcept { return itemFactory_; }

    // Managers.
    TEasyBackgroundManager* BackGround() const noexcept { return background_.get(); }
    TEasyCellSizes* CellSizes() const noexcept { return cellSizes_.get(); }
    TEasyCheckManager* CheckManager() const noexcept { return check_.get(); }
    TEasyOLEDragManager* DragManager() const noexcept { return drag_.get(); }
    TEasyEditManager* EditManager() const noexcept { return edit_.get(); }
    TEasyHotTrackManager* HotTrack() const noexcept { return hotTrack_.get(); }
    TEasyIncrementalSearchManager* IncrementalSearch() const noexcept { return search_.get(); }
    TEasyScrollbarManager* Scrollbars() const noexcept { return scroll_.get(); }
    TEasySelectionManager* Selection() const noexcept { return selection_.get(); }
    TEasySortManager* Sort() const noexcept { return sort_.get(); }
    TEasyAlphaBlender* AlphaBlender() const noexcept { return blender_.get(); }

    // Updates: inside one, layout and repaint wait for the last EndUpdate.
    virtual void BeginUpdate();
    void EndUpdate(bool invalidate = true);
    bool updating() const noexcept { return updateCount_ > 0; }

    TListStyle View() const noexcept { return view_; }
    void SetView(TListStyle v);
    virtual bool IsGrouped() const;
    bool IsThumbnailView() const;
    bool IsVertView() const;
    bool ScrollHeaderHorz() const;
    TRect ClientInViewportCoords() const;
    void AutoFitAllCells(bool visibleOnly);

    bool AllowHiddenCheckedItems = false;
    std::uint8_t DisabledBlendAlpha = 128;
    vcl::TColor DisabledBlendColor = vcl::clWindow;
    vcl::TAlignment HintAlignment = vcl::TAlignment::taLeftJustify;
    THintType HintType = THintType::htText;
    vcl::TCustomImageList* ImagesGroup = nullptr;
    vcl::TCustomImageList* ImagesSmall = nullptr;
    vcl::TCustomImageList* ImagesLarge = nullptr;
    vcl::TCustomImageList* ImagesExLarge = nullptr;
    vcl::TCustomImageList* ImagesState = nullptr;
    vcl::TPopupMenu* PopupMenuHeader = nullptr;
    bool ShowImages = true;
    bool ShowInactive = false;
    bool ShowThemedBorder = true;
    bool Themed = true;
    TDefaultWheelScroll WheelMouseDefaultScroll = TDefaultWheelScroll::dwsVert;
    bool WheelMouseScrollModifierEnabled = true;
    bool ShowGroupMargins() const noexcept { return showGroupMargins_; }
    void SetShowGroupMargins(bool v);
    vcl::TFont* GroupFont() const noexcept { return groupFont_.get(); }
    vcl::TBitmap* GroupCollapseButton() const noexcept { return collapseButton_.get(); }
    vcl::TBitmap* GroupExpandButton() const noexcept { return expandButton_.get(); }
    TEasyItem* TopItem() const;

    // Layout. The group band's height, and the image-rectangle geometry
    // that thumbnails are measured from (README "Cell geometry").
    int bandHeight() const;
    int labelHeight() const;
    TEasyCellSize* cellSize() const { return cellSizes_->ForStyle(view_); }
    // Lays the groups out now when something changed since the last time.
    void ensureLayout() const;
    void layoutChanged();
    // The size of the whole scrolled area.
    TRect viewRect() const;
    // The viewport's size (the client area less the header and the bars).
    int viewportWidth() const;
    int viewportHeight() const;
    int headerHeightShown() const;
    int footerHeightShown() const;
    TPoint WindowToViewport(TPoint p) const;
    TPoint ViewportToWindow(TPoint p) const;
    TRect ViewportToWindow(TRect r) const;
    // Cell of an item in viewport coordinates (empty when not shown).
    TRect itemCell(const TEasyItem* item) const;
    // The items whose cells meet r (viewport coordinates), in order; cost
    // follows the number found, not the item count.
    std::vector<TEasyItem*> itemsInRect(TRect r) const;
    void itemRects(const TEasyItem* item, TEasyColumn* column, TRectArrayObject& rects) const;
    THitInfoItem hitTestItem(TPoint viewportPoint) const;
    THitInfoGroup hitTestGroup(TPoint viewportPoint) const;
    // The column under a window point in the header row, or nullptr.
    TEasyColumn* columnAtWindow(TPoint windowPoint) const;
    void MakeItemVisible(const TEasyItem* item, TMakeVisiblePos pos);

    // Repaints (now or at the next paint). Outside an update only.
    void invalidateAll();
    void invalidateItem(const TEasyItem* item);

    // Sorting and grouping with the sort manager's settings (sortitems.cpp).
    void sortItems(TEasyColumn* column);
    // Compares two items as the sort does (OnItemCompare, else captions).
    int compareItems(TEasyColumn* column, TEasyGroup* group, TEasyItem* a, TEasyItem* b);
    // Starts an in-place edit (the edit manager).
    void beginEdit(TEasyItem* item, int column);
    void endEdit(bool accept);

    // Hints: after a pause over an item (ShowHint on), or at once here.
    // The owner may change the text and the kind (OnHintCustomInfo), refuse
    // (OnHintPopup) or draw it (htCustomDraw: OnHintCustomDraw).
    bool ShowItemHint(TEasyItem* item, TPoint windowPoint);
    void HideHint();
    vcl::THintWindow* hintWindow() const noexcept { return hintWindow_.get(); }
    TEasyHintInfo* hintInfo() const noexcept { return hintInfo_.get(); }
    TEasyItem* hintItem() const noexcept { return hintItem_; }

    // Thread requests for this list go through this manager (the global one
    // unless a test gives another); flushed when the list goes.
    TEasyThreadManager* threadManager() const;
    void setThreadManager(TEasyThreadManager* m) { threadManager_ = m; }

    // The drop side (vcl::IDropTarget); drags enter while DragManager()->Enabled.
    vcl::IDropTarget* dropTarget() override;
    bool DragEnter(const QMimeData* data) override;
    void DragLeave() override;
    bool Drop(const QMimeData* data) override;
    void DragPosition(TPoint windowPoint) override;
    bool DragOver(const QMimeData* data) override;

    // Dragging items out. When a press on an item moves past the drag
    // distance and dragData gives data for the items, the drag leaves the
    // list through the runner (the default starts a QDrag on the list's
    // widget and waits for its end; tests give a double). The runner owns
    // the data and answers the action the target took (Qt::IgnoreAction
    // when none took it).
    using TDragRunner =
        std::function<Qt::DropAction(TCustomEasyListview& list, std::unique_ptr<QMimeData> data,
                                     const QImage& image, TPoint hotSpot)>;
    void setDragRunner(TDragRunner runner) { dragRunner_ = std::move(runner); }
    // True while a drag of this list's items runs.
    bool draggingOut() const noexcept { return draggingOut_; }
    // What the last drag of items out of the list ended with.
    Qt::DropAction lastDragAction() const noexcept { return lastDragAction_; }

    // The widget's viewport paints through this (lvwidget.cpp).
    void paintViewport(QPainter& painter, const QRect& dirty) { PaintWidget(painter, dirty); }
    // Scroll bars follow these (lvwidget.cpp).
    bool vertBarNeeded() const;
    bool horzBarNeeded() const;
    void scrollBarMoved(bool horizontal, int value);

    // Events. The control's own (OnClick, OnMouseDown, ...) are TControl's.
    TAfterPaintEvent OnAfterPaint;
    TAutoGroupGetKeyEvent OnAutoGroupGetKey;
    TAutoSortGroupCreateEvent OnAutoSortGroupCreate;
    TClipboardEvent OnClipboardCopy;
    TClipboardCutEvent OnClipboardCut;
    TClipboardEvent OnClipboardPaste;
    TColumnEvent OnColumnCheckChanged;
    TColumnAllowEvent OnColumnCheckChanging;
    TColumnClickEvent OnColumnClick;
    TColumnContextMenuEvent OnColumnContextMenu;
    TColumnDblClickEvent OnColumnDblClick;
    TColumnDropDownButtonClickEvent OnColumnDropDownButtonClick;
    TColumnEvent OnColumnEnableChanged;
    TColumnAllowEvent OnColumnEnableChanging;
    TColumnEvent OnColumnFreeing;
    TColumnGetCaptionEvent OnColumnGetCaption;
    TColumnGetDetailEvent OnColumnGetDetail;
    TColumnGetDetailCountEvent OnColumnGetDetailCount;
    TColumnGetImageIndexEvent OnColumnGetImageIndex;
    TColumnGetImageListEvent OnColumnGetImageList;
    TColumnImageDrawEvent OnColumnImageDraw;
    TColumnImageDrawIsCustomEvent OnColumnImageDrawIsCustom;
    TColumnImageGetSizeEvent OnColumnImageGetSize;
    TColumnEvent OnColumnInitialize;
    TColumnPaintTextEvent OnColumnPaintText;
    TColumnEvent OnColumnSelectionChanged;
    TColumnAllowEvent OnColumnSelectionChanging;
    TColumnSetCaptionEvent OnColumnSetCaption;
    TColumnSetDetailEvent OnColumnSetDetail;
    TColumnSetImageIndexEvent OnColumnSetImageIndex;
    TColumnEvent OnColumnSizeChanged;
    TColumnSizeChangingEvent OnColumnSizeChanging;
    rtl::TNotifyEvent OnColumnStructureChange;
    TColumnEvent OnColumnVisibilityChanged;
    TColumnAllowEvent OnColumnVisibilityChanging;
    TDblClickEvent OnDblClick;
    rtl::TNotifyEvent OnEndUpdate;
    TGetDragImageEvent OnGetDragImage;
    TGroupClickEvent OnGroupClick;
    TGroupEvent OnGroupCollapse;
    TGroupAllowEvent OnGroupCollapsing;
    TGroupCompareEvent OnGroupCompare;
    TGroupContextMenuEvent OnGroupContextMenu;
    TGroupDblClickEvent OnGroupDblClick;
    TGroupEvent OnGroupExpand;
    TGroupAllowEvent OnGroupExpanding;
    TGroupEvent OnGroupFreeing;
    TGroupGetCaptionEvent OnGroupGetCaption;
    TGroupGetDetailEvent OnGroupGetDetail;
    TGroupGetDetailCountEvent OnGroupGetDetailCount;
    TGroupGetImageIndexEvent OnGroupGetImageIndex;
    TGroupGetImageListEvent OnGroupGetImageList;
    TGroupHotTrackEvent OnGroupHotTrack;
    TGroupImageDrawEvent OnGroupImageDraw;
    TGroupImageDrawIsCustomEvent OnGroupImageDrawIsCustom;
    TGroupImageGetSizeEvent OnGroupImageGetSize;
    TGroupEvent OnGroupInitialize;
    TGroupPaintTextEvent OnGroupPaintText;
    TGroupSetCaptionEvent OnGroupSetCaption;
    TGroupSetDetailEvent OnGroupSetDetail;
    TGroupSetImageIndexEvent OnGroupSetImageIndex;
    rtl::TNotifyEvent OnGroupStructureChange;
    TGroupEvent OnGroupVisibilityChanged;
    TGroupAllowEvent OnGroupVisibilityChanging;
    THeaderDblClickEvent OnHeaderDblClick;
    THeaderMouseEvent OnHeaderMouseDown;
    vcl::TMouseMoveEvent OnHeaderMouseMove;
    THeaderMouseEvent OnHeaderMouseUp;
    THintCustomDrawEvent OnHintCustomDraw;
    THintCustomizeInfoEvent OnHintCustomInfo;
    THintPauseTimeEvent OnHintPauseTime;
    THintPopupEvent OnHintPopup;
    TIncrementalSearchEvent OnIncrementalSearch;
    TItemEvent OnItemCheckChange;
    TItemAllowEvent OnItemCheckChanging;
    TItemClickEvent OnItemClick;
    TItemCompareEvent OnItemCompare;
    TItemContextMenuEvent OnItemContextMenu;
    TItemDblClickEvent OnItemDblClick;
    TItemEditBegin OnItemEditBegin;
    TItemEvent OnItemEditEnd;
    TItemEditedEvent OnItemEdited;
    TItemEvent OnItemEnableChange;
    TItemAllowEvent OnItemEnableChanging;
    TItemEvent OnItemFocusChanged;
    TItemAllowEvent OnItemFocusChanging;
    TItemEvent OnItemFreeing;
    TItemGetCaptionEvent OnItemGetCaption;
    TItemGetEditCaptionEvent OnItemGetEditCaption;
    TItemGetGroupKeyEvent OnItemGetGroupKey;
    TItemGetImageIndexEvent OnItemGetImageIndex;
    TItemGetImageListEvent OnItemGetImageList;
    TItemGetTileDetailEvent OnItemGetTileDetail;
    TItemGetTileDetailCountEvent OnItemGetTileDetailCount;
    TItemHotTrackEvent OnItemHotTrack;
    TItemImageDrawEvent OnItemImageDraw;
    TItemImageDrawIsCustomEvent OnItemImageDrawIsCustom;
    TItemImageGetSizeEvent OnItemImageGetSize;
    TItemEvent OnItemInitialize;
    TItemMouseEvent OnItemMouseDown;
    TItemMouseEvent OnItemMouseUp;
    TItemPaintTextEvent OnItemPaintText;
    TItemEvent OnItemSelectionChanged;
    TItemAllowEvent OnItemSelectionChanging;
    TListViewEvent OnItemSelectionsChanged;
    TItemSetCaptionEvent OnItemSetCaption;
    TItemSetGroupKeyEvent OnItemSetGroupKey;
    TItemSetImageIndexEvent OnItemSetImageIndex;
    TItemSetTileDetailEvent OnItemSetTileDetail;
    rtl::TNotifyEvent OnItemStructureChange;
    TItemThumbnailDrawEvent OnItemThumbnailDraw;
    TItemEvent OnItemVisibilityChanged;
    TItemAllowEvent OnItemVisibilityChanging;
    TKeyActionEvent OnKeyAction;
    TPaintBkGndEvent OnPaintBkGnd;
    TPaintHeaderBkGndEvent OnPaintHeaderBkGnd;
    TScrollEvent OnScroll;
    TListViewEvent OnSortBegin;
    TListViewEvent OnSortEnd;
    TListViewEvent OnViewChange;

    // Hooks of the model (called by items, groups and collections).
    void itemFreeing(TEasyItem* item);
    void groupFreeing(TEasyGroup* group);
    void structureChanged(bool items, bool groups);
    void columnsChanged();
    // Called once per item the first time it is laid out for painting.
    virtual void initializeItem(TEasyItem* item);
    void selectionCountChanged(int delta);
    void selectionChanged();
    // The column index that a virtual item's texts are asked for (the
    // caption column when there are no columns).
    int columnCount() const;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseLeave() override;
    bool DoMouseWheel(vcl::TShiftState shift, int delta, TPoint mousePos) override;
    void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoExit() override;
    vcl::TColor defaultColor() const override { return vcl::clWindow; }

    // Painting parts (lvpaint.cpp); a descendant may paint items its way.
    virtual void paintItem(vcl::TCanvas* canvas, TEasyItem* item, const TRect& windowCell);
    // Draws an item's image into rect (window coordinates); false: none.
    virtual bool paintItemImage(vcl::TCanvas* canvas, TEasyItem* item, int column,
                                const TRect& windowRect);

public:
    void paintGroupBand(vcl::TCanvas* canvas, TEasyGroup* group, const TRect& windowBand);
    void paintHeader(vcl::TCanvas* canvas);
    // One column's cell of the header (window coordinates).
    void paintHeaderCell(vcl::TCanvas* canvas, TEasyColumn* column);

protected:
    void paintBackground(vcl::TCanvas* canvas, const TRect& windowRect);
    // Outside data dropped on the list (after DragManager's own handling);
    // true when taken. The base takes it and does nothing.
    virtual bool oleDrop(const QMimeData* data);
    // The data a drag of items carries out of the list (items: the
    // selected ones, the pressed item first); nullptr keeps the drag inside
    // the list. The base has nothing to give: its items name no files.
    virtual std::unique_ptr<QMimeData> dragData(const TEasyItemArray& items) const;

private:
    friend class TEasyItem;
    friend class TEasyGroups;
    friend class TEasyScrollbarManager;
    friend class TEasySelectionManager;
    friend class TEasyEditManager;
    void layout() const;
    void layoutGroup(TEasyGroup* g, int& pos) const;
    void pushScroll();
    void clickItem(const THitInfoItem& hit, vcl::TMouseButton button, vcl::TShiftState shift);
    void updateHotTrack(TPoint viewportPoint);
    void updateRubberBand(TPoint viewportPoint, bool ctrl);
    void headerMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void headerMouseMove(vcl::TShiftState shift, int x, int y);
    void headerMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void footerMouseDown(vcl::TMouseButton button, int x, int y);
    void moveFocus(TEasyItem* to, vcl::TShiftState shift);
    TEasyItem* itemInDirection(TEasyItem* from, std::uint16_t key) const;
    // One step of the auto-scroll timer while a drag waits near an edge.
    void autoScrollTick();
    // Starts the drag of items out of the list; false when dragData has
    // nothing for them (the drag stays inside).
    bool startDragOut();
    // Whether a drag at windowPoint is within DragManager's margin of an
    // edge the list can still scroll towards; with scroll, one step that way.
    bool dragAutoScroll(TPoint windowPoint, bool scroll);

    std::unique_ptr<TEasyGlobalItems> items_;
    std::unique_ptr<TEasyGroups> groups_;
    std::unique_ptr<TEasyHeader> header_;
    std::unique_ptr<TEasyFooter> footer_;
    std::unique_ptr<TEasyBackgroundManager> background_;
    std::unique_ptr<TEasyCellSizes> cellSizes_;
    std::unique_ptr<TEasyCheckManager> check_;
    std::unique_ptr<TEasyOLEDragManager> drag_;
    std::unique_ptr<TEasyEditManager> edit_;
    std::unique_ptr<TEasyHotTrackManager> hotTrack_;
    std::unique_ptr<TEasyIncrementalSearchManager> search_;
    std::unique_ptr<TEasyScrollbarManager> scroll_;
    std::unique_ptr<TEasySelectionManager> selection_;
    std::unique_ptr<TEasySortManager> sort_;
    std::unique_ptr<TEasyAlphaBlender> blender_;
    std::unique_ptr<vcl::TFont> groupFont_;
    std::unique_ptr<vcl::TBitmap> collapseButton_, expandButton_;
    ItemFactory itemFactory_ = nullptr;
    TEasyThreadManager* threadManager_ = nullptr;
    TListStyle view_ = TListStyle::lsIcon;
    bool showGroupMargins_ = false;
    int updateCount_ = 0;
    bool pendingItems_ = false, pendingGroups_ = false, pendingPaint_ = false;
    mutable bool layoutDirty_ = true;
    mutable TRect viewRect_;
    bool freeing_ = false;
    // Mouse gestures.
    enum class Gesture : std::uint8_t {
        None,
        Press,
        Band,
        HeaderPress,
        HeaderSize,
        HeaderDrag,
        FooterSize
    };
    Gesture gesture_ = Gesture::None;
    TPoint pressWindow_;
    TEasyItem* pressItem_ = nullptr;
    // A plain press on a selected item of several: select it alone on release.
    bool deferredSelect_ = false;
    TEasyColumn* pressColumn_ = nullptr;
    int pressWidth_ = 0;
    // Drags out of the list and over it.
    TDragRunner dragRunner_;
    bool draggingOut_ = false;
    Qt::DropAction lastDragAction_ = Qt::IgnoreAction;
    TPoint dragPos_;
    std::unique_ptr<QTimer> dragScrollTimer_;
    // Hints.
    void scheduleHint(TEasyItem* item, TPoint windowPoint);
    std::unique_ptr<vcl::THintWindow> hintWindow_;
    std::unique_ptr<TEasyHintInfo> hintInfo_;
    TEasyItem* hintItem_ = nullptr;
};

} // namespace listview
