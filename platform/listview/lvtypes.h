/*
 * Gives the rest of the list view one shared set of types. It declares scoped byte-sized
 * enumerations, and rtl::TSet aliases over some of them where several flags combine. It also
 * declares vector aliases for item, group and column pointers, the rectangles of one object's
 * layout, and hit-test records that pair the object hit with the set of parts hit. Forward
 * declarations of the three object classes are enough, because every record and array here holds
 * only pointers to them. intersects tests two rectangles for overlap.
 */
#pragma once
// The list view's enumerations, sets and plain records: view styles, check
// types, hit-test parts, sort and search settings, and the rectangles of
// one item's layout (TRectArrayObject).

#include "platform/rtl/object.h"
#include "platform/vcl/types.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace listview {

using vcl::TPoint;
using vcl::TRect;

// Declarations only: the arrays and hit records below store raw pointers, so no class definition
// is needed here.
class TEasyItem;
class TEasyGroup;
class TEasyColumn;

using TEasyItemArray = std::vector<TEasyItem*>;
using TEasyGroupArray = std::vector<TEasyGroup*>;
using TEasyColumnArray = std::vector<TEasyColumn*>;

enum class TBlendMode : std::uint8_t {
    bmConstantAlpha,
    bmPerPixelAlpha,
    bmMasterAlpha,
    bmConstantAlphaAndColor
};
enum class TVertAlignment : std::uint8_t { vaTop, vaBottom, vaCenter };
enum class TKeyState : std::uint8_t {
    ksControl,
    ksLButton,
    ksMButton,
    ksRButton,
    ksShift,
    ksAlt,
    ksButton
};
using TKeyStates = rtl::TSet<TKeyState>;
enum class TDropEffect : std::uint8_t { deNone, deCopy, deMove, deLink, deScroll };
enum class TMouseButtonEx : std::uint8_t { mbeNone, mbeLeft, mbeRight, mbeMiddle };
using TMouseButtonsEx = rtl::TSet<TMouseButtonEx>;
enum class THotTrackRectGroup : std::uint8_t {
    htgIcon,
    htgText,
    htgTopMargin,
    htgBottomMargin,
    htgLeftMargin,
    htgRightMargin,
    htgAnyWhere
};
using THotTrackRectGroups = rtl::TSet<THotTrackRectGroup>;
enum class THotTrackRectItem : std::uint8_t { htiIcon, htiText, htiAnyWhere };
using THotTrackRectItems = rtl::TSet<THotTrackRectItem>;
enum class TIncrementalSearchState : std::uint8_t { issTimerRunning, issSearching };
using TIncrementalSearchStates = rtl::TSet<TIncrementalSearchState>;
enum class TIncrementalSearchDir : std::uint8_t { isdForward, isdBackward };
enum class TIncrementalSearchItemType : std::uint8_t { isiAll, isiInitializedOnly, isiVisible };
enum class TIncrementalSearchStart : std::uint8_t { issStartOver, issLastHit, issFocusedNode };
// The sort manager's Algorithm picks one of these for each group's items. Bubble and merge sort
// keep items that compare equal in their current order; quick sort gives no such promise.
enum class TSortAlgorithm : std::uint8_t { saQuickSort, saBubbleSort, saMergeSort };
enum class TColumnDropDownButtonState : std::uint8_t { cdbsHovering, dbsDown, cdbsClickPending };
using TColumnDropDownButtonStates = rtl::TSet<TColumnDropDownButtonState>;
enum class THintType : std::uint8_t { htText, htToolTip, htCustomDraw };
enum class TItemHitTestInfo : std::uint8_t {
    htStateIcon,
    htOnIcon,
    htOnLabel,
    htOnClickSelectBounds,
    htOnDragSelectBounds,
    htOnText,
    htOnCheck,
    htOnEdit
};
using TItemHitTestInfoSet = rtl::TSet<TItemHitTestInfo>;
enum class TSelectHitType : std::uint8_t { shtClickSelect, shtDragSelect };
enum class TMakeVisiblePos : std::uint8_t { mvTop, mvMiddle, mvBottom, mvAuto };
using TRectArray = std::vector<TRect>;
enum class TCheckType : std::uint8_t { ctNone, ctNoneWithSpace, ctBox, ctRadio };
enum class TImageSize : std::uint8_t { isSmall, isLarge, isExtraLarge };
enum class TGroupHitTestInfo : std::uint8_t {
    gtOnBand,
    gtOnCheckbox,
    gtOnExpandButton,
    gtOnIcon,
    gtOnLabel,
    gtOnText,
    gtOnHeader,
    gtOnFooter,
    gtOnLeftMargin,
    gtOnRightMargin
};
using TGroupHitTestInfoSet = rtl::TSet<TGroupHitTestInfo>;
enum class TGroupMarginEdge : std::uint8_t {
    gmeBackground,
    gmeTop,
    gmeBottom,
    gmeLeft,
    gmeRight,
    gmeForeground
};
enum class TColumnHitTestInfo : std::uint8_t { ctOnCheckbox, ctOnIcon, ctOnLabel, ctOnText };
using TColumnHitTestInfoSet = rtl::TSet<TColumnHitTestInfo>;
enum class THeaderType : std::uint8_t { htHeader, htFooter };
// In the default item comparison only sdDescending negates the result, so sdNone sorts ascending
// just as sdAscending does.
enum class TSortDirection : std::uint8_t { sdNone, sdAscending, sdDescending };
enum class THotTrackState : std::uint8_t { hsEnable, hsDisable };
enum class TImageKind : std::uint8_t { ikNormal, ikOverlay, ikState };
enum class TListStyle : std::uint8_t {
    lsIcon,
    lsSmallIcon,
    lsList,
    lsReport,
    lsThumbnail,
    lsTile,
    lsFilmStrip,
    lsGrid
};
// Matches the eight TListStyle enumerators, lsIcon through lsGrid; it must change together with
// that enumeration.
inline constexpr int kListStyleCount = 8;
using TListStyles = rtl::TSet<TListStyle>;
enum class TDefaultWheelScroll : std::uint8_t { dwsHorz, dwsVert };

// The rectangles of one object's layout, in viewport coordinates (the
// whole scrolled area, origin at its top-left corner).
struct TRectArrayObject {
    TRect LabelRect;
    TRect IconRect;
    TRect TextRect;
    TRect CheckRect;
    TRect BoundsRect;
    TRect ClickSelectBoundsRect;
    TRect DragSelectBoundsRect;
    TRect FullTextRect;
    TRect SelectionRect;
    TRect FullFocusSelRect;
    TRect FocusChangeInvalidRect;
    TRect EditRect;
    TRect SortRect;
    TRect StateRect;
    TRectArray TextRects;
    TRect ExpandButtonRect;
    TRect BandRect;
    TRect BackGndRect;
    TRect GroupRect;
    TRect DropDownArrow;
};

// Column is null when no column was hit; HitInfo then carries no parts.
struct THitInfoColumn {
    TEasyColumn* Column = nullptr;
    TColumnHitTestInfoSet HitInfo;
};
// Group is null when no group was hit.
struct THitInfoGroup {
    TEasyGroup* Group = nullptr;
    TGroupHitTestInfoSet HitInfo;
};
// The item hit, together with the group that holds it and the column under the point, with the
// parts of the item that were hit.
struct THitInfoItem {
    TEasyItem* Item = nullptr;
    TEasyGroup* Group = nullptr;
    TEasyColumn* Column = nullptr;
    TItemHitTestInfoSet HitInfo;
};

// Strict comparisons treat Right and Bottom as exclusive. For example, {0,0,10,10} and
// {10,0,20,10} only touch at x = 10: the test 10 < 10 fails, so they do not intersect.
inline bool intersects(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace listview
