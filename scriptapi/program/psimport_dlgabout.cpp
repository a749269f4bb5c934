/*
 * Makes the about dialog available to scripts as a TForm descendant. Three constructor names route
 * to two native builders, and component properties expose the dialog's controls. Each handler
 * method replays the event the dialog attached to one of its controls. One class table drives both
 * the compile-time declaration and the run-time binding.
 */
#include "scriptapi/program/psimport_dlgabout.h"

#include "host/dlgabout.h"
#include "platform/vcl/button.h"
#include "platform/vcl/image.h"
#include "platform/vcl/label.h"
#include "platform/vcl/shape.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"
#include "scriptapi/program/dlgcomponents_p.h"

namespace scriptapi {

namespace {

using host::TDlgAbout;
using pascal::NativeCall;

// TForm's constructors: Create(AOwner), CreateNew(AOwner, Dummy) and
// CreateParented(ParentWindow) all make the about dialog.
rtl::TObject* makeDialog(NativeCall& c) {
    // The owner comes from script argument 1. AfterConstruction runs right after new, before the
    // object reaches the script, and both builders keep that order.
    auto* d = new TDlgAbout(objectArg<rtl::TComponent>(c, 1));
    d->AfterConstruction();
    return d;
}
// The shared helper returns a plain TObject, so the cast back is needed to call AfterConstruction;
// it holds because the helper was instantiated with TDlgAbout.
rtl::TObject* makeParented(NativeCall& c) {
    rtl::TObject* d = visual::makeParented<TDlgAbout>(c);
    static_cast<TDlgAbout*>(d)->AfterConstruction();
    return d;
}

// A handler runs the event the dialog gave its component (the dialog's
// own, whatever the script's reference holds), as the pointer would.
using EventOf = const rtl::TNotifyEvent& (vcl::TControl::*)() const noexcept;
// Component is a dialog accessor that returns the control, and Event is a TControl getter for that
// control's notify event. A missing control or an unassigned event makes the call do nothing;
// otherwise the event fires with the script's Sender (argument 1). Example: LogoClick reads
// Logo(), takes its OnClick and calls it with Sender.
template <auto Component, EventOf Event> void handler(NativeCall& c) {
    TDlgAbout& d = self<TDlgAbout>(c);
    vcl::TControl* control = (d.*Component)();
    if (!control) return;
    const rtl::TNotifyEvent& e = (control->*Event)();
    if (e) e(objectOf(c.objArg(1)));
}
#define KS_HANDLER(Name, Component, Event)                                                         \
    method("Procedure " #Name "( Sender : TObject)",                                               \
           handler<&TDlgAbout::Component, &vcl::TControl::Event>)
#define KS_COMPONENT(Name, Type) KS_DLG_COMPONENT(TDlgAbout, #Name, Type, &TDlgAbout::Name)

// Title and Text have null read and write entries, so scripts can compile against them but no
// native code stands behind them.
const MemberDecl kMembers[] = {
    // Declared, served by no binding: the dialog has no such labels.
    property("Title", "TLabel", 0, nullptr, nullptr),
    property("Text", "TLabel", 0, nullptr, nullptr),
    KS_COMPONENT(TxtSupport, "TLabel"),
    KS_COMPONENT(ShapePayLogo, "TShape"),
    KS_COMPONENT(TxtWebSite, "TLabel"),
    KS_COMPONENT(ShapeLogo, "TShape"),
    KS_COMPONENT(OK, "TButton"),
    KS_COMPONENT(Logo, "TImage"),
    KS_COMPONENT(PayLogo, "TImage"),
    KS_HANDLER(PayLogoClick, PayLogo, OnClick),
    KS_HANDLER(TxtSupportMouseEnter, TxtSupport, OnMouseEnter),
    KS_HANDLER(TxtSupportMouseLeave, TxtSupport, OnMouseLeave),
    KS_HANDLER(PayLogoMouseLeave, PayLogo, OnMouseLeave),
    KS_HANDLER(PayLogoMouseEnter, PayLogo, OnMouseEnter),
    KS_HANDLER(LogoMouseEnter, Logo, OnMouseEnter),
    KS_HANDLER(LogoMouseLeave, Logo, OnMouseLeave),
    KS_HANDLER(LogoClick, Logo, OnClick),
    KS_M("Function Execute : Boolean", &TDlgAbout::Execute),
};

#undef KS_HANDLER
#undef KS_COMPONENT

// Create and CreateNew both go to makeDialog, which reads only argument 1 as the owner, so
// CreateNew's Dummy has no effect.
const FactoryDecl kFactories[] = {{"TComponent.Create", makeDialog},
                                  {"TCustomForm.CreateNew", makeDialog},
                                  {"TWinControl.CreateParented", makeParented}};
const ClassTable kClass = {"TDlgAbout", "TForm", &TDlgAbout::staticClassInfo,
                           kMembers,    nullptr, kFactories};

} // namespace

void TPSImport_DlgAbout::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_DlgAbout::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
