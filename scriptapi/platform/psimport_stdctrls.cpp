#include "scriptapi/platform/psimport_stdctrls.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/comboboxex.h"
#include "platform/vcl/editex.h"
#include "platform/vcl/font.h"
#include "platform/vcl/groupbox.h"
#include "platform/vcl/label.h"
#include "platform/vcl/listboxex.h"
#include "platform/vcl/memoex.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/statictext.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;

// --- members that need more than a plain pass ----------------------------------------------

// Selected[Index]: the value is argument 1 of the write helper, the index 2.
void TListBox_Selected_Read(NativeCall& c) {
    c.returnBool(self<vcl::TCustomListBox>(c).Selected(i32(c, 1)));
}
void TListBox_Selected_Write(NativeCall& c) {
    self<vcl::TCustomListBox>(c).SetSelected(i32(c, 2), c.boolArg(1));
}
// A WideChar crosses as its UTF-16 code unit.
void TEdit_PasswordChar_Read(NativeCall& c) {
    c.returnInt(self<vcl::TCustomEdit>(c).PasswordChar().unicode());
}
void TEdit_PasswordChar_Write(NativeCall& c) {
    self<vcl::TCustomEdit>(c).SetPasswordChar(QChar(static_cast<char16_t>(c.intArg(1))));
}

// OnDataFind passes the search text as an 8-bit string; the list box's own
// event takes UTF-16. Both keep the handler's identity, so a handler reads
// back as the procedure that was assigned.
using AnsiFindDataEvent = rtl::TEvent<int(vcl::TWinControl* control, std::string findString)>;

vcl::TLBFindDataEvent fromAnsiFind(AnsiFindDataEvent e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    return vcl::TLBFindDataEvent(
        [e = std::move(e)](vcl::TWinControl* control, QString text) {
            return e(control, rtl::toAnsi(text));
        },
        code, data);
}
AnsiFindDataEvent toAnsiFind(vcl::TLBFindDataEvent e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    return AnsiFindDataEvent(
        [e = std::move(e)](vcl::TWinControl* control, std::string text) {
            return e(control, rtl::fromAnsi(text));
        },
        code, data);
}
void TListBox_OnDataFind_Read(NativeCall& c) {
    returnEvent(c, toAnsiFind(self<vcl::TCustomListBox>(c).OnDataFind()));
}
void TListBox_OnDataFind_Write(NativeCall& c) {
    self<vcl::TCustomListBox>(c).SetOnDataFind(fromAnsiFind(eventArg<AnsiFindDataEvent>(c, 1)));
}

// --- tables --------------------------------------------------------------------------------

const TypeDecl kTypes1to6[] = {
    {"TDropType", "(dtDirs, dtFiles, dtText, dtImages)"},
    {"TDropTypes", "set of TDropType"},
    {"TDropDirsEvent", "procedure(Sender: TObject; Dirs: TWideStringList)"},
    {"TDropFilesEvent", "Procedure ( Sender : TObject; Files : TWideStringList)"},
    {"TDropTextEvent", "Procedure ( Sender : TObject; const Text : WideString)"},
    {"TEditCharCase", "( ecNormal, ecUpperCase, ecLowerCase )"},
};
const TypeDecl kType7[] = {{"TScrollStyle", "( ssNone, ssHorizontal, ssVertical, ssBoth )"}};
const TypeDecl kTypes8to10[] = {
    {"TDrawItemEvent", "Procedure ( Control : TWinControl; Index : Integer; Rect : TRect; State : "
                       "TOwnerDrawState)"},
    {"TMeasureItemEvent",
     "Procedure ( Control : TWinControl; Index : Integer; var Height : Integer)"},
    {"TComboBoxStyle",
     "( csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable )"},
};
const TypeDecl kTypes11to15[] = {
    {"TListBoxStyle",
     "( lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw )"},
    {"TLBGetDataEvent", "Procedure ( Control : TWinControl; Index : Integer; var Data : string)"},
    {"TLBGetWideDataEvent",
     "Procedure ( Control : TWinControl; Index : Integer; var Data : WideString)"},
    {"TLBGetDataObjectEvent",
     "Procedure ( Control : TWinControl; Index : Integer; var DataObject : TObject)"},
    {"TLBFindDataEvent", "Function ( Control : TWinControl; FindString : string) : Integer"},
};
const TypeDecl kTypes16to17[] = {
    {"TTextLayout", "( tlTop, tlCenter, tlBottom )"},
    {"TEllipsisPosition", "( epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis )"},
};
const TypeDecl kType18[] = {{"TCheckBoxState", "( cbUnchecked, cbChecked, cbGrayed )"}};
const TypeDecl kTypes19to20[] = {
    {"TScrollCode", "( scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, "
                    "scBottom, scEndScroll )"},
    {"TScrollEvent",
     "Procedure ( Sender : TObject; ScrollCode : TScrollCode; var ScrollPos : Integer)"},
};
const TypeDecl kType21[] = {{"TStaticBorderStyle", "( sbsNone, sbsSingle, sbsSunken )"}};

// Members in declaration order.
const MemberDecl kTStaticTextMembers[] = {
    KS_PUB("Align"),
    KS_RW("Alignment", "TAlignment", &vcl::TStaticText::Alignment, &vcl::TStaticText::SetAlignment),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BiDiMode"),
    KS_RW("BorderStyle", "TStaticBorderStyle", &vcl::TStaticText::BorderStyle,
          &vcl::TStaticText::SetBorderStyle),
    KS_PUB("Caption"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_RW("FocusControl", "TWinControl", &vcl::TStaticText::FocusControl,
          &vcl::TStaticText::SetFocusControl),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("ShowAccelChar", "Boolean", &vcl::TStaticText::ShowAccelChar,
          &vcl::TStaticText::SetShowAccelChar),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("Transparent", "Boolean", &vcl::TStaticText::Transparent,
          &vcl::TStaticText::SetTransparent),
    KS_PUB("Visible"),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTScrollBarMembers[] = {
    KS_M("Procedure SetParams( APosition, AMin, AMax : Integer)", &vcl::TScrollBar::SetParams),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Hint"),
    KS_RW("Kind", "TScrollBarKind", &vcl::TScrollBar::Kind, &vcl::TScrollBar::SetKind),
    KS_RW("LargeChange", "SmallInt", &vcl::TScrollBar::LargeChange,
          &vcl::TScrollBar::SetLargeChange),
    KS_RW("Max", "Integer", &vcl::TScrollBar::Max, &vcl::TScrollBar::SetMax),
    KS_RW("Min", "Integer", &vcl::TScrollBar::Min, &vcl::TScrollBar::SetMin),
    KS_RW("PageSize", "Integer", &vcl::TScrollBar::PageSize, &vcl::TScrollBar::SetPageSize),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("Position", "Integer", &vcl::TScrollBar::Position, &vcl::TScrollBar::SetPosition),
    KS_PUB("ShowHint"),
    KS_RW("SmallChange", "SmallInt", &vcl::TScrollBar::SmallChange,
          &vcl::TScrollBar::SetSmallChange),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_RW("OnChange", "TNotifyEvent", &vcl::TScrollBar::OnChange, &vcl::TScrollBar::SetOnChange),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_RW("OnScroll", "TScrollEvent", &vcl::TScrollBar::OnScroll, &vcl::TScrollBar::SetOnScroll),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTRadioButtonMembers[] = {
    KS_PUB("Action"),
    KS_PUB("Align"),
    KS_RW("Alignment", "TLeftRight", &vcl::TRadioButton::Alignment,
          &vcl::TRadioButton::SetAlignment),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("Caption"),
    KS_RW("Checked", "Boolean", &vcl::TRadioButton::Checked, &vcl::TRadioButton::SetChecked),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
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
    KS_RW("WordWrap", "Boolean", &vcl::TRadioButton::WordWrap, &vcl::TRadioButton::SetWordWrap),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTCheckBoxMembers[] = {
    KS_PUB("Action"),
    KS_PUB("Align"),
    KS_RW("Alignment", "TAlignment", &vcl::TCheckBox::Alignment, &vcl::TCheckBox::SetAlignment),
    KS_RW("AllowGrayed", "Boolean", &vcl::TCheckBox::AllowGrayed, &vcl::TCheckBox::SetAllowGrayed),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("Caption"),
    KS_RW("Checked", "Boolean", &vcl::TCheckBox::Checked, &vcl::TCheckBox::SetChecked),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_RW("State", "TCheckBoxState", &vcl::TCheckBox::State, &vcl::TCheckBox::SetState),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_RW("WordWrap", "Boolean", &vcl::TCheckBox::WordWrap, &vcl::TCheckBox::SetWordWrap),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTButtonMembers[] = {
    KS_PUB("Action"),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_RW("Cancel", "Boolean", &vcl::TButton::Cancel, &vcl::TButton::SetCancel),
    KS_PUB("Caption"),
    KS_PUB("Constraints"),
    KS_RW("Default", "Boolean", &vcl::TButton::Default, &vcl::TButton::SetDefault),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_RW("ModalResult", "TModalResult", &vcl::TButton::ModalResult, &vcl::TButton::SetModalResult),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_RW("WordWrap", "Boolean", &vcl::TButton::WordWrap, &vcl::TButton::SetWordWrap),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTGroupBoxMembers[] = {
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("Caption"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("Padding"),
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
    property("OnAlignInsertBefore", "TAlignInsertBeforeEvent", 0, nullptr, nullptr),
    property("OnAlignPosition", "TAlignPositionEvent", 0, nullptr, nullptr),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTLabelMembers[] = {
    KS_PUB("Align"),
    KS_RW("Alignment", "TAlignment", &vcl::TLabel::Alignment, &vcl::TLabel::SetAlignment),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TLabel::Canvas),
    KS_PUB("Caption"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_RW("EllipsisPosition", "TEllipsisPosition", &vcl::TLabel::EllipsisPosition,
          &vcl::TLabel::SetEllipsisPosition),
    KS_PUB("Enabled"),
    KS_RW("FocusControl", "TWinControl", &vcl::TLabel::FocusControl, &vcl::TLabel::SetFocusControl),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_RW("Layout", "TTextLayout", &vcl::TLabel::Layout, &vcl::TLabel::SetLayout),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("ShowAccelChar", "Boolean", &vcl::TLabel::ShowAccelChar, &vcl::TLabel::SetShowAccelChar),
    KS_PUB("ShowHint"),
    KS_RW("Transparent", "Boolean", &vcl::TLabel::Transparent, &vcl::TLabel::SetTransparent),
    KS_PUB("Visible"),
    KS_RW("WordWrap", "Boolean", &vcl::TLabel::WordWrap, &vcl::TLabel::SetWordWrap),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
};
const MemberDecl kTListBoxMembers[] = {
    KS_M("Procedure AddItem( const Item : WideString; AObject : TObject)",
         &vcl::TCustomListControl::AddItem),
    KS_M("Function ItemAtPos( Pos : TPoint; Existing : Boolean) : Integer",
         &vcl::TCustomListBox::ItemAtPos),
    KS_M("Function ItemRect( Index : Integer) : TRect", &vcl::TCustomListBox::ItemRect),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_RW("AutoComplete", "Boolean", &vcl::TListBoxEx::AutoComplete,
          &vcl::TListBoxEx::SetAutoComplete),
    KS_RW("AutoCompleteDelay", "Cardinal", &vcl::TListBoxEx::AutoCompleteDelay,
          &vcl::TListBoxEx::SetAutoCompleteDelay),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_RW("BorderStyle", "TBorderStyle", &vcl::TListBoxEx::BorderStyle,
          &vcl::TListBoxEx::SetBorderStyle),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TListBoxEx::Canvas),
    KS_PUB("Color"),
    KS_RW("Columns", "Integer", &vcl::TListBoxEx::Columns, &vcl::TListBoxEx::SetColumns),
    KS_PUB("Constraints"),
    KS_RW("Count", "Integer", &vcl::TListBoxEx::Count, &vcl::TListBoxEx::SetCount),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_RW("ExtendedSelect", "Boolean", &vcl::TListBoxEx::ExtendedSelect,
          &vcl::TListBoxEx::SetExtendedSelect),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_RW("IntegralHeight", "Boolean", &vcl::TListBoxEx::IntegralHeight,
          &vcl::TListBoxEx::SetIntegralHeight),
    KS_RW("ItemHeight", "Integer", &vcl::TListBoxEx::ItemHeight, &vcl::TListBoxEx::SetItemHeight),
    KS_SUB("Items", "TWideStrings", &vcl::TListBoxEx::Items),
    KS_RW("MultiSelect", "Boolean", &vcl::TListBoxEx::MultiSelect,
          &vcl::TListBoxEx::SetMultiSelect),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("ScrollWidth", "Integer", &vcl::TListBoxEx::ScrollWidth,
          &vcl::TListBoxEx::SetScrollWidth),
    property("Selected", "Boolean Integer", 0, TListBox_Selected_Read, TListBox_Selected_Write),
    KS_PUB("ShowHint"),
    KS_RW("Sorted", "Boolean", &vcl::TListBoxEx::Sorted, &vcl::TListBoxEx::SetSorted),
    KS_RW("Style", "TListBoxStyle", &vcl::TListBoxEx::Style, &vcl::TListBoxEx::SetStyle),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("TabWidth", "Integer", &vcl::TListBoxEx::TabWidth, &vcl::TListBoxEx::SetTabWidth),
    KS_RW("TopIndex", "Integer", &vcl::TListBoxEx::TopIndex, &vcl::TListBoxEx::SetTopIndex),
    KS_PUB("Visible"),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_RW("OnData", "TLBGetWideDataEvent", &vcl::TListBoxEx::OnData, &vcl::TListBoxEx::SetOnData),
    property("OnDataFind", "TLBFindDataEvent", 0, TListBox_OnDataFind_Read,
             TListBox_OnDataFind_Write),
    KS_RW("OnDataObject", "TLBGetDataObjectEvent", &vcl::TListBoxEx::OnDataObject,
          &vcl::TListBoxEx::SetOnDataObject),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_RW("OnDrawItem", "TDrawItemEvent", &vcl::TListBoxEx::OnDrawItem,
          &vcl::TListBoxEx::SetOnDrawItem),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_RW("OnMeasureItem", "TMeasureItemEvent", &vcl::TListBoxEx::OnMeasureItem,
          &vcl::TListBoxEx::SetOnMeasureItem),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
    KS_RW("AcceptOLEDrop", "Boolean", &vcl::TListBoxEx::AcceptOLEDrop,
          &vcl::TListBoxEx::SetAcceptOLEDrop),
    KS_RW("OnDropFiles", "TDropFilesEvent", &vcl::TListBoxEx::OnDropFiles,
          &vcl::TListBoxEx::SetOnDropFiles),
    KS_RW("OnDropText", "TDropTextEvent", &vcl::TListBoxEx::OnDropText,
          &vcl::TListBoxEx::SetOnDropText),
};
const MemberDecl kTComboBoxMembers[] = {
    KS_M("Procedure AddItem( const Item : WideString; AObject : TObject)",
         &vcl::TCustomListControl::AddItem),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_RW("AutoCloseUp", "Boolean", &vcl::TComboBoxEx::AutoCloseUp,
          &vcl::TComboBoxEx::SetAutoCloseUp),
    KS_RW("AutoComplete", "Boolean", &vcl::TComboBoxEx::AutoComplete,
          &vcl::TComboBoxEx::SetAutoComplete),
    KS_RW("AutoCompleteDelay", "Cardinal", &vcl::TComboBoxEx::AutoCompleteDelay,
          &vcl::TComboBoxEx::SetAutoCompleteDelay),
    KS_RW("AutoDropDown", "Boolean", &vcl::TComboBoxEx::AutoDropDown,
          &vcl::TComboBoxEx::SetAutoDropDown),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BiDiMode"),
    KS_SUBRO("Canvas", "TCanvas", &vcl::TComboBoxEx::Canvas),
    KS_RW("CharCase", "TEditCharCase", &vcl::TComboBoxEx::CharCase, &vcl::TComboBoxEx::SetCharCase),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_RW("DropDownCount", "Integer", &vcl::TComboBoxEx::DropDownCount,
          &vcl::TComboBoxEx::SetDropDownCount),
    KS_RW("DroppedDown", "Boolean", &vcl::TComboBoxEx::DroppedDown,
          &vcl::TComboBoxEx::SetDroppedDown),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_RW("ItemHeight", "Integer", &vcl::TComboBoxEx::ItemHeight, &vcl::TComboBoxEx::SetItemHeight),
    KS_RW("ItemIndex", "Integer", &vcl::TComboBoxEx::ItemIndex, &vcl::TComboBoxEx::SetItemIndex),
    KS_SUB("Items", "TWideStrings", &vcl::TComboBoxEx::Items),
    KS_RW("MaxLength", "Integer", &vcl::TComboBoxEx::MaxLength, &vcl::TComboBoxEx::SetMaxLength),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("SelLength", "Integer", &vcl::TComboBoxEx::SelLength, &vcl::TComboBoxEx::SetSelLength),
    KS_RW("SelStart", "Integer", &vcl::TComboBoxEx::SelStart, &vcl::TComboBoxEx::SetSelStart),
    KS_RW("SelText", "WideString", &vcl::TComboBoxEx::SelText, &vcl::TComboBoxEx::SetSelText),
    KS_PUB("ShowHint"),
    KS_RW("Sorted", "Boolean", &vcl::TComboBoxEx::Sorted, &vcl::TComboBoxEx::SetSorted),
    KS_RW("Style", "TComboBoxStyle", &vcl::TComboBoxEx::Style, &vcl::TComboBoxEx::SetStyle),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("Text", "WideString", &vcl::TComboBoxEx::Text, &vcl::TComboBoxEx::SetText),
    KS_PUB("Visible"),
    KS_RW("OnChange", "TNotifyEvent", &vcl::TComboBoxEx::OnChange, &vcl::TComboBoxEx::SetOnChange),
    KS_PUB("OnClick"),
    KS_RW("OnCloseUp", "TNotifyEvent", &vcl::TComboBoxEx::OnCloseUp,
          &vcl::TComboBoxEx::SetOnCloseUp),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_RW("OnDrawItem", "TDrawItemEvent", &vcl::TComboBoxEx::OnDrawItem,
          &vcl::TComboBoxEx::SetOnDrawItem),
    KS_RW("OnDropDown", "TNotifyEvent", &vcl::TComboBoxEx::OnDropDown,
          &vcl::TComboBoxEx::SetOnDropDown),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_RW("OnMeasureItem", "TMeasureItemEvent", &vcl::TComboBoxEx::OnMeasureItem,
          &vcl::TComboBoxEx::SetOnMeasureItem),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_RW("OnSelect", "TNotifyEvent", &vcl::TComboBoxEx::OnSelect, &vcl::TComboBoxEx::SetOnSelect),
    KS_PUB("OnStartDrag"),
    KS_RW("AcceptOLEDrop", "Boolean", &vcl::TComboBoxEx::AcceptOLEDrop,
          &vcl::TComboBoxEx::SetAcceptOLEDrop),
    KS_RW("OnDropFiles", "TDropFilesEvent", &vcl::TComboBoxEx::OnDropFiles,
          &vcl::TComboBoxEx::SetOnDropFiles),
    KS_RW("OnDropText", "TDropTextEvent", &vcl::TComboBoxEx::OnDropText,
          &vcl::TComboBoxEx::SetOnDropText),
};
const MemberDecl kTMemoMembers[] = {
    KS_M("Procedure Clear", &vcl::TCustomEdit::Clear),
    KS_M("Procedure ClearSelection", &vcl::TCustomEdit::ClearSelection),
    KS_M("Procedure CopyToClipboard", &vcl::TCustomEdit::CopyToClipboard),
    KS_M("Procedure CutToClipboard", &vcl::TCustomEdit::CutToClipboard),
    KS_M("Procedure PasteFromClipboard", &vcl::TCustomEdit::PasteFromClipboard),
    KS_M("Procedure Undo", &vcl::TCustomEdit::Undo),
    KS_M("Procedure ClearUndo", &vcl::TCustomEdit::ClearUndo),
    KS_M("Procedure SelectAll", &vcl::TCustomEdit::SelectAll),
    KS_PUB("Align"),
    KS_RW("Alignment", "TAlignment", &vcl::TMemoEx::Alignment, &vcl::TMemoEx::SetAlignment),
    KS_PUB("Anchors"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BiDiMode"),
    KS_RW("BorderStyle", "TBorderStyle", &vcl::TMemoEx::BorderStyle, &vcl::TMemoEx::SetBorderStyle),
    KS_RO("CanUndo", "Boolean", &vcl::TMemoEx::CanUndo),
    KS_RW("CaretPos", "TPoint", &vcl::TMemoEx::CaretPos, &vcl::TMemoEx::SetCaretPos),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_RW("HideSelection", "Boolean", &vcl::TMemoEx::HideSelection,
          &vcl::TMemoEx::SetHideSelection),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_SUB("Lines", "TWideStrings", &vcl::TMemoEx::Lines),
    KS_RW("MaxLength", "Integer", &vcl::TMemoEx::MaxLength, &vcl::TMemoEx::SetMaxLength),
    KS_RW("Modified", "Boolean", &vcl::TMemoEx::Modified, &vcl::TMemoEx::SetModified),
    KS_RW("OEMConvert", "Boolean", &vcl::TMemoEx::OEMConvert, &vcl::TMemoEx::SetOEMConvert),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("ReadOnly", "Boolean", &vcl::TMemoEx::ReadOnly, &vcl::TMemoEx::SetReadOnly),
    KS_RW("ScrollBars", "TScrollStyle", &vcl::TMemoEx::ScrollBars, &vcl::TMemoEx::SetScrollBars),
    KS_RW("SelLength", "Integer", &vcl::TMemoEx::SelLength, &vcl::TMemoEx::SetSelLength),
    KS_RW("SelStart", "Integer", &vcl::TMemoEx::SelStart, &vcl::TMemoEx::SetSelStart),
    KS_RW("SelText", "WideString", &vcl::TMemoEx::SelText, &vcl::TMemoEx::SetSelText),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("Text", "WideString", &vcl::TMemoEx::Text, &vcl::TMemoEx::SetText),
    KS_PUB("Visible"),
    KS_RW("WantReturns", "Boolean", &vcl::TMemoEx::WantReturns, &vcl::TMemoEx::SetWantReturns),
    KS_RW("WantTabs", "Boolean", &vcl::TMemoEx::WantTabs, &vcl::TMemoEx::SetWantTabs),
    KS_RW("WordWrap", "Boolean", &vcl::TMemoEx::WordWrap, &vcl::TMemoEx::SetWordWrap),
    KS_RW("OnChange", "TNotifyEvent", &vcl::TMemoEx::OnChange, &vcl::TMemoEx::SetOnChange),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
    KS_RW("AcceptOLEDrop", "Boolean", &vcl::TMemoEx::AcceptOLEDrop,
          &vcl::TMemoEx::SetAcceptOLEDrop),
    KS_RW("OnDropFiles", "TDropFilesEvent", &vcl::TMemoEx::OnDropFiles,
          &vcl::TMemoEx::SetOnDropFiles),
    KS_RW("OnDropText", "TDropTextEvent", &vcl::TMemoEx::OnDropText, &vcl::TMemoEx::SetOnDropText),
};
const MemberDecl kTEditMembers[] = {
    KS_M("Procedure Clear", &vcl::TCustomEdit::Clear),
    KS_M("Procedure ClearSelection", &vcl::TCustomEdit::ClearSelection),
    KS_M("Procedure CopyToClipboard", &vcl::TCustomEdit::CopyToClipboard),
    KS_M("Procedure CutToClipboard", &vcl::TCustomEdit::CutToClipboard),
    KS_M("Procedure PasteFromClipboard", &vcl::TCustomEdit::PasteFromClipboard),
    KS_M("Procedure Undo", &vcl::TCustomEdit::Undo),
    KS_M("Procedure ClearUndo", &vcl::TCustomEdit::ClearUndo),
    KS_M("Procedure SelectAll", &vcl::TCustomEdit::SelectAll),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_RW("AutoSelect", "Boolean", &vcl::TEditEx::AutoSelect, &vcl::TEditEx::SetAutoSelect),
    KS_PUB("AutoSize"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_RW("BorderStyle", "TBorderStyle", &vcl::TEditEx::BorderStyle, &vcl::TEditEx::SetBorderStyle),
    KS_RO("CanUndo", "Boolean", &vcl::TEditEx::CanUndo),
    KS_RW("CharCase", "TEditCharCase", &vcl::TEditEx::CharCase, &vcl::TEditEx::SetCharCase),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_RW("HideSelection", "Boolean", &vcl::TEditEx::HideSelection,
          &vcl::TEditEx::SetHideSelection),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_RW("MaxLength", "Integer", &vcl::TEditEx::MaxLength, &vcl::TEditEx::SetMaxLength),
    KS_RW("Modified", "Boolean", &vcl::TEditEx::Modified, &vcl::TEditEx::SetModified),
    KS_RW("OEMConvert", "Boolean", &vcl::TEditEx::OEMConvert, &vcl::TEditEx::SetOEMConvert),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    property("PasswordChar", "WideChar", 0, TEdit_PasswordChar_Read, TEdit_PasswordChar_Write),
    KS_PUB("PopupMenu"),
    KS_RW("ReadOnly", "Boolean", &vcl::TEditEx::ReadOnly, &vcl::TEditEx::SetReadOnly),
    KS_RW("SelLength", "Integer", &vcl::TEditEx::SelLength, &vcl::TEditEx::SetSelLength),
    KS_RW("SelStart", "Integer", &vcl::TEditEx::SelStart, &vcl::TEditEx::SetSelStart),
    KS_RW("SelText", "WideString", &vcl::TEditEx::SelText, &vcl::TEditEx::SetSelText),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("Text", "WideString", &vcl::TEditEx::Text, &vcl::TEditEx::SetText),
    KS_PUB("Visible"),
    KS_RW("OnChange", "TNotifyEvent", &vcl::TEditEx::OnChange, &vcl::TEditEx::SetOnChange),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
    KS_RW("AcceptOLEDrop", "Boolean", &vcl::TEditEx::AcceptOLEDrop,
          &vcl::TEditEx::SetAcceptOLEDrop),
    KS_RW("OnDropFiles", "TDropFilesEvent", &vcl::TEditEx::OnDropFiles,
          &vcl::TEditEx::SetOnDropFiles),
    KS_RW("OnDropText", "TDropTextEvent", &vcl::TEditEx::OnDropText, &vcl::TEditEx::SetOnDropText),
};

template <class T> const rtl::ClassInfo& info() {
    return T::staticClassInfo();
}

// Each script class, its script parent, the class that serves it.
const ClassTable kTStaticText = {
    "TStaticText",       "TWinControl", &info<vcl::TStaticText>,
    kTStaticTextMembers, nullptr,       winControlFactories<vcl::TStaticText>};
const ClassTable kTScrollBar = {
    "TScrollBar",       "TWinControl", &info<vcl::TScrollBar>,
    kTScrollBarMembers, nullptr,       winControlFactories<vcl::TScrollBar>};
const ClassTable kTRadioButton = {
    "TRadioButton",       "TWinControl", &info<vcl::TRadioButton>,
    kTRadioButtonMembers, nullptr,       winControlFactories<vcl::TRadioButton>};
const ClassTable kTCheckBox = {
    "TCheckBox",       "TWinControl", &info<vcl::TCheckBox>,
    kTCheckBoxMembers, nullptr,       winControlFactories<vcl::TCheckBox>};
const ClassTable kTButton = {"TButton",       "TWinControl", &info<vcl::TButton>,
                             kTButtonMembers, nullptr,       winControlFactories<vcl::TButton>};
const ClassTable kTGroupBox = {
    "TGroupBox",       "TCustomControl", &info<vcl::TGroupBox>,
    kTGroupBoxMembers, nullptr,          winControlFactories<vcl::TGroupBox>};
const ClassTable kTLabel = {"TLabel",       "TGraphicControl", &info<vcl::TLabel>,
                            kTLabelMembers, nullptr,           controlFactories<vcl::TLabel>};
const ClassTable kTListBox = {
    "TListBox", "TCustomMultiSelectListControl",     &info<vcl::TListBoxEx>, kTListBoxMembers,
    nullptr,    winControlFactories<vcl::TListBoxEx>};
const ClassTable kTComboBox = {"TComboBox",
                               "TCustomListControl",
                               &info<vcl::TComboBoxEx>,
                               kTComboBoxMembers,
                               nullptr,
                               winControlFactories<vcl::TComboBoxEx>};
const ClassTable kTMemo = {"TMemo",       "TWinControl", &info<vcl::TMemoEx>,
                           kTMemoMembers, nullptr,       winControlFactories<vcl::TMemoEx>};
const ClassTable kTEdit = {"TEdit",       "TWinControl", &info<vcl::TEditEx>,
                           kTEditMembers, nullptr,       winControlFactories<vcl::TEditEx>};

} // namespace

void TPSImport_StdCtrls::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes1to6);
    DeclareScriptClass(c, kTEdit);
    declareTypes(c, kType7);
    DeclareScriptClass(c, kTMemo);
    declareTypes(c, kTypes8to10);
    DeclareScriptClass(c, kTComboBox);
    declareTypes(c, kTypes11to15);
    DeclareScriptClass(c, kTListBox);
    declareTypes(c, kTypes16to17);
    DeclareScriptClass(c, kTLabel);
    DeclareScriptClass(c, kTGroupBox);
    DeclareScriptClass(c, kTButton);
    declareTypes(c, kType18);
    DeclareScriptClass(c, kTCheckBox);
    DeclareScriptClass(c, kTRadioButton);
    declareTypes(c, kTypes19to20);
    DeclareScriptClass(c, kTScrollBar);
    declareTypes(c, kType21);
    DeclareScriptClass(c, kTStaticText);
}

void TPSImport_StdCtrls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k :
         {&kTEdit, &kTMemo, &kTComboBox, &kTListBox, &kTLabel, &kTGroupBox, &kTButton, &kTCheckBox,
          &kTRadioButton, &kTScrollBar, &kTStaticText})
        BindScriptClass(exec, *k);
}

} // namespace scriptapi
