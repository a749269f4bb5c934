/*
 * Makes the standard controls available to Pascal scripts: edit, memo, combo box, list box, label,
 * group box, button, check box, radio button, scroll bar and static text. Properties are bound
 * once, as typed reader and writer rows on the vcl class that introduces them, and kBound collects
 * those rows for stdCtrlsBindings to hand out. Each script class then has a member table that
 * mostly publishes properties by name with KS_PUB, adds methods with KS_M, and holds a few
 * hand-written properties whose arguments or strings need reshaping. DeclareScriptUnit declares
 * each group of types just before the class that uses them, and BindScriptUnit binds all eleven
 * class tables at run time.
 */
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
    // Selected is an indexed property declared "Boolean Integer". When reading, the index is
    // argument 1.
    c.returnBool(self<vcl::TCustomListBox>(c).Selected(i32(c, 1)));
}
void TListBox_Selected_Write(NativeCall& c) {
    // SetSelected takes the index first, so the two arguments are swapped. Selected[3] := True
    // arrives as (True, 3) and becomes SetSelected(3, true).
    self<vcl::TCustomListBox>(c).SetSelected(i32(c, 2), c.boolArg(1));
}
// A WideChar crosses as its UTF-16 code unit.
void TEdit_PasswordChar_Read(NativeCall& c) {
    // The reader sends the character's UTF-16 code unit as an integer, so '*' reads as 42.
    c.returnInt(self<vcl::TCustomEdit>(c).PasswordChar().unicode());
}
void TEdit_PasswordChar_Write(NativeCall& c) {
    // The writer narrows the integer to one UTF-16 code unit, so 42 sets '*' and any bits above
    // the low 16 are dropped.
    self<vcl::TCustomEdit>(c).SetPasswordChar(QChar(static_cast<char16_t>(c.intArg(1))));
}

// OnDataFind passes the search text as an 8-bit string; the list box's own
// event takes UTF-16. Both keep the handler's identity, so a handler reads
// back as the procedure that was assigned.
using AnsiFindDataEvent = rtl::TEvent<int(vcl::TWinControl* control, std::string findString)>;

// An empty event maps to an empty one. Otherwise, the wrapper converts each UTF-16 search text to
// 8 bits with rtl::toAnsi before calling the script handler, and returns the handler's integer.
// code and data are read before e is moved into the lambda, because the moved-from event cannot be
// relied on afterwards.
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
// This is the reverse direction: the stored UTF-16 event is wrapped so that an 8-bit text is
// widened with rtl::fromAnsi before the call. Passing the same code and data keeps the result
// equal to the handler the script assigned.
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
    // The list box stores the UTF-16 form, so the reader rewraps it into the 8-bit form before
    // returning it.
    returnEvent(c, toAnsiFind(self<vcl::TCustomListBox>(c).OnDataFind()));
}
void TListBox_OnDataFind_Write(NativeCall& c) {
    // The script's 8-bit handler is wrapped into the list box's UTF-16 event before it is stored.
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
// TScrollStyle is declared just before TMemo, whose ScrollBars property uses it.
const TypeDecl kType7[] = {{"TScrollStyle", "( ssNone, ssHorizontal, ssVertical, ssBoth )"}};
// These draw, measure and combo style types are needed by TComboBox and are declared just before
// it.
const TypeDecl kTypes8to10[] = {
    {"TDrawItemEvent", "Procedure ( Control : TWinControl; Index : Integer; Rect : TRect; State : "
                       "TOwnerDrawState)"},
    {"TMeasureItemEvent",
     "Procedure ( Control : TWinControl; Index : Integer; var Height : Integer)"},
    {"TComboBoxStyle",
     "( csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable )"},
};
// These are the list-box style and data events for TListBox. TLBFindDataEvent is the 8-bit form
// that the OnDataFind wrappers above convert.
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
// These types are used by TCustomLabel's Layout and EllipsisPosition rows.
const TypeDecl kTypes16to17[] = {
    {"TTextLayout", "( tlTop, tlCenter, tlBottom )"},
    {"TEllipsisPosition", "( epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis )"},
};
// This type is used by TCheckBox's State row.
const TypeDecl kType18[] = {{"TCheckBoxState", "( cbUnchecked, cbChecked, cbGrayed )"}};
// TScrollEvent takes a TScrollCode, so the code type comes first; both precede TScrollBar.
const TypeDecl kTypes19to20[] = {
    {"TScrollCode", "( scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, "
                    "scBottom, scEndScroll )"},
    {"TScrollEvent",
     "Procedure ( Sender : TObject; ScrollCode : TScrollCode; var ScrollPos : Integer)"},
};
// This type is used by TCustomStaticText's BorderStyle row.
const TypeDecl kType21[] = {{"TStaticBorderStyle", "( sbsNone, sbsSingle, sbsSunken )"}};

// Property rows bound once, on the class that introduces them; script
// classes (here and in the later plug-ins) publish them by name.
const MemberDecl kTCustomStaticTextBound[] = {
    rows::kAlignment<vcl::TCustomStaticText>,
    KS_RW("BorderStyle", "TStaticBorderStyle", &vcl::TCustomStaticText::BorderStyle,
          &vcl::TCustomStaticText::SetBorderStyle),
    rows::kFocusControl<vcl::TCustomStaticText>,
    rows::kShowAccelChar<vcl::TCustomStaticText>,
    rows::kTransparent<vcl::TCustomStaticText>,
};
// KS_RW rows name the getter and setter member functions directly. The rows:: entries are shared
// row templates instantiated for this class.
const MemberDecl kTScrollBarBound[] = {
    KS_RW("Kind", "TScrollBarKind", &vcl::TScrollBar::Kind, &vcl::TScrollBar::SetKind),
    KS_RW("LargeChange", "SmallInt", &vcl::TScrollBar::LargeChange,
          &vcl::TScrollBar::SetLargeChange),
    rows::kMax<vcl::TScrollBar>,
    rows::kMin<vcl::TScrollBar>,
    rows::kPageSize<vcl::TScrollBar>,
    rows::kPosition<vcl::TScrollBar>,
    KS_RW("SmallChange", "SmallInt", &vcl::TScrollBar::SmallChange,
          &vcl::TScrollBar::SetSmallChange),
    rows::kOnChange<vcl::TScrollBar>,
    KS_RW("OnScroll", "TScrollEvent", &vcl::TScrollBar::OnScroll, &vcl::TScrollBar::SetOnScroll),
};
// Alignment is typed TLeftRight here and is bound by hand rather than through rows::kAlignment.
const MemberDecl kTRadioButtonBound[] = {
    KS_RW("Alignment", "TLeftRight", &vcl::TRadioButton::Alignment,
          &vcl::TRadioButton::SetAlignment),
    rows::kChecked<vcl::TRadioButton>,
};
// WordWrap is bound here on TButtonControl. The button, check box and radio button member tables
// publish it by name, and none of their own bound tables carries it.
const MemberDecl kTButtonControlBound[] = {
    rows::kWordWrap<vcl::TButtonControl>,
};
const MemberDecl kTCheckBoxBound[] = {
    rows::kAlignment<vcl::TCheckBox>,
    KS_RW("AllowGrayed", "Boolean", &vcl::TCheckBox::AllowGrayed, &vcl::TCheckBox::SetAllowGrayed),
    rows::kChecked<vcl::TCheckBox>,
    KS_RW("State", "TCheckBoxState", &vcl::TCheckBox::State, &vcl::TCheckBox::SetState),
};
// Cancel and Default are plain Boolean rows, while ModalResult uses the shared template.
const MemberDecl kTButtonBound[] = {
    KS_RW("Cancel", "Boolean", &vcl::TButton::Cancel, &vcl::TButton::SetCancel),
    KS_RW("Default", "Boolean", &vcl::TButton::Default, &vcl::TButton::SetDefault),
    rows::kModalResult<vcl::TButton>,
};
// Layout and EllipsisPosition use the types from kTypes16to17; the other rows are shared
// templates.
const MemberDecl kTCustomLabelBound[] = {
    rows::kAlignment<vcl::TCustomLabel>,
    KS_RW("EllipsisPosition", "TEllipsisPosition", &vcl::TCustomLabel::EllipsisPosition,
          &vcl::TCustomLabel::SetEllipsisPosition),
    rows::kFocusControl<vcl::TCustomLabel>,
    KS_RW("Layout", "TTextLayout", &vcl::TCustomLabel::Layout, &vcl::TCustomLabel::SetLayout),
    rows::kShowAccelChar<vcl::TCustomLabel>,
    rows::kTransparent<vcl::TCustomLabel>,
    rows::kWordWrap<vcl::TCustomLabel>,
};
// Canvas is bound on TGraphicControl, the script parent of TLabel, whose member table publishes it
// by name.
const MemberDecl kTGraphicControlBound[] = {
    rows::kCanvas<vcl::TGraphicControl>,
};
// MultiSelect reads through TCustomMultiSelectListControl's getter but writes through
// TCustomListBox's setter. Selected and OnDataFind do not appear here; the list-box member table
// binds them with the hand-written wrappers.
const MemberDecl kTCustomListBoxBound[] = {
    rows::kAutoComplete<vcl::TCustomListBox>,
    rows::kAutoCompleteDelay<vcl::TCustomListBox>,
    rows::kBorderStyle<vcl::TCustomListBox>,
    rows::kCanvas<vcl::TCustomListBox>,
    rows::kColumns<vcl::TCustomListBox>,
    KS_RW("Count", "Integer", &vcl::TCustomListBox::Count, &vcl::TCustomListBox::SetCount),
    KS_RW("ExtendedSelect", "Boolean", &vcl::TCustomListBox::ExtendedSelect,
          &vcl::TCustomListBox::SetExtendedSelect),
    KS_RW("IntegralHeight", "Boolean", &vcl::TCustomListBox::IntegralHeight,
          &vcl::TCustomListBox::SetIntegralHeight),
    rows::kItemHeight<vcl::TCustomListBox>,
    rows::kItems<vcl::TCustomListBox>,
    KS_RW("MultiSelect", "Boolean", &vcl::TCustomMultiSelectListControl::MultiSelect,
          &vcl::TCustomListBox::SetMultiSelect),
    KS_RW("ScrollWidth", "Integer", &vcl::TCustomListBox::ScrollWidth,
          &vcl::TCustomListBox::SetScrollWidth),
    rows::kSorted<vcl::TCustomListBox>,
    KS_RW("Style", "TListBoxStyle", &vcl::TCustomListBox::Style, &vcl::TCustomListBox::SetStyle),
    KS_RW("TabWidth", "Integer", &vcl::TCustomListBox::TabWidth, &vcl::TCustomListBox::SetTabWidth),
    KS_RW("TopIndex", "Integer", &vcl::TCustomListBox::TopIndex, &vcl::TCustomListBox::SetTopIndex),
    KS_RW("OnData", "TLBGetWideDataEvent", &vcl::TCustomListBox::OnData,
          &vcl::TCustomListBox::SetOnData),
    KS_RW("OnDataObject", "TLBGetDataObjectEvent", &vcl::TCustomListBox::OnDataObject,
          &vcl::TCustomListBox::SetOnDataObject),
    rows::kOnDrawItem<vcl::TCustomListBox>,
    rows::kOnMeasureItem<vcl::TCustomListBox>,
};
// Text reads through the generic TControl::Text getter and writes through the combo box's own
// SetText. The edit table does the same.
const MemberDecl kTCustomComboBoxBound[] = {
    KS_RW("AutoCloseUp", "Boolean", &vcl::TCustomComboBox::AutoCloseUp,
          &vcl::TCustomComboBox::SetAutoCloseUp),
    rows::kAutoComplete<vcl::TCustomComboBox>,
    rows::kAutoCompleteDelay<vcl::TCustomComboBox>,
    KS_RW("AutoDropDown", "Boolean", &vcl::TCustomComboBox::AutoDropDown,
          &vcl::TCustomComboBox::SetAutoDropDown),
    rows::kCanvas<vcl::TCustomComboBox>,
    rows::kCharCase<vcl::TCustomComboBox>,
    KS_RW("DropDownCount", "Integer", &vcl::TCustomComboBox::DropDownCount,
          &vcl::TCustomComboBox::SetDropDownCount),
    KS_RW("DroppedDown", "Boolean", &vcl::TCustomComboBox::DroppedDown,
          &vcl::TCustomComboBox::SetDroppedDown),
    rows::kItemHeight<vcl::TCustomComboBox>,
    rows::kItemIndex<vcl::TCustomComboBox>,
    rows::kItems<vcl::TCustomComboBox>,
    rows::kMaxLength<vcl::TCustomComboBox>,
    rows::kSelLength<vcl::TCustomComboBox>,
    rows::kSelStart<vcl::TCustomComboBox>,
    rows::kSelText<vcl::TCustomComboBox>,
    rows::kSorted<vcl::TCustomComboBox>,
    KS_RW("Style", "TComboBoxStyle", &vcl::TCustomComboBox::Style, &vcl::TCustomComboBox::SetStyle),
    KS_RW("Text", "WideString", &vcl::TControl::Text, &vcl::TCustomComboBox::SetText),
    rows::kOnChange<vcl::TCustomComboBox>,
    rows::kOnCloseUp<vcl::TCustomComboBox>,
    rows::kOnDrawItem<vcl::TCustomComboBox>,
    rows::kOnDropDown<vcl::TCustomComboBox>,
    rows::kOnMeasureItem<vcl::TCustomComboBox>,
    KS_RW("OnSelect", "TNotifyEvent", &vcl::TCustomComboBox::OnSelect,
          &vcl::TCustomComboBox::SetOnSelect),
};
// Lines is bound with KS_SUB and a getter only, and CaretPos crosses as a TPoint.
const MemberDecl kTCustomMemoBound[] = {
    rows::kAlignment<vcl::TCustomMemo>,
    KS_RW("CaretPos", "TPoint", &vcl::TCustomMemo::CaretPos, &vcl::TCustomMemo::SetCaretPos),
    KS_SUB("Lines", "TWideStrings", &vcl::TCustomMemo::Lines),
    rows::kScrollBars<vcl::TCustomMemo>,
    rows::kText<vcl::TCustomMemo>,
    KS_RW("WantReturns", "Boolean", &vcl::TCustomMemo::WantReturns,
          &vcl::TCustomMemo::SetWantReturns),
    KS_RW("WantTabs", "Boolean", &vcl::TCustomMemo::WantTabs, &vcl::TCustomMemo::SetWantTabs),
    rows::kWordWrap<vcl::TCustomMemo>,
};
// CanUndo is the one read-only row in this table.
const MemberDecl kTCustomEditBound[] = {
    rows::kBorderStyle<vcl::TCustomEdit>,
    KS_RO("CanUndo", "Boolean", &vcl::TCustomEdit::CanUndo),
    rows::kHideSelection<vcl::TCustomEdit>,
    rows::kMaxLength<vcl::TCustomEdit>,
    KS_RW("Modified", "Boolean", &vcl::TCustomEdit::Modified, &vcl::TCustomEdit::SetModified),
    KS_RW("OEMConvert", "Boolean", &vcl::TCustomEdit::OEMConvert, &vcl::TCustomEdit::SetOEMConvert),
    rows::kReadOnly<vcl::TCustomEdit>,
    rows::kSelLength<vcl::TCustomEdit>,
    rows::kSelStart<vcl::TCustomEdit>,
    rows::kSelText<vcl::TCustomEdit>,
    rows::kOnChange<vcl::TCustomEdit>,
    KS_RW("AutoSelect", "Boolean", &vcl::TCustomEdit::AutoSelect, &vcl::TCustomEdit::SetAutoSelect),
    rows::kCharCase<vcl::TCustomEdit>,
    KS_RW("Text", "WideString", &vcl::TControl::Text, &vcl::TCustomEdit::SetText),
};
// Each entry pairs a class's info with its rows, and stdCtrlsBindings returns this array as a
// span.
const MemberBindings kBound[] = {
    {&vcl::TCustomStaticText::staticClassInfo, kTCustomStaticTextBound},
    {&vcl::TScrollBar::staticClassInfo, kTScrollBarBound},
    {&vcl::TRadioButton::staticClassInfo, kTRadioButtonBound},
    {&vcl::TButtonControl::staticClassInfo, kTButtonControlBound},
    {&vcl::TCheckBox::staticClassInfo, kTCheckBoxBound},
    {&vcl::TButton::staticClassInfo, kTButtonBound},
    {&vcl::TCustomLabel::staticClassInfo, kTCustomLabelBound},
    {&vcl::TGraphicControl::staticClassInfo, kTGraphicControlBound},
    {&vcl::TCustomListBox::staticClassInfo, kTCustomListBoxBound},
    {&vcl::TCustomComboBox::staticClassInfo, kTCustomComboBoxBound},
    {&vcl::TCustomMemo::staticClassInfo, kTCustomMemoBound},
    {&vcl::TCustomEdit::staticClassInfo, kTCustomEditBound},
};

// Members in declaration order.
const MemberDecl kTStaticTextMembers[] = {
    KS_PUB("Align"),          KS_PUB("Alignment"),
    KS_PUB("Anchors"),        KS_PUB("AutoSize"),
    KS_PUB("BevelEdges"),     KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),      KS_PUB("BevelOuter"),
    KS_PUB("BiDiMode"),       KS_PUB("BorderStyle"),
    KS_PUB("Caption"),        KS_PUB("Color"),
    KS_PUB("Constraints"),    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),       KS_PUB("DragMode"),
    KS_PUB("Enabled"),        KS_PUB("FocusControl"),
    KS_PUB("Font"),           KS_PUB("Hint"),
    KS_PUB("ParentBiDiMode"), KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),     KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),      KS_PUB("ShowAccelChar"),
    KS_PUB("ShowHint"),       KS_PUB("TabOrder"),
    KS_PUB("TabStop"),        KS_PUB("Transparent"),
    KS_PUB("Visible"),        KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"), KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),     KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),      KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),   KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),      KS_PUB("OnStartDrag"),
};
// SetParams is the only method in this table. KS_M binds it by member function pointer, and the
// rest are published names.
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
    KS_PUB("Kind"),
    KS_PUB("LargeChange"),
    KS_PUB("Max"),
    KS_PUB("Min"),
    KS_PUB("PageSize"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("Position"),
    KS_PUB("ShowHint"),
    KS_PUB("SmallChange"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_PUB("OnChange"),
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
    KS_PUB("OnScroll"),
    KS_PUB("OnStartDrag"),
};
// Every property and event here is published by name. Alignment and Checked come from the
// TRadioButton rows and WordWrap from TButtonControl.
const MemberDecl kTRadioButtonMembers[] = {
    KS_PUB("Action"),      KS_PUB("Align"),          KS_PUB("Alignment"),
    KS_PUB("Anchors"),     KS_PUB("BiDiMode"),       KS_PUB("Caption"),
    KS_PUB("Checked"),     KS_PUB("Color"),          KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),       KS_PUB("DragCursor"),     KS_PUB("DragKind"),
    KS_PUB("DragMode"),    KS_PUB("Enabled"),        KS_PUB("Font"),
    KS_PUB("Hint"),        KS_PUB("ParentBiDiMode"), KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"), KS_PUB("ParentFont"),     KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),   KS_PUB("ShowHint"),       KS_PUB("TabOrder"),
    KS_PUB("TabStop"),     KS_PUB("Visible"),        KS_PUB("WordWrap"),
    KS_PUB("OnClick"),     KS_PUB("OnContextPopup"), KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),  KS_PUB("OnDragOver"),     KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),     KS_PUB("OnExit"),         KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),  KS_PUB("OnKeyUp"),        KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"), KS_PUB("OnMouseEnter"),   KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"), KS_PUB("OnMouseUp"),      KS_PUB("OnStartDrag"),
};
// AllowGrayed and State come from the TCheckBox rows. The other published names are resolved from
// bound tables of other classes.
const MemberDecl kTCheckBoxMembers[] = {
    KS_PUB("Action"),         KS_PUB("Align"),
    KS_PUB("Alignment"),      KS_PUB("AllowGrayed"),
    KS_PUB("Anchors"),        KS_PUB("BiDiMode"),
    KS_PUB("Caption"),        KS_PUB("Checked"),
    KS_PUB("Color"),          KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),          KS_PUB("DragCursor"),
    KS_PUB("DragKind"),       KS_PUB("DragMode"),
    KS_PUB("Enabled"),        KS_PUB("Font"),
    KS_PUB("Hint"),           KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),     KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),      KS_PUB("ShowHint"),
    KS_PUB("State"),          KS_PUB("TabOrder"),
    KS_PUB("TabStop"),        KS_PUB("Visible"),
    KS_PUB("WordWrap"),       KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"), KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),     KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),        KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),      KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),        KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),   KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),      KS_PUB("OnStartDrag"),
};
// Cancel, Default and ModalResult come from the TButton rows, and WordWrap from TButtonControl.
const MemberDecl kTButtonMembers[] = {
    KS_PUB("Action"),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("Cancel"),
    KS_PUB("Caption"),
    KS_PUB("Constraints"),
    KS_PUB("Default"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ModalResult"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_PUB("WordWrap"),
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
// TLabel's Canvas is published from the TGraphicControl row, and its label-specific properties
// come from TCustomLabel.
const MemberDecl kTLabelMembers[] = {
    KS_PUB("Align"),
    KS_PUB("Alignment"),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_PUB("Canvas"),
    KS_PUB("Caption"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("EllipsisPosition"),
    KS_PUB("Enabled"),
    KS_PUB("FocusControl"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("Layout"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowAccelChar"),
    KS_PUB("ShowHint"),
    KS_PUB("Transparent"),
    KS_PUB("Visible"),
    KS_PUB("WordWrap"),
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
// The methods come first, then the published properties. Selected and OnDataFind use the
// hand-written wrappers above. The last three rows bind drop support on TListBoxEx, the class that
// serves the TListBox script class.
const MemberDecl kTListBoxMembers[] = {
    KS_M("Procedure AddItem( const Item : WideString; AObject : TObject)",
         &vcl::TCustomListControl::AddItem),
    KS_M("Function ItemAtPos( Pos : TPoint; Existing : Boolean) : Integer",
         &vcl::TCustomListBox::ItemAtPos),
    KS_M("Function ItemRect( Index : Integer) : TRect", &vcl::TCustomListBox::ItemRect),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoComplete"),
    KS_PUB("AutoCompleteDelay"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderStyle"),
    KS_PUB("Canvas"),
    KS_PUB("Color"),
    KS_PUB("Columns"),
    KS_PUB("Constraints"),
    KS_PUB("Count"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("ExtendedSelect"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_PUB("IntegralHeight"),
    KS_PUB("ItemHeight"),
    KS_PUB("Items"),
    KS_PUB("MultiSelect"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ScrollWidth"),
    property("Selected", "Boolean Integer", 0, TListBox_Selected_Read, TListBox_Selected_Write),
    KS_PUB("ShowHint"),
    KS_PUB("Sorted"),
    KS_PUB("Style"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("TabWidth"),
    KS_PUB("TopIndex"),
    KS_PUB("Visible"),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnData"),
    property("OnDataFind", "TLBFindDataEvent", 0, TListBox_OnDataFind_Read,
             TListBox_OnDataFind_Write),
    KS_PUB("OnDataObject"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnDrawItem"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMeasureItem"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnStartDrag"),
    rows::kAcceptOLEDrop<vcl::TListBoxEx>,
    rows::kOnDropFiles<vcl::TListBoxEx>,
    rows::kOnDropText<vcl::TListBoxEx>,
};
// This follows the same layout as TListBox: AddItem from TCustomListControl, then published names,
// then drop rows instantiated on TComboBoxEx.
const MemberDecl kTComboBoxMembers[] = {
    KS_M("Procedure AddItem( const Item : WideString; AObject : TObject)",
         &vcl::TCustomListControl::AddItem),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoCloseUp"),
    KS_PUB("AutoComplete"),
    KS_PUB("AutoCompleteDelay"),
    KS_PUB("AutoDropDown"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BiDiMode"),
    KS_PUB("Canvas"),
    KS_PUB("CharCase"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("DropDownCount"),
    KS_PUB("DroppedDown"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_PUB("ItemHeight"),
    KS_PUB("ItemIndex"),
    KS_PUB("Items"),
    KS_PUB("MaxLength"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("SelLength"),
    KS_PUB("SelStart"),
    KS_PUB("SelText"),
    KS_PUB("ShowHint"),
    KS_PUB("Sorted"),
    KS_PUB("Style"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Text"),
    KS_PUB("Visible"),
    KS_PUB("OnChange"),
    KS_PUB("OnClick"),
    KS_PUB("OnCloseUp"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnDrawItem"),
    KS_PUB("OnDropDown"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMeasureItem"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnSelect"),
    KS_PUB("OnStartDrag"),
    rows::kAcceptOLEDrop<vcl::TComboBoxEx>,
    rows::kOnDropFiles<vcl::TComboBoxEx>,
    rows::kOnDropText<vcl::TComboBoxEx>,
};
// The editing methods are TCustomEdit's, bound through KS_M, and the drop rows are instantiated on
// TMemoEx.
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
    KS_PUB("Alignment"),
    KS_PUB("Anchors"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderStyle"),
    KS_PUB("CanUndo"),
    KS_PUB("CaretPos"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("HideSelection"),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_PUB("Lines"),
    KS_PUB("MaxLength"),
    KS_PUB("Modified"),
    KS_PUB("OEMConvert"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ReadOnly"),
    KS_PUB("ScrollBars"),
    KS_PUB("SelLength"),
    KS_PUB("SelStart"),
    KS_PUB("SelText"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Text"),
    KS_PUB("Visible"),
    KS_PUB("WantReturns"),
    KS_PUB("WantTabs"),
    KS_PUB("WordWrap"),
    KS_PUB("OnChange"),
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
    rows::kAcceptOLEDrop<vcl::TMemoEx>,
    rows::kOnDropFiles<vcl::TMemoEx>,
    rows::kOnDropText<vcl::TMemoEx>,
};
// PasswordChar is the one hand-written property and crosses as a UTF-16 code unit. The drop rows
// use TEditEx.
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
    KS_PUB("AutoSelect"),
    KS_PUB("AutoSize"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderStyle"),
    KS_PUB("CanUndo"),
    KS_PUB("CharCase"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("HideSelection"),
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_PUB("MaxLength"),
    KS_PUB("Modified"),
    KS_PUB("OEMConvert"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    property("PasswordChar", "WideChar", 0, TEdit_PasswordChar_Read, TEdit_PasswordChar_Write),
    KS_PUB("PopupMenu"),
    KS_PUB("ReadOnly"),
    KS_PUB("SelLength"),
    KS_PUB("SelStart"),
    KS_PUB("SelText"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Text"),
    KS_PUB("Visible"),
    KS_PUB("OnChange"),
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
    rows::kAcceptOLEDrop<vcl::TEditEx>,
    rows::kOnDropFiles<vcl::TEditEx>,
    rows::kOnDropText<vcl::TEditEx>,
};

// Returns T's class info; the ClassTables below store this function's address.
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
// TGroupBox's script parent is TCustomControl rather than TWinControl.
const ClassTable kTGroupBox = {
    "TGroupBox",       "TCustomControl", &info<vcl::TGroupBox>,
    kTGroupBoxMembers, nullptr,          winControlFactories<vcl::TGroupBox>};
// TLabel uses controlFactories rather than winControlFactories, in line with its TGraphicControl
// script parent.
const ClassTable kTLabel = {"TLabel",       "TGraphicControl", &info<vcl::TLabel>,
                            kTLabelMembers, nullptr,           controlFactories<vcl::TLabel>};
// The TListBox script class is served by TListBoxEx, whose class info and factories are used here,
// matching the TListBoxEx drop rows in its member table.
const ClassTable kTListBox = {
    "TListBox", "TCustomMultiSelectListControl",     &info<vcl::TListBoxEx>, kTListBoxMembers,
    nullptr,    winControlFactories<vcl::TListBoxEx>};
// TComboBox is likewise served by TComboBoxEx, with TCustomListControl as its script parent.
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

// Each declareTypes call comes before the first class that needs those types. TEdit comes first
// because its drop rows and CharCase use the types in kTypes1to6, which later classes then find
// already declared.
void TPSImport_StdCtrls::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes1to6);
    DeclareScriptClass(c, kTEdit);
    declareTypes(c, kType7);
    DeclareScriptClass(c, kTMemo);
    declareTypes(c, kTypes8to10);
    DeclareScriptClass(c, kTComboBox);
    declareTypes(c, kTypes11to15);
    // TListBox needs the style and data event types from kTypes11to15, including the
    // TLBFindDataEvent that OnDataFind uses.
    DeclareScriptClass(c, kTListBox);
    declareTypes(c, kTypes16to17);
    DeclareScriptClass(c, kTLabel);
    DeclareScriptClass(c, kTGroupBox);
    DeclareScriptClass(c, kTButton);
    declareTypes(c, kType18);
    DeclareScriptClass(c, kTCheckBox);
    DeclareScriptClass(c, kTRadioButton);
    declareTypes(c, kTypes19to20);
    // TScrollBar's OnScroll row needs the TScrollEvent declared just before it.
    DeclareScriptClass(c, kTScrollBar);
    declareTypes(c, kType21);
    DeclareScriptClass(c, kTStaticText);
}

// This binds the same eleven tables that DeclareScriptUnit declared, in the same order.
void TPSImport_StdCtrls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k :
         {&kTEdit, &kTMemo, &kTComboBox, &kTListBox, &kTLabel, &kTGroupBox, &kTButton, &kTCheckBox,
          &kTRadioButton, &kTScrollBar, &kTStaticText})
        BindScriptClass(exec, *k);
}

// kBound has static storage, so the returned span stays valid for the life of the program.
std::span<const MemberBindings> visual::stdCtrlsBindings() {
    return kBound;
}

} // namespace scriptapi
