/*
 * Makes the program's list view usable from Pascal scripts: the compiler learns its types, helper
 * classes and members, and the executor links each script class name to a native class.
 * CompileImport declares four classes ahead by name, then alternates type tables with the lvbind
 * helper class tables, so each type is known before any class uses it. It ends with the event
 * types and TListView itself. ExecImport binds native classes in the same order. TListView's
 * members are joined from three parts: a head of methods and properties, the lvbind events, and a
 * tail of the program's own drop and filter members. Field access is generated from member
 * pointers, and object fields are watched by a LetGo observer that clears the field when its
 * object is destroyed.
 */
#include "scriptapi/program/psimport_listview.h"

#include "media/listview.h"
#include "platform/listview/easylistview.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/program/lvbind_managers_p.h"
#include "scriptapi/program/lvbind_parts_p.h"

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sizeconstraints.h"

namespace scriptapi {

namespace {

using namespace visual;
using listview::TCustomEasyListview;
using pascal::NativeCall;
using LV = TCustomEasyListview;
using media::TListView;

// --- types, in the order of declaration ---------------------------------------

const TypeDecl kArraysAndAlignment[] = {
    {"TLVItemArray", "array of TLVItem"},
    {"TLVGroupArray", "array of TLVGroup"},
    {"TLVColumnArray", "array of TLVColumn"},
    {"TBlendMode", "( bmConstantAlpha, bmPerPixelAlpha, bmMasterAlpha, bmConstantAlphaAndColor )"},
    {"TVertAlignment", "( vaTop, vaBottom, vaCenter )"},
};
// CompileImport declares these after the check manager's class and before both drag managers, so
// the key, drop and mouse-button types exist before those classes use them.
const TypeDecl kKeysAndDrops[] = {
    {"TKeyState", "( ksControl, ksLButton, ksMButton, ksRButton, ksShift, ksAlt, ksButton )"},
    {"TKeyStates", "set of TKeyState"},
    {"TDropEffect", "( deNone, deCopy, deMove, deLink, deScroll )"},
    {"TMouseButtonEx", "( mbeNone, mbeLeft, mbeRight, mbeMiddle )"},
    {"TMouseButtonsEx", "set of TMouseButtonEx"},
};
// Declared just before the hot-track manager's class, the only class declared between this table
// and the next.
const TypeDecl kHotTrack[] = {
    {"THotTrackRectGroup", "( htgIcon, htgText, htgTopMargin, htgBottomMargin, htgLeftMargin, "
                           "htgRightMargin, htgAnyWhere )"},
    {"THotTrackRectGroups", "set of THotTrackRectGroup"},
    {"THotTrackRectItem", "( htiIcon, htiText, htiAnyWhere )"},
    {"THotTrackRectItems", "set of THotTrackRectItem"},
};
// Declared before the incremental search manager, the items classes and the scrollbar and
// selection managers.
const TypeDecl kSearch[] = {
    {"TIncrementalSearchState", "( issTimerRunning, issSearching )"},
    {"TIncrementalSearchStates", "set of TIncrementalSearchState"},
    {"TIncrementalSearchDir", "( isdForward, isdBackward )"},
    {"TIncrementalSearchItemType", "( isiAll, isiInitializedOnly, isiVisible )"},
    {"TIncrementalSearchStart", "( issStartOver, issLastHit, issFocusedNode )"},
};
// A single enumeration, declared just before the sort manager's class.
const TypeDecl kSortAlgorithm[] = {
    {"TSortAlgorithm", "( saQuickSort, saBubbleSort, saMergeSort )"},
};
// Declared just before the column drop-down button's class; the names are registered exactly as
// written.
const TypeDecl kDropDownButton[] = {
    {"TColumnDropDownButtonState", "( cdbsHovering, dbsDown, cdbsClickPending )"},
    {"TColumnDropDownButtonStates", "set of TColumnDropDownButtonState"},
};
// Declared just before the hint info class, which comes right after the alpha blender.
const TypeDecl kHintType[] = {
    {"THintType", "( htText, htToolTip, htCustomDraw )"},
};
// Order inside this table matters: TRectArray has to come before TRectArrayObject, because the
// record's TextRects field uses it. The whole table is declared before the item class.
const TypeDecl kItemTypes[] = {
    {"TItemHitTestInfo", "( htStateIcon, htOnIcon, htOnLabel, htOnClickSelectBounds, "
                         "htOnDragSelectBounds, htOnText, htOnCheck, htOnEdit )"},
    {"TItemHitTestInfoSet", "set of TItemHitTestInfo"},
    {"TSelectHitType", "( shtClickSelect, shtDragSelect )"},
    {"TMakeVisiblePos", "( mvTop, mvMiddle, mvBottom, mvAuto )"},
    {"TRectArray", "array of TRect"},
    {"TCheckType", "( ctNone, ctNoneWithSpace, ctBox, ctRadio )"},
    {"TImageSize", "( isSmall, isLarge, isExtraLarge )"},
    {"TRectArrayObject",
     "record LabelRect : TRect; IconRect : TRect; TextRect : TRect; CheckRect : TRect; BoundsRect "
     ": TRect; ClickSelectBoundsRect : TRect; DragSelectBoundsRect : TRect; FullTextRect : TRect; "
     "SelectionRect : TRect; FullFocusSelRect : TRect; FocusChangeInvalidRect : TRect; EditRect : "
     "TRect; SortRect : TRect; StateRect : TRect; TextRects : TRectArray; ExpandButtonRect : "
     "TRect; BandRect : TRect; BackGndRect : TRect; GroupRect : TRect; DropDownArrow : TRect; end"},
};
// Declared after the item class and before the group class.
const TypeDecl kGroupTypes[] = {
    {"TGroupHitTestInfo", "( gtOnBand, gtOnCheckbox, gtOnExpandButton, gtOnIcon, gtOnLabel, "
                          "gtOnText, gtOnHeader, gtOnFooter, gtOnLeftMargin, gtOnRightMargin )"},
    {"TGroupHitTestInfoSet", "set of TGroupHitTestInfo"},
    {"TGroupMarginEdge", "( gmeBackground, gmeTop, gmeBottom, gmeLeft, gmeRight, gmeForeground )"},
};
// Declared after the group class and before the column class, which is the last helper class
// declared.
const TypeDecl kColumnTypes[] = {
    {"TColumnHitTestInfo", "( ctOnCheckbox, ctOnIcon, ctOnLabel, ctOnText )"},
    {"TColumnHitTestInfoSet", "set of TColumnHitTestInfo"},
    {"THeaderType", "( htHeader, htFooter )"},
    {"TSortDirection", "( sdNone, sdAscending, sdDescending )"},
};
// These are declared only after every helper class. The hit records have fields of type TLVColumn,
// TLVGroup and TLVItem, and of the hit-test sets from kItemTypes, kGroupTypes and kColumnTypes.
const TypeDecl kLastTypes[] = {
    {"THitInfoColumn", "record Column : TLVColumn; HitInfo : TColumnHitTestInfoSet; end"},
    {"THitInfoGroup", "record Group : TLVGroup; HitInfo : TGroupHitTestInfoSet; end"},
    {"THitInfoItem", "record Item : TLVItem; Group : TLVGroup; Column : TLVColumn; HitInfo : "
                     "TItemHitTestInfoSet; end"},
    {"THotTrackState", "( hsEnable, hsDisable )"},
    {"TImageKind", "( ikNormal, ikOverlay, ikState )"},
    {"TListStyle",
     "( lsIcon, lsSmallIcon, lsList, lsReport, lsThumbnail, lsTile, lsFilmStrip, lsGrid )"},
    {"TDefaultWheelScroll", "( dwsHorz, dwsVert )"},
};
// TListViewEvent first, the others by name in ascending character codes.
const TypeDecl kEventTypes[] = {
    {"TListViewEvent", "Procedure ( Sender : TListView)"},
    {"TAfterPaintEvent", "Procedure ( Sender : TListView; ACanvas : TCanvas; ClipRect : TRect)"},
    {"TAutoGroupGetKeyEvent", "Procedure ( Sender : TListView; Item : TLVItem; ColumnIndex : "
                              "Integer; Groups : TLVGroups; var Key : LongWord)"},
    {"TAutoSortGroupCreateEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; ColumnIndex : Integer; Groups : TLVGroups; "
     "var Group : TLVGroup; var DoDefaultAction : Boolean)"},
    {"TClipboardCutEvent", "Procedure ( Sender : TListView; var MarkAsCut, Handled : Boolean)"},
    {"TClipboardEvent", "Procedure ( Sender : TListView; var Handled : Boolean)"},
    {"TColumnCheckChangeEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnCheckChangingEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var Allow : Boolean)"},
    {"TColumnClickEvent",
     "Procedure ( Sender : TListView; Button : TMouseButtonEx; const Column : TLVColumn)"},
    {"TColumnContextMenuEvent", "Procedure ( Sender : TListView; HitInfo : THitInfoColumn; "
                                "WindowPoint : TPoint; var Menu : TPopupMenu)"},
    {"TColumnDblClickEvent", "Procedure ( Sender : TListView; Button : TMouseButtonEx; MousePos : "
                             "TPoint; const Column : TLVColumn)"},
    {"TColumnDropDownButtonClickEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; Button : TMouseButtonEx; ShiftState : "
     "TShiftState; WindowPt : TPoint; var DoDefault : Boolean)"},
    {"TColumnEnableChangeEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnEnableChangingEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var Allow : Boolean)"},
    {"TColumnFreeingEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnGetCaptionEvent", "Procedure ( Sender : TListView; Column : TLVColumn; Line : "
                               "Integer; var Caption : WideString)"},
    {"TColumnGetDetailCountEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var Count : Integer)"},
    {"TColumnGetDetailEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; Line : Integer; var Detail : Integer)"},
    {"TColumnGetImageIndexEvent", "Procedure ( Sender : TListView; Column : TLVColumn; ImageKind : "
                                  "TImageKind; var ImageIndex : Integer)"},
    {"TColumnGetImageListEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var ImageList : TCustomImageList)"},
    {"TColumnImageDrawEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; ACanvas : TCanvas; const RectArray : "
     "TRectArrayObject; AlphaBlender : TLVAlphaBlender)"},
    {"TColumnImageDrawIsCustomEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var IsCustom : Boolean)"},
    {"TColumnImageGetSizeEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var ImageWidth, ImageHeight : Integer)"},
    {"TColumnInitializeEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnPaintTextEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; ACanvas : TCanvas)"},
    {"TColumnSelectionChangeEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnSelectionChangingEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var Allow : Boolean)"},
    {"TColumnSetCaptionEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; Caption : WideString)"},
    {"TColumnSetDetailEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; Line : Integer; const Detail : Integer)"},
    {"TColumnSetImageIndexEvent", "Procedure ( Sender : TListView; Column : TLVColumn; ImageKind : "
                                  "TImageKind; ImageIndex : Integer)"},
    {"TColumnSizeChangedEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnSizeChangingEvent", "Procedure ( Sender : TListView; Column : TLVColumn; Width, "
                                 "NewWidth : Integer; var Allow : Boolean)"},
    {"TColumnVisibilityChangeEvent", "Procedure ( Sender : TListView; Column : TLVColumn)"},
    {"TColumnVisibilityChangingEvent",
     "Procedure ( Sender : TListView; Column : TLVColumn; var Allow : Boolean)"},
    {"TDblClickEvent", "Procedure ( Sender : TListView; Button : TMouseButtonEx; MousePos : "
                       "TPoint; ShiftState : TShiftState)"},
    {"TGetDragImageEvent",
     "Procedure ( Sender : TListView; Image : TBitmap; DragStartPt : TPoint; var HotSpot : TPoint; "
     "var TransparentColor : TColor; var Handled : Boolean)"},
    {"TGroupClickEvent", "Procedure ( Sender : TListView; Group : TLVGroup; KeyStates : "
                         "TKeyStates; HitTest : TGroupHitTestInfoSet)"},
    {"TGroupCollapseEvent", "Procedure ( Sender : TListView; Group : TLVGroup)"},
    {"TGroupCollapsingEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var Allow : Boolean)"},
    {"TGroupCompareEvent", "Function ( Sender : TListView; Item1, Item2 : TLVGroup) : Integer"},
    {"TGroupContextMenuEvent",
     "Procedure ( Sender : TListView; HitInfo : THitInfoGroup; WindowPoint : TPoint; var Menu : "
     "TPopupMenu; var Handled : Boolean)"},
    {"TGroupDblClickEvent", "Procedure ( Sender : TListView; Button : TMouseButtonEx; MousePos : "
                            "TPoint; HitInfo : THitInfoGroup)"},
    {"TGroupExpandEvent", "Procedure ( Sender : TListView; Group : TLVGroup)"},
    {"TGroupExpandingEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var Allow : Boolean)"},
    {"TGroupFreeingEvent", "Procedure ( Sender : TListView; Group : TLVGroup)"},
    {"TGroupGetCaptionEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var Caption : WideString)"},
    {"TGroupGetDetailCountEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var Count : Integer)"},
    {"TGroupGetDetailEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; Line : Integer; var Detail : Integer)"},
    {"TGroupGetImageIndexEvent", "Procedure ( Sender : TListView; Group : TLVGroup; ImageKind : "
                                 "TImageKind; var ImageIndex : Integer)"},
    {"TGroupGetImageListEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var ImageList : TCustomImageList)"},
    {"TGroupHotTrackEvent", "Procedure ( Sender : TListView; Group : TLVGroup; State : "
                            "THotTrackState; MousePos : TPoint)"},
    {"TGroupImageDrawEvent", "Procedure ( Sender : TListView; Group : TLVGroup; ACanvas : TCanvas; "
                             "const RectArray : TRectArrayObject; AlphaBlender : TLVAlphaBlender)"},
    {"TGroupImageDrawIsCustomEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var IsCustom : Boolean)"},
    {"TGroupImageGetSizeEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var ImageWidth, ImageHeight : Integer)"},
    {"TGroupInitializeEvent", "Procedure ( Sender : TListView; Group : TLVGroup)"},
    {"TGroupPaintTextEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; ACanvas : TCanvas)"},
    {"TGroupSetCaptionEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; Caption : WideString)"},
    {"TGroupSetDetailEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; Line : Integer; const Detail : Integer)"},
    {"TGroupSetImageIndexEvent", "Procedure ( Sender : TListView; Group : TLVGroup; ImageKind : "
                                 "TImageKind; ImageIndex : Integer)"},
    {"TGroupVisibilityChangeEvent", "Procedure ( Sender : TListView; Group : TLVGroup)"},
    {"TGroupVisibilityChangingEvent",
     "Procedure ( Sender : TListView; Group : TLVGroup; var Allow : Boolean)"},
    {"THeaderDblClickEvent", "Procedure ( Sender : TListView; MouseButton : TMouseButtonEx; "
                             "MousePos : TPoint; ShiftState : TShiftState)"},
    {"THeaderMouseEvent", "Procedure ( Sender : TListView; MouseButton : TMouseButtonEx; Shift : "
                          "TShiftState; X, Y : Integer; Column : TLVColumn)"},
    {"THintCustomDrawEvent",
     "Procedure ( Sender : TListView; TargetObj : TObject; const Info : TLVHintInfo)"},
    {"THintCustomizeInfoEvent",
     "Procedure ( Sender : TListView; TargetObj : TObject; Info : TLVHintInfo)"},
    {"THintPauseTimeEvent",
     "Procedure ( Sender : TListView; HintWindowShown : Boolean; var PauseDelay : Integer)"},
    {"THintPopupEvent", "Procedure ( Sender : TListView; TargetObj : TObject; HintType : "
                        "THintType; MousePos : TPoint; var AText : WideString; var HideTimeout, "
                        "ReShowTimeout : Integer; var Allow : Boolean)"},
    {"TIncrementalSearchEvent", "Procedure ( Item : TObject; const SearchBuffer : WideString; var "
                                "Handled : Boolean; var CompareResult : Integer)"},
    {"TItemCheckChangeEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemCheckChangingEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; var Allow : Boolean)"},
    {"TItemClickEvent", "Procedure ( Sender : TListView; Item : TLVItem; KeyStates : TKeyStates; "
                        "HitInfo : TItemHitTestInfoSet)"},
    {"TItemCompareEvent", "Function ( Sender : TListView; Column : TLVColumn; Group : TLVGroup; "
                          "Item1, Item2 : TLVItem; var DoDefault : Boolean) : Integer"},
    {"TItemContextMenuEvent", "Procedure ( Sender : TListView; HitInfo : THitInfoItem; WindowPoint "
                              ": TPoint; var Menu : TPopupMenu; var Handled : Boolean)"},
    {"TItemDblClickEvent", "Procedure ( Sender : TListView; Button : TMouseButtonEx; MousePos : "
                           "TPoint; HitInfo : THitInfoItem)"},
    {"TItemEditBegin",
     "Procedure ( Sender : TListView; Item : TLVItem; var Column : Integer; var Allow : Boolean)"},
    {"TItemEditEnd", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemEditedEvent", "Procedure ( Sender : TListView; Item : TLVItem; var NewValue : Variant; "
                         "var Accept : Boolean)"},
    {"TItemEnableChangeEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemEnableChangingEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; var Allow : Boolean)"},
    {"TItemFocusChangeEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemFocusChangingEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; var Allow : Boolean)"},
    {"TItemFreeingEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemGetCaptionEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Column : Integer; var Caption : WideString)"},
    {"TItemGetEditCaptionEvent", "Procedure ( Sender : TListView; Item : TLVItem; Column : "
                                 "TLVColumn; var Caption : WideString)"},
    {"TItemGetGroupKeyEvent", "Procedure ( Sender : TListView; Item : TLVItem; FocusedColumn : "
                              "Integer; var GroupKey : LongWord)"},
    {"TItemGetImageIndexEvent", "Procedure ( Sender : TListView; Item : TLVItem; Column : Integer; "
                                "ImageKind : TImageKind; var ImageIndex : Integer)"},
    {"TItemGetImageListEvent", "Procedure ( Sender : TListView; Item : TLVItem; Column : Integer; "
                               "var ImageList : TCustomImageList)"},
    {"TItemGetTileDetailCountEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; var Count : Integer)"},
    {"TItemGetTileDetailEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Line : Integer; var Detail : Integer)"},
    {"TItemHotTrackEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; State : THotTrackState; MousePos : TPoint)"},
    {"TItemImageDrawEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Column : TLVColumn; ACanvas : TCanvas; const "
     "RectArray : TRectArrayObject; AlphaBlender : TLVAlphaBlender)"},
    {"TItemImageDrawIsCustomEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Column : TLVColumn; var IsCustom : Boolean)"},
    {"TItemImageGetSizeEvent", "Procedure ( Sender : TListView; Item : TLVItem; Column : "
                               "TLVColumn; var ImageWidth, ImageHeight : Integer)"},
    {"TItemInitializeEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemMouseDownEvent", "Procedure ( Sender : TListView; Item : TLVItem; Button : "
                            "TMouseButtonEx; var DoDefault : Boolean)"},
    {"TItemMouseUpEvent", "Procedure ( Sender : TListView; Item : TLVItem; Button : "
                          "TMouseButtonEx; var DoDefault : Boolean)"},
    {"TItemPaintTextEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Position : Integer; ACanvas : TCanvas)"},
    {"TItemSelectionChangeEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemSelectionChangingEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; var Allow : Boolean)"},
    {"TItemSelectionsChangedEvent", "Procedure ( Sender : TListView)"},
    {"TItemSetCaptionEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Column : Integer; Caption : WideString)"},
    {"TItemSetGroupKeyEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Column : Integer; Key : LongWord)"},
    {"TItemSetImageIndexEvent", "Procedure ( Sender : TListView; Item : TLVItem; Column : Integer; "
                                "ImageKind : TImageKind; ImageIndex : Integer)"},
    {"TItemSetTileDetailEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; Line : Integer; const Detail : Integer)"},
    {"TItemThumbnailDrawEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; ACanvas : TCanvas; ARect : TRect; "
     "AlphaBlender : TLVAlphaBlender; var DoDefault : Boolean)"},
    {"TItemVisibilityChangeEvent", "Procedure ( Sender : TListView; Item : TLVItem)"},
    {"TItemVisibilityChangingEvent",
     "Procedure ( Sender : TListView; Item : TLVItem; var Allow : Boolean)"},
    {"TKeyActionEvent", "Procedure ( Sender : TListView; var CharCode : Word; var Shift : "
                        "TShiftState; var DoDefault : Boolean)"},
    {"TPaintBkGndEvent", "Procedure ( Sender : TListView; ACanvas : TCanvas; AWindowRect : TRect; "
                         "AlphaBlender : TLVAlphaBlender; var DoDefault : Boolean)"},
    {"TPaintHeaderBkGndEvent",
     "Procedure ( Sender : TListView; ACanvas : TCanvas; ARect : TRect; var Handled : Boolean)"},
    {"TScrollEvent", "Procedure ( Sender : TListView; DeltaX, DeltaY : Integer)"},
    {"TViewChangedEvent", "Procedure ( Sender : TListView)"},
};
// Fixes the number of plain types at build time: 5+5+4+5+1+2+1+8+3+4+7 = 45. Adding or removing a
// row in any of these tables stops the build until this sum is changed to match.
static_assert(std::size(kArraysAndAlignment) + std::size(kKeysAndDrops) + std::size(kHotTrack) +
                  std::size(kSearch) + std::size(kSortAlgorithm) + std::size(kDropDownButton) +
                  std::size(kHintType) + std::size(kItemTypes) + std::size(kGroupTypes) +
                  std::size(kColumnTypes) + std::size(kLastTypes) ==
              45);
// The event-type count is fixed the same way. Adding a signature means raising this number, and
// the new type must also keep a place in the ordering this table follows.
static_assert(std::size(kEventTypes) == 112);

// --- TListView -------------------------------------------------------------------

template <class C, class T> C classOf(T C::*);
// classOf and valueOf are declared but never defined. They are used only inside decltype, where
// they are never called, to split a member pointer into its class and its field type; for example,
// &LV::ShowImages gives C = TCustomEasyListview and T = the declared type of that field.
template <class C, class T> T valueOf(T C::*);

// A plain field of the list (options, colours, image lists), read and
// written as the field is.
template <auto F> void fieldRead(NativeCall& c) {
    using C = decltype(classOf(F));
    using T = decltype(valueOf(F));
    // Reads the field of the object the call is made on and returns it as a script value through
    // ValOf for the field's type. No getter runs, so the script sees exactly what is stored.
    ValOf<T, Wide>::ret(c, self<C>(c).*F);
}
template <auto F> void fieldWrite(NativeCall& c) {
    using C = decltype(classOf(F));
    using T = decltype(valueOf(F));
    // Stores argument 1 directly in the field. No setter is called and there is no Invalidate,
    // unlike guardedWrite and the BorderStyle writer.
    self<C>(c).*F = ValOf<T, Wide>::arg(c, 1);
}
// Because the class comes from the member pointer, the same macro serves TCustomEasyListview's
// fields in the head and TListView's own fields in the tail. The 0 argument is passed the same way
// in every property row here.
#define LV_FIELD(Name, Type, Field) property(Name, Type, 0, &fieldRead<Field>, &fieldWrite<Field>)

// The image lists and the header's menu are plain pointers of the list: a
// script may free what it assigned, so the list lets go of it when it goes.
template <class T> class LetGo final : public rtl::DestroyObserver {
public:
    // Keeps a weak link to the list and the member pointer of the one field it guards, for example
    // &LV::ImagesSmall.
    LetGo(LV* list, T* LV::*field) : list_(list), field_(field) {}
    // Runs when the watched object is being destroyed. The field is cleared and the list repainted
    // only if the list still exists and the field still holds that object. If a script has since
    // assigned something else, the field is left as it is.
    void objectDestroying(rtl::TObject* o) override {
        if (LV* l = list_.get(); l && l->*field_ == o) {
            l->*field_ = nullptr;
            l->Invalidate();
        }
        // The observer deletes itself after this one notice, whichever branch ran.
        delete this;
    }

private:
    // Weak, so an observer that outlives its list finds no list here, and the l && test in
    // objectDestroying skips the field.
    rtl::TWeak<LV> list_;
    // Member pointer into TCustomEasyListview, used to check and clear the same field that
    // guardedWrite stored into.
    T* LV::*field_;
};
// Setter for the object fields that LV_OBJECT declares (the five image lists and PopupMenuHeader).
// It attaches a LetGo observer to the new object, stores it, and repaints the list.
template <auto F> void guardedWrite(NativeCall& c) {
    using T = std::remove_pointer_t<decltype(valueOf(F))>;
    LV& l = self<LV>(c);
    // A script nil arrives as a null pointer here. It clears the field and attaches no observer.
    T* o = objectArg<T>(c, 1);
    // An observer is added only when the object changes, so assigning the same list twice does not
    // stack observers. Assigning A, then B, then A again leaves two observers on A. When A is
    // destroyed, the first one clears the field and the second finds it already null, so it only
    // deletes itself.
    if (o && l.*F != o) o->addDestroyObserver(new LetGo<T>(&l, F));
    l.*F = o;
    // Repaints so the new image list or menu takes effect, including after a clear to nil.
    l.Invalidate();
}
#define LV_OBJECT(Name, Type, Field)                                                               \
    property(Name, Type, 0, &fieldRead<Field>, &guardedWrite<Field>)

// The list draws its frame or none (ShowThemedBorder): bsNone is no frame,
// every other style the frame.
void TListView_BorderStyle_Read(NativeCall& c) {
    // Only ShowThemedBorder is stored, so the read gives one of two values: true reads as bsSingle
    // and false as bsNone. A script that wrote any other style reads back bsSingle.
    c.returnInt(static_cast<int>(self<LV>(c).ShowThemedBorder ? vcl::TBorderStyle::bsSingle
                                                              : vcl::TBorderStyle::bsNone));
}
void TListView_BorderStyle_Write(NativeCall& c) {
    LV& l = self<LV>(c);
    // Any value other than bsNone turns the themed frame on, and only bsNone turns it off; the
    // list is then repainted.
    l.ShowThemedBorder = static_cast<vcl::TBorderStyle>(c.intArg(1)) != vcl::TBorderStyle::bsNone;
    l.Invalidate();
}

void TListView_Create(NativeCall& c) {
    // This method row hands the call, with its name, to RuntimeClasses::noFactory. The objects
    // scripts create come from the factory rows in kListViewFactories, which are registered under
    // the same "TListView.Create" name.
    RuntimeClasses::noFactory(c, "TListView.Create");
}

// FilterFiles on nil is the nil-object error, not a silent nothing.
void TListView_FilterFiles(NativeCall& c) {
    // Scripts declare the parameter as TWideStringList; natively it is taken as rtl::TWideStrings
    // and passed to TListView::FilterFiles.
    auto* files = objectArg<rtl::TWideStrings>(c, 1);
    if (!files) raiseNilObject();
    self<TListView>(c).FilterFiles(files);
}

// The head of the member list, in three parts: 10 methods, 25 inherited control properties, and 36
// of the list view's own fields, sub-objects and properties. KS_SUB rows expose managers and fonts
// the list owns, while KS_SUBRO makes Items read-only.
const MemberDecl kListViewHead[] = {
    method("constructor Create(AOwner: TComponent)", TListView_Create),
    KS_M("Procedure BeginUpdate", &LV::BeginUpdate),
    KS_M("Procedure EndUpdate(Invalidate: Boolean)", &LV::EndUpdate),
    KS_M("Function ClientInViewportCoords : TRect", &LV::ClientInViewportCoords),
    KS_M("Function IsGrouped : Boolean", &LV::IsGrouped),
    KS_M("Function IsThumbnailView : Boolean", &LV::IsThumbnailView),
    KS_M("Function IsVertView : Boolean", &LV::IsVertView),
    KS_M("Function ScrollHeaderHorz : Boolean", &LV::ScrollHeaderHorz),
    KS_M("Procedure AutoFitAllCells( VisibleOnly : Boolean)", &LV::AutoFitAllCells),
    method("procedure FilterFiles(Files: TWideStringList)", TListView_FilterFiles),
    // The control properties.
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    property("BorderStyle", "TBorderStyle", 0, TListView_BorderStyle_Read,
             TListView_BorderStyle_Write),
    // No plug-in declares TControlCanvas: the compiler drops it.
    property("Canvas", "TControlCanvas", 0, nullptr, nullptr),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragKind"),
    property("Font", "TFont", 0, &owned<&vcl::TControl::Font>, &call<&vcl::TControl::SetFont>),
    KS_PUB("ParentBackground"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    // The list view's own.
    LV_FIELD("AllowHiddenCheckedItems", "Boolean", &LV::AllowHiddenCheckedItems),
    KS_SUB("BackGround", "TLVBackgroundManager", &LV::BackGround),
    KS_SUB("CellSizes", "TLVCellSizes", &LV::CellSizes),
    KS_SUB("CheckManager", "TLVCheckManager", &LV::CheckManager),
    LV_FIELD("DisabledBlendAlpha", "Byte", &LV::DisabledBlendAlpha),
    LV_FIELD("DisabledBlendColor", "TColor", &LV::DisabledBlendColor),
    KS_SUB("DragManager", "TLVDragManager", &LV::DragManager),
    KS_SUB("EditManager", "TLVEditManager", &LV::EditManager),
    KS_SUB("GroupCollapseButton", "TBitmap", &LV::GroupCollapseButton),
    KS_SUB("GroupExpandButton", "TBitmap", &LV::GroupExpandButton),
    KS_SUB("GroupFont", "TFont", &LV::GroupFont),
    KS_SUB("Groups", "TLVGroups", &LV::Groups),
    KS_SUB("Header", "TLVHeader", &LV::Header),
    LV_FIELD("HintAlignment", "TAlignment", &LV::HintAlignment),
    LV_FIELD("HintType", "THintType", &LV::HintType),
    KS_SUB("HotTrack", "TLVHotTrackManager", &LV::HotTrack),
    LV_OBJECT("ImagesGroup", "TCustomImageList", &LV::ImagesGroup),
    LV_OBJECT("ImagesSmall", "TCustomImageList", &LV::ImagesSmall),
    LV_OBJECT("ImagesLarge", "TCustomImageList", &LV::ImagesLarge),
    LV_OBJECT("ImagesExLarge", "TCustomImageList", &LV::ImagesExLarge),
    LV_OBJECT("ImagesState", "TCustomImageList", &LV::ImagesState),
    KS_SUB("IncrementalSearch", "TLVIncrementalSearchManager", &LV::IncrementalSearch),
    KS_SUBRO("Items", "TLVGlobalItems", &LV::Items),
    LV_OBJECT("PopupMenuHeader", "TPopupMenu", &LV::PopupMenuHeader),
    KS_SUB("Scrollbars", "TLVScrollbarManager", &LV::Scrollbars),
    KS_SUB("Selection", "TLVSelectionManager", &LV::Selection),
    KS_RW("ShowGroupMargins", "Boolean", &LV::ShowGroupMargins, &LV::SetShowGroupMargins),
    LV_FIELD("ShowImages", "Boolean", &LV::ShowImages),
    LV_FIELD("ShowInactive", "Boolean", &LV::ShowInactive),
    LV_FIELD("ShowThemedBorder", "Boolean", &LV::ShowThemedBorder),
    KS_SUB("Sort", "TLVSortManager", &LV::Sort),
    LV_FIELD("Themed", "Boolean", &LV::Themed),
    KS_RO("TopItem", "TLVItem", &LV::TopItem),
    KS_RW("View", "TListStyle", &LV::View, &LV::SetView),
    LV_FIELD("WheelMouseDefaultScroll", "TDefaultWheelScroll", &LV::WheelMouseDefaultScroll),
    LV_FIELD("WheelMouseScrollModifierEnabled", "Boolean", &LV::WheelMouseScrollModifierEnabled),
};
// Pins the head at 10 methods, 25 control properties and 36 own members. Adding or dropping a row
// without updating the matching term fails the build.
static_assert(std::size(kListViewHead) == 10 + 25 + 36);

// The program's own members, after the events.
const MemberDecl kListViewTail[] = {
    rows::kAcceptOLEDrop<TListView>,
    LV_FIELD("DropTypes", "TDropTypes", &TListView::DropTypes),
    rows::kFilter<TListView>,
    LV_FIELD("OnDropDirs", "TDropDirsEvent", &TListView::OnDropDirs),
    LV_FIELD("OnDropFiles", "TDropFilesEvent", &TListView::OnDropFiles),
    LV_FIELD("OnDropText", "TDropTextEvent", &TListView::OnDropText),
};

#undef LV_FIELD
#undef LV_OBJECT

// The members in declaration order: head, the 137 events, tail.
const std::vector<MemberDecl>& listViewMembers() {
    // A function-local static built by a lambda on the first call; C++ runs that initialisation
    // once. Every call returns the same vector, so the member order is fixed for the run.
    static const std::vector<MemberDecl> all = [] {
        std::vector<MemberDecl> v(std::begin(kListViewHead), std::end(kListViewHead));
        // The event members come from lvbind as a span and are copied in unchanged, between the
        // head and the tail.
        const std::span<const MemberDecl> events = lvbind::listViewEventMembers();
        v.insert(v.end(), events.begin(), events.end());
        v.insert(v.end(), std::begin(kListViewTail), std::end(kListViewTail));
        return v;
    }();
    return all;
}

// Three factory names create a TListView. The two Create forms make an owned control, while
// CreateParented makes one under a parent window.
const FactoryDecl kListViewFactories[] = {
    {"TListView.Create", makeOwned<TListView>},
    {"TComponent.Create", makeOwned<TListView>},
    {"TWinControl.CreateParented", makeParented<TListView>},
};

const ClassTable& listViewTable() {
    // Gives the script name, the parent class name, the native class info, the joined member list,
    // a null entry, and the factories.
    static const ClassTable t = {"TListView",       "TCustomControl", &TListView::staticClassInfo,
                                 listViewMembers(), nullptr,          kListViewFactories};
    return t;
}

// Declares only the name and parent, so types and members can use the class before its full table
// arrives. findClass looks the parent up by name, so the parent must already be known to the
// compiler.
void declareAhead(pascal::Compiler& c, const char* name, const char* parent) {
    c.declareClass(c.findClass(parent), name);
}

// The run-time counterpart of declareAhead: it links the script name to the native class T before
// that class's table, if any, is bound.
template <class T> void bindAhead(pascal::Executor& exec, const char* name) {
    exec.bindClass(RuntimeClasses::nativeOf<T>(), name);
}

} // namespace

// Everything here is order-dependent. A type or class used before it is declared would not be
// known yet, so new rows must follow the same sequence of forward names, types by first use,
// helper tables, and TListView last.
void TPSImport_ListView::CompileImport(pascal::Compiler& compiler) {
    auto& c = compiler;
    // 1. Classes the first types and members name.
    declareAhead(c, "TListView", "TCustomControl");
    declareAhead(c, "TLVItem", "TPersistent");
    declareAhead(c, "TLVGroup", "TPersistent");
    declareAhead(c, "TLVColumn", "TPersistent");
    // 2 to 12: the types, each before the first class that names it.
    declareTypes(c, kArraysAndAlignment);
    // The first helper tables come right after the array and alignment types they can use, such as
    // TBlendMode and TVertAlignment.
    DeclareScriptClass(c, lvbind::backgroundManagerTable());
    DeclareScriptClass(c, lvbind::cellSizeTable());
    DeclareScriptClass(c, lvbind::cellSizesTable());
    DeclareScriptClass(c, lvbind::checkManagerTable());
    declareTypes(c, kKeysAndDrops);
    DeclareScriptClass(c, lvbind::headerDragManagerTable());
    DeclareScriptClass(c, lvbind::dragManagerTable());
    DeclareScriptClass(c, lvbind::editManagerTable());
    DeclareScriptClass(c, lvbind::groupsTable());
    // TLVHeader is only declared ahead here, between the groups and columns tables, and its full
    // table follows right after columns. ExecImport mirrors this by binding TEasyHeader at the
    // same point.
    declareAhead(c, "TLVHeader", "TPersistent");
    DeclareScriptClass(c, lvbind::columnsTable());
    DeclareScriptClass(c, lvbind::headerTable());
    declareTypes(c, kHotTrack);
    DeclareScriptClass(c, lvbind::hotTrackManagerTable());
    declareTypes(c, kSearch);
    DeclareScriptClass(c, lvbind::incrementalSearchManagerTable());
    // The items table is declared before the global items table; the list exposes the global one
    // as its Items property.
    DeclareScriptClass(c, lvbind::itemsTable());
    DeclareScriptClass(c, lvbind::globalItemsTable());
    DeclareScriptClass(c, lvbind::scrollbarManagerTable());
    DeclareScriptClass(c, lvbind::selectionManagerTable());
    declareTypes(c, kSortAlgorithm);
    DeclareScriptClass(c, lvbind::sortManagerTable());
    declareTypes(c, kDropDownButton);
    DeclareScriptClass(c, lvbind::columnDropDownButtonTable());
    DeclareScriptClass(c, lvbind::alphaBlenderTable());
    declareTypes(c, kHintType);
    DeclareScriptClass(c, lvbind::hintInfoTable());
    declareTypes(c, kItemTypes);
    DeclareScriptClass(c, lvbind::itemTable());
    declareTypes(c, kGroupTypes);
    DeclareScriptClass(c, lvbind::groupTable());
    declareTypes(c, kColumnTypes);
    DeclareScriptClass(c, lvbind::columnTable());
    // 13. The hit records, the last enumerations and the event types.
    declareTypes(c, kLastTypes);
    // Must follow kLastTypes, because the event signatures use THitInfoColumn, THitInfoGroup,
    // THitInfoItem, TImageKind and THotTrackState.
    declareTypes(c, kEventTypes);
    // 14. TListView, whose event properties need the event types.
    DeclareScriptClass(c, listViewTable());
}

// Binds in the same order as CompileImport, so each script name meets its native class at the
// matching point.
void TPSImport_ListView::ExecImport(pascal::Executor& exec) {
    // The four forward names from CompileImport are linked to TListView, TEasyItem, TEasyGroup and
    // TEasyColumn before any table that uses them is bound.
    bindAhead<TListView>(exec, "TListView");
    bindAhead<listview::TEasyItem>(exec, "TLVItem");
    bindAhead<listview::TEasyGroup>(exec, "TLVGroup");
    bindAhead<listview::TEasyColumn>(exec, "TLVColumn");
    using namespace lvbind;
    // These are the eight tables that CompileImport declares before TLVHeader, listed in the same
    // order.
    for (const ClassTable* t :
         {&backgroundManagerTable(), &cellSizeTable(), &cellSizesTable(), &checkManagerTable(),
          &headerDragManagerTable(), &dragManagerTable(), &editManagerTable(), &groupsTable()})
        BindScriptClass(exec, *t);
    // Matches the forward declaration of TLVHeader that sits between groups and columns.
    bindAhead<listview::TEasyHeader>(exec, "TLVHeader");
    // The remaining fifteen tables, from columns to the column class, in declaration order.
    for (const ClassTable* t :
         {&columnsTable(), &headerTable(), &hotTrackManagerTable(),
          &incrementalSearchManagerTable(), &itemsTable(), &globalItemsTable(),
          &scrollbarManagerTable(), &selectionManagerTable(), &sortManagerTable(),
          &columnDropDownButtonTable(), &alphaBlenderTable(), &hintInfoTable(), &itemTable(),
          &groupTable(), &columnTable()})
        BindScriptClass(exec, *t);
    // TListView is bound last, matching its place as the final class declared.
    BindScriptClass(exec, listViewTable());
}

} // namespace scriptapi
