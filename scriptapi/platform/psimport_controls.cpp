#include "scriptapi/platform/psimport_controls.h"

#include "scriptapi/platform/bindingtables.h"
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

rtl::Handle windowArg(const pascal::NativeCall& c, int k) {
    const auto h = static_cast<rtl::Handle>(c.intArg(k));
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
    self<TDragObject>(c).SetDragHandle(windowArg(c, 1));
}
void TWinControl_ParentWindow_Write(NativeCall& c) {
    self<TWinControl>(c).SetParentWindow(windowArg(c, 1));
}
void TMouse_Capture_Write(NativeCall& c) {
    self<vcl::TMouse>(c).SetCapture(windowArg(c, 1));
}
void TDragImageList_BeginDrag(NativeCall& c) {
    c.returnBool(self<TDragImageList>(c).BeginDrag(windowArg(c, 1), i32(c, 2), i32(c, 3)));
}
void TDragImageList_DragLock(NativeCall& c) {
    c.returnBool(self<TDragImageList>(c).DragLock(windowArg(c, 1), i32(c, 2), i32(c, 3)));
}
// Constructors served by the factories only.
void TSizeConstraints_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TSizeConstraints.Create");
}
void TMargins_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TMargins.Create");
}
void TWinControl_CreateParented(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TWinControl.CreateParented");
}
void TMouse_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TMouse.Create");
}
// The hint event of actions: 8-bit text for scripts.
void TControlAction_OnHint_Read(NativeCall& c) {
    returnEvent(c, toAnsiHint(self<vcl::TCustomAction>(c).OnHint()));
}
void TControlAction_OnHint_Write(NativeCall& c) {
    self<vcl::TCustomAction>(c).SetOnHint(fromAnsiHint(eventArg<AnsiHintEvent>(c, 1)));
}
void TControlAction_SecondaryShortCuts_Read(NativeCall& c) {
    returnOwned(c, self<vcl::TCustomAction>(c).SecondaryShortCuts());
}
void TControl_Font_Read(NativeCall& c) {
    returnOwned(c, self<TControl>(c).Font());
}

// --- routines -----------------------------------------------------------------------------------

void CursorToIdent(NativeCall& c) {
    QString ident;
    const bool ok = vcl::CursorToIdent(i32(c, 0), ident);
    if (ok) storeAnsi(c.varArg(1), rtl::toAnsi(ident));
    c.returnBool(ok);
}
void IdentToCursor(NativeCall& c) {
    std::int32_t cursor = 0;
    const bool ok = vcl::IdentToCursor(ansiArgWide(c, 0), cursor);
    if (ok) storeVar<std::int32_t>(c, 1, cursor);
    c.returnBool(ok);
}
// A window handle that is not a live window of the program finds nothing.
void IsVCLControl(NativeCall& c) {
    c.returnBool(vcl::IsVCLControl(static_cast<rtl::Handle>(c.intArg(0))));
}
void FindControl(NativeCall& c) {
    returnObject(c, vcl::FindControl(static_cast<rtl::Handle>(c.intArg(0))));
}
void IsDragObject(NativeCall& c) {
    c.returnBool(dynamic_cast<TDragObject*>(objectArg<rtl::TObject>(c, 0)) != nullptr);
}

// --- factories ------------------------------------------------------------------------------

template <class T> rtl::TObject* makeObject(NativeCall&) {
    return new T;
}
template <class T> rtl::TObject* makeForControl(NativeCall& c) {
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
const TypeDecl kModalResultType[] = {{"TModalResult", "Integer"}};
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
const TypeDecl kTypes1[] = {
    {"TDragMessage",
     "( dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget )"},
    {"TAlign", "( alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom )"},
    {"TAlignSet", "set of TAlign"},
};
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
const TypeDecl kMarginSize[] = {{"TMarginSize", "Integer"}};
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
const MemberDecl kTDragObjectMembers[] = {
    KS_M("Procedure Assign( Source : TDragObject)", &TDragObject::Assign),
    KS_MA("Function GetName : string", &TDragObject::GetName),
    KS_M("Procedure HideDragImage", &TDragObject::HideDragImage),
    KS_M("Function Instance : THandle", &TDragObject::Instance),
    KS_M("Procedure ShowDragImage", &TDragObject::ShowDragImage),
    KS_RW("AlwaysShowDragImages", "Boolean", &TDragObject::AlwaysShowDragImages,
          &TDragObject::SetAlwaysShowDragImages),
    KS_RW("Cancelling", "Boolean", &TDragObject::Cancelling, &TDragObject::SetCancelling),
    property("DragHandle", "HWND", 0, &call<&TDragObject::DragHandle>,
             TDragObject_DragHandle_Write),
    KS_RW("DragPos", "TPoint", &TDragObject::DragPos, &TDragObject::SetDragPos),
    property("DragTarget", "Pointer", 0, nullptr, nullptr),
    KS_RW("DragTargetPos", "TPoint", &TDragObject::DragTargetPos, &TDragObject::SetDragTargetPos),
    KS_RO("Dropped", "Boolean", &TDragObject::Dropped),
    KS_RO("MouseDeltaX", "Double", &TDragObject::MouseDeltaX),
    KS_RO("MouseDeltaY", "Double", &TDragObject::MouseDeltaY),
    KS_RW("RightClickCancels", "Boolean", &TDragObject::RightClickCancels,
          &TDragObject::SetRightClickCancels),
};
const FactoryDecl kTDragObjectFactories[] = {{"TObject.Create", makeObject<TDragObject>}};

using vcl::TCustomControlAction;
const MemberDecl kTCustomControlActionMembers[] = {
    KS_RW("DropDownMenu", "TPopupMenu", &TCustomControlAction::DropDownMenu,
          &TCustomControlAction::SetDropDownMenu),
    KS_RW("EnableDropDown", "Boolean", &TCustomControlAction::EnableDropDown,
          &TCustomControlAction::SetEnableDropDown),
    KS_RW("PopupMenu", "TPopupMenu", &TCustomControlAction::PopupMenu,
          &TCustomControlAction::SetPopupMenu),
};
using vcl::TCustomAction;
const MemberDecl kTControlActionMembers[] = {
    KS_RW("AutoCheck", "Boolean", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck),
    KS_RWA("Caption", "string", &TCustomAction::Caption, &TCustomAction::SetCaption),
    KS_RW("Checked", "Boolean", &TCustomAction::Checked, &TCustomAction::SetChecked),
    KS_RW("DropdownMenu", "TPopupMenu", &TCustomControlAction::DropDownMenu,
          &TCustomControlAction::SetDropDownMenu),
    KS_RW("Enabled", "Boolean", &TCustomAction::Enabled, &TCustomAction::SetEnabled),
    KS_RW("EnableDropdown", "Boolean", &TCustomControlAction::EnableDropDown,
          &TCustomControlAction::SetEnableDropDown),
    KS_RW("GroupIndex", "Integer", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex),
    KS_RW("HelpContext", "THelpContext", &TCustomAction::HelpContext,
          &TCustomAction::SetHelpContext),
    KS_RWA("HelpKeyword", "string", &TCustomAction::HelpKeyword, &TCustomAction::SetHelpKeyword),
    KS_RW("HelpType", "THelpType", &TCustomAction::HelpType, &TCustomAction::SetHelpType),
    KS_RWA("Hint", "string", &TCustomAction::Hint, &TCustomAction::SetHint),
    KS_RW("ImageIndex", "Integer", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex),
    KS_RW("PopupMenu", "TPopupMenu", &TCustomControlAction::PopupMenu,
          &TCustomControlAction::SetPopupMenu),
    KS_RW("ShortCut", "TShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut),
    property("SecondaryShortCuts", "TShortCutList", 0, TControlAction_SecondaryShortCuts_Read,
             &call<&TCustomAction::SetSecondaryShortCuts>),
    KS_RW("Visible", "Boolean", &TCustomAction::Visible, &TCustomAction::SetVisible),
    KS_RW("OnExecute", "TNotifyEvent", &rtl::TBasicAction::OnExecute,
          &rtl::TBasicAction::SetOnExecute),
    property("OnHint", "THintEvent", 0, TControlAction_OnHint_Read, TControlAction_OnHint_Write),
    KS_RW("OnUpdate", "TNotifyEvent", &rtl::TBasicAction::OnUpdate,
          &rtl::TBasicAction::SetOnUpdate),
};
const FactoryDecl kTControlActionFactories[] = {
    {"TComponent.Create", makeOwned<vcl::TControlAction>}};

using vcl::TSizeConstraints;
const MemberDecl kTSizeConstraintsMembers[] = {
    method("Constructor Create( Control : TControl)", TSizeConstraints_Create),
    KS_RW("OnChange", "TNotifyEvent", &TSizeConstraints::OnChange, &TSizeConstraints::SetOnChange),
    KS_RW("MaxHeight", "TConstraintSize", &TSizeConstraints::MaxHeight,
          &TSizeConstraints::SetMaxHeight),
    KS_RW("MaxWidth", "TConstraintSize", &TSizeConstraints::MaxWidth,
          &TSizeConstraints::SetMaxWidth),
    KS_RW("MinHeight", "TConstraintSize", &TSizeConstraints::MinHeight,
          &TSizeConstraints::SetMinHeight),
    KS_RW("MinWidth", "TConstraintSize", &TSizeConstraints::MinWidth,
          &TSizeConstraints::SetMinWidth),
};
const FactoryDecl kTSizeConstraintsFactories[] = {
    {"TSizeConstraints.Create", makeForControl<TSizeConstraints>}};

using vcl::TMargins;
const MemberDecl kTMarginsMembers[] = {
    method("Constructor Create( Control : TControl)", TMargins_Create),
    KS_M("Procedure SetControlBounds( ALeft, ATop, AWidth, AHeight : Integer; Aligning : Boolean)",
         &TMargins::SetControlBounds),
    KS_M("Procedure SetBounds( ALeft, ATop, ARight, ABottom : Integer)", &TMargins::SetBounds),
    KS_RO("ControlLeft", "Integer", &TMargins::ControlLeft),
    KS_RO("ControlTop", "Integer", &TMargins::ControlTop),
    KS_RO("ControlWidth", "Integer", &TMargins::ControlWidth),
    KS_RO("ControlHeight", "Integer", &TMargins::ControlHeight),
    KS_RO("ExplicitLeft", "Integer", &TMargins::ExplicitLeft),
    KS_RO("ExplicitTop", "Integer", &TMargins::ExplicitTop),
    KS_RO("ExplicitWidth", "Integer", &TMargins::ExplicitWidth),
    KS_RO("ExplicitHeight", "Integer", &TMargins::ExplicitHeight),
    KS_RW("OnChange", "TNotifyEvent", &TMargins::OnChange, &TMargins::SetOnChange),
    KS_RW("Left", "TMarginSize", &TMargins::Left, &TMargins::SetLeft),
    KS_RW("Top", "TMarginSize", &TMargins::Top, &TMargins::SetTop),
    KS_RW("Right", "TMarginSize", &TMargins::Right, &TMargins::SetRight),
    KS_RW("Bottom", "TMarginSize", &TMargins::Bottom, &TMargins::SetBottom),
};
const FactoryDecl kTMarginsFactories[] = {{"TMargins.Create", makeForControl<TMargins>}};
const MemberDecl kTPaddingMembers[] = {
    KS_RW("Left", "TMarginSize", &TMargins::Left, &TMargins::SetLeft),
    KS_RW("Top", "TMarginSize", &TMargins::Top, &TMargins::SetTop),
    KS_RW("Right", "TMarginSize", &TMargins::Right, &TMargins::SetRight),
    KS_RW("Bottom", "TMarginSize", &TMargins::Bottom, &TMargins::SetBottom),
};
const FactoryDecl kTPaddingFactories[] = {{"TMargins.Create", makeForControl<vcl::TPadding>}};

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
    KS_RW("Enabled", "Boolean", &TControl::Enabled, &TControl::SetEnabled),
    KS_RW("Action", "TBasicAction", &TControl::Action, &TControl::SetAction),
    KS_RW("Align", "TAlign", &TControl::Align, &TControl::SetAlign),
    KS_RW("Anchors", "TAnchors", &TControl::Anchors, &TControl::SetAnchors),
    KS_RW("BiDiMode", "TBiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode),
    KS_RW("BoundsRect", "TRect", &TControl::BoundsRect, &TControl::SetBoundsRect),
    KS_RW("ClientHeight", "Integer", &TControl::ClientHeight, &TControl::SetClientHeight),
    KS_RO("ClientOrigin", "TPoint", &TControl::ClientOrigin),
    KS_RO("ClientRect", "TRect", &TControl::ClientRect),
    KS_RW("ClientWidth", "Integer", &TControl::ClientWidth, &TControl::SetClientWidth),
    KS_SUB("Constraints", "TSizeConstraints", &TControl::Constraints),
    KS_RW("ControlState", "TControlState", &TControl::ControlState, &TControl::SetControlState),
    KS_RW("ControlStyle", "TControlStyle", &TControl::ControlStyle, &TControl::SetControlStyle),
    KS_RO("ExplicitLeft", "Integer", &TControl::ExplicitLeft),
    KS_RO("ExplicitTop", "Integer", &TControl::ExplicitTop),
    KS_RO("ExplicitWidth", "Integer", &TControl::ExplicitWidth),
    KS_RO("ExplicitHeight", "Integer", &TControl::ExplicitHeight),
    KS_RO("Floating", "Boolean", &TControl::Floating),
    KS_RW("Parent", "TWinControl", &TControl::Parent, &TControl::SetParent),
    KS_RW("ShowHint", "Boolean", &TControl::ShowHint, &TControl::SetShowHint),
    KS_RW("Visible", "Boolean", &TControl::Visible, &TControl::SetVisible),
    KS_RW("AlignWithMargins", "Boolean", &TControl::AlignWithMargins,
          &TControl::SetAlignWithMargins),
    KS_RW("Left", "Integer", &TControl::Left, &TControl::SetLeft),
    KS_RW("Top", "Integer", &TControl::Top, &TControl::SetTop),
    KS_RW("Width", "Integer", &TControl::Width, &TControl::SetWidth),
    KS_RW("Height", "Integer", &TControl::Height, &TControl::SetHeight),
    KS_RW("Cursor", "TCursor", &TControl::Cursor, &TControl::SetCursor),
    KS_RWA("Hint", "string", &TControl::Hint, &TControl::SetHint),
    KS_RW("HelpType", "THelpType", &TControl::HelpType, &TControl::SetHelpType),
    KS_RWA("HelpKeyword", "String", &TControl::HelpKeyword, &TControl::SetHelpKeyword),
    KS_RW("HelpContext", "THelpContext", &TControl::HelpContext, &TControl::SetHelpContext),
    KS_SUB("Margins", "TMargins", &TControl::Margins),
};

// Parent once more, declared on TControl now that TWinControl is complete.
const MemberDecl kTControlParent[] = {
    KS_RW("Parent", "TWinControl", &TControl::Parent, &TControl::SetParent),
};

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
    KS_RW("DoubleBuffered", "Boolean", &TWinControl::DoubleBuffered,
          &TWinControl::SetDoubleBuffered),
    KS_RO("AlignDisabled", "Boolean", &TWinControl::AlignDisabled),
    KS_RO("MouseInClient", "Boolean", &TWinControl::MouseInClient),
    KS_SUBRO("Brush", "TBrush", &TWinControl::Brush),
    KS_RO("Controls", "TControl Integer", &TWinControl::Controls),
    KS_RO("ControlCount", "Integer", &TWinControl::ControlCount),
    KS_RO("Handle", "HWnd", &TWinControl::Handle),
    KS_SUB("Padding", "TPadding", &TWinControl::Padding),
    property("ParentWindow", "HWnd", 0, &call<&TWinControl::ParentWindow>,
             TWinControl_ParentWindow_Write),
    KS_RO("Showing", "Boolean", &TWinControl::Showing),
    KS_RW("TabOrder", "TTabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder),
    KS_RW("TabStop", "Boolean", &TWinControl::TabStop, &TWinControl::SetTabStop),
};

const MemberDecl kTCustomTransparentControlMembers[] = {
    KS_RW("InterceptMouse", "Boolean", &vcl::TCustomTransparentControl::InterceptMouse,
          &vcl::TCustomTransparentControl::SetInterceptMouse),
};

using vcl::THintWindow;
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
    KS_RW("BiDiMode", "TBiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode),
    KS_RWA("Caption", "string", &TControl::Caption, &TControl::SetCaption),
    KS_RW("Color", "TColor", &TControl::Color, &TControl::SetColor),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TCustomControl::Canvas),
    property("Font", "TFont", 0, TControl_Font_Read, &call<&TControl::SetFont>),
};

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
    KS_RW("DragCursor", "TCursor", &TDragImageList::DragCursor, &TDragImageList::SetDragCursor),
    KS_RW("DragHotspot", "TPoint", &TDragImageList::DragHotspot, &TDragImageList::SetDragHotspot),
    KS_RO("Dragging", "Boolean", &TDragImageList::Dragging),
};
rtl::TObject* makeDragImageListSized(NativeCall& c) {
    return new TDragImageList(i32(c, 1), i32(c, 2));
}
rtl::TObject* makeImageListSized(NativeCall& c) {
    return new vcl::TImageList(i32(c, 1), i32(c, 2));
}
const FactoryDecl kTDragImageListFactories[] = {
    {"TComponent.Create", makeOwned<TDragImageList>},
    {"TCustomImageList.CreateSize", makeDragImageListSized}};

using vcl::TCustomImageList;
const MemberDecl kTImageListMembers[] = {
    KS_RW("BlendColor", "TColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor),
    KS_RW("BkColor", "TColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor),
    KS_RW("AllocBy", "Integer", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy),
    KS_RW("DrawingStyle", "TDrawingStyle", &TCustomImageList::DrawingStyle,
          &TCustomImageList::SetDrawingStyle),
    KS_RW("Height", "Integer", &TCustomImageList::Height, &TCustomImageList::SetHeight),
    KS_RW("ImageType", "TImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType),
    KS_RW("Masked", "Boolean", &TCustomImageList::Masked, &TCustomImageList::SetMasked),
    KS_RW("OnChange", "TNotifyEvent", &TCustomImageList::OnChange, &TCustomImageList::SetOnChange),
    KS_RW("ShareImages", "Boolean", &TCustomImageList::ShareImages,
          &TCustomImageList::SetShareImages),
    KS_RW("Width", "Integer", &TCustomImageList::Width, &TCustomImageList::SetWidth),
};
const FactoryDecl kTImageListFactories[] = {{"TComponent.Create", makeOwned<vcl::TImageList>},
                                            {"TCustomImageList.CreateSize", makeImageListSized}};

using vcl::TMouse;
const MemberDecl kTMouseMembers[] = {
    method("Constructor Create", TMouse_Create),
    KS_M("Procedure SettingChanged( Setting : Integer)", &TMouse::SettingChanged),
    property("Capture", "HWND", 0, &call<&TMouse::Capture>, TMouse_Capture_Write),
    KS_RW("CursorPos", "TPoint", &TMouse::CursorPos, &TMouse::SetCursorPos),
    KS_RW("DragImmediate", "Boolean", &TMouse::DragImmediate, &TMouse::SetDragImmediate),
    KS_RW("DragThreshold", "Integer", &TMouse::DragThreshold, &TMouse::SetDragThreshold),
    KS_RO("MousePresent", "Boolean", &TMouse::MousePresent),
    KS_RO("IsDragging", "Boolean", &TMouse::IsDragging),
    KS_RO("IsPanning", "Boolean", &TMouse::IsPanning),
    KS_RO("WheelPresent", "Boolean", &TMouse::WheelPresent),
    KS_RO("WheelScrollLines", "Integer", &TMouse::WheelScrollLines),
};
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
    KS_RW("ItemIndex", "Integer", &TCustomListControl::ItemIndex,
          &TCustomListControl::SetItemIndex),
};
using vcl::TCustomMultiSelectListControl;
const MemberDecl kTCustomMultiSelectListControlMembers[] = {
    KS_RW("MultiSelect", "Boolean", &TCustomMultiSelectListControl::MultiSelect,
          &TCustomMultiSelectListControl::SetMultiSelect),
    KS_RO("SelCount", "Integer", &TCustomMultiSelectListControl::SelCount),
};

template <class T> const rtl::ClassInfo& info() {
    return T::staticClassInfo();
}

const ClassTable kTDragObject = {"TDragObject",       "TObject", &info<TDragObject>,
                                 kTDragObjectMembers, nullptr,   kTDragObjectFactories};
// The declarations name TCustomAction as the parent, which no plug-in
// declares: the class has no script parent.
const ClassTable kTCustomControlAction = {
    "TCustomControlAction",       "TCustomAction", &info<TCustomControlAction>,
    kTCustomControlActionMembers, nullptr,         {}};
const ClassTable kTControlAction = {
    "TControlAction", "TCustomControlAction",  &info<vcl::TControlAction>, kTControlActionMembers,
    nullptr,          kTControlActionFactories};
const ClassTable kTSizeConstraints = {
    "TSizeConstraints",       "TPersistent", &info<TSizeConstraints>,
    kTSizeConstraintsMembers, nullptr,       kTSizeConstraintsFactories};
const ClassTable kTMargins = {"TMargins",       "TPersistent", &info<TMargins>,
                              kTMarginsMembers, nullptr,       kTMarginsFactories};
const ClassTable kTPadding = {"TPadding",       "TMargins", &info<vcl::TPadding>,
                              kTPaddingMembers, nullptr,    kTPaddingFactories};
const ClassTable kTControl = {"TControl",       "TComponent", &info<TControl>,
                              kTControlMembers, nullptr,      controlFactories<TControl>};
const ClassTable kTControlParentAgain = {"TControl",      "",      &info<TControl>,
                                         kTControlParent, nullptr, {}};
const ClassTable kTWinControl = {"TWinControl",       "TControl", &info<TWinControl>,
                                 kTWinControlMembers, nullptr,    winControlFactories<TWinControl>};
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
const ClassTable kTHintWindow = {
    "THintWindow",       "TCustomControl", &info<THintWindow>,
    kTHintWindowMembers, nullptr,          winControlFactories<THintWindow>};
const ClassTable kTDragImageList = {
    "TDragImageList", "TCustomImageList",      &info<TDragImageList>, kTDragImageListMembers,
    nullptr,          kTDragImageListFactories};
const ClassTable kTImageList = {"TImageList",       "TDragImageList", &info<vcl::TImageList>,
                                kTImageListMembers, nullptr,          kTImageListFactories};
const ClassTable kTMouse = {"TMouse",       "TObject", &info<TMouse>,
                            kTMouseMembers, nullptr,   kTMouseFactories};
const ClassTable kTCustomListControl = {
    "TCustomListControl",       "TWinControl", &info<TCustomListControl>,
    kTCustomListControlMembers, nullptr,       {}};
const ClassTable kTCustomMultiSelectListControl = {"TCustomMultiSelectListControl",
                                                   "TCustomListControl",
                                                   &info<TCustomMultiSelectListControl>,
                                                   kTCustomMultiSelectListControlMembers,
                                                   nullptr,
                                                   {}};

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

void TPSImport_Controls::DeclareScriptUnit(pascal::Compiler& c) {
    declareConstants(c, kModalResults);
    declareTypes(c, kModalResultType);
    declareRoutines(c, kResultRoutines);
    declareTypes(c, kCursorType);
    declareConstants(c, kCursors);
    declareTypes(c, kTypes1);
    declareClassAhead(c, "TControl");
    declareClassAhead(c, "TWinControl");
    DeclareScriptClass(c, kTDragObject);
    DeclareScriptClass(c, kTCustomControlAction);
    DeclareScriptClass(c, kTControlAction);
    declareTypes(c, kTypes2);
    DeclareScriptClass(c, kTSizeConstraints);
    declareTypes(c, kMarginSize);
    DeclareScriptClass(c, kTMargins);
    DeclareScriptClass(c, kTPadding);
    declareTypes(c, kEventTypes);
    DeclareScriptClass(c, kTControl);
    declareTypes(c, kTypes3);
    DeclareScriptClass(c, kTWinControl);
    DeclareScriptClass(c, kTControlParentAgain);
    for (const ClassTable* k : std::span(kClasses).subspan(8))
        DeclareScriptClass(c, *k);
    declareRoutines(c, kRoutines);
}

void TPSImport_Controls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k : kClasses)
        BindScriptClass(exec, *k);
}

void TPSImport_Controls::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kResultRoutines);
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
