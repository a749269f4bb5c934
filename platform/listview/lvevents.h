/*
 * Defines, as rtl::TEvent signatures, the slot types that TCustomEasyListview declares one member
 * for per event. The list's "Changing" slots take the Allow types, whose bool& allow lets a
 * handler refuse; the matching "Changed" slots take the plain item, column or group types. Get/Set
 * pairs carry the same data in opposite directions: the Get form hands the handler a reference to
 * fill (a caption, a detail, an image index, a key), and the Set form passes the new value by
 * value or const reference. Two compare types, TGroupCompareEvent and TItemCompareEvent, return
 * int instead of void. TIncrementalSearchEvent is the one type here whose first parameter is not
 * the list: it starts with the item as rtl::TObject* and returns its answer through handled and
 * compareResult. Only names are declared here, never behaviour, so changing a signature means
 * changing every place that fires or handles that event.
 */
#pragma once
// The list view's event slot types. The sender is the list; parameters a
// handler may change are references.

#include "platform/listview/lvtypes.h"
#include "platform/vcl/color.h"
#include "platform/vcl/events.h"

#include <QString>
#include <QVariant>

namespace vcl {
// The vcl classes below are only declared, not defined, because every alias uses them through
// pointers. A bitmap pointer goes to TGetDragImageEvent together with hotSpot, transparentColor
// and handled as references, so the handler can draw the drag image and set those values.
class TBitmap;
// Every paint, text-paint and image-draw event hands the handler the canvas as a pointer, so it
// draws with the canvas the list is painting through.
class TCanvas;
// The GetImageList events pass a reference to an image-list pointer, so a handler can replace the
// list that an item, group or column takes its images from.
class TCustomImageList;
// The context menu events pass a TPopupMenu*& menu, so a handler can put in or swap the menu to
// show; the group and item forms also have bool& handled.
class TPopupMenu;
} // namespace vcl

namespace listview {

// Only declared, because easylistview.h includes this header; including easylistview.h back would
// make the two headers depend on each other. The LV alias below is the sender type in nearly every
// signature.
class TCustomEasyListview;
// Appears only in the two auto-group events, next to the item and a column index.
// TAutoSortGroupCreateEvent also passes TEasyGroup*& group and bool& doDefaultAction, so a handler
// can supply the group itself.
class TEasyGroups;
// The blender pointer goes to the image-draw, thumbnail-draw and background-paint events together
// with the canvas and the target rectangles.
class TEasyAlphaBlender;
// The hint events share this info object: THintCustomizeInfoEvent lets the owner change it before
// the hint shows, and THintCustomDrawEvent gives the same object back when the hint is
// custom-drawn.
class TEasyHintInfo;

using LV = TCustomEasyListview;
using vcl::TCanvas;
using vcl::TShiftState;

using TListViewEvent = rtl::TEvent<void(LV*)>;
using TAfterPaintEvent = rtl::TEvent<void(LV*, TCanvas*, TRect clipRect)>;
using TAutoGroupGetKeyEvent =
    rtl::TEvent<void(LV*, TEasyItem*, int columnIndex, TEasyGroups*, std::uint32_t& key)>;
using TAutoSortGroupCreateEvent = rtl::TEvent<void(LV*, TEasyItem*, int columnIndex, TEasyGroups*,
                                                   TEasyGroup*& group, bool& doDefaultAction)>;
using TClipboardCutEvent = rtl::TEvent<void(LV*, bool& markAsCut, bool& handled)>;
using TClipboardEvent = rtl::TEvent<void(LV*, bool& handled)>;
using TColumnEvent = rtl::TEvent<void(LV*, TEasyColumn*)>;
using TColumnAllowEvent = rtl::TEvent<void(LV*, TEasyColumn*, bool& allow)>;
using TColumnClickEvent = rtl::TEvent<void(LV*, TMouseButtonEx, TEasyColumn*)>;
using TColumnContextMenuEvent =
    rtl::TEvent<void(LV*, THitInfoColumn, TPoint windowPoint, vcl::TPopupMenu*& menu)>;
using TColumnDblClickEvent = rtl::TEvent<void(LV*, TMouseButtonEx, TPoint, TEasyColumn*)>;
using TColumnDropDownButtonClickEvent = rtl::TEvent<void(
    LV*, TEasyColumn*, TMouseButtonEx, TShiftState, TPoint windowPt, bool& doDefault)>;
using TColumnGetCaptionEvent = rtl::TEvent<void(LV*, TEasyColumn*, int line, QString& caption)>;
using TColumnGetDetailCountEvent = rtl::TEvent<void(LV*, TEasyColumn*, int& count)>;
using TColumnGetDetailEvent = rtl::TEvent<void(LV*, TEasyColumn*, int line, int& detail)>;
using TColumnGetImageIndexEvent = rtl::TEvent<void(LV*, TEasyColumn*, TImageKind, int& imageIndex)>;
using TColumnGetImageListEvent =
    rtl::TEvent<void(LV*, TEasyColumn*, vcl::TCustomImageList*& imageList)>;
using TColumnImageDrawEvent =
    rtl::TEvent<void(LV*, TEasyColumn*, TCanvas*, const TRectArrayObject&, TEasyAlphaBlender*)>;
using TColumnImageDrawIsCustomEvent = rtl::TEvent<void(LV*, TEasyColumn*, bool& isCustom)>;
using TColumnImageGetSizeEvent = rtl::TEvent<void(LV*, TEasyColumn*, int& w, int& h)>;
using TColumnPaintTextEvent = rtl::TEvent<void(LV*, TEasyColumn*, TCanvas*)>;
using TColumnSetCaptionEvent = rtl::TEvent<void(LV*, TEasyColumn*, const QString&)>;
using TColumnSetDetailEvent = rtl::TEvent<void(LV*, TEasyColumn*, int line, int detail)>;
using TColumnSetImageIndexEvent = rtl::TEvent<void(LV*, TEasyColumn*, TImageKind, int)>;
using TColumnSizeChangingEvent =
    rtl::TEvent<void(LV*, TEasyColumn*, int width, int newWidth, bool& allow)>;
using TDblClickEvent = rtl::TEvent<void(LV*, TMouseButtonEx, TPoint, TShiftState)>;
using TGetDragImageEvent =
    rtl::TEvent<void(LV*, vcl::TBitmap* image, TPoint dragStartPt, TPoint& hotSpot,
                     vcl::TColor& transparentColor, bool& handled)>;
using TGroupClickEvent = rtl::TEvent<void(LV*, TEasyGroup*, TKeyStates, TGroupHitTestInfoSet)>;
using TGroupEvent = rtl::TEvent<void(LV*, TEasyGroup*)>;
using TGroupAllowEvent = rtl::TEvent<void(LV*, TEasyGroup*, bool& allow)>;
using TGroupCompareEvent = rtl::TEvent<int(LV*, TEasyGroup*, TEasyGroup*)>;
using TGroupContextMenuEvent = rtl::TEvent<void(LV*, THitInfoGroup, TPoint windowPoint,
                                                vcl::TPopupMenu*& menu, bool& handled)>;
using TGroupDblClickEvent = rtl::TEvent<void(LV*, TMouseButtonEx, TPoint, THitInfoGroup)>;
using TGroupGetCaptionEvent = rtl::TEvent<void(LV*, TEasyGroup*, QString& caption)>;
using TGroupGetDetailCountEvent = rtl::TEvent<void(LV*, TEasyGroup*, int& count)>;
using TGroupGetDetailEvent = rtl::TEvent<void(LV*, TEasyGroup*, int line, int& detail)>;
using TGroupGetImageIndexEvent = rtl::TEvent<void(LV*, TEasyGroup*, TImageKind, int& index)>;
using TGroupGetImageListEvent =
    rtl::TEvent<void(LV*, TEasyGroup*, vcl::TCustomImageList*& imageList)>;
using TGroupHotTrackEvent = rtl::TEvent<void(LV*, TEasyGroup*, THotTrackState, TPoint)>;
using TGroupImageDrawEvent =
    rtl::TEvent<void(LV*, TEasyGroup*, TCanvas*, const TRectArrayObject&, TEasyAlphaBlender*)>;
using TGroupImageDrawIsCustomEvent = rtl::TEvent<void(LV*, TEasyGroup*, bool& isCustom)>;
using TGroupImageGetSizeEvent = rtl::TEvent<void(LV*, TEasyGroup*, int& w, int& h)>;
using TGroupPaintTextEvent = rtl::TEvent<void(LV*, TEasyGroup*, TCanvas*)>;
using TGroupSetCaptionEvent = rtl::TEvent<void(LV*, TEasyGroup*, const QString&)>;
using TGroupSetDetailEvent = rtl::TEvent<void(LV*, TEasyGroup*, int line, int detail)>;
using TGroupSetImageIndexEvent = rtl::TEvent<void(LV*, TEasyGroup*, TImageKind, int)>;
using THeaderDblClickEvent = rtl::TEvent<void(LV*, TMouseButtonEx, TPoint, TShiftState)>;
using THeaderMouseEvent =
    rtl::TEvent<void(LV*, TMouseButtonEx, TShiftState, int x, int y, TEasyColumn*)>;
using THintCustomDrawEvent = rtl::TEvent<void(LV*, rtl::TObject* target, TEasyHintInfo*)>;
using THintCustomizeInfoEvent = rtl::TEvent<void(LV*, rtl::TObject* target, TEasyHintInfo*)>;
using THintPauseTimeEvent = rtl::TEvent<void(LV*, bool hintWindowShown, int& pauseDelay)>;
using THintPopupEvent =
    rtl::TEvent<void(LV*, rtl::TObject* target, THintType, TPoint mousePos, QString& text,
                     int& hideTimeout, int& reShowTimeout, bool& allow)>;
using TIncrementalSearchEvent = rtl::TEvent<void(rtl::TObject* item, const QString& searchBuffer,
                                                 bool& handled, int& compareResult)>;
using TItemEvent = rtl::TEvent<void(LV*, TEasyItem*)>;
using TItemAllowEvent = rtl::TEvent<void(LV*, TEasyItem*, bool& allow)>;
using TItemClickEvent = rtl::TEvent<void(LV*, TEasyItem*, TKeyStates, TItemHitTestInfoSet)>;
using TItemCompareEvent =
    rtl::TEvent<int(LV*, TEasyColumn*, TEasyGroup*, TEasyItem*, TEasyItem*, bool& doDefault)>;
using TItemContextMenuEvent =
    rtl::TEvent<void(LV*, THitInfoItem, TPoint windowPoint, vcl::TPopupMenu*& menu, bool& handled)>;
using TItemDblClickEvent = rtl::TEvent<void(LV*, TMouseButtonEx, TPoint, THitInfoItem)>;
using TItemEditBegin = rtl::TEvent<void(LV*, TEasyItem*, int& column, bool& allow)>;
using TItemEditedEvent = rtl::TEvent<void(LV*, TEasyItem*, QVariant& newValue, bool& accept)>;
using TItemGetCaptionEvent = rtl::TEvent<void(LV*, TEasyItem*, int column, QString& caption)>;
using TItemGetEditCaptionEvent = rtl::TEvent<void(LV*, TEasyItem*, TEasyColumn*, QString& caption)>;
using TItemGetGroupKeyEvent =
    rtl::TEvent<void(LV*, TEasyItem*, int focusedColumn, std::uint32_t& key)>;
using TItemGetImageIndexEvent =
    rtl::TEvent<void(LV*, TEasyItem*, int column, TImageKind, int& imageIndex)>;
using TItemGetImageListEvent =
    rtl::TEvent<void(LV*, TEasyItem*, int column, vcl::TCustomImageList*& imageList)>;
using TItemGetTileDetailCountEvent = rtl::TEvent<void(LV*, TEasyItem*, int& count)>;
using TItemGetTileDetailEvent = rtl::TEvent<void(LV*, TEasyItem*, int line, int& detail)>;
using TItemHotTrackEvent = rtl::TEvent<void(LV*, TEasyItem*, THotTrackState, TPoint)>;
using TItemImageDrawEvent = rtl::TEvent<void(LV*, TEasyItem*, TEasyColumn*, TCanvas*,
                                             const TRectArrayObject&, TEasyAlphaBlender*)>;
using TItemImageDrawIsCustomEvent =
    rtl::TEvent<void(LV*, TEasyItem*, TEasyColumn*, bool& isCustom)>;
using TItemImageGetSizeEvent = rtl::TEvent<void(LV*, TEasyItem*, TEasyColumn*, int& w, int& h)>;
using TItemMouseEvent = rtl::TEvent<void(LV*, TEasyItem*, TMouseButtonEx, bool& doDefault)>;
using TItemPaintTextEvent = rtl::TEvent<void(LV*, TEasyItem*, int position, TCanvas*)>;
using TItemSetCaptionEvent = rtl::TEvent<void(LV*, TEasyItem*, int column, const QString&)>;
using TItemSetGroupKeyEvent = rtl::TEvent<void(LV*, TEasyItem*, int column, std::uint32_t key)>;
using TItemSetImageIndexEvent =
    rtl::TEvent<void(LV*, TEasyItem*, int column, TImageKind, int imageIndex)>;
using TItemSetTileDetailEvent = rtl::TEvent<void(LV*, TEasyItem*, int line, int detail)>;
using TItemThumbnailDrawEvent =
    rtl::TEvent<void(LV*, TEasyItem*, TCanvas*, TRect, TEasyAlphaBlender*, bool& doDefault)>;
using TKeyActionEvent =
    rtl::TEvent<void(LV*, std::uint16_t& charCode, TShiftState& shift, bool& doDefault)>;
using TPaintBkGndEvent =
    rtl::TEvent<void(LV*, TCanvas*, TRect windowRect, TEasyAlphaBlender*, bool& doDefault)>;
using TPaintHeaderBkGndEvent = rtl::TEvent<void(LV*, TCanvas*, TRect, bool& handled)>;
using TScrollEvent = rtl::TEvent<void(LV*, int deltaX, int deltaY)>;

} // namespace listview
