/*
 * Exposes codelib's TBalloonHint to scripts, with its enumerations and set types, plus the routine
 * Balloon, which returns the program's shared balloon. Handlers a script stores on the shared
 * balloon are tied to that run. writeEvent calls guardRun once per run, and guardRun places a
 * RunGuard in the executor's table of native procedures. When that table goes, the guard's
 * destructor calls releaseRun, which takes the run's handlers off the balloon. guardedRuns is a
 * process-wide set of the runs that already hold a guard.
 */
#include "scriptapi/program/psimport_balloonhint.h"

#include "codelib/balloonhint.h"
#include "host/appservices.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/pascal/procvalue.h"
#include "platform/vcl/customimagelist.h"

#include <set>

namespace scriptapi {

namespace {

using codelib::TBalloonHint;
using pascal::NativeCall;

// --- the run's handlers on the shared balloon ------------------------------------

// The identity of the running script's handlers (ScriptMethod::data()).
const void* runOf(const NativeCall& c) {
    // The pointer is only a key: within this file it is only stored and compared. With no executor
    // the result is nullptr, which guardRun treats as nothing to guard.
    return c.exec ? c.exec->life().lock().get() : nullptr;
}

std::set<const void*>& guardedRuns() {
    static std::set<const void*> runs;
    return runs;
}

// Takes a finished run's handlers off the shared balloon.
void releaseRun(const void* run) {
    // Erased first, so that a later executor that gets the same address is guarded afresh.
    guardedRuns().erase(run);
    TBalloonHint* b = host::SharedBalloon();
    if (!b) return;
    // Only slots holding this run's procedures are emptied. For example, if run A set OnClose and
    // run B set OnMouseMove, A's release empties OnClose and leaves B's OnMouseMove in place.
    const auto clear = [run](auto& slot) {
        if (slot && slot.data() == run) slot = {};
    };
    clear(b->OnClose);
    clear(b->OnDblClick);
    clear(b->OnCloseBtnClick);
    clear(b->OnMouseDown);
    clear(b->OnMouseMove);
    clear(b->OnMouseUp);
    // The click event is handled separately. Instead of being emptied, it gets
    // host::BalloonClickHandler back, and this also happens when it was empty, so clicking the
    // balloon keeps working after a script's handler is gone.
    if (!b->OnBalloonClick || b->OnBalloonClick.data() == run)
        b->OnBalloonClick = host::BalloonClickHandler();
}

struct RunGuard {
    explicit RunGuard(const void* r) : run(r) {}
    // Not copyable, so releaseRun runs once per guard, when the last shared_ptr that owns it goes
    // away.
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    ~RunGuard() { releaseRun(run); }
    const void* run;
};

// Once per run that gives the shared balloon a handler: a guard kept in the
// executor's table of native procedures, which goes with the executor.
void guardRun(NativeCall& c) {
    const void* run = runOf(c);
    // insert's second is false when the run already has a guard, so writing further handlers adds
    // no further procedures.
    if (!run || !guardedRuns().insert(run).second) return;
    static const char guardCode = 0;
    auto p = std::make_shared<pascal::NativeProc>();
    // The procedure itself does nothing; it exists only to carry owner, the RunGuard. The address
    // of the static guardCode gives it a code pointer that is not null.
    p->fn = [](NativeCall&) {};
    p->owner = std::make_shared<RunGuard>(run);
    p->code = &guardCode;
    p->ident = run;
    c.exec->procValue(std::move(p));
}

// An event of the balloon, a public slot of codelib's class.
template <class Event, Event TBalloonHint::*Slot> void readEvent(NativeCall& c) {
    returnEvent(c, self<TBalloonHint>(c).*Slot);
}
template <class Event, Event TBalloonHint::*Slot> void writeEvent(NativeCall& c) {
    TBalloonHint& b = self<TBalloonHint>(c);
    Event e = eventArg<Event>(c, 1);
    // Only the shared balloon is guarded, and only for a handler from this run; assigning nil or
    // another run's handler skips the guard. The guard is placed before the slot is written, so if
    // guardRun throws, the slot keeps its old value.
    if (&b == host::SharedBalloon() && e && e.data() == runOf(c)) guardRun(c);
    b.*Slot = std::move(e);
}
// Every event of the class goes through writeEvent. Each event listed with this macro, apart from
// OnBalloonClick, must also be emptied in releaseRun, or its handler would outlive the run.
#define KS_BALLOON_EVENT(Name, Type, Event)                                                        \
    property(#Name, Type, 0, &readEvent<Event, &TBalloonHint::Name>,                               \
             &writeEvent<Event, &TBalloonHint::Name>)

void TBalloonHint_Balloon(NativeCall& c) {
    // The program keeps ownership of the shared balloon through returnOwned; the script gets a
    // reference it cannot free.
    visual::returnOwned(c, &host::Balloon());
}

// --- declarations ----------------------------------------------------------------

const ConstDecl kConstants[] = {intConst("DefaultBallonHintVisibleTime", "LongInt", 5000)};

// Each enumeration comes before the set type built on it, since the set names its element type.
const TypeDecl kTypes[] = {
    {"TStemSize", "( ssSmall, ssNormal, ssLarge )"},
    {"TBalloonIconKind",
     "( bikCustom, bikNone, bikApplication, bikError, bikInformation, bikQuestion, bikWarning )"},
    {"TBalloonOption", "( boUseDefaultHeader, boUseDefaultIcon, boUseDefaultImageIndex, "
                       "boShowCloseBtn, boCustomAnimation, boPlaySound )"},
    {"TBalloonOptions", "set of TBalloonOption"},
    {"TApplicationHintOption", "( ahShowHeaderInHint, ahShowIconInHint, ahPlaySound )"},
    {"TApplicationHintOptions", "set of TApplicationHintOption"},
    {"TBalloonPosition", "( bpAuto, bpLeftDown, bpRightDown, bpLeftUp, bpRightUp )"},
    {"TBalloonAnimationStyle",
     "( basNone, basSlide, basRoll, basRollHorNeg, basRollHorPos, basRollVerNeg, basRollVerPos, "
     "basSlideHorNeg, basSlideHorPos, basSlideVerNeg, basSlideVerPos, basCenter, basBlend )"},
};

using B = TBalloonHint;
const MemberDecl kMembers[] = {
    KS_M("Procedure ActivateHint( ACtrl : TControl; const AHeader, AHint : WideString; const "
         "VisibleTime : Integer)",
         &B::ActivateHint),
    KS_M("Procedure ActivateHintEx( ACtrl : TControl; const AHeader, AHint : WideString; const "
         "VisibleTime : Integer; const AIconKind : TBalloonIconKind; const AImageIndex : "
         "TImageIndex)",
         &B::ActivateHintEx),
    KS_M("Procedure ActivateHintPos( AAnchorWindow : TCustomForm; AAnchorPosition : TPoint; const "
         "AHeader, AHint : WideString; const VisibleTime : Integer; const AIconKind : "
         "TBalloonIconKind; const AImageIndex : TImageIndex)",
         &B::ActivateHintPos),
    KS_M("Procedure ActivateHintRect( ARect : TRect; const AHeader, AHint : WideString; const "
         "VisibleTime : Integer; const AIconKind : TBalloonIconKind; const AImageIndex : "
         "TImageIndex)",
         &B::ActivateHintRect),
    KS_M("Procedure CancelHint", &B::CancelHint),
    visual::rows::kActive<B>,
    KS_RW("CustomAnimationStyle", "TBalloonAnimationStyle", &B::CustomAnimationStyle,
          &B::SetCustomAnimationStyle),
    KS_RW("CustomAnimationTime", "Cardinal", &B::CustomAnimationTime, &B::SetCustomAnimationTime),
    KS_RW("DefaultBalloonPosition", "TBalloonPosition", &B::DefaultBalloonPosition,
          &B::SetDefaultBalloonPosition),
    KS_RW("DefaultImageIndex", "TImageIndex", &B::DefaultImageIndex, &B::SetDefaultImageIndex),
    KS_RW("DefaultHeader", "WideString", &B::DefaultHeader, &B::SetDefaultHeader),
    KS_RW("DefaultIcon", "TBalloonIconKind", &B::DefaultIcon, &B::SetDefaultIcon),
    visual::rows::kImages<B>,
    KS_RW("Options", "TBalloonOptions", &B::Options, &B::SetOptions),
    KS_RW("ApplicationHintOptions", "TApplicationHintOptions", &B::ApplicationHintOptions,
          &B::SetApplicationHintOptions),
    KS_RW("UseBalloonAsApplicationHint", "Boolean", &B::UseBalloonAsApplicationHint,
          &B::SetUseBalloonAsApplicationHint),
    KS_RW("MaxWidth", "Integer", &B::MaxWidth, &B::SetMaxWidth),
    KS_BALLOON_EVENT(OnBalloonClick, "TNotifyEvent", rtl::TNotifyEvent),
    KS_BALLOON_EVENT(OnCloseBtnClick, "TCloseQueryEvent", vcl::TCloseQueryEvent),
    KS_BALLOON_EVENT(OnClose, "TNotifyEvent", rtl::TNotifyEvent),
    KS_BALLOON_EVENT(OnDblClick, "TNotifyEvent", rtl::TNotifyEvent),
    KS_BALLOON_EVENT(OnMouseDown, "TMouseEvent", vcl::TMouseEvent),
    KS_BALLOON_EVENT(OnMouseMove, "TMouseMoveEvent", vcl::TMouseMoveEvent),
    KS_BALLOON_EVENT(OnMouseUp, "TMouseEvent", vcl::TMouseEvent),
};
// The parent is TComponent, and visual::controlFactories<B> supplies the constructors a script
// uses to make its own balloon.
const ClassTable kClass = {"TBalloonHint", "TComponent", &B::staticClassInfo,
                           kMembers,       nullptr,      visual::controlFactories<B>};

const RoutineDecl kRoutines[] = {{"function Balloon: TBalloonHint;", TBalloonHint_Balloon}};

} // namespace

void TPSImport_BalloonHint::CompileImport(pascal::Compiler& compiler) {
    declareConstants(compiler, kConstants);
    // The constants and types are declared before the class, whose members name TBalloonIconKind,
    // TBalloonOptions and the others. The routine comes last, since it returns TBalloonHint.
    declareTypes(compiler, kTypes);
    DeclareScriptClass(compiler, kClass);
    declareRoutines(compiler, kRoutines);
}

void TPSImport_BalloonHint::ExecImport(pascal::Executor& exec) {
    // Only the class and the routine are bound; constants and types need nothing at run time.
    BindScriptClass(exec, kClass);
    BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
