/*
 * Exposes the common controls (page control and tab sheets, status bar and panels, tree view and
 * nodes, track bar, progress bar, up-down, hot key, month calendar, date-time picker) to Pascal
 * scripts. Rows that wrap a platform getter and setter are grouped by the class that introduces
 * them in kBound, which comCtrlsBindings hands out. Each script class's member table names those
 * rows by string, or declares a method from a Pascal signature plus a member pointer or wrapper.
 * ClassTable records tie a script name to its parent, class info, members and factories.
 * DeclareScriptUnit declares everything for the compiler in dependency order, and BindScriptUnit
 * attaches the native side at run time.
 */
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
// These specializations come before the binding headers included below. A specialization has to be
// declared before any use that would implicitly instantiate the primary Cell for the same type, or
// the program is ill-formed, so a new event parameter type belongs here, above those includes.
template <> struct Cell<vcl::TTreeNode*> : ObjectCell<vcl::TTreeNode> {};
template <> struct Cell<vcl::TTreeView*> : ObjectCell<vcl::TTreeView> {};
template <> struct Cell<vcl::TStatusBar*> : ObjectCell<vcl::TStatusBar> {};
template <> struct Cell<vcl::TStatusPanel*> : ObjectCell<vcl::TStatusPanel> {};
template <> struct Cell<vcl::TPageControl*> : ObjectCell<vcl::TPageControl> {};
// The draw stage, the up-down button and the direction are enumerations. They match the script
// lists TCustomDrawStage, TUDBtnType and TUpDownDirection declared in kTypes11 and kTypes38, so
// they take OrdinalCell.
template <> struct Cell<vcl::TCustomDrawStage> : OrdinalCell<vcl::TCustomDrawStage> {};
template <> struct Cell<vcl::TUDBtnType> : OrdinalCell<vcl::TUDBtnType> {};
template <> struct Cell<vcl::TUpDownDirection> : OrdinalCell<vcl::TUpDownDirection> {};
// TCustomDrawState is a set, declared to scripts as set of TCustomDrawStateE in kTypes11, so it
// takes AggregateCell rather than OrdinalCell.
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
    // This is the script constructor entry, and it only forwards to RuntimeClasses::noFactory
    // under the key "TStatusPanels.Create". kStatusPanelsFactories pairs that same string with
    // makeStatusPanels, so the two strings have to stay identical. The two tree constructors below
    // follow the same pattern.
    RuntimeClasses::noFactory(c, "TStatusPanels.Create");
}
void TTreeNodes_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TTreeNodes.Create");
}
void TTreeNode_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TTreeNode.Create");
}
// Factory for the status-panel collection. Argument 1 is the owning status bar, matching the
// script signature Create( StatusBar : TStatusBar), and the new object comes back as a plain
// rtl::TObject pointer. The two tree factories below have the same shape, with a TTreeView owner
// for the node collection and a TTreeNodes owner for a node.
rtl::TObject* makeStatusPanels(NativeCall& c) {
    return new SPs(objectArg<SB>(c, 1));
}
rtl::TObject* makeTreeNodes(NativeCall& c) {
    return new Ns(objectArg<TV>(c, 1));
}
rtl::TObject* makeTreeNode(NativeCall& c) {
    return new N(objectArg<Ns>(c, 1));
}
// Each factory table holds one entry and becomes the last field of its ClassTable (kTStatusPanels,
// kTTreeNodes, kTTreeNode). The visual controls use winControlFactories<T> instead.
constexpr std::array<FactoryDecl, 1> kStatusPanelsFactories = {
    FactoryDecl{"TStatusPanels.Create", makeStatusPanels}};
constexpr std::array<FactoryDecl, 1> kTreeNodesFactories = {
    FactoryDecl{"TTreeNodes.Create", makeTreeNodes}};
constexpr std::array<FactoryDecl, 1> kTreeNodeFactories = {
    FactoryDecl{"TTreeNode.Create", makeTreeNode}};

// Indexed writes: the value is argument 1, the index argument 2.
void TTreeNode_Item_Write(NativeCall& c) {
    // For the script write Node.Item[3] := Child, argument 1 is Child and argument 2 is 3. So i32
    // reads slot 2 for the index, objectArg reads slot 1 for the value, and then SetItem runs.
    self<N>(c).SetItem(i32(c, 2), objectArg<N>(c, 1));
}
void TStatusPanels_Items_Write(NativeCall& c) {
    // Same argument order as above: the panel from slot 1 goes to SetItems at the index in slot 2.
    // This is the writer of the Items property in kTStatusPanelsMembers, whose reader calls
    // SPs::Items directly.
    self<SPs>(c).SetItems(i32(c, 2), objectArg<SP>(c, 1));
}

// Both overloads of the tree view's selection, dispatched through its class.
void TTreeView_Select(NativeCall& c) {
    // setArg returns the script set as raw bits, and TShiftState::fromBits rebuilds the platform
    // shift state from them before the single-node overload of Select runs.
    self<TV>(c).Select(objectArg<N>(c, 1), vcl::TShiftState::fromBits(setArg(c, 2)));
}
void TTreeView_SelectNodes(NativeCall& c) {
    // The script's open array is first copied into this local vector. The span handed to Select
    // points into that vector, so it is valid only until this wrapper returns, and Select has no
    // lasting storage behind it.
    const std::vector<N*> nodes = objectsArg<N>(c, 1);
    self<TV>(c).Select(std::span<N* const>(nodes));
}

// Both kTMonthCalendarMembers and kTDateTimePickerMembers use this wrapper for BoldDays, so it
// reaches the object as vcl::TCommonCalendar. That way one wrapper serves both script classes.
void TCommonCalendar_BoldDays(NativeCall& c) {
    // intsArg yields the days as int32 values. The second vector converts them element by element
    // to uint32 for the platform call, so 5 stays 5 and a negative value wraps modulo 2^32.
    const std::vector<std::int32_t> given = intsArg(c, 1);
    const std::vector<std::uint32_t> days(given.begin(), given.end());
    // MonthBoldInfo starts at 0 and BoldDays fills it. storeVar then writes it back into the
    // script's var parameter, argument 2, which is the only way the script sees the result.
    std::uint32_t info = 0;
    self<vcl::TCommonCalendar>(c).BoldDays(days, info);
    storeVar<std::uint32_t>(c, 2, info);
}

// OnUserInput names the typed text as 8-bit text for scripts.
using AnsiParseInputEvent = rtl::TEvent<void(rtl::TObject* sender, const std::string& userString,
                                             double& dateAndTime, bool& allowChange)>;
// Reader of OnUserInput. The platform handler takes a QString but the script type takes 8-bit
// text, so the handler is wrapped in a closure that converts the script's text with rtl::fromAnsi
// before calling it. The date and the allow flag are forwarded by reference, so changes the
// handler makes reach the caller.
void TDateTimePicker_OnUserInput_Read(NativeCall& c) {
    // The closure below captures e by value, so the wrapper holds its own copy of the handler read
    // here.
    vcl::TDTParseInputEvent e = self<DP>(c).OnUserInput();
    // An unset platform handler yields an empty script event instead of a closure. A wrapper
    // around an empty e would otherwise test as assigned on the script side.
    if (!e) {
        returnEvent(c, AnsiParseInputEvent{});
        return;
    }
    // The wrapper is constructed with e's code and data pointers, so it carries the same code/data
    // pair as the handler it wraps, not pointers belonging to the closure.
    const void* code = e.code();
    const void* data = e.data();
    returnEvent(c, AnsiParseInputEvent([e](rtl::TObject* sender, const std::string& s, double& v,
                                           bool& allow) { e(sender, rtl::fromAnsi(s), v, allow); },
                                       code, data));
}
// Writer of OnUserInput, the mirror of the reader. The script handler is wrapped so that on each
// call the control's QString is converted with rtl::toAnsi, and the stored platform event keeps
// the script event's code and data pointers.
void TDateTimePicker_OnUserInput_Write(NativeCall& c) {
    // eventArg reads the script handler from argument 1, and the closure below captures that copy
    // by value.
    AnsiParseInputEvent e = eventArg<AnsiParseInputEvent>(c, 1);
    // An empty script event clears the control's handler with an empty TDTParseInputEvent rather
    // than installing a closure around nothing.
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

// Font is declared straight from TControl's Font getter and SetFont setter rather than published
// by name, and every member table that lists Font uses this row. Reads go through owned<> and
// writes through call<>.
#define KS_P_FONT property("Font", "TFont", 0, &owned<&TControl::Font>, &call<&TControl::SetFont>)

// --- tables -----------------------------------------------------------------------------------

const TypeDecl kTypes1[] = {
    {"THitTest", "( htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, "
                 "htOnLabel, htOnRight, htOnStateIcon, htToLeft, htToRight )"},
    {"THitTests", "set of THitTest"},
};
// Tab types. TDrawTabEvent names TTabControl as its Control parameter, so DeclareScriptUnit
// declares this table only after the memberless TTabControl class.
const TypeDecl kTypes3[] = {
    {"TTabChangingEvent", "Procedure ( Sender : TObject; var AllowChange : Boolean)"},
    {"TTabPosition", "( tpTop, tpBottom, tpLeft, tpRight )"},
    {"TTabStyle", "( tsTabs, tsButtons, tsFlatButtons )"},
    {"TDrawTabEvent", "Procedure ( Control : TTabControl; TabIndex : Integer; const Rect : TRect; "
                      "Active : Boolean)"},
    {"TTabGetImageEvent",
     "Procedure ( Sender : TObject; TabIndex : Integer; var ImageIndex : Integer)"},
};
// Status panel enumerations. The Bevel and Style rows of kTStatusPanelBound use them, so they are
// declared before TStatusPanel.
const TypeDecl kTypes8[] = {
    {"TStatusPanelStyle", "( psText, psOwnerDraw )"},
    {"TStatusPanelBevel", "( pbNone, pbLowered, pbRaised )"},
};
// TDrawPanelEvent names both TStatusBar and TStatusPanel. It is therefore declared only after
// TStatusBar has been announced ahead and TStatusPanel and TStatusPanels are declared, and before
// TStatusBar's full table, whose OnDrawPanel row uses it.
const TypeDecl kTypes10[] = {
    {"TDrawPanelEvent",
     "Procedure ( StatusBar : TStatusBar; Panel : TStatusPanel; const Rect : TRect)"},
};
// Custom-draw types used by the tree view's draw events in kTypes18. TCustomDrawStage and the set
// TCustomDrawState are the types given Cell specializations at the top of the file.
const TypeDecl kTypes11[] = {
    {"TCustomDrawTarget", "( dtControl, dtItem, dtSubItem )"},
    {"TCustomDrawStage", "( cdPrePaint, cdPostPaint, cdPreErase, cdPostErase )"},
    {"TCustomDrawStateE", "( cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, "
                          "cdsDefault, cdsHot, cdsMarked, cdsIndeterminate )"},
    {"TCustomDrawState", "set of TCustomDrawStateE"},
};
// Node state and attach modes. TTreeNode.MoveTo and TTreeNodes.AddNode take a TNodeAttachMode, so
// these are declared before either class.
const TypeDecl kTypes15[] = {
    {"TNodeState", "( nsCut, nsDropHilited, nsFocused, nsSelected, nsExpanded )"},
    {"TNodeAttachMode", "( naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert )"},
    {"TAddMode", "( taAddFirst, taAdd, taInsert )"},
};
// Tree view event and sort types. Most take a TTreeView or TTreeNode parameter, so they come after
// the memberless TTreeView declaration and before the full one whose rows use them. The (Sender,
// Node) shape TTVExpandedEvent is reused by OnAddition, OnCollapsed, OnDeletion, OnExpanded,
// OnGetImageIndex and OnGetSelectedIndex in kTTreeViewBound.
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
// Track bar enumerations used by the Orientation, TickMarks, TickStyle and PositionToolTip rows of
// kTTrackBarBound.
const TypeDecl kTypes33[] = {
    {"TTrackBarOrientation", "( trHorizontal, trVertical )"},
    {"TTickMark", "( tmBottomRight, tmTopLeft, tmBoth )"},
    {"TTickStyle", "( tsNone, tsAuto, tsManual )"},
    {"TPositionToolTip", "( ptNone, ptTop, ptLeft, ptBottom, ptRight )"},
};
// Progress bar orientation, declared just before TProgressBar, whose Orientation row uses it.
const TypeDecl kTypes37[] = {{"TProgressBarOrientation", "( pbHorizontal, pbVertical )"}};
// Up-down types. TUDBtnType and TUpDownDirection are the event parameters with OrdinalCell
// specializations above. TUDClickEvent carries the button, and TUDChangingEventEx carries the
// direction along with a SmallInt new value.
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
// Hot key modifier and invalid-key enumerations with their set types, used by the Modifiers and
// InvalidKeys rows of kTHotKeyBound.
const TypeDecl kTypes45[] = {
    {"THKModifier", "( hkShift, hkCtrl, hkAlt, hkExt )"},
    {"THKModifiers", "set of THKModifier"},
    {"THKInvalidKey", "( hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, "
                      "hcShiftCtrlAlt )"},
    {"THKInvalidKeys", "set of THKInvalidKey"},
};
// TCalDayOfWeek types the month calendar's FirstDayOfWeek row. TOnGetMonthInfoEvent types the
// OnGetMonthInfo row bound on TCommonCalendar, whose MonthBoldInfo is a var LongWord.
const TypeDecl kTypes49[] = {
    {"TCalDayOfWeek", "( dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, "
                      "dowSaturday, dowSunday, dowLocaleDefault )"},
    {"TOnGetMonthInfoEvent",
     "Procedure ( Sender : TObject; Month : Longword; var MonthBoldInfo : LongWord)"},
};
// Date-time picker types. TDTParseInputEvent is what scripts see for OnUserInput, and its string
// parameter is the 8-bit text that the AnsiParseInputEvent adapters above convert to and from the
// platform's QString.
const TypeDecl kTypes51[] = {
    {"TDateTimeKind", "( dtkDate, dtkTime )"},
    {"TDTDateMode", "( dmComboBox, dmUpDown )"},
    {"TDTDateFormat", "( dfShort, dfLong )"},
    {"TDTCalAlignment", "( dtaLeft, dtaRight )"},
    {"TDTParseInputEvent", "Procedure ( Sender : TObject; const UserString : string; var "
                           "DateAndTime : TDateTime; var AllowChange : Boolean)"},
};

// Property rows bound once, on the class that introduces them; script
// classes (here and in the later plug-ins) publish them by name.
const MemberDecl kTPageControlBound[] = {
    KS_RW("ActivePageIndex", "Integer", &vcl::TPageControl::ActivePageIndex,
          &vcl::TPageControl::SetActivePageIndex),
    KS_RO("PageCount", "Integer", &vcl::TPageControl::PageCount),
    KS_RO("Pages", "TTabSheet Integer", &vcl::TPageControl::Pages),
    KS_RW("ActivePage", "TTabSheet", &vcl::TPageControl::ActivePage,
          &vcl::TPageControl::SetActivePage),
    rows::kHotTrack<vcl::TPageControl>,
    rows::kImages<vcl::TPageControl>,
    KS_RW("MultiLine", "Boolean", &vcl::TPageControl::MultiLine, &vcl::TPageControl::SetMultiLine),
    KS_RW("OwnerDraw", "Boolean", &vcl::TPageControl::OwnerDraw, &vcl::TPageControl::SetOwnerDraw),
    KS_RW("RaggedRight", "Boolean", &vcl::TPageControl::RaggedRight,
          &vcl::TPageControl::SetRaggedRight),
    KS_RW("ScrollOpposite", "Boolean", &vcl::TPageControl::ScrollOpposite,
          &vcl::TPageControl::SetScrollOpposite),
    KS_RW("Style", "TTabStyle", &vcl::TPageControl::Style, &vcl::TPageControl::SetStyle),
    KS_RW("TabHeight", "Smallint", &vcl::TPageControl::TabHeight, &vcl::TPageControl::SetTabHeight),
    KS_RW("TabIndex", "Integer", &vcl::TPageControl::TabIndex, &vcl::TPageControl::SetTabIndex),
    KS_RW("TabPosition", "TTabPosition", &vcl::TPageControl::TabPosition,
          &vcl::TPageControl::SetTabPosition),
    KS_RW("TabWidth", "Smallint", &vcl::TPageControl::TabWidth, &vcl::TPageControl::SetTabWidth),
    rows::kOnChange<vcl::TPageControl>,
    KS_RW("OnChanging", "TTabChangingEvent", &vcl::TPageControl::OnChanging,
          &vcl::TPageControl::SetOnChanging),
    KS_RW("OnDrawTab", "TDrawTabEvent", &vcl::TPageControl::OnDrawTab,
          &vcl::TPageControl::SetOnDrawTab),
    KS_RW("OnGetImageIndex", "TTabGetImageEvent", &vcl::TPageControl::OnGetImageIndex,
          &vcl::TPageControl::SetOnGetImageIndex),
};
// Tab sheet rows. TabIndex is read-only while PageIndex is writable, and kTTabSheetMembers
// publishes both by name.
const MemberDecl kTTabSheetBound[] = {
    KS_RW("PageControl", "TPageControl", &vcl::TTabSheet::PageControl,
          &vcl::TTabSheet::SetPageControl),
    KS_RO("TabIndex", "Integer", &vcl::TTabSheet::TabIndex),
    KS_RW("Highlighted", "Boolean", &vcl::TTabSheet::Highlighted, &vcl::TTabSheet::SetHighlighted),
    rows::kImageIndex<vcl::TTabSheet>,
    KS_RW("PageIndex", "Integer", &vcl::TTabSheet::PageIndex, &vcl::TTabSheet::SetPageIndex),
    KS_RW("TabVisible", "Boolean", &vcl::TTabSheet::TabVisible, &vcl::TTabSheet::SetTabVisible),
    rows::kOnHide<vcl::TTabSheet>,
    rows::kOnShow<vcl::TTabSheet>,
};
// Status panel rows published by kTStatusPanelMembers. The rows::k* entries are shared row
// templates instantiated for TStatusPanel, alongside the panel-specific Bevel and Style rows.
const MemberDecl kTStatusPanelBound[] = {
    rows::kAlignment<vcl::TStatusPanel>,
    KS_RW("Bevel", "TStatusPanelBevel", &vcl::TStatusPanel::Bevel, &vcl::TStatusPanel::SetBevel),
    rows::kBiDiMode<vcl::TStatusPanel>,
    rows::kParentBiDiMode<vcl::TStatusPanel>,
    KS_RW("Style", "TStatusPanelStyle", &vcl::TStatusPanel::Style, &vcl::TStatusPanel::SetStyle),
    rows::kText<vcl::TStatusPanel>,
    rows::kWidth<vcl::TStatusPanel>,
};
// Panels is a KS_SUB row built from the getter alone, with no setter. Scripts reach the status
// bar's panel collection through it as a TStatusPanels object.
const MemberDecl kTStatusBarBound[] = {
    KS_RW("AutoHint", "Boolean", &vcl::TStatusBar::AutoHint, &vcl::TStatusBar::SetAutoHint),
    KS_SUB("Panels", "TStatusPanels", &vcl::TStatusBar::Panels),
    KS_RW("SimplePanel", "Boolean", &vcl::TStatusBar::SimplePanel,
          &vcl::TStatusBar::SetSimplePanel),
    KS_RW("SimpleText", "WideString", &vcl::TStatusBar::SimpleText,
          &vcl::TStatusBar::SetSimpleText),
    KS_RW("SizeGrip", "Boolean", &vcl::TStatusBar::SizeGrip, &vcl::TStatusBar::SetSizeGrip),
    KS_RW("UseSystemFont", "Boolean", &vcl::TStatusBar::UseSystemFont,
          &vcl::TStatusBar::SetUseSystemFont),
    KS_RW("OnDrawPanel", "TDrawPanelEvent", &vcl::TStatusBar::OnDrawPanel,
          &vcl::TStatusBar::SetOnDrawPanel),
    rows::kOnHint<vcl::TStatusBar>,
};
// Tree node rows. Owner uses KS_SUBRO, while Parent, TreeView, Index, Level, IsVisible, Deleting
// and AbsoluteIndex are plain KS_RO rows without setters. Data travels as an Integer in scripts.
const MemberDecl kTTreeNodeBound[] = {
    KS_RO("AbsoluteIndex", "Integer", &vcl::TTreeNode::AbsoluteIndex),
    rows::kCount<vcl::TTreeNode>,
    KS_RW("Cut", "Boolean", &vcl::TTreeNode::Cut, &vcl::TTreeNode::SetCut),
    KS_RW("Data", "Integer", &vcl::TTreeNode::Data, &vcl::TTreeNode::SetData),
    KS_RO("Deleting", "Boolean", &vcl::TTreeNode::Deleting),
    rows::kDropTarget<vcl::TTreeNode>,
    KS_RW("Expanded", "Boolean", &vcl::TTreeNode::Expanded, &vcl::TTreeNode::SetExpanded),
    KS_RW("Focused", "Boolean", &vcl::TTreeNode::Focused, &vcl::TTreeNode::SetFocused),
    rows::kHandle<vcl::TTreeNode>,
    KS_RW("HasChildren", "Boolean", &vcl::TTreeNode::HasChildren, &vcl::TTreeNode::SetHasChildren),
    rows::kImageIndex<vcl::TTreeNode>,
    KS_RO("Index", "Integer", &vcl::TTreeNode::Index),
    KS_RO("IsVisible", "Boolean", &vcl::TTreeNode::IsVisible),
    KS_RO("Level", "Integer", &vcl::TTreeNode::Level),
    KS_RW("OverlayIndex", "Integer", &vcl::TTreeNode::OverlayIndex,
          &vcl::TTreeNode::SetOverlayIndex),
    KS_SUBRO("Owner", "TTreeNodes", &vcl::TTreeNode::Owner),
    KS_RO("Parent", "TTreeNode", &vcl::TTreeNode::Parent),
    KS_RW("Selected", "Boolean", &vcl::TTreeNode::Selected, &vcl::TTreeNode::SetSelected),
    KS_RW("SelectedIndex", "Integer", &vcl::TTreeNode::SelectedIndex,
          &vcl::TTreeNode::SetSelectedIndex),
    KS_RW("StateIndex", "Integer", &vcl::TTreeNode::StateIndex, &vcl::TTreeNode::SetStateIndex),
    rows::kText<vcl::TTreeNode>,
    KS_RO("TreeView", "TTreeView", &vcl::TTreeNode::TreeView),
};
// Item has no setter in this row. The kTTreeNodes class table also names Item in its fifth field.
const MemberDecl kTTreeNodesBound[] = {
    rows::kCount<vcl::TTreeNodes>,
    rows::kHandle<vcl::TTreeNodes>,
    KS_RO("Item", "TTreeNode Integer", &vcl::TTreeNodes::Item),
    KS_RO("Owner", "TTreeView", &vcl::TTreeNodes::Owner),
};
// Tree view rows. Items is a KS_SUB row that exposes the TTreeNodes collection through its getter.
// Selections takes an Integer index and SelectionCount is a read-only Cardinal.
const MemberDecl kTTreeViewBound[] = {
    KS_RW("DropTarget", "TTreeNode", &vcl::TTreeView::DropTarget, &vcl::TTreeView::SetDropTarget),
    KS_RW("Selected", "TTreeNode", &vcl::TTreeView::Selected, &vcl::TTreeView::SetSelected),
    KS_RW("TopItem", "TTreeNode", &vcl::TTreeView::TopItem, &vcl::TTreeView::SetTopItem),
    KS_RO("SelectionCount", "Cardinal", &vcl::TTreeView::SelectionCount),
    KS_RO("Selections", "TTreeNode Integer", &vcl::TTreeView::Selections),
    KS_RW("AutoExpand", "Boolean", &vcl::TTreeView::AutoExpand, &vcl::TTreeView::SetAutoExpand),
    rows::kBorderStyle<vcl::TTreeView>,
    KS_RW("ChangeDelay", "Integer", &vcl::TTreeView::ChangeDelay, &vcl::TTreeView::SetChangeDelay),
    rows::kHideSelection<vcl::TTreeView>,
    rows::kHotTrack<vcl::TTreeView>,
    rows::kImages<vcl::TTreeView>,
    KS_RW("Indent", "Integer", &vcl::TTreeView::Indent, &vcl::TTreeView::SetIndent),
    KS_SUB("Items", "TTreeNodes", &vcl::TTreeView::Items),
    rows::kMultiSelect<vcl::TTreeView>,
    KS_RW("MultiSelectStyle", "TMultiSelectStyle", &vcl::TTreeView::MultiSelectStyle,
          &vcl::TTreeView::SetMultiSelectStyle),
    rows::kReadOnly<vcl::TTreeView>,
    KS_RW("RightClickSelect", "Boolean", &vcl::TTreeView::RightClickSelect,
          &vcl::TTreeView::SetRightClickSelect),
    KS_RW("RowSelect", "Boolean", &vcl::TTreeView::RowSelect, &vcl::TTreeView::SetRowSelect),
    rows::kShowButtons<vcl::TTreeView>,
    KS_RW("ShowLines", "Boolean", &vcl::TTreeView::ShowLines, &vcl::TTreeView::SetShowLines),
    KS_RW("ShowRoot", "Boolean", &vcl::TTreeView::ShowRoot, &vcl::TTreeView::SetShowRoot),
    KS_RW("SortType", "TSortType", &vcl::TTreeView::SortType, &vcl::TTreeView::SetSortType),
    KS_RW("StateImages", "TCustomImageList", &vcl::TTreeView::StateImages,
          &vcl::TTreeView::SetStateImages),
    KS_RW("ToolTips", "Boolean", &vcl::TTreeView::ToolTips, &vcl::TTreeView::SetToolTips),
    KS_RW("OnAddition", "TTVExpandedEvent", &vcl::TTreeView::OnAddition,
          &vcl::TTreeView::SetOnAddition),
    KS_RW("OnAdvancedCustomDraw", "TTVAdvancedCustomDrawEvent",
          &vcl::TTreeView::OnAdvancedCustomDraw, &vcl::TTreeView::SetOnAdvancedCustomDraw),
    KS_RW("OnAdvancedCustomDrawItem", "TTVAdvancedCustomDrawItemEvent",
          &vcl::TTreeView::OnAdvancedCustomDrawItem, &vcl::TTreeView::SetOnAdvancedCustomDrawItem),
    KS_RW("OnChange", "TTVChangedEvent", &vcl::TTreeView::OnChange, &vcl::TTreeView::SetOnChange),
    KS_RW("OnChanging", "TTVChangingEvent", &vcl::TTreeView::OnChanging,
          &vcl::TTreeView::SetOnChanging),
    KS_RW("OnCollapsed", "TTVExpandedEvent", &vcl::TTreeView::OnCollapsed,
          &vcl::TTreeView::SetOnCollapsed),
    KS_RW("OnCollapsing", "TTVCollapsingEvent", &vcl::TTreeView::OnCollapsing,
          &vcl::TTreeView::SetOnCollapsing),
    KS_RW("OnCompare", "TTVCompareEvent", &vcl::TTreeView::OnCompare,
          &vcl::TTreeView::SetOnCompare),
    KS_RW("OnCustomDraw", "TTVCustomDrawEvent", &vcl::TTreeView::OnCustomDraw,
          &vcl::TTreeView::SetOnCustomDraw),
    KS_RW("OnCustomDrawItem", "TTVCustomDrawItemEvent", &vcl::TTreeView::OnCustomDrawItem,
          &vcl::TTreeView::SetOnCustomDrawItem),
    KS_RW("OnDeletion", "TTVExpandedEvent", &vcl::TTreeView::OnDeletion,
          &vcl::TTreeView::SetOnDeletion),
    KS_RW("OnEditing", "TTVEditingEvent", &vcl::TTreeView::OnEditing,
          &vcl::TTreeView::SetOnEditing),
    KS_RW("OnEdited", "TTVEditedEvent", &vcl::TTreeView::OnEdited, &vcl::TTreeView::SetOnEdited),
    KS_RW("OnExpanding", "TTVExpandingEvent", &vcl::TTreeView::OnExpanding,
          &vcl::TTreeView::SetOnExpanding),
    KS_RW("OnExpanded", "TTVExpandedEvent", &vcl::TTreeView::OnExpanded,
          &vcl::TTreeView::SetOnExpanded),
    KS_RW("OnGetImageIndex", "TTVExpandedEvent", &vcl::TTreeView::OnGetImageIndex,
          &vcl::TTreeView::SetOnGetImageIndex),
    KS_RW("OnGetSelectedIndex", "TTVExpandedEvent", &vcl::TTreeView::OnGetSelectedIndex,
          &vcl::TTreeView::SetOnGetSelectedIndex),
};
// Track bar rows. Max, Min, PageSize, Position and SelStart come from shared rows::k* templates,
// and the rest are specific to TTrackBar.
const MemberDecl kTTrackBarBound[] = {
    KS_RW("Frequency", "Integer", &vcl::TTrackBar::Frequency, &vcl::TTrackBar::SetFrequency),
    KS_RW("LineSize", "Integer", &vcl::TTrackBar::LineSize, &vcl::TTrackBar::SetLineSize),
    rows::kMax<vcl::TTrackBar>,
    rows::kMin<vcl::TTrackBar>,
    KS_RW("Orientation", "TTrackBarOrientation", &vcl::TTrackBar::Orientation,
          &vcl::TTrackBar::SetOrientation),
    rows::kPageSize<vcl::TTrackBar>,
    rows::kPosition<vcl::TTrackBar>,
    KS_RW("PositionToolTip", "TPositionToolTip", &vcl::TTrackBar::PositionToolTip,
          &vcl::TTrackBar::SetPositionToolTip),
    KS_RW("SelEnd", "Integer", &vcl::TTrackBar::SelEnd, &vcl::TTrackBar::SetSelEnd),
    rows::kSelStart<vcl::TTrackBar>,
    KS_RW("ShowSelRange", "Boolean", &vcl::TTrackBar::ShowSelRange,
          &vcl::TTrackBar::SetShowSelRange),
    KS_RW("SliderVisible", "Boolean", &vcl::TTrackBar::SliderVisible,
          &vcl::TTrackBar::SetSliderVisible),
    KS_RW("ThumbLength", "Integer", &vcl::TTrackBar::ThumbLength, &vcl::TTrackBar::SetThumbLength),
    KS_RW("TickMarks", "TTickMark", &vcl::TTrackBar::TickMarks, &vcl::TTrackBar::SetTickMarks),
    KS_RW("TickStyle", "TTickStyle", &vcl::TTrackBar::TickStyle, &vcl::TTrackBar::SetTickStyle),
    rows::kOnChange<vcl::TTrackBar>,
};
// Progress bar rows. TabOrder is not among them; kTProgressBarMembers declares it directly as
// read-only.
const MemberDecl kTProgressBarBound[] = {
    rows::kMax<vcl::TProgressBar>,
    rows::kMin<vcl::TProgressBar>,
    KS_RW("Orientation", "TProgressBarOrientation", &vcl::TProgressBar::Orientation,
          &vcl::TProgressBar::SetOrientation),
    rows::kPosition<vcl::TProgressBar>,
    rows::kSmooth<vcl::TProgressBar>,
    KS_RW("Step", "Integer", &vcl::TProgressBar::Step, &vcl::TProgressBar::SetStep),
};
// Up-down rows. Max, Min and Position are typed SmallInt and written out here rather than taken
// from the shared rows::kMax/kMin/kPosition templates. The script name OnClick maps to the
// platform's OnUDClick and SetOnUDClick.
const MemberDecl kTUpDownBound[] = {
    KS_RW("AlignButton", "TUDAlignButton", &vcl::TUpDown::AlignButton,
          &vcl::TUpDown::SetAlignButton),
    KS_RW("ArrowKeys", "Boolean", &vcl::TUpDown::ArrowKeys, &vcl::TUpDown::SetArrowKeys),
    KS_RW("Associate", "TWinControl", &vcl::TUpDown::Associate, &vcl::TUpDown::SetAssociate),
    KS_RW("Increment", "Integer", &vcl::TUpDown::Increment, &vcl::TUpDown::SetIncrement),
    KS_RW("Max", "SmallInt", &vcl::TUpDown::Max, &vcl::TUpDown::SetMax),
    KS_RW("Min", "SmallInt", &vcl::TUpDown::Min, &vcl::TUpDown::SetMin),
    KS_RW("Orientation", "TUDOrientation", &vcl::TUpDown::Orientation,
          &vcl::TUpDown::SetOrientation),
    KS_RW("Position", "SmallInt", &vcl::TUpDown::Position, &vcl::TUpDown::SetPosition),
    KS_RW("Thousands", "Boolean", &vcl::TUpDown::Thousands, &vcl::TUpDown::SetThousands),
    KS_RW("Wrap", "Boolean", &vcl::TUpDown::Wrap, &vcl::TUpDown::SetWrap),
    KS_RW("OnChanging", "TUDChangingEvent", &vcl::TUpDown::OnChanging,
          &vcl::TUpDown::SetOnChanging),
    KS_RW("OnChangingEx", "TUDChangingEventEx", &vcl::TUpDown::OnChangingEx,
          &vcl::TUpDown::SetOnChangingEx),
    KS_RW("OnClick", "TUDClickEvent", &vcl::TUpDown::OnUDClick, &vcl::TUpDown::SetOnUDClick),
};
// Hot key rows. HotKey is typed TShortCut, and Modifiers and InvalidKeys use the set types from
// kTypes45.
const MemberDecl kTHotKeyBound[] = {
    KS_RW("HotKey", "TShortCut", &vcl::THotKey::HotKey, &vcl::THotKey::SetHotKey),
    KS_RW("InvalidKeys", "THKInvalidKeys", &vcl::THotKey::InvalidKeys,
          &vcl::THotKey::SetInvalidKeys),
    KS_RW("Modifiers", "THKModifiers", &vcl::THotKey::Modifiers, &vcl::THotKey::SetModifiers),
    rows::kOnChange<vcl::THotKey>,
};
// Calendar colour rows. Scripts reach them through the CalColors sub-object row of
// kTCommonCalendarBound.
const MemberDecl kTMonthCalColorsBound[] = {
    KS_RW("BackColor", "TColor", &vcl::TMonthCalColors::BackColor,
          &vcl::TMonthCalColors::SetBackColor),
    KS_RW("TextColor", "TColor", &vcl::TMonthCalColors::TextColor,
          &vcl::TMonthCalColors::SetTextColor),
    KS_RW("TitleBackColor", "TColor", &vcl::TMonthCalColors::TitleBackColor,
          &vcl::TMonthCalColors::SetTitleBackColor),
    KS_RW("TitleTextColor", "TColor", &vcl::TMonthCalColors::TitleTextColor,
          &vcl::TMonthCalColors::SetTitleTextColor),
    KS_RW("MonthBackColor", "TColor", &vcl::TMonthCalColors::MonthBackColor,
          &vcl::TMonthCalColors::SetMonthBackColor),
    KS_RW("TrailingTextColor", "TColor", &vcl::TMonthCalColors::TrailingTextColor,
          &vcl::TMonthCalColors::SetTrailingTextColor),
};
// These rows are bound on TCommonCalendar, the class that introduces them, and serve both
// TMonthCalendar and TDateTimePicker. Both member tables publish CalColors, Date, MaxDate,
// MinDate, ImeMode and ImeName by name. OnGetMonthInfo is published only by the month calendar,
// and OnChange only by the date-time picker.
const MemberDecl kTCommonCalendarBound[] = {
    KS_SUB("CalColors", "TMonthCalColors", &vcl::TCommonCalendar::CalColors),
    KS_RW("Date", "TDate", &vcl::TCommonCalendar::Date, &vcl::TCommonCalendar::SetDate),
    rows::kImeMode<vcl::TCommonCalendar>,
    rows::kImeName<vcl::TCommonCalendar>,
    KS_RW("MaxDate", "TDate", &vcl::TCommonCalendar::MaxDate, &vcl::TCommonCalendar::SetMaxDate),
    KS_RW("MinDate", "TDate", &vcl::TCommonCalendar::MinDate, &vcl::TCommonCalendar::SetMinDate),
    KS_RW("OnGetMonthInfo", "TOnGetMonthInfoEvent", &vcl::TCommonCalendar::OnGetMonthInfo,
          &vcl::TCommonCalendar::SetOnGetMonthInfo),
    rows::kOnChange<vcl::TCommonCalendar>,
};
// Rows only the month calendar has. FirstDayOfWeek uses TCalDayOfWeek from kTypes49.
const MemberDecl kTMonthCalendarBound[] = {
    KS_RW("EndDate", "TDate", &vcl::TMonthCalendar::EndDate, &vcl::TMonthCalendar::SetEndDate),
    KS_RW("FirstDayOfWeek", "TCalDayOfWeek", &vcl::TMonthCalendar::FirstDayOfWeek,
          &vcl::TMonthCalendar::SetFirstDayOfWeek),
    KS_RW("MaxSelectRange", "Integer", &vcl::TMonthCalendar::MaxSelectRange,
          &vcl::TMonthCalendar::SetMaxSelectRange),
    rows::kMultiSelect<vcl::TMonthCalendar>,
    KS_RW("ShowToday", "Boolean", &vcl::TMonthCalendar::ShowToday,
          &vcl::TMonthCalendar::SetShowToday),
    KS_RW("ShowTodayCircle", "Boolean", &vcl::TMonthCalendar::ShowTodayCircle,
          &vcl::TMonthCalendar::SetShowTodayCircle),
    KS_RW("WeekNumbers", "Boolean", &vcl::TMonthCalendar::WeekNumbers,
          &vcl::TMonthCalendar::SetWeekNumbers),
};
// Date-time picker rows. OnUserInput is not among them because it needs the 8-bit conversion
// wrappers, so it is declared as a property in kTDateTimePickerMembers. DroppedDown is read-only.
const MemberDecl kTDateTimePickerBound[] = {
    KS_RW("CalAlignment", "TDTCalAlignment", &vcl::TDateTimePicker::CalAlignment,
          &vcl::TDateTimePicker::SetCalAlignment),
    rows::kChecked<vcl::TDateTimePicker>,
    KS_RW("DateFormat", "TDTDateFormat", &vcl::TDateTimePicker::DateFormat,
          &vcl::TDateTimePicker::SetDateFormat),
    KS_RW("DateMode", "TDTDateMode", &vcl::TDateTimePicker::DateMode,
          &vcl::TDateTimePicker::SetDateMode),
    KS_RW("DateTime", "TDateTime", &vcl::TDateTimePicker::DateTime,
          &vcl::TDateTimePicker::SetDateTime),
    KS_RO("DroppedDown", "Boolean", &vcl::TDateTimePicker::DroppedDown),
    KS_RWA("Format", "String", &vcl::TDateTimePicker::Format, &vcl::TDateTimePicker::SetFormat),
    KS_RW("Kind", "TDateTimeKind", &vcl::TDateTimePicker::Kind, &vcl::TDateTimePicker::SetKind),
    KS_RW("ParseInput", "Boolean", &vcl::TDateTimePicker::ParseInput,
          &vcl::TDateTimePicker::SetParseInput),
    KS_RW("ShowCheckbox", "Boolean", &vcl::TDateTimePicker::ShowCheckbox,
          &vcl::TDateTimePicker::SetShowCheckbox),
    KS_RW("Time", "TTime", &vcl::TDateTimePicker::Time, &vcl::TDateTimePicker::SetTime),
    rows::kOnCloseUp<vcl::TDateTimePicker>,
    rows::kOnDropDown<vcl::TDateTimePicker>,
};
// Pairs each platform class info with the rows that class introduces, and comCtrlsBindings returns
// this array. It has fifteen entries. TStatusPanels has none, because its Items property is
// declared directly in its member table.
const MemberBindings kBound[] = {
    {&vcl::TPageControl::staticClassInfo, kTPageControlBound},
    {&vcl::TTabSheet::staticClassInfo, kTTabSheetBound},
    {&vcl::TStatusPanel::staticClassInfo, kTStatusPanelBound},
    {&vcl::TStatusBar::staticClassInfo, kTStatusBarBound},
    {&vcl::TTreeNode::staticClassInfo, kTTreeNodeBound},
    {&vcl::TTreeNodes::staticClassInfo, kTTreeNodesBound},
    {&vcl::TTreeView::staticClassInfo, kTTreeViewBound},
    {&vcl::TTrackBar::staticClassInfo, kTTrackBarBound},
    {&vcl::TProgressBar::staticClassInfo, kTProgressBarBound},
    {&vcl::TUpDown::staticClassInfo, kTUpDownBound},
    {&vcl::THotKey::staticClassInfo, kTHotKeyBound},
    {&vcl::TMonthCalColors::staticClassInfo, kTMonthCalColorsBound},
    {&vcl::TCommonCalendar::staticClassInfo, kTCommonCalendarBound},
    {&vcl::TMonthCalendar::staticClassInfo, kTMonthCalendarBound},
    {&vcl::TDateTimePicker::staticClassInfo, kTDateTimePickerBound},
};

// Script members of TPageControl. KS_M rows give a Pascal signature and the member pointer that
// implements it. KS_PUB rows publish a bound property by name, so each string has to equal the
// row's name exactly. Font uses KS_P_FONT.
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
    KS_PUB("ActivePageIndex"),
    KS_PUB("PageCount"),
    KS_PUB("Pages"),
    KS_PUB("ActivePage"),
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
    KS_PUB("HotTrack"),
    KS_PUB("Images"),
    KS_PUB("MultiLine"),
    KS_PUB("OwnerDraw"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("RaggedRight"),
    KS_PUB("ScrollOpposite"),
    KS_PUB("ShowHint"),
    KS_PUB("Style"),
    KS_PUB("TabHeight"),
    KS_PUB("TabIndex"),
    KS_PUB("TabOrder"),
    KS_PUB("TabPosition"),
    KS_PUB("TabStop"),
    KS_PUB("TabWidth"),
    KS_PUB("Visible"),
    KS_PUB("OnChange"),
    KS_PUB("OnChanging"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnDrawTab"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnGetImageIndex"),
    KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnResize"),
    KS_PUB("OnStartDrag"),
};

// Tab sheet members are published properties and events only, with no methods of its own.
const MemberDecl kTTabSheetMembers[] = {
    KS_PUB("PageControl"),     KS_PUB("TabIndex"),
    KS_PUB("BorderWidth"),     KS_PUB("Caption"),
    KS_PUB("Constraints"),     KS_PUB("DragMode"),
    KS_PUB("Enabled"),         KS_P_FONT,
    KS_PUB("Highlighted"),     KS_PUB("Hint"),
    KS_PUB("ImageIndex"),      KS_PUB("PageIndex"),
    KS_PUB("ParentFont"),      KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),       KS_PUB("ShowHint"),
    KS_PUB("TabVisible"),      KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),      KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),       KS_PUB("OnEnter"),
    KS_PUB("OnExit"),          KS_PUB("OnHide"),
    KS_PUB("OnMouseActivate"), KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseEnter"),    KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),     KS_PUB("OnMouseUp"),
    KS_PUB("OnResize"),        KS_PUB("OnShow"),
    KS_PUB("OnStartDrag"),
};

// Status panel members: three methods on TStatusPanel itself, then the rows of kTStatusPanelBound
// published by name.
const MemberDecl kTStatusPanelMembers[] = {
    KS_M("Procedure ParentBiDiModeChanged", &SP::ParentBiDiModeChanged),
    KS_M("Function UseRightToLeftAlignment : Boolean", &SP::UseRightToLeftAlignment),
    KS_M("Function UseRightToLeftReading : Boolean", &SP::UseRightToLeftReading),
    KS_PUB("Alignment"),
    KS_PUB("Bevel"),
    KS_PUB("BiDiMode"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("Style"),
    KS_PUB("Text"),
    KS_PUB("Width"),
};

// The collection's Create goes through TStatusPanels_Create. Items is declared here as an indexed
// property that reads through SPs::Items and writes through TStatusPanels_Items_Write, using the
// value-then-index argument order.
const MemberDecl kTStatusPanelsMembers[] = {
    method("Constructor Create( StatusBar : TStatusBar)", TStatusPanels_Create),
    KS_M("Function Add : TStatusPanel", &SPs::Add),
    KS_M("Function AddItem( Item : TStatusPanel; Index : Integer) : TStatusPanel", &SPs::AddItem),
    KS_M("Function Insert( Index : Integer) : TStatusPanel", &SPs::Insert),
    property("Items", "TStatusPanel Integer", 0, &call<&SPs::Items>, TStatusPanels_Items_Write),
};

// Status bar members are published rows only. Panels leads to the TStatusPanels sub-object.
const MemberDecl kTStatusBarMembers[] = {
    KS_PUB("Canvas"),         KS_PUB("Action"),
    KS_PUB("Align"),          KS_PUB("Anchors"),
    KS_PUB("AutoHint"),       KS_PUB("BiDiMode"),
    KS_PUB("BorderWidth"),    KS_PUB("Color"),
    KS_PUB("Constraints"),    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),       KS_PUB("DragMode"),
    KS_PUB("Enabled"),        KS_P_FONT,
    KS_PUB("Hint"),           KS_PUB("Panels"),
    KS_PUB("ParentBiDiMode"), KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),     KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),      KS_PUB("ShowHint"),
    KS_PUB("SimplePanel"),    KS_PUB("SimpleText"),
    KS_PUB("SizeGrip"),       KS_PUB("UseSystemFont"),
    KS_PUB("Visible"),        KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"), KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),     KS_PUB("OnDragOver"),
    KS_PUB("OnDrawPanel"),    KS_PUB("OnEndDrag"),
    KS_PUB("OnHint"),         KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),   KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),      KS_PUB("OnResize"),
    KS_PUB("OnStartDrag"),
};

// Tree node members. Create goes through TTreeNode_Create, and Item is declared here with its own
// reader and the TTreeNode_Item_Write writer. The other properties are the rows of kTTreeNodeBound
// published by name.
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
    KS_PUB("AbsoluteIndex"),
    KS_M("Function IsFirstNode : Boolean", &N::IsFirstNode),
    KS_PUB("Count"),
    KS_PUB("Cut"),
    KS_PUB("Data"),
    KS_PUB("Deleting"),
    KS_PUB("DropTarget"),
    KS_PUB("Expanded"),
    KS_PUB("Focused"),
    KS_PUB("Handle"),
    KS_PUB("HasChildren"),
    KS_PUB("ImageIndex"),
    KS_PUB("Index"),
    KS_PUB("IsVisible"),
    property("Item", "TTreeNode Integer", 0, &call<&N::Item>, TTreeNode_Item_Write),
    property("ItemId", "HTreeItem", 1, nullptr, nullptr),
    KS_PUB("Level"),
    KS_PUB("OverlayIndex"),
    KS_PUB("Owner"),
    KS_PUB("Parent"),
    KS_PUB("Selected"),
    KS_PUB("SelectedIndex"),
    KS_PUB("StateIndex"),
    KS_PUB("Text"),
    KS_PUB("TreeView"),
};

// Tree node collection members. The Add and Insert families take the sibling or parent node first
// and the WideString text after it. AddNode also takes a relative node and a TNodeAttachMode from
// kTypes15.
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
    KS_PUB("Count"),
    KS_PUB("Handle"),
    KS_PUB("Item"),
    KS_PUB("Owner"),
};

// Tree view members. Select and SelectNodes go through the hand-written wrappers above because
// both reach overloads of TV::Select. The other methods bind member pointers directly.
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
    KS_PUB("DropTarget"),
    KS_PUB("Selected"),
    KS_PUB("TopItem"),
    KS_PUB("SelectionCount"),
    KS_PUB("Selections"),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoExpand"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderStyle"),
    KS_PUB("BorderWidth"),
    KS_PUB("ChangeDelay"),
    KS_PUB("Color"),
    KS_PUB("Ctl3D"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_PUB("HideSelection"),
    KS_PUB("Hint"),
    KS_PUB("HotTrack"),
    KS_PUB("Images"),
    KS_PUB("Indent"),
    KS_PUB("Items"),
    KS_PUB("MultiSelect"),
    KS_PUB("MultiSelectStyle"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ReadOnly"),
    KS_PUB("RightClickSelect"),
    KS_PUB("RowSelect"),
    KS_PUB("ShowButtons"),
    KS_PUB("ShowHint"),
    KS_PUB("ShowLines"),
    KS_PUB("ShowRoot"),
    KS_PUB("SortType"),
    KS_PUB("StateImages"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("ToolTips"),
    KS_PUB("Visible"),
    KS_PUB("OnAddition"),
    KS_PUB("OnAdvancedCustomDraw"),
    KS_PUB("OnAdvancedCustomDrawItem"),
    KS_PUB("OnChange"),
    KS_PUB("OnChanging"),
    KS_PUB("OnClick"),
    KS_PUB("OnCollapsed"),
    KS_PUB("OnCollapsing"),
    KS_PUB("OnCompare"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnCustomDraw"),
    KS_PUB("OnCustomDrawItem"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDeletion"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEditing"),
    KS_PUB("OnEdited"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnExpanding"),
    KS_PUB("OnExpanded"),
    KS_PUB("OnGetImageIndex"),
    KS_PUB("OnGetSelectedIndex"),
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

// Track bar members. SetTick is the only method, and the rest are published rows.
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
    KS_PUB("Frequency"),
    KS_PUB("Hint"),
    KS_PUB("LineSize"),
    KS_PUB("Max"),
    KS_PUB("Min"),
    KS_PUB("Orientation"),
    KS_PUB("PageSize"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("Position"),
    KS_PUB("PositionToolTip"),
    KS_PUB("SelEnd"),
    KS_PUB("SelStart"),
    KS_PUB("ShowHint"),
    KS_PUB("ShowSelRange"),
    KS_PUB("SliderVisible"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("ThumbLength"),
    KS_PUB("TickMarks"),
    KS_PUB("TickStyle"),
    KS_PUB("Visible"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnChange"),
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

// Progress bar members. TabOrder is declared here read-only from PB::TabOrder with type TTabOrder
// rather than published by name, so scripts get a getter without a setter on this class.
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
    KS_PUB("Max"),
    KS_PUB("Min"),
    KS_PUB("Orientation"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("Position"),
    KS_PUB("ShowHint"),
    KS_PUB("Smooth"),
    KS_PUB("Step"),
    KS_RO("TabOrder", "TTabOrder", &PB::TabOrder),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
};

// Up-down members are published rows only. OnClick is the row bound to OnUDClick.
const MemberDecl kTUpDownMembers[] = {
    KS_PUB("AlignButton"),  KS_PUB("Anchors"),      KS_PUB("ArrowKeys"),
    KS_PUB("Associate"),    KS_PUB("Constraints"),  KS_PUB("Enabled"),
    KS_PUB("Hint"),         KS_PUB("Increment"),    KS_PUB("Max"),
    KS_PUB("Min"),          KS_PUB("Orientation"),  KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),    KS_PUB("Position"),     KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),     KS_PUB("TabStop"),      KS_PUB("Thousands"),
    KS_PUB("Visible"),      KS_PUB("Wrap"),         KS_PUB("OnChanging"),
    KS_PUB("OnChangingEx"), KS_PUB("OnClick"),      KS_PUB("OnContextPopup"),
    KS_PUB("OnEnter"),      KS_PUB("OnExit"),       KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),  KS_PUB("OnMouseEnter"), KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),  KS_PUB("OnMouseUp"),
};

// Hot key members. Hint uses the rows::kHintAnsi<HK> row rather than a published Hint.
const MemberDecl kTHotKeyMembers[] = {
    KS_PUB("Anchors"),        KS_PUB("AutoSize"),       KS_PUB("BiDiMode"),
    KS_PUB("Constraints"),    KS_PUB("Enabled"),        rows::kHintAnsi<HK>,
    KS_PUB("HotKey"),         KS_PUB("InvalidKeys"),    KS_PUB("Modifiers"),
    KS_PUB("ParentBiDiMode"), KS_PUB("ParentShowHint"), KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),       KS_PUB("TabOrder"),       KS_PUB("TabStop"),
    KS_PUB("Visible"),        KS_PUB("OnChange"),       KS_PUB("OnContextPopup"),
    KS_PUB("OnEnter"),        KS_PUB("OnExit"),         KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),    KS_PUB("OnMouseEnter"),   KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),    KS_PUB("OnMouseUp"),
};

// All six colour rows of kTMonthCalColorsBound, published in the same order.
const MemberDecl kTMonthCalColorsMembers[] = {
    KS_PUB("BackColor"),      KS_PUB("TextColor"),      KS_PUB("TitleBackColor"),
    KS_PUB("TitleTextColor"), KS_PUB("MonthBackColor"), KS_PUB("TrailingTextColor"),
};

// Month calendar members. BoldDays is declared with a Days open array and a var result and handled
// by TCommonCalendar_BoldDays. The other entries publish rows by name or use KS_P_FONT.
const MemberDecl kTMonthCalendarMembers[] = {
    method("Procedure BoldDays( Days : array of LongWord; var MonthBoldInfo : LongWord)",
           TCommonCalendar_BoldDays),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderWidth"),
    KS_PUB("CalColors"),
    KS_PUB("Constraints"),
    KS_PUB("Date"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("EndDate"),
    KS_PUB("FirstDayOfWeek"),
    KS_P_FONT,
    KS_PUB("Hint"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_PUB("MaxDate"),
    KS_PUB("MaxSelectRange"),
    KS_PUB("MinDate"),
    KS_PUB("MultiSelect"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("ShowToday"),
    KS_PUB("ShowTodayCircle"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_PUB("WeekNumbers"),
    KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnGetMonthInfo"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseEnter"),
    KS_PUB("OnMouseLeave"),
    KS_PUB("OnStartDrag"),
};

// Date-time picker members. It shares TCommonCalendar_BoldDays with the month calendar.
// OnUserInput, the last entry, uses the reader and writer wrappers that convert between 8-bit
// script text and QString.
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
    KS_PUB("CalAlignment"),
    KS_PUB("CalColors"),
    KS_PUB("Checked"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Date"),
    KS_PUB("DateFormat"),
    KS_PUB("DateMode"),
    KS_PUB("DateTime"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("DroppedDown"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_PUB("Format"),
    KS_PUB("ImeMode"),
    KS_PUB("ImeName"),
    KS_PUB("Kind"),
    KS_PUB("MaxDate"),
    KS_PUB("MinDate"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("ParseInput"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowCheckbox"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Time"),
    KS_PUB("Visible"),
    KS_PUB("OnClick"),
    KS_PUB("OnCloseUp"),
    KS_PUB("OnChange"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnDropDown"),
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

// Adapter that gives each ClassTable a function returning T::staticClassInfo(), with one
// instantiation per class named in the tables below.
template <class T> const rtl::ClassInfo& info() {
    return T::staticClassInfo();
}

// Class names without members: TTabControl types OnDrawTab's Control and is
// never bound; TCommonCalendar runs as the platform's class.
const ClassTable kTTabControl = {"TTabControl", "TObject", &info<rtl::TObject>, {}, nullptr, {}};
// TCommonCalendar has no members of its own here. Its rows in kBound are published through the two
// calendar controls, and unlike TTabControl it is passed to BindScriptUnit.
const ClassTable kTCommonCalendar = {"TCommonCalendar", "TObject", &info<vcl::TCommonCalendar>, {},
                                     nullptr,           {}};
// Controls pass winControlFactories<T> as their factories, while TStatusPanel and TMonthCalColors
// pass an empty list.
const ClassTable kTTabSheet = {"TTabSheet",       "TWinControl", &info<TS>,
                               kTTabSheetMembers, nullptr,       winControlFactories<TS>};
const ClassTable kTPageControl = {"TPageControl",       "TWinControl", &info<PC>,
                                  kTPageControlMembers, nullptr,       winControlFactories<PC>};
const ClassTable kTStatusPanel = {"TStatusPanel",       "TCollectionItem", &info<SP>,
                                  kTStatusPanelMembers, nullptr,           {}};
// The fifth field holds Items for the panel collection and Item for the two tree node classes;
// every other table leaves it null.
const ClassTable kTStatusPanels = {"TStatusPanels",       "TCollection", &info<SPs>,
                                   kTStatusPanelsMembers, "Items",       kStatusPanelsFactories};
const ClassTable kTStatusBar = {"TStatusBar",       "TWinControl", &info<SB>,
                                kTStatusBarMembers, nullptr,       winControlFactories<SB>};
// In scripts the tree node and the node collection derive from TPersistent, and they are built
// through the single-entry factory tables near the top.
const ClassTable kTTreeNode = {"TTreeNode",       "TPersistent", &info<N>,
                               kTTreeNodeMembers, "Item",        kTreeNodeFactories};
const ClassTable kTTreeNodes = {"TTreeNodes",       "TPersistent", &info<Ns>,
                                kTTreeNodesMembers, "Item",        kTreeNodesFactories};
// The tree view is declared before the types its members name, its members after them.
const ClassTable kTTreeViewClass = {"TTreeView", "TWinControl", &info<TV>,
                                    {},          nullptr,       winControlFactories<TV>};
// The full TTreeView, under the same script name as kTTreeViewClass. Only this one is passed to
// BindScriptUnit.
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
// The date-time picker is the last class declared, after kTypes51, which provides the
// TDTParseInputEvent that its OnUserInput property names.
const ClassTable kTDateTimePicker = {"TDateTimePicker", "TWinControl",
                                     &info<DP>,         kTDateTimePickerMembers,
                                     nullptr,           winControlFactories<DP>};

} // namespace

// Declares the unit for the compiler, and the order matters. Each type string or class has to be
// declared before any later signature names it, and declareClassAhead announces a class name that
// an earlier declaration refers to before its full table is declared.
void TPSImport_ComCtrls::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes1);
    // TTabControl is declared here so that TDrawTabEvent in kTypes3 can name it.
    DeclareScriptClass(c, kTTabControl);
    declareTypes(c, kTypes3);
    // TTabSheet's PageControl property names TPageControl, which is fully declared right after it.
    declareClassAhead(c, "TPageControl");
    DeclareScriptClass(c, kTTabSheet);
    DeclareScriptClass(c, kTPageControl);
    declareTypes(c, kTypes8);
    // TStatusPanels.Create takes a TStatusBar, so the bar's name is announced before the panel
    // classes.
    declareClassAhead(c, "TStatusBar");
    DeclareScriptClass(c, kTStatusPanel);
    DeclareScriptClass(c, kTStatusPanels);
    // TDrawPanelEvent needs TStatusPanel, so kTypes10 follows the panel classes and comes before
    // TStatusBar, whose OnDrawPanel row uses it.
    declareTypes(c, kTypes10);
    DeclareScriptClass(c, kTStatusBar);
    declareTypes(c, kTypes11);
    // TTreeNode refers to TTreeView and TTreeNodes through its TreeView, Owner and Create members,
    // and TTreeNodes refers to TTreeView, so both names are announced first.
    declareClassAhead(c, "TTreeView");
    declareClassAhead(c, "TTreeNodes");
    declareTypes(c, kTypes15);
    DeclareScriptClass(c, kTTreeNode);
    DeclareScriptClass(c, kTTreeNodes);
    // The memberless TTreeView comes before kTypes18, whose events take Sender : TTreeView. The
    // full table declared after those types uses them in its rows.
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
    // TCommonCalendar and TMonthCalColors are declared before kTypes49 and the two calendar
    // controls that publish their rows.
    DeclareScriptClass(c, kTCommonCalendar);
    DeclareScriptClass(c, kTMonthCalColors);
    // TCalDayOfWeek has to exist before TMonthCalendar's FirstDayOfWeek row.
    declareTypes(c, kTypes49);
    DeclareScriptClass(c, kTMonthCalendar);
    declareTypes(c, kTypes51);
    DeclareScriptClass(c, kTDateTimePicker);
}

// Attaches native code to sixteen of the eighteen tables DeclareScriptUnit declares. TTabControl
// and the memberless kTTreeViewClass are not bound; kTTreeView is bound under the TTreeView name
// instead.
void TPSImport_ComCtrls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k :
         {&kTPageControl, &kTTabSheet, &kTStatusPanel, &kTStatusPanels, &kTStatusBar, &kTTreeView,
          &kTTreeNodes, &kTTreeNode, &kTTrackBar, &kTProgressBar, &kTUpDown, &kTHotKey,
          &kTCommonCalendar, &kTMonthCalColors, &kTMonthCalendar, &kTDateTimePicker})
        BindScriptClass(exec, *k);
}

// kBound has static storage duration, so the returned span stays valid for the whole run.
std::span<const MemberBindings> visual::comCtrlsBindings() {
    return kBound;
}

} // namespace scriptapi
