#pragma once
// The executor: runs a loaded Program. All run state lives in the executor
// (no globals), so several executors can exist at once, nested or side by
// side; native code called from a script may call back into the same
// executor. Script exceptions unwind inside the VM through the handler
// tables; nothing is thrown through the dispatch loop.

#include "platform/pascal/native.h"
#include "platform/pascal/procvalue.h"
#include "platform/pascal/program.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace pascal {

// Engine error kinds as scripts see them through ExceptionType (TIFException).
enum TIFException : int {
    erNoError,
    erCannotImport,
    erInvalidType,
    erInternalError,
    erInvalidHeader,
    erInvalidOpcode,
    erInvalidOpcodeParameter,
    erNoMainProc,
    erOutOfGlobalVarsRange,
    erOutOfProcRange,
    erOutOfRange,
    erOutOfStackRange,
    erTypeMismatch,
    erUnexpectedEof,
    erVersionError,
    erDivideByZero,
    erMathError,
    erCouldNotCallProc,
    erOutofRecordRange,
    erOutOfMemory,
    erException,
    erNullPointerException,
    erNullVariantError,
    erInterfaceNotSupported,
    erCustomError,
};

struct RuntimeError {
    std::string className;
    std::string message;
    std::string module;
    uint32_t row = 0;
    uint32_t col = 0;
    int kind = erNoError;
    // "[Runtime error] Module (row:col): EClass: message"; a load error has no position.
    std::string format() const;
};

// The run-time side of one script class: the C++ class serving it and its
// constructors, methods and property helpers by name. The first binding of
// a script name stays; later bindings of the name add members to it.
class ClassBinding {
public:
    const std::string& name() const { return name_; }
    const NativeClass* runtimeClass() const { return cls_; }
    ClassBinding& registerConstructor(const std::string& name, NativeFn fn, void* data = nullptr);
    ClassBinding& registerMethod(const std::string& name, NativeFn fn, void* data = nullptr);
    ClassBinding& registerProperty(const std::string& name, NativeFn read, NativeFn write,
                                   void* data = nullptr);
    // How this binding makes its run-time object when a script calls the
    // constructor ("TObject.Create": the declaring script class and the
    // constructor's name) on this class, also when the constructor is declared
    // on an ancestor. The factory gets the constructor's arguments (argument 0
    // is the class being created) and returns the new object. Without a
    // factory of the class being created the constructor's own entry point runs.
    ClassBinding& registerFactory(const std::string& constructor, NativeFn fn,
                                  void* data = nullptr);

private:
    friend class Executor;
    void changing() const; // throws SharedBindingsChanged for a shared binding
    std::string name_;
    const NativeClass* cls_ = nullptr;
    bool shared_ = false;
    std::unordered_map<std::string, NativeRoutine> ctors_, methods_, readers_, writers_;
    std::unordered_map<std::string, NativeRoutine> factories_; // key "CLASS.MEMBER"
};

// A property the script uses that its class binding has no helper for, as
// the load asks the host's fallback for it (the run-time class's published
// property of the same name).
struct PropertyRequest {
    std::string name;           // upper case, as the program imports it ("CAPTION")
    bool write = false;         // the write access (else the read)
    const Type* type = nullptr; // the property's script type
    size_t indexCount = 0;      // index parameters (published properties have none)
};
// Answers the accessor for a request on the binding's run-time class, or false.
using PropertyFallback = bool (*)(const NativeClass* cls, const PropertyRequest& request,
                                  NativeRoutine& accessor);

// Prepares an import of a special kind (its text begins "kind:") when a
// program is loaded: sees the import (name, signature, text) and gives the
// routine that serves its calls, or false with a message that fails the load.
using ImportKindHandler = std::function<bool(Executor& exec, const Import& import,
                                             NativeRoutine& routine, std::string& error)>;

// Thrown by a registration on a class binding of shared bindings: the
// bindings must then be made afresh on the executor (ImportSet does so).
struct SharedBindingsChanged : std::runtime_error {
    SharedBindingsChanged() : std::runtime_error("shared bindings changed") {}
};

// Bindings made once and read by many executors (Executor::shareBindings):
// routines, class bindings and the property fallback. Immutable.
struct SharedBindings {
    std::unordered_map<std::string, NativeRoutine> routines;
    std::vector<std::unique_ptr<ClassBinding>> bindings;
    std::unordered_map<std::string, ClassBinding*> byName;
    PropertyFallback fallback = nullptr;
};

class Executor {
public:
    Executor();
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // Run-time binding API. Names are matched without regard to case; the
    // latest registration of a routine name serves it.
    void registerRoutine(const std::string& name, NativeFn fn, void* data = nullptr);
    ClassBinding& bindClass(const NativeClass* cls, const std::string& scriptName = {});
    ClassBinding* findBinding(const std::string& scriptName);
    // The binding of a class reference value (argument 0 of a constructor,
    // class-of variables) of the loaded program; nullptr when not bound.
    ClassBinding* bindingOfClassRef(int64_t ref) const;
    // Installs the handler of a special import kind ("dll"); the latest one
    // of a kind serves it. Imports of a kind without handler bind by name.
    void registerImportKind(const std::string& kind, ImportKindHandler handler);
    // Installs the published-property fallback used at load (nullptr: none).
    void setPropertyFallback(PropertyFallback fallback) { propertyFallback_ = fallback; }
    void setObjectModel(ObjectModel* model) {
        objects_ = model;
        ++settingChanges_;
    }
    // Shared bindings. shareBindings() freezes this executor's routines,
    // class bindings and property fallback and leaves it reading them;
    // startFrom() makes an executor that has bound nothing read shared ones
    // (false, and nothing done, once it has bound); its own registrations
    // come first. resetBindings() drops every binding and import kind.
    std::shared_ptr<const SharedBindings> shareBindings();
    bool startFrom(std::shared_ptr<const SharedBindings> shared);
    void resetBindings();
    // Grows with every change of a setting (object model, import kinds,
    // the callback error handler).
    uint64_t settingChanges() const { return settingChanges_; }
    ObjectModel* objectModel() const { return objects_; }

    // Resolves every import of the program against the bindings; a missing
    // one fails with "Cannot Import NAME" before any code runs.
    bool load(std::shared_ptr<const Program> program);
    // Runs the unit initializations, the main body and the finalizations.
    bool run();
    // Calls a script routine by index with scalar/counted arguments (events,
    // re-entrant calls from native code). The result is stored in *result.
    bool call(int funcIndex, const std::vector<Slot>& args, Slot* result = nullptr);
    int findFunction(const std::string& name) const;

    // A reference that goes empty when this executor is freed, so script
    // methods handed to native code (scriptapi::ScriptMethod) become inert.
    std::weak_ptr<Executor* const> life() const { return life_; }

    // Procedural values holding native code (procvalue.h): the value of p,
    // one issued before for the same identity or a new one (it lives as
    // long as the executor). Zero for nullptr.
    int64_t procValue(std::shared_ptr<const NativeProc> p);
    // The native callable of a value; nullptr for nil, script routines and
    // values this executor did not issue.
    const NativeProc* nativeProc(int64_t value) const;
    std::shared_ptr<const NativeProc> nativeProcShared(int64_t value) const;
    // Calls a procedural value: a script routine (as call()) or native code.
    bool callProc(int64_t value, const std::vector<Slot>& args, Slot* result = nullptr);
    // Whether script routine fi takes and returns what a native caller of
    // that shape (NativeProc::shape) passes; if not, the error is the
    // script error "bad procedural value" (lastError).
    bool routineFits(int fi, const std::string& shape);

    // Script exceptions inside callbacks (event handlers that native code
    // calls). When a script waits in a native call and no event loop was
    // entered since (EventPump), the exception goes back to that native
    // call and on to the script; otherwise it ends at the callback and goes
    // to the installed handler (the program's error dialog), by default a
    // line on stderr.
    bool callbackMayPropagate() const {
        return !frames_.empty() && pumpMark_ == EventPump::depth();
    }
    using CallbackErrorHandler = std::function<void(const RuntimeError&)>;
    void setCallbackErrorHandler(CallbackErrorHandler h) {
        callbackError_ = std::move(h);
        ++settingChanges_;
    }
    void reportCallbackError(const RuntimeError& e);

    // Thread-safe: the run stops at the next loop back-edge or call.
    void requestAbort() { abort_.store(true, std::memory_order_relaxed); }
    // Every run of the process, running or started later, stops at its next
    // loop back-edge or call: the program is ending. Async-signal-safe (one
    // lock-free store), so a signal handler may ask it of a busy script.
    static void requestStopAll() noexcept { stopAll_.store(true, std::memory_order_relaxed); }
    static bool stopAllRequested() noexcept { return stopAll_.load(std::memory_order_relaxed); }
    // Takes the request back (the program goes on after all).
    static void cancelStopAll() noexcept { stopAll_.store(false, std::memory_order_relaxed); }

    const RuntimeError& lastError() const { return error_; }
    const Program* program() const { return prog_.get(); }

    // The exception being handled (except blocks), for the exception routines.
    struct Exc {
        std::string className;
        std::string message;
        uint32_t object = 0;
        int kind = erException;
        DebugPos pos;
        size_t frame = 0;
        int hStart = 0, hEnd = 0;
        bool pending = false; // a finally block runs on its behalf
    };
    const Exc* currentException() const;
    // Global data of the loaded program.
    char* globals() { return globals_.data(); }
    // Address of a variable the host declared (Compiler::declareVariable),
    // valid while this program is loaded; nullptr when the script has none.
    // An object variable holds a 32-bit handle.
    void* hostVariable(const std::string& name);

    // Limits: register slots and call depth (deep recursion is a script
    // error "Stack overflow").
    static constexpr size_t kMaxRegs = size_t(1) << 20;
    static constexpr size_t kMaxFrames = 20000;
    static constexpr size_t kMaxFrameData = pascal::kMaxFrameData;
    // Native code that calls back into a running script (an event handler
    // that fires the event again) nests a dispatch loop on the C++ stack for
    // each level: at most this many levels, and never into the last quarter
    // of the thread's stack. Beyond either the call is "Stack overflow".
    static constexpr int kMaxReentries = 256;

private:
    struct Frame {
        const Function* fn;
        const Instr* code; // fn->code.data()
        Slot* regs;
        char* data;
        uint32_t dataTop; // the caller's frame-data top (below kMaxFrameData)
        int staticLink;   // frame index, -1 for none
        int pc;           // current instruction (a caller: its call instruction)
        int dest;         // caller register receiving the result
        int resume;       // the caller's instruction after the call
        bool boundary;    // entered from native code: unwinding stops here
    };
    // The call stack: frames in reserved address space (committed as deep
    // calls reach it) with their own top, so a call writes its frame in
    // place with no capacity check; pushes stay within kMaxFrames + 1 (every
    // push checks the call-depth limit first).
    class FrameStack {
    public:
        bool empty() const { return top_ == 0; }
        size_t size() const { return top_; }
        Frame& back() { return base_[top_ - 1]; }
        const Frame& back() const { return base_[top_ - 1]; }
        Frame& operator[](size_t i) { return base_[i]; }
        const Frame& operator[](size_t i) const { return base_[i]; }
        Frame* data() { return base_; }
        Frame* begin() { return base_; }
        Frame* end() { return base_ + top_; }
        void push_back(const Frame& f) { base_[top_++] = f; }
        void pop_back() { --top_; }
        void clear() { top_ = 0; }
        void place(Frame* base) { base_ = base; }

    private:
        Frame* base_ = nullptr;
        size_t top_ = 0;
    };
    struct Bound {
        NativeRoutine r;
        const Import* imp;
        int hidden = 0; // trailing argument slots: the types of untyped var arguments
        // Constructors: the factory of each class of Program::classNames that has one.
        std::vector<NativeRoutine> factories;
    };
    bool resolveImport(const Program& prog, const Import& imp, Bound& b);
    bool resolveSpecial(const Import& imp, Bound& b, bool& handled);
    bool resolveFallback(const Program& prog, const Import& imp, ClassBinding& cb, Bound& b);
    void bindFactories();

    bool execute(size_t entryFrame);
    bool pushFrame(int funcIndex, Slot* args, int argc, Slot* resultSlot, int dest, int resume,
                   bool boundary);
    void popFrame(bool normal);
    bool raise(Exc e); // starts unwinding; false: left the boundary frame
    bool raiseError(const char* cls, std::string msg, int kind);
    bool unwind(Exc e);
    void finalizeFrame(Frame& f);
    bool rtcall(int helper, Slot* dst, const Slot* a, int argc);
    bool callNative(const Bound& b, Slot* args, int argc, Slot* dst);
    bool classMatches(const Exc& e, int classIndex);
    const NativeClass* classForIndex(int classIndex);
    DebugPos posAt(const Frame& f, int pc) const;
    void setError(const Exc& e);
    void* s2w(void* s);
    void* w2s(void* w);
    bool raiseObject(uint32_t h);
    bool callNativeProc(int64_t value, Slot* args, int argc, Slot* dst);
    // Whether procedural value v may be called through procedural type
    // typeId: a script routine whose arguments and result are laid out as
    // the type's, or a native callable of the type's shape.
    bool procFits(int64_t v, uint32_t typeId);
    // Whether the global data at offset holds a value of type typeId.
    bool pointeeFits(uint64_t offset, uint32_t typeId);
    int reraiseHandled(); // -1: nothing to re-raise; 0: left the boundary; 1: handled
    int raisePending();   // -1: no pending exception; 0 and 1 as above

    std::shared_ptr<const Program> prog_;
    std::shared_ptr<Executor* const> life_ = std::make_shared<Executor* const>(this);
    // Register and frame-data stacks: reserved address space, committed by
    // the system page by page as deep calls reach it.
    struct Reserved {
        void* p = nullptr;
        size_t size = 0;
        ~Reserved();
    };
    Reserved regMem_, dataMem_, frameMem_;
    Slot* regs_ = nullptr;
    char* data_ = nullptr;
    std::vector<char> globals_;
    FrameStack frames_;
    std::vector<Exc> excs_;
    std::vector<void*> strConsts_, wstrConsts_;
    std::vector<Bound> imports_;
    std::vector<const NativeClass*> classes_;
    std::vector<ClassBinding*> classBindings_; // per Program::classNames
    std::unordered_map<std::string, ImportKindHandler> importKinds_;
    PropertyFallback propertyFallback_ = nullptr;
    std::unordered_map<std::string, NativeRoutine> routines_;
    std::vector<std::unique_ptr<ClassBinding>> bindings_;
    std::unordered_map<std::string, ClassBinding*> bindingByName_;
    std::shared_ptr<const SharedBindings> sharedBindings_; // read after the own ones
    uint64_t settingChanges_ = 0;
    size_t freshRoutines_ = 0; // the engine's own, registered by the constructor
    ObjectModel* objects_ = nullptr;
    std::atomic<bool> abort_{false};
    static inline std::atomic<bool> stopAll_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
    RuntimeError error_;
    Exc thrown_; // the exception leaving a boundary frame
    bool aborting_ = false;
    int reentries_ = 0; // calls from native code into the running script
    size_t regTop_ = 0; // first free register slot
    size_t dataTop_ = 0;
    uint32_t rngState_ = 0x12345678u;
    std::vector<Slot*> outSlots_; // result slots of boundary frames
    std::string nativeErrClass_, nativeErrMsg_;
    int nativeErrKind_ = erException;
    std::string rtErrClass_, rtErrMsg_;
    int rtErrKind_ = erException;
    std::vector<std::shared_ptr<const NativeProc>> procs_;
    std::map<std::pair<const void*, const void*>, int64_t> procByIdentity_;
    std::map<std::pair<int64_t, uint32_t>, bool> procFit_;     // procFits() answers
    std::map<std::pair<uint64_t, uint32_t>, bool> pointeeFit_; // globalsHold() answers
    int pumpMark_ = 0; // event loops running when the current native call began
    CallbackErrorHandler callbackError_;
    bool rtFail(const char* cls, std::string msg, int kind) {
        rtErrClass_ = cls;
        rtErrMsg_ = std::move(msg);
        rtErrKind_ = kind;
        return false;
    }

public:
    uint32_t& randomState() { return rngState_; }
    void* hostData = nullptr; // for the host's natives
};

} // namespace pascal
