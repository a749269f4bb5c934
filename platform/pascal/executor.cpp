// The executor's API: native bindings, loading a program, running it and
// calling its routines. The dispatch loop, frames and exception unwinding
// are in vm.cpp.
#include "platform/pascal/executor.h"

#include "platform/pascal/stdlib.h"
#include "platform/rtl/textcase.h"

#include <new>

#include <pthread.h>
#include <sys/mman.h>

namespace pascal {

namespace {

// Whether the calling thread has room on its stack for one more nested
// dispatch loop and the native code around it: at least a quarter of the
// stack left below this frame (always when the bounds are unknown).
bool stackRoom() {
    struct Bounds {
        uintptr_t low = 0, size = 0;
    };
    // Read once per thread; if either pthread query fails the bounds stay zero, which the check
    // below treats as unknown.
    thread_local const Bounds bounds = [] {
        Bounds b;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0) return b;
        void* addr = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
            b.low = uintptr_t(addr);
            b.size = size;
        }
        pthread_attr_destroy(&attr);
        return b;
    }();
    // With no known stack size the check always passes, so threads whose bounds cannot be read are
    // never refused.
    if (!bounds.size) return true;
    uintptr_t here = uintptr_t(__builtin_frame_address(0));
    // here - low is the stack left below this frame; with an 8 MiB stack at least 2 MiB must
    // remain, so a frame 1 MiB above low gives false, as does a frame at or below low.
    return here > bounds.low && here - bounds.low >= bounds.size / 4;
}

} // namespace

// Example result: "[Runtime error] Main (3:5): EConvertError: bad number"; without a module the
// position part is left out.
std::string RuntimeError::format() const {
    std::string s = "[Runtime error] ";
    if (!module.empty())
        s += module + " (" + std::to_string(row) + ":" + std::to_string(col) + "): ";
    // A load error ("Cannot Import X") has no class.
    if (!className.empty()) s += className + ": ";
    s += message;
    return s;
}

// Once shareBindings has marked a binding shared, any registration on it throws
// SharedBindingsChanged instead of changing bindings other executors use.
void ClassBinding::changing() const {
    if (shared_) throw SharedBindingsChanged();
}

ClassBinding& ClassBinding::registerConstructor(const std::string& name, NativeFn fn, void* data) {
    changing();
    // Keys are ASCII upper-cased, so registering "Add" and then "ADD" replaces the first entry,
    // and lookups ignore case.
    ctors_[rtl::asciiUpperCase(name)] = {fn, data};
    return *this;
}
ClassBinding& ClassBinding::registerMethod(const std::string& name, NativeFn fn, void* data) {
    changing();
    methods_[rtl::asciiUpperCase(name)] = {fn, data};
    return *this;
}
ClassBinding& ClassBinding::registerProperty(const std::string& name, NativeFn read, NativeFn write,
                                             void* data) {
    changing();
    std::string k = rtl::asciiUpperCase(name);
    // Only the accessors given are stored; a null read or write leaves any earlier one for that
    // name in place, so a property can be made read-only or write-only.
    if (read) readers_[k] = {read, data};
    if (write) writers_[k] = {write, data};
    return *this;
}

void NativeCall::returnStr(std::string_view s) {
    // The previous result is released before the new string is made; on out of memory the result
    // becomes nil and an EOutOfMemory error is raised.
    rcRelease(result->p);
    void* p = astrNew(s.data(), s.size());
    result->p = p == kOutOfMemory ? nullptr : p;
    if (p == kOutOfMemory) raise("EOutOfMemory", "Out of memory");
}

void NativeCall::returnWStr(std::u16string_view s) {
    rcRelease(result->p);
    void* p = wstrNew(s.data(), s.size());
    result->p = p == kOutOfMemory ? nullptr : p;
    if (p == kOutOfMemory) raise("EOutOfMemory", "Out of memory");
}

void NativeCall::storeStr(void* var, std::string_view s) {
    // The new string is built before the old one is released, so s may view the variable's current
    // text; out of memory stores nil without raising.
    void* p = astrNew(s.data(), s.size());
    if (p == kOutOfMemory) p = nullptr;
    void** slot = static_cast<void**>(var);
    void* old = *slot;
    *slot = p;
    rcRelease(old);
}

void NativeCall::storeWStr(void* var, std::u16string_view s) {
    void* p = wstrNew(s.data(), s.size());
    if (p == kOutOfMemory) p = nullptr;
    void** slot = static_cast<void**>(var);
    void* old = *slot;
    *slot = p;
    rcRelease(old);
}

void NativeCall::raise(int kind, std::string className, std::string message) {
    raise(std::move(className), std::move(message));
    // errKind is set after the delegated call, even when an earlier error has already been
    // recorded.
    errKind = kind;
}

void NativeCall::raise(std::string className, std::string message) {
    // Only the first error of a call is kept; later raises are ignored.
    if (failed) return;
    failed = true;
    errClass = std::move(className);
    errMessage = std::move(message);
}

Executor::Executor() {
    auto reserve = [](Reserved& r, size_t size) {
        // Address space is reserved with MAP_NORESERVE, so pages are committed only when touched;
        // a failed mapping throws std::bad_alloc out of the constructor.
        r.p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (r.p == MAP_FAILED) throw std::bad_alloc();
        r.size = size;
    };
    reserve(regMem_, kMaxRegs * sizeof(Slot));
    reserve(dataMem_, kMaxFrameData);
    regs_ = static_cast<Slot*>(regMem_.p);
    data_ = static_cast<char*>(dataMem_.p);
    reserve(frameMem_, (kMaxFrames + 1) * sizeof(Frame));
    frames_.place(static_cast<Frame*>(frameMem_.p));
    registerStandard(*this);
    // Remembers how many routines the standard library registered, so startFrom can tell whether
    // anything has been registered since.
    freshRoutines_ = routines_.size();
}

Executor::Reserved::~Reserved() {
    if (p) ::munmap(p, size);
}

Executor::~Executor() {
    // Frames still on the stack are finalized first, then the managed globals, then the immortal
    // string constants.
    for (Frame& f : frames_)
        finalizeFrame(f);
    frames_.clear();
    if (prog_) {
        for (const ManagedSlot& m : prog_->globalManaged)
            finalizeValue(globals_.data() + m.offset, m.type);
    }
    for (void* p : strConsts_)
        astrFreeImmortal(p);
    for (void* p : wstrConsts_)
        astrFreeImmortal(p);
}

void Executor::registerRoutine(const std::string& name, NativeFn fn, void* data) {
    routines_[rtl::asciiUpperCase(name)] = {fn, data};
}

std::shared_ptr<const SharedBindings> Executor::shareBindings() {
    auto shared = std::make_shared<SharedBindings>();
    // Throws if this executor already started from shared bindings; the fresh SharedBindings is
    // simply dropped then.
    if (sharedBindings_) throw std::logic_error("shared bindings cannot be shared again");
    shared->routines = std::move(routines_);
    shared->bindings = std::move(bindings_);
    shared->byName = std::move(bindingByName_);
    shared->fallback = propertyFallback_;
    // Marking each binding shared makes later registration on it throw (see changing).
    for (auto& b : shared->bindings)
        b->shared_ = true;
    routines_.clear();
    bindings_.clear();
    bindingByName_.clear();
    sharedBindings_ = shared;
    return shared;
}

bool Executor::startFrom(std::shared_ptr<const SharedBindings> shared) {
    // Accepts only a fresh executor: no shared bindings yet, only the standard routines, no class
    // bindings, import kinds or property fallback.
    if (!shared || sharedBindings_ || routines_.size() != freshRoutines_ || !bindings_.empty() ||
        !importKinds_.empty() || propertyFallback_)
        return false;
    // The shared routines hold the engine's own too, as the plug-ins left
    // them (a plug-in's routine of the same name replaced it).
    routines_.clear();
    // With routines_ emptied, routine lookups rely on the shared set.
    sharedBindings_ = std::move(shared);
    propertyFallback_ = sharedBindings_->fallback;
    return true;
}

void Executor::resetBindings() {
    routines_.clear();
    bindingByName_.clear();
    bindings_.clear();
    importKinds_.clear();
    propertyFallback_ = nullptr;
    sharedBindings_.reset();
    // Back to the state of a new executor: only the standard routines.
    registerStandard(*this);
}

ClassBinding& Executor::bindClass(const NativeClass* cls, const std::string& scriptName) {
    // An empty scriptName binds under the native class's own name.
    std::string n = scriptName.empty() ? std::string(cls->name) : scriptName;
    std::string k = rtl::asciiUpperCase(n);
    auto it = bindingByName_.find(k);
    // An existing binding of the name is returned as it is, even if it was made for another native
    // class; own bindings are checked before shared ones.
    if (it != bindingByName_.end()) return *it->second;
    if (sharedBindings_) { // the first binding of a name stays
        auto st = sharedBindings_->byName.find(k);
        if (st != sharedBindings_->byName.end()) return *st->second;
    }
    auto b = std::make_unique<ClassBinding>();
    b->name_ = n;
    b->cls_ = cls;
    bindingByName_[k] = b.get();
    bindings_.push_back(std::move(b));
    return *bindings_.back();
}

ClassBinding* Executor::findBinding(const std::string& scriptName) {
    const std::string k = rtl::asciiUpperCase(scriptName);
    auto it = bindingByName_.find(k);
    // Same order as bindClass: this executor's bindings first, then the shared ones.
    if (it != bindingByName_.end()) return it->second;
    if (sharedBindings_) {
        auto st = sharedBindings_->byName.find(k);
        if (st != sharedBindings_->byName.end()) return st->second;
    }
    return nullptr;
}

bool Executor::load(std::shared_ptr<const Program> program) {
    error_ = RuntimeError{};
    if (!frames_.empty()) { // native code of a running script cannot swap the program under it
        error_.message = "Cannot load a program while one runs";
        return false;
    }
    // Resolved aside, so a failed load leaves the loaded program intact.
    std::vector<Bound> imports;
    imports.reserve(program->imports.size());
    for (const Import& imp : program->imports) {
        Bound b{{nullptr, nullptr}, &imp, 0, {}};
        if (!resolveImport(*program, imp, b)) {
            // A message already set by resolveImport is kept; otherwise e.g. "Cannot Import
            // TFoo.Bar", or just the member when there is no class.
            if (error_.message.empty())
                error_.message =
                    "Cannot Import " +
                    (imp.className.empty() ? imp.member : imp.className + "." + imp.member);
            error_.className = "";
            error_.kind = erCannotImport;
            return false;
        }
        imports.push_back(std::move(b));
    }
    imports_ = std::move(imports);
    procFit_.clear();
    pointeeFit_.clear();
    classes_.clear();
    classBindings_.clear();
    // classes_ and classBindings_ run parallel to program->classNames, with null for a class that
    // has no binding.
    for (const std::string& cn : program->classNames) {
        ClassBinding* cb = findBinding(cn);
        classes_.push_back(cb ? cb->runtimeClass() : nullptr);
        classBindings_.push_back(cb);
    }
    bindFactories();
    // The old program's constant strings are freed before the new program's are made immortal.
    for (void* p : strConsts_)
        astrFreeImmortal(p);
    for (void* p : wstrConsts_)
        astrFreeImmortal(p);
    strConsts_.clear();
    wstrConsts_.clear();
    for (const std::string& s : program->strings)
        strConsts_.push_back(astrImmortal(s));
    for (const std::u16string& s : program->wstrings)
        wstrConsts_.push_back(wstrImmortal(s));
    if (prog_) {
        // Managed globals are finalized with the old program's layout before globals_ is reset for
        // the new one.
        for (const ManagedSlot& m : prog_->globalManaged)
            finalizeValue(globals_.data() + m.offset, m.type);
    }
    // Globals start zeroed, with 16 bytes beyond the program's size.
    globals_.assign(size_t(program->globalsSize) + 16, 0);
    prog_ = std::move(program);
    return true;
}

void* Executor::hostVariable(const std::string& name) {
    if (!prog_) return nullptr;
    for (const auto& hv : prog_->hostVars)
        if (rtl::sameName(std::string_view(hv.first), std::string_view(name)))
            return globals_.data() + hv.second;
    return nullptr;
}

int Executor::findFunction(const std::string& name) const {
    if (!prog_) return -1;
    for (size_t i = 0; i < prog_->funcs.size(); ++i)
        if (rtl::sameName(prog_->funcs[i].name, name) && prog_->funcs[i].level == 1) return int(i);
    return -1;
}

bool Executor::run() {
    if (!prog_) return false;
    abort_.store(false);
    aborting_ = false;
    error_ = RuntimeError{};
    // The finalization of every unit whose initialization started runs, even
    // when a later initialization or the main body fails; a failing
    // finalization does not stop the others and the first error stays the
    // run's error. A host abort skips them.
    std::vector<bool> started(prog_->modules.size(), false);
    auto moduleOf = [&](int f) { return size_t(prog_->funcs[size_t(f)].module); };
    bool ok = true;
    for (int f : prog_->initFuncs) {
        // A unit counts as started before its initialization runs, so a failing initialization
        // still gets its finalization.
        if (moduleOf(f) < started.size()) started[moduleOf(f)] = true;
        if (!call(f, {})) {
            ok = false;
            break;
        }
    }
    if (ok && prog_->mainFunc >= 0) {
        // (A unit compiled on its own runs its initialization as the main body.)
        if (moduleOf(prog_->mainFunc) < started.size()) started[moduleOf(prog_->mainFunc)] = true;
        if (!call(prog_->mainFunc, {})) ok = false;
    }
    // A host abort skips every finalization.
    if (!ok && aborting_) return false;
    RuntimeError first = error_;
    for (int f : prog_->finalFuncs) {
        // Units whose initialization never started are not finalized.
        if (moduleOf(f) >= started.size() || !started[moduleOf(f)]) continue;
        if (!call(f, {})) {
            // Only the first failure is kept: an initialization or main-body error, or else the
            // first failing finalization.
            if (ok) first = error_;
            ok = false;
            // An abort during finalization stops the remaining ones; other failures do not.
            if (aborting_) break;
        }
    }
    error_ = first;
    return ok;
}

bool Executor::call(int funcIndex, const std::vector<Slot>& args, Slot* result) {
    if (!prog_ || funcIndex < 0 || size_t(funcIndex) >= prog_->funcs.size()) return false;
    const Function& fn = prog_->funcs[size_t(funcIndex)];
    // Nested routines need the frame of the routine around them.
    if (args.size() != size_t(fn.numArgs) || fn.level >= 2 || fn.code.empty()) {
        error_ = RuntimeError{};
        error_.message = "Cannot call routine " + fn.name + " from the host";
        return false;
    }
    // A nonzero depth means this call comes from native code inside a running script, which nests
    // another dispatch loop.
    size_t entry = frames_.size();
    // A nested call past kMaxReentries or without stack room fails as EStackOverflow at the
    // caller's current position.
    if (entry && (reentries_ >= kMaxReentries || !stackRoom())) {
        Exc e{"EStackOverflow", "Stack overflow", 0, erOutOfStackRange, {}, 0, 0, 0, false};
        e.pos = posAt(frames_.back(), frames_.back().pc);
        thrown_ = e;
        setError(e);
        return false;
    }
    // The destructor undoes the count even if execute throws; outer host calls (by 0) are not
    // counted.
    struct Nesting { // counts a call from native code for as long as it runs
        int& n;
        const int by;
        Nesting(int& count, bool nested) : n(count), by(nested ? 1 : 0) { n += by; }
        ~Nesting() { n -= by; }
    };
    Slot res{};
    if (!pushFrame(funcIndex, const_cast<Slot*>(args.data()), int(args.size()),
                   fn.resultKind == RegKind::Agg && result ? result : nullptr, -1, 0, true)) {
        setError(thrown_);
        return false;
    }
    frames_.back().dest = -1;
    // Without a caller slot the result lands in the local res.
    outSlots_.push_back(result ? result : &res);
    bool ok;
    {
        Nesting level(reentries_, entry > 0);
        ok = execute(entry);
    }
    outSlots_.pop_back();
    // The exception object of an exception leaving to the host is released here, and thrown_ no
    // longer refers to it.
    if (!ok && thrown_.object) { // the exception object ends with the exception leaving
        if (objects_) objects_->releaseException(thrown_.object);
        thrown_.object = 0;
    }
    // A reference-counted result (retMode 2) the caller did not ask for is released so it does not
    // leak.
    if (!result && fn.retMode == 2) rcRelease(res.p); // a counted result nobody asked for
    return ok;
}

} // namespace pascal
