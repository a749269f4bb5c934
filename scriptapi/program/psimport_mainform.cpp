/*
 * Declares the script class TMain, with its parent TForm, and binds it to the host window class
 * from one table, kClass, which both the compile and run phases read, so each declared member
 * meets the same native at run time. Component properties share one pair of templated natives,
 * keyed by TMain's component index constant. Most handlers bind straight to TMain members.
 * FormClose has a hand-written native because its Action parameter is passed by reference. The
 * message constant is declared only at compile time.
 */
#include "scriptapi/program/psimport_mainform.h"

#include "host/mainform.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualmembers.h"

#include <cstdint>

namespace scriptapi {

namespace {

using host::TMain;
using pascal::NativeCall;

// A component property reads and writes the script's reference only.
template <int C> void componentRead(NativeCall& c) {
    // Reads slot C with ScriptComponent and hands it back as the script object; the reader and the
    // writer of one property use the same C.
    returnObject(c, self<TMain>(c).ScriptComponent(C));
}
template <int C> void componentWrite(NativeCall& c) {
    // The assigned value is argument 1 of the call, converted from the script object to the host
    // object before SetScriptComponent stores it under index C.
    self<TMain>(c).SetScriptComponent(C, objectOf(c.objArg(1)));
}
// Name is pasted onto a leading c to pick TMain's index constant, so KS_COMPONENT(Timer, "TTimer")
// gives a property "Timer" of type TTimer read by componentRead<TMain::cTimer> and written by
// componentWrite<TMain::cTimer>.
#define KS_COMPONENT(Name, Type)                                                                   \
    property(#Name, Type, 0, componentRead<TMain::c##Name>, componentWrite<TMain::c##Name>)

void TMain_FormClose(NativeCall& c) {
    // Action is a var parameter passed as one byte in slot 2. Its current value is loaded,
    // FormClose may change it, and it is stored back. Without the store, the script's variable
    // would keep the value it had before the call.
    auto action = static_cast<vcl::TCloseAction>(loadVar<std::uint8_t>(c, 2));
    self<TMain>(c).FormClose(objectOf(c.objArg(1)), action);
    storeVar<std::uint8_t>(c, 2, static_cast<std::uint8_t>(action));
}

// The declaration string is built by stringizing Name, so KS_HANDLER(FormShow) declares "Procedure
// FormShow( Sender : TObject)" bound to &TMain::FormShow.
#define KS_HANDLER(Name) KS_M("Procedure " #Name "( Sender : TObject)", &TMain::Name)
// Declares the same signature as KS_HANDLER but passes nullptr where the native would go.
#define KS_UNBOUND(Name) method("Procedure " #Name "( Sender : TObject)", nullptr)

// Each entry pairs the Pascal declaration the script compiler parses with the native or accessors
// bound to it. The entries run from component properties to handlers, then SetButtonsState and
// LogVisible.
const MemberDecl kMembers[] = {
    KS_COMPONENT(Actions, "TActionList"),
    KS_COMPONENT(ActCancel, "TAction"),
    KS_COMPONENT(ActPrev, "TAction"),
    KS_COMPONENT(ActNext, "TAction"),
    KS_COMPONENT(ActFinish, "TAction"),
    KS_COMPONENT(ActAbout, "TAction"),
    KS_COMPONENT(ActScriptEdit, "TAction"),
    KS_COMPONENT(ActScriptExecute, "TAction"),
    KS_COMPONENT(MenuScriptExecute, "TMenuItem"),
    KS_COMPONENT(MenuScriptEdit, "TMenuItem"),
    KS_COMPONENT(ActScriptRefresh, "TAction"),
    KS_COMPONENT(MenuSeparator, "TMenuItem"),
    KS_COMPONENT(MenuScriptRefresh, "TMenuItem"),
    KS_COMPONENT(Timer, "TTimer"),
    KS_COMPONENT(MenuAdditional, "TPopupMenu"),
    KS_COMPONENT(MenuAbout, "TMenuItem"),
    KS_COMPONENT(ActHomePage, "TAction"),
    KS_COMPONENT(ActShowLog, "TAction"),
    KS_COMPONENT(ActSettings, "TAction"),
    KS_COMPONENT(MenuHomePage, "TMenuItem"),
    KS_COMPONENT(MenuSettings, "TMenuItem"),
    KS_COMPONENT(MenuShowLog, "TMenuItem"),
    KS_COMPONENT(MenuSeparatorBottom, "TMenuItem"),
    KS_COMPONENT(PanelButtons, "TPanel"),
    KS_COMPONENT(Additional, "TButton"),
    KS_COMPONENT(PanelBottom, "TPanel"),
    // The log control has no script class: the compiler drops the member.
    property("ScriptLog", "TScriptLog", 0, nullptr, nullptr),
    KS_COMPONENT(ActShowCodeEditor, "TAction"),
    KS_COMPONENT(MenuShowCodeEditor, "TMenuItem"),
    KS_COMPONENT(MenuSeparatorTop, "TMenuItem"),
    KS_COMPONENT(ActScriptShowOptions, "TAction"),
    KS_COMPONENT(MenuScriptShowOptions, "TMenuItem"),

    method("Procedure FormClose( Sender : TObject; var Action : TCloseAction)", TMain_FormClose),
    KS_UNBOUND(ActCancelExecute),
    KS_UNBOUND(ActPrevExecute),
    KS_UNBOUND(ActNextExecute),
    KS_UNBOUND(ActFinishExecute),
    KS_UNBOUND(Button1Click),
    KS_HANDLER(ActAboutExecute),
    KS_HANDLER(ActScriptExecuteUpdate),
    KS_HANDLER(ActScriptExecuteExecute),
    KS_HANDLER(ActScriptEditExecute),
    KS_HANDLER(ScriptLogCriticalMessageAdded),
    KS_HANDLER(FormShow),
    KS_HANDLER(ActScriptRefreshUpdate),
    KS_HANDLER(ActScriptRefreshExecute),
    KS_HANDLER(TimerTimer),
    KS_HANDLER(AdditionalClick),
    KS_HANDLER(ActShowLogUpdate),
    KS_HANDLER(ActShowLogExecute),
    KS_HANDLER(ActSettingsExecute),
    KS_HANDLER(ActHomePageExecute),
    KS_HANDLER(FormResize),
    KS_HANDLER(ActShowCodeEditorExecute),
    KS_HANDLER(ActScriptShowOptionsUpdate),
    KS_HANDLER(ActScriptShowOptionsExecute),
    KS_M("Procedure SetButtonsState( CancelEnabled, PrevEnabled, NextEnabled, FinishEnabled : "
         "Boolean)",
         &TMain::SetButtonsState),

    KS_RW("LogVisible", "Boolean", &TMain::LogVisible, &TMain::SetLogVisible),
};

#undef KS_COMPONENT
#undef KS_HANDLER
#undef KS_UNBOUND

// No window of the program handles this message: a script that posts it
// gets the default processing.
const ConstDecl kConstants[] = {intConst("WM_ACT_NEXT_EXECUTE", "LongInt", 33000)};

// The last two slots are left as nullptr and {}, so TMain gets no factories here, unlike classes
// that list constructor factories.
const ClassTable kClass = {"TMain", "TForm", &TMain::staticClassInfo, kMembers, nullptr, {}};

} // namespace

void TPSImport_MainForm::CompileImport(pascal::Compiler& compiler) {
    // The constant comes from kConstants and the class from kClass, the same table ExecImport
    // binds.
    declareConstants(compiler, kConstants);
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_MainForm::ExecImport(pascal::Executor& exec) {
    // Only the class is bound at run time; the constant needs no native.
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
