#include "scriptapi/platform/psimport_comctrls.h"

#include "scriptapi/platform/visualcells.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/commoncalendar.h"
#include "platform/vcl/customcontrol.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/hotkey.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/trackbar.h"
#include "platform/vcl/treeview.h"
#include "platform/vcl/updown.h"

// Event parameters of the common controls: their objects as handles, the
// draw stage and state, the up-down's button and direction.
namespace scriptapi::eventdetail {
template <> struct Cell<vcl::TTreeNode*> : ObjectCell<vcl::TTreeNode> {};
template <> struct Cell<vcl::TTreeView*> : ObjectCell<vcl::TTreeView> {};
template <> struct Cell<vcl::TStatusBar*> : ObjectCell<vcl::TStatusBar> {};
template <> struct Cell<vcl::TStatusPanel*> : ObjectCell<vcl::TStatusPanel> {};
template <> struct Cell<vcl::TPageControl*> : ObjectCell<vcl::TPageControl> {};
template <> struct Cell<vcl::TCustomDrawStage> : OrdinalCell<vcl::TCustomDrawStage> {};
template <> struct Cell<vcl::TUDBtnType> : OrdinalCell<vcl::TUDBtnType> {};
template <> struct Cell<vcl::TUpDownDirection> : OrdinalCell<vcl::TUpDownDirection> {};
template <> struct Cell<vcl::TCustomDrawState> : AggregateCell<vcl::TCustomDrawState> {};
} // namespace scriptapi::eventdetail

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/basicaction.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/stream.h"
#include "platform/vcl/font.h"
#include "platform/vcl/sizeconstraints.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TControl;
using PC = vcl::TPageControl;
using TS = vcl::TTabSheet;
using SP = vcl::TStatusPanel;
using SPs = vcl::TStatusPanels;
using SB = vcl::TStatusBar;
using N = vcl::TTreeNode;
using Ns = vcl::TTreeNodes;
using TV = vcl::TTreeView;
using TB = vcl::TTrackBar;
using PB = vcl::TProgressBar;
using UD = vcl::TUpDown;
using HK = vcl::THotKey;
using CC = vcl::TMonthCalColors;
using MC = vcl::TMonthCalendar;
using DP = vcl::TDateTimePicker;

// --- wrappers of members whose arguments need more than a plain pass ------------------------

void TStatusPanels_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TStatusPanels.Create");
}
void TTreeNodes_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TTreeNodes.Create");
}
void TTreeNode_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TTreeNode.Create");
}
rtl::TObject* makeStatusPanels(NativeCall& c) {
    return new SPs(objectArg<SB>(c, 1));
}
rtl::TObject* makeTreeNodes(NativeCall& c) {
    return new Ns(objectArg<TV>(c, 1));
}
rtl::TObject* makeTreeNode(NativeCall& c) {
    return new N(objectArg<Ns>(c, 1));
}
constexpr std::array<FactoryDecl, 1> kStatusPanelsFactories = {
    FactoryDecl{"TStatusPanels.Create", makeStatusPanels}};
constexpr std::array<FactoryDecl, 1> kTreeNodesFactories = {
    FactoryDecl{"TTreeNodes.Create", makeTreeNodes}};
constexpr std::array<FactoryDecl, 1> kTreeNodeFactories = {
    FactoryDecl{"TTreeNode.Create", makeTreeNode}};

// Indexed writes: the value is argument 1, the index argument 2.
void TTreeNode_Item_Write(NativeCall& c) {
    self<N>(c).SetItem(i32(c, 2), objectArg<N>(c, 1));
}
void TStatusPanels_Items_Write(NativeCall& c) {
    self<SPs>(c).SetItems(i32(c, 2), objectArg<SP>(c, 1));
}

// Both overloads of the tree view's selection, dispatched through its class.
void TTreeView_Select(NativeCall& c) {
    self<TV>(c).Select(objectArg<N>(c, 1), vcl::TShiftState::fromBits(setArg(c, 2)));
}
void TTreeView_SelectNodes(NativeCall& c) {
    const std::vector<N*> nodes = objectsArg<N>(c, 1);
    self<TV>(c).Select(std::span<N* const>(nodes));
}

void TCommonCalendar_BoldDays(NativeCall& c) {
    const std::vector<std::int32_t> given = intsArg(c, 1);
    const std::vector<std::uint32_t> days(given.begin(), given.end());
    std::uint32_t info = 0;
    self<vcl::TCommonCalendar>(c).BoldDays(days, info);
    storeVar<std::uint32_t>(c, 2, info);
}

// OnUserInput names the typed text as 8-bit text for scripts.
using AnsiParseInputEvent = rtl::TEvent<void(rtl::TObject* sender, const std::string& userString,
                                             double& dateAndTime, bool& allowChange)>;
void TDateTimePicker_OnUserInput_Read(NativeCall& c) {
    vcl::TDTParseInputEvent e = self<DP>(c).OnUserInput();
    if (!e) {
        returnEvent(c, AnsiParseInputEvent{});
        return;
    }
    const void* code = e.code();
    const void* data = e.data();
    returnEvent(c, AnsiParseInputEvent([e](rtl::TObject* sender, const std::string& s, double& v,
                                           bool& allow) { e(sender, rtl::fromAnsi(s), v, allow); },
                                       code, data));
}
void TDateTimePicker_OnUserInput_Write(NativeCall& c) {
    AnsiParseInputEvent e = eventArg<AnsiParseInputEvent>(c, 1);
    if (!e) {
        self<DP>(c).SetOnUserInput({});
        return;
    }
    const void* code = e.code();
    const void* data = e.data();
    self<DP>(c).SetOnUserInput(
        vcl::TDTParseInputEvent([e](rtl::TObject* sender, const QString& s, double& v,
                                    bool& allow) { e(sender, rtl::toAnsi(s), v, allow); },
                                code, data));
}

#define KS_P_FONT property("Font", "TFont", 0, &owned<&TControl::Font>, &call<&TControl::SetFont>)

// --- tables -----------------------------------------------------------------------------------

const TypeDecl kTypes1[] = {
    {"THitTest", "( htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, "
                 "htOnLabel, htOnRight, htOnStateIcon, htToLeft, htToRight )"},
    {"THitTests", "set of THitTest"},
};
const TypeDecl kTypes3[] = {
    {"TTabChangingEvent", "Procedure ( Sender : TObject; var AllowChange : Boolean)"},
    {"TTabPosition", "( tpTop, tpBottom, tpLeft, tpRight )"},
    {"TTabStyle", "( tsTabs, tsButtons, tsFlatButtons )"},
    {"TDrawTabEvent", "Procedure ( Control : TTabControl; TabIndex : Integer; const Rect : TRect; "
                      "Active : Boolean)"},
    {"TTabGetImageEvent",
     "Procedure ( Sender : TObject; TabIndex : Integer; var ImageIndex : Integer)"},
};
const TypeDecl kTypes8[] = {
    {"TStatusPanelStyle", "( psText, psOwnerDraw )"},
    {"TStatusPanelBevel", "( pbNone, pbLowered, pbRaised )"},
};
const TypeDecl kTypes10[] = {
    {"TDrawPanelEvent",
     "Procedure ( StatusBar : TStatusBar; Panel : TStatusPanel; const Rect : TRect)"},
};
const TypeDecl kTypes11[] = {
    {"TCustomDrawTarget", "( dtControl, dtItem, dtSubItem )"},
    {"TCustomDrawStage", "( cdPrePaint, cdPostPaint, cdPreErase, cdPostErase )"},
    {"TCustomDrawStateE", "( cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, "
                          "cdsDefault, cdsHot, cdsMarked, cdsIndeterminate )"},
    {"TCustomDrawState", "set of TCustomDrawStateE"},
};
const TypeDecl kTypes15[] = {
    {"TNodeState", "( nsCut, nsDropHilited, nsFocused, nsSelected, nsExpanded )"},
    {"TNodeAttachMode", "( naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert )"},
    {"TAddMode", "( taAddFirst, taAdd, taInsert )"},
};
const TypeDecl kTypes18[] = {
    {"TSortType", "( stNone, stData, stText, stBoth )"},
    {"TMultiSelectStyles", "( msControlSelect, msShiftSelect, msVisibleOnly, msSiblingOnly )"},
    {"TMultiSelectStyle", "set of TMultiSelectStyles"},
    {"TTVChangingEvent",
     "Procedure ( Sender : TObject; Node : TTreeNode; var AllowChange : Boolean)"},
    {"TTVChangedEvent", "Procedure ( Sender : TObject; Node : TTreeNode)"},
    {"TTVEditingEvent", "Procedure ( Sender : TObject; Node : TTreeNode; var AllowEdit : Boolean)"},
    {"TTVEditedEvent", "Procedure ( Sender : TObject; Node : TTreeNode; var S : WideString)"},
    {"TTVExpandingEvent",
     "Procedure ( Sender : TObject; Node : TTreeNode; var AllowExpansion : Boolean)"},
    {"TTVCollapsingEvent",
     "Procedure ( Sender : TObject; Node : TTreeNode; var AllowCollapse : Boolean)"},
    {"TTVExpandedEvent", "Procedure ( Sender : TObject; Node : TTreeNode)"},
    {"TTVCompareEvent", "Procedure ( Sender : TObject; Node1, Node2 : TTreeNode; Data : Integer; "
                        "var Compare : Integer)"},
    {"TTVCustomDrawEvent",
     "Procedure ( Sender : TTreeView; const ARect : TRect; var DefaultDraw : Boolean)"},
    {"TTVCustomDrawItemEvent", "Procedure ( Sender : TTreeView; Node : TTreeNode; State : "
                               "TCustomDrawState; var DefaultDraw : Boolean)"},
    {"TTVAdvancedCustomDrawEvent", "Procedure ( Sender : TTreeView; const ARect : TRect; Stage : "
                                   "TCustomDrawStage; var DefaultDraw : Boolean)"},
    {"TTVAdvancedCustomDrawItemEvent",
     "Procedure ( Sender : TTreeView; Node : TTreeNode; State : TCustomDrawState; Stage : "
     "TCustomDrawStage; var PaintImages, DefaultDraw : Boolean)"},
};
const TypeDecl kTypes33[] = {
    {"TTrackBarOrientation", "( trHorizontal, trVertical )"},
    {"TTickMark", "( tmBottomRight, tmTopLeft, tmBoth )"},
    {"TTickStyle", "( tsNone, tsAuto, tsManual )"},
    {"TPositionToolTip", "( ptNone, ptTop, ptLeft, ptBottom, ptRight )"},
};
const TypeDecl kTypes37[] = {{"TProgressBarOrientation", "( pbHorizontal, pbVertical )"}};
const TypeDecl kTypes38[] = {
    {"TUDAlignButton", "( udLeft, udRight )"},
    {"TUDOrientation", "( udHorizontal, udVertical )"},
    {"TUDBtnType", "( btNext, btPrev )"},
    {"TUpDownDirection", "( updNone, updUp, updDown )"},
    {"TUDClickEvent", "Procedure ( Sender : TObject; Button : TUDBtnType)"},
    {"TUDChangingEvent", "Procedure ( Sender : TObject; var AllowChange : Boolean)"},
    {"TUDChangingEventEx", "Procedure ( Sender : TObject; var AllowChange : Boolean; NewValue : "
                           "SmallInt; Direction : TUpDownDirection)"},
};
const TypeDecl kTypes45[] = {
    {"THKModifier", "( hkShift, hkCtrl, hkAlt, hkExt )"},
    {"THKModifiers", "set of THKModifier"},
    {"THKInvalidKey", "( hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, "
                      "hcShiftCtrlAlt )"},
    {"THKInvalidKeys", "set of THKInvalidKey"},
};
const TypeDecl kTypes49[] = {
    {"TCalDayOfWeek", "( dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, "
                      "dowSaturday, dowSunday, dowLocaleDefault )"},
    {"TOnGetMonthInfoEvent",
     "Procedure ( Sender : TObject; Month : Longword; var MonthBoldInfo : LongWord)"},
};
const TypeDecl kTypes51[] = {
    {"TDateTimeKind", "( dtkDate, dtkTime )"},
    {"TDTDateMode", "( dmComboBox, dmUpDown )"},
    {"TDTDateFormat", "( dfShort, dfLong )"},
    {"TDTCalAlignment", "( dtaLeft, dtaRight )"},
    {"TDTParseInputEvent", "Procedure ( Sender : TObject; const UserString : string; var "
                           "DateAndTime : TDateTime; var AllowChange : Boolean)"},
};

const MemberDecl kTPageControlMembers[] = {
    KS_M("Function IndexOfTabAt( X, Y : Integer) : Integer", &PC::IndexOfTabAt),
    KS_M("Function GetHitTestInfoAt( X, Y : Integer) : THitTests", &PC::GetHitTestInfoAt),
    KS_M("Function TabRect( Index : Integer) : TRect", &PC::TabRect),
    KS_M("Function RowCount : Integer", &PC::RowCount),
    KS_M("Procedure ScrollTabs( Delta : Integer)", &PC::ScrollTabs),
    KS_PUB("Canvas"),
    KS_M("Function FindNextPage( CurPage : TTabSheet; GoForward, CheckTabVisible : Boolean) : "
         "TTabSheet",
         &PC::FindNextPage),
    KS_M("Procedure SelectNextPage( GoForward : Boolean; CheckTabVisible : Boolean)",
         &PC::SelectNextPage),
    KS_RW("ActivePageIndex", "Integer", &PC::ActivePageIndex, &PC::SetActivePageIndex),
    KS_RO("PageCount", "Integer", &PC::PageCount),
    KS_RO("Pages", "TTabSheet Integer", &PC::Pages),
    KS_RW("ActivePage", "TTabSheet", &PC::ActivePage, &PC::SetActivePage),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BiDiMode"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_PUB("Hint"),
    KS_RW("HotTrack", "Boolean", &PC::HotTrack, &PC::SetHotTrack),
    KS_RW("Images", "TCustomImageList", &PC::Images, &PC::SetImages),
    KS_RW("MultiLine", "Boolean", &PC::MultiLine, &PC::SetMultiLine),
    KS_RW("OwnerDraw", "Boolean", &PC::OwnerDraw, &PC::SetOwnerDraw),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("RaggedRight", "Boolean", &PC::RaggedRight, &PC::SetRaggedRight),
    KS_RW("ScrollOpposite", "Boolean", &PC::ScrollOpposite, &PC::SetScrollOpposite),
    KS_PUB("ShowHint"),
    KS_RW("Style", "TTabStyle", &PC::Style, &PC::SetStyle),
    KS_RW("TabHeight", "Smallint", &PC::TabHeight, &PC::SetTabHeight),
    KS_RW("TabIndex", "Integer", &PC::TabIndex, &PC::SetTabIndex),
    KS_PUB("TabOrder"),
    KS_RW("TabPosition", "TTabPosition", &PC::TabPosition, &PC::SetTabPosition),
    KS_PUB("TabStop"),
    KS_RW("TabWidth", "Smallint", &PC::TabWidth, &PC::SetTabWidth),
    KS_PUB("Visible"),
    KS_RW("OnChange", "TNotifyEvent", &PC::OnChange, &PC::SetOnChange),
    KS_RW("OnChanging", "TTabChangingEvent", &PC::OnChanging, &PC::SetOnChanging),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_RW("OnDrawTab", "TDrawTabEvent", &PC::OnDrawTab, &PC::SetOnDrawTab),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_RW("OnGetImageIndex", "TTabGetImageEvent", &PC::OnGetImageIndex, &PC::SetOnGetImageIndex),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnResize"),
    KS_PUB("OnStartDrag"),
};

const MemberDecl kTTabSheetMembers[] = {
    KS_RW("PageControl", "TPageControl", &TS::PageControl, &TS::SetPageControl),
    KS_RO("TabIndex", "Integer", &TS::TabIndex),
    KS_PUB("BorderWidth"),
    KS_PUB("Caption"),
    KS_PUB("Constraints"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_RW("Highlighted", "Boolean", &TS::Highlighted, &TS::SetHighlighted),
    KS_PUB("Hint"),
    KS_RW("ImageIndex", "TImageIndex", &TS::ImageIndex, &TS::SetImageIndex),
    KS_RW("PageIndex", "Integer", &TS::PageIndex, &TS::SetPageIndex),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_RW("TabVisible", "Boolean", &TS::TabVisible, &TS::SetTabVisible),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_RW("OnHide", "TNotifyEvent", &TS::OnHide, &TS::SetOnHide),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnResize"),
    KS_RW("OnShow", "TNotifyEvent", &TS::OnShow, &TS::SetOnShow),
    KS_PUB("OnStartDrag"),
};

const MemberDecl kTStatusPanelMembers[] = {
    KS_M("Procedure ParentBiDiModeChanged", &SP::ParentBiDiModeChanged),
    KS_M("Function UseRightToLeftAlignment : Boolean", &SP::UseRightToLeftAlignment),
    KS_M("Function UseRightToLeftReading : Boolean", &SP::UseRightToLeftReading),
    KS_RW("Alignment", "TAlignment", &SP::Alignment, &SP::SetAlignment),
    KS_RW("Bevel", "TStatusPanelBevel", &SP::Bevel, &SP::SetBevel),
    KS_RW("BiDiMode", "TBiDiMode", &SP::BiDiMode, &SP::SetBiDiMode),
    KS_RW("ParentBiDiMode", "Boolean", &SP::ParentBiDiMode, &SP::SetParentBiDiMode),
    KS_RW("Style", "TStatusPanelStyle", &SP::Style, &SP::SetStyle),
    KS_RW("Text", "WideString", &SP::Text, &SP::SetText),
    KS_RW("Width", "Integer", &SP::Width, &SP::SetWidth),
};

const MemberDecl kTStatusPanelsMembers[] = {
    method("Constructor Create( StatusBar : TStatusBar)", TStatusPanels_Create),
    KS_M("Function Add : TStatusPanel", &SPs::Add),
    KS_M("Function AddItem( Item : TStatusPanel; Index : Integer) : TStatusPanel", &SPs::AddItem),
    KS_M("Function Insert( Index : Integer) : TStatusPanel", &SPs::Insert),
    property("Items", "TStatusPanel Integer", 0, &call<&SPs::Items>, TStatusPanels_Items_Write),
};

const MemberDecl kTStatusBarMembers[] = {
    KS_PUB("Canvas"),
    KS_PUB("Action"),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_RW("AutoHint", "Boolean", &SB::AutoHint, &SB::SetAutoHint),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderWidth"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_PUB("Hint"),
    KS_SUB("Panels", "TStatusPanels", &SB::Panels),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_RW("SimplePanel", "Boolean", &SB::SimplePanel, &SB::SetSimplePanel),
    KS_RW("SimpleText", "WideString", &SB::SimpleText, &SB::SetSimpleText),
    KS_RW("SizeGrip", "Boolean", &SB::SizeGrip, &SB::SetSizeGrip),
    KS_RW("UseSystemFont", "Boolean", &SB::UseSystemFont, &SB::SetUseSystemFont),
    KS_PUB("Visible"),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_RW("OnDrawPanel", "TDrawPanelEvent", &SB::OnDrawPanel, &SB::SetOnDrawPanel),
    KS_PUB("OnEndDrag"),
    KS_RW("OnHint", "TNotifyEvent", &SB::OnHint, &SB::SetOnHint),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnResize"),
    KS_PUB("OnStartDrag"),
};

const MemberDecl kTTreeNodeMembers[] = {
    method("Constructor Create( AOwner : TTreeNodes)", TTreeNode_Create),
    KS_M("Function AlphaSort( ARecurse : Boolean) : Boolean", &N::AlphaSort),
    method(
        "Function CustomSort( SortProc : TTVCompare; Data : Longint; ARecurse : Boolean) : Boolean",
        nullptr),
    KS_M("Procedure Collapse( Recurse : Boolean)", &N::Collapse),
    KS_M("Procedure Delete", &N::Delete),
    KS_M("Procedure DeleteChildren", &N::DeleteChildren),
    KS_M("Function DisplayRect( TextOnly : Boolean) : TRect", &N::DisplayRect),
    KS_M("Function EditText : Boolean", &N::EditText),
    KS_M("Procedure EndEdit( Cancel : Boolean)", &N::EndEdit),
    KS_M("Procedure Expand( Recurse : Boolean)", &N::Expand),
    KS_M("Function GetFirstChild : TTreeNode", &N::GetFirstChild),
    KS_M("Function GetHandle : HWND", &N::GetHandle),
    KS_M("Function GetLastChild : TTreeNode", &N::GetLastChild),
    KS_M("Function GetNext : TTreeNode", &N::GetNext),
    KS_M("Function GetNextChild( Value : TTreeNode) : TTreeNode", &N::GetNextChild),
    KS_M("Function GetNextSibling : TTreeNode", &N::GetNextSibling),
    KS_M("Function GetNextVisible : TTreeNode", &N::GetNextVisible),
    KS_M("Function GetPrev : TTreeNode", &N::GetPrev),
    KS_M("Function GetPrevChild( Value : TTreeNode) : TTreeNode", &N::GetPrevChild),
    KS_M("Function GetPrevSibling : TTreeNode", &N::GetPrevSibling),
    KS_M("Function GetPrevVisible : TTreeNode", &N::GetPrevVisible),
    KS_M("Function HasAsParent( Value : TTreeNode) : Boolean", &N::HasAsParent),
    KS_M("Function IndexOf( Value : TTreeNode) : Integer", &N::IndexOf),
    KS_M("Procedure MakeVisible", &N::MakeVisible),
    KS_M("Procedure MoveTo( Destination : TTreeNode; Mode : TNodeAttachMode)", &N::MoveTo),
    KS_RO("AbsoluteIndex", "Integer", &N::AbsoluteIndex),
    KS_M("Function IsFirstNode : Boolean", &N::IsFirstNode),
    KS_RO("Count", "Integer", &N::Count),
    KS_RW("Cut", "Boolean", &N::Cut, &N::SetCut),
    KS_RW("Data", "Integer", &N::Data, &N::SetData),
    KS_RO("Deleting", "Boolean", &N::Deleting),
    KS_RW("DropTarget", "Boolean", &N::DropTarget, &N::SetDropTarget),
    KS_RW("Expanded", "Boolean", &N::Expanded, &N::SetExpanded),
    KS_RW("Focused", "Boolean", &N::Focused, &N::SetFocused),
    KS_RO("Handle", "HWND", &N::Handle),
    KS_RW("HasChildren", "Boolean", &N::HasChildren, &N::SetHasChildren),
    KS_RW("ImageIndex", "TImageIndex", &N::ImageIndex, &N::SetImageIndex),
    KS_RO("Index", "Integer", &N::Index),
    KS_RO("IsVisible", "Boolean", &N::IsVisible),
    property("Item", "TTreeNode Integer", 0, &call<&N::Item>, TTreeNode_Item_Write),
    property("ItemId", "HTreeItem", 1, nullptr, nullptr),
    KS_RO("Level", "Integer", &N::Level),
    KS_RW("OverlayIndex", "Integer", &N::OverlayIndex, &N::SetOverlayIndex),
    KS_SUBRO("Owner", "TTreeNodes", &N::Owner),
    KS_RO("Parent", "TTreeNode", &N::Parent),
    KS_RW("Selected", "Boolean", &N::Selected, &N::SetSelected),
    KS_RW("SelectedIndex", "Integer", &N::SelectedIndex, &N::SetSelectedIndex),
    KS_RW("StateIndex", "Integer", &N::StateIndex, &N::SetStateIndex),
    KS_RW("Text", "WideString", &N::Text, &N::SetText),
    KS_RO("TreeView", "TTreeView", &N::TreeView),
};

const MemberDecl kTTreeNodesMembers[] = {
    method("Constructor Create( AOwner : TTreeView)", TTreeNodes_Create),
    KS_M("Function AddChildFirst( Parent : TTreeNode; const S : WideString) : TTreeNode",
         &Ns::AddChildFirst),
    KS_M("Function AddChild( Parent : TTreeNode; const S : WideString) : TTreeNode", &Ns::AddChild),
    KS_M("Function AddFirst( Sibling : TTreeNode; const S : WideString) : TTreeNode",
         &Ns::AddFirst),
    KS_M("Function Add( Sibling : TTreeNode; const S : WideString) : TTreeNode", &Ns::Add),
    KS_M("Function AddObjectFirst( Sibling : TTreeNode; const S : WideString; Data : Integer) : "
         "TTreeNode",
         &Ns::AddObjectFirst),
    KS_M("Function AddObject( Sibling : TTreeNode; const S : WideString; Data : Integer) : "
         "TTreeNode",
         &Ns::AddObject),
    KS_M("Function AddNode( Node, Relative : TTreeNode; const S : WideString; Data : Integer; "
         "Method : TNodeAttachMode) : TTreeNode",
         &Ns::AddNode),
    KS_M("Function AlphaSort( ARecurse : Boolean) : Boolean", &Ns::AlphaSort),
    method(
        "Function CustomSort( SortProc : TTVCompare; Data : Longint; ARecurse : Boolean) : Boolean",
        nullptr),
    KS_M("Procedure BeginUpdate", &Ns::BeginUpdate),
    KS_M("Procedure Clear", &Ns::Clear),
    KS_M("Procedure Delete( Node : TTreeNode)", &Ns::Delete),
    KS_M("Procedure EndUpdate", &Ns::EndUpdate),
    KS_M("Function GetFirstNode : TTreeNode", &Ns::GetFirstNode),
    method("Function GetNode( ItemId : HTreeItem) : TTreeNode", nullptr),
    KS_M("Function Insert( Sibling : TTreeNode; const S : WideString) : TTreeNode", &Ns::Insert),
    KS_M("Function InsertObject( Sibling : TTreeNode; const S : WideString; Data : Integer) : "
         "TTreeNode",
         &Ns::InsertObject),
    KS_M("Function InsertNode( Node, Sibling : TTreeNode; const S : WideString; Data : Integer) : "
         "TTreeNode",
         &Ns::InsertNode),
    KS_RO("Count", "Integer", &Ns::Count),
    KS_RO("Handle", "HWND", &Ns::Handle),
    KS_RO("Item", "TTreeNode Integer", &Ns::Item),
    KS_RO("Owner", "TTreeView", &Ns::Owner),
};

const MemberDecl kTTreeViewMembers[] = {
    KS_M("Function AlphaSort( ARecurse : Boolean) : Boolean", &TV::AlphaSort),
    method(
        "Function CustomSort( SortProc : TTVCompare; Data : Longint; ARecurse : Boolean) : Boolean",
        nullptr),
    KS_M("Procedure FullCollapse", &TV::FullCollapse),
    KS_M("Procedure FullExpand", &TV::FullExpand),
    KS_M("Function GetHitTestInfoAt( X, Y : Integer) : THitTests", &TV::GetHitTestInfoAt),
    KS_M("Function GetNodeAt( X, Y : Integer) : TTreeNode", &TV::GetNodeAt),
    KS_M("Function IsEditing : Boolean", &TV::IsEditing),
    KS_M("Procedure LoadFromFile( const FileName : WideString)", &TV::LoadFromFile),
    KS_M("Procedure LoadFromStream( Stream : TStream)", &TV::LoadFromStream),
    KS_M("Procedure SaveToFile( const FileName : WideString)", &TV::SaveToFile),
    KS_M("Procedure SaveToStream( Stream : TStream)", &TV::SaveToStream),
    method("Procedure Select( Node : TTreeNode; ShiftState : TShiftState);", TTreeView_Select),
    method("Procedure SelectNodes( const Nodes : array of TTreeNode);", TTreeView_SelectNodes),
    KS_M("Procedure Deselect( Node : TTreeNode)", &TV::Deselect),
    KS_M("Procedure Subselect( Node : TTreeNode; Validate : Boolean)", &TV::Subselect),
    KS_M("Procedure ClearSelection( KeepPrimary : Boolean)", &TV::ClearSelection),
    KS_M("Function FindNextToSelect : TTreeNode", &TV::FindNextToSelect),
    KS_PUB("Canvas"),
    KS_RW("DropTarget", "TTreeNode", &TV::DropTarget, &TV::SetDropTarget),
    KS_RW("Selected", "TTreeNode", &TV::Selected, &TV::SetSelected),
    KS_RW("TopItem", "TTreeNode", &TV::TopItem, &TV::SetTopItem),
    KS_RO("SelectionCount", "Cardinal", &TV::SelectionCount),
    KS_RO("Selections", "TTreeNode Integer", &TV::Selections),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_RW("AutoExpand", "Boolean", &TV::AutoExpand, &TV::SetAutoExpand),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_RW("BorderStyle", "TBorderStyle", &TV::BorderStyle, &TV::SetBorderStyle),
    KS_PUB("BorderWidth"),
    KS_RW("ChangeDelay", "Integer", &TV::ChangeDelay, &TV::SetChangeDelay),
    KS_PUB("Color"),
    KS_PUB("Ctl3D"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_RW("HideSelection", "Boolean", &TV::HideSelection, &TV::SetHideSelection),
    KS_PUB("Hint"),
    KS_RW("HotTrack", "Boolean", &TV::HotTrack, &TV::SetHotTrack),
    KS_RW("Images", "TCustomImageList", &TV::Images, &TV::SetImages),
    KS_RW("Indent", "Integer", &TV::Indent, &TV::SetIndent),
    KS_SUB("Items", "TTreeNodes", &TV::Items),
    KS_RW("MultiSelect", "Boolean", &TV::MultiSelect, &TV::SetMultiSelect),
    KS_RW("MultiSelectStyle", "TMultiSelectStyle", &TV::MultiSelectStyle, &TV::SetMultiSelectStyle),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("ReadOnly", "Boolean", &TV::ReadOnly, &TV::SetReadOnly),
    KS_RW("RightClickSelect", "Boolean", &TV::RightClickSelect, &TV::SetRightClickSelect),
    KS_RW("RowSelect", "Boolean", &TV::RowSelect, &TV::SetRowSelect),
    KS_RW("ShowButtons", "Boolean", &TV::ShowButtons, &TV::SetShowButtons),
    KS_PUB("ShowHint"),
    KS_RW("ShowLines", "Boolean", &TV::ShowLines, &TV::SetShowLines),
    KS_RW("ShowRoot", "Boolean", &TV::ShowRoot, &TV::SetShowRoot),
    KS_RW("SortType", "TSortType", &TV::SortType, &TV::SetSortType),
    KS_RW("StateImages", "TCustomImageList", &TV::StateImages, &TV::SetStateImages),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("ToolTips", "Boolean", &TV::ToolTips, &TV::SetToolTips),
    KS_PUB("Visible"),
    KS_RW("OnAddition", "TTVExpandedEvent", &TV::OnAddition, &TV::SetOnAddition),
    KS_RW("OnAdvancedCustomDraw", "TTVAdvancedCustomDrawEvent", &TV::OnAdvancedCustomDraw,
          &TV::SetOnAdvancedCustomDraw),
    KS_RW("OnAdvancedCustomDrawItem", "TTVAdvancedCustomDrawItemEvent",
          &TV::OnAdvancedCustomDrawItem, &TV::SetOnAdvancedCustomDrawItem),
    KS_RW("OnChange", "TTVChangedEvent", &TV::OnChange, &TV::SetOnChange),
    KS_RW("OnChanging", "TTVChangingEvent", &TV::OnChanging, &TV::SetOnChanging),
    KS_PUB("OnClick"),
    KS_RW("OnCollapsed", "TTVExpandedEvent", &TV::OnCollapsed, &TV::SetOnCollapsed),
    KS_RW("OnCollapsing", "TTVCollapsingEvent", &TV::OnCollapsing, &TV::SetOnCollapsing),
    KS_RW("OnCompare", "TTVCompareEvent", &TV::OnCompare, &TV::SetOnCompare),
    KS_PUB("OnContextPopup"),
    KS_RW("OnCustomDraw", "TTVCustomDrawEvent", &TV::OnCustomDraw, &TV::SetOnCustomDraw),
    KS_RW("OnCustomDrawItem", "TTVCustomDrawItemEvent", &TV::OnCustomDrawItem,
          &TV::SetOnCustomDrawItem),
    KS_PUB("OnDblClick"),
    KS_RW("OnDeletion", "TTVExpandedEvent", &TV::OnDeletion, &TV::SetOnDeletion),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_RW("OnEditing", "TTVEditingEvent", &TV::OnEditing, &TV::SetOnEditing),
    KS_RW("OnEdited", "TTVEditedEvent", &TV::OnEdited, &TV::SetOnEdited),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_RW("OnExpanding", "TTVExpandingEvent", &TV::OnExpanding, &TV::SetOnExpanding),
    KS_RW("OnExpanded", "TTVExpandedEvent", &TV::OnExpanded, &TV::SetOnExpanded),
    KS_RW("OnGetImageIndex", "TTVExpandedEvent", &TV::OnGetImageIndex, &TV::SetOnGetImageIndex),
    KS_RW("OnGetSelectedIndex", "TTVExpandedEvent", &TV::OnGetSelectedIndex,
          &TV::SetOnGetSelectedIndex),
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

const MemberDecl kTTrackBarMembers[] = {
    KS_M("Procedure SetTick( Value : Integer)", &TB::SetTick),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BorderWidth"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_RW("Frequency", "Integer", &TB::Frequency, &TB::SetFrequency),
    KS_PUB("Hint"),
    KS_RW("LineSize", "Integer", &TB::LineSize, &TB::SetLineSize),
    KS_RW("Max", "Integer", &TB::Max, &TB::SetMax),
    KS_RW("Min", "Integer", &TB::Min, &TB::SetMin),
    KS_RW("Orientation", "TTrackBarOrientation", &TB::Orientation, &TB::SetOrientation),
    KS_RW("PageSize", "Integer", &TB::PageSize, &TB::SetPageSize),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("Position", "Integer", &TB::Position, &TB::SetPosition),
    KS_RW("PositionToolTip", "TPositionToolTip", &TB::PositionToolTip, &TB::SetPositionToolTip),
    KS_RW("SelEnd", "Integer", &TB::SelEnd, &TB::SetSelEnd),
    KS_RW("SelStart", "Integer", &TB::SelStart, &TB::SetSelStart),
    KS_PUB("ShowHint"),
    KS_RW("ShowSelRange", "Boolean", &TB::ShowSelRange, &TB::SetShowSelRange),
    KS_RW("SliderVisible", "Boolean", &TB::SliderVisible, &TB::SetSliderVisible),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("ThumbLength", "Integer", &TB::ThumbLength, &TB::SetThumbLength),
    KS_RW("TickMarks", "TTickMark", &TB::TickMarks, &TB::SetTickMarks),
    KS_RW("TickStyle", "TTickStyle", &TB::TickStyle, &TB::SetTickStyle),
    KS_PUB("Visible"),
    KS_PUB("OnContextPopup"),
    KS_RW("OnChange", "TNotifyEvent", &TB::OnChange, &TB::SetOnChange),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnStartDrag"),
};

const MemberDecl kTProgressBarMembers[] = {
    KS_M("Procedure StepIt", &PB::StepIt),
    KS_M("Procedure StepBy( Delta : Integer)", &PB::StepBy),
    KS_PUB("Align"),
    KS_PUB("BorderWidth"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Hint"),
    KS_RW("Max", "Integer", &PB::Max, &PB::SetMax),
    KS_RW("Min", "Integer", &PB::Min, &PB::SetMin),
    KS_RW("Orientation", "TProgressBarOrientation", &PB::Orientation, &PB::SetOrientation),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("Position", "Integer", &PB::Position, &PB::SetPosition),
    KS_PUB("ShowHint"),
    KS_RW("Smooth", "Boolean", &PB::Smooth, &PB::SetSmooth),
    KS_RW("Step", "Integer", &PB::Step, &PB::SetStep),
    KS_RO("TabOrder", "TTabOrder", &PB::TabOrder),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
};

const MemberDecl kTUpDownMembers[] = {
    KS_RW("AlignButton", "TUDAlignButton", &UD::AlignButton, &UD::SetAlignButton),
    KS_PUB("Anchors"),
    KS_RW("ArrowKeys", "Boolean", &UD::ArrowKeys, &UD::SetArrowKeys),
    KS_RW("Associate", "TWinControl", &UD::Associate, &UD::SetAssociate),
    KS_PUB("Constraints"),
    KS_PUB("Enabled"),
    KS_PUB("Hint"),
    KS_RW("Increment", "Integer", &UD::Increment, &UD::SetIncrement),
    KS_RW("Max", "SmallInt", &UD::Max, &UD::SetMax),
    KS_RW("Min", "SmallInt", &UD::Min, &UD::SetMin),
    KS_RW("Orientation", "TUDOrientation", &UD::Orientation, &UD::SetOrientation),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_RW("Position", "SmallInt", &UD::Position, &UD::SetPosition),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("Thousands", "Boolean", &UD::Thousands, &UD::SetThousands),
    KS_PUB("Visible"),
    KS_RW("Wrap", "Boolean", &UD::Wrap, &UD::SetWrap),
    KS_RW("OnChanging", "TUDChangingEvent", &UD::OnChanging, &UD::SetOnChanging),
    KS_RW("OnChangingEx", "TUDChangingEventEx", &UD::OnChangingEx, &UD::SetOnChangingEx),
    KS_RW("OnClick", "TUDClickEvent", &UD::OnUDClick, &UD::SetOnUDClick),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
};

const MemberDecl kTHotKeyMembers[] = {
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_PUB("Constraints"),
    KS_PUB("Enabled"),
    KS_RWA("Hint", "string", &HK::Hint, &HK::SetHint),
    KS_RW("HotKey", "TShortCut", &HK::HotKey, &HK::SetHotKey),
    KS_RW("InvalidKeys", "THKInvalidKeys", &HK::InvalidKeys, &HK::SetInvalidKeys),
    KS_RW("Modifiers", "THKModifiers", &HK::Modifiers, &HK::SetModifiers),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_RW("OnChange", "TNotifyEvent", &HK::OnChange, &HK::SetOnChange),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
};

const MemberDecl kTMonthCalColorsMembers[] = {
    KS_RW("BackColor", "TColor", &CC::BackColor, &CC::SetBackColor),
    KS_RW("TextColor", "TColor", &CC::TextColor, &CC::SetTextColor),
    KS_RW("TitleBackColor", "TColor", &CC::TitleBackColor, &CC::SetTitleBackColor),
    KS_RW("TitleTextColor", "TColor", &CC::TitleTextColor, &CC::SetTitleTextColor),
    KS_RW("MonthBackColor", "TColor", &CC::MonthBackColor, &CC::SetMonthBackColor),
    KS_RW("TrailingTextColor", "TColor", &CC::TrailingTextColor, &CC::SetTrailingTextColor),
};

const MemberDecl kTMonthCalendarMembers[] = {
    method("Procedure BoldDays( Days : array of LongWord; var MonthBoldInfo : LongWord)",
           TCommonCalendar_BoldDays),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderWidth"),
    KS_SUB("CalColors", "TMonthCalColors", &vcl::TCommonCalendar::CalColors),
    KS_PUB("Constraints"),
    KS_RW("Date", "TDate", &MC::Date, &MC::SetDate),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_RW("EndDate", "TDate", &MC::EndDate, &MC::SetEndDate),
    KS_RW("FirstDayOfWeek", "TCalDayOfWeek", &MC::FirstDayOfWeek, &MC::SetFirstDayOfWeek),
    KS_P_FONT,
    KS_PUB("Hint"),
    KS_RW("ImeMode", "TImeMode", &MC::ImeMode, &MC::SetImeMode),
    KS_RWA("ImeName", "TImeName", &MC::ImeName, &MC::SetImeName),
    KS_RW("MaxDate", "TDate", &MC::MaxDate, &MC::SetMaxDate),
    KS_RW("MaxSelectRange", "Integer", &MC::MaxSelectRange, &MC::SetMaxSelectRange),
    KS_RW("MinDate", "TDate", &MC::MinDate, &MC::SetMinDate),
    KS_RW("MultiSelect", "Boolean", &MC::MultiSelect, &MC::SetMultiSelect),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_RW("ShowToday", "Boolean", &MC::ShowToday, &MC::SetShowToday),
    KS_RW("ShowTodayCircle", "Boolean", &MC::ShowTodayCircle, &MC::SetShowTodayCircle),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_RW("WeekNumbers", "Boolean", &MC::WeekNumbers, &MC::SetWeekNumbers),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_RW("OnGetMonthInfo", "TOnGetMonthInfoEvent", &MC::OnGetMonthInfo, &MC::SetOnGetMonthInfo),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnStartDrag"),
};

const MemberDecl kTDateTimePickerMembers[] = {
    method("Procedure BoldDays( Days : array of LongWord; var MonthBoldInfo : LongWord)",
           TCommonCalendar_BoldDays),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_RW("CalAlignment", "TDTCalAlignment", &DP::CalAlignment, &DP::SetCalAlignment),
    KS_SUB("CalColors", "TMonthCalColors", &vcl::TCommonCalendar::CalColors),
    KS_RW("Checked", "Boolean", &DP::Checked, &DP::SetChecked),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_RW("Date", "TDate", &DP::Date, &DP::SetDate),
    KS_RW("DateFormat", "TDTDateFormat", &DP::DateFormat, &DP::SetDateFormat),
    KS_RW("DateMode", "TDTDateMode", &DP::DateMode, &DP::SetDateMode),
    KS_RW("DateTime", "TDateTime", &DP::DateTime, &DP::SetDateTime),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_RO("DroppedDown", "Boolean", &DP::DroppedDown),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_RWA("Format", "String", &DP::Format, &DP::SetFormat),
    KS_RW("ImeMode", "TImeMode", &DP::ImeMode, &DP::SetImeMode),
    KS_RWA("ImeName", "TImeName", &DP::ImeName, &DP::SetImeName),
    KS_RW("Kind", "TDateTimeKind", &DP::Kind, &DP::SetKind),
    KS_RW("MaxDate", "TDate", &DP::MaxDate, &DP::SetMaxDate),
    KS_RW("MinDate", "TDate", &DP::MinDate, &DP::SetMinDate),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_RW("ParseInput", "Boolean", &DP::ParseInput, &DP::SetParseInput),
    KS_PUB("PopupMenu"),
    KS_RW("ShowCheckbox", "Boolean", &DP::ShowCheckbox, &DP::SetShowCheckbox),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_RW("Time", "TTime", &DP::Time, &DP::SetTime),
    KS_PUB("Visible"),
    KS_PUB("OnClick"),
    KS_RW("OnCloseUp", "TNotifyEvent", &DP::OnCloseUp, &DP::SetOnCloseUp),
    KS_RW("OnChange", "TNotifyEvent", &DP::OnChange, &DP::SetOnChange),
    KS_PUB("OnContextPopup"),
    KS_RW("OnDropDown", "TNotifyEvent", &DP::OnDropDown, &DP::SetOnDropDown),
    KS_PUB("OnDblClick"),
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
    KS_PUB("OnStartDrag"),
    property("OnUserInput", "TDTParseInputEvent", 0, TDateTimePicker_OnUserInput_Read,
             TDateTimePicker_OnUserInput_Write),
};

template <class T> const rtl::ClassInfo& info() {
    return T::staticClassInfo();
}

// Class names without members: TTabControl types OnDrawTab's Control and is
// never bound; TCommonCalendar runs as the platform's class.
const ClassTable kTTabControl = {"TTabControl", "TObject", &info<rtl::TObject>, {}, nullptr, {}};
const ClassTable kTCommonCalendar = {"TCommonCalendar", "TObject", &info<vcl::TCommonCalendar>, {},
                                     nullptr,           {}};
const ClassTable kTTabSheet = {"TTabSheet",       "TWinControl", &info<TS>,
                               kTTabSheetMembers, nullptr,       winControlFactories<TS>};
const ClassTable kTPageControl = {"TPageControl",       "TWinControl", &info<PC>,
                                  kTPageControlMembers, nullptr,       winControlFactories<PC>};
const ClassTable kTStatusPanel = {"TStatusPanel",       "TCollectionItem", &info<SP>,
                                  kTStatusPanelMembers, nullptr,           {}};
const ClassTable kTStatusPanels = {"TStatusPanels",       "TCollection", &info<SPs>,
                                   kTStatusPanelsMembers, "Items",       kStatusPanelsFactories};
const ClassTable kTStatusBar = {"TStatusBar",       "TWinControl", &info<SB>,
                                kTStatusBarMembers, nullptr,       winControlFactories<SB>};
const ClassTable kTTreeNode = {"TTreeNode",       "TPersistent", &info<N>,
                               kTTreeNodeMembers, "Item",        kTreeNodeFactories};
const ClassTable kTTreeNodes = {"TTreeNodes",       "TPersistent", &info<Ns>,
                                kTTreeNodesMembers, "Item",        kTreeNodesFactories};
// The tree view is declared before the types its members name, its members after them.
const ClassTable kTTreeViewClass = {"TTreeView", "TWinControl", &info<TV>,
                                    {},          nullptr,       winControlFactories<TV>};
const ClassTable kTTreeView = {"TTreeView",       "TWinControl", &info<TV>,
                               kTTreeViewMembers, nullptr,       winControlFactories<TV>};
const ClassTable kTTrackBar = {"TTrackBar",       "TWinControl", &info<TB>,
                               kTTrackBarMembers, nullptr,       winControlFactories<TB>};
const ClassTable kTProgressBar = {"TProgressBar",       "TWinControl", &info<PB>,
                                  kTProgressBarMembers, nullptr,       winControlFactories<PB>};
const ClassTable kTUpDown = {"TUpDown",       "TWinControl", &info<UD>,
                             kTUpDownMembers, nullptr,       winControlFactories<UD>};
const ClassTable kTHotKey = {"THotKey",       "TWinControl", &info<HK>,
                             kTHotKeyMembers, nullptr,       winControlFactories<HK>};
const ClassTable kTMonthCalColors = {"TMonthCalColors",       "TPersistent", &info<CC>,
                                     kTMonthCalColorsMembers, nullptr,       {}};
const ClassTable kTMonthCalendar = {"TMonthCalendar",       "TWinControl", &info<MC>,
                                    kTMonthCalendarMembers, nullptr,       winControlFactories<MC>};
const ClassTable kTDateTimePicker = {"TDateTimePicker", "TWinControl",
                                     &info<DP>,         kTDateTimePickerMembers,
                                     nullptr,           winControlFactories<DP>};

} // namespace

void TPSImport_ComCtrls::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes1);
    DeclareScriptClass(c, kTTabControl);
    declareTypes(c, kTypes3);
    declareClassAhead(c, "TPageControl");
    DeclareScriptClass(c, kTTabSheet);
    DeclareScriptClass(c, kTPageControl);
    declareTypes(c, kTypes8);
    declareClassAhead(c, "TStatusBar");
    DeclareScriptClass(c, kTStatusPanel);
    DeclareScriptClass(c, kTStatusPanels);
    declareTypes(c, kTypes10);
    DeclareScriptClass(c, kTStatusBar);
    declareTypes(c, kTypes11);
    declareClassAhead(c, "TTreeView");
    declareClassAhead(c, "TTreeNodes");
    declareTypes(c, kTypes15);
    DeclareScriptClass(c, kTTreeNode);
    DeclareScriptClass(c, kTTreeNodes);
    DeclareScriptClass(c, kTTreeViewClass);
    declareTypes(c, kTypes18);
    DeclareScriptClass(c, kTTreeView);
    declareTypes(c, kTypes33);
    DeclareScriptClass(c, kTTrackBar);
    declareTypes(c, kTypes37);
    DeclareScriptClass(c, kTProgressBar);
    declareTypes(c, kTypes38);
    DeclareScriptClass(c, kTUpDown);
    declareTypes(c, kTypes45);
    DeclareScriptClass(c, kTHotKey);
    DeclareScriptClass(c, kTCommonCalendar);
    DeclareScriptClass(c, kTMonthCalColors);
    declareTypes(c, kTypes49);
    DeclareScriptClass(c, kTMonthCalendar);
    declareTypes(c, kTypes51);
    DeclareScriptClass(c, kTDateTimePicker);
}

void TPSImport_ComCtrls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k :
         {&kTPageControl, &kTTabSheet, &kTStatusPanel, &kTStatusPanels, &kTStatusBar, &kTTreeView,
          &kTTreeNodes, &kTTreeNode, &kTTrackBar, &kTProgressBar, &kTUpDown, &kTHotKey,
          &kTCommonCalendar, &kTMonthCalColors, &kTMonthCalendar, &kTDateTimePicker})
        BindScriptClass(exec, *k);
}

} // namespace scriptapi
