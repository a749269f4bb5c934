/*
 * Declares the objects the list keeps for each of its settings groups. All but two are built on
 * TEasyOwnedPersistent, which holds a back pointer to the list and marks the object as owned by
 * the program. Most settings are plain public fields with defaults. A value whose change must
 * trigger work, such as the header's height or visibility, goes through a setter instead. State
 * such as the focused, hot, dragged or edited item sits in private fields that TCustomEasyListview
 * reaches as a friend and that callers read through accessors. TEasyAlphaBlender and TEasyHintInfo
 * derive from rtl::TPersistent directly and carry no owner.
 */
#pragma once
// The list view's helpers that a program sets up through the list: the
// header, cell sizes per view style, background, and the managers of
// checking, dragging, editing, hot tracking, incremental search, scroll
// bars, selection and sorting, the alpha blender and the hint record. Each
// keeps its settings; the work runs in the list (easylistview.cpp and the
// files beside it), which the managers forward to.

#include "platform/listview/lvmodel.h"
#include "platform/vcl/cursors.h"

#include <QString>
#include <memory>

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomImageList;
class TFont;
class TPopupMenu;
} // namespace vcl

namespace listview {

class TCustomEasyListview;

class TEasyOwnedPersistent : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyOwnedPersistent, "TEasyOwnedPersistent", rtl::TPersistent)
public:
    // The list's own part: a script's Free of it is refused.
    explicit TEasyOwnedPersistent(TCustomEasyListview* owner) : owner_(owner) {
        setProgramOwned(true);
    }
    TCustomEasyListview* OwnerList() const noexcept { return owner_; }

protected:
    // Not owned, and set only in the constructor, with no setter here. It must point at a live
    // list, since the methods in lvmanagers.cpp use it unchecked.
    TCustomEasyListview* owner_;
};

// Drag and auto-scroll settings with no behaviour of their own; TEasyOLEDragManager inherits all
// of them.
class TEasyHeaderDragManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyHeaderDragManager, "TEasyHeaderDragManager", TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    bool AutoScroll = true;
    // A byte, so the range is 0 to 255.
    std::uint8_t AutoScrollAccelerator = 2;
    int AutoScrollDelay = 500;
    int AutoScrollMargin = 15;
    int AutoScrollTime = 50;
    vcl::TCursor DragCursor = vcl::crDrag;
    bool EnableDragImage = true;
    // A set of buttons, holding only the left button by default.
    TMouseButtonsEx MouseButton{TMouseButtonEx::mbeLeft};
    // On by default here; TEasyOLEDragManager turns it off in its constructor.
    bool Enabled = true;
};

// The drag of items (within the list, or to other programs) and the drop
// of outside data.
class TEasyOLEDragManager : public TEasyHeaderDragManager {
    KS_RTL_CLASS(TEasyOLEDragManager, "TEasyOLEDragManager", TEasyHeaderDragManager)
public:
    explicit TEasyOLEDragManager(TCustomEasyListview* owner) : TEasyHeaderDragManager(owner) {
        // Item dragging stays off until a program enables it, and InitializeDrag refuses while it
        // is off.
        Enabled = false;
    }
    // Starts a drag of the selected items from an item under the pointer;
    // false when the list refuses (not enabled, no item).
    bool InitializeDrag(TEasyItem* hitItem, TPoint windowPoint, TKeyStates keyState);
    void FinalizeDrag(TKeyStates keyState);
    // The window point passed to the last successful InitializeDrag.
    TPoint DragAnchorPt;
    TEasyItem* DragItem() const noexcept { return dragItem_; }
    bool DragTarget() const noexcept { return dragTarget_; }
    TEasyItem* DropTarget() const noexcept { return dropTarget_; }
    int DragImageHeight = 300;
    int DragImageWidth = 200;
    bool HilightDropTarget = true;

private:
    // As a friend, the list can write dropTarget_ and dragTarget_ directly.
    friend class TCustomEasyListview;
    // Set by InitializeDrag; FinalizeDrag clears it along with the two fields below.
    TEasyItem* dragItem_ = nullptr;
    TEasyItem* dropTarget_ = nullptr;
    bool dragTarget_ = false;
};

// Header row state. It owns the column collection, its font and its own drag settings, and answers
// column walks in index, position and visibility order. Height and visibility changes make the
// list relay out.
class TEasyHeader : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyHeader, "TEasyHeader", TEasyOwnedPersistent)
public:
    explicit TEasyHeader(TCustomEasyListview* owner);
    ~TEasyHeader() override;

    // The collection is owned by the header, so the pointer stays valid as long as the header
    // does.
    TEasyColumns* Columns() const noexcept { return columns_.get(); }
    TEasyColumn* FirstColumn() const;
    TEasyColumn* LastColumn() const;
    TEasyColumn* NextColumn(TEasyColumn* c) const;
    TEasyColumn* PrevColumn(TEasyColumn* c) const;
    TEasyColumn* FirstColumnByPosition() const;
    TEasyColumn* LastColumnByPosition() const;
    TEasyColumn* NextColumnByPosition(TEasyColumn* c) const;
    TEasyColumn* PrevColumnByPosition(TEasyColumn* c) const;
    TEasyColumn* FirstVisibleColumn() const;
    TEasyColumn* LastVisibleColumn() const;
    TEasyColumn* NextVisibleColumn(TEasyColumn* c) const;
    TEasyColumn* PrevVisibleColumn(TEasyColumn* c) const;
    TEasyColumn* FirstColumnInRect(TRect viewportRect) const;
    TEasyColumn* NextColumnInRect(TEasyColumn* c, TRect viewportRect) const;
    void ClickColumn(TEasyColumn* column);
    void Invalidate(bool immediate = false);
    void InvalidateColumn(TEasyColumn* column, bool immediate = false);
    void PaintTo(vcl::TCanvas* canvas, TRect r);
    void Rebuild(bool force = false);

    // Whether the header row shows in the current view.
    bool Showing() const;
    // Stored as given by SetDisplayRect; not derived from ViewRect here.
    TRect DisplayRect() const { return displayRect_; }
    void SetDisplayRect(TRect r) { displayRect_ = r; }
    bool MouseCaptured() const noexcept { return mouseCaptured_; }
    // Header row in viewport x and header y.
    TRect ViewRect() const;
    int ViewWidth() const;

    bool AutoSizeHeight = true;
    int AutoSizeHeightMargin = 8;
    vcl::TColor Color = vcl::clBtnFace;
    bool Draggable = true;
    bool FixedSingleColumn = false;
    bool ShowInAllViews = false;
    bool Sizeable = true;
    bool StreamColumns = true;
    vcl::TFont* Font() const noexcept { return font_.get(); }
    int Height() const noexcept { return height_; }
    void SetHeight(int h);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    // Not owned by the header.
    vcl::TCustomImageList* Images = nullptr;
    TEasyHeaderDragManager* DragManager() const noexcept { return drag_.get(); }

private:
    friend class TCustomEasyListview;
    // Built in the constructor with the header as its owner.
    std::unique_ptr<TEasyColumns> columns_;
    std::unique_ptr<vcl::TFont> font_;
    std::unique_ptr<TEasyHeaderDragManager> drag_;
    TRect displayRect_;
    // Defaults to 21; SetHeight keeps it at 0 or above.
    int height_ = 21;
    // Starts false, so Showing() stays false until SetVisible(true), whatever the view.
    bool visible_ = false;
    // Only read here; the list, as a friend, is what can change it.
    bool mouseCaptured_ = false;
};

// One view style's cell width and height. SetWidth and SetHeight both go through SetSize, keeping
// the other dimension unchanged.
class TEasyCellSize : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyCellSize, "TEasyCellSize", TEasyOwnedPersistent)
public:
    TEasyCellSize(TCustomEasyListview* owner, int w, int h)
        : TEasyOwnedPersistent(owner), width_(w), height_(h) {}
    void SetSize(int w, int h);
    int Width() const noexcept { return width_; }
    void SetWidth(int w) { SetSize(w, height_); }
    int Height() const noexcept { return height_; }
    void SetHeight(int h) { SetSize(width_, h); }
    bool AutoSize = false;

private:
    // No default initializer; the one constructor sets both.
    int width_, height_;
};

class TEasyCellSizes : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyCellSizes, "TEasyCellSizes", TEasyOwnedPersistent)
public:
    explicit TEasyCellSizes(TCustomEasyListview* owner);
    ~TEasyCellSizes() override;
    // Indexes sizes_ by the enum's integer value, so every TListStyle passed in must map into 0 to
    // kListStyleCount - 1.
    TEasyCellSize* ForStyle(TListStyle s) const { return sizes_[static_cast<int>(s)].get(); }
    TEasyCellSize* Icon() const { return ForStyle(TListStyle::lsIcon); }
    TEasyCellSize* SmallIcon() const { return ForStyle(TListStyle::lsSmallIcon); }
    TEasyCellSize* List() const { return ForStyle(TListStyle::lsList); }
    TEasyCellSize* Report() const { return ForStyle(TListStyle::lsReport); }
    TEasyCellSize* Thumbnail() const { return ForStyle(TListStyle::lsThumbnail); }
    TEasyCellSize* Tile() const { return ForStyle(TListStyle::lsTile); }
    TEasyCellSize* FilmStrip() const { return ForStyle(TListStyle::lsFilmStrip); }
    TEasyCellSize* Grid() const { return ForStyle(TListStyle::lsGrid); }

private:
    // One cell size per list style, filled by the constructor.
    std::unique_ptr<TEasyCellSize> sizes_[kListStyleCount];
};

// Background settings: caption, blend and offset options as plain fields, plus two owned bitmaps.
class TEasyBackgroundManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyBackgroundManager, "TEasyBackgroundManager", TEasyOwnedPersistent)
public:
    explicit TEasyBackgroundManager(TCustomEasyListview* owner);
    ~TEasyBackgroundManager() override;
    void PaintTo(vcl::TCanvas* canvas, TRect r, bool paintDefault);
    bool AlphaBlend = false;
    int BlendAlpha = 128;
    TBlendMode BlendMode = TBlendMode::bmConstantAlpha;
    QString Caption;
    vcl::TAlignment CaptionAlignment = vcl::TAlignment::taCenter;
    bool CaptionShow = false;
    bool CaptionShowOnlyWhenEmpty = true;
    bool CaptionSingleLine = true;
    TVertAlignment CaptionVertAlignment = TVertAlignment::vaCenter;
    bool Enabled = false;
    bool OffsetTrack = false;
    int OffsetX = 0;
    int OffsetY = 0;
    bool Tile = true;
    bool Transparent = false;
    vcl::TBitmap* Image() const noexcept { return image_.get(); }
    vcl::TBitmap* AlphaImage() const noexcept { return alphaImage_.get(); }

private:
    // Owned; the destructor is defined out of line, where vcl::TBitmap is complete.
    std::unique_ptr<vcl::TBitmap> image_, alphaImage_;
};

// Holds no state of its own. Checked state lives on the items, and every query rescans the list's
// groups, so Count and CheckedToArray cost time linear in the item count.
class TEasyCheckManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyCheckManager, "TEasyCheckManager", TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    TEasyItemArray CheckedToArray() const;
    void CheckAll();
    void CheckAllInGroup(TEasyGroup* group);
    TEasyItem* First() const;
    TEasyItem* FirstInGroup(TEasyGroup* group) const;
    TEasyItem* Next(TEasyItem* item) const;
    TEasyItem* NextInGroup(TEasyItem* item) const;
    void DeleteChecked();
    void UnCheckAll();
    void UnCheckAllInGroup(TEasyGroup* group);
    int Count() const;
};

// Forwards the start and end of an edit to the list, which as a friend can set editItem_ and
// editColumn_. BeginEdit is virtual, so a subclass may change how an edit starts.
class TEasyEditManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyEditManager, "TEasyEditManager", TEasyOwnedPersistent)
public:
    explicit TEasyEditManager(TCustomEasyListview* owner);
    ~TEasyEditManager() override;
    virtual void BeginEdit(TEasyItem* item, TEasyColumn* column);
    // Ends the edit, taking the text (Enter, focus loss) or not (Esc).
    void EndEdit(bool accept = true);
    // True exactly while editItem_ is non-null.
    bool Editing() const noexcept { return editItem_ != nullptr; }
    TEasyItem* EditItem() const noexcept { return editItem_; }
    // A column index; BeginEdit passes 0 when given no column.
    int EditColumn() const noexcept { return editColumn_; }
    // The text in the editor while editing (tests type into it).
    QString editText() const;
    void setEditText(const QString& s);
    int AutoEditDelayTime = 300;
    vcl::TColor Color = vcl::clWindow;
    bool Enabled = false;
    bool TabMoveFocus = false;
    vcl::TFont* Font() const noexcept { return font_.get(); }

private:
    friend class TCustomEasyListview;
    std::unique_ptr<vcl::TFont> font_;
    TEasyItem* editItem_ = nullptr;
    int editColumn_ = 0;
    QString text_;
};

// Hot-tracking settings, plus the item and group the list records as hot through its friend
// access.
class TEasyHotTrackManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyHotTrackManager, "TEasyHotTrackManager", TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    vcl::TColor Color = vcl::clHighlight;
    bool Enabled = false;
    vcl::TCursor Cursor = vcl::crHandPoint;
    // ItemTrack below defaults to the same pair of parts for items.
    THotTrackRectGroups GroupTrack{THotTrackRectGroup::htgIcon, THotTrackRectGroup::htgText};
    THotTrackRectItems ItemTrack{THotTrackRectItem::htiIcon, THotTrackRectItem::htiText};
    bool OnlyFocused = false;
    bool Underline = true;
    TEasyItem* HotItem() const noexcept { return hotItem_; }
    TEasyGroup* HotGroup() const noexcept { return hotGroup_; }

private:
    friend class TCustomEasyListview;
    TEasyItem* hotItem_ = nullptr;
    TEasyGroup* hotGroup_ = nullptr;
};

// Type-ahead search: the typed buffer, the time of the last key and the last hit, driven by
// HandleChar under the options below.
class TEasyIncrementalSearchManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyIncrementalSearchManager, "TEasyIncrementalSearchManager",
                 TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    // Virtual, so a subclass can extend the reset; ResetSearch calls it before dropping lastHit_.
    virtual void ClearSearch();
    void ResetSearch();
    // Adds a typed character and moves to the next match; true on a hit.
    bool HandleChar(QChar c, qint64 nowMs);
    // HandleChar sets it to timer running plus searching, and drops searching before it returns;
    // ClearSearch empties it.
    TIncrementalSearchStates State;
    // Forward walks NextItem from the start point and backward walks PrevItem; both wrap around
    // the list.
    TIncrementalSearchDir Direction = TIncrementalSearchDir::isdForward;
    bool Enabled = false;
    // With the default isiVisible, only items that TEasyGroups::shows accepts are tried.
    TIncrementalSearchItemType ItemType = TIncrementalSearchItemType::isiVisible;
    // In milliseconds, compared with the gap between the nowMs values of successive keys.
    int ResetTime = 2000;
    // The default starts each new buffer from the first item; issLastHit and issFocusedNode start
    // one past lastHit_ or the focused item.
    TIncrementalSearchStart StartType = TIncrementalSearchStart::issStartOver;
    QString buffer() const { return buffer_; }

private:
    QString buffer_;
    // The nowMs of the previous key, in whatever clock the caller uses.
    qint64 last_ = 0;
    // Not owned; set on each hit and cleared only by ResetSearch.
    TEasyItem* lastHit_ = nullptr;
    friend class TCustomEasyListview;
};

// Scroll offsets, view rectangle and bar visibility, with the list able to reach the private
// layout state as a friend.
class TEasyScrollbarManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyScrollbarManager, "TEasyScrollbarManager", TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    void ReCalculateScrollbars(bool redraw = true, bool force = false);
    void Scroll(int deltaX, int deltaY);
    void SetViewRect(TRect r, bool invalidateWindow = true);
    void ValidateOffsets(int& x, int& y) const;
    // The part of the view that the window shows, in viewport coordinates.
    TRect ViewableViewportRect() const;
    bool HorzBarVisible() const;
    bool VertBarVisible() const;
    // A fixed step of 20 per line.
    int Line() const noexcept { return 20; }
    int MaxOffsetX() const;
    int MaxOffsetY() const;
    int OffsetX() const noexcept { return offsetX_; }
    // Offsets change through these setters.
    void SetOffsetX(int x);
    int OffsetY() const noexcept { return offsetY_; }
    void SetOffsetY(int y);
    bool Rebuilding() const noexcept { return rebuilding_; }
    int ViewHeight() const { return ViewRect().Height(); }
    int ViewWidth() const { return ViewRect().Width(); }
    TRect ViewRect() const;
    bool HorzEnabled = true;
    bool SnapHorzView = true;
    bool VertEnabled = true;

private:
    friend class TCustomEasyListview;
    int offsetX_ = 0, offsetY_ = 0;
    bool rebuilding_ = false;
    // Which bars the last layout needed.
    mutable bool vbar_ = false, hbar_ = false;
};

// Selection and focus state plus selection painting options. TEasyItem is a friend, so items can
// update count_ and focused_ directly. Bulk changes go through the Inc/Dec bracket.
class TEasySelectionManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasySelectionManager, "TEasySelectionManager", TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    TEasyItemArray SelectedToArray() const;
    void ClearAll();
    void ClearAllExcept(TEasyItem* item);
    TEasyItem* First() const;
    TEasyItem* FirstInGroup(TEasyGroup* group) const;
    void FocusFirst();
    void DecMultiChangeCount();
    void DeleteSelected(bool selectPrevItem = false);
    void GroupSelectBeginUpdate();
    void GroupSelectEndUpdate();
    // Raises the nesting depth; pair each call with DecMultiChangeCount.
    void IncMultiChangeCount();
    void InvalidateVisibleSelected(bool validateWindow = false);
    void Invert();
    TEasyItem* Next(TEasyItem* item) const;
    TEasyItem* NextInGroup(TEasyGroup* group, TEasyItem* item) const;
    void SelectAll();
    void SelectFirst();
    void SelectGroupItems(TEasyGroup* group, bool clearOtherItems);
    void SelectRange(TEasyItem* from, TEasyItem* to, bool rectSelect, bool clearFirst);
    void SelectRect(TRect viewportSelRect, bool clearFirst);

    // Set by an incremental search hit, together with the selection and focus.
    TEasyItem* AnchorItem = nullptr;
    int Count() const noexcept { return count_; }
    // Set when a header click sorts by an auto-sorting column.
    TEasyColumn* FocusedColumn = nullptr;
    TEasyItem* FocusedItem() const noexcept { return focused_; }
    void SetFocusedItem(TEasyItem* item);
    TEasyGroup* FocusedGroup = nullptr;
    bool Selecting() const noexcept { return selecting_; }
    // The rubber band while dragging one, in viewport coordinates.
    TRect rubberBand() const noexcept { return band_; }

    bool AlphaBlend = false;
    bool AlphaBlendSelRect = false;
    bool AutoScroll = true;
    std::uint8_t AutoScrollAccelerator = 2;
    int AutoScrollDelay = 500;
    int AutoScrollMargin = 15;
    int AutoScrollTime = 50;
    std::uint8_t BlendAlphaImage = 128;
    std::uint8_t BlendAlphaSelRect = 70;
    std::uint8_t BlendAlphaTextRect = 128;
    vcl::TColor BlendColorSelRect = vcl::clHighlight;
    bool BlendIcon = true;
    bool BlurAlphaBkGnd = false;
    vcl::TColor BorderColor = vcl::clHighlight;
    vcl::TColor BorderColorSelRect = vcl::clHighlight;
    vcl::TColor Color = vcl::clHighlight;
    bool Enabled = true;
    bool EnableDragSelect = false;
    bool ForceDefaultBlend = false;
    bool FullCellPaint = false;
    bool FullItemPaint = false;
    bool FullRowSelect = false;
    bool Gradient = false;
    vcl::TColor GradientColorBottom = vcl::clHighlight;
    vcl::TColor GradientColorTop = vcl::clHighlight;
    bool GroupSelections = false;
    vcl::TColor InactiveBorderColor = vcl::clInactiveBorder;
    vcl::TColor InactiveColor = vcl::clBtnFace;
    vcl::TColor InactiveTextColor = vcl::clBtnText;
    TMouseButtonsEx MouseButton{TMouseButtonEx::mbeLeft, TMouseButtonEx::mbeRight};
    TMouseButtonsEx MouseButtonSelRect{TMouseButtonEx::mbeLeft, TMouseButtonEx::mbeRight};
    // Off by default, which makes Invert and SelectAll do nothing and limits SelectGroupItems to
    // one item.
    bool MultiSelect = false;
    bool PopupMode = false;
    bool RectSelect = false;
    bool ResizeGroupOnFocus = false;
    bool RoundRect = false;
    std::uint8_t RoundRectRadius = 4;
    vcl::TColor TextColor = vcl::clHighlightText;
    bool UseFocusRect = true;

private:
    friend class TCustomEasyListview;
    friend class TEasyItem;
    TEasyItem* focused_ = nullptr;
    // Number of selected items. SelectedToArray, First and ClearAllExcept trust it and skip their
    // scans when it is zero.
    int count_ = 0;
    // Nesting depth of Inc/Dec brackets; changedInMulti_ records whether a change happened inside
    // them.
    int multiChange_ = 0;
    bool changedInMulti_ = false;
    bool selecting_ = false;
    TRect band_;
    TPoint bandStart_;
    // The selection as it was when a Ctrl rubber band started.
    std::vector<TEasyItem*> bandBase_;
};

// Sort settings plus an update counter that BeginUpdate and EndUpdate raise and lower.
class TEasySortManager : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasySortManager, "TEasySortManager", TEasyOwnedPersistent)
public:
    using TEasyOwnedPersistent::TEasyOwnedPersistent;
    void BeginUpdate() { ++update_; }
    void EndUpdate();
    // Puts items into groups by their group key of the column (AutoRegroup).
    virtual void ReGroup(TEasyColumn* column);
    void SortAll(bool force = false);
    TSortAlgorithm Algorithm = TSortAlgorithm::saQuickSort;
    bool AutoRegroup = false;
    bool AutoSort = false;
    bool LockoutSort = false;

private:
    // Nesting depth: raised by BeginUpdate, lowered by EndUpdate.
    int update_ = 0;
};

// The blender that drawing handlers get is made for the one call (see
// CallBlender in lvpaint.cpp): a reference kept past it goes stale.
class TEasyAlphaBlender : public rtl::TPersistent {
    // No fields of its own: each method takes the list and canvas it works on as parameters.
    KS_RTL_CLASS(TEasyAlphaBlender, "TEasyAlphaBlender", rtl::TPersistent)
public:
    // Fills rect with colour at alpha (0..255) over what is painted.
    virtual void BasicBlend(TCustomEasyListview* list, vcl::TCanvas* canvas, TRect viewportRect,
                            vcl::TColor color, std::uint8_t alpha, bool useScrollPosition);
    // Blends the selection colour of obj's state over rect.
    virtual void Blend(TCustomEasyListview* list, rtl::TObject* obj, vcl::TCanvas* canvas,
                       TRect viewportRect, vcl::TBitmap* image);
    // Out parameters: the alpha and colour to use for obj, and whether to blend at all.
    void GetBlendParams(TCustomEasyListview* list, rtl::TObject* obj, std::uint8_t& blendAlpha,
                        vcl::TColor& blendColor, bool& doBlend);
};

// The hint's description. Handlers get a copy made for their call (a
// reference kept past it goes stale); what they change is copied back.
class TEasyHintInfo : public rtl::TPersistent {
    // Plain data with defaults, filled in or adjusted by hint handlers.
    KS_RTL_CLASS(TEasyHintInfo, "TEasyHintInfo", rtl::TPersistent)
public:
    // Not owned by the record.
    vcl::TCanvas* Canvas = nullptr;
    vcl::TColor Color = vcl::clInfoBk;
    TPoint CursorPos;
    TRect Bounds;
    int HideTimeout = 2500;
    THintType HintType = THintType::htText;
    int MaxWidth = 300;
    int ReshowTimeout = 0;
    QString Text;
    TPoint WindowPos;
};

} // namespace listview
