/*
 * Declares and binds the script unit for the base control layer: modal-result and cursor
 * constants, the alignment, drag, mouse, key and bevel types, and the classes from TDragObject and
 * the actions through TControl, TWinControl, the image lists, TMouse and the list-control bases.
 * Property rows are bound once per introducing class in kBound, which controlsBindings hands to
 * other plug-ins, while each ClassTable's member list publishes those rows by name beside its
 * methods and factories. DeclareScriptUnit runs its declarations in a set order so that every type
 * and class a signature names exists first. BindScriptUnit and BindScriptRoutines then attach
 * native code to the same tables at run time. Members whose window-handle arguments must name a
 * known window, or whose text or events need 8-bit conversion, go through hand-written wrappers
 * instead of the generic call<> and routine<> templates.
 */
#include "scriptapi/platform/psimport_controls.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/codepage.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controlaction.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/customcontrol.h"
#include "platform/vcl/customlistcontrol.h"
#include "platform/vcl/customtransparentcontrol.h"
#include "platform/vcl/dragmanager.h"
#include "platform/vcl/dragobject.h"
#include "platform/vcl/font.h"
#include "platform/vcl/graphiccontrol.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/mouse.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcutlist.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/wincontrol.h"

namespace scriptapi {

namespace visual {

// Reads script argument k as a window handle and lets it through only if it is the no-handle value
// or a window that TWinControl::FindControl resolves. Any other number throws EInvalidOperation,
// with the handle cast to 32 bits for the message. The handle property writers and the
// drag-image-list calls all pass their HWND argument through here, so a script cannot hand an
// arbitrary number to the control layer.
rtl::Handle windowArg(const pascal::NativeCall& c, int k) {
    const auto h = static_cast<rtl::Handle>(c.intArg(k));
    // The no-handle value skips the lookup, so a script can clear DragHandle, ParentWindow or
    // Capture by writing it.
    if (h != rtl::kNoHandle && !vcl::TWinControl::FindControl(h))
        throw rtl::EInvalidOperation(
            QStringLiteral("Invalid window handle %1").arg(static_cast<std::int32_t>(h)));
    return h;
}

} // namespace visual

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TControl;
using vcl::TCustomListControl;
using vcl::TDragImageList;
using vcl::TDragObject;
using vcl::TWinControl;

// --- wrappers of members whose arguments need more than a plain pass ------------------------

// Handles a script writes must be live windows (0: none).
void TDragObject_DragHandle_Write(NativeCall& c) {
    // Argument 0 is the object and argument 1 the value written; the handle is checked before
    // SetDragHandle sees it.
    self<TDragObject>(c).SetDragHandle(windowArg(c, 1));
}
void TWinControl_ParentWindow_Write(NativeCall& c) {
    // ParentWindow gets the same check: a nonzero handle must be one that FindControl can resolve.
    self<TWinControl>(c).SetParentWindow(windowArg(c, 1));
}
void TMouse_Capture_Write(NativeCall& c) {
    // Capture takes the same path, so only the no-handle value or a known window can become the
    // capture target.
    self<vcl::TMouse>(c).SetCapture(windowArg(c, 1));
}
void TDragImageList_BeginDrag(NativeCall& c) {
    // Only the window argument is checked; X and Y at arguments 2 and 3 pass through i32 as read,
    // and BeginDrag's Boolean is returned to the script.
    c.returnBool(self<TDragImageList>(c).BeginDrag(windowArg(c, 1), i32(c, 2), i32(c, 3)));
}
void TDragImageList_DragLock(NativeCall& c) {
    // Mirrors BeginDrag: the window is checked, and XPos and YPos are passed as read.
    c.returnBool(self<TDragImageList>(c).DragLock(windowArg(c, 1), i32(c, 2), i32(c, 3)));
}
// Constructors served by the factories only.
void TSizeConstraints_Create(NativeCall& c) {
    // Create is declared on the script class so that Create(Control) compiles, but its method row
    // lands here and reports through RuntimeClasses::noFactory. The object itself is built by the
    // factory entry keyed "TSizeConstraints.Create" further down.
    RuntimeClasses::noFactory(c, "TSizeConstraints.Create");
}
void TMargins_Create(NativeCall& c) {
    // Same pattern for TMargins; the "TMargins.Create" key serves both TMargins and TPadding.
    RuntimeClasses::noFactory(c, "TMargins.Create");
}
void TWinControl_CreateParented(NativeCall& c) {
    // CreateParented is routed to noFactory like the other constructors here; TWinControl's
    // factories come from winControlFactories<TWinControl>.
    RuntimeClasses::noFactory(c, "TWinControl.CreateParented");
}
void TMouse_Create(NativeCall& c) {
    // The "TMouse.Create" factory makes a plain TMouse instead.
    RuntimeClasses::noFactory(c, "TMouse.Create");
}
// The hint event of actions: 8-bit text for scripts.
void TControlAction_OnHint_Read(NativeCall& c) {
    // Reads the action's native hint event and hands the script a version converted by toAnsiHint,
    // so a script handler sees 8-bit text.
    returnEvent(c, toAnsiHint(self<vcl::TCustomAction>(c).OnHint()));
}
void TControlAction_OnHint_Write(NativeCall& c) {
    // The script's handler arrives as an AnsiHintEvent at argument 1 and is wrapped by
    // fromAnsiHint before it is stored, so reading and writing use a matching pair of converters.
    self<vcl::TCustomAction>(c).SetOnHint(fromAnsiHint(eventArg<AnsiHintEvent>(c, 1)));
}
void TControlAction_SecondaryShortCuts_Read(NativeCall& c) {
    // Returns the action's secondary shortcut list through returnOwned; the matching writer is the
    // plain call<&TCustomAction::SetSecondaryShortCuts>.
    returnOwned(c, self<vcl::TCustomAction>(c).SecondaryShortCuts());
}
void TControl_Font_Read(NativeCall& c) {
    // THintWindow's Font property pairs this reader with call<&TControl::SetFont> as its writer,
    // and it reads through returnOwned like SecondaryShortCuts.
    returnOwned(c, self<TControl>(c).Font());
}

// --- routines -----------------------------------------------------------------------------------

void CursorToIdent(NativeCall& c) {
    // The engine returns the ident as wide text, and rtl::toAnsi converts it to 8-bit text before
    // it is stored into the var argument.
    QString ident;
    const bool ok = vcl::CursorToIdent(i32(c, 0), ident);
    // The var string is written only on success, so after a False result the script's variable
    // keeps whatever it held before.
    if (ok) storeAnsi(c.varArg(1), rtl::toAnsi(ident));
    c.returnBool(ok);
}
void IdentToCursor(NativeCall& c) {
    // Starts at 0 but is copied out only when the lookup succeeds; on False the script's Cursor
    // variable is left as it was.
    std::int32_t cursor = 0;
    // The script passes an 8-bit string, and ansiArgWide widens it before the engine's lookup.
    const bool ok = vcl::IdentToCursor(ansiArgWide(c, 0), cursor);
    if (ok) storeVar<std::int32_t>(c, 1, cursor);
    c.returnBool(ok);
}
// A window handle that is not a live window of the program finds nothing.
void IsVCLControl(NativeCall& c) {
    // Unlike the property writers this does not go through windowArg: an unknown or zero handle is
    // an ordinary False answer, not an error.
    c.returnBool(vcl::IsVCLControl(static_cast<rtl::Handle>(c.intArg(0))));
}
void FindControl(NativeCall& c) {
    // Also skips windowArg, so an unknown handle yields the engine's no-match result instead of
    // raising.
    returnObject(c, vcl::FindControl(static_cast<rtl::Handle>(c.intArg(0))));
}
void IsDragObject(NativeCall& c) {
    // dynamic_cast yields null for a null pointer as well as for an object of another class, so
    // both nil and a non-drag object give False.
    c.returnBool(dynamic_cast<TDragObject*>(objectArg<rtl::TObject>(c, 0)) != nullptr);
}

// --- factories ------------------------------------------------------------------------------

template <class T> rtl::TObject* makeObject(NativeCall&) {
    // Ignores every argument. It serves constructors registered without parameters, such as
    // TObject.Create for TDragObject and TMouse.
    return new T;
}
template <class T> rtl::TObject* makeForControl(NativeCall& c) {
    // The constructor's Control parameter is read at argument 1; TSizeConstraints, TMargins and
    // TPadding are all built for that control.
    return new T(objectArg<TControl>(c, 1));
}

// --- tables -----------------------------------------------------------------------------------

const ConstDecl kModalResults[] = {
    intConst("mrNone", "LongInt", 0),      intConst("mrOk", "LongInt", 1),
    intConst("mrCancel", "LongInt", 2),    intConst("mrAbort", "LongInt", 3),
    intConst("mrRetry", "LongInt", 4),     intConst("mrIgnore", "LongInt", 5),
    intConst("mrYes", "LongInt", 6),       intConst("mrNo", "LongInt", 7),
    intConst("mrAll", "LongInt", 8),       intConst("mrNoToAll", "LongInt", 9),
    intConst("mrYesToAll", "LongInt", 10),
};
// Declared after the mr constants and before the result routines, which take and return
// TModalResult; the constants themselves are typed LongInt.
const TypeDecl kModalResultType[] = {{"TModalResult", "Integer"}};
// Each routine<&fn> entry binds the native function directly, and the template handles the
// argument and result passing.
const RoutineDecl kResultRoutines[] = {
    {"Function IsPositiveResult( const AModalResult : TModalResult) : Boolean",
     routine<&vcl::IsPositiveResult>},
    {"Function IsNegativeResult( const AModalResult : TModalResult) : Boolean",
     routine<&vcl::IsNegativeResult>},
    {"Function IsAbortResult( const AModalResult : TModalResult) : Boolean",
     routine<&vcl::IsAbortResult>},
    {"Function IsAnAllResult( const AModalResult : TModalResult) : Boolean",
     routine<&vcl::IsAnAllResult>},
    {"Function StripAllFromResult( const AModalResult : TModalResult) : TModalResult",
     routine<&vcl::StripAllFromResult>},
};
// TCursor is a SmallInt alias, while the cr constants are declared LongInt, and CursorToIdent and
// IdentToCursor below take Longint for the same values.
const TypeDecl kCursorType[] = {{"TCursor", "SmallInt"}};
const ConstDecl kCursors[] = {
    intConst("crDefault", "LongInt", 0),     intConst("crNone", "LongInt", -1),
    intConst("crArrow", "LongInt", -2),      intConst("crCross", "LongInt", -3),
    intConst("crIBeam", "LongInt", -4),      intConst("crSize", "LongInt", -22),
    intConst("crSizeNESW", "LongInt", -6),   intConst("crSizeNS", "LongInt", -7),
    intConst("crSizeNWSE", "LongInt", -8),   intConst("crSizeWE", "LongInt", -9),
    intConst("crUpArrow", "LongInt", -10),   intConst("crHourGlass", "LongInt", -11),
    intConst("crDrag", "LongInt", -12),      intConst("crNoDrop", "LongInt", -13),
    intConst("crHSplit", "LongInt", -14),    intConst("crVSplit", "LongInt", -15),
    intConst("crMultiDrag", "LongInt", -16), intConst("crSQLWait", "LongInt", -17),
    intConst("crNo", "LongInt", -18),        intConst("crAppStart", "LongInt", -19),
    intConst("crHelp", "LongInt", -20),      intConst("crHandPoint", "LongInt", -21),
    intConst("crSizeAll", "LongInt", -22),
};
// These go first among the type tables: TControl's Align row is typed TAlign, and the two forward
// class declarations follow right after.
const TypeDecl kTypes1[] = {
    {"TDragMessage",
     "( dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget )"},
    {"TAlign", "( alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom )"},
    {"TAlignSet", "set of TAlign"},
};
// Declared between the action classes and TSizeConstraints. TConstraintSize types the four
// size-constraint rows, and TControl's ControlState, ControlStyle, Anchors, DragKind and DragMode
// rows use the sets and enums here.
const TypeDecl kTypes2[] = {
    {"TControlStateE",
     "( csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, "
     "csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, "
     "csPanning, csRecreating, csAligning )"},
    {"TControlState", "set of TControlStateE"},
    {"TControlStyleE",
     "( csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, "
     "csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, "
     "csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, "
     "csMenuEvents, csNeedsBorderPaint, csParentBackground, csPannable, csAlignWithMargins )"},
    {"TControlStyle", "set of TControlStyleE"},
    {"TMouseButton", "( mbLeft, mbRight, mbMiddle )"},
    {"TMouseActivate",
     "( maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat )"},
    {"TDragMode", "( dmManual, dmAutomatic )"},
    {"TDragState", "( dsDragEnter, dsDragLeave, dsDragMove )"},
    {"TDragKind", "( dkDrag, dkDock )"},
    {"TTabOrder", "Word"},
    {"TCaption", "string"},
    {"TDate", "TDateTime"},
    {"TTime", "TDateTime"},
    {"TScalingFlagsE", "( sfLeft, sfTop, sfWidth, sfHeight, sfFont, sfDesignSize )"},
    {"TScalingFlags", "set of TScalingFlagsE"},
    {"TAnchorKind", "( akLeft, akTop, akRight, akBottom )"},
    {"TAnchors", "set of TAnchorKind"},
    {"TConstraintSize", "Integer"},
};
// Declared just before TMargins, whose Left, Top, Right and Bottom rows are typed TMarginSize.
const TypeDecl kMarginSize[] = {{"TMarginSize", "Integer"}};
// These procedure types are used by TControl's event rows, so they must exist before
// DeclareScriptClass(kTControl) for OnMouseDown, OnDragOver and the rest to resolve. Parameters
// marked var let a script handler pass a value back, such as Accept, Handled or Resize.
const TypeDecl kEventTypes[] = {
    {"TMouseEvent", "Procedure ( Sender : TObject; Button : TMouseButton; Shift : TShiftState; X, "
                    "Y : Integer)"},
    {"TMouseMoveEvent", "Procedure ( Sender : TObject; Shift : TShiftState; X, Y : Integer)"},
    {"TMouseActivateEvent",
     "Procedure ( Sender : TObject; Button : TMouseButton; Shift : TShiftState; X, Y : Integer; "
     "HitTest : Integer; var MouseActivate : TMouseActivate)"},
    {"TKeyEvent", "Procedure ( Sender : TObject; var Key : Word; Shift : TShiftState)"},
    {"TKeyPressEvent", "Procedure ( Sender : TObject; var Key : Char)"},
    {"TDragOverEvent", "Procedure ( Sender, Source : TObject; X, Y : Integer; State : TDragState; "
                       "var Accept : Boolean)"},
    {"TDragDropEvent", "Procedure ( Sender, Source : TObject; X, Y : Integer)"},
    {"TStartDragEvent", "Procedure ( Sender : TObject; var DragObject : TDragObject)"},
    {"TEndDragEvent", "Procedure ( Sender, Target : TObject; X, Y : Integer)"},
    {"TCanResizeEvent",
     "Procedure ( Sender : TObject; var NewWidth, NewHeight : Integer; var Resize : Boolean)"},
    {"TConstrainedResizeEvent", "Procedure ( Sender : TObject; var MinWidth, MinHeight, MaxWidth, "
                                "MaxHeight : Integer)"},
    {"TMouseWheelEvent", "Procedure ( Sender : TObject; Shift : TShiftState; WheelDelta : "
                         "Integer; MousePos : TPoint; var Handled : Boolean)"},
    {"TMouseWheelUpDownEvent", "Procedure ( Sender : TObject; Shift : TShiftState; MousePos : "
                               "TPoint; var Handled : Boolean)"},
    {"TContextPopupEvent",
     "Procedure ( Sender : TObject; MousePos : TPoint; var Handled : Boolean)"},
};
// Declared after TControl and before TWinControl, whose BevelEdges, BevelKind and IME rows use
// them.
const TypeDecl kTypes3[] = {
    {"TImeMode", "( imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, "
                 "imKata, imChinese, imSHanguel, imHanguel )"},
    {"TImeName", "string"},
    {"TBorderWidth", "Integer"},
    {"TBevelCut", "( bvNone, bvLowered, bvRaised, bvSpace )"},
    {"TBevelEdge", "( beLeft, beTop, beRight, beBottom )"},
    {"TBevelEdges", "set of TBevelEdge"},
    {"TBevelKind", "( bkNone, bkTile, bkSoft, bkFlat )"},
    {"TBevelWidth", "Integer"},
};

using vcl::TDragObject;
// Property rows bound once, on the class that introduces them; script
// classes (here and in the later plug-ins) publish them by name.
const MemberDecl kTDragObjectBound[] = {
    KS_RW("AlwaysShowDragImages", "Boolean", &vcl::TDragObject::AlwaysShowDragImages,
          &vcl::TDragObject::SetAlwaysShowDragImages),
    KS_RW("Cancelling", "Boolean", &vcl::TDragObject::Cancelling, &vcl::TDragObject::SetCancelling),
    KS_RW("DragPos", "TPoint", &vcl::TDragObject::DragPos, &vcl::TDragObject::SetDragPos),
    KS_RW("DragTargetPos", "TPoint", &vcl::TDragObject::DragTargetPos,
          &vcl::TDragObject::SetDragTargetPos),
    KS_RO("Dropped", "Boolean", &vcl::TDragObject::Dropped),
    KS_RO("MouseDeltaX", "Double", &vcl::TDragObject::MouseDeltaX),
    KS_RO("MouseDeltaY", "Double", &vcl::TDragObject::MouseDeltaY),
    KS_RW("RightClickCancels", "Boolean", &vcl::TDragObject::RightClickCancels,
          &vcl::TDragObject::SetRightClickCancels),
};
// Each spelling of the drop-down properties gets its own row over the same getter and setter.
// TControlAction's member list publishes the spelling with a lower-case d, DropdownMenu and
// EnableDropdown.
const MemberDecl kTCustomControlActionBound[] = {
    KS_RW("DropDownMenu", "TPopupMenu", &vcl::TCustomControlAction::DropDownMenu,
          &vcl::TCustomControlAction::SetDropDownMenu),
    KS_RW("EnableDropDown", "Boolean", &vcl::TCustomControlAction::EnableDropDown,
          &vcl::TCustomControlAction::SetEnableDropDown),
    rows::kPopupMenu<vcl::TCustomControlAction>,
    KS_RW("DropdownMenu", "TPopupMenu", &vcl::TCustomControlAction::DropDownMenu,
          &vcl::TCustomControlAction::SetDropDownMenu),
    KS_RW("EnableDropdown", "Boolean", &vcl::TCustomControlAction::EnableDropDown,
          &vcl::TCustomControlAction::SetEnableDropDown),
};
// Rows introduced on TCustomAction. The rows:: entries are shared row templates instantiated for
// this class, and Caption and Hint use their 8-bit variants.
const MemberDecl kTCustomActionBound[] = {
    KS_RW("AutoCheck", "Boolean", &vcl::TCustomAction::AutoCheck,
          &vcl::TCustomAction::SetAutoCheck),
    rows::kCaptionAnsi<vcl::TCustomAction>,
    rows::kChecked<vcl::TCustomAction>,
    rows::kEnabled<vcl::TCustomAction>,
    KS_RW("GroupIndex", "Integer", &vcl::TCustomAction::GroupIndex,
          &vcl::TCustomAction::SetGroupIndex),
    rows::kHelpContext<vcl::TCustomAction>,
    KS_RWA("HelpKeyword", "string", &vcl::TCustomAction::HelpKeyword,
           &vcl::TCustomAction::SetHelpKeyword),
    rows::kHelpType<vcl::TCustomAction>,
    rows::kHintAnsi<vcl::TCustomAction>,
    KS_RW("ImageIndex", "Integer", &vcl::TCustomAction::ImageIndex,
          &vcl::TCustomAction::SetImageIndex),
    KS_RW("ShortCut", "TShortCut", &vcl::TCustomAction::ShortCut, &vcl::TCustomAction::SetShortCut),
    rows::kVisible<vcl::TCustomAction>,
};
// OnExecute and OnUpdate are bound on TBasicAction, the class that introduces them, and reach
// scripts through TControlAction's KS_PUB entries.
const MemberDecl kTBasicActionBound[] = {
    KS_RW("OnExecute", "TNotifyEvent", &rtl::TBasicAction::OnExecute,
          &rtl::TBasicAction::SetOnExecute),
    KS_RW("OnUpdate", "TNotifyEvent", &rtl::TBasicAction::OnUpdate,
          &rtl::TBasicAction::SetOnUpdate),
};
// The four limits go through TSizeConstraints's own getters and setters; OnChange comes from the
// shared row template.
const MemberDecl kTSizeConstraintsBound[] = {
    rows::kOnChange<vcl::TSizeConstraints>,
    KS_RW("MaxHeight", "TConstraintSize", &vcl::TSizeConstraints::MaxHeight,
          &vcl::TSizeConstraints::SetMaxHeight),
    KS_RW("MaxWidth", "TConstraintSize", &vcl::TSizeConstraints::MaxWidth,
          &vcl::TSizeConstraints::SetMaxWidth),
    KS_RW("MinHeight", "TConstraintSize", &vcl::TSizeConstraints::MinHeight,
          &vcl::TSizeConstraints::SetMinHeight),
    KS_RW("MinWidth", "TConstraintSize", &vcl::TSizeConstraints::MinWidth,
          &vcl::TSizeConstraints::SetMinWidth),
};
// The Control* rows are read-only, the Explicit* rows and OnChange come from shared templates, and
// the four sides are writable TMarginSize values.
const MemberDecl kTMarginsBound[] = {
    KS_RO("ControlLeft", "Integer", &vcl::TMargins::ControlLeft),
    KS_RO("ControlTop", "Integer", &vcl::TMargins::ControlTop),
    KS_RO("ControlWidth", "Integer", &vcl::TMargins::ControlWidth),
    KS_RO("ControlHeight", "Integer", &vcl::TMargins::ControlHeight),
    rows::kExplicitLeft<vcl::TMargins>,
    rows::kExplicitTop<vcl::TMargins>,
    rows::kExplicitWidth<vcl::TMargins>,
    rows::kExplicitHeight<vcl::TMargins>,
    rows::kOnChange<vcl::TMargins>,
    KS_RW("Left", "TMarginSize", &vcl::TMargins::Left, &vcl::TMargins::SetLeft),
    KS_RW("Top", "TMarginSize", &vcl::TMargins::Top, &vcl::TMargins::SetTop),
    KS_RW("Right", "TMarginSize", &vcl::TMargins::Right, &vcl::TMargins::SetRight),
    KS_RW("Bottom", "TMarginSize", &vcl::TMargins::Bottom, &vcl::TMargins::SetBottom),
};
// TControl introduces these rows once. TControl's own member list publishes only part of them, and
// the rows it leaves out, such as Color, Font, PopupMenu and the events, stay bound for the
// classes that publish them by name.
const MemberDecl kTControlBound[] = {
    rows::kEnabled<vcl::TControl>,
    KS_RW("Action", "TBasicAction", &vcl::TControl::Action, &vcl::TControl::SetAction),
    KS_RW("Align", "TAlign", &vcl::TControl::Align, &vcl::TControl::SetAlign),
    KS_RW("Anchors", "TAnchors", &vcl::TControl::Anchors, &vcl::TControl::SetAnchors),
    rows::kBiDiMode<vcl::TControl>,
    KS_RW("BoundsRect", "TRect", &vcl::TControl::BoundsRect, &vcl::TControl::SetBoundsRect),
    KS_RW("ClientHeight", "Integer", &vcl::TControl::ClientHeight, &vcl::TControl::SetClientHeight),
    KS_RO("ClientOrigin", "TPoint", &vcl::TControl::ClientOrigin),
    KS_RO("ClientRect", "TRect", &vcl::TControl::ClientRect),
    KS_RW("ClientWidth", "Integer", &vcl::TControl::ClientWidth, &vcl::TControl::SetClientWidth),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TControl::Constraints),
    KS_RW("ControlState", "TControlState", &vcl::TControl::ControlState,
          &vcl::TControl::SetControlState),
    KS_RW("ControlStyle", "TControlStyle", &vcl::TControl::ControlStyle,
          &vcl::TControl::SetControlStyle),
    rows::kExplicitLeft<vcl::TControl>,
    rows::kExplicitTop<vcl::TControl>,
    rows::kExplicitWidth<vcl::TControl>,
    rows::kExplicitHeight<vcl::TControl>,
    KS_RO("Floating", "Boolean", &vcl::TControl::Floating),
    KS_RW("Parent", "TWinControl", &vcl::TControl::Parent, &vcl::TControl::SetParent),
    rows::kShowHint<vcl::TControl>,
    rows::kVisible<vcl::TControl>,
    KS_RW("AlignWithMargins", "Boolean", &vcl::TControl::AlignWithMargins,
          &vcl::TControl::SetAlignWithMargins),
    KS_RW("Left", "Integer", &vcl::TControl::Left, &vcl::TControl::SetLeft),
    KS_RW("Top", "Integer", &vcl::TControl::Top, &vcl::TControl::SetTop),
    rows::kWidth<vcl::TControl>,
    rows::kHeight<vcl::TControl>,
    rows::kCursor<vcl::TControl>,
    rows::kHelpType<vcl::TControl>,
    KS_RWA("HelpKeyword", "String", &vcl::TControl::HelpKeyword, &vcl::TControl::SetHelpKeyword),
    rows::kHelpContext<vcl::TControl>,
    KS_SUB("Margins", "TMargins", &vcl::TControl::Margins),
    rows::kColor<vcl::TControl>,
    KS_RW("Caption", "TWideCaption", &vcl::TControl::Caption, &vcl::TControl::SetCaption),
    KS_RW("AutoSize", "Boolean", &vcl::TControl::AutoSize, &vcl::TControl::SetAutoSize),
    rows::kDragCursor<vcl::TControl>,
    KS_RW("DragKind", "TDragKind", &vcl::TControl::DragKind, &vcl::TControl::SetDragKind),
    KS_RW("DragMode", "TDragMode", &vcl::TControl::DragMode, &vcl::TControl::SetDragMode),
    rows::kFont<vcl::TControl>,
    rows::kHint<vcl::TControl>,
    rows::kParentBiDiMode<vcl::TControl>,
    rows::kParentColor<vcl::TControl>,
    KS_RW("ParentFont", "Boolean", &vcl::TControl::ParentFont, &vcl::TControl::SetParentFont),
    KS_RW("ParentShowHint", "Boolean", &vcl::TControl::ParentShowHint,
          &vcl::TControl::SetParentShowHint),
    rows::kPopupMenu<vcl::TControl>,
    KS_RW("OnClick", "TNotifyEvent", &vcl::TControl::OnClick, &vcl::TControl::SetOnClick),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TControl::OnContextPopup,
          &vcl::TControl::SetOnContextPopup),
    KS_RW("OnDblClick", "TNotifyEvent", &vcl::TControl::OnDblClick, &vcl::TControl::SetOnDblClick),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TControl::OnDragDrop,
          &vcl::TControl::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TControl::OnDragOver,
          &vcl::TControl::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TControl::OnEndDrag, &vcl::TControl::SetOnEndDrag),
    KS_RW("OnMouseActivate", "TMouseActivateEvent", &vcl::TControl::OnMouseActivate,
          &vcl::TControl::SetOnMouseActivate),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TControl::OnMouseDown,
          &vcl::TControl::SetOnMouseDown),
    KS_RW("OnMouseEnter", "TNotifyEvent", &vcl::TControl::OnMouseEnter,
          &vcl::TControl::SetOnMouseEnter),
    KS_RW("OnMouseLeave", "TNotifyEvent", &vcl::TControl::OnMouseLeave,
          &vcl::TControl::SetOnMouseLeave),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TControl::OnMouseMove,
          &vcl::TControl::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TControl::OnMouseUp, &vcl::TControl::SetOnMouseUp),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TControl::OnStartDrag,
          &vcl::TControl::SetOnStartDrag),
    KS_RW("OnCanResize", "TCanResizeEvent", &vcl::TControl::OnCanResize,
          &vcl::TControl::SetOnCanResize),
    KS_RW("OnConstrainedResize", "TConstrainedResizeEvent", &vcl::TControl::OnConstrainedResize,
          &vcl::TControl::SetOnConstrainedResize),
    KS_RW("OnResize", "TNotifyEvent", &vcl::TControl::OnResize, &vcl::TControl::SetOnResize),
    KS_RW("OnMouseWheel", "TMouseWheelEvent", &vcl::TControl::OnMouseWheel,
          &vcl::TControl::SetOnMouseWheel),
    KS_RW("OnMouseWheelDown", "TMouseWheelUpDownEvent", &vcl::TControl::OnMouseWheelDown,
          &vcl::TControl::SetOnMouseWheelDown),
    KS_RW("OnMouseWheelUp", "TMouseWheelUpDownEvent", &vcl::TControl::OnMouseWheelUp,
          &vcl::TControl::SetOnMouseWheelUp),
};
// The Bevel, Ctl3D, key-event, IME and BorderWidth rows are bound on TWinControl, but
// kTWinControlMembers below does not publish them.
const MemberDecl kTWinControlBound[] = {
    KS_RW("DoubleBuffered", "Boolean", &vcl::TWinControl::DoubleBuffered,
          &vcl::TWinControl::SetDoubleBuffered),
    KS_RO("AlignDisabled", "Boolean", &vcl::TWinControl::AlignDisabled),
    KS_RO("MouseInClient", "Boolean", &vcl::TWinControl::MouseInClient),
    KS_SUBRO("Brush", "TBrush", &vcl::TWinControl::Brush),
    KS_RO("Controls", "TControl Integer", &vcl::TWinControl::Controls),
    KS_RO("ControlCount", "Integer", &vcl::TWinControl::ControlCount),
    KS_RO("Handle", "HWnd", &vcl::TWinControl::Handle),
    KS_SUB("Padding", "TPadding", &vcl::TWinControl::Padding),
    KS_RO("Showing", "Boolean", &vcl::TWinControl::Showing),
    KS_RW("TabOrder", "TTabOrder", &vcl::TWinControl::TabOrder, &vcl::TWinControl::SetTabOrder),
    KS_RW("TabStop", "Boolean", &vcl::TWinControl::TabStop, &vcl::TWinControl::SetTabStop),
    KS_RW("BevelEdges", "TBevelEdges", &vcl::TWinControl::BevelEdges,
          &vcl::TWinControl::SetBevelEdges),
    rows::kBevelInner<vcl::TWinControl>,
    rows::kBevelOuter<vcl::TWinControl>,
    KS_RW("BevelKind", "TBevelKind", &vcl::TWinControl::BevelKind, &vcl::TWinControl::SetBevelKind),
    rows::kBevelWidth<vcl::TWinControl>,
    KS_RW("Ctl3D", "Boolean", &vcl::TWinControl::Ctl3D, &vcl::TWinControl::SetCtl3D),
    KS_RW("ParentCtl3D", "Boolean", &vcl::TWinControl::ParentCtl3D,
          &vcl::TWinControl::SetParentCtl3D),
    KS_RW("OnEnter", "TNotifyEvent", &vcl::TWinControl::OnEnter, &vcl::TWinControl::SetOnEnter),
    KS_RW("OnExit", "TNotifyEvent", &vcl::TWinControl::OnExit, &vcl::TWinControl::SetOnExit),
    KS_RW("OnKeyDown", "TKeyEvent", &vcl::TWinControl::OnKeyDown, &vcl::TWinControl::SetOnKeyDown),
    KS_RW("OnKeyPress", "TKeyPressEvent", &vcl::TWinControl::OnKeyPress,
          &vcl::TWinControl::SetOnKeyPress),
    KS_RW("OnKeyUp", "TKeyEvent", &vcl::TWinControl::OnKeyUp, &vcl::TWinControl::SetOnKeyUp),
    KS_RW("ParentBackground", "Boolean", &vcl::TWinControl::ParentBackground,
          &vcl::TWinControl::SetParentBackground),
    rows::kImeMode<vcl::TWinControl>,
    rows::kImeName<vcl::TWinControl>,
    KS_RW("BorderWidth", "Integer", &vcl::TWinControl::BorderWidth,
          &vcl::TWinControl::SetBorderWidth),
};
const MemberDecl kTCustomTransparentControlBound[] = {
    KS_RW("InterceptMouse", "Boolean", &vcl::TCustomTransparentControl::InterceptMouse,
          &vcl::TCustomTransparentControl::SetInterceptMouse),
};
const MemberDecl kTCustomControlBound[] = {
    rows::kCanvas<vcl::TCustomControl>,
};
const MemberDecl kTDragImageListBound[] = {
    rows::kDragCursor<vcl::TDragImageList>,
    KS_RW("DragHotspot", "TPoint", &vcl::TDragImageList::DragHotspot,
          &vcl::TDragImageList::SetDragHotspot),
    KS_RO("Dragging", "Boolean", &vcl::TDragImageList::Dragging),
};
// Bound on TCustomImageList and published in full by TImageList's member list below.
const MemberDecl kTCustomImageListBound[] = {
    KS_RW("BlendColor", "TColor", &vcl::TCustomImageList::BlendColor,
          &vcl::TCustomImageList::SetBlendColor),
    KS_RW("BkColor", "TColor", &vcl::TCustomImageList::BkColor, &vcl::TCustomImageList::SetBkColor),
    KS_RW("AllocBy", "Integer", &vcl::TCustomImageList::AllocBy,
          &vcl::TCustomImageList::SetAllocBy),
    KS_RW("DrawingStyle", "TDrawingStyle", &vcl::TCustomImageList::DrawingStyle,
          &vcl::TCustomImageList::SetDrawingStyle),
    rows::kHeight<vcl::TCustomImageList>,
    KS_RW("ImageType", "TImageType", &vcl::TCustomImageList::ImageType,
          &vcl::TCustomImageList::SetImageType),
    KS_RW("Masked", "Boolean", &vcl::TCustomImageList::Masked, &vcl::TCustomImageList::SetMasked),
    rows::kOnChange<vcl::TCustomImageList>,
    KS_RW("ShareImages", "Boolean", &vcl::TCustomImageList::ShareImages,
          &vcl::TCustomImageList::SetShareImages),
    rows::kWidth<vcl::TCustomImageList>,
};
// The read-only rows report mouse hardware and drag state. Capture is absent here because its
// writer must go through windowArg, so TMouse declares it with its own accessors.
const MemberDecl kTMouseBound[] = {
    KS_RW("CursorPos", "TPoint", &vcl::TMouse::CursorPos, &vcl::TMouse::SetCursorPos),
    KS_RW("DragImmediate", "Boolean", &vcl::TMouse::DragImmediate, &vcl::TMouse::SetDragImmediate),
    KS_RW("DragThreshold", "Integer", &vcl::TMouse::DragThreshold, &vcl::TMouse::SetDragThreshold),
    KS_RO("MousePresent", "Boolean", &vcl::TMouse::MousePresent),
    KS_RO("IsDragging", "Boolean", &vcl::TMouse::IsDragging),
    KS_RO("IsPanning", "Boolean", &vcl::TMouse::IsPanning),
    KS_RO("WheelPresent", "Boolean", &vcl::TMouse::WheelPresent),
    KS_RO("WheelScrollLines", "Integer", &vcl::TMouse::WheelScrollLines),
};
const MemberDecl kTCustomListControlBound[] = {
    rows::kItemIndex<vcl::TCustomListControl>,
};
const MemberDecl kTCustomMultiSelectListControlBound[] = {
    rows::kMultiSelect<vcl::TCustomMultiSelectListControl>,
    KS_RO("SelCount", "Integer", &vcl::TCustomMultiSelectListControl::SelCount),
};
// Maps each introducing class's info to its rows. controlsBindings returns this array so that
// other plug-ins can publish the same rows by name.
const MemberBindings kBound[] = {
    {&vcl::TDragObject::staticClassInfo, kTDragObjectBound},
    {&vcl::TCustomControlAction::staticClassInfo, kTCustomControlActionBound},
    {&vcl::TCustomAction::staticClassInfo, kTCustomActionBound},
    {&rtl::TBasicAction::staticClassInfo, kTBasicActionBound},
    {&vcl::TSizeConstraints::staticClassInfo, kTSizeConstraintsBound},
    {&vcl::TMargins::staticClassInfo, kTMarginsBound},
    {&vcl::TControl::staticClassInfo, kTControlBound},
    {&vcl::TWinControl::staticClassInfo, kTWinControlBound},
    {&vcl::TCustomTransparentControl::staticClassInfo, kTCustomTransparentControlBound},
    {&vcl::TCustomControl::staticClassInfo, kTCustomControlBound},
    {&vcl::TDragImageList::staticClassInfo, kTDragImageListBound},
    {&vcl::TCustomImageList::staticClassInfo, kTCustomImageListBound},
    {&vcl::TMouse::staticClassInfo, kTMouseBound},
    {&vcl::TCustomListControl::staticClassInfo, kTCustomListControlBound},
    {&vcl::TCustomMultiSelectListControl::staticClassInfo, kTCustomMultiSelectListControlBound},
};

// DragHandle is declared with its own accessors, call<> to read and the windowArg-checked wrapper
// to write, instead of a bound row. The other properties are published from kTDragObjectBound.
const MemberDecl kTDragObjectMembers[] = {
    KS_M("Procedure Assign( Source : TDragObject)", &TDragObject::Assign),
    KS_MA("Function GetName : string", &TDragObject::GetName),
    KS_M("Procedure HideDragImage", &TDragObject::HideDragImage),
    KS_M("Function Instance : THandle", &TDragObject::Instance),
    KS_M("Procedure ShowDragImage", &TDragObject::ShowDragImage),
    KS_PUB("AlwaysShowDragImages"),
    KS_PUB("Cancelling"),
    property("DragHandle", "HWND", 0, &call<&TDragObject::DragHandle>,
             TDragObject_DragHandle_Write),
    KS_PUB("DragPos"),
    property("DragTarget", "Pointer", 0, nullptr, nullptr),
    KS_PUB("DragTargetPos"),
    KS_PUB("Dropped"),
    KS_PUB("MouseDeltaX"),
    KS_PUB("MouseDeltaY"),
    KS_PUB("RightClickCancels"),
};
// Scripts build drag objects through the inherited TObject.Create, which yields a TDragObject
// here.
const FactoryDecl kTDragObjectFactories[] = {{"TObject.Create", makeObject<TDragObject>}};

using vcl::TCustomControlAction;
// Publishes only the canonical spellings; the class table gives it no factories.
const MemberDecl kTCustomControlActionMembers[] = {
    KS_PUB("DropDownMenu"),
    KS_PUB("EnableDropDown"),
    KS_PUB("PopupMenu"),
};
using vcl::TCustomAction;
// Publishes rows bound on TCustomAction, TCustomControlAction and TBasicAction. SecondaryShortCuts
// and OnHint have their own accessors because they need returnOwned and the 8-bit hint conversion.
const MemberDecl kTControlActionMembers[] = {
    KS_PUB("AutoCheck"),
    KS_PUB("Caption"),
    KS_PUB("Checked"),
    KS_PUB("DropdownMenu"),
    KS_PUB("Enabled"),
    KS_PUB("EnableDropdown"),
    KS_PUB("GroupIndex"),
    KS_PUB("HelpContext"),
    KS_PUB("HelpKeyword"),
    KS_PUB("HelpType"),
    KS_PUB("Hint"),
    KS_PUB("ImageIndex"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShortCut"),
    property("SecondaryShortCuts", "TShortCutList", 0, TControlAction_SecondaryShortCuts_Read,
             &call<&TCustomAction::SetSecondaryShortCuts>),
    KS_PUB("Visible"),
    KS_PUB("OnExecute"),
    property("OnHint", "THintEvent", 0, TControlAction_OnHint_Read, TControlAction_OnHint_Write),
    KS_PUB("OnUpdate"),
};
// TComponent.Create builds a TControlAction through makeOwned.
const FactoryDecl kTControlActionFactories[] = {
    {"TComponent.Create", makeOwned<vcl::TControlAction>}};

using vcl::TSizeConstraints;
// Create is listed so that Create(Control) type-checks in scripts; the object comes from the
// factory below.
const MemberDecl kTSizeConstraintsMembers[] = {
    method("Constructor Create( Control : TControl)", TSizeConstraints_Create),
    KS_PUB("OnChange"),
    KS_PUB("MaxHeight"),
    KS_PUB("MaxWidth"),
    KS_PUB("MinHeight"),
    KS_PUB("MinWidth"),
};
// Built for the control found at argument 1.
const FactoryDecl kTSizeConstraintsFactories[] = {
    {"TSizeConstraints.Create", makeForControl<TSizeConstraints>}};

using vcl::TMargins;
// SetBounds takes the four sides, while SetControlBounds takes left, top, width and height plus an
// Aligning flag.
const MemberDecl kTMarginsMembers[] = {
    method("Constructor Create( Control : TControl)", TMargins_Create),
    KS_M("Procedure SetControlBounds( ALeft, ATop, AWidth, AHeight : Integer; Aligning : Boolean)",
         &TMargins::SetControlBounds),
    KS_M("Procedure SetBounds( ALeft, ATop, ARight, ABottom : Integer)", &TMargins::SetBounds),
    KS_PUB("ControlLeft"),
    KS_PUB("ControlTop"),
    KS_PUB("ControlWidth"),
    KS_PUB("ControlHeight"),
    KS_PUB("ExplicitLeft"),
    KS_PUB("ExplicitTop"),
    KS_PUB("ExplicitWidth"),
    KS_PUB("ExplicitHeight"),
    KS_PUB("OnChange"),
    KS_PUB("Left"),
    KS_PUB("Top"),
    KS_PUB("Right"),
    KS_PUB("Bottom"),
};
// Keyed by the constructor name, so a script's TMargins.Create(Control) reaches
// makeForControl<TMargins>.
const FactoryDecl kTMarginsFactories[] = {{"TMargins.Create", makeForControl<TMargins>}};
const MemberDecl kTPaddingMembers[] = {
    KS_PUB("Left"),
    KS_PUB("Top"),
    KS_PUB("Right"),
    KS_PUB("Bottom"),
};
// TPadding registers under the TMargins.Create key, so the constructor inherited from TMargins
// makes a TPadding for the given control.
const FactoryDecl kTPaddingFactories[] = {{"TMargins.Create", makeForControl<vcl::TPadding>}};

// Methods map straight to TControl members. Hint is published through kHintAnsi instead of the
// bound kHint row, so scripts get the 8-bit variant here.
const MemberDecl kTControlMembers[] = {
    KS_M("Procedure BeginDrag( Immediate : Boolean; Threshold : Integer)", &TControl::BeginDrag),
    KS_M("Procedure BringToFront", &TControl::BringToFront),
    KS_M("Function ClientToScreen( const Point : TPoint) : TPoint", &TControl::ClientToScreen),
    KS_M("Function ClientToParent( const Point : TPoint; AParent : TWinControl) : TPoint",
         &TControl::ClientToParent),
    KS_M("Function Dragging : Boolean", &TControl::Dragging),
    KS_M("Procedure DragDrop( Source : TObject; X, Y : Integer)", &TControl::DragDrop),
    KS_M("Function DrawTextBiDiModeFlags( Flags : Longint) : Longint",
         &TControl::DrawTextBiDiModeFlags),
    KS_M("Function DrawTextBiDiModeFlagsReadingOnly : Longint",
         &TControl::DrawTextBiDiModeFlagsReadingOnly),
    KS_M("Procedure EndDrag( Drop : Boolean)", &TControl::EndDrag),
    KS_M("Function GetControlsAlignment : TAlignment", &TControl::GetControlsAlignment),
    KS_M("Procedure Hide", &TControl::Hide),
    KS_M("Procedure InitiateAction", &TControl::InitiateAction),
    KS_M("Procedure Invalidate", &TControl::Invalidate),
    KS_M("Function IsRightToLeft : Boolean", &TControl::IsRightToLeft),
    KS_M("Function ManualFloat( ScreenPos : TRect) : Boolean", &TControl::ManualFloat),
    KS_M("Function Perform( Msg : Cardinal; WParam, LParam : Longint) : Longint",
         &TControl::Perform),
    KS_M("Procedure Refresh", &TControl::Refresh),
    KS_M("Procedure Repaint", &TControl::Repaint),
    KS_M("Function ScreenToClient( const Point : TPoint) : TPoint", &TControl::ScreenToClient),
    KS_M("Function ParentToClient( const Point : TPoint; AParent : TWinControl) : TPoint",
         &TControl::ParentToClient),
    KS_M("Procedure SendToBack", &TControl::SendToBack),
    KS_M("Procedure SetBounds( ALeft, ATop, AWidth, AHeight : Integer)", &TControl::SetBounds),
    KS_M("Procedure SetDesignVisible( Value : Boolean)", &TControl::SetDesignVisible),
    KS_M("Procedure Show", &TControl::Show),
    KS_M("Procedure Update", &TControl::Update),
    KS_M("Function UseRightToLeftAlignment : Boolean", &TControl::UseRightToLeftAlignment),
    KS_M("Function UseRightToLeftReading : Boolean", &TControl::UseRightToLeftReading),
    KS_M("Function UseRightToLeftScrollBar : Boolean", &TControl::UseRightToLeftScrollBar),
    KS_PUB("Enabled"),
    KS_PUB("Action"),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("BoundsRect"),
    KS_PUB("ClientHeight"),
    KS_PUB("ClientOrigin"),
    KS_PUB("ClientRect"),
    KS_PUB("ClientWidth"),
    KS_PUB("Constraints"),
    KS_PUB("ControlState"),
    KS_PUB("ControlStyle"),
    KS_PUB("ExplicitLeft"),
    KS_PUB("ExplicitTop"),
    KS_PUB("ExplicitWidth"),
    KS_PUB("ExplicitHeight"),
    KS_PUB("Floating"),
    KS_PUB("Parent"),
    KS_PUB("ShowHint"),
    KS_PUB("Visible"),
    KS_PUB("AlignWithMargins"),
    KS_PUB("Left"),
    KS_PUB("Top"),
    KS_PUB("Width"),
    KS_PUB("Height"),
    KS_PUB("Cursor"),
    rows::kHintAnsi<TControl>,
    KS_PUB("HelpType"),
    KS_PUB("HelpKeyword"),
    KS_PUB("HelpContext"),
    KS_PUB("Margins"),
};

// Parent once more, declared on TControl now that TWinControl is complete.
const MemberDecl kTControlParent[] = {
    KS_PUB("Parent"),
};

// ParentWindow reads through call<> and writes through the windowArg wrapper, so only the
// no-handle value or a known window can be set.
const MemberDecl kTWinControlMembers[] = {
    method("Constructor CreateParented( ParentWindow : HWnd)", TWinControl_CreateParented),
    KS_M("Function CanFocus : Boolean", &TWinControl::CanFocus),
    KS_M("Function ContainsControl( Control : TControl) : Boolean", &TWinControl::ContainsControl),
    KS_M("Function ControlAtPos( const Pos : TPoint; AllowDisabled : Boolean; AllowWinControls : "
         "Boolean; AllLevels : Boolean) : TControl",
         &TWinControl::ControlAtPos),
    KS_M("Procedure DisableAlign", &TWinControl::DisableAlign),
    KS_M("Procedure EnableAlign", &TWinControl::EnableAlign),
    KS_MA("Function FindChildControl( const ControlName : string) : TControl",
          &TWinControl::FindChildControl),
    KS_M("Procedure FlipChildren( AllLevels : Boolean)", &TWinControl::FlipChildren),
    KS_M("Function Focused : Boolean", &TWinControl::Focused),
    method("Procedure GetTabOrderList( List : TList)", nullptr),
    KS_M("Function HandleAllocated : Boolean", &TWinControl::HandleAllocated),
    KS_M("Procedure HandleNeeded", &TWinControl::HandleNeeded),
    KS_M("Procedure InsertControl( AControl : TControl)", &TWinControl::InsertControl),
    KS_M("Procedure PaintToLow( DC : HDC; X, Y : Integer);", &TWinControl::PaintToLow),
    KS_M("Procedure PaintTo( Canvas : TCanvas; X, Y : Integer);", &TWinControl::PaintTo),
    method("Function PreProcessMessage( var Msg : TMsg) : Boolean", nullptr),
    KS_M("Procedure RemoveControl( AControl : TControl)", &TWinControl::RemoveControl),
    KS_M("Procedure Realign", &TWinControl::Realign),
    KS_M("Procedure ScaleBy( M, D : Integer)", &TWinControl::ScaleBy),
    KS_M("Procedure ScrollBy( DeltaX, DeltaY : Integer)", &TWinControl::ScrollBy),
    KS_M("Procedure SetFocus", &TWinControl::SetFocus),
    KS_M("Procedure UpdateControlState", &TWinControl::UpdateControlState),
    KS_PUB("DoubleBuffered"),
    KS_PUB("AlignDisabled"),
    KS_PUB("MouseInClient"),
    KS_PUB("Brush"),
    KS_PUB("Controls"),
    KS_PUB("ControlCount"),
    KS_PUB("Handle"),
    KS_PUB("Padding"),
    property("ParentWindow", "HWnd", 0, &call<&TWinControl::ParentWindow>,
             TWinControl_ParentWindow_Write),
    KS_PUB("Showing"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
};

const MemberDecl kTCustomTransparentControlMembers[] = {
    KS_PUB("InterceptMouse"),
};

using vcl::THintWindow;
// ActivateHint takes its string through KS_MA, Caption uses the 8-bit row, and Font uses the
// custom reader above.
const MemberDecl kTHintWindowMembers[] = {
    KS_MA("Procedure ActivateHint( Rect : TRect; const AHint : string)",
          &THintWindow::ActivateHint),
    method("Procedure ActivateHintData( Rect : TRect; const AHint : string; AData : Pointer)",
           nullptr),
    method("Function CalcHintRect( MaxWidth : Integer; const AHint : string; AData : Pointer) : "
           "TRect",
           nullptr),
    method("Function IsHintMsg( var Msg : TMsg) : Boolean", nullptr),
    KS_M("Function ShouldHideHint : Boolean", &THintWindow::ShouldHideHint),
    KS_M("Procedure ReleaseHandle", &THintWindow::ReleaseHandle),
    KS_PUB("BiDiMode"),
    rows::kCaptionAnsi<TControl>,
    KS_PUB("Color"),
    KS_PUB("Canvas"),
    property("Font", "TFont", 0, TControl_Font_Read, &call<&TControl::SetFont>),
};

// BeginDrag and DragLock take a window handle and so go through the checking wrappers; the other
// drag calls take only coordinates or nothing and bind directly.
const MemberDecl kTDragImageListMembers[] = {
    method("Function BeginDrag( Window : HWND; X, Y : Integer) : Boolean",
           TDragImageList_BeginDrag),
    method("Function DragLock( Window : HWND; XPos, YPos : Integer) : Boolean",
           TDragImageList_DragLock),
    KS_M("Function DragMove( X, Y : Integer) : Boolean", &TDragImageList::DragMove),
    KS_M("Procedure DragUnlock", &TDragImageList::DragUnlock),
    KS_M("Function EndDrag : Boolean", &TDragImageList::EndDrag),
    KS_M("Procedure HideDragImage", &TDragImageList::HideDragImage),
    KS_M("Function SetDragImage( Index, HotSpotX, HotSpotY : Integer) : Boolean",
         &TDragImageList::SetDragImage),
    KS_M("Procedure ShowDragImage", &TDragImageList::ShowDragImage),
    KS_PUB("DragCursor"),
    KS_PUB("DragHotspot"),
    KS_PUB("Dragging"),
};
// Serves TCustomImageList.CreateSize for TDragImageList: the two integers at arguments 1 and 2 go
// straight to the constructor.
rtl::TObject* makeDragImageListSized(NativeCall& c) {
    return new TDragImageList(i32(c, 1), i32(c, 2));
}
// Same for TImageList.
rtl::TObject* makeImageListSized(NativeCall& c) {
    return new vcl::TImageList(i32(c, 1), i32(c, 2));
}
// Both the TComponent.Create route and the CreateSize route yield a TDragImageList.
const FactoryDecl kTDragImageListFactories[] = {
    {"TComponent.Create", makeOwned<TDragImageList>},
    {"TCustomImageList.CreateSize", makeDragImageListSized}};

using vcl::TCustomImageList;
// Publishes the rows bound on TCustomImageList.
const MemberDecl kTImageListMembers[] = {
    KS_PUB("BlendColor"),  KS_PUB("BkColor"),   KS_PUB("AllocBy"), KS_PUB("DrawingStyle"),
    KS_PUB("Height"),      KS_PUB("ImageType"), KS_PUB("Masked"),  KS_PUB("OnChange"),
    KS_PUB("ShareImages"), KS_PUB("Width"),
};
// Either route gives a TImageList.
const FactoryDecl kTImageListFactories[] = {{"TComponent.Create", makeOwned<vcl::TImageList>},
                                            {"TCustomImageList.CreateSize", makeImageListSized}};

using vcl::TMouse;
// Capture is the one property with its own accessors, and it uses windowArg for writes.
const MemberDecl kTMouseMembers[] = {
    method("Constructor Create", TMouse_Create),
    KS_M("Procedure SettingChanged( Setting : Integer)", &TMouse::SettingChanged),
    property("Capture", "HWND", 0, &call<&TMouse::Capture>, TMouse_Capture_Write),
    KS_PUB("CursorPos"),
    KS_PUB("DragImmediate"),
    KS_PUB("DragThreshold"),
    KS_PUB("MousePresent"),
    KS_PUB("IsDragging"),
    KS_PUB("IsPanning"),
    KS_PUB("WheelPresent"),
    KS_PUB("WheelScrollLines"),
};
// Both keys build a TMouse, so TMouse.Create and the inherited TObject.Create give the same kind
// of object.
const FactoryDecl kTMouseFactories[] = {{"TMouse.Create", makeObject<TMouse>},
                                        {"TObject.Create", makeObject<TMouse>}};

// The seven operations are abstract in the list-control base: each call
// goes through the object's own implementation (list box, combo box).
const MemberDecl kTCustomListControlMembers[] = {
    KS_MA("Procedure AddItem( Item : String; AObject : TObject)", &TCustomListControl::AddItem),
    KS_M("Procedure Clear", &TCustomListControl::Clear),
    KS_M("Procedure ClearSelection", &TCustomListControl::ClearSelection),
    KS_M("Procedure CopySelection( Destination : TCustomListControl)",
         &TCustomListControl::CopySelection),
    KS_M("Procedure DeleteSelected", &TCustomListControl::DeleteSelected),
    KS_M("Procedure MoveSelection( Destination : TCustomListControl)",
         &TCustomListControl::MoveSelection),
    KS_M("Procedure SelectAll", &TCustomListControl::SelectAll),
    KS_PUB("ItemIndex"),
};
using vcl::TCustomMultiSelectListControl;
const MemberDecl kTCustomMultiSelectListControlMembers[] = {
    KS_PUB("MultiSelect"),
    KS_PUB("SelCount"),
};

// Adapts T::staticClassInfo into the function pointer a ClassTable stores.
template <class T> const rtl::ClassInfo& info() {
    return T::staticClassInfo();
}

// Each ClassTable gives the script class name, its script parent, its native class info, its
// member list and its factories; the fifth field is null in every table of this file.
const ClassTable kTDragObject = {"TDragObject",       "TObject", &info<TDragObject>,
                                 kTDragObjectMembers, nullptr,   kTDragObjectFactories};
// The declarations name TCustomAction as the parent, which no plug-in
// declares: the class has no script parent.
const ClassTable kTCustomControlAction = {
    "TCustomControlAction",       "TCustomAction", &info<TCustomControlAction>,
    kTCustomControlActionMembers, nullptr,         {}};
// Its parent TCustomControlAction is declared immediately before it in DeclareScriptUnit.
const ClassTable kTControlAction = {
    "TControlAction", "TCustomControlAction",  &info<vcl::TControlAction>, kTControlActionMembers,
    nullptr,          kTControlActionFactories};
const ClassTable kTSizeConstraints = {
    "TSizeConstraints",       "TPersistent", &info<TSizeConstraints>,
    kTSizeConstraintsMembers, nullptr,       kTSizeConstraintsFactories};
const ClassTable kTMargins = {"TMargins",       "TPersistent", &info<TMargins>,
                              kTMarginsMembers, nullptr,       kTMarginsFactories};
// TPadding derives from TMargins in script as well, and it publishes only the four sides.
const ClassTable kTPadding = {"TPadding",       "TMargins", &info<vcl::TPadding>,
                              kTPaddingMembers, nullptr,    kTPaddingFactories};
// Factories come from controlFactories<TControl>, the same helper used for TGraphicControl.
const ClassTable kTControl = {"TControl",       "TComponent", &info<TControl>,
                              kTControlMembers, nullptr,      controlFactories<TControl>};
// A second table for the TControl class, with no parent name and only the Parent row, which
// DeclareScriptClass runs after TWinControl. It is not in kClasses, so BindScriptUnit never binds
// it on its own, and it shares TControl's class info with kTControl.
const ClassTable kTControlParentAgain = {"TControl",      "",      &info<TControl>,
                                         kTControlParent, nullptr, {}};
// winControlFactories supplies the constructors for the windowed classes: here, and for
// TCustomControl, TCustomTransparentControl and THintWindow.
const ClassTable kTWinControl = {"TWinControl",       "TControl", &info<TWinControl>,
                                 kTWinControlMembers, nullptr,    winControlFactories<TWinControl>};
// Has no members of its own; the table lets scripts name graphic controls and create them through
// controlFactories.
const ClassTable kTGraphicControl = {"TGraphicControl",
                                     "TControl",
                                     &info<vcl::TGraphicControl>,
                                     {},
                                     nullptr,
                                     controlFactories<vcl::TGraphicControl>};
const ClassTable kTCustomControl = {"TCustomControl",
                                    "TWinControl",
                                    &info<vcl::TCustomControl>,
                                    {},
                                    nullptr,
                                    winControlFactories<vcl::TCustomControl>};
const ClassTable kTCustomTransparentControl = {"TCustomTransparentControl",
                                               "TCustomControl",
                                               &info<vcl::TCustomTransparentControl>,
                                               kTCustomTransparentControlMembers,
                                               nullptr,
                                               winControlFactories<vcl::TCustomTransparentControl>};
// Its parent TCustomControl comes earlier in kClasses, so the declare loop reaches it first.
const ClassTable kTHintWindow = {
    "THintWindow",       "TCustomControl", &info<THintWindow>,
    kTHintWindowMembers, nullptr,          winControlFactories<THintWindow>};
// Names TCustomImageList as its parent; TImageList's table follows it and derives from it.
const ClassTable kTDragImageList = {
    "TDragImageList", "TCustomImageList",      &info<TDragImageList>, kTDragImageListMembers,
    nullptr,          kTDragImageListFactories};
const ClassTable kTImageList = {"TImageList",       "TDragImageList", &info<vcl::TImageList>,
                                kTImageListMembers, nullptr,          kTImageListFactories};
const ClassTable kTMouse = {"TMouse",       "TObject", &info<TMouse>,
                            kTMouseMembers, nullptr,   kTMouseFactories};
// Empty factory lists: this file gives scripts no way to construct the two list-control bases,
// only to call their members.
const ClassTable kTCustomListControl = {
    "TCustomListControl",       "TWinControl", &info<TCustomListControl>,
    kTCustomListControlMembers, nullptr,       {}};
const ClassTable kTCustomMultiSelectListControl = {"TCustomMultiSelectListControl",
                                                   "TCustomListControl",
                                                   &info<TCustomMultiSelectListControl>,
                                                   kTCustomMultiSelectListControlMembers,
                                                   nullptr,
                                                   {}};

// Hand-written wrappers are used where a routine takes a var parameter or a raw window handle. The
// rest bind through routine<>, with the Ansi tag on those that convert string arguments or
// results.
const RoutineDecl kRoutines[] = {
    {"Function IsDragObject( Sender : TObject) : Boolean", IsDragObject},
    {"Function IsVCLControl( Handle : HWnd) : Boolean", IsVCLControl},
    {"Function FindControl( Handle : HWnd) : TWinControl", FindControl},
    {"Function FindVCLWindow( const Pos : TPoint) : TWinControl", routine<&vcl::FindVCLWindow>},
    {"Function FindDragTarget( const Pos : TPoint; AllowDisabled : Boolean) : TControl",
     routine<&vcl::FindDragTarget>},
    {"Function GetCaptureControl : TControl", routine<&vcl::GetCaptureControl>},
    {"Procedure SetCaptureControl( Control : TControl)", routine<&vcl::SetCaptureControl>},
    {"Procedure CancelDrag", routine<&vcl::CancelDrag>},
    {"Function CursorToString( Cursor : TCursor) : string", routine<&vcl::CursorToString, Ansi>},
    {"Function StringToCursor( const S : string) : TCursor", routine<&vcl::StringToCursor, Ansi>},
    {"Function CursorToIdent( Cursor : Longint; var Ident : string) : Boolean", CursorToIdent},
    {"Function IdentToCursor( const Ident : string; var Cursor : Longint) : Boolean",
     IdentToCursor},
    {"Function GetShortHint( const Hint : string) : string", routine<&vcl::GetShortHint, Ansi>},
    {"Function GetLongHint( const Hint : string) : string", routine<&vcl::GetLongHint, Ansi>},
    {"Function SendAppMessage( Msg : Cardinal; WParam, LParam : Longint) : Longint",
     routine<&vcl::SendAppMessage>},
};

// The order matters twice. The first eight entries are declared one by one in DeclareScriptUnit,
// interleaved with types, and the loop there declares entries 8 onward in this order, so each
// parent precedes its children. BindScriptUnit walks the whole array.
const ClassTable* const kClasses[] = {&kTDragObject,
                                      &kTCustomControlAction,
                                      &kTControlAction,
                                      &kTSizeConstraints,
                                      &kTMargins,
                                      &kTPadding,
                                      &kTControl,
                                      &kTWinControl,
                                      &kTGraphicControl,
                                      &kTCustomControl,
                                      &kTCustomTransparentControl,
                                      &kTHintWindow,
                                      &kTDragImageList,
                                      &kTImageList,
                                      &kTMouse,
                                      &kTCustomListControl,
                                      &kTCustomMultiSelectListControl};

} // namespace

// Each step must come after everything its signatures name. The modal and cursor constants and
// their types come first, then forward declarations of TControl and TWinControl, then the classes
// with their type tables in dependency order, and the free routines last.
void TPSImport_Controls::DeclareScriptUnit(pascal::Compiler& c) {
    declareConstants(c, kModalResults);
    declareTypes(c, kModalResultType);
    declareRoutines(c, kResultRoutines);
    declareTypes(c, kCursorType);
    declareConstants(c, kCursors);
    declareTypes(c, kTypes1);
    // Forward declarations: TSizeConstraints and TMargins take a TControl in Create, and
    // TControl's Parent row is a TWinControl, before either class is complete.
    declareClassAhead(c, "TControl");
    declareClassAhead(c, "TWinControl");
    DeclareScriptClass(c, kTDragObject);
    DeclareScriptClass(c, kTCustomControlAction);
    DeclareScriptClass(c, kTControlAction);
    // Comes after the action classes and before TSizeConstraints, whose rows use TConstraintSize
    // from this table.
    declareTypes(c, kTypes2);
    DeclareScriptClass(c, kTSizeConstraints);
    declareTypes(c, kMarginSize);
    DeclareScriptClass(c, kTMargins);
    DeclareScriptClass(c, kTPadding);
    declareTypes(c, kEventTypes);
    // The event types are declared just above so that TControl's event rows resolve.
    DeclareScriptClass(c, kTControl);
    declareTypes(c, kTypes3);
    DeclareScriptClass(c, kTWinControl);
    // Redeclares TControl with only the Parent row, now that TWinControl, which that row's type
    // names, is complete.
    DeclareScriptClass(c, kTControlParentAgain);
    // subspan(8) skips TDragObject through TWinControl, which are declared above, and declares the
    // remaining nine classes, TGraphicControl through TCustomMultiSelectListControl, in kClasses
    // order.
    for (const ClassTable* k : std::span(kClasses).subspan(8))
        DeclareScriptClass(c, *k);
    // Routines come last: FindControl and FindVCLWindow return TWinControl and FindDragTarget
    // returns TControl, so those classes must already be declared.
    declareRoutines(c, kRoutines);
}

// Binds all seventeen class tables in kClasses order; the separate TControl Parent table is not
// among them.
void TPSImport_Controls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k : kClasses)
        BindScriptClass(exec, *k);
}

// Only the two routine tables are bound here; the constants and types declared above have nothing
// to bind. The result routines sit in their own table because they are declared early, before the
// cursor types.
void TPSImport_Controls::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kResultRoutines);
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

// Exposes kBound as a span so other plug-ins can find the rows bound on these classes when they
// publish them by name.
std::span<const MemberBindings> visual::controlsBindings() {
    return kBound;
}

} // namespace scriptapi
