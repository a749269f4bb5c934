#pragma once
// The header of a virtual tree: its columns (caption, hint, width with
// limits, position, visibility, options), the main column that holds the
// tree lines, the sort column and direction, and the options that let the
// user resize columns, drag them to other places, click them (to sort, with
// hoHeaderClickAutoSort) and show or hide them from a pop-up menu. The tree
// paints the header along its top and handles the mouse over it.

#include "platform/rtl/object.h"
#include "platform/vcl/types.h"

#include <QString>
#include <memory>
#include <vector>

namespace rtl {
class TComponent;
}
namespace vcl {
class TCanvas;
class TPopupMenu;
} // namespace vcl

namespace vtree {

class TBaseVirtualTree;
class TVTHeader;
using TColumnIndex = int;

enum class TVTColumnOption : std::uint8_t {
    coAllowClick,
    coDraggable,
    coEnabled,
    coParentBidiMode,
    coParentColor,
    coResizable,
    coShowDropMark,
    coVisible,
    coAutoSpring,
    coFixed,
    coSmartResize,
    coAllowFocus,
    coDisableAnimatedResize,
    coWrapCaption,
    coUseCaptionAlignment,
    coEditable
};
using TVTColumnOptions = rtl::TSet<TVTColumnOption>;
inline constexpr TVTColumnOptions kDefaultColumnOptions{
    TVTColumnOption::coAllowClick,     TVTColumnOption::coDraggable,   TVTColumnOption::coEnabled,
    TVTColumnOption::coParentBidiMode, TVTColumnOption::coParentColor, TVTColumnOption::coResizable,
    TVTColumnOption::coShowDropMark,   TVTColumnOption::coVisible};

enum class TVTHeaderOption : std::uint8_t {
    hoAutoResize,
    hoColumnResize,
    hoDblClickResize,
    hoDrag,
    hoHotTrack,
    hoOwnerDraw,
    hoRestrictDrag,
    hoShowHint,
    hoShowImages,
    hoShowSortGlyphs,
    hoVisible,
    hoAutoSpring,
    hoFullRepaintOnResize,
    hoDisableAnimatedResize,
    hoHeightResize,
    hoHeightDblClickResize,
    hoHeaderClickAutoSort
};
using TVTHeaderOptions = rtl::TSet<TVTHeaderOption>;

enum class TSortDirection : std::uint8_t { sdAscending, sdDescending };

class TVirtualTreeColumn {
public:
    const QString& Text() const noexcept { return text_; }
    void SetText(const QString& s);
    const QString& Hint() const noexcept { return hint_; }
    void SetHint(const QString& s) { hint_ = s; }
    int Width() const noexcept { return width_; }
    // Kept within MinWidth and MaxWidth.
    void SetWidth(int w);
    int MinWidth() const noexcept { return minWidth_; }
    void SetMinWidth(int w);
    int MaxWidth() const noexcept { return maxWidth_; }
    void SetMaxWidth(int w);
    TVTColumnOptions Options() const noexcept { return options_; }
    void SetOptions(TVTColumnOptions o);
    bool Visible() const { return options_.has(TVTColumnOption::coVisible); }
    void SetVisible(bool v);
    // The place among the columns, left to right (0 first).
    int Position() const noexcept { return position_; }
    void SetPosition(int p);
    // The place in the header's collection (creation order); writing it
    // moves the column there, its display position unchanged.
    TColumnIndex Index() const noexcept { return index_; }
    void SetIndex(TColumnIndex index);
    // Space left and right of the cell's content.
    int Margin() const noexcept { return margin_; }
    void SetMargin(int m);
    vcl::TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(vcl::TAlignment a);
    int Tag = 0;

private:
    friend class TVTHeader;
    explicit TVirtualTreeColumn(TVTHeader* header, TColumnIndex index, int position)
        : header_(header), position_(position), index_(index) {}
    TVTHeader* header_;
    QString text_, hint_;
    int width_ = 50;
    int minWidth_ = 10;
    int maxWidth_ = 10000;
    int margin_ = 4;
    TVTColumnOptions options_ = kDefaultColumnOptions;
    int position_;
    TColumnIndex index_;
    vcl::TAlignment alignment_ = vcl::TAlignment::taLeftJustify;
};

using TVTHeaderClickEvent = rtl::TEvent<void(TBaseVirtualTree* sender, TColumnIndex column,
                                             vcl::TMouseButton button, vcl::TShiftState shift)>;
using TVTColumnEvent = rtl::TEvent<void(TBaseVirtualTree* sender, TColumnIndex column)>;
using TVTHeaderDraggedEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, TColumnIndex column, int oldPosition)>;

class TVTHeader {
public:
    explicit TVTHeader(TBaseVirtualTree* tree);
    ~TVTHeader();
    TVTHeader(const TVTHeader&) = delete;
    TVTHeader& operator=(const TVTHeader&) = delete;

    TBaseVirtualTree* Tree() const noexcept { return tree_; }

    // --- columns ---
    // A new last column (at the last position).
    TVirtualTreeColumn* AddColumn();
    int ColumnCount() const noexcept { return static_cast<int>(columns_.size()); }
    // nullptr for an index out of range.
    TVirtualTreeColumn* Column(TColumnIndex index) const;
    // The column at a display position (-1 when none).
    TColumnIndex ColumnFromPosition(int position) const;
    // Removes a column; the later ones take the freed index and position.
    void DeleteColumn(TColumnIndex index);
    void ClearColumns();
    // The visible columns, left to right.
    std::vector<TColumnIndex> VisibleColumns() const;
    // All columns, left to right.
    std::vector<TColumnIndex> ColumnsByPosition() const;
    // Puts column at position; the columns between move one place.
    void MoveColumn(TColumnIndex column, int position);
    // Puts column at collection index to; the columns between shift.
    void moveIndex(TColumnIndex from, TColumnIndex to);
    // Sum of the visible columns' widths.
    int TotalWidth() const;
    // The left edge of a visible column, counted from the first column's
    // left edge; -1 for a hidden or unknown column.
    int ColumnLeft(TColumnIndex column) const;
    // The visible column at x (counted like ColumnLeft), or -1.
    TColumnIndex ColumnAt(int x) const;
    // The resizable column whose right edge lies within 3 pixels of x, or -1.
    TColumnIndex ResizeEdgeAt(int x) const;

    // --- looks and behaviour ---
    int Height() const noexcept { return height_; }
    void SetHeight(int h);
    // Widens each column too narrow for its own text in the tree's font
    // (its sort glyph and margins included), so that no header is cut.
    void FitColumnsToText();
    TVTHeaderOptions Options() const noexcept { return options_; }
    void SetOptions(TVTHeaderOptions o);
    // Shown: hoVisible and at least one column.
    bool Shown() const;
    // Every visible column as wide as its widest cell or its caption,
    // whichever is wider (within its limits). Animation has no meaning here.
    void AutoFitColumns(bool animated = false);
    // The column a double click on its right edge fits (hoDblClickResize).
    void AutoFitColumn(TColumnIndex column);
    // With hoAutoResize, this column takes the client width the others
    // leave (-1: none).
    TColumnIndex AutoSizeIndex() const noexcept { return autoSizeIndex_; }
    void SetAutoSizeIndex(TColumnIndex c);
    // The column that holds the tree lines, buttons, check boxes and images.
    TColumnIndex MainColumn() const noexcept { return mainColumn_; }
    void SetMainColumn(TColumnIndex c);
    TColumnIndex SortColumn() const noexcept { return sortColumn_; }
    void SetSortColumn(TColumnIndex c);
    TSortDirection SortDirection() const noexcept { return sortDirection_; }
    void SetSortDirection(TSortDirection d);
    // A right click on the header shows the menu of columns.
    bool ColumnsMenu() const noexcept { return columnsMenu_; }
    void SetColumnsMenu(bool v) { columnsMenu_ = v; }
    // The menu of columns: one entry per column in position order, captioned
    // with its text and checked while it shows; choosing one shows or hides
    // it (the last visible column stays). Owned by owner.
    vcl::TPopupMenu* BuildColumnsMenu(rtl::TComponent* owner);
    // The menu a right click on the header shows (before the menu of
    // columns); a TVTHeaderPopupMenu fills itself from the columns then.
    vcl::TPopupMenu* PopupMenu() const;
    void SetPopupMenu(vcl::TPopupMenu* menu);

    // Paints the header into the top of the tree's client area; scrollX is
    // the tree's horizontal scroll position.
    void Paint(vcl::TCanvas* canvas, const vcl::TRect& area, int scrollX);

    TVTHeaderClickEvent OnHeaderClick;
    TVTColumnEvent OnColumnResize;
    TVTHeaderDraggedEvent OnHeaderDragged;

    // A column changed: the tree follows (layout, repaint).
    void changed();
    // Told by the tree when a component it watches goes.
    void componentFreed(rtl::TComponent* c);

private:
    // Gives every column its place in columns_ as index (main and sort
    // column follow their columns: map[old index] is the new one, -1 gone).
    void renumber(const std::vector<TColumnIndex>& map);
    TBaseVirtualTree* tree_;
    std::vector<std::unique_ptr<TVirtualTreeColumn>> columns_;
    int height_ = 19;
    TVTHeaderOptions options_{TVTHeaderOption::hoColumnResize, TVTHeaderOption::hoDrag,
                              TVTHeaderOption::hoShowSortGlyphs};
    TColumnIndex mainColumn_ = 0;
    TColumnIndex sortColumn_ = -1;
    TSortDirection sortDirection_ = TSortDirection::sdAscending;
    bool columnsMenu_ = false;
    rtl::TComponent* popupMenu_ = nullptr;
    TColumnIndex autoSizeIndex_ = -1;
};

} // namespace vtree
