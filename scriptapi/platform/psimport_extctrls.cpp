/*
 * Makes eight control classes available to scripts: shapes, paint boxes, images, bevels, panels,
 * radio groups, splitters and timers. Type tables hold the text of enum and event types. Bound
 * rows tie a property name and type to native getters and setters on the class that introduces it;
 * they are collected in kBound, which extCtrlsBindings hands out. Member lists give each script
 * class its members in declaration order, mostly as published names. ClassTables join a script
 * name, script parent, runtime class, member list and factories. DeclareScriptUnit fills the
 * compiler, declaring each type list before the class that names it, and BindScriptUnit attaches
 * the class tables at run time.
 */
#include "scriptapi/platform/psimport_extctrls.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualbindings.h"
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

// Returns the image's native progress handler after passing it through toAnsiProgress, the form
// that the TProgressEvent property in kTImageMembers exposes. kTImageBound has no OnProgress row,
// so script reads and writes of this event go through this pair.
void TImage_OnProgress_Read(NativeCall& c) {
    returnEvent(c, toAnsiProgress(self<vcl::TImage>(c).OnProgress()));
}
// Argument 1 holds the script's handler. fromAnsiProgress turns it back into the native event type
// before SetOnProgress stores it, mirroring the reader above.
void TImage_OnProgress_Write(NativeCall& c) {
    self<vcl::TImage>(c).SetOnProgress(fromAnsiProgress(eventArg<AnsiProgressEvent>(c, 1)));
}

// --- tables --------------------------------------------------------------------------------

const TypeDecl kShapeType[] = {
    {"TShapeType", "( stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle )"}};
// Declared just before TBevel in DeclareScriptUnit, because the Shape and Style rows bound on
// TBevel name these two types.
const TypeDecl kBevelTypes[] = {
    {"TBevelStyle", "( bsLowered, bsRaised )"},
    {"TBevelShape",
     "( bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer )"},
};
// The OnCanResize row of kTSplitterBound uses the event type and its ResizeStyle row uses the
// enum, so both are declared right before TSplitter. The event hands NewSize and Accept to a
// script handler as var parameters.
const TypeDecl kSplitterTypes[] = {
    {"TSplitterCanResizeEvent",
     "Procedure ( Sender : TObject; var NewSize : Integer; var Accept : Boolean)"},
    {"TResizeStyle", "( rsNone, rsLine, rsUpdate, rsPattern )"},
};

// Property rows bound once, on the class that introduces them; script
// classes (here and in the later plug-ins) publish them by name.
const MemberDecl kTShapeBound[] = {
    KS_SUB("Brush", "TBrush", &vcl::TShape::Brush),
    KS_SUB("Pen", "TPen", &vcl::TShape::Pen),
    KS_RW("Shape", "TShapeType", &vcl::TShape::Shape, &vcl::TShape::SetShape),
};
// A paint box adds only OnPaint, taken from the shared row template in rows; the same template
// also serves TSplitter below.
const MemberDecl kTPaintBoxBound[] = {
    rows::kOnPaint<vcl::TPaintBox>,
};
// Canvas and Transparent come from shared row templates. Picture, like Brush and Pen on TShape, is
// a KS_SUB row that is given only a getter.
const MemberDecl kTImageBound[] = {
    rows::kCanvas<vcl::TImage>,
    KS_RW("Center", "Boolean", &vcl::TImage::Center, &vcl::TImage::SetCenter),
    KS_RW("IncrementalDisplay", "Boolean", &vcl::TImage::IncrementalDisplay,
          &vcl::TImage::SetIncrementalDisplay),
    KS_SUB("Picture", "TPicture", &vcl::TImage::Picture),
    KS_RW("Proportional", "Boolean", &vcl::TImage::Proportional, &vcl::TImage::SetProportional),
    KS_RW("Stretch", "Boolean", &vcl::TImage::Stretch, &vcl::TImage::SetStretch),
    rows::kTransparent<vcl::TImage>,
};
const MemberDecl kTBevelBound[] = {
    KS_RW("Shape", "TBevelShape", &vcl::TBevel::Shape, &vcl::TBevel::SetShape),
    KS_RW("Style", "TBevelStyle", &vcl::TBevel::Style, &vcl::TBevel::SetStyle),
};
// Keyed on TCustomPanel, the native class that introduces these properties, while scripts only see
// the TPanel class declared by kTPanel, whose member list publishes these names.
const MemberDecl kTCustomPanelBound[] = {
    rows::kAlignment<vcl::TCustomPanel>,
    rows::kBevelInner<vcl::TCustomPanel>,
    rows::kBevelOuter<vcl::TCustomPanel>,
    rows::kBevelWidth<vcl::TCustomPanel>,
    rows::kBorderStyle<vcl::TCustomPanel>,
    rows::kBorderWidth<vcl::TCustomPanel>,
    KS_RW("FullRepaint", "Boolean", &vcl::TCustomPanel::FullRepaint,
          &vcl::TCustomPanel::SetFullRepaint),
    KS_RW("Locked", "Boolean", &vcl::TCustomPanel::Locked, &vcl::TCustomPanel::SetLocked),
    KS_RW("VerticalAlignment", "TVerticalAlignment", &vcl::TCustomPanel::VerticalAlignment,
          &vcl::TCustomPanel::SetVerticalAlignment),
};
// Buttons is read-only and indexed: its type text gives the element class and then the index type,
// the same pattern the forms plug-in uses for MDIChildren and Monitors.
const MemberDecl kTRadioGroupBound[] = {
    KS_RO("Buttons", "TTntRadioButton Integer", &vcl::TRadioGroup::Buttons),
    rows::kColumns<vcl::TRadioGroup>,
    rows::kItemIndex<vcl::TRadioGroup>,
    rows::kItems<vcl::TRadioGroup>,
};
// Both splitter events are bound with plain getter and setter pairs. OnCanResize needs
// TSplitterCanResizeEvent from kSplitterTypes to be declared first.
const MemberDecl kTSplitterBound[] = {
    KS_RW("AutoSnap", "Boolean", &vcl::TSplitter::AutoSnap, &vcl::TSplitter::SetAutoSnap),
    KS_RW("Beveled", "Boolean", &vcl::TSplitter::Beveled, &vcl::TSplitter::SetBeveled),
    KS_RW("MinSize", "Integer", &vcl::TSplitter::MinSize, &vcl::TSplitter::SetMinSize),
    KS_RW("ResizeStyle", "TResizeStyle", &vcl::TSplitter::ResizeStyle,
          &vcl::TSplitter::SetResizeStyle),
    KS_RW("OnCanResize", "TSplitterCanResizeEvent", &vcl::TSplitter::OnCanResize,
          &vcl::TSplitter::SetOnCanResize),
    KS_RW("OnMoved", "TNotifyEvent", &vcl::TSplitter::OnMoved, &vcl::TSplitter::SetOnMoved),
    rows::kOnPaint<vcl::TSplitter>,
};
// Interval is typed Cardinal for scripts, so a script cannot give it a negative value; Enabled
// comes from the shared row template.
const MemberDecl kTTimerBound[] = {
    rows::kEnabled<vcl::TTimer>,
    KS_RW("Interval", "Cardinal", &vcl::TTimer::Interval, &vcl::TTimer::SetInterval),
    KS_RW("OnTimer", "TNotifyEvent", &vcl::TTimer::OnTimer, &vcl::TTimer::SetOnTimer),
};
// Maps each native class's staticClassInfo to the rows bound on it, with one entry per introducing
// class; extCtrlsBindings hands the whole array out.
const MemberBindings kBound[] = {
    {&vcl::TShape::staticClassInfo, kTShapeBound},
    {&vcl::TPaintBox::staticClassInfo, kTPaintBoxBound},
    {&vcl::TImage::staticClassInfo, kTImageBound},
    {&vcl::TBevel::staticClassInfo, kTBevelBound},
    {&vcl::TCustomPanel::staticClassInfo, kTCustomPanelBound},
    {&vcl::TRadioGroup::staticClassInfo, kTRadioGroupBound},
    {&vcl::TSplitter::staticClassInfo, kTSplitterBound},
    {&vcl::TTimer::staticClassInfo, kTTimerBound},
};

// Members in declaration order.
const MemberDecl kTShapeMembers[] = {
    KS_M("Procedure StyleChanged( Sender : TObject)", &vcl::TShape::StyleChanged),
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("Brush"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Hint"),
    KS_PUB("ParentShowHint"),
    KS_PUB("Pen"),
    KS_PUB("Shape"),
    KS_PUB("ShowHint"),
    KS_PUB("Visible"),
    KS_PUB("OnContextPopup"),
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
// Only published names and no methods: of these names, OnPaint is the only one bound on TPaintBox
// in this file.
const MemberDecl kTPaintBoxMembers[] = {
    KS_PUB("Align"),          KS_PUB("Anchors"),        KS_PUB("Canvas"),
    KS_PUB("Color"),          KS_PUB("Constraints"),    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),       KS_PUB("DragMode"),       KS_PUB("Enabled"),
    KS_PUB("Font"),           KS_PUB("Hint"),           KS_PUB("ParentColor"),
    KS_PUB("ParentFont"),     KS_PUB("ParentShowHint"), KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),       KS_PUB("Visible"),        KS_PUB("OnClick"),
    KS_PUB("OnContextPopup"), KS_PUB("OnDblClick"),     KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),     KS_PUB("OnEndDrag"),      KS_PUB("OnMouseActivate"),
    KS_PUB("OnMouseDown"),    KS_PUB("OnMouseEnter"),   KS_PUB("OnMouseLeave"),
    KS_PUB("OnMouseMove"),    KS_PUB("OnMouseUp"),      KS_PUB("OnPaint"),
    KS_PUB("OnStartDrag"),
};
// OnProgress is the only entry here with its own reader and writer instead of a published name.
// Its place among the events keeps the declaration order.
const MemberDecl kTImageMembers[] = {
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("Canvas"),
    KS_PUB("Center"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Hint"),
    KS_PUB("IncrementalDisplay"),
    KS_PUB("ParentShowHint"),
    KS_PUB("Picture"),
    KS_PUB("PopupMenu"),
    KS_PUB("Proportional"),
    KS_PUB("ShowHint"),
    KS_PUB("Stretch"),
    KS_PUB("Transparent"),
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
    property("OnProgress", "TProgressEvent", 0, TImage_OnProgress_Read, TImage_OnProgress_Write),
    KS_PUB("OnStartDrag"),
};
// Bevels publish no events, only layout and hint properties plus the two bevel enums.
const MemberDecl kTBevelMembers[] = {
    KS_PUB("Align"),       KS_PUB("Anchors"),        KS_PUB("Hint"),
    KS_PUB("Constraints"), KS_PUB("ParentShowHint"), KS_PUB("Shape"),
    KS_PUB("ShowHint"),    KS_PUB("Style"),          KS_PUB("Visible"),
};
// Published for the TPanel script class, although the panel's own rows (FullRepaint, Locked,
// VerticalAlignment and the bevel and border ones) are bound on TCustomPanel.
const MemberDecl kTPanelMembers[] = {
    KS_PUB("Align"),
    KS_PUB("Alignment"),
    KS_PUB("Anchors"),
    KS_PUB("AutoSize"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderStyle"),
    KS_PUB("BorderWidth"),
    KS_PUB("Caption"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Font"),
    KS_PUB("FullRepaint"),
    KS_PUB("Hint"),
    KS_PUB("Locked"),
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
    KS_PUB("VerticalAlignment"),
    KS_PUB("Visible"),
    property("OnAlignInsertBefore", "TAlignInsertBeforeEvent", 0, nullptr, nullptr),
    property("OnAlignPosition", "TAlignPositionEvent", 0, nullptr, nullptr),
    KS_PUB("OnCanResize"),
    KS_PUB("OnClick"),
    KS_PUB("OnConstrainedResize"),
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
    KS_PUB("OnResize"),
    KS_PUB("OnStartDrag"),
};
// Buttons, Columns, ItemIndex and Items are the rows bound on TRadioGroup; the other names come
// from rows that are not bound in this file.
const MemberDecl kTRadioGroupMembers[] = {
    KS_PUB("Align"),          KS_PUB("Anchors"),        KS_PUB("BiDiMode"),
    KS_PUB("Buttons"),        KS_PUB("Caption"),        KS_PUB("Color"),
    KS_PUB("Columns"),        KS_PUB("Constraints"),    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),     KS_PUB("DragKind"),       KS_PUB("DragMode"),
    KS_PUB("Enabled"),        KS_PUB("Font"),           KS_PUB("Hint"),
    KS_PUB("ItemIndex"),      KS_PUB("Items"),          KS_PUB("ParentBackground"),
    KS_PUB("ParentBiDiMode"), KS_PUB("ParentColor"),    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),     KS_PUB("ParentShowHint"), KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),       KS_PUB("TabOrder"),       KS_PUB("TabStop"),
    KS_PUB("Visible"),        KS_PUB("OnClick"),        KS_PUB("OnContextPopup"),
    KS_PUB("OnDragDrop"),     KS_PUB("OnDragOver"),     KS_PUB("OnEndDrag"),
    KS_PUB("OnEnter"),        KS_PUB("OnExit"),         KS_PUB("OnStartDrag"),
};
// Width and Canvas are published for the splitter, although none of kTSplitterBound's rows define
// them.
const MemberDecl kTSplitterMembers[] = {
    KS_PUB("Align"),       KS_PUB("AutoSnap"),    KS_PUB("Beveled"), KS_PUB("Canvas"),
    KS_PUB("Color"),       KS_PUB("Constraints"), KS_PUB("Hint"),    KS_PUB("MinSize"),
    KS_PUB("ParentColor"), KS_PUB("ResizeStyle"), KS_PUB("Visible"), KS_PUB("Width"),
    KS_PUB("OnCanResize"), KS_PUB("OnMoved"),     KS_PUB("OnPaint"),
};
// A timer exposes only its three bound properties. Because its script parent is TComponent, it is
// not a control class for scripts.
const MemberDecl kTTimerMembers[] = {
    KS_PUB("Enabled"),
    KS_PUB("Interval"),
    KS_PUB("OnTimer"),
};

// Adapts a class's static staticClassInfo into the plain function pointer that ClassTable stores,
// with one instantiation for each runtime class.
template <class T> const rtl::ClassInfo& runTime() {
    return T::staticClassInfo();
}

// Scripts name this class TShape, but its runtime class and factories are vcl::TTntShape, while
// its bound rows are keyed on vcl::TShape.
const ClassTable kTShape = {"TShape",       "TGraphicControl", &runTime<vcl::TTntShape>,
                            kTShapeMembers, nullptr,           controlFactories<vcl::TTntShape>};
const ClassTable kTPaintBox = {
    "TPaintBox",       "TGraphicControl", &runTime<vcl::TPaintBox>,
    kTPaintBoxMembers, nullptr,           controlFactories<vcl::TPaintBox>};
const ClassTable kTImage = {"TImage",       "TGraphicControl", &runTime<vcl::TImage>,
                            kTImageMembers, nullptr,           controlFactories<vcl::TImage>};
const ClassTable kTBevel = {"TBevel",       "TGraphicControl", &runTime<vcl::TBevel>,
                            kTBevelMembers, nullptr,           controlFactories<vcl::TBevel>};
// Panels and radio groups take winControlFactories, while the graphic classes above use
// controlFactories.
const ClassTable kTPanel = {"TPanel",       "TCustomControl", &runTime<vcl::TPanel>,
                            kTPanelMembers, nullptr,          winControlFactories<vcl::TPanel>};
const ClassTable kTRadioGroup = {
    "TRadioGroup",       "TCustomControl", &runTime<vcl::TRadioGroup>,
    kTRadioGroupMembers, nullptr,          winControlFactories<vcl::TRadioGroup>};
const ClassTable kTSplitter = {
    "TSplitter",       "TGraphicControl", &runTime<vcl::TSplitter>,
    kTSplitterMembers, nullptr,           controlFactories<vcl::TSplitter>};
// The timer's script parent is TComponent, yet it uses controlFactories like the graphic controls.
const ClassTable kTTimer = {"TTimer",       "TComponent", &runTime<vcl::TTimer>,
                            kTTimerMembers, nullptr,      controlFactories<vcl::TTimer>};

} // namespace

// Order is what the compiler needs: each type list goes in directly before the first class that
// names its types. So the shape enum precedes TShape, the bevel enums precede TBevel and the
// splitter types precede TSplitter.
void TPSImport_ExtCtrls::DeclareScriptUnit(pascal::Compiler& c) {
    // The factory lambda builds a plain vcl::TShape for the given owner, not the TTntShape that
    // the script's TShape class is built as.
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

// Type lists are not bound here; only the eight class tables are, in the order they were declared.
void TPSImport_ExtCtrls::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k : {&kTShape, &kTPaintBox, &kTImage, &kTBevel, &kTPanel, &kTRadioGroup,
                                &kTSplitter, &kTTimer})
        BindScriptClass(exec, *k);
}

// Returns kBound as a span over the static array, so callers see all eight entries without a copy,
// and the data lasts for the whole program.
std::span<const MemberBindings> visual::extCtrlsBindings() {
    return kBound;
}

} // namespace scriptapi
