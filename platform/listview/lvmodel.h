#pragma once
// The list view's object model: items (stored, or virtual ones that ask
// the list's events for their texts), groups that hold them, columns and
// the header, and the collections a program walks: the items of one group
// (TEasyItems), all items across groups (TEasyGlobalItems), the groups
// (TEasyGroups, with every walk and move the list offers) and the columns.
// Elements belong to their collections and the collections to the list;
// nothing here is freed by its user.
//
// Items, groups and columns and the collections that own them share this
// file pair: none of them works without the others.

#include "platform/listview/lvtypes.h"
#include "platform/rtl/persistent.h"
#include "platform/vcl/color.h"

#include <QString>
#include <memory>
#include <vector>

namespace vcl {
class TCanvas;
class TFont;
class TPopupMenu;
} // namespace vcl

namespace listview {

class TCustomEasyListview;
class TEasyItems;
class TEasyGroups;
class TEasyColumns;
class TEasyHeader;
struct RequestToken;

// Raised for an index out of range (the message names the index).
class EListViewError : public std::exception {
public:
    explicit EListViewError(QString message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return "list view error"; }
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// One item. Texts per column, images per column and kind, tile detail
// lines and group keys are asked through virtual members: a stored item
// keeps them, a virtual item asks the list's events.
class TEasyItem : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyItem, "TEasyItem", rtl::TPersistent)
public:
    explicit TEasyItem(TEasyItems* owner);
    ~TEasyItem() override;

    virtual QString GetCaption(int column) const = 0;
    virtual void SetCaption(int column, const QString& text) = 0;
    virtual int GetImageIndex(int column, TImageKind kind) const = 0;
    virtual void SetImageIndex(int column, TImageKind kind, int index) = 0;
    virtual int GetDetail(int line) const = 0;
    virtual void SetDetail(int line, int value) = 0;
    virtual int GetDetailCount() const = 0;
    virtual void SetDetailCount(int count) = 0;
    virtual std::uint32_t GetGroupKey(int column) const = 0;
    virtual void SetGroupKey(int column, std::uint32_t key) = 0;

    QString Caption() const { return GetCaption(0); }
    void SetCaption(const QString& text) { SetCaption(0, text); }
    QString Captions(int column) const { return GetCaption(column); }
    int ImageIndex() const { return GetImageIndex(0, TImageKind::ikNormal); }
    void SetImageIndex(int index) { SetImageIndex(0, TImageKind::ikNormal, index); }
    int ImageOverlayIndex() const { return GetImageIndex(0, TImageKind::ikOverlay); }
    void SetImageOverlayIndex(int i) { SetImageIndex(0, TImageKind::ikOverlay, i); }
    int StateImageIndex() const { return GetImageIndex(0, TImageKind::ikState); }
    void SetStateImageIndex(int i) { SetImageIndex(0, TImageKind::ikState, i); }
    int DetailCount() const { return GetDetailCount(); }

    // States. Setting one that the list guards (selection, focus, check,
    // enabled, visible) asks the list's "changing" event first, which may
    // refuse, and raises the "changed" event after.
    bool Selected() const noexcept { return selected_; }
    void SetSelected(bool v);
    bool Focused() const noexcept { return focused_; }
    void SetFocused(bool v);
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    bool Cut() const noexcept { return cut_; }
    void SetCut(bool v);
    bool Ghosted() const noexcept { return ghosted_; }
    void SetGhosted(bool v);
    bool Hilighted() const noexcept { return hilighted_; }
    void SetHilighted(bool v);
    bool Bold() const noexcept { return bold_; }
    void SetBold(bool v);
    bool Initialized() const noexcept { return initialized_; }
    void SetInitialized(bool v);
    bool HotTracking(TPoint viewportPoint) const;

    TCheckType CheckType() const noexcept { return checkType_; }
    void SetCheckType(TCheckType t);
    vcl::TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(vcl::TAlignment a) { alignment_ = a; }
    TVertAlignment VertAlignment() const noexcept { return vertAlignment_; }
    void SetVertAlignment(TVertAlignment a) { vertAlignment_ = a; }
    int Border() const noexcept { return border_; }
    void SetBorder(int v) { border_ = v; }
    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor c) { borderColor_ = c; }
    int CaptionIndent() const noexcept { return captionIndent_; }
    void SetCaptionIndent(int v) { captionIndent_ = v; }
    int CheckIndent() const noexcept { return checkIndent_; }
    void SetCheckIndent(int v) { checkIndent_ = v; }
    int CheckSize() const noexcept { return checkSize_; }
    void SetCheckSize(int v) { checkSize_ = v; }
    int ImageIndent() const noexcept { return imageIndent_; }
    void SetImageIndent(int v) { imageIndent_ = v; }
    rtl::TObject* Data() const noexcept { return data_; }
    void SetData(rtl::TObject* d) { data_ = d; }
    int Tag() const noexcept { return tag_; }
    void SetTag(int t) { tag_ = t; }

    // Position in the owning group's items.
    int Index() const noexcept { return index_; }
    // Position among the items that show (visible, in a visible, expanded
    // group), over all groups; -1 when it does not show.
    int VisibleIndex() const;
    int VisibleIndexInGroup() const;
    // Its cell in the grid of its group (column and row of the layout).
    int ColumnPos() const;
    int RowPos() const;
    TEasyItems* OwnerItems() const noexcept { return owner_; }
    TEasyGroup* OwnerGroup() const;
    TCustomEasyListview* OwnerListView() const;

    // The cell in viewport coordinates (empty when the item does not show).
    TRect ViewRect() const;
    void ItemRectArray(TEasyColumn* column, vcl::TCanvas* canvas, TRectArrayObject& rects) const;
    bool HitTestAt(TPoint viewportPoint, TItemHitTestInfoSet& hitInfo) const;
    void Edit(TEasyColumn* column = nullptr);
    virtual void Paint(vcl::TCanvas* canvas, TRect viewportClipRect, TEasyColumn* column,
                       bool forceSelectionRectDraw);
    void MakeVisible(TMakeVisiblePos pos = TMakeVisiblePos::mvAuto);
    void Invalidate(bool immediate = false);

    // The token a thread request holds to learn whether this item still
    // lives and whether the request is still current.
    std::shared_ptr<RequestToken> requestToken();
    // Outdates every request made for this item so far.
    void outdateRequests();

private:
    friend class TEasyItems;
    friend class TEasyGroups;
    friend class TEasyGroup;
    friend class TEasyGlobalItems;
    friend class TCustomEasyListview;
    TEasyItems* owner_;
    int index_ = 0;
    int visibleInGroup_ = -1; // set by the layout pass
    rtl::TObject* data_ = nullptr;
    int tag_ = 0;
    bool selected_ = false, focused_ = false, checked_ = false, enabled_ = true, visible_ = true;
    bool cut_ = false, ghosted_ = false, hilighted_ = false, bold_ = false, initialized_ = false;
    TCheckType checkType_ = TCheckType::ctNone;
    vcl::TAlignment alignment_ = vcl::TAlignment::taLeftJustify;
    TVertAlignment vertAlignment_ = TVertAlignment::vaCenter;
    int border_ = 4;
    vcl::TColor borderColor_ = vcl::clHighlight;
    int captionIndent_ = 2, checkIndent_ = 2, checkSize_ = 13, imageIndent_ = 2;
    std::shared_ptr<RequestToken> token_;
};

// An item that keeps its texts, images, detail lines and group keys.
class TEasyItemStored : public TEasyItem {
    KS_RTL_CLASS(TEasyItemStored, "TEasyItemStored", TEasyItem)
public:
    using TEasyItem::SetCaption;
    using TEasyItem::SetImageIndex;
    using TEasyItem::TEasyItem;
    QString GetCaption(int column) const override;
    void SetCaption(int column, const QString& text) override;
    int GetImageIndex(int column, TImageKind kind) const override;
    void SetImageIndex(int column, TImageKind kind, int index) override;
    int GetDetail(int line) const override;
    void SetDetail(int line, int value) override;
    int GetDetailCount() const override { return detailCount_; }
    void SetDetailCount(int count) override;
    std::uint32_t GetGroupKey(int column) const override;
    void SetGroupKey(int column, std::uint32_t key) override;

private:
    std::vector<QString> captions_;
    std::vector<int> images_[3];
    std::vector<int> details_;
    std::vector<std::uint32_t> keys_;
    int detailCount_ = 1;
};

// An item that keeps nothing: texts, images, details and keys come from
// the list's OnItemGet... events and go to its OnItemSet... events.
class TEasyItemVirtual : public TEasyItem {
    KS_RTL_CLASS(TEasyItemVirtual, "TEasyItemVirtual", TEasyItem)
public:
    using TEasyItem::SetCaption;
    using TEasyItem::SetImageIndex;
    using TEasyItem::TEasyItem;
    QString GetCaption(int column) const override;
    void SetCaption(int column, const QString& text) override;
    int GetImageIndex(int column, TImageKind kind) const override;
    void SetImageIndex(int column, TImageKind kind, int index) override;
    int GetDetail(int line) const override;
    void SetDetail(int line, int value) override;
    int GetDetailCount() const override;
    void SetDetailCount(int) override {}
    std::uint32_t GetGroupKey(int column) const override;
    void SetGroupKey(int column, std::uint32_t key) override;
};

// Makes the items of a collection (stored by default; a list may make
// its own item class).
using ItemFactory = std::unique_ptr<TEasyItem> (*)(TEasyItems* owner);

// The items of one group.
class TEasyItems : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyItems, "TEasyItems", rtl::TPersistent)
public:
    TEasyItems(TCustomEasyListview* owner, TEasyGroup* ownerGroup);
    ~TEasyItems() override;

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TEasyItem* Items(int index) const;
    TEasyItem* operator[](int index) const { return Items(index); }
    TEasyItem* Add(rtl::TObject* data = nullptr);
    TEasyItem* Insert(int index, rtl::TObject* data = nullptr);
    // Adds an item the caller made (its owner must be this collection).
    TEasyItem* AddItem(std::unique_ptr<TEasyItem> item);
    TEasyItem* InsertItem(int index, std::unique_ptr<TEasyItem> item);
    void Delete(int index);
    void Clear();
    void Exchange(int index1, int index2);
    int IndexOf(const TEasyItem* item) const;
    void MakeAllVisible();
    void ReIndexItems(bool force = false);
    TEasyItem* FirstVisible() const;
    TEasyItem* LastVisible() const;
    TEasyItem* NextVisible(TEasyItem* item) const;
    TEasyItem* PrevVisible(TEasyItem* item) const;
    void BeginUpdate(bool reIndex = true);
    void EndUpdate(bool invalidate = true);
    int VisibleCount() const;
    bool ReIndexDisable() const noexcept { return reIndexDisable_; }
    void SetReIndexDisable(bool v);
    int Tag() const noexcept { return tag_; }
    void SetTag(int t) { tag_ = t; }
    TEasyGroup* OwnerGroup() const noexcept { return ownerGroup_; }
    TCustomEasyListview* OwnerList() const noexcept { return owner_; }

    // Takes an item out without freeing it (moves between groups).
    std::unique_ptr<TEasyItem> take(int index);
    const std::vector<std::unique_ptr<TEasyItem>>& all() const noexcept { return items_; }
    std::vector<std::unique_ptr<TEasyItem>>& allMutable() noexcept { return items_; }

private:
    friend class TEasyGroups;
    void reindexFrom(int index);
    void freeItem(std::unique_ptr<TEasyItem> item);
    TCustomEasyListview* owner_;
    TEasyGroup* ownerGroup_;
    std::vector<std::unique_ptr<TEasyItem>> items_;
    bool reIndexDisable_ = false;
    int tag_ = 0;
};

// One group: a band with a caption, and its items.
class TEasyGroup : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyGroup, "TEasyGroup", rtl::TPersistent)
public:
    explicit TEasyGroup(TEasyGroups* owner);
    ~TEasyGroup() override;

    QString Caption() const;
    void SetCaption(const QString& text);
    bool Bold() const noexcept { return bold_; }
    void SetBold(bool v) { bold_ = v; }
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    bool Cut() const noexcept { return cut_; }
    void SetCut(bool v) { cut_ = v; }
    rtl::TObject* Data() const noexcept { return data_; }
    void SetData(rtl::TObject* d) { data_ = d; }
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Expanded() const noexcept { return expanded_; }
    void SetExpanded(bool v);
    bool Focused() const noexcept { return focused_; }
    void SetFocused(bool v) { focused_ = v; }
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int v);
    int ImageOverlayIndex() const noexcept { return imageOverlayIndex_; }
    void SetImageOverlayIndex(int v) { imageOverlayIndex_ = v; }
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    int Tag() const noexcept { return tag_; }
    void SetTag(int t) { tag_ = t; }
    std::uint32_t Key() const noexcept { return key_; }
    void SetKey(std::uint32_t k) { key_ = k; }

    int Index() const noexcept { return index_; }
    TEasyItem* Item(int index) const { return items_->Items(index); }
    int ItemCount() const noexcept { return items_->Count(); }
    TEasyItems* Items() const noexcept { return items_.get(); }
    // The items that show, in order (valid after the layout pass).
    int VisibleCount() const;
    TCustomEasyListview* OwnerListView() const;
    TEasyGroups* OwnerGroups() const noexcept { return owner_; }

    // Whole group, band, margins and the items' area in viewport coordinates.
    TRect BoundsRectBkGnd() const;
    TRect BoundsRectTopMargin() const;
    TRect BoundsRectBottomMargin() const;
    TRect BoundsRectLeftMargin() const;
    TRect BoundsRectRightMargin() const;
    TRect ClientRect() const;
    bool HitTestAt(TPoint viewportPoint, TGroupHitTestInfoSet& hitInfo) const;
    TEasyItem* ItemByPoint(TPoint viewportPoint) const;
    void Paint(TGroupMarginEdge edge, TRect objRect, vcl::TCanvas* canvas);
    void Rebuild(TEasyGroup* prevGroup, int& nextVisibleItemIndex);
    virtual void Invalidate(bool immediate = false);

    // The items that show (visible), filled by the layout pass.
    const std::vector<TEasyItem*>& visibleItems() const noexcept { return visibleItems_; }

private:
    friend class TEasyGroups;
    friend class TEasyItem;
    friend class TCustomEasyListview;
    TEasyGroups* owner_;
    std::unique_ptr<TEasyItems> items_;
    QString caption_;
    rtl::TObject* data_ = nullptr;
    int index_ = 0, tag_ = 0, imageIndex_ = -1, imageOverlayIndex_ = -1;
    std::uint32_t key_ = 0;
    bool bold_ = false, checked_ = false, cut_ = false, enabled_ = true, expanded_ = true;
    bool focused_ = false, visible_ = true;
    // Layout, set by the layout pass.
    std::vector<TEasyItem*> visibleItems_;
    int firstVisibleIndex_ = 0; // VisibleIndex of visibleItems_[0]
    TRect bounds_;              // whole group with margins
    TRect client_;              // the items' area
    int perLine_ = 1;           // cells per row (vertical styles) or per column
};

// The groups of the list, with the walks over groups and items.
class TEasyGroups : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyGroups, "TEasyGroups", rtl::TPersistent)
public:
    explicit TEasyGroups(TCustomEasyListview* owner);
    ~TEasyGroups() override;

    int Count() const noexcept { return static_cast<int>(groups_.size()); }
    TEasyGroup* Groups(int index) const;
    TEasyGroup* operator[](int index) const { return Groups(index); }
    TEasyGroup* Add(int tag = 0);
    TEasyGroup* Insert(int index, int tag = 0);
    void Clear();
    void DeleteGroup(TEasyGroup* group);
    void DeleteItem(TEasyItem* item);
    void DeleteItems(const TEasyItemArray& items);
    void CollapseAll();
    void ExpandAll();
    bool CanMoveDown() const;
    bool CanMoveUp() const;
    bool MoveDown();
    bool MoveUp();
    void MoveItem(TEasyItem* item, TEasyGroup* newGroup);
    void MoveGroupEx(TEasyGroup* group, int fromIndex, int toIndex);
    void MoveGroup(int fromIndex, int toIndex);
    // Moves a whole group to another position among the groups.
    void MoveGroupTo(TEasyGroup* group, int toIndex);

    TEasyGroup* FirstGroup() const;
    TEasyGroup* LastGroup() const;
    TEasyGroup* NextGroup(TEasyGroup* group) const;
    TEasyGroup* PrevGroup(TEasyGroup* group) const;
    TEasyGroup* FirstVisibleGroup() const;
    TEasyGroup* LastVisibleGroup() const;
    TEasyGroup* NextVisibleGroup(TEasyGroup* group) const;
    TEasyGroup* PrevVisibleGroup(TEasyGroup* group) const;
    TEasyGroup* NextVisibleGroupWithVisibleItems(TEasyGroup* group) const;
    TEasyGroup* PrevVisibleGroupWithVisibleItems(TEasyGroup* group) const;
    TEasyGroup* FirstGroupInRect(TRect viewportRect) const;
    TEasyGroup* NextGroupInRect(TEasyGroup* group, TRect viewportRect) const;
    TEasyGroup* GroupByPoint(TPoint viewportPoint) const;

    TEasyItem* FirstInGroup(TEasyGroup* group) const;
    TEasyItem* LastInGroup(TEasyGroup* group) const;
    TEasyItem* NextInGroup(TEasyGroup* group, TEasyItem* item) const;
    TEasyItem* PrevInGroup(TEasyGroup* group, TEasyItem* item) const;
    TEasyItem* FirstVisibleInGroup(TEasyGroup* group) const;
    TEasyItem* LastVisibleInGroup(TEasyGroup* group) const;
    TEasyItem* NextVisibleInGroup(TEasyGroup* group, TEasyItem* item) const;
    TEasyItem* PrevVisibleInGroup(TEasyGroup* group, TEasyItem* item) const;

    TEasyItem* FirstItem() const;
    TEasyItem* LastItem() const;
    TEasyItem* NextItem(TEasyItem* item) const;
    TEasyItem* PrevItem(TEasyItem* item) const;
    TEasyItem* FirstVisibleItem() const;
    TEasyItem* LastVisibleItem() const;
    TEasyItem* NextVisibleItem(TEasyItem* item) const;
    TEasyItem* PrevVisibleItem(TEasyItem* item) const;
    TEasyItem* FirstInitializedItem() const;
    TEasyItem* LastInitializedItem() const;
    TEasyItem* NextInitializedItem(TEasyItem* item) const;
    TEasyItem* PrevInitializedItem(TEasyItem* item) const;
    TEasyItem* NextEditableItem(TEasyItem* item) const;
    TEasyItem* PrevEditableItem(TEasyItem* item) const;
    TEasyItem* FirstItemInRect(TRect viewportRect) const;
    TEasyItem* NextItemInRect(TEasyItem* item, TRect viewportRect) const;
    TEasyItem* ItemByPoint(TPoint viewportPoint) const;

    int ItemCount() const;
    int VisibleItemCount() const;
    // Lays the groups out again (also on its own when next asked, after a
    // change of structure).
    virtual void Rebuild(bool force = false);
    TRect ViewRect() const;
    bool StreamGroups() const noexcept { return streamGroups_; }
    void SetStreamGroups(bool v) { streamGroups_ = v; }
    int CellWidth() const;
    void SetCellWidth(int w);
    int CellHeight() const;
    void SetCellHeight(int h);
    TCustomEasyListview* OwnerList() const noexcept { return owner_; }

    // Whether an item shows: visible, in a visible and expanded group.
    static bool shows(const TEasyItem* item);
    void reindexGroups();

private:
    friend class TCustomEasyListview;
    TEasyItem* walk(TEasyItem* from, bool forward, bool (*accept)(const TEasyItem*)) const;
    TEasyItem* firstOf(bool forward, bool (*accept)(const TEasyItem*)) const;
    TCustomEasyListview* owner_;
    std::vector<std::unique_ptr<TEasyGroup>> groups_;
    bool streamGroups_ = true;
};

// All items of the list across its groups, by a running index.
class TEasyGlobalItems : public rtl::TObject {
    KS_RTL_CLASS(TEasyGlobalItems, "TEasyGlobalItems", rtl::TObject)
public:
    explicit TEasyGlobalItems(TCustomEasyListview* owner) : owner_(owner) {}

    int Count() const;
    TEasyItem* Items(int index) const;
    TEasyItem* operator[](int index) const { return Items(index); }
    // Adds to the last group (the list's first group is made when there is
    // none).
    TEasyItem* Add(int tag = 0);
    TEasyItem* Insert(int index, int tag = 0);
    int IndexOf(const TEasyItem* item) const;
    void Clear();
    void Delete(int index, bool reIndex = true);
    void Exchange(int index1, int index2);
    void SetReIndexDisable(bool v);
    TCustomEasyListview* OwnerList() const noexcept { return owner_; }

private:
    // The group and the index in it of a running index (Count: at the end
    // of the last group).
    std::pair<TEasyGroup*, int> locate(int index, bool forInsert) const;
    TCustomEasyListview* owner_;
};

class TEasyColumn;

class TEasyColumnDropDownButton : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyColumnDropDownButton, "TEasyColumnDropDownButton", rtl::TPersistent)
public:
    explicit TEasyColumnDropDownButton(TEasyColumn* owner) : owner_(owner) {}
    TColumnDropDownButtonStates State() const noexcept { return state_; }
    void SetState(TColumnDropDownButtonStates s) { state_ = s; }
    TEasyColumn* Owner() const noexcept { return owner_; }
    bool AlwaysShow() const noexcept { return alwaysShow_; }
    void SetAlwaysShow(bool v) { alwaysShow_ = v; }
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    vcl::TPopupMenu* Menu() const noexcept { return menu_; }
    void SetMenu(vcl::TPopupMenu* m) { menu_ = m; }
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v) { visible_ = v; }

private:
    TEasyColumn* owner_;
    TColumnDropDownButtonStates state_;
    bool alwaysShow_ = false, enabled_ = true, visible_ = false;
    vcl::TPopupMenu* menu_ = nullptr;
};

class TEasyColumn : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyColumn, "TEasyColumn", rtl::TPersistent)
public:
    explicit TEasyColumn(TEasyColumns* owner);
    ~TEasyColumn() override;

    vcl::TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(vcl::TAlignment a) { alignment_ = a; }
    bool AutoSizeOnDblClk() const noexcept { return autoSizeOnDblClk_; }
    void SetAutoSizeOnDblClk(bool v) { autoSizeOnDblClk_ = v; }
    bool AutoSortOnClick() const noexcept { return autoSortOnClick_; }
    void SetAutoSortOnClick(bool v) { autoSortOnClick_ = v; }
    bool AutoSpring() const noexcept { return autoSpring_; }
    void SetAutoSpring(bool v) { autoSpring_ = v; }
    bool AutoToggleSortGlyph() const noexcept { return autoToggleSortGlyph_; }
    void SetAutoToggleSortGlyph(bool v) { autoToggleSortGlyph_ = v; }
    vcl::TColor BkGndColor() const noexcept { return bkGndColor_; }
    void SetBkGndColor(vcl::TColor c) { bkGndColor_ = c; }
    bool Bold() const noexcept { return bold_; }
    void SetBold(bool v) { bold_ = v; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    // The text of the column's cell in the list's footer.
    QString FooterCaption() const { return footerCaption_; }
    void SetFooterCaption(const QString& text);
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool v);
    bool Clickable() const noexcept { return clickable_; }
    void SetClickable(bool v) { clickable_ = v; }
    bool Clicking() const noexcept { return clicking_; }
    void SetClicking(bool v) { clicking_ = v; }
    TEasyColumnDropDownButton* DropDownButton() const noexcept { return button_.get(); }
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int v);
    int ImageOverlayIndex() const noexcept { return imageOverlayIndex_; }
    void SetImageOverlayIndex(int v) { imageOverlayIndex_ = v; }
    // Left-to-right place among the columns (a header drag changes it).
    int Position() const noexcept { return position_; }
    void SetPosition(int p);
    bool Selected() const noexcept { return selected_; }
    void SetSelected(bool v);
    TSortDirection SortDirection() const noexcept { return sortDirection_; }
    void SetSortDirection(TSortDirection d);
    int Tag() const noexcept { return tag_; }
    void SetTag(int t) { tag_ = t; }
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    int Width() const noexcept { return width_; }
    void SetWidth(int w);
    int Index() const noexcept { return index_; }
    TEasyColumns* OwnerColumns() const noexcept { return owner_; }
    TEasyHeader* OwnerHeader() const;
    TCustomEasyListview* OwnerListView() const;

    void AutoSizeToFit();
    bool HitTestAt(TPoint viewportPoint, TColumnHitTestInfoSet& hitInfo) const;
    bool PaintMouseHovering() const;
    // Paints the column's cell of the header or of the footer on canvas
    // (window coordinates); without a canvas, marks it for repainting.
    void Paint(vcl::TCanvas* canvas, THeaderType headerType);
    // The column's cell in the header row, in header coordinates (x as in
    // the viewport, y from the header's top).
    TRect DisplayRect() const;

private:
    friend class TEasyColumns;
    friend class TEasyHeader;
    TEasyColumns* owner_;
    std::unique_ptr<TEasyColumnDropDownButton> button_;
    QString caption_, footerCaption_;
    vcl::TAlignment alignment_ = vcl::TAlignment::taLeftJustify;
    vcl::TColor bkGndColor_ = vcl::clWindow;
    int index_ = 0, position_ = 0, width_ = 50, tag_ = 0, imageIndex_ = -1, imageOverlayIndex_ = -1;
    TSortDirection sortDirection_ = TSortDirection::sdNone;
    bool autoSizeOnDblClk_ = true, autoSortOnClick_ = false, autoSpring_ = false;
    bool autoToggleSortGlyph_ = true, bold_ = false, checked_ = false, clickable_ = true;
    bool clicking_ = false, enabled_ = true, selected_ = false, visible_ = true;
};

class TEasyColumns : public rtl::TPersistent {
    KS_RTL_CLASS(TEasyColumns, "TEasyColumns", rtl::TPersistent)
public:
    explicit TEasyColumns(TEasyHeader* owner);
    ~TEasyColumns() override;
    int Count() const noexcept { return static_cast<int>(columns_.size()); }
    TEasyColumn* Columns(int index) const;
    TEasyColumn* operator[](int index) const { return Columns(index); }
    TEasyColumn* Add(int tag = 0);
    TEasyColumn* Insert(int index, int tag = 0);
    void Delete(int index);
    void Clear();
    TEasyColumn* ColumnByPoint(TPoint viewportPoint) const;
    TEasyHeader* OwnerHeader() const noexcept { return owner_; }
    TCustomEasyListview* OwnerList() const;
    // The columns in position order.
    std::vector<TEasyColumn*> byPosition() const;
    void reindex();

private:
    friend class TEasyColumn;
    TEasyHeader* owner_;
    std::vector<std::unique_ptr<TEasyColumn>> columns_;
};

} // namespace listview
