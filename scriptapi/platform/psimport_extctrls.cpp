#include "scriptapi/platform/psimport_extctrls.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/streamproperties.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "platform/vcl/image.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/paintbox.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/timer.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;

void TImage_OnProgress_Read(NativeCall& c) {
    returnEvent(c, toAnsiProgress(self<vcl::TImage>(c).OnProgress()));
}
void TImage_OnProgress_Write(NativeCall& c) {
    self<vcl::TImage>(c).SetOnProgress(fromAnsiProgress(eventArg<AnsiProgressEvent>(c, 1)));
}

// --- tables --------------------------------------------------------------------------------

const TypeDecl kShapeType[] = {
    {"TShapeType", "( stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle )"}};
const TypeDecl kBevelTypes[] = {
    {"TBevelStyle", "( bsLowered, bsRaised )"},
    {"TBevelShape",
     "( bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer )"},
};
const TypeDecl kSplitterTypes[] = {
    {"TSplitterCanResizeEvent",
     "Procedure ( Sender : TObject; var NewSize : Integer; var Accept : Boolean)"},
    {"TResizeStyle", "( rsNone, rsLine, rsUpdate, rsPattern )"},
};

// Members in declaration order.
const MemberDecl kTShapeMembers[] = {
    KS_M("Procedure StyleChanged( Sender : TObject)", &vcl::TShape::StyleChanged),
    KS_RW("Align", "TAlign", &vcl::TTntShape::Align, &vcl::TTntShape::SetAlign),
    KS_RW("Anchors", "TAnchors", &vcl::TTntShape::Anchors, &vcl::TTntShape::SetAnchors),
    KS_SUB("Brush", "TBrush", &vcl::TTntShape::Brush),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TTntShape::Constraints),
    KS_RW("DragCursor", "TCursor", &vcl::TTntShape::DragCursor, &vcl::TTntShape::SetDragCursor),
    KS_RW("DragKind", "TDragKind", &vcl::TTntShape::DragKind, &vcl::TTntShape::SetDragKind),
    KS_RW("DragMode", "TDragMode", &vcl::TTntShape::DragMode, &vcl::TTntShape::SetDragMode),
    KS_RW("Enabled", "Boolean", &vcl::TTntShape::Enabled, &vcl::TTntShape::SetEnabled),
    KS_RW("Hint", "WideString", &vcl::TTntShape::Hint, &vcl::TTntShape::SetHint),
    KS_RW("ParentShowHint", "Boolean", &vcl::TTntShape::ParentShowHint,
          &vcl::TTntShape::SetParentShowHint),
    KS_SUB("Pen", "TPen", &vcl::TTntShape::Pen),
    KS_RW("Shape", "TShapeType", &vcl::TTntShape::Shape, &vcl::TTntShape::SetShape),
    KS_RW("ShowHint", "Boolean", &vcl::TTntShape::ShowHint, &vcl::TTntShape::SetShowHint),
    KS_RW("Visible", "Boolean", &vcl::TTntShape::Visible, &vcl::TTntShape::SetVisible),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TTntShape::OnContextPopup,
          &vcl::TTntShape::SetOnContextPopup),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TTntShape::OnDragDrop,
          &vcl::TTntShape::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TTntShape::OnDragOver,
          &vcl::TTntShape::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TTntShape::OnEndDrag, &vcl::TTntShape::SetOnEndDrag),
    KS_RW("OnMouseActivate", "TMouseActivateEvent", &vcl::TTntShape::OnMouseActivate,
          &vcl::TTntShape::SetOnMouseActivate),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TTntShape::OnMouseDown,
          &vcl::TTntShape::SetOnMouseDown),
    KS_RW("OnMouseEnter", "TNotifyEvent", &vcl::TTntShape::OnMouseEnter,
          &vcl::TTntShape::SetOnMouseEnter),
    KS_RW("OnMouseLeave", "TNotifyEvent", &vcl::TTntShape::OnMouseLeave,
          &vcl::TTntShape::SetOnMouseLeave),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TTntShape::OnMouseMove,
          &vcl::TTntShape::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TTntShape::OnMouseUp, &vcl::TTntShape::SetOnMouseUp),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TTntShape::OnStartDrag,
          &vcl::TTntShape::SetOnStartDrag),
};
const MemberDecl kTPaintBoxMembers[] = {
    KS_RW("Align", "TAlign", &vcl::TPaintBox::Align, &vcl::TPaintBox::SetAlign),
    KS_RW("Anchors", "TAnchors", &vcl::TPaintBox::Anchors, &vcl::TPaintBox::SetAnchors),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TPaintBox::Canvas),
    KS_RW("Color", "TColor", &vcl::TPaintBox::Color, &vcl::TPaintBox::SetColor),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TPaintBox::Constraints),
    KS_RW("DragCursor", "TCursor", &vcl::TPaintBox::DragCursor, &vcl::TPaintBox::SetDragCursor),
    KS_RW("DragKind", "TDragKind", &vcl::TPaintBox::DragKind, &vcl::TPaintBox::SetDragKind),
    KS_RW("DragMode", "TDragMode", &vcl::TPaintBox::DragMode, &vcl::TPaintBox::SetDragMode),
    KS_RW("Enabled", "Boolean", &vcl::TPaintBox::Enabled, &vcl::TPaintBox::SetEnabled),
    KS_SUB("Font", "TFont", &vcl::TPaintBox::Font),
    KS_RW("Hint", "WideString", &vcl::TPaintBox::Hint, &vcl::TPaintBox::SetHint),
    KS_RW("ParentColor", "Boolean", &vcl::TPaintBox::ParentColor, &vcl::TPaintBox::SetParentColor),
    KS_RW("ParentFont", "Boolean", &vcl::TPaintBox::ParentFont, &vcl::TPaintBox::SetParentFont),
    KS_RW("ParentShowHint", "Boolean", &vcl::TPaintBox::ParentShowHint,
          &vcl::TPaintBox::SetParentShowHint),
    KS_RW("PopupMenu", "TPopupMenu", &vcl::TPaintBox::PopupMenu, &vcl::TPaintBox::SetPopupMenu),
    KS_RW("ShowHint", "Boolean", &vcl::TPaintBox::ShowHint, &vcl::TPaintBox::SetShowHint),
    KS_RW("Visible", "Boolean", &vcl::TPaintBox::Visible, &vcl::TPaintBox::SetVisible),
    KS_RW("OnClick", "TNotifyEvent", &vcl::TPaintBox::OnClick, &vcl::TPaintBox::SetOnClick),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TPaintBox::OnContextPopup,
          &vcl::TPaintBox::SetOnContextPopup),
    KS_RW("OnDblClick", "TNotifyEvent", &vcl::TPaintBox::OnDblClick,
          &vcl::TPaintBox::SetOnDblClick),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TPaintBox::OnDragDrop,
          &vcl::TPaintBox::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TPaintBox::OnDragOver,
          &vcl::TPaintBox::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TPaintBox::OnEndDrag, &vcl::TPaintBox::SetOnEndDrag),
    KS_RW("OnMouseActivate", "TMouseActivateEvent", &vcl::TPaintBox::OnMouseActivate,
          &vcl::TPaintBox::SetOnMouseActivate),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TPaintBox::OnMouseDown,
          &vcl::TPaintBox::SetOnMouseDown),
    KS_RW("OnMouseEnter", "TNotifyEvent", &vcl::TPaintBox::OnMouseEnter,
          &vcl::TPaintBox::SetOnMouseEnter),
    KS_RW("OnMouseLeave", "TNotifyEvent", &vcl::TPaintBox::OnMouseLeave,
          &vcl::TPaintBox::SetOnMouseLeave),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TPaintBox::OnMouseMove,
          &vcl::TPaintBox::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TPaintBox::OnMouseUp, &vcl::TPaintBox::SetOnMouseUp),
    KS_RW("OnPaint", "TNotifyEvent", &vcl::TPaintBox::OnPaint, &vcl::TPaintBox::SetOnPaint),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TPaintBox::OnStartDrag,
          &vcl::TPaintBox::SetOnStartDrag),
};
const MemberDecl kTImageMembers[] = {
    KS_RW("Align", "TAlign", &vcl::TImage::Align, &vcl::TImage::SetAlign),
    KS_RW("Anchors", "TAnchors", &vcl::TImage::Anchors, &vcl::TImage::SetAnchors),
    KS_RW("AutoSize", "Boolean", &vcl::TImage::AutoSize, &vcl::TImage::SetAutoSize),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TImage::Canvas),
    KS_RW("Center", "Boolean", &vcl::TImage::Center, &vcl::TImage::SetCenter),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TImage::Constraints),
    KS_RW("DragCursor", "TCursor", &vcl::TImage::DragCursor, &vcl::TImage::SetDragCursor),
    KS_RW("DragKind", "TDragKind", &vcl::TImage::DragKind, &vcl::TImage::SetDragKind),
    KS_RW("DragMode", "TDragMode", &vcl::TImage::DragMode, &vcl::TImage::SetDragMode),
    KS_RW("Enabled", "Boolean", &vcl::TImage::Enabled, &vcl::TImage::SetEnabled),
    KS_RW("Hint", "WideString", &vcl::TImage::Hint, &vcl::TImage::SetHint),
    KS_RW("IncrementalDisplay", "Boolean", &vcl::TImage::IncrementalDisplay,
          &vcl::TImage::SetIncrementalDisplay),
    KS_RW("ParentShowHint", "Boolean", &vcl::TImage::ParentShowHint,
          &vcl::TImage::SetParentShowHint),
    KS_SUB("Picture", "TPicture", &vcl::TImage::Picture),
    KS_RW("PopupMenu", "TPopupMenu", &vcl::TImage::PopupMenu, &vcl::TImage::SetPopupMenu),
    KS_RW("Proportional", "Boolean", &vcl::TImage::Proportional, &vcl::TImage::SetProportional),
    KS_RW("ShowHint", "Boolean", &vcl::TImage::ShowHint, &vcl::TImage::SetShowHint),
    KS_RW("Stretch", "Boolean", &vcl::TImage::Stretch, &vcl::TImage::SetStretch),
    KS_RW("Transparent", "Boolean", &vcl::TImage::Transparent, &vcl::TImage::SetTransparent),
    KS_RW("Visible", "Boolean", &vcl::TImage::Visible, &vcl::TImage::SetVisible),
    KS_RW("OnClick", "TNotifyEvent", &vcl::TImage::OnClick, &vcl::TImage::SetOnClick),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TImage::OnContextPopup,
          &vcl::TImage::SetOnContextPopup),
    KS_RW("OnDblClick", "TNotifyEvent", &vcl::TImage::OnDblClick, &vcl::TImage::SetOnDblClick),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TImage::OnDragDrop, &vcl::TImage::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TImage::OnDragOver, &vcl::TImage::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TImage::OnEndDrag, &vcl::TImage::SetOnEndDrag),
    KS_RW("OnMouseActivate", "TMouseActivateEvent", &vcl::TImage::OnMouseActivate,
          &vcl::TImage::SetOnMouseActivate),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TImage::OnMouseDown, &vcl::TImage::SetOnMouseDown),
    KS_RW("OnMouseEnter", "TNotifyEvent", &vcl::TImage::OnMouseEnter,
          &vcl::TImage::SetOnMouseEnter),
    KS_RW("OnMouseLeave", "TNotifyEvent", &vcl::TImage::OnMouseLeave,
          &vcl::TImage::SetOnMouseLeave),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TImage::OnMouseMove,
          &vcl::TImage::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TImage::OnMouseUp, &vcl::TImage::SetOnMouseUp),
    property("OnProgress", "TProgressEvent", 0, TImage_OnProgress_Read, TImage_OnProgress_Write),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TImage::OnStartDrag,
          &vcl::TImage::SetOnStartDrag),
};
const MemberDecl kTBevelMembers[] = {
    KS_RW("Align", "TAlign", &vcl::TBevel::Align, &vcl::TBevel::SetAlign),
    KS_RW("Anchors", "TAnchors", &vcl::TBevel::Anchors, &vcl::TBevel::SetAnchors),
    KS_RW("Hint", "WideString", &vcl::TBevel::Hint, &vcl::TBevel::SetHint),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TBevel::Constraints),
    KS_RW("ParentShowHint", "Boolean", &vcl::TBevel::ParentShowHint,
          &vcl::TBevel::SetParentShowHint),
    KS_RW("Shape", "TBevelShape", &vcl::TBevel::Shape, &vcl::TBevel::SetShape),
    KS_RW("ShowHint", "Boolean", &vcl::TBevel::ShowHint, &vcl::TBevel::SetShowHint),
    KS_RW("Style", "TBevelStyle", &vcl::TBevel::Style, &vcl::TBevel::SetStyle),
    KS_RW("Visible", "Boolean", &vcl::TBevel::Visible, &vcl::TBevel::SetVisible),
};
const MemberDecl kTPanelMembers[] = {
    KS_RW("Align", "TAlign", &vcl::TPanel::Align, &vcl::TPanel::SetAlign),
    KS_RW("Alignment", "TAlignment", &vcl::TPanel::Alignment, &vcl::TPanel::SetAlignment),
    KS_RW("Anchors", "TAnchors", &vcl::TPanel::Anchors, &vcl::TPanel::SetAnchors),
    KS_RW("AutoSize", "Boolean", &vcl::TPanel::AutoSize, &vcl::TPanel::SetAutoSize),
    KS_RW("BevelEdges", "TBevelEdges", &vcl::TPanel::BevelEdges, &vcl::TPanel::SetBevelEdges),
    KS_RW("BevelInner", "TBevelCut", &vcl::TPanel::BevelInner, &vcl::TPanel::SetBevelInner),
    KS_RW("BevelKind", "TBevelKind", &vcl::TPanel::BevelKind, &vcl::TPanel::SetBevelKind),
    KS_RW("BevelOuter", "TBevelCut", &vcl::TPanel::BevelOuter, &vcl::TPanel::SetBevelOuter),
    KS_RW("BevelWidth", "TBevelWidth", &vcl::TPanel::BevelWidth, &vcl::TPanel::SetBevelWidth),
    KS_RW("BiDiMode", "TBiDiMode", &vcl::TPanel::BiDiMode, &vcl::TPanel::SetBiDiMode),
    KS_RW("BorderStyle", "TBorderStyle", &vcl::TPanel::BorderStyle, &vcl::TPanel::SetBorderStyle),
    KS_RW("BorderWidth", "TBorderWidth", &vcl::TPanel::BorderWidth, &vcl::TPanel::SetBorderWidth),
    KS_RW("Caption", "TWideCaption", &vcl::TPanel::Caption, &vcl::TPanel::SetCaption),
    KS_RW("Color", "TColor", &vcl::TPanel::Color, &vcl::TPanel::SetColor),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TPanel::Constraints),
    KS_RW("Ctl3D", "Boolean", &vcl::TPanel::Ctl3D, &vcl::TPanel::SetCtl3D),
    KS_RW("DragCursor", "TCursor", &vcl::TPanel::DragCursor, &vcl::TPanel::SetDragCursor),
    KS_RW("DragKind", "TDragKind", &vcl::TPanel::DragKind, &vcl::TPanel::SetDragKind),
    KS_RW("DragMode", "TDragMode", &vcl::TPanel::DragMode, &vcl::TPanel::SetDragMode),
    KS_RW("Enabled", "Boolean", &vcl::TPanel::Enabled, &vcl::TPanel::SetEnabled),
    KS_SUB("Font", "TFont", &vcl::TPanel::Font),
    KS_RW("FullRepaint", "Boolean", &vcl::TPanel::FullRepaint, &vcl::TPanel::SetFullRepaint),
    KS_RW("Hint", "WideString", &vcl::TPanel::Hint, &vcl::TPanel::SetHint),
    KS_RW("Locked", "Boolean", &vcl::TPanel::Locked, &vcl::TPanel::SetLocked),
    KS_SUB("Padding", "TPadding", &vcl::TPanel::Padding),
    KS_RW("ParentBackground", "Boolean", &vcl::TPanel::ParentBackground,
          &vcl::TPanel::SetParentBackground),
    KS_RW("ParentBiDiMode", "Boolean", &vcl::TPanel::ParentBiDiMode,
          &vcl::TPanel::SetParentBiDiMode),
    KS_RW("ParentColor", "Boolean", &vcl::TPanel::ParentColor, &vcl::TPanel::SetParentColor),
    KS_RW("ParentCtl3D", "Boolean", &vcl::TPanel::ParentCtl3D, &vcl::TPanel::SetParentCtl3D),
    KS_RW("ParentFont", "Boolean", &vcl::TPanel::ParentFont, &vcl::TPanel::SetParentFont),
    KS_RW("ParentShowHint", "Boolean", &vcl::TPanel::ParentShowHint,
          &vcl::TPanel::SetParentShowHint),
    KS_RW("PopupMenu", "TPopupMenu", &vcl::TPanel::PopupMenu, &vcl::TPanel::SetPopupMenu),
    KS_RW("ShowHint", "Boolean", &vcl::TPanel::ShowHint, &vcl::TPanel::SetShowHint),
    KS_RW("TabOrder", "TTabOrder", &vcl::TPanel::TabOrder, &vcl::TPanel::SetTabOrder),
    KS_RW("TabStop", "Boolean", &vcl::TPanel::TabStop, &vcl::TPanel::SetTabStop),
    KS_RW("VerticalAlignment", "TVerticalAlignment", &vcl::TPanel::VerticalAlignment,
          &vcl::TPanel::SetVerticalAlignment),
    KS_RW("Visible", "Boolean", &vcl::TPanel::Visible, &vcl::TPanel::SetVisible),
    property("OnAlignInsertBefore", "TAlignInsertBeforeEvent", 0, nullptr, nullptr),
    property("OnAlignPosition", "TAlignPositionEvent", 0, nullptr, nullptr),
    KS_RW("OnCanResize", "TCanResizeEvent", &vcl::TPanel::OnCanResize,
          &vcl::TPanel::SetOnCanResize),
    KS_RW("OnClick", "TNotifyEvent", &vcl::TPanel::OnClick, &vcl::TPanel::SetOnClick),
    KS_RW("OnConstrainedResize", "TConstrainedResizeEvent", &vcl::TPanel::OnConstrainedResize,
          &vcl::TPanel::SetOnConstrainedResize),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TPanel::OnContextPopup,
          &vcl::TPanel::SetOnContextPopup),
    KS_RW("OnDblClick", "TNotifyEvent", &vcl::TPanel::OnDblClick, &vcl::TPanel::SetOnDblClick),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TPanel::OnDragDrop, &vcl::TPanel::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TPanel::OnDragOver, &vcl::TPanel::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TPanel::OnEndDrag, &vcl::TPanel::SetOnEndDrag),
    KS_RW("OnEnter", "TNotifyEvent", &vcl::TPanel::OnEnter, &vcl::TPanel::SetOnEnter),
    KS_RW("OnExit", "TNotifyEvent", &vcl::TPanel::OnExit, &vcl::TPanel::SetOnExit),
    KS_RW("OnMouseActivate", "TMouseActivateEvent", &vcl::TPanel::OnMouseActivate,
          &vcl::TPanel::SetOnMouseActivate),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TPanel::OnMouseDown, &vcl::TPanel::SetOnMouseDown),
    KS_RW("OnMouseEnter", "TNotifyEvent", &vcl::TPanel::OnMouseEnter,
          &vcl::TPanel::SetOnMouseEnter),
    KS_RW("OnMouseLeave", "TNotifyEvent", &vcl::TPanel::OnMouseLeave,
          &vcl::TPanel::SetOnMouseLeave),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TPanel::OnMouseMove,
          &vcl::TPanel::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TPanel::OnMouseUp, &vcl::TPanel::SetOnMouseUp),
    KS_RW("OnResize", "TNotifyEvent", &vcl::TPanel::OnResize, &vcl::TPanel::SetOnResize),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TPanel::OnStartDrag,
          &vcl::TPanel::SetOnStartDrag),
};
const MemberDecl kTRadioGroupMembers[] = {
    KS_RW("Align", "TAlign", &vcl::TRadioGroup::Align, &vcl::TRadioGroup::SetAlign),
    KS_RW("Anchors", "TAnchors", &vcl::TRadioGroup::Anchors, &vcl::TRadioGroup::SetAnchors),
    KS_RW("BiDiMode", "TBiDiMode", &vcl::TRadioGroup::BiDiMode, &vcl::TRadioGroup::SetBiDiMode),
    KS_RO("Buttons", "TTntRadioButton Integer", &vcl::TRadioGroup::Buttons),
    KS_RW("Caption", "TWideCaption", &vcl::TRadioGroup::Caption, &vcl::TRadioGroup::SetCaption),
    KS_RW("Color", "TColor", &vcl::TRadioGroup::Color, &vcl::TRadioGroup::SetColor),
    KS_RW("Columns", "Integer", &vcl::TRadioGroup::Columns, &vcl::TRadioGroup::SetColumns),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TRadioGroup::Constraints),
    KS_RW("Ctl3D", "Boolean", &vcl::TRadioGroup::Ctl3D, &vcl::TRadioGroup::SetCtl3D),
    KS_RW("DragCursor", "TCursor", &vcl::TRadioGroup::DragCursor, &vcl::TRadioGroup::SetDragCursor),
    KS_RW("DragKind", "TDragKind", &vcl::TRadioGroup::DragKind, &vcl::TRadioGroup::SetDragKind),
    KS_RW("DragMode", "TDragMode", &vcl::TRadioGroup::DragMode, &vcl::TRadioGroup::SetDragMode),
    KS_RW("Enabled", "Boolean", &vcl::TRadioGroup::Enabled, &vcl::TRadioGroup::SetEnabled),
    KS_SUB("Font", "TFont", &vcl::TRadioGroup::Font),
    KS_RW("Hint", "WideString", &vcl::TRadioGroup::Hint, &vcl::TRadioGroup::SetHint),
    KS_RW("ItemIndex", "Integer", &vcl::TRadioGroup::ItemIndex, &vcl::TRadioGroup::SetItemIndex),
    KS_SUB("Items", "TWideStrings", &vcl::TRadioGroup::Items),
    KS_RW("ParentBackground", "Boolean", &vcl::TRadioGroup::ParentBackground,
          &vcl::TRadioGroup::SetParentBackground),
    KS_RW("ParentBiDiMode", "Boolean", &vcl::TRadioGroup::ParentBiDiMode,
          &vcl::TRadioGroup::SetParentBiDiMode),
    KS_RW("ParentColor", "Boolean", &vcl::TRadioGroup::ParentColor,
          &vcl::TRadioGroup::SetParentColor),
    KS_RW("ParentCtl3D", "Boolean", &vcl::TRadioGroup::ParentCtl3D,
          &vcl::TRadioGroup::SetParentCtl3D),
    KS_RW("ParentFont", "Boolean", &vcl::TRadioGroup::ParentFont, &vcl::TRadioGroup::SetParentFont),
    KS_RW("ParentShowHint", "Boolean", &vcl::TRadioGroup::ParentShowHint,
          &vcl::TRadioGroup::SetParentShowHint),
    KS_RW("PopupMenu", "TPopupMenu", &vcl::TRadioGroup::PopupMenu, &vcl::TRadioGroup::SetPopupMenu),
    KS_RW("ShowHint", "Boolean", &vcl::TRadioGroup::ShowHint, &vcl::TRadioGroup::SetShowHint),
    KS_RW("TabOrder", "TTabOrder", &vcl::TRadioGroup::TabOrder, &vcl::TRadioGroup::SetTabOrder),
    KS_RW("TabStop", "Boolean", &vcl::TRadioGroup::TabStop, &vcl::TRadioGroup::SetTabStop),
    KS_RW("Visible", "Boolean", &vcl::TRadioGroup::Visible, &vcl::TRadioGroup::SetVisible),
    KS_RW("OnClick", "TNotifyEvent", &vcl::TRadioGroup::OnClick, &vcl::TRadioGroup::SetOnClick),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TRadioGroup::OnContextPopup,
          &vcl::TRadioGroup::SetOnContextPopup),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TRadioGroup::OnDragDrop,
          &vcl::TRadioGroup::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TRadioGroup::OnDragOver,
          &vcl::TRadioGroup::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TRadioGroup::OnEndDrag,
          &vcl::TRadioGroup::SetOnEndDrag),
    KS_RW("OnEnter", "TNotifyEvent", &vcl::TRadioGroup::OnEnter, &vcl::TRadioGroup::SetOnEnter),
    KS_RW("OnExit", "TNotifyEvent", &vcl::TRadioGroup::OnExit, &vcl::TRadioGroup::SetOnExit),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TRadioGroup::OnStartDrag,
          &vcl::TRadioGroup::SetOnStartDrag),
};
const MemberDecl kTSplitterMembers[] = {
    KS_RW("Align", "TAlign", &vcl::TSplitter::Align, &vcl::TSplitter::SetAlign),
    KS_RW("AutoSnap", "Boolean", &vcl::TSplitter::AutoSnap, &vcl::TSplitter::SetAutoSnap),
    KS_RW("Beveled", "Boolean", &vcl::TSplitter::Beveled, &vcl::TSplitter::SetBeveled),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TSplitter::Canvas),
    KS_RW("Color", "TColor", &vcl::TSplitter::Color, &vcl::TSplitter::SetColor),
    KS_SUB("Constraints", "TSizeConstraints", &vcl::TSplitter::Constraints),
    KS_RW("Hint", "WideString", &vcl::TSplitter::Hint, &vcl::TSplitter::SetHint),
    KS_RW("MinSize", "Integer", &vcl::TSplitter::MinSize, &vcl::TSplitter::SetMinSize),
    KS_RW("ParentColor", "Boolean", &vcl::TSplitter::ParentColor, &vcl::TSplitter::SetParentColor),
    KS_RW("ResizeStyle", "TResizeStyle", &vcl::TSplitter::ResizeStyle,
          &vcl::TSplitter::SetResizeStyle),
    KS_RW("Visible", "Boolean", &vcl::TSplitter::Visible, &vcl::TSplitter::SetVisible),
    KS_RW("Width", "Integer", &vcl::TSplitter::Width, &vcl::TSplitter::SetWidth),
    KS_RW("OnCanResize", "TSplitterCanResizeEvent", &vcl::TSplitter::OnCanResize,
          &vcl::TSplitter::SetOnCanResize),
    KS_RW("OnMoved", "TNotifyEvent", &vcl::TSplitter::OnMoved, &vcl::TSplitter::SetOnMoved),
    KS_RW("OnPaint", "TNotifyEvent", &vcl::TSplitter::OnPaint, &vcl::TSplitter::SetOnPaint),
};
const MemberDecl kTTimerMembers[] = {
    KS_RW("Enabled", "Boolean", &vcl::TTimer::Enabled, &vcl::TTimer::SetEnabled),
    KS_RW("Interval", "Cardinal", &vcl::TTimer::Interval, &vcl::TTimer::SetInterval),
    KS_RW("OnTimer", "TNotifyEvent", &vcl::TTimer::OnTimer, &vcl::TTimer::SetOnTimer),
};

template <class T> const rtl::ClassInfo& runTime() {
    return T::staticClassInfo();
}

const ClassTable kTShape = {"TShape",       "TGraphicControl", &runTime<vcl::TTntShape>,
                            kTShapeMembers, nullptr,           controlFactories<vcl::TTntShape>};
const ClassTable kTPaintBox = {
    "TPaintBox",       "TGraphicControl", &runTime<vcl::TPaintBox>,
    kTPaintBoxMembers, nullptr,           controlFactories<vcl::TPaintBox>};
const ClassTable kTImage = {"TImage",       "TGraphicControl", &runTime<vcl::TImage>,
                            kTImageMembers, nullptr,           controlFactories<vcl::TImage>};
const ClassTable kTBevel = {"TBevel",       "TGraphicControl", &runTime<vcl::TBevel>,
                            kTBevelMembers, nullptr,           controlFactories<vcl::TBevel>};
const ClassTable kTPanel = {"TPanel",       "TCustomControl", &runTime<vcl::TPanel>,
                            kTPanelMembers, nullptr,          winControlFactories<vcl::TPanel>};
const ClassTable kTRadioGroup = {
    "TRadioGroup",       "TCustomControl", &runTime<vcl::TRadioGroup>,
    kTRadioGroupMembers, nullptr,          winControlFactories<vcl::TRadioGroup>};
const ClassTable kTSplitter = {
    "TSplitter",       "TGraphicControl", &runTime<vcl::TSplitter>,
    kTSplitterMembers, nullptr,           controlFactories<vcl::TSplitter>};
const ClassTable kTTimer = {"TTimer",       "TComponent", &runTime<vcl::TTimer>,
                            kTTimerMembers, nullptr,      controlFactories<vcl::TTimer>};

} // namespace

void TPSImport_ExtCtrls::DeclareScriptUnit(pascal::Compiler& c) {
    rtl::RegisterClass(
        vcl::TShape::staticClassInfo(),
        [](rtl::TComponent* owner) -> rtl::TComponent* { return new vcl::TShape(owner); });
    declareTypes(c, kShapeType);
    DeclareScriptClass(c, kTShape);
    DeclareScriptClass(c, kTPaintBox);
    DeclareScriptClass(c, kTImage);
    declareTypes(c, kBevelTypes);
    DeclareScriptClass(c, kTBevel);
    DeclareScriptClass(c, kTPanel);
    DeclareScriptClass(c, kTRadioGroup);
    declareTypes(c, kSplitterTypes);
    DeclareScriptClass(c, kTSplitter);
    DeclareScriptClass(c, kTTimer);
}

void TPSImport_ExtCtrls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k : {&kTShape, &kTPaintBox, &kTImage, &kTBevel, &kTPanel, &kTRadioGroup,
                                &kTSplitter, &kTTimer})
        BindScriptClass(exec, *k);
}

} // namespace scriptapi
