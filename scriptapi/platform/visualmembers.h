/*
 * Turns a member function or routine pointer, given as a template argument, into an entry point
 * that reads each parameter from the native call and returns the result through it. Fn and FreeFn
 * split the pointer's type into class, result and parameter types. callWith and routineWith expand
 * one index per parameter, and ValOf picks for each type the Val specialization, or AnsiText for
 * text in Ansi mode, that reads and returns the value. The KS_ macros wrap these entry points into
 * property and method rows, and the rows templates stamp out the rows that several unrelated
 * classes share.
 */
#pragma once
// Generic entry points of the visual plug-ins: a property helper or a method
// wrapper made from the member function it calls. `call<&TControl::Left>`
// is the read helper of Left (argument 0 is the object, the result its
// value), `call<&TControl::SetLeft>` the write helper (argument 1 the new
// value), `call<&TWinControl::ScrollBy>` the wrapper of a method with two
// Integer parameters. Values cross as the hand-written helpers pass them
// (integers, Booleans, enumerations and sets plain, records copied, objects
// as checked handles, events as procedural values); text crosses as UTF-16
// unless the mode is Ansi, which
// converts it to and from the script's 8-bit code page. A member bound as
// virtual (or abstract) in C++ reaches the object's own override.

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualargs.h"

#include "platform/rtl/object.h"
#include "platform/rtl/persistent.h"
#include "platform/vcl/types.h"

#include <QString>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace scriptapi::visual {

// Text modes of a member: UTF-16 (WideString) or 8-bit (string).
struct Wide {};
struct Ansi {};

// Left undefined: a parameter or result type with no specialization below stops the entry point
// from compiling rather than passing the value some other way.
template <class T, class Enable = void> struct Val;

// Integral types other than bool, which goes through the Boolean helpers below instead of the
// integer ones.
template <class T>
struct Val<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Cast to T without a range check: for a 16-bit unsigned T, an argument of 70000 arrives as
    // 4464.
    static T arg(const pascal::NativeCall& c, int k) { return static_cast<T>(c.intArg(k)); }
    // Widened to 64 bits, so an unsigned 32-bit result such as 4000000000 stays positive instead
    // of turning negative.
    static void ret(pascal::NativeCall& c, T v) { c.returnInt(static_cast<std::int64_t>(v)); }
};
template <> struct Val<bool> {
    static bool arg(const pascal::NativeCall& c, int k) { return c.boolArg(k); }
    static void ret(pascal::NativeCall& c, bool v) { c.returnBool(v); }
};
// Enumerations cross as their ordinal; as with integers, a number outside the enumeration's values
// is cast through unchecked.
template <class T> struct Val<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T arg(const pascal::NativeCall& c, int k) { return static_cast<T>(c.intArg(k)); }
    static void ret(pascal::NativeCall& c, T v) { c.returnInt(static_cast<std::int64_t>(v)); }
};
template <> struct Val<double> {
    static double arg(const pascal::NativeCall& c, int k) { return c.floatArg(k); }
    static void ret(pascal::NativeCall& c, double v) { c.returnFloat(v); }
};
// Sets cross as the bit mask that setArg reads and returnSet writes; fromBits and bits convert
// between the mask and the set, so one specialization serves every element type.
template <class E> struct Val<rtl::TSet<E>> {
    static rtl::TSet<E> arg(const pascal::NativeCall& c, int k) {
        return rtl::TSet<E>::fromBits(setArg(c, k));
    }
    static void ret(pascal::NativeCall& c, rtl::TSet<E> v) { returnSet(c, v.bits()); }
};
// Shared by the record types below; only types specialized to it cross as records, so another
// record type needs its own line like these.
template <class T> struct RecordVal {
    static T arg(const pascal::NativeCall& c, int k) { return recordArg<T>(c, k); }
    static void ret(pascal::NativeCall& c, const T& v) { returnRecord(c, v); }
};
template <> struct Val<vcl::TPoint> : RecordVal<vcl::TPoint> {};
template <> struct Val<vcl::TRect> : RecordVal<vcl::TRect> {};
template <> struct Val<vcl::TSize> : RecordVal<vcl::TSize> {};
// The default for text: WideString arguments and results as UTF-16, used unless ValOf swaps in
// AnsiText.
template <> struct Val<QString> {
    static QString arg(const pascal::NativeCall& c, int k) { return wideArg(c, k); }
    static void ret(pascal::NativeCall& c, const QString& v) { returnWide(c, v); }
};
// Not a Val specialization, so only ValOf reaches it; it still yields and takes QString, so the
// member function sees UTF-16 while the script side uses the 8-bit helpers.
struct AnsiText {
    static QString arg(const pascal::NativeCall& c, int k) { return ansiArgWide(c, k); }
    static void ret(pascal::NativeCall& c, const QString& v) { returnWideAsAnsi(c, v); }
};
// Any pointer to a class derived from TObject, const or not; the const is stripped so objectArg
// can look up a mutable object.
template <class T>
struct Val<T*, std::enable_if_t<std::is_base_of_v<rtl::TObject, std::remove_const_t<T>>>> {
    using U = std::remove_const_t<T>;
    static U* arg(const pascal::NativeCall& c, int k) { return objectArg<U>(c, k); }
    // returnObject takes a mutable TObject, so a const result from a const getter is upcast first
    // and its const removed.
    static void ret(pascal::NativeCall& c, const T* v) {
        returnObject(c, const_cast<rtl::TObject*>(static_cast<const rtl::TObject*>(v)));
    }
};
// Procedural values: any event type, matched by its signature, goes through eventArg and
// returnEvent.
template <class R, class... A> struct Val<rtl::TEvent<R(A...)>> {
    using E = rtl::TEvent<R(A...)>;
    static E arg(const pascal::NativeCall& c, int k) { return eventArg<E>(c, k); }
    static void ret(pascal::NativeCall& c, const E& v) { returnEvent(c, v); }
};

// Reference and const are stripped so a const QString& parameter uses the same helper as a QString
// result; only QString changes with the mode, e.g. in Ansi mode an int parameter still uses
// Val<int>.
template <class T, class Mode>
using ValOf = std::conditional_t<std::is_same_v<Mode, Ansi> &&
                                     std::is_same_v<std::remove_cvref_t<T>, QString>,
                                 AnsiText, Val<std::remove_cvref_t<T>>>;

// The parts of a member function's type.
template <class M> struct Fn;
// A member pointer's type carries const and noexcept, so one partial specialization is needed per
// combination; the four lines below cover them, and members with ref qualifiers or volatile have
// no Fn and do not compile as entry points.
#define KS_VISUAL_FN(QUALS)                                                                        \
    template <class R, class C, class... A> struct Fn<R (C::*)(A...) QUALS> {                      \
        using Ret = R;                                                                             \
        using Class = C;                                                                           \
        using Args = std::tuple<A...>;                                                             \
        static constexpr std::size_t arity = sizeof...(A);                                         \
    };
KS_VISUAL_FN()
KS_VISUAL_FN(const)
KS_VISUAL_FN(noexcept)
KS_VISUAL_FN(const noexcept)
#undef KS_VISUAL_FN

template <auto M, class Mode, std::size_t... I>
void callWith(pascal::NativeCall& c, std::index_sequence<I...>) {
    using F = Fn<decltype(M)>;
    using Args = typename F::Args;
    // Argument 0 is the object the member is called on; self resolves it to a reference of the
    // member's class before any other argument is read.
    auto& object = self<typename F::Class>(c);
    // A void member returns nothing to the call; otherwise the result goes back through the helper
    // of the result type.
    if constexpr (std::is_void_v<typename F::Ret>) {
        (object.*M)(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I) + 1)...);
    } else {
        // decltype(auto) keeps a reference result as a reference, so a getter returning const
        // QString& is not copied before ret reads it.
        decltype(auto) r =
            (object.*M)(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I) + 1)...);
        ValOf<typename F::Ret, Mode>::ret(c, r);
    }
}

// The entry point that calls M on argument 0 with the other arguments.
template <auto M, class Mode = Wide> void call(pascal::NativeCall& c) {
    // One index per parameter, each read from argument index plus one; for ScrollBy(Integer,
    // Integer) the indexes 0 and 1 read arguments 1 and 2.
    callWith<M, Mode>(c, std::make_index_sequence<Fn<decltype(M)>::arity>{});
}

// The parts of a routine's type.
template <class F> struct FreeFn;
// Only plain routine pointers match; a member pointer passed to routine finds no FreeFn and does
// not compile.
template <class R, class... A> struct FreeFn<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};
// The noexcept form is a distinct type, so it gets its own match, inheriting the parts of the
// plain one.
template <class R, class... A> struct FreeFn<R (*)(A...) noexcept> : FreeFn<R (*)(A...)> {};

template <auto F, class Mode, std::size_t... I>
void routineWith(pascal::NativeCall& c, std::index_sequence<I...>) {
    using T = FreeFn<decltype(F)>;
    using Args = typename T::Args;
    if constexpr (std::is_void_v<typename T::Ret>) {
        // With no object, argument k feeds parameter k: F(Integer, WideString) reads arguments 0
        // and 1.
        F(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I))...);
    } else {
        decltype(auto) r = F(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I))...);
        ValOf<typename T::Ret, Mode>::ret(c, r);
    }
}

// The entry point of a routine that calls F with the arguments.
template <auto F, class Mode = Wide> void routine(pascal::NativeCall& c) {
    // Use routine for functions that are not members; call would shift every argument by one.
    routineWith<F, Mode>(c, std::make_index_sequence<FreeFn<decltype(F)>::arity>{});
}

// The read helper of a sub-object the program keeps (a control's font,
// constraints, scroll bars): a script may use it but not free it.
template <auto G> void owned(pascal::NativeCall& c) {
    using F = Fn<decltype(G)>;
    // G is called with no arguments and its result must convert to a TObject pointer; a null
    // result goes to returnOwned as it is.
    rtl::TObject* o = (self<typename F::Class>(c).*G)();
    returnOwned(c, o);
}

// The write helper of such a sub-object: the new value is assigned to the
// one the program keeps (the platform's setters copy).
template <auto G> void assignTo(pascal::NativeCall& c) {
    using F = Fn<decltype(G)>;
    // The getter returns the sub-object the program keeps; the script's object is only the source
    // of Assign, so this helper neither stores nor frees it.
    auto* target = (self<typename F::Class>(c).*G)();
    auto* source = objectArg<rtl::TPersistent>(c, 1);
    // When either pointer is null the write is skipped without an error.
    if (target && source) target->Assign(source);
}

// Entry points of members that do nothing on this system.
inline void doNothing(pascal::NativeCall&) {}

} // namespace scriptapi::visual

// Table rows: a read-write, read-only property and a method over member
// functions.
#define KS_RW(Name, Type, Get, Set)                                                                \
    ::scriptapi::property(Name, Type, 0, &::scriptapi::visual::call<Get>,                          \
                          &::scriptapi::visual::call<Set>)
// The Ansi counterpart of KS_RW: getter and setter both convert QString through the script's code
// page; other types behave as in KS_RW.
#define KS_RWA(Name, Type, Get, Set)                                                               \
    ::scriptapi::property(Name, Type, 0,                                                           \
                          &::scriptapi::visual::call<Get, ::scriptapi::visual::Ansi>,              \
                          &::scriptapi::visual::call<Set, ::scriptapi::visual::Ansi>)
// The third argument is 1 for read-only rows, which pass no setter, and 0 for the read-write ones.
#define KS_RO(Name, Type, Get)                                                                     \
    ::scriptapi::property(Name, Type, 1, &::scriptapi::visual::call<Get>, nullptr)
#define KS_ROA(Name, Type, Get)                                                                    \
    ::scriptapi::property(Name, Type, 1,                                                           \
                          &::scriptapi::visual::call<Get, ::scriptapi::visual::Ansi>, nullptr)
// Both helpers come from the one getter: reading returns the kept sub-object, writing assigns into
// it, so there is no setter member to name.
#define KS_SUB(Name, Type, Get)                                                                    \
    ::scriptapi::property(Name, Type, 0, &::scriptapi::visual::owned<Get>,                         \
                          &::scriptapi::visual::assignTo<Get>)
// Read-only form for sub-objects that a script reads but cannot assign to.
#define KS_SUBRO(Name, Type, Get)                                                                  \
    ::scriptapi::property(Name, Type, 1, &::scriptapi::visual::owned<Get>, nullptr)
// A method row; Fn's parameters and result decide how each value crosses, and argument 0 is the
// object.
#define KS_M(Text, Fn) ::scriptapi::method(Text, &::scriptapi::visual::call<Fn>)
// Like KS_M, with QString parameters and results converted to and from 8-bit text.
#define KS_MA(Text, Fn)                                                                            \
    ::scriptapi::method(Text, &::scriptapi::visual::call<Fn, ::scriptapi::visual::Ansi>)

// Property rows that sibling classes of the visual layer each declare: the
// same name, script type and getter and setter names on classes with no
// common base that declares them (SelStart of TCustomEdit and
// TCustomComboBox, OnChange of the page control, track bar, hot key ...).
// Each row is written once here as a variable template over the class and
// made for every class that binds it, in that class's table and order
// (`rows::kSelStart<vcl::TCustomComboBox>`); the helpers are the class's own
// member functions, as if the row were written out there. Members a common
// base declares are bound once on that base instead (KS_PUB).

namespace scriptapi::visual::rows {

// Each row is a variable template, made only for the classes whose tables name it, so T needs only
// the members of the rows it uses. The script type text is a name for the table; the C++ types of
// the getter and setter decide how values cross.
template <class T>
inline constexpr MemberDecl kAcceptOLEDrop = KS_RW("AcceptOLEDrop", "Boolean", &T::AcceptOLEDrop,
                                                   &T::SetAcceptOLEDrop);
// Read-only: the row has no setter, so T needs only Active.
template <class T> inline constexpr MemberDecl kActive = KS_RO("Active", "Boolean", &T::Active);
template <class T>
inline constexpr MemberDecl kAlignment = KS_RW("Alignment", "TAlignment", &T::Alignment,
                                               &T::SetAlignment);
template <class T>
inline constexpr MemberDecl kAutoComplete = KS_RW("AutoComplete", "Boolean", &T::AutoComplete,
                                                  &T::SetAutoComplete);
// Declared Cardinal to scripts; the value crosses through the Val of the getter's own C++ type.
template <class T>
inline constexpr MemberDecl kAutoCompleteDelay = KS_RW("AutoCompleteDelay", "Cardinal",
                                                       &T::AutoCompleteDelay,
                                                       &T::SetAutoCompleteDelay);
template <class T>
inline constexpr MemberDecl kBevelInner = KS_RW("BevelInner", "TBevelCut", &T::BevelInner,
                                                &T::SetBevelInner);
template <class T>
inline constexpr MemberDecl kBevelOuter = KS_RW("BevelOuter", "TBevelCut", &T::BevelOuter,
                                                &T::SetBevelOuter);
template <class T>
inline constexpr MemberDecl kBevelWidth = KS_RW("BevelWidth", "TBevelWidth", &T::BevelWidth,
                                                &T::SetBevelWidth);
template <class T>
inline constexpr MemberDecl kBiDiMode = KS_RW("BiDiMode", "TBiDiMode", &T::BiDiMode,
                                              &T::SetBiDiMode);
template <class T>
inline constexpr MemberDecl kBorderStyle = KS_RW("BorderStyle", "TBorderStyle", &T::BorderStyle,
                                                 &T::SetBorderStyle);
template <class T>
inline constexpr MemberDecl kBorderWidth = KS_RW("BorderWidth", "TBorderWidth", &T::BorderWidth,
                                                 &T::SetBorderWidth);
// The canvas is kept by the control: scripts read it as an owned object and get no write helper,
// unlike Font below.
template <class T> inline constexpr MemberDecl kCanvas = KS_SUBRO("Canvas", "TCanvas", &T::Canvas);
// Ansi mode: the C++ Caption and SetCaption still deal in QString, converted to and from the
// script's 8-bit text.
template <class T>
inline constexpr MemberDecl kCaptionAnsi = KS_RWA("Caption", "string", &T::Caption, &T::SetCaption);
template <class T>
inline constexpr MemberDecl kCharCase = KS_RW("CharCase", "TEditCharCase", &T::CharCase,
                                              &T::SetCharCase);
template <class T>
inline constexpr MemberDecl kChecked = KS_RW("Checked", "Boolean", &T::Checked, &T::SetChecked);
template <class T>
inline constexpr MemberDecl kColor = KS_RW("Color", "TColor", &T::Color, &T::SetColor);
template <class T>
inline constexpr MemberDecl kColumns = KS_RW("Columns", "Integer", &T::Columns, &T::SetColumns);
template <class T> inline constexpr MemberDecl kCount = KS_RO("Count", "Integer", &T::Count);
template <class T>
inline constexpr MemberDecl kCursor = KS_RW("Cursor", "TCursor", &T::Cursor, &T::SetCursor);
template <class T>
inline constexpr MemberDecl kDragCursor = KS_RW("DragCursor", "TCursor", &T::DragCursor,
                                                &T::SetDragCursor);
template <class T>
inline constexpr MemberDecl kDraggable = KS_RW("Draggable", "Boolean", &T::Draggable,
                                               &T::SetDraggable);
template <class T>
inline constexpr MemberDecl kDropTarget = KS_RW("DropTarget", "Boolean", &T::DropTarget,
                                                &T::SetDropTarget);
template <class T>
inline constexpr MemberDecl kEnabled = KS_RW("Enabled", "Boolean", &T::Enabled, &T::SetEnabled);
template <class T>
inline constexpr MemberDecl kExplicitHeight = KS_RO("ExplicitHeight", "Integer",
                                                    &T::ExplicitHeight);
template <class T>
inline constexpr MemberDecl kExplicitLeft = KS_RO("ExplicitLeft", "Integer", &T::ExplicitLeft);
template <class T>
inline constexpr MemberDecl kExplicitTop = KS_RO("ExplicitTop", "Integer", &T::ExplicitTop);
template <class T>
inline constexpr MemberDecl kExplicitWidth = KS_RO("ExplicitWidth", "Integer", &T::ExplicitWidth);
template <class T>
inline constexpr MemberDecl kFilter = KS_RW("Filter", "WideString", &T::Filter, &T::SetFilter);
// A font written by a script is assigned into the control's own font through assignTo, not stored
// by reference.
template <class T> inline constexpr MemberDecl kFont = KS_SUB("Font", "TFont", &T::Font);
// An ordinary object reference, unlike Font: the setter receives the object itself, looked up from
// its handle, and no Assign takes place.
template <class T>
inline constexpr MemberDecl kFocusControl = KS_RW("FocusControl", "TWinControl", &T::FocusControl,
                                                  &T::SetFocusControl);
// Typed HWND to scripts; the value crosses through the Val of the getter's C++ return type, with
// no window-handle check on reading.
template <class T> inline constexpr MemberDecl kHandle = KS_RO("Handle", "HWND", &T::Handle);
// Same script name as kHeight; a class's table uses one or the other, this one for classes without
// SetHeight.
template <class T> inline constexpr MemberDecl kHeightRO = KS_RO("Height", "Integer", &T::Height);
template <class T>
inline constexpr MemberDecl kHeight = KS_RW("Height", "Integer", &T::Height, &T::SetHeight);
template <class T>
inline constexpr MemberDecl kHelpContext = KS_RW("HelpContext", "THelpContext", &T::HelpContext,
                                                 &T::SetHelpContext);
template <class T>
inline constexpr MemberDecl kHelpFile = KS_RWA("HelpFile", "string", &T::HelpFile, &T::SetHelpFile);
template <class T>
inline constexpr MemberDecl kHelpType = KS_RW("HelpType", "THelpType", &T::HelpType,
                                              &T::SetHelpType);
template <class T>
inline constexpr MemberDecl kHideSelection = KS_RW("HideSelection", "Boolean", &T::HideSelection,
                                                   &T::SetHideSelection);
// kHintAnsi and kHint share the name Hint but differ in script type, string or WideString, and in
// text mode; a table chooses one.
template <class T>
inline constexpr MemberDecl kHintAnsi = KS_RWA("Hint", "string", &T::Hint, &T::SetHint);
template <class T>
inline constexpr MemberDecl kHint = KS_RW("Hint", "WideString", &T::Hint, &T::SetHint);
template <class T>
inline constexpr MemberDecl kHotTrack = KS_RW("HotTrack", "Boolean", &T::HotTrack, &T::SetHotTrack);
template <class T>
inline constexpr MemberDecl kImageIndex = KS_RW("ImageIndex", "TImageIndex", &T::ImageIndex,
                                                &T::SetImageIndex);
template <class T>
inline constexpr MemberDecl kImages = KS_RW("Images", "TCustomImageList", &T::Images,
                                            &T::SetImages);
template <class T>
inline constexpr MemberDecl kImeMode = KS_RW("ImeMode", "TImeMode", &T::ImeMode, &T::SetImeMode);
// Typed TImeName to scripts but crosses as 8-bit text, since the row is made in Ansi mode.
template <class T>
inline constexpr MemberDecl kImeName = KS_RWA("ImeName", "TImeName", &T::ImeName, &T::SetImeName);
template <class T>
inline constexpr MemberDecl kItemHeight = KS_RW("ItemHeight", "Integer", &T::ItemHeight,
                                                &T::SetItemHeight);
template <class T>
inline constexpr MemberDecl kItemIndex = KS_RW("ItemIndex", "Integer", &T::ItemIndex,
                                               &T::SetItemIndex);
// Writing Items assigns the script's list into the control's own one through Assign.
template <class T> inline constexpr MemberDecl kItems = KS_SUB("Items", "TWideStrings", &T::Items);
template <class T> inline constexpr MemberDecl kMax = KS_RW("Max", "Integer", &T::Max, &T::SetMax);
template <class T>
inline constexpr MemberDecl kMaxLength = KS_RW("MaxLength", "Integer", &T::MaxLength,
                                               &T::SetMaxLength);
template <class T> inline constexpr MemberDecl kMin = KS_RW("Min", "Integer", &T::Min, &T::SetMin);
template <class T>
inline constexpr MemberDecl kModalResult = KS_RW("ModalResult", "TModalResult", &T::ModalResult,
                                                 &T::SetModalResult);
template <class T>
inline constexpr MemberDecl kMultiSelect = KS_RW("MultiSelect", "Boolean", &T::MultiSelect,
                                                 &T::SetMultiSelect);
// Event rows: the getter and setter take and return the event type itself, which crosses as a
// procedural value through eventArg and returnEvent.
template <class T>
inline constexpr MemberDecl kOnActivate = KS_RW("OnActivate", "TNotifyEvent", &T::OnActivate,
                                                &T::SetOnActivate);
template <class T>
inline constexpr MemberDecl kOnChange = KS_RW("OnChange", "TNotifyEvent", &T::OnChange,
                                              &T::SetOnChange);
template <class T>
inline constexpr MemberDecl kOnCloseUp = KS_RW("OnCloseUp", "TNotifyEvent", &T::OnCloseUp,
                                               &T::SetOnCloseUp);
template <class T>
inline constexpr MemberDecl kOnDeactivate = KS_RW("OnDeactivate", "TNotifyEvent", &T::OnDeactivate,
                                                  &T::SetOnDeactivate);
template <class T>
inline constexpr MemberDecl kOnDrawItem = KS_RW("OnDrawItem", "TDrawItemEvent", &T::OnDrawItem,
                                                &T::SetOnDrawItem);
template <class T>
inline constexpr MemberDecl kOnDropDown = KS_RW("OnDropDown", "TNotifyEvent", &T::OnDropDown,
                                                &T::SetOnDropDown);
template <class T>
inline constexpr MemberDecl kOnDropFiles = KS_RW("OnDropFiles", "TDropFilesEvent", &T::OnDropFiles,
                                                 &T::SetOnDropFiles);
template <class T>
inline constexpr MemberDecl kOnDropText = KS_RW("OnDropText", "TDropTextEvent", &T::OnDropText,
                                                &T::SetOnDropText);
template <class T>
inline constexpr MemberDecl kOnHelp = KS_RW("OnHelp", "THelpEvent", &T::OnHelp, &T::SetOnHelp);
template <class T>
inline constexpr MemberDecl kOnHide = KS_RW("OnHide", "TNotifyEvent", &T::OnHide, &T::SetOnHide);
template <class T>
inline constexpr MemberDecl kOnHint = KS_RW("OnHint", "TNotifyEvent", &T::OnHint, &T::SetOnHint);
template <class T>
inline constexpr MemberDecl kOnMeasureItem = KS_RW("OnMeasureItem", "TMeasureItemEvent",
                                                   &T::OnMeasureItem, &T::SetOnMeasureItem);
template <class T>
inline constexpr MemberDecl kOnPaint = KS_RW("OnPaint", "TNotifyEvent", &T::OnPaint,
                                             &T::SetOnPaint);
template <class T>
inline constexpr MemberDecl kOnShow = KS_RW("OnShow", "TNotifyEvent", &T::OnShow, &T::SetOnShow);
template <class T>
inline constexpr MemberDecl kPageSize = KS_RW("PageSize", "Integer", &T::PageSize, &T::SetPageSize);
template <class T>
inline constexpr MemberDecl kParentBiDiMode = KS_RW("ParentBiDiMode", "Boolean", &T::ParentBiDiMode,
                                                    &T::SetParentBiDiMode);
template <class T>
inline constexpr MemberDecl kParentColor = KS_RW("ParentColor", "Boolean", &T::ParentColor,
                                                 &T::SetParentColor);
template <class T>
inline constexpr MemberDecl kPopupMenu = KS_RW("PopupMenu", "TPopupMenu", &T::PopupMenu,
                                               &T::SetPopupMenu);
template <class T>
inline constexpr MemberDecl kPosition = KS_RW("Position", "Integer", &T::Position, &T::SetPosition);
template <class T>
inline constexpr MemberDecl kReadOnly = KS_RW("ReadOnly", "Boolean", &T::ReadOnly, &T::SetReadOnly);
template <class T>
inline constexpr MemberDecl kScrollBars = KS_RW("ScrollBars", "TScrollStyle", &T::ScrollBars,
                                                &T::SetScrollBars);
template <class T>
inline constexpr MemberDecl kSelLength = KS_RW("SelLength", "Integer", &T::SelLength,
                                               &T::SetSelLength);
template <class T>
inline constexpr MemberDecl kSelStart = KS_RW("SelStart", "Integer", &T::SelStart, &T::SetSelStart);
template <class T>
inline constexpr MemberDecl kSelText = KS_RW("SelText", "WideString", &T::SelText, &T::SetSelText);
template <class T>
inline constexpr MemberDecl kShowAccelChar = KS_RW("ShowAccelChar", "Boolean", &T::ShowAccelChar,
                                                   &T::SetShowAccelChar);
template <class T>
inline constexpr MemberDecl kShowButtons = KS_RW("ShowButtons", "Boolean", &T::ShowButtons,
                                                 &T::SetShowButtons);
template <class T>
inline constexpr MemberDecl kShowHint = KS_RW("ShowHint", "Boolean", &T::ShowHint, &T::SetShowHint);
template <class T>
inline constexpr MemberDecl kSmooth = KS_RW("Smooth", "Boolean", &T::Smooth, &T::SetSmooth);
template <class T>
inline constexpr MemberDecl kSorted = KS_RW("Sorted", "Boolean", &T::Sorted, &T::SetSorted);
template <class T>
inline constexpr MemberDecl kText = KS_RW("Text", "WideString", &T::Text, &T::SetText);
template <class T>
inline constexpr MemberDecl kTransparent = KS_RW("Transparent", "Boolean", &T::Transparent,
                                                 &T::SetTransparent);
template <class T>
inline constexpr MemberDecl kVisible = KS_RW("Visible", "Boolean", &T::Visible, &T::SetVisible);
template <class T>
inline constexpr MemberDecl kWidth = KS_RW("Width", "Integer", &T::Width, &T::SetWidth);
// Read-only twin of kWidth, for classes whose width a script may read but not set.
template <class T> inline constexpr MemberDecl kWidthRO = KS_RO("Width", "Integer", &T::Width);
// Like every row here, naming it for a class without WordWrap and SetWordWrap fails to compile at
// that table.
template <class T>
inline constexpr MemberDecl kWordWrap = KS_RW("WordWrap", "Boolean", &T::WordWrap, &T::SetWordWrap);

} // namespace scriptapi::visual::rows
