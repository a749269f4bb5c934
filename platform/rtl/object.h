#pragma once
// TObject: the root of every class that scripts can hold. It carries
//  - class information (name and parent chain) for ClassName, ClassParent,
//    InheritsFrom and the engine's `is`/`as`;
//  - a handle in the process-wide table, issued on first use (handle()),
//    so objects that never reach a script cost no slot; the handle goes stale
//    the moment destruction starts;
//  - destroy notification: observers are told once, before any derived
//    destructor has run, so weak references and script variables go stale
//    before the object's parts are torn down.
// Free() is the way to destroy: it runs BeforeDestruction (handle released,
// observers told, TComponent's Destroying) and then deletes. Plain delete and
// std::unique_ptr work too; the base destructor then does what Free would
// have done first.

#include "platform/rtl/handles.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rtl {

class TObject;

// Run-time class information: one static instance per class.
struct ClassInfo {
    const char* name;
    const ClassInfo* parent; // nullptr for TObject

    // True when this class is ancestor or derives from it.
    bool inheritsFrom(const ClassInfo* ancestor) const noexcept;
    // By name, without regard to ASCII case (Pascal names).
    bool inheritsFrom(const char* ancestorName) const noexcept;
};

// Declares the class information of a class derived from TObject. Name is
// the run-time class name scripts see, which may differ from the C++ name
// (TWideStringList runs as "TTntStringList").
#define KS_RTL_CLASS(CppClass, Name, CppParent)                                                    \
public:                                                                                            \
    static const ::rtl::ClassInfo& staticClassInfo() noexcept {                                    \
        static const ::rtl::ClassInfo info{Name, &CppParent::staticClassInfo()};                   \
        return info;                                                                               \
    }                                                                                              \
    const ::rtl::ClassInfo& classInfo() const noexcept override {                                  \
        return staticClassInfo();                                                                  \
    }                                                                                              \
                                                                                                   \
private:

// Told when an object starts to be destroyed.
class DestroyObserver {
public:
    virtual ~DestroyObserver() = default;
    // The object is still valid as an identity and as a TObject; its derived
    // parts are about to be destroyed.
    virtual void objectDestroying(TObject* object) = 0;
};

// A set of a Pascal enumeration: bit n stands for the ordinal n, as scripts
// store sets.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items)
            bits_ |= bit(e);
    }
    static constexpr TSet fromBits(std::uint32_t b) {
        TSet s;
        s.bits_ = b;
        return s;
    }
    constexpr bool has(E e) const { return bits_ & bit(e); }
    constexpr TSet& include(E e) {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet& exclude(E e) {
        bits_ &= ~bit(e);
        return *this;
    }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

private:
    static constexpr std::uint32_t bit(E e) { return 1u << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};

// An event slot: empty, or a callable with an identity (code, data) so that a
// value read back and assigned again compares equal. The script engine puts
// script methods here (data = its executor, code = the routine) and makes them
// inert when the executor goes away.
template <class Sig> class TEvent;
template <class R, class... A> class TEvent<R(A...)> {
public:
    using Function = std::function<R(A...)>;
    TEvent() = default;
    TEvent(std::nullptr_t) {}
    // A native handler; its identity is the address of the callable's target
    // when none is given.
    TEvent(Function fn, const void* code = nullptr, const void* data = nullptr)
        : fn_(std::move(fn)), code_(code), data_(data) {}

    explicit operator bool() const noexcept { return static_cast<bool>(fn_); }
    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
    const void* code() const noexcept { return code_; }
    const void* data() const noexcept { return data_; }
    const Function& function() const noexcept { return fn_; }
    // Equal when both are empty, or both carry the same non-null identity.
    friend bool operator==(const TEvent& a, const TEvent& b) noexcept {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        return a.code_ && a.code_ == b.code_ && a.data_ == b.data_;
    }

private:
    Function fn_;
    const void* code_ = nullptr;
    const void* data_ = nullptr;
};

using TNotifyEvent = TEvent<void(TObject* sender)>;

class TObject {
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static const ClassInfo& staticClassInfo() noexcept;
    virtual const ClassInfo& classInfo() const noexcept { return staticClassInfo(); }

    QString ClassName() const { return QString::fromLatin1(classInfo().name); }
    const char* className() const noexcept { return classInfo().name; }
    const ClassInfo* ClassParent() const noexcept { return classInfo().parent; }
    bool InheritsFrom(const ClassInfo& ancestor) const noexcept {
        return classInfo().inheritsFrom(&ancestor);
    }
    bool InheritsFrom(const char* ancestorName) const noexcept {
        return classInfo().inheritsFrom(ancestorName);
    }
    template <class T> bool is() const noexcept { return InheritsFrom(T::staticClassInfo()); }

    // Destroys the object: BeforeDestruction, then delete.
    void Free();

    // Called by Free before the destructors run. Overrides call the base last.
    virtual void BeforeDestruction();
    bool destroying() const noexcept { return destroyStarted_; }

    // The object's handle, issued on first call. kNoHandle once destruction
    // has started (or if the table is full).
    Handle handle();
    // As handle(), but a full table raises EOutOfResources "Out of system
    // resources" instead of answering kNoHandle (which a script would take
    // for nil): the form every path that hands an object to a script uses.
    // An object being destroyed still answers kNoHandle.
    Handle requireHandle();
    // The handle if one was issued, without issuing one.
    Handle existingHandle() const noexcept { return handle_; }

    // Marks the object as the program's: a script's Free is refused. Issues
    // the handle if needed.
    void setProgramOwned(bool owned);
    bool programOwned() const noexcept;

    void addDestroyObserver(DestroyObserver* o);
    void removeDestroyObserver(DestroyObserver* o);

    // The live object behind a handle, or nullptr (stale, forged, other kind).
    static TObject* fromHandle(Handle h) noexcept {
        return static_cast<TObject*>(HandleTable::global().lookup(h, HandleKind::Object));
    }
    // A script's Free: refused for program-owned objects, an error status for
    // stale or forged handles, otherwise the object is freed.
    static HandleStatus freeFromScript(Handle h);

private:
    void startDestruction();

    Handle handle_ = kNoHandle;
    bool destroyStarted_ = false;
    std::vector<DestroyObserver*>* observers_ = nullptr;
};

// Frees the object (if any) and sets the pointer to null first, so code run
// during the destruction sees it gone.
template <class T> void FreeAndNil(T*& p) {
    T* o = p;
    p = nullptr;
    if (o) o->Free();
}

// Raises EObjectFreed (an EAccessViolation) "Access violation: the object has
// been freed": what a method says when a handler it ran freed its object.
[[noreturn]] void raiseObjectFreed();

// Runs a handler of self's that may free self (a script's handler may free
// the object whose event it serves). The handler is copied first, since the
// slot it sits in goes with the object; when self is gone afterwards the
// caller is stopped by raiseObjectFreed instead of going on with a freed
// this. Every "raise the event, then change myself" path goes through here.
template <class Event, class... Args>
void raiseGuarded(TObject* self, const Event& event, Args&&... args) {
    if (!event) return;
    const Event handler = event;
    const Handle h = self->handle(); // kNoHandle while self is being destroyed
    handler(std::forward<Args>(args)...);
    if (h != kNoHandle && !TObject::fromHandle(h)) raiseObjectFreed();
}

// A weak reference to a TObject: resolves to nullptr once the object is gone.
// Holds the object's handle, so it costs one lock-free lookup to read.
template <class T = TObject> class TWeak {
public:
    TWeak() = default;
    TWeak(T* o) : h_(o ? static_cast<TObject*>(o)->handle() : kNoHandle) {}
    T* get() const noexcept { return static_cast<T*>(TObject::fromHandle(h_)); }
    T* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    Handle handle() const noexcept { return h_; }

private:
    Handle h_ = kNoHandle;
};

} // namespace rtl
