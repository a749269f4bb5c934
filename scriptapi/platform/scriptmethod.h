#pragma once
// Events across the script boundary.
//
// ScriptMethod: a script procedure handed to native code (an event handler
// assigned to OnChange, the error handler of TParser.Create), callable from
// C++ for as long as its executor lives and inert afterwards. Its identity
// (code = the routine, data = the executor's life) lets a handler read back
// from an event slot compare equal to the one assigned.
//
// eventArg / returnEvent: the typed event slots of the runtime library
// (rtl::TEvent<R(A...)>) as script procedural values, both ways. A slot
// holds nothing, a script method, or a native handler; a script reading a
// native handler gets a procedural value that holds it (see
// platform/pascal/procvalue.h), so assigning that value to the same or
// another event hands on the very same handler, and a script can call it.
//
// A script exception inside a handler: when the script waits in the native
// call that fired the event (and no event loop ran since), it comes back to
// the C++ caller as a ScriptException of the same class and message, and the
// engine passes it on to the script; otherwise it ends at the handler and goes
// to the executor's callback error handler (Executor::reportCallbackError).

#include "platform/pascal/executor.h"
#include "platform/pascal/procvalue.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/parser.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace scriptapi {

// A script exception that crossed native code, with its class name.
class ScriptException : public rtl::Exception {
public:
    ScriptException(std::string className, QString message)
        : rtl::Exception(std::move(message)), className_(std::move(className)) {}
    const char* className() const noexcept override { return className_.c_str(); }
    const char* parentClassName() const noexcept override;

private:
    std::string className_;
};

class ScriptMethod {
public:
    ScriptMethod() = default;
    // The script routine held by the procedural value at argument k of a
    // call (a routine index + 1); empty for nil and for native handlers.
    static ScriptMethod fromArg(const pascal::NativeCall& call, int k);

    bool empty() const { return func_ < 0; }
    const void* code() const {
        return reinterpret_cast<const void*>(static_cast<std::intptr_t>(func_ + 1));
    }
    const void* data() const { return lifeId_; }

    // Calls the procedure with the argument slots (the result, if any, into
    // *result); false when the executor is gone (nothing runs) or when a
    // script exception ended at this callback. Throws ScriptException when
    // the exception goes back to a waiting script (see above). With a shape
    // (pascal::NativeProc::shape: what the caller passes), a routine that
    // takes other arguments is not called: that is the script error "bad
    // procedural value" (a forged program can name any routine).
    bool call(const std::vector<pascal::Slot>& args, pascal::Slot* result = nullptr,
              const std::string& shape = {}) const;

    // The procedure value that a script reads back for an event of that
    // identity: the routine when it was handed out by the call's executor,
    // else 0.
    static std::int64_t valueFor(const pascal::NativeCall& call, const void* code,
                                 const void* data);

private:
    struct LifeRef;
    std::shared_ptr<LifeRef> life_;
    const void* lifeId_ = nullptr;
    int func_ = -1;
};

// Calls a native proc from C++ with argument slots; a script exception it
// raises comes back as ScriptException. False when exec is gone.
bool callNativeProc(const std::weak_ptr<pascal::Executor* const>& exec,
                    const pascal::NativeProc& proc, std::vector<pascal::Slot>& args,
                    pascal::Slot* result, const std::string& shape);

namespace eventdetail {

// How a C++ value of type T is held where a script keeps it: in a variable
// (Cell, with its address for var parameters) and in an argument slot.
template <class T> struct Cell;

template <> struct Cell<bool> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '1'; // NativeProc::shape
    std::uint8_t v = 0;
    void set(bool b) { v = b ? 1 : 0; }
    bool get() const { return v != 0; }
    pascal::Slot slot() const { return pascal::Slot{.i = v}; }
    static bool read(pascal::Slot s) { return s.i != 0; }
    static bool readVar(void* p) { return *static_cast<std::uint8_t*>(p) != 0; }
    static void writeVar(void* p, bool b) { *static_cast<std::uint8_t*>(p) = b ? 1 : 0; }
    static void ret(pascal::NativeCall& c, bool b) { c.returnBool(b); }
    static bool take(pascal::Slot s) { return s.i != 0; }
};

template <> struct Cell<int> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '4'; // NativeProc::shape
    std::int32_t v = 0;
    void set(int x) { v = x; }
    int get() const { return v; }
    pascal::Slot slot() const { return pascal::Slot{.i = v}; }
    static int read(pascal::Slot s) { return static_cast<int>(s.i); }
    static int readVar(void* p) { return *static_cast<std::int32_t*>(p); }
    static void writeVar(void* p, int x) { *static_cast<std::int32_t*>(p) = x; }
    static void ret(pascal::NativeCall& c, int x) { c.returnInt(x); }
    static int take(pascal::Slot s) { return static_cast<int>(s.i); }
};

template <> struct Cell<double> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '8'; // NativeProc::shape
    double v = 0;
    void set(double x) { v = x; }
    double get() const { return v; }
    pascal::Slot slot() const { return pascal::Slot{.d = v}; }
    static double read(pascal::Slot s) { return s.d; }
    static double readVar(void* p) { return *static_cast<double*>(p); }
    static void writeVar(void* p, double x) { *static_cast<double*>(p) = x; }
    static void ret(pascal::NativeCall& c, double x) { c.returnFloat(x); }
    static double take(pascal::Slot s) { return s.d; }
};

template <> struct Cell<rtl::TObject*> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '4'; // NativeProc::shape
    std::uint32_t v = 0;                                  // the object's handle
    void set(rtl::TObject* o) { v = o ? o->handle() : 0; }
    rtl::TObject* get() const { return rtl::TObject::fromHandle(v); }
    pascal::Slot slot() const { return pascal::Slot{.u = v}; }
    static rtl::TObject* read(pascal::Slot s) {
        return rtl::TObject::fromHandle(static_cast<std::uint32_t>(s.u));
    }
    static rtl::TObject* readVar(void* p) {
        return rtl::TObject::fromHandle(*static_cast<std::uint32_t*>(p));
    }
    static void writeVar(void* p, rtl::TObject* o) {
        *static_cast<std::uint32_t*>(p) = o ? o->handle() : 0;
    }
    static void ret(pascal::NativeCall& c, rtl::TObject* o) { c.returnObj(o ? o->handle() : 0); }
    static rtl::TObject* take(pascal::Slot s) { return read(s); }
};

// 8-bit text (cp1251 bytes), a counted string the cell owns.
template <> struct Cell<std::string> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Ref;
    static constexpr char valueCode = 's', varCode = 'S'; // NativeProc::shape
    void* v = nullptr;
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { pascal::rcRelease(v); }
    void set(const std::string& s) {
        pascal::rcRelease(v);
        v = pascal::astrNew(s.data(), s.size());
        if (v == pascal::kOutOfMemory) v = nullptr;
    }
    std::string get() const { return std::string(pascal::astrView(v)); }
    pascal::Slot slot() const { return pascal::Slot{.p = v}; }
    static std::string read(pascal::Slot s) { return std::string(pascal::astrView(s.p)); }
    static std::string readVar(void* p) {
        return std::string(pascal::astrView(*static_cast<void**>(p)));
    }
    static void writeVar(void* p, const std::string& s) { pascal::NativeCall::storeStr(p, s); }
    static void ret(pascal::NativeCall& c, const std::string& s) { c.returnStr(s); }
    static std::string take(pascal::Slot s) {
        std::string r(pascal::astrView(s.p));
        pascal::rcRelease(s.p);
        return r;
    }
};

// UTF-16 text (WideString), a counted string the cell owns.
template <> struct Cell<QString> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Ref;
    static constexpr char valueCode = 'w', varCode = 'W'; // NativeProc::shape
    void* v = nullptr;
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { pascal::rcRelease(v); }
    static std::u16string_view view(const QString& s) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                   static_cast<size_t>(s.size()));
    }
    static QString make(std::u16string_view w) {
        return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
    }
    void set(const QString& s) {
        pascal::rcRelease(v);
        const std::u16string_view w = view(s);
        v = pascal::wstrNew(w.data(), w.size());
        if (v == pascal::kOutOfMemory) v = nullptr;
    }
    QString get() const { return make(pascal::wstrView(v)); }
    pascal::Slot slot() const { return pascal::Slot{.p = v}; }
    static QString read(pascal::Slot s) { return make(pascal::wstrView(s.p)); }
    static QString readVar(void* p) { return make(pascal::wstrView(*static_cast<void**>(p))); }
    static void writeVar(void* p, const QString& s) { pascal::NativeCall::storeWStr(p, view(s)); }
    static void ret(pascal::NativeCall& c, const QString& s) { c.returnWStr(view(s)); }
    static QString take(pascal::Slot s) {
        QString r = make(pascal::wstrView(s.p));
        pascal::rcRelease(s.p);
        return r;
    }
};

template <class A> using Plain = std::remove_cvref_t<A>;
// A non-const reference parameter is a script var parameter.
template <class A>
inline constexpr bool isVar =
    std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// One C++ argument handed to a script: its cell, the slot, the write-back.
template <class A> struct ToScript {
    Cell<Plain<A>> cell;
    explicit ToScript(const Plain<A>& v) { cell.set(v); }
    pascal::Slot slot() { return isVar<A> ? pascal::Slot{.p = &cell.v} : cell.slot(); }
    void back(std::conditional_t<isVar<A>, Plain<A>&, const Plain<A>&> out) {
        if constexpr (isVar<A>) out = cell.get();
    }
};

// One script argument handed to C++: a local copy, written back for var.
template <class A> struct FromScript {
    Plain<A> value;
    explicit FromScript(pascal::Slot s)
        : value(isVar<A> ? Cell<Plain<A>>::readVar(s.p) : Cell<Plain<A>>::read(s)) {}
    std::conditional_t<isVar<A>, Plain<A>&, const Plain<A>&> get() { return value; }
    void back(pascal::Slot s) {
        if constexpr (isVar<A>) Cell<Plain<A>>::writeVar(s.p, value);
    }
};

template <class R> constexpr pascal::RegKind resultKind() {
    if constexpr (std::is_void_v<R>)
        return pascal::RegKind::Scalar;
    else
        return Cell<R>::kind;
}

// Calls something that takes argument slots (a script method, a native proc)
// with C++ arguments: converts them, calls, writes var arguments back and
// converts the result (a default value when nothing ran).
template <class R, class... A> struct SlotCaller {
    template <class Call, size_t... I>
    static R call(const Call& invoke, std::tuple<std::remove_reference_t<A>&...> args,
                  std::index_sequence<I...>) {
        std::tuple<ToScript<A>...> cells(std::get<I>(args)...);
        std::vector<pascal::Slot> argv{std::get<I>(cells).slot()...};
        pascal::Slot res{};
        const bool ran = invoke(argv, std::is_void_v<R> ? nullptr : &res);
        if (ran) (std::get<I>(cells).back(std::get<I>(args)), ...);
        if constexpr (!std::is_void_v<R>) return ran ? Cell<R>::take(res) : R{};
    }
};

} // namespace eventdetail

// The bridge between one typed event slot and script procedural values.
template <class Event> struct EventBridge;
template <class R, class... A> struct EventBridge<rtl::TEvent<R(A...)>> {
    using Event = rtl::TEvent<R(A...)>;

    // Marks native procs that hold an Event of this type.
    static const void* tag() {
        static const char t = 0;
        return &t;
    }

    // What the event passes and returns (pascal::NativeProc::shape).
    static const std::string& shape() {
        static const std::string s = [] {
            std::string r{(eventdetail::isVar<A>
                               ? eventdetail::Cell<eventdetail::Plain<A>>::varCode
                               : eventdetail::Cell<eventdetail::Plain<A>>::valueCode)...};
            if constexpr (!std::is_void_v<R>)
                r += std::string(":") + eventdetail::Cell<R>::valueCode;
            return r;
        }();
        return s;
    }

    // A script method as an event.
    static Event fromScript(const ScriptMethod& m) {
        if (m.empty()) return {};
        return Event(
            [m](A... a) -> R {
                auto invoke = [&m](const std::vector<pascal::Slot>& s, pascal::Slot* r) {
                    return m.call(s, r, shape());
                };
                return eventdetail::SlotCaller<R, A...>::call(
                    invoke, std::tuple<std::remove_reference_t<A>&...>(a...),
                    std::index_sequence_for<A...>{});
            },
            m.code(), m.data());
    }

    // A native proc of another origin as an event (same identity).
    static Event fromNative(std::shared_ptr<const pascal::NativeProc> np, pascal::Executor& exec) {
        std::weak_ptr<pascal::Executor* const> life = exec.life();
        const void* code = np->code;
        const void* ident = np->ident;
        return Event(
            [np = std::move(np), life](A... a) -> R {
                auto invoke = [&](std::vector<pascal::Slot>& s, pascal::Slot* r) {
                    return callNativeProc(life, *np, s, r, shape());
                };
                return eventdetail::SlotCaller<R, A...>::call(
                    invoke, std::tuple<std::remove_reference_t<A>&...>(a...),
                    std::index_sequence_for<A...>{});
            },
            code, ident);
    }

    // An event as a native proc that scripts can hold and call.
    static std::shared_ptr<pascal::NativeProc> toNative(const Event& e) {
        auto p = std::make_shared<pascal::NativeProc>();
        auto held = std::make_shared<Event>(e);
        p->data = held.get();
        p->owner = std::move(held);
        p->fn = &invoke;
        p->code = e.code();
        p->ident = e.data();
        p->setShape(shape());
        p->tag = tag();
        return p;
    }

private:
    static void invoke(pascal::NativeCall& c) {
        invokeWith(c, *static_cast<const Event*>(c.data), std::index_sequence_for<A...>{});
    }
    template <size_t... I>
    static void invokeWith(pascal::NativeCall& c, const Event& e, std::index_sequence<I...>) {
        std::tuple<eventdetail::FromScript<A>...> locals(c.args[I]...);
        if constexpr (std::is_void_v<R>) {
            e(std::get<I>(locals).get()...);
        } else {
            R r = e(std::get<I>(locals).get()...);
            eventdetail::Cell<R>::ret(c, r);
        }
        (std::get<I>(locals).back(c.args[I]), ...);
    }
};

// The event a script assigns (the procedural value at argument k): empty for
// nil, a script method, or the native handler the value holds.
template <class Event> Event eventArg(const pascal::NativeCall& call, int k) {
    using Bridge = EventBridge<Event>;
    const std::int64_t v = call.intArg(k);
    if (v == 0 || !call.exec) return {};
    if (v > 0) return Bridge::fromScript(ScriptMethod::fromArg(call, k));
    std::shared_ptr<const pascal::NativeProc> np = call.exec->nativeProcShared(v);
    if (!np) return {};
    if (np->tag == Bridge::tag()) return *static_cast<const Event*>(np->data);
    return Bridge::fromNative(std::move(np), *call.exec);
}

// Answers an event to a script that reads it: nil, the script routine when it
// is one of the call's executor, else a procedural value holding the handler.
template <class Event> void returnEvent(pascal::NativeCall& call, const Event& e) {
    if (!e || !call.exec) {
        call.returnInt(0);
        return;
    }
    if (const std::int64_t v = ScriptMethod::valueFor(call, e.code(), e.data())) {
        call.returnInt(v);
        return;
    }
    call.returnInt(call.exec->procValue(EventBridge<Event>::toNative(e)));
}

// Events of the runtime library that call a script procedure.
inline rtl::TNotifyEvent notifyEvent(const ScriptMethod& m) {
    return EventBridge<rtl::TNotifyEvent>::fromScript(m);
}
inline rtl::TParserErrorEvent parserErrorEvent(const ScriptMethod& m) {
    return EventBridge<rtl::TParserErrorEvent>::fromScript(m);
}
inline rtl::TNotifyEvent notifyEventArg(const pascal::NativeCall& call, int k) {
    return eventArg<rtl::TNotifyEvent>(call, k);
}

} // namespace scriptapi
