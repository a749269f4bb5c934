/*
 * Brings together the value types the controls share: TPoint and TRect convert to and from Qt's
 * QPoint and QRect, Bounds and Rect build rectangles from a size or from edges, the scoped
 * enumerations become flag sets through rtl::TSet, and TModalResult stays a plain int so its named
 * results compare directly and feed the helpers defined in types.cpp.
 */
#pragma once
// The plain value types of the visual layer: points, rectangles and sizes in
// the platform's form (a rectangle's Right and Bottom lie just outside it),
// the enumerations and sets that controls, forms and events use, the modal
// results and the shift state of mouse and key events.

#include "platform/rtl/object.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace vcl {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    QPoint toQPoint() const { return QPoint(X, Y); }
    static TPoint from(const QPoint& p) { return TPoint{p.x(), p.y()}; }
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Left and Top are inside, Right and Bottom just outside: Width = Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // A rectangle whose Right equals Left has no area, and one with Right below Left counts as
    // empty too, so inverted rectangles never report content.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(const TPoint& p) const {
        // The test is half-open: in Rect(0, 0, 10, 5) the point (9, 4) is inside, while (10, 4)
        // and (9, 5) are not.
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    // Passes the width and height, not the far corner, because QRect's right() and bottom() are
    // inclusive; Rect(0, 0, 10, 5) becomes a 10 by 5 QRect whose right() is 9.
    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect from(const QRect& r) {
        // Adds the width to x rather than reading right(), which for a QRect at x 0 with width 10
        // is 9 and would lose a column; this gives Right 10.
        return TRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    }
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}
// Bounds(5, 10, 20, 30) gives Left 5, Top 10, Right 25 and Bottom 40.
inline TRect Bounds(int left, int top, int width, int height) {
    return TRect{left, top, left + width, top + height};
}

enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = rtl::TSet<TAlign>;

enum class TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = rtl::TSet<TAnchorKind>;
inline constexpr TAnchors kDefaultAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};

enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TBiDiMode : std::uint8_t {
    bdLeftToRight,
    bdRightToLeft,
    bdRightToLeftNoAlign,
    bdRightToLeftReadingOnly
};

enum class THelpType : std::uint8_t { htKeyword, htContext };

enum class TOwnerDrawStateE : std::uint8_t {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = rtl::TSet<TOwnerDrawStateE>;

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum class TShiftStateE : std::uint8_t {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble
};
using TShiftState = rtl::TSet<TShiftStateE>;

enum class TControlStateE : std::uint8_t {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
    csDesignerHide,
    csPanning,
    csRecreating,
    csAligning
};
using TControlState = rtl::TSet<TControlStateE>;

enum class TControlStyleE : std::uint8_t {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground,
    csPannable,
    csAlignWithMargins
};
using TControlStyle = rtl::TSet<TControlStyleE>;

enum class TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum class TPopupMode : std::uint8_t { pmNone, pmAuto, pmExplicit };
enum class TBevelEdge : std::uint8_t { beLeft, beTop, beRight, beBottom };
using TBevelEdges = rtl::TSet<TBevelEdge>;
enum class TBevelKind : std::uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum class TImeMode : std::uint8_t {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};
enum class TBorderStyle : std::uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
using TFormBorderStyle = TBorderStyle;

using TModalResult = int;
// The numbers are plain ints, so a TModalResult may also hold values outside this list; the
// helpers then answer false and StripAllFromResult returns them unchanged.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// mrAll and mrYesToAll count as positive as well as being "all" results, and mrNoToAll as
// negative; mrNone, mrRetry and mrIgnore belong to none of the three groups.
bool IsPositiveResult(TModalResult r);
bool IsNegativeResult(TModalResult r);
bool IsAbortResult(TModalResult r);
bool IsAnAllResult(TModalResult r);
// Maps mrAll to mrOk, mrNoToAll to mrNo and mrYesToAll to mrYes; every other result passes
// through.
TModalResult StripAllFromResult(TModalResult r);

// The first part of a hint (before "|"), and the second (the whole hint
// when it has no "|").
QString GetShortHint(const QString& hint);
QString GetLongHint(const QString& hint);

} // namespace vcl
