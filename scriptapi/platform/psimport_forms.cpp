/*
 * Makes scroll bars, scrolling windowed controls, scroll boxes, frames, forms, monitors, the
 * screen and the application object available to scripts, along with a few control routines. It
 * uses the same scheme as the extended-controls plug-in: type lists, rows bound on the native
 * class that introduces each property (gathered in kBound and handed out by formsBindings),
 * per-class member lists and ClassTables. Small wrappers handle members that a plain pass cannot:
 * returned objects, indexed and handle arguments, 8-bit versus UTF-16 text, events with a text
 * parameter and the script's current exception. Form factories end with AfterConstruction, and
 * DeclareScriptUnit must keep its order.
 */
#include "scriptapi/platform/psimport_forms.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/applicationw.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/monitor.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/scrollbox.h"
#include "platform/vcl/scrollboxex.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/sizeconstraints.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TApplication;
using vcl::TControl;
using vcl::TControlScrollBar;
using vcl::TCustomForm;
using vcl::TForm;
using vcl::TMonitor;
using vcl::TScreen;
using vcl::TScrollingWinControl;
using vcl::TWinControl;

// --- wrappers of members whose arguments need more than a plain pass ------------------------

void TCustomForm_CreateNew(NativeCall& c) {
    // Form classes list a "TCustomForm.CreateNew" factory (makeNewForm) in kFormFactories. This
    // method body itself only hands the qualified name to RuntimeClasses::noFactory.
    RuntimeClasses::noFactory(c, "TCustomForm.CreateNew");
}
// The form image is a new bitmap for the script.
void TCustomForm_GetFormImage(NativeCall& c) {
    // Returns through returnNewObject, whereas the Font and Icon readers below use returnOwned.
    returnNewObject(c, self<TCustomForm>(c).GetFormImage());
}
void TControl_Font_Read(NativeCall& c) {
    // Reader for the shared KS_P_FONT row, which scroll boxes, frames, custom forms and forms all
    // use; the write side calls TControl::SetFont directly.
    returnOwned(c, self<TControl>(c).Font());
}
void TCustomForm_Icon_Read(NativeCall& c) {
    // Form icon reader for the Icon property of kTFormMembers, which returns the icon the same way
    // the font reader returns the font.
    returnOwned(c, self<TCustomForm>(c).Icon());
}
void TApplication_Icon_Read(NativeCall& c) {
    // Application icon reader, paired in kTApplicationMembers with a direct call to SetIcon.
    returnOwned(c, self<TApplication>(c).Icon());
}
void TScreen_Cursors_Write(NativeCall& c) {
    // Cursors is indexed, so the value is argument 1 and the index is argument 2. For example,
    // Screen.Cursors[5] := h arrives as intArg(1) = h and i32(c, 2) = 5, and becomes SetCursors(5,
    // h) with h converted to rtl::Handle.
    self<TScreen>(c).SetCursors(i32(c, 2), static_cast<rtl::Handle>(c.intArg(1)));
}
void TApplication_Handle_Write(NativeCall& c) {
    // Handle is read through a direct call but written here, because argument 1 must first be
    // turned into a window handle by windowArg.
    self<TApplication>(c).SetHandle(windowArg(c, 1));
}
void TApplication_DialogHandle_Write(NativeCall& c) {
    // Uses the same windowArg conversion as the Handle writer, for DialogHandle.
    self<TApplication>(c).SetDialogHandle(windowArg(c, 1));
}

// The application's title and hint are UTF-16; scripts see their 8-bit form.
// Writing back the 8-bit form the text already has keeps the UTF-16 text
// (what a TApplicationW set stays as it was).
template <const QString& (TApplication::*Get)() const noexcept,
          void (TApplication::*Set)(const QString&)>
void keepWide(NativeCall& c) {
    // Example: the UTF-16 title holds a character the 8-bit form cannot carry. A script reads
    // Title, gets the 8-bit text and assigns it back unchanged. toAnsi of the current title then
    // equals the argument, so the setter is skipped and the character survives. Any other string
    // is converted with fromAnsi and stored.
    TApplication& app = self<TApplication>(c);
    const std::string text = ansiArg(c, 1);
    // The comparison is made in 8-bit form because that is all the script ever saw; a UTF-16
    // comparison would differ for every text that does not survive the round trip.
    if (rtl::toAnsi((app.*Get)()) == text) return;
    (app.*Set)(rtl::fromAnsi(text));
}

// A script calls HandleException inside its except block: the exception
// is the script's own, reported as the program reports any other.
void TApplication_HandleException(NativeCall& c) {
    // Reads the running script's current exception from the executor. With no executor or no
    // current exception, the call does nothing.
    TApplication& app = self<TApplication>(c);
    rtl::TObject* sender = objectArg<rtl::TObject>(c, 1);
    const pascal::Executor::Exc* e = c.exec ? c.exec->currentException() : nullptr;
    // EAbort is dropped without a report, so an abort caught in the script's except block produces
    // no message.
    if (!e || e->className == "EAbort") return;
    // The script exception is rebuilt as a ScriptException that carries the class name and the
    // message converted from 8-bit text. It is then passed as a std::exception_ptr, together with
    // the sender, to the application's handler.
    app.HandleException(
        sender, std::make_exception_ptr(ScriptException(e->className, rtl::fromAnsi(e->message))));
}

// OnSettingChange names the section as 8-bit text for scripts.
using AnsiSettingChangeEvent = rtl::TEvent<void(rtl::TObject* sender, int flag,
                                                const std::string& section, std::int32_t& result)>;
// Scripts get a handler whose Section is 8-bit text: the native handler is wrapped so that a call
// converts Section with fromAnsi before the original runs.
void TApplication_OnSettingChange_Read(NativeCall& c) {
    vcl::TSettingChangeEvent e = self<TApplication>(c).OnSettingChange();
    // Without this check, an empty native handler would come back wrapped in a lambda, and the
    // script would see a handler assigned where there is none.
    if (!e) {
        returnEvent(c, AnsiSettingChangeEvent{});
        return;
    }
    // Taken from the original handler and given to the wrapper's constructor, so the wrapper
    // carries the same code and data pair as the handler it calls.
    const void* code = e.code();
    const void* data = e.data();
    returnEvent(c,
                AnsiSettingChangeEvent(
                    [e](rtl::TObject* sender, int flag, const std::string& section,
                        std::int32_t& result) { e(sender, flag, rtl::fromAnsi(section), result); },
                    code, data));
}
// Mirror of the reader: an empty script handler clears the native event, and a set one is wrapped
// so that the native UTF-16 Section reaches it through toAnsi.
void TApplication_OnSettingChange_Write(NativeCall& c) {
    AnsiSettingChangeEvent e = eventArg<AnsiSettingChangeEvent>(c, 1);
    if (!e) {
        self<TApplication>(c).SetOnSettingChange({});
        return;
    }
    const void* code = e.code();
    const void* data = e.data();
    self<TApplication>(c).SetOnSettingChange(vcl::TSettingChangeEvent(
        [e](rtl::TObject* sender, int flag, const QString& section, std::int32_t& result) {
            // Called with the native UTF-16 section. The script handler receives the 8-bit form,
            // and result is passed on by reference so the script can set it.
            e(sender, flag, rtl::toAnsi(section), result);
        },
        code, data));
}

// A plain function over vcl::IsAccel, bound in kRoutines with the Ansi option so the script's
// 8-bit Str reaches it as a QString.
bool isAccel(std::uint16_t key, const QString& caption) {
    return vcl::IsAccel(key, caption);
}

// --- factories ------------------------------------------------------------------------------

// Forms fire OnCreate once they are built.
template <class T> rtl::TObject* makeForm(NativeCall& c) {
    // Argument 1 is the owner. AfterConstruction runs only after the constructor has finished, and
    // the form goes back to the engine as a TObject.
    T* f = new T(objectArg<rtl::TComponent>(c, 1));
    f->AfterConstruction();
    return f;
}
template <class T> rtl::TObject* makeNewForm(NativeCall& c) {
    // CreateNew path: argument 2, the script's Dummy integer, goes to the two-argument
    // constructor.
    T* f = new T(objectArg<rtl::TComponent>(c, 1), i32(c, 2));
    f->AfterConstruction();
    return f;
}
template <class T> rtl::TObject* makeParentedForm(NativeCall& c) {
    // makeParented<T> builds the form as a T, which makes the cast back to T valid for the
    // AfterConstruction call.
    rtl::TObject* f = makeParented<T>(c);
    static_cast<T*>(f)->AfterConstruction();
    return f;
}
// Each of the three constructor names a script can use maps to a maker that ends in
// AfterConstruction. TCustomForm and TForm use this list instead of winControlFactories.
template <class T>
constexpr std::array<FactoryDecl, 3> kFormFactories = {
    FactoryDecl{"TComponent.Create", makeForm<T>},
    FactoryDecl{"TWinControl.CreateParented", makeParentedForm<T>},
    FactoryDecl{"TCustomForm.CreateNew", makeNewForm<T>}};

// --- tables -----------------------------------------------------------------------------------

const TypeDecl kTypes1[] = {
    {"TScrollBarKind", "( sbHorizontal, sbVertical )"},
    {"TScrollBarInc", "Integer"},
    {"TScrollBarStyle", "( ssRegular, ssFlat, ssHotTrack )"},
};
// Needed by TCustomForm's WindowState row, and declared ahead of the scrolling classes.
const TypeDecl kTypes2[] = {{"TWindowState", "( wsNormal, wsMinimized, wsMaximized )"}};
// TBorderStyle is declared as an alias of TFormBorderStyle, so both names accept the same six
// values.
const TypeDecl kTypes3[] = {
    {"TFormBorderStyle", "( bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin )"},
    {"TBorderStyle", "TFormBorderStyle"},
};
// Declared just before TCustomForm, whose rows name TFormStyle, TBorderIcons, TPosition,
// TDefaultMonitor, TPrintScale, TTileMode, TCloseEvent, TCloseQueryEvent, TFormState and
// TPopupMode.
const TypeDecl kTypes4[] = {
    {"TFormStyle", "( fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop )"},
    {"TBorderIcon", "( biSystemMenu, biMinimize, biMaximize, biHelp )"},
    {"TBorderIcons", "set of TBorderIcon"},
    {"TPosition", "( poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, "
                  "poDesktopCenter, poMainFormCenter, poOwnerFormCenter )"},
    {"TDefaultMonitor", "( dmDesktop, dmPrimary, dmMainForm, dmActiveForm )"},
    {"TPrintScale", "( poNone, poProportional, poPrintToFit )"},
    {"TShowAction", "( saIgnore, saRestore, saMinimize, saMaximize )"},
    {"TTileMode", "( tbHorizontal, tbVertical )"},
    {"TCloseAction", "( caNone, caHide, caFree, caMinimize )"},
    {"TCloseEvent", "Procedure ( Sender : TObject; var Action : TCloseAction)"},
    {"TCloseQueryEvent", "Procedure ( Sender : TObject; var CanClose : Boolean)"},
    {"TFormStateE",
     "( fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated )"},
    {"TFormState", "set of TFormStateE"},
    {"THelpEvent", "Function ( Command : Word; Data : Longint; var CallHelp : Boolean) : Boolean"},
    {"TPopupMode", "( pmNone, pmAuto, pmExplicit )"},
};
// Declared after TMonitor and before TScreen, whose MonitorFromPoint, MonitorFromRect and
// MonitorFromWindow take it as their second parameter.
const TypeDecl kTypes5[] = {{"TMonitorDefaultTo", "( mdNearest, mdNull, mdPrimary )"}};
// Event types for TApplication. TSettingChangeEvent's Section is a script string, which matches
// the 8-bit AnsiSettingChangeEvent above.
const TypeDecl kTypes6[] = {
    {"TTimerMode", "( tmShow, tmHide )"},
    {"TGetHandleEvent", "Procedure ( var Handle : HWND)"},
    {"TIdleEvent", "Procedure ( Sender : TObject; var Done : Boolean)"},
    {"TSettingChangeEvent", "Procedure ( Sender : TObject; Flag : Integer; const Section : string; "
                            "var Result : Longint)"},
};

// Property rows bound once, on the class that introduces them; script
// classes (here and in the later plug-ins) publish them by name.
const MemberDecl kTControlScrollBarBound[] = {
    KS_RO("Kind", "TScrollBarKind", &vcl::TControlScrollBar::Kind),
    KS_RO("ScrollPos", "Integer", &vcl::TControlScrollBar::ScrollPos),
    KS_RW("ButtonSize", "Integer", &vcl::TControlScrollBar::ButtonSize,
          &vcl::TControlScrollBar::SetButtonSize),
    rows::kColor<vcl::TControlScrollBar>,
    KS_RW("Increment", "TScrollBarInc", &vcl::TControlScrollBar::Increment,
          &vcl::TControlScrollBar::SetIncrement),
    KS_RW("Margin", "Word", &vcl::TControlScrollBar::Margin, &vcl::TControlScrollBar::SetMargin),
    rows::kParentColor<vcl::TControlScrollBar>,
    rows::kPosition<vcl::TControlScrollBar>,
    KS_RW("Range", "Integer", &vcl::TControlScrollBar::Range, &vcl::TControlScrollBar::SetRange),
    rows::kSmooth<vcl::TControlScrollBar>,
    KS_RW("Size", "Integer", &vcl::TControlScrollBar::Size, &vcl::TControlScrollBar::SetSize),
    KS_RW("Style", "TScrollBarStyle", &vcl::TControlScrollBar::Style,
          &vcl::TControlScrollBar::SetStyle),
    KS_RW("ThumbSize", "Integer", &vcl::TControlScrollBar::ThumbSize,
          &vcl::TControlScrollBar::SetThumbSize),
    KS_RW("Tracking", "Boolean", &vcl::TControlScrollBar::Tracking,
          &vcl::TControlScrollBar::SetTracking),
    rows::kVisible<vcl::TControlScrollBar>,
};
// HorzScrollBar and VertScrollBar are KS_SUB rows, and each has a getter only.
const MemberDecl kTScrollingWinControlBound[] = {
    KS_SUB("HorzScrollBar", "TControlScrollBar", &vcl::TScrollingWinControl::HorzScrollBar),
    KS_SUB("VertScrollBar", "TControlScrollBar", &vcl::TScrollingWinControl::VertScrollBar),
    KS_RW("AutoScroll", "Boolean", &TScrollingWinControl::AutoScroll,
          &TScrollingWinControl::SetAutoScroll),
};
// Only BorderStyle is introduced on TScrollBox; the scroll box's other published names come from
// rows keyed on other classes.
const MemberDecl kTScrollBoxBound[] = {
    rows::kBorderStyle<vcl::TScrollBox>,
};
// The largest row set, covering form state, placement, appearance and form events. FormState is
// read-only, and Monitor is a read-only sub-object row.
const MemberDecl kTCustomFormBound[] = {
    rows::kActive<vcl::TCustomForm>,
    KS_RW("ActiveOleControl", "TWinControl", &vcl::TCustomForm::ActiveOleControl,
          &vcl::TCustomForm::SetActiveOleControl),
    rows::kCanvas<vcl::TCustomForm>,
    rows::kDropTarget<vcl::TCustomForm>,
    KS_RO("FormState", "TFormState", &vcl::TCustomForm::FormState),
    rows::kModalResult<vcl::TCustomForm>,
    KS_SUBRO("Monitor", "TMonitor", &vcl::TCustomForm::Monitor),
    KS_RW("AlphaBlend", "Boolean", &vcl::TCustomForm::AlphaBlend, &vcl::TCustomForm::SetAlphaBlend),
    KS_RW("AlphaBlendValue", "Byte", &vcl::TCustomForm::AlphaBlendValue,
          &vcl::TCustomForm::SetAlphaBlendValue),
    KS_RW("BorderIcons", "TBorderIcons", &vcl::TCustomForm::BorderIcons,
          &vcl::TCustomForm::SetBorderIcons),
    KS_RW("DefaultMonitor", "TDefaultMonitor", &vcl::TCustomForm::DefaultMonitor,
          &vcl::TCustomForm::SetDefaultMonitor),
    KS_RW("FormStyle", "TFormStyle", &vcl::TCustomForm::FormStyle, &vcl::TCustomForm::SetFormStyle),
    KS_RW("OldCreateOrder", "Boolean", &vcl::TCustomForm::OldCreateOrder,
          &vcl::TCustomForm::SetOldCreateOrder),
    KS_RW("PixelsPerInch", "Integer", &vcl::TCustomForm::PixelsPerInch,
          &vcl::TCustomForm::SetPixelsPerInch),
    KS_RW("Position", "TPosition", &vcl::TCustomForm::Position, &vcl::TCustomForm::SetPosition),
    KS_RW("PrintScale", "TPrintScale", &vcl::TCustomForm::PrintScale,
          &vcl::TCustomForm::SetPrintScale),
    KS_RW("Scaled", "Boolean", &vcl::TCustomForm::Scaled, &vcl::TCustomForm::SetScaled),
    KS_RW("TileMode", "TTileMode", &vcl::TCustomForm::TileMode, &vcl::TCustomForm::SetTileMode),
    KS_RW("TransparentColor", "Boolean", &vcl::TCustomForm::TransparentColor,
          &vcl::TCustomForm::SetTransparentColor),
    KS_RW("TransparentColorValue", "TColor", &vcl::TCustomForm::TransparentColorValue,
          &vcl::TCustomForm::SetTransparentColorValue),
    KS_RW("ActiveControl", "TWinControl", &TCustomForm::ActiveControl,
          &TCustomForm::SetActiveControl),
    KS_RW("BorderStyle", "TFormBorderStyle", &TCustomForm::BorderStyle,
          &TCustomForm::SetBorderStyle),
    KS_RW("KeyPreview", "Boolean", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview),
    KS_RW("Menu", "TMainMenu", &TCustomForm::Menu, &TCustomForm::SetMenu),
    KS_RW("PopupMode", "TPopupMode", &TCustomForm::PopupMode, &TCustomForm::SetPopupMode),
    KS_RW("PopupParent", "TCustomForm", &TCustomForm::PopupParent, &TCustomForm::SetPopupParent),
    KS_RW("ScreenSnap", "Boolean", &TCustomForm::ScreenSnap, &TCustomForm::SetScreenSnap),
    KS_RW("SnapBuffer", "Integer", &TCustomForm::SnapBuffer, &TCustomForm::SetSnapBuffer),
    KS_RW("WindowState", "TWindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState),
    rows::kOnActivate<vcl::TCustomForm>,
    KS_RW("OnClose", "TCloseEvent", &vcl::TCustomForm::OnClose, &vcl::TCustomForm::SetOnClose),
    KS_RW("OnCloseQuery", "TCloseQueryEvent", &vcl::TCustomForm::OnCloseQuery,
          &vcl::TCustomForm::SetOnCloseQuery),
    KS_RW("OnCreate", "TNotifyEvent", &vcl::TCustomForm::OnCreate, &vcl::TCustomForm::SetOnCreate),
    KS_RW("OnDestroy", "TNotifyEvent", &vcl::TCustomForm::OnDestroy,
          &vcl::TCustomForm::SetOnDestroy),
    rows::kOnDeactivate<vcl::TCustomForm>,
    rows::kOnHide<vcl::TCustomForm>,
    rows::kOnHelp<vcl::TCustomForm>,
    rows::kOnPaint<vcl::TCustomForm>,
    rows::kOnShow<vcl::TCustomForm>,
};
// MDI rows: MDIChildren is indexed by Integer, and ClientHandle, ActiveMDIChild and MDIChildCount
// are read-only.
const MemberDecl kTFormBound[] = {
    KS_RO("ActiveMDIChild", "TForm", &vcl::TForm::ActiveMDIChild),
    KS_RO("ClientHandle", "HWND", &vcl::TForm::ClientHandle),
    KS_RO("MDIChildCount", "Integer", &vcl::TForm::MDIChildCount),
    KS_RO("MDIChildren", "TForm Integer", &vcl::TForm::MDIChildren),
    KS_RW("ObjectMenuItem", "TMenuItem", &vcl::TForm::ObjectMenuItem,
          &vcl::TForm::SetObjectMenuItem),
    KS_RW("WindowMenu", "TMenuItem", &vcl::TForm::WindowMenu, &vcl::TForm::SetWindowMenu),
};
// Every monitor row is read-only, and TMonitor's member list only publishes these names.
const MemberDecl kTMonitorBound[] = {
    KS_RO("Handle", "HMONITOR", &vcl::TMonitor::Handle),
    KS_RO("MonitorNum", "Integer", &vcl::TMonitor::MonitorNum),
    KS_RO("Left", "Integer", &vcl::TMonitor::Left),
    rows::kHeightRO<vcl::TMonitor>,
    KS_RO("Top", "Integer", &vcl::TMonitor::Top),
    rows::kWidthRO<vcl::TMonitor>,
    KS_RO("BoundsRect", "TRect", &vcl::TMonitor::BoundsRect),
    KS_RO("WorkareaRect", "TRect", &vcl::TMonitor::WorkareaRect),
    KS_RO("Primary", "Boolean", &vcl::TMonitor::Primary),
};
// CustomForms, Forms and Monitors are read-only indexed rows with matching count rows. Fonts and
// Imes are read-only sub-object rows, and DefaultIme uses KS_ROA, the variant these lists use for
// rows typed string.
const MemberDecl kTScreenBound[] = {
    KS_RO("ActiveControl", "TWinControl", &vcl::TScreen::ActiveControl),
    KS_RO("ActiveCustomForm", "TCustomForm", &vcl::TScreen::ActiveCustomForm),
    KS_RO("ActiveForm", "TForm", &vcl::TScreen::ActiveForm),
    KS_RO("CustomFormCount", "Integer", &vcl::TScreen::CustomFormCount),
    KS_RO("CustomForms", "TCustomForm Integer", &vcl::TScreen::CustomForms),
    KS_RO("CursorCount", "Integer", &vcl::TScreen::CursorCount),
    rows::kCursor<vcl::TScreen>,
    KS_RW("FocusedForm", "TCustomForm", &vcl::TScreen::FocusedForm, &vcl::TScreen::SetFocusedForm),
    KS_RO("MonitorCount", "Integer", &vcl::TScreen::MonitorCount),
    KS_RO("Monitors", "TMonitor Integer", &vcl::TScreen::Monitors),
    KS_RO("DesktopRect", "TRect", &vcl::TScreen::DesktopRect),
    KS_RO("DesktopHeight", "Integer", &vcl::TScreen::DesktopHeight),
    KS_RO("DesktopLeft", "Integer", &vcl::TScreen::DesktopLeft),
    KS_RO("DesktopTop", "Integer", &vcl::TScreen::DesktopTop),
    KS_RO("DesktopWidth", "Integer", &vcl::TScreen::DesktopWidth),
    KS_RO("WorkAreaRect", "TRect", &vcl::TScreen::WorkAreaRect),
    KS_RO("WorkAreaHeight", "Integer", &vcl::TScreen::WorkAreaHeight),
    KS_RO("WorkAreaLeft", "Integer", &vcl::TScreen::WorkAreaLeft),
    KS_RO("WorkAreaTop", "Integer", &vcl::TScreen::WorkAreaTop),
    KS_RO("WorkAreaWidth", "Integer", &vcl::TScreen::WorkAreaWidth),
    KS_SUBRO("Fonts", "TStrings", &vcl::TScreen::Fonts),
    KS_RO("FormCount", "Integer", &vcl::TScreen::FormCount),
    KS_RO("Forms", "TForm Integer", &vcl::TScreen::Forms),
    KS_SUBRO("Imes", "TStrings", &vcl::TScreen::Imes),
    KS_ROA("DefaultIme", "string", &vcl::TScreen::DefaultIme),
    rows::kHeightRO<vcl::TScreen>,
    KS_RO("PixelsPerInch", "Integer", &vcl::TScreen::PixelsPerInch),
    KS_SUBRO("PrimaryMonitor", "TMonitor", &vcl::TScreen::PrimaryMonitor),
    rows::kWidthRO<vcl::TScreen>,
    KS_RW("OnActiveControlChange", "TNotifyEvent", &vcl::TScreen::OnActiveControlChange,
          &vcl::TScreen::SetOnActiveControlChange),
    KS_RW("OnActiveFormChange", "TNotifyEvent", &vcl::TScreen::OnActiveFormChange,
          &vcl::TScreen::SetOnActiveFormChange),
};
// Rows typed string here use KS_ROA or KS_RWA, while TApplicationW below exposes ExeName as
// WideString through KS_RO.
const MemberDecl kTApplicationBound[] = {
    rows::kActive<vcl::TApplication>,
    KS_RW("ActionUpdateDelay", "Integer", &vcl::TApplication::ActionUpdateDelay,
          &vcl::TApplication::SetActionUpdateDelay),
    KS_RO("ActiveFormHandle", "HWND", &vcl::TApplication::ActiveFormHandle),
    KS_RW("AllowTesting", "Boolean", &vcl::TApplication::AllowTesting,
          &vcl::TApplication::SetAllowTesting),
    KS_ROA("CurrentHelpFile", "string", &vcl::TApplication::CurrentHelpFile),
    KS_ROA("ExeName", "string", &vcl::TApplication::ExeName),
    rows::kHelpFile<vcl::TApplication>,
    KS_RW("HintColor", "TColor", &vcl::TApplication::HintColor, &vcl::TApplication::SetHintColor),
    KS_RW("HintHidePause", "Integer", &vcl::TApplication::HintHidePause,
          &vcl::TApplication::SetHintHidePause),
    KS_RW("HintPause", "Integer", &vcl::TApplication::HintPause, &vcl::TApplication::SetHintPause),
    KS_RW("HintShortCuts", "Boolean", &vcl::TApplication::HintShortCuts,
          &vcl::TApplication::SetHintShortCuts),
    KS_RW("HintShortPause", "Integer", &vcl::TApplication::HintShortPause,
          &vcl::TApplication::SetHintShortPause),
    KS_RO("MainForm", "TForm", &vcl::TApplication::MainForm),
    KS_RO("MainFormHandle", "HWND", &vcl::TApplication::MainFormHandle),
    KS_RO("ModalLevel", "Integer", &vcl::TApplication::ModalLevel),
    KS_RW("ModalPopupMode", "TPopupMode", &vcl::TApplication::ModalPopupMode,
          &vcl::TApplication::SetModalPopupMode),
    rows::kBiDiMode<vcl::TApplication>,
    KS_RWA("BiDiKeyboard", "string", &vcl::TApplication::BiDiKeyboard,
           &vcl::TApplication::SetBiDiKeyboard),
    KS_RWA("NonBiDiKeyboard", "string", &vcl::TApplication::NonBiDiKeyboard,
           &vcl::TApplication::SetNonBiDiKeyboard),
    KS_RO("PopupControlWnd", "HWND", &vcl::TApplication::PopupControlWnd),
    rows::kShowHint<vcl::TApplication>,
    KS_RW("ShowMainForm", "Boolean", &vcl::TApplication::ShowMainForm,
          &vcl::TApplication::SetShowMainForm),
    KS_RO("Terminated", "Boolean", &vcl::TApplication::Terminated),
    KS_RW("UpdateFormatSettings", "Boolean", &vcl::TApplication::UpdateFormatSettings,
          &vcl::TApplication::SetUpdateFormatSettings),
    KS_RW("UpdateMetricSettings", "Boolean", &vcl::TApplication::UpdateMetricSettings,
          &vcl::TApplication::SetUpdateMetricSettings),
    KS_RW("OnActionExecute", "TActionEvent", &vcl::TApplication::OnActionExecute,
          &vcl::TApplication::SetOnActionExecute),
    KS_RW("OnActionUpdate", "TActionEvent", &vcl::TApplication::OnActionUpdate,
          &vcl::TApplication::SetOnActionUpdate),
    rows::kOnActivate<vcl::TApplication>,
    rows::kOnDeactivate<vcl::TApplication>,
    KS_RW("OnGetActiveFormHandle", "TGetHandleEvent", &vcl::TApplication::OnGetActiveFormHandle,
          &vcl::TApplication::SetOnGetActiveFormHandle),
    KS_RW("OnGetMainFormHandle", "TGetHandleEvent", &vcl::TApplication::OnGetMainFormHandle,
          &vcl::TApplication::SetOnGetMainFormHandle),
    KS_RW("OnIdle", "TIdleEvent", &vcl::TApplication::OnIdle, &vcl::TApplication::SetOnIdle),
    rows::kOnHelp<vcl::TApplication>,
    rows::kOnHint<vcl::TApplication>,
    KS_RW("OnMinimize", "TNotifyEvent", &vcl::TApplication::OnMinimize,
          &vcl::TApplication::SetOnMinimize),
    KS_RW("OnModalBegin", "TNotifyEvent", &vcl::TApplication::OnModalBegin,
          &vcl::TApplication::SetOnModalBegin),
    KS_RW("OnModalEnd", "TNotifyEvent", &vcl::TApplication::OnModalEnd,
          &vcl::TApplication::SetOnModalEnd),
    KS_RW("OnRestore", "TNotifyEvent", &vcl::TApplication::OnRestore,
          &vcl::TApplication::SetOnRestore),
};
// The wide companion rows, where Title is read and written as WideString; TApplication's own Title
// is a string property that goes through keepWide.
const MemberDecl kTApplicationWBound[] = {
    rows::kHint<vcl::TApplicationW>,
    KS_RO("ExeName", "WideString", &vcl::TApplicationW::ExeName),
    KS_RO("SettingChangeTime", "Cardinal", &vcl::TApplicationW::SettingChangeTime),
    KS_RW("Title", "WideString", &vcl::TApplicationW::Title, &vcl::TApplicationW::SetTitle),
};
// One entry for each native class that introduces rows; formsBindings returns this array whole.
const MemberBindings kBound[] = {
    {&vcl::TControlScrollBar::staticClassInfo, kTControlScrollBarBound},
    {&vcl::TScrollingWinControl::staticClassInfo, kTScrollingWinControlBound},
    {&vcl::TScrollBox::staticClassInfo, kTScrollBoxBound},
    {&vcl::TCustomForm::staticClassInfo, kTCustomFormBound},
    {&vcl::TForm::staticClassInfo, kTFormBound},
    {&vcl::TMonitor::staticClassInfo, kTMonitorBound},
    {&vcl::TScreen::staticClassInfo, kTScreenBound},
    {&vcl::TApplication::staticClassInfo, kTApplicationBound},
    {&vcl::TApplicationW::staticClassInfo, kTApplicationWBound},
};

// Two methods come before the published names, and KS_M ties each script signature to a native
// member function.
const MemberDecl kTControlScrollBarMembers[] = {
    KS_M("Procedure ChangeBiDiPosition", &TControlScrollBar::ChangeBiDiPosition),
    KS_M("Function IsScrollBarVisible : Boolean", &TControlScrollBar::IsScrollBarVisible),
    KS_PUB("Kind"),
    KS_PUB("ScrollPos"),
    KS_PUB("ButtonSize"),
    KS_PUB("Color"),
    KS_PUB("Increment"),
    KS_PUB("Margin"),
    KS_PUB("ParentColor"),
    KS_PUB("Position"),
    KS_PUB("Range"),
    KS_PUB("Smooth"),
    KS_PUB("Size"),
    KS_PUB("Style"),
    KS_PUB("ThumbSize"),
    KS_PUB("Tracking"),
    KS_PUB("Visible"),
};

// Expands to two rows, shared by the scrolling-control, frame and form member lists.
#define KS_ALIGN_EVENTS                                                                            \
    property("OnAlignInsertBefore", "TAlignInsertBeforeEvent", 0, nullptr, nullptr),               \
        property("OnAlignPosition", "TAlignPositionEvent", 0, nullptr, nullptr)

const MemberDecl kTScrollingWinControlMembers[] = {
    KS_M("Procedure DisableAutoRange", &TScrollingWinControl::DisableAutoRange),
    KS_M("Procedure EnableAutoRange", &TScrollingWinControl::EnableAutoRange),
    KS_M("Procedure ScrollInView( AControl : TControl)", &TScrollingWinControl::ScrollInView),
    KS_PUB("HorzScrollBar"),
    KS_PUB("VertScrollBar"),
    KS_ALIGN_EVENTS,
};

// Rows that several classes share.
#define KS_P_FONT property("Font", "TFont", 0, TControl_Font_Read, &call<&TControl::SetFont>)

// The control events without the mouse set. OnGetSiteInfo is a full property row rather than a
// published name.
#define KS_CONTROL_EVENTS_1                                                                        \
    KS_PUB("OnCanResize"), KS_PUB("OnClick"), KS_PUB("OnConstrainedResize"),                       \
        KS_PUB("OnContextPopup"), KS_PUB("OnDblClick"), KS_PUB("OnDragDrop"),                      \
        KS_PUB("OnDragOver"), KS_PUB("OnEndDrag"), KS_PUB("OnEnter"), KS_PUB("OnExit"),            \
        property("OnGetSiteInfo", "TGetSiteInfoEvent", 0, nullptr, nullptr)
// The nine mouse events, kept apart because the form list uses them without the rest of
// KS_CONTROL_EVENTS.
#define KS_MOUSE_EVENTS                                                                            \
    KS_PUB("OnMouseActivate"), KS_PUB("OnMouseDown"), KS_PUB("OnMouseEnter"),                      \
        KS_PUB("OnMouseLeave"), KS_PUB("OnMouseMove"), KS_PUB("OnMouseUp"),                        \
        KS_PUB("OnMouseWheel"), KS_PUB("OnMouseWheelDown"), KS_PUB("OnMouseWheelUp")
// The full event block for scroll boxes and frames: the first group, then the mouse group, then
// OnResize and OnStartDrag.
#define KS_CONTROL_EVENTS                                                                          \
    KS_CONTROL_EVENTS_1, KS_MOUSE_EVENTS, KS_PUB("OnResize"), KS_PUB("OnStartDrag")

// Font is the KS_P_FONT row with its own reader and a direct SetFont writer; the events come from
// KS_CONTROL_EVENTS.
const MemberDecl kTScrollBoxMembers[] = {
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoScroll"),
    KS_PUB("AutoSize"),
    KS_PUB("BevelEdges"),
    KS_PUB("BevelInner"),
    KS_PUB("BevelOuter"),
    KS_PUB("BevelKind"),
    KS_PUB("BevelWidth"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderStyle"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_PUB("Hint"),
    KS_PUB("Padding"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentBackground"),
    KS_PUB("ParentColor"),
    KS_PUB("ParentCtl3D"),
    KS_PUB("ParentFont"),
    KS_PUB("ParentShowHint"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    KS_CONTROL_EVENTS,
};

// Like the scroll box list, but without the bevel and border names, and with the align events
// placed ahead of the control events.
const MemberDecl kTFrameMembers[] = {
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("AutoScroll"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_PUB("Constraints"),
    KS_PUB("DragCursor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_PUB("Color"),
    KS_PUB("Ctl3D"),
    KS_P_FONT,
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
    KS_ALIGN_EVENTS,
    KS_CONTROL_EVENTS,
};

// The help-file row template instantiated for TCustomForm, placed as a whole row in both form
// member lists.
#define KS_P_HELPFILE rows::kHelpFile<TCustomForm>

// CreateNew is declared as a constructor whose body is TCustomForm_CreateNew. GetFormImage goes
// through its own wrapper so that the bitmap reaches the script as a new object.
const MemberDecl kTCustomFormMembers[] = {
    method("Constructor CreateNew( AOwner : TComponent; Dummy : Integer)", TCustomForm_CreateNew),
    KS_M("Procedure Close", &TCustomForm::Close),
    KS_M("Function CloseQuery : Boolean", &TCustomForm::CloseQuery),
    KS_M("Procedure DefocusControl( Control : TWinControl; Removing : Boolean)",
         &TCustomForm::DefocusControl),
    KS_M("Procedure FocusControl( Control : TWinControl)", &TCustomForm::FocusControl),
    method("Function GetFormImage : TBitmap", TCustomForm_GetFormImage),
    KS_M("Procedure Hide", &TCustomForm::Hide),
    KS_M("Procedure MakeFullyVisible( AMonitor : TMonitor)", &TCustomForm::MakeFullyVisible),
    KS_M("Procedure Print", &TCustomForm::Print),
    KS_M("Procedure RecreateAsPopup( AWindowHandle : HWND)", &TCustomForm::RecreateAsPopup),
    KS_M("Procedure Release", &TCustomForm::Release),
    KS_M("Procedure SendCancelMode( Sender : TControl)", &TCustomForm::SendCancelMode),
    KS_M("Function SetFocusedControl( Control : TWinControl) : Boolean",
         &TCustomForm::SetFocusedControl),
    KS_M("Procedure Show", &TCustomForm::Show),
    KS_M("Function ShowModal : Integer", &TCustomForm::ShowModal),
    method("Function WantChildKey( Child : TControl; var Message : TMessage) : Boolean", nullptr),
    KS_PUB("Active"),
    KS_PUB("ActiveControl"),
    KS_PUB("Action"),
    KS_PUB("ActiveOleControl"),
    KS_PUB("BorderStyle"),
    KS_PUB("Canvas"),
    KS_PUB("Color"),
    KS_PUB("DropTarget"),
    KS_P_FONT,
    KS_PUB("FormState"),
    KS_P_HELPFILE,
    KS_PUB("KeyPreview"),
    KS_PUB("Left"),
    KS_PUB("Menu"),
    KS_PUB("ModalResult"),
    KS_PUB("Monitor"),
    KS_PUB("PopupMode"),
    KS_PUB("PopupParent"),
    KS_PUB("ScreenSnap"),
    KS_PUB("SnapBuffer"),
    KS_PUB("Top"),
    KS_PUB("WindowState"),
};

// BorderWidth comes in as the row template on TWinControl, and Icon as a property with its own
// reader. Among the lists in this file, key events appear only in this one.
const MemberDecl kTFormMembers[] = {
    KS_M("Procedure ArrangeIcons", &TForm::ArrangeIcons),
    KS_M("Procedure Cascade", &TForm::Cascade),
    KS_M("Procedure Next", &TForm::Next),
    KS_M("Procedure Previous", &TForm::Previous),
    KS_M("Procedure Tile", &TForm::Tile),
    KS_PUB("Action"),
    KS_PUB("ActiveControl"),
    KS_PUB("ActiveMDIChild"),
    KS_PUB("Align"),
    KS_PUB("AlphaBlend"),
    KS_PUB("AlphaBlendValue"),
    KS_PUB("Anchors"),
    KS_PUB("AutoScroll"),
    KS_PUB("AutoSize"),
    KS_PUB("BiDiMode"),
    KS_PUB("BorderIcons"),
    KS_PUB("BorderStyle"),
    rows::kBorderWidth<TWinControl>,
    KS_PUB("Caption"),
    KS_PUB("ClientHandle"),
    KS_PUB("ClientHeight"),
    KS_PUB("ClientWidth"),
    KS_PUB("Color"),
    KS_PUB("Constraints"),
    KS_PUB("Ctl3D"),
    KS_PUB("DefaultMonitor"),
    KS_PUB("DragKind"),
    KS_PUB("DragMode"),
    KS_PUB("Enabled"),
    KS_P_FONT,
    KS_PUB("FormStyle"),
    KS_PUB("Height"),
    KS_P_HELPFILE,
    KS_PUB("Hint"),
    KS_PUB("HorzScrollBar"),
    property("Icon", "TIcon", 0, TCustomForm_Icon_Read, &call<&TCustomForm::SetIcon>),
    KS_PUB("KeyPreview"),
    KS_PUB("MDIChildCount"),
    KS_PUB("MDIChildren"),
    KS_PUB("Menu"),
    KS_PUB("ObjectMenuItem"),
    KS_PUB("OldCreateOrder"),
    KS_PUB("Padding"),
    KS_PUB("ParentBiDiMode"),
    KS_PUB("ParentFont"),
    KS_PUB("PixelsPerInch"),
    KS_PUB("PopupMenu"),
    KS_PUB("PopupMode"),
    KS_PUB("PopupParent"),
    KS_PUB("Position"),
    KS_PUB("PrintScale"),
    KS_PUB("Scaled"),
    KS_PUB("ScreenSnap"),
    KS_PUB("ShowHint"),
    KS_PUB("SnapBuffer"),
    KS_PUB("TileMode"),
    KS_PUB("TransparentColor"),
    KS_PUB("TransparentColorValue"),
    KS_PUB("VertScrollBar"),
    KS_PUB("Visible"),
    KS_PUB("Width"),
    KS_PUB("WindowMenu"),
    KS_PUB("WindowState"),
    KS_ALIGN_EVENTS,
    KS_PUB("OnActivate"),
    KS_PUB("OnCanResize"),
    KS_PUB("OnClick"),
    KS_PUB("OnClose"),
    KS_PUB("OnCloseQuery"),
    KS_PUB("OnConstrainedResize"),
    KS_PUB("OnContextPopup"),
    KS_PUB("OnCreate"),
    KS_PUB("OnDblClick"),
    KS_PUB("OnDestroy"),
    KS_PUB("OnDeactivate"),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    property("OnGetSiteInfo", "TGetSiteInfoEvent", 0, nullptr, nullptr),
    KS_PUB("OnHide"),
    KS_PUB("OnHelp"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_MOUSE_EVENTS,
    KS_PUB("OnPaint"),
    KS_PUB("OnResize"),
    KS_PUB("OnShow"),
};

// TMonitor publishes only its nine read-only rows and has no factories, so scripts reach monitors
// through the screen's and form's monitor members.
const MemberDecl kTMonitorMembers[] = {
    KS_PUB("Handle"),     KS_PUB("MonitorNum"),   KS_PUB("Left"),
    KS_PUB("Height"),     KS_PUB("Top"),          KS_PUB("Width"),
    KS_PUB("BoundsRect"), KS_PUB("WorkareaRect"), KS_PUB("Primary"),
};

// Cursors and the three fonts are properties with their own accessors. Cursors writes through
// TScreen_Cursors_Write to handle its index, and the fonts are read through owned<> and written
// through call<>.
const MemberDecl kTScreenMembers[] = {
    KS_M("Procedure DisableAlign", &TScreen::DisableAlign),
    KS_M("Procedure EnableAlign", &TScreen::EnableAlign),
    KS_M("Function MonitorFromPoint( const Point : TPoint; MonitorDefault : TMonitorDefaultTo) : "
         "TMonitor",
         &TScreen::MonitorFromPoint),
    KS_M("Function MonitorFromRect( const Rect : TRect; MonitorDefault : TMonitorDefaultTo) : "
         "TMonitor",
         &TScreen::MonitorFromRect),
    KS_M("Function MonitorFromWindow( const Handle : THandle; MonitorDefault : TMonitorDefaultTo) "
         ": TMonitor",
         &TScreen::MonitorFromWindow),
    KS_M("Procedure Realign", &TScreen::Realign),
    KS_M("Procedure ResetFonts", &TScreen::ResetFonts),
    KS_PUB("ActiveControl"),
    KS_PUB("ActiveCustomForm"),
    KS_PUB("ActiveForm"),
    KS_PUB("CustomFormCount"),
    KS_PUB("CustomForms"),
    KS_PUB("CursorCount"),
    KS_PUB("Cursor"),
    property("Cursors", "HCURSOR Integer", 0, &call<&TScreen::Cursors>, TScreen_Cursors_Write),
    KS_PUB("FocusedForm"),
    KS_PUB("MonitorCount"),
    KS_PUB("Monitors"),
    KS_PUB("DesktopRect"),
    KS_PUB("DesktopHeight"),
    KS_PUB("DesktopLeft"),
    KS_PUB("DesktopTop"),
    KS_PUB("DesktopWidth"),
    KS_PUB("WorkAreaRect"),
    KS_PUB("WorkAreaHeight"),
    KS_PUB("WorkAreaLeft"),
    KS_PUB("WorkAreaTop"),
    KS_PUB("WorkAreaWidth"),
    property("HintFont", "TFont", 0, &owned<&TScreen::HintFont>, &call<&TScreen::SetHintFont>),
    property("IconFont", "TFont", 0, &owned<&TScreen::IconFont>, &call<&TScreen::SetIconFont>),
    property("MenuFont", "TFont", 0, &owned<&TScreen::MenuFont>, &call<&TScreen::SetMenuFont>),
    KS_PUB("Fonts"),
    KS_PUB("FormCount"),
    KS_PUB("Forms"),
    KS_PUB("Imes"),
    KS_PUB("DefaultIme"),
    KS_PUB("Height"),
    KS_PUB("PixelsPerInch"),
    KS_PUB("PrimaryMonitor"),
    KS_PUB("Width"),
    KS_PUB("OnActiveControlChange"),
    KS_PUB("OnActiveFormChange"),
};

using A = TApplication;
// Hint and Title are 8-bit string properties, read through call with the Ansi option and written
// through keepWide. Handle and DialogHandle convert window handles on write, and HandleException
// and OnSettingChange use the wrappers above.
const MemberDecl kTApplicationMembers[] = {
    KS_M("Procedure ActivateHint( CursorPos : TPoint)", &A::ActivateHint),
    KS_M("Function AddPopupForm( APopupForm : TCustomForm) : Integer", &A::AddPopupForm),
    KS_M("Procedure BringToFront", &A::BringToFront),
    KS_M("Procedure ControlDestroyed( Control : TControl)", &A::ControlDestroyed),
    KS_M("Procedure CancelHint", &A::CancelHint),
    KS_M("Procedure CreateHandle", &A::CreateHandle),
    KS_M("Procedure DoApplicationIdle", &A::DoApplicationIdle),
    KS_M("Function ExecuteAction( Action : TBasicAction) : Boolean", &A::ExecuteAction),
    method("Procedure HandleException( Sender : TObject)", TApplication_HandleException),
    KS_M("Procedure HandleMessage", &A::HandleMessage),
    KS_M("Function HelpCommand( Command : Integer; Data : Longint) : Boolean", &A::HelpCommand),
    KS_M("Function HelpContext( Context : THelpContext) : Boolean", &A::HelpContext),
    KS_MA("Function HelpJump( const JumpID : string) : Boolean", &A::HelpJump),
    KS_MA("Function HelpKeyword( const Keyword : string) : Boolean", &A::HelpKeyword),
    KS_M("Function HelpShowTableOfContents : Boolean", &A::HelpShowTableOfContents),
    KS_M("Procedure HideHint", &A::HideHint),
    KS_M("Procedure Initialize", &A::Initialize),
    KS_M("Function IsRightToLeft : Boolean", &A::IsRightToLeft),
    KS_M("Procedure Minimize", &A::Minimize),
    KS_M("Procedure NormalizeAllTopMosts", &A::NormalizeAllTopMosts),
    KS_M("Procedure NormalizeTopMosts", &A::NormalizeTopMosts),
    KS_M("Procedure ProcessMessages", &A::ProcessMessages),
    KS_M("Procedure RemovePopupForm( APopupForm : TCustomForm)", &A::RemovePopupForm),
    KS_M("Procedure Restore", &A::Restore),
    KS_M("Procedure RestoreTopMosts", &A::RestoreTopMosts),
    KS_M("Procedure Run", &A::Run),
    KS_M("Procedure Terminate", &A::Terminate),
    KS_M("Function UpdateAction( Action : TBasicAction) : Boolean", &A::UpdateAction),
    KS_M("Function UseRightToLeftAlignment : Boolean", &A::UseRightToLeftAlignment),
    KS_M("Function UseRightToLeftReading : Boolean", &A::UseRightToLeftReading),
    KS_M("Function UseRightToLeftScrollBar : Boolean", &A::UseRightToLeftScrollBar),
    KS_PUB("Active"),
    KS_PUB("ActionUpdateDelay"),
    KS_PUB("ActiveFormHandle"),
    KS_PUB("AllowTesting"),
    KS_PUB("CurrentHelpFile"),
    property("DialogHandle", "HWnd", 0, &call<&A::DialogHandle>, TApplication_DialogHandle_Write),
    KS_PUB("ExeName"),
    property("Handle", "HWnd", 0, &call<&A::Handle>, TApplication_Handle_Write),
    KS_PUB("HelpFile"),
    property("Hint", "string", 0, &call<&A::Hint, Ansi>, keepWide<&A::Hint, &A::SetHint>),
    KS_PUB("HintColor"),
    KS_PUB("HintHidePause"),
    KS_PUB("HintPause"),
    KS_PUB("HintShortCuts"),
    KS_PUB("HintShortPause"),
    property("Icon", "TIcon", 0, TApplication_Icon_Read, &call<&A::SetIcon>),
    KS_PUB("MainForm"),
    KS_PUB("MainFormHandle"),
    KS_PUB("ModalLevel"),
    KS_PUB("ModalPopupMode"),
    KS_PUB("BiDiMode"),
    KS_PUB("BiDiKeyboard"),
    KS_PUB("NonBiDiKeyboard"),
    KS_PUB("PopupControlWnd"),
    KS_PUB("ShowHint"),
    KS_PUB("ShowMainForm"),
    KS_PUB("Terminated"),
    property("Title", "string", 0, &call<&A::Title, Ansi>, keepWide<&A::Title, &A::SetTitle>),
    KS_PUB("UpdateFormatSettings"),
    KS_PUB("UpdateMetricSettings"),
    KS_PUB("OnActionExecute"),
    KS_PUB("OnActionUpdate"),
    KS_PUB("OnActivate"),
    KS_PUB("OnDeactivate"),
    KS_PUB("OnGetActiveFormHandle"),
    KS_PUB("OnGetMainFormHandle"),
    KS_PUB("OnIdle"),
    KS_PUB("OnHelp"),
    KS_PUB("OnHint"),
    KS_PUB("OnMinimize"),
    KS_PUB("OnModalBegin"),
    KS_PUB("OnModalEnd"),
    KS_PUB("OnRestore"),
    property("OnSettingChange", "TSettingChangeEvent", 0, TApplication_OnSettingChange_Read,
             TApplication_OnSettingChange_Write),
};

using vcl::TApplicationW;
// The wide application class only publishes its four bound rows.
const MemberDecl kTApplicationWMembers[] = {
    KS_PUB("Hint"),
    KS_PUB("ExeName"),
    KS_PUB("SettingChangeTime"),
    KS_PUB("Title"),
};

// GetParentForm and ValidParentForm take a control and a TopForm flag. IsAccel goes through the
// isAccel adapter with Ansi conversion, while IsWideCharAccel takes a WideString directly.
const RoutineDecl kRoutines[] = {
    {"Function GetParentForm( Control : TControl; TopForm : Boolean) : TCustomForm",
     routine<&vcl::GetParentForm>},
    {"Function ValidParentForm( Control : TControl; TopForm : Boolean) : TCustomForm",
     routine<&vcl::ValidParentForm>},
    {"Function IsAccel( VK : Word; const Str : string) : Boolean", routine<&isAccel, Ansi>},
    {"Function IsWideCharAccel( CharCode : Word; const Caption : WideString) : Boolean",
     routine<&vcl::IsWideCharAccel>},
    {"Function ForegroundTask : Boolean", routine<&vcl::ForegroundTask>},
};

// The same adapter as in the extended-controls plug-in: it turns staticClassInfo into the function
// pointer that ClassTable stores.
template <class T> const rtl::ClassInfo& info() {
    return T::staticClassInfo();
}

// No factories: scripts reach scroll bars through the HorzScrollBar and VertScrollBar rows of a
// scrolling control.
const ClassTable kTControlScrollBar = {
    "TControlScrollBar",       "TPersistent", &info<TControlScrollBar>,
    kTControlScrollBarMembers, nullptr,       {}};
// TScrollingWinControl itself can be created through the windowed-control factories.
const ClassTable kTScrollingWinControl = {
    "TScrollingWinControl",       "TWinControl", &info<TScrollingWinControl>,
    kTScrollingWinControlMembers, nullptr,       winControlFactories<TScrollingWinControl>};
const ClassTable kTScrollBox = {"TScrollBox",
                                "TScrollingWinControl",
                                &info<vcl::TScrollBox>,
                                kTScrollBoxMembers,
                                nullptr,
                                winControlFactories<vcl::TScrollBox>};
const ClassTable kTFrame = {
    "TFrame", "TScrollingWinControl",          &info<vcl::TFrame>, kTFrameMembers,
    nullptr,  winControlFactories<vcl::TFrame>};
// Form classes take kFormFactories, so every construction path ends with AfterConstruction.
const ClassTable kTCustomForm = {
    "TCustomForm", "TScrollingWinControl",     &info<TCustomForm>, kTCustomFormMembers,
    nullptr,       kFormFactories<TCustomForm>};
const ClassTable kTForm = {"TForm",       "TCustomForm", &info<TForm>,
                           kTFormMembers, nullptr,       kFormFactories<TForm>};
const ClassTable kTMonitor = {"TMonitor",       "TObject", &info<TMonitor>,
                              kTMonitorMembers, nullptr,   {}};
// The screen and application tables have empty factory lists.
const ClassTable kTScreen = {"TScreen", "TComponent", &info<TScreen>, kTScreenMembers, nullptr, {}};
const ClassTable kTApplication = {"TApplication",       "TComponent", &info<TApplication>,
                                  kTApplicationMembers, nullptr,      {}};
// TApplicationW takes controlFactories, although its script parent is TComponent.
const ClassTable kTApplicationW = {
    "TApplicationW",       "TComponent", &info<TApplicationW>,
    kTApplicationWMembers, nullptr,      controlFactories<TApplicationW>};
// An empty member list, so TScrollBoxEx shows scripts only what the TScrollBox script class
// offers.
const ClassTable kTScrollBoxEx = {"TScrollBoxEx",
                                  "TScrollBox",
                                  &info<vcl::TScrollBoxEx>,
                                  {},
                                  nullptr,
                                  winControlFactories<vcl::TScrollBoxEx>};

} // namespace

// Steps run in dependency order: every type list and every class goes in after whatever it names.
void TPSImport_Forms::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes1);
    // TMonitor is declared ahead because TCustomForm, which is declared before TMonitor, names it
    // in its Monitor row and in MakeFullyVisible.
    declareClassAhead(c, "TMonitor");
    DeclareScriptClass(c, kTControlScrollBar);
    declareTypes(c, kTypes2);
    DeclareScriptClass(c, kTScrollingWinControl);
    // kTypes3 puts TFormBorderStyle and its TBorderStyle alias in place before TScrollBox and the
    // form classes.
    declareTypes(c, kTypes3);
    DeclareScriptClass(c, kTScrollBox);
    DeclareScriptClass(c, kTFrame);
    declareTypes(c, kTypes4);
    DeclareScriptClass(c, kTCustomForm);
    DeclareScriptClass(c, kTForm);
    DeclareScriptClass(c, kTMonitor);
    declareTypes(c, kTypes5);
    DeclareScriptClass(c, kTScreen);
    // kTypes6 comes just before TApplication, whose OnIdle, OnGetActiveFormHandle,
    // OnGetMainFormHandle and OnSettingChange rows use these types.
    declareTypes(c, kTypes6);
    DeclareScriptClass(c, kTApplication);
    DeclareScriptClass(c, kTApplicationW);
    // Routines follow the classes because GetParentForm and ValidParentForm return TCustomForm.
    declareRoutines(c, kRoutines);
    // TScrollBoxEx comes last, after its script parent TScrollBox.
    DeclareScriptClass(c, kTScrollBoxEx);
}

// Binds the eleven class tables; the routines are bound separately by BindScriptRoutines.
void TPSImport_Forms::BindScriptUnit(pascal::Executor& exec) {
    for (const ClassTable* k :
         {&kTControlScrollBar, &kTScrollingWinControl, &kTScrollBox, &kTFrame, &kTCustomForm,
          &kTForm, &kTMonitor, &kTScreen, &kTApplication, &kTApplicationW, &kTScrollBoxEx})
        BindScriptClass(exec, *k);
}

void TPSImport_Forms::BindScriptRoutines(pascal::Executor& exec) {
    // Qualified with scriptapi:: because an unqualified BindScriptRoutines inside this member
    // would find the static member itself instead of the function that takes the table.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

// Returns kBound as a span over static storage, covering all nine entries.
std::span<const MemberBindings> visual::formsBindings() {
    return kBound;
}

} // namespace scriptapi
