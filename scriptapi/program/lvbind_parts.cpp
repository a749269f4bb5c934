/*
 * Binds the list view's items, groups, columns, their collections, the header and a column's
 * drop-down button to script classes, one member table per class. Most rows are built from
 * template adapters: each takes the object with self, converts every script argument with in
 * (checking element arguments against the object's own list view), calls the native member, and
 * hands the result back through the put overload that matches its type. Members whose arguments
 * need range checks, var parameters or ownership rules get their own handler. A single Guard
 * observer keeps every stored pointer to a script's object (Data, the header's Images, a button's
 * Menu) cleared when that object goes, and takes an item out of its collection when a script frees
 * it. elementHandedOut, the one exported helper besides the table accessors, is what put runs on
 * every item, group or column it returns.
 */
#include "scriptapi/program/lvbind_parts_p.h"

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualargs.h"

#include "platform/listview/easylistview.h"
#include "platform/listview/lvmanagers.h"
#include "platform/listview/lvmodel.h"
#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/popupmenu.h"

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace scriptapi::lvbind {

namespace {

using namespace listview;
using pascal::NativeCall;
using rtl::TObject;
using LV = TCustomEasyListview;

// --- the lifetimes a script can reach ------------------------------------------------
//
// Items, groups and columns belong to their collections, which hold them by
// unique pointers, and the pack keeps plain pointers to objects a script
// hands it (an item's or group's Data, the header's Images, a button's
// Menu). The guard keeps both sound: a script's Free of an item takes the
// item out of its collection first (the pack then frees nothing twice), and
// a field that points to an object is cleared when that object goes, so
// the pack never reaches a freed one.

using ClearField = void (*)(TObject* holder, TObject* target);

// One destroy observer serves every watched pair. byTarget_ maps an object to the holders whose
// field points at it, each with the function that clears that field. targetsOf_ is the reverse
// index, so a holder that goes first can drop the entries that name it before any target tries to
// clear a field on it.
class Guard final : public rtl::DestroyObserver {
public:
    // Every watch and every handed-out item reports to this one object, so both maps see all the
    // pairs the pack has made.
    static Guard& instance() {
        // Never destroyed: objects may go after static destruction.
        static Guard* g = new Guard;
        return *g;
    }

    // A null holder or target records nothing. Both ends get the observer: the target so that its
    // going clears the holder's field, the holder so that its going removes its own watches.
    // Example: an item X given Data D yields byTarget_[D] = {X, clearData<TEasyItem>} and
    // targetsOf_[X] = {D}.
    void watch(TObject* holder, TObject* target, ClearField clear) {
        if (!holder || !target) return;
        holder->addDestroyObserver(this);
        target->addDestroyObserver(this);
        byTarget_[target].push_back({holder, clear});
        targetsOf_[holder].push_back(target);
    }

    // Three steps, in this order: take a freed item out of its collection, clear every field that
    // points at o, then drop the watches o held as a holder. One object can appear in both maps,
    // for example an item that is also another item's Data, and each role is handled.
    void objectDestroying(TObject* o) override {
        // Inside Free the object is still whole; on a plain delete (its
        // collection freeing it) the derived parts are gone and the cast
        // answers null, so only a script's Free of an item lands here.
        if (auto* item = dynamic_cast<TEasyItem*>(o)) detach(item);
        if (auto t = byTarget_.find(o); t != byTarget_.end()) {
            // The list is moved out and its entry erased before any clear function runs, so the
            // loop walks its own copy and never an entry of the map that is being changed.
            std::vector<Watch> watches = std::move(t->second);
            byTarget_.erase(t);
            for (const Watch& w : watches)
                w.clear(w.holder, o);
        }
        // When o was a holder, its targets still carry Watch entries that name it. Each of these
        // is removed so that a later destruction of the target never calls a clear function on the
        // freed holder. A target left with no watches loses its key, which keeps the map from
        // filling with dead entries.
        if (auto h = targetsOf_.find(o); h != targetsOf_.end()) {
            std::vector<TObject*> targets = std::move(h->second);
            targetsOf_.erase(h);
            for (TObject* target : targets) {
                auto t = byTarget_.find(target);
                if (t == byTarget_.end()) continue;
                std::erase_if(t->second, [o](const Watch& w) { return w.holder == o; });
                if (t->second.empty()) byTarget_.erase(t);
            }
        }
    }

private:
    // A holder paired with the function that nulls its field. The function receives both objects
    // so it can check that the field still points at this target before clearing it.
    struct Watch {
        TObject* holder;
        ClearField clear;
    };

    // A script frees an item its collection still holds: the collection lets
    // go of it as Delete would, and the caller's Free deletes it.
    static void detach(TEasyItem* item) {
        // A missing collection and an item not found in it both end as i < 0, and nothing is done.
        TEasyItems* items = item->OwnerItems();
        const int i = items ? items->IndexOf(item) : -1;
        if (i < 0) return;
        (void)items->take(i).release();
        // An item whose collection has no list view only leaves the collection. Otherwise the list
        // is told the item is going and that its structure changed.
        if (LV* lv = items->OwnerList()) {
            lv->itemFreeing(item);
            lv->structureChanged(true, false);
        }
    }

    // Target to the watches on it, each with the holder that stores a pointer to it.
    std::unordered_map<TObject*, std::vector<Watch>> byTarget_;
    // Holder to the targets it watches. This is only used to clean byTarget_ when the holder goes
    // first.
    std::unordered_map<TObject*, std::vector<TObject*>> targetsOf_;
};

// --- checks ---------------------------------------------------------------------

[[noreturn]] void indexError(std::int64_t index) {
    // The message carries the offending value. For example, index 7 into a count of 5 gives "List
    // index out of bounds (7)".
    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
// An index into a collection of count elements (or count + 1 places to insert).
int checkedIndex(std::int64_t index, int count) {
    // The full 64-bit script value is checked before narrowing, so a value such as 2^32 cannot
    // wrap into range. With count 3, indexes 0..2 pass. Insert callers pass Count() + 1, so 3 also
    // passes there and appends.
    if (index < 0 || index >= count) indexError(index);
    return static_cast<int>(index);
}
// A per-column value of an item (caption, image, group key) or a tile detail
// line: stored items grow to the index written, so the index has a ceiling.
constexpr int kMaxColumnIndex = 1024;
// Accepts 0..1023. 1024 and any negative value are index errors.
int columnIndex(const NativeCall& c, int k) {
    return checkedIndex(c.intArg(k), kMaxColumnIndex);
}

// Each lvOf gives the list view an element or part belongs to. The overloads differ only in the
// accessor each class has. The element checks and the adapters use them to compare list views.
LV* lvOf(const TEasyItem& o) {
    return o.OwnerListView();
}
LV* lvOf(const TEasyGroup& o) {
    return o.OwnerListView();
}
LV* lvOf(const TEasyColumn& o) {
    return o.OwnerListView();
}
LV* lvOf(const TEasyItems& o) {
    return o.OwnerList();
}
LV* lvOf(const TEasyGlobalItems& o) {
    return o.OwnerList();
}
LV* lvOf(const TEasyGroups& o) {
    return o.OwnerList();
}
LV* lvOf(const TEasyColumns& o) {
    return o.OwnerList();
}
LV* lvOf(const TEasyOwnedPersistent& o) {
    return o.OwnerList();
}
// A button reaches its list view through its owning column. A button with no column answers null.
LV* lvOf(const TEasyColumnDropDownButton& o) {
    return o.Owner() ? o.Owner()->OwnerListView() : nullptr;
}

// Used only for the error text. Any type other than item or group is named "column".
template <class T> const char* kindName() {
    if constexpr (std::is_same_v<T, TEasyItem>)
        return "item";
    else if constexpr (std::is_same_v<T, TEasyGroup>)
        return "group";
    else
        return "column";
}

// An item, group or column argument: nil or an element of the list the
// member works on; one of another list view is a script error.
template <class T> T* element(const NativeCall& c, int k, LV* lv) {
    // objectArg applies the script class check first. A nil argument passes through as null, so
    // the member receives null. An element of list A given to a member of list A passes. One of
    // list B raises EInvalidOperation. When neither the element nor the receiver is in a list
    // view, both sides are null and they match.
    T* o = objectArg<T>(c, k);
    if (o && lvOf(*o) != lv)
        throw rtl::EInvalidOperation(QStringLiteral("The %1 belongs to another list view")
                                         .arg(QLatin1String(kindName<T>())));
    return o;
}

// --- results ------------------------------------------------------------------------

// Elements pass the hand-out hook; the list's own parts are the program's.
void put(NativeCall& c, TEasyItem* o) {
    // Items, groups and columns go through elementHandedOut before being returned, so every
    // reference a script gets is covered by the guard or by program ownership.
    elementHandedOut(o);
    returnObject(c, o);
}
void put(NativeCall& c, TEasyGroup* o) {
    elementHandedOut(o);
    returnObject(c, o);
}
void put(NativeCall& c, TEasyColumn* o) {
    elementHandedOut(o);
    returnObject(c, o);
}
void put(NativeCall& c, TEasyItems* o) {
    // Collections, the header, the drag manager, a column's button and the header's font all go
    // back through returnOwned.
    visual::returnOwned(c, o);
}
void put(NativeCall& c, TEasyGlobalItems* o) {
    visual::returnOwned(c, o);
}
void put(NativeCall& c, TEasyGroups* o) {
    visual::returnOwned(c, o);
}
void put(NativeCall& c, TEasyColumns* o) {
    visual::returnOwned(c, o);
}
void put(NativeCall& c, TEasyHeader* o) {
    visual::returnOwned(c, o);
}
void put(NativeCall& c, TEasyHeaderDragManager* o) {
    visual::returnOwned(c, o);
}
void put(NativeCall& c, TEasyColumnDropDownButton* o) {
    visual::returnOwned(c, o);
}
void put(NativeCall& c, vcl::TFont* o) {
    visual::returnOwned(c, o);
}
// The list view itself, Data, image lists and menus: the script's or their
// owner's objects.
void put(NativeCall& c, TObject* o) {
    // Returned as is; this leaves ownership unchanged.
    returnObject(c, o);
}
void put(NativeCall& c, bool v) {
    c.returnBool(v);
}
void put(NativeCall& c, int v) {
    c.returnInt(v);
}
void put(NativeCall& c, const QString& v) {
    returnWide(c, v);
}
void put(NativeCall& c, const TRect& v) {
    returnRecord(c, v);
}
template <class E>
requires std::is_enum_v<E>
void put(NativeCall& c, E v) {
    // Enumerations reach the script as their underlying value, widened to 64 bits.
    c.returnInt(static_cast<std::int64_t>(v));
}
template <class E> void put(NativeCall& c, rtl::TSet<E> v) {
    // Sets reach the script as their bit mask.
    returnSet(c, v.bits());
}

// --- arguments ----------------------------------------------------------------------

template <class T> T in(const NativeCall& c, int k, LV* lv) {
    // The conversion is chosen at compile time from the parameter type. bool is tested before the
    // integral case because bool is integral too. Pointers to items, groups and columns get the
    // list-view check. Other pointers get only the class check. Any type left over is taken to be
    // a set and is built with fromBits.
    if constexpr (std::is_same_v<T, bool>)
        return c.boolArg(k);
    else if constexpr (std::is_same_v<T, QString>)
        return wideArg(c, k);
    else if constexpr (std::is_same_v<T, TRect> || std::is_same_v<T, TPoint>)
        return recordArg<T>(c, k);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<T>(c.intArg(k));
    else if constexpr (std::is_same_v<T, TEasyItem*> || std::is_same_v<T, TEasyGroup*> ||
                       std::is_same_v<T, TEasyColumn*>)
        return element<std::remove_pointer_t<T>>(c, k, lv);
    else if constexpr (std::is_pointer_v<T>)
        return objectArg<std::remove_pointer_t<T>>(c, k);
    else
        return T::fromBits(setArg(c, k));
}

// The parts of a member function's type.
template <class M> struct Fn;
// Splits a member-function pointer type into its parts. Args strips const and references, so a
// const QString& parameter becomes QString and in sees plain value types.
template <class R, class C, class... A> struct Fn<R (C::*)(A...)> {
    using Ret = R;
    using Class = C;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
    // The parameter count. invoke turns it into the index sequence for the arguments.
    static constexpr std::size_t arity = sizeof...(A);
};
// The const and noexcept forms reuse the plain form's parts, so one adapter serves all four kinds
// of member.
template <class R, class C, class... A> struct Fn<R (C::*)(A...) const> : Fn<R (C::*)(A...)> {};
template <class R, class C, class... A> struct Fn<R (C::*)(A...) noexcept> : Fn<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Fn<R (C::*)(A...) const noexcept> : Fn<R (C::*)(A...)> {};

template <class M> struct FieldOf;
// Splits a data-member pointer into the field's type and its class, for the public-field adapters.
template <class T, class C> struct FieldOf<T C::*> {
    using Type = T;
    using Class = C;
};

// --- the adapters the tables are made of --------------------------------------------

// A property's read helper over a getter, its write helper over a setter.
template <auto G> void get(NativeCall& c) {
    // The getter's return type picks the put overload, and with it whether the result is handed
    // out, owned, or plain.
    put(c, (self<typename Fn<decltype(G)>::Class>(c).*G)());
}
template <auto S> void set(NativeCall& c) {
    using F = Fn<decltype(S)>;
    // The setter's value comes from argument 1. Its list view is the object's own, so an element
    // value is checked against the list of the object being written.
    auto& o = self<typename F::Class>(c);
    (o.*S)(in<std::tuple_element_t<0, typename F::Args>>(c, 1, lvOf(o)));
}
// The same over a public field.
template <auto P> void getField(NativeCall& c) {
    put(c, self<typename FieldOf<decltype(P)>::Class>(c).*P);
}
template <auto P> void setField(NativeCall& c) {
    using F = FieldOf<decltype(P)>;
    auto& o = self<typename F::Class>(c);
    // A field write converts the value with the field's own type, so element fields get the same
    // list-view check as setters.
    o.*P = in<typename F::Type>(c, 1, lvOf(o));
}

// A method: the object, then its arguments in order.
template <auto M, std::size_t... I> void invokeWith(NativeCall& c, std::index_sequence<I...>) {
    using F = Fn<decltype(M)>;
    // Argument k of the member is script argument k + 1. Every argument is converted with the same
    // list view, taken from the receiving object.
    auto& o = self<typename F::Class>(c);
    LV* lv = lvOf(o);
    // A void member returns nothing to the script. Any other member's result goes through put.
    if constexpr (std::is_void_v<typename F::Ret>)
        (o.*M)(in<std::tuple_element_t<I, typename F::Args>>(c, int(I) + 1, lv)...);
    else
        put(c, (o.*M)(in<std::tuple_element_t<I, typename F::Args>>(c, int(I) + 1, lv)...));
}
template <auto M> void invoke(NativeCall& c) {
    // For example, Rebuild(bool) has arity 1, giving the sequence {0} and the single call
    // in<bool>(c, 1, lv).
    invokeWith<M>(c, std::make_index_sequence<Fn<decltype(M)>::arity>{});
}

// The name of a member for an error message, as a template argument.
template <std::size_t N> struct Name {
    // A structural type so that a string literal can be a template argument. N counts the
    // terminating null and the copy includes it, so text ends in a null for QLatin1String.
    char text[N];
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
};
// The write helper of a property whose value the list view keeps as its own
// part (a collection, the header's columns): assigning one would hand the
// list an object it does not own.
template <Name N> void refuseWrite(NativeCall&) {
    // This always throws. The property keeps access 0 in its table, so reading it works and any
    // assignment ends here with the member's name in the message.
    throw rtl::EInvalidOperation(
        QStringLiteral("%1 cannot be assigned").arg(QLatin1String(N.text)));
}

// A set written through a var parameter, at the width of the script's type.
void storeSetVar(const NativeCall& c, int k, std::uint32_t bits) {
    // The width comes from the type of the last declared parameter, which is the var set in every
    // caller here. Sizes 1 to 4 are used as given. A missing type or any other size falls back to
    // 4. For a size of 1, only the first byte of bits is written.
    const pascal::Type* t = c.sig->params.back().type;
    const int size = t && t->size > 0 && t->size <= 4 ? t->size : 4;
    std::memcpy(c.varArg(k), &bits, static_cast<std::size_t>(size));
}

// An object field the pack keeps a plain pointer in, written with a watch
// that clears it when the object goes.
template <class H, class T> void watchField(H& holder, T* target, ClearField clear) {
    // A null target records no watch. The earlier target's watch is left in place, but every clear
    // function compares the field with its target first, so a stale watch clears nothing.
    if (target) Guard::instance().watch(&holder, target, clear);
}

// Access flag 1 with no write helper makes the property read-only.
#define KS_LV_GET(Name, Type, Get) ::scriptapi::property(Name, Type, 1, &get<Get>, nullptr)
// Access flag 0 with both helpers makes the property readable and writable. The write-only
// ReIndexDisable below uses flag 2 with no read helper.
#define KS_LV_RW(Name, Type, Get, Set) ::scriptapi::property(Name, Type, 0, &get<Get>, &set<Set>)
// The same pair over a public field rather than a getter and setter.
#define KS_LV_FIELD(Name, Type, Field)                                                             \
    ::scriptapi::property(Name, Type, 0, &getField<Field>, &setField<Field>)
// Text is the script declaration. Member is bound through invoke, so its arguments follow the
// declaration's order.
#define KS_LV_M(Text, Member) ::scriptapi::method(Text, &invoke<Member>)

// --- TLVItem ----------------------------------------------------------------------------

using I = TEasyItem;

// The hit set is filled into a local, then written into the script's var parameter at that type's
// width, and finally the result is returned.
void TLVItem_HitTestAt(NativeCall& c) {
    const I& item = self<I>(c);
    TItemHitTestInfoSet hit;
    const bool r = item.HitTestAt(recordArg<TPoint>(c, 1), hit);
    storeSetVar(c, 2, hit.bits());
    c.returnBool(r);
}
void TLVItem_Edit(NativeCall& c) {
    I& item = self<I>(c);
    // A nil column passes through as null.
    item.Edit(element<TEasyColumn>(c, 1, lvOf(item)));
}

// The rectangles into the script's record, field by field as the script
// lays it out; TextRects becomes a new dynamic array.
void storeRectArray(const NativeCall& c, int k, const TRectArrayObject& r) {
    // The native struct is not copied whole. Each field of the script's record type is matched by
    // name and written at its own offset. Unknown names and fields that are not TRect-sized are
    // left untouched. Without a parameter type, nothing is written.
    const pascal::Type* t = c.sig->params.back().type;
    if (!t) return;
    struct Rect {
        const char* name;
        const TRect TRectArrayObject::*field;
    };
    // The record field names as the type stores them, each mapped to the native member it
    // receives.
    static constexpr Rect kRects[] = {
        {"LABELRECT", &TRectArrayObject::LabelRect},
        {"ICONRECT", &TRectArrayObject::IconRect},
        {"TEXTRECT", &TRectArrayObject::TextRect},
        {"CHECKRECT", &TRectArrayObject::CheckRect},
        {"BOUNDSRECT", &TRectArrayObject::BoundsRect},
        {"CLICKSELECTBOUNDSRECT", &TRectArrayObject::ClickSelectBoundsRect},
        {"DRAGSELECTBOUNDSRECT", &TRectArrayObject::DragSelectBoundsRect},
        {"FULLTEXTRECT", &TRectArrayObject::FullTextRect},
        {"SELECTIONRECT", &TRectArrayObject::SelectionRect},
        {"FULLFOCUSSELRECT", &TRectArrayObject::FullFocusSelRect},
        {"FOCUSCHANGEINVALIDRECT", &TRectArrayObject::FocusChangeInvalidRect},
        {"EDITRECT", &TRectArrayObject::EditRect},
        {"SORTRECT", &TRectArrayObject::SortRect},
        {"STATERECT", &TRectArrayObject::StateRect},
        {"EXPANDBUTTONRECT", &TRectArrayObject::ExpandButtonRect},
        {"BANDRECT", &TRectArrayObject::BandRect},
        {"BACKGNDRECT", &TRectArrayObject::BackGndRect},
        {"GROUPRECT", &TRectArrayObject::GroupRect},
        {"DROPDOWNARROW", &TRectArrayObject::DropDownArrow},
    };
    char* base = static_cast<char*>(c.varArg(k));
    for (const pascal::Field& f : t->fields) {
        if (!f.type) continue;
        // TextRects is only written when the field is a dynamic array whose elements are
        // TRect-sized. Otherwise the bytes could not be copied as they are.
        if (f.key == "TEXTRECTS" && f.type->kind == pascal::TK::DynArray && f.type->base &&
            f.type->base->size == static_cast<int>(sizeof(TRect))) {
            void* arr = nullptr;
            // No text rectangles leaves a nil array in the field.
            if (!r.TextRects.empty()) {
                arr = pascal::dynNew(f.type->base, r.TextRects.size());
                // The allocator reports failure through this sentinel rather than a null.
                if (arr == pascal::kOutOfMemory)
                    throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
                std::memcpy(arr, r.TextRects.data(), r.TextRects.size() * sizeof(TRect));
            }
            // The new array is stored before the old one is released, so the field never holds the
            // released array.
            void** slot = reinterpret_cast<void**>(base + f.offset);
            void* old = *slot;
            *slot = arr;
            pascal::rcRelease(old);
            continue;
        }
        // This size check keeps the 16-byte copy below from running past a smaller field of the
        // same name.
        if (f.type->size != static_cast<int>(sizeof(TRect))) continue;
        for (const Rect& x : kRects)
            if (f.key == x.name) std::memcpy(base + f.offset, &(r.*x.field), sizeof(TRect));
    }
}
// The rectangles are gathered in a native struct, then copied field by field into the script's var
// record (argument 3).
void TLVItem_ItemRectArray(NativeCall& c) {
    const I& item = self<I>(c);
    TEasyColumn* column = element<TEasyColumn>(c, 1, lvOf(item));
    TRectArrayObject rects;
    item.ItemRectArray(column, objectArg<vcl::TCanvas>(c, 2), rects);
    storeRectArray(c, 3, rects);
}
void TLVItem_Paint(NativeCall& c) {
    I& item = self<I>(c);
    // The column is checked against the item's list view. The canvas and rectangle pass as given.
    item.Paint(objectArg<vcl::TCanvas>(c, 1), recordArg<TRect>(c, 2),
               element<TEasyColumn>(c, 3, lvOf(item)), c.boolArg(4));
}

// Per-column values: reading gets the index as argument 1; writing the
// value as argument 1 and the index as argument 2.
void TLVItem_Captions_Read(NativeCall& c) {
    // The index is checked against the column ceiling only, not against the list's column count.
    returnWide(c, self<I>(c).GetCaption(columnIndex(c, 1)));
}
void TLVItem_Captions_Write(NativeCall& c) {
    self<I>(c).SetCaption(columnIndex(c, 2), wideArg(c, 1));
}
void TLVItem_Details_Read(NativeCall& c) {
    c.returnInt(self<I>(c).GetDetail(columnIndex(c, 1)));
}
void TLVItem_Details_Write(NativeCall& c) {
    // The index is argument 2 and the value argument 1, per the order above.
    self<I>(c).SetDetail(columnIndex(c, 2), visual::i32(c, 1));
}
// A count, not an index, so 1024 is allowed here. It covers exactly indexes 0..1023. Negative
// counts and counts above 1024 raise index errors.
void TLVItem_DetailCount_Write(NativeCall& c) {
    const std::int64_t n = c.intArg(1);
    if (n < 0 || n > kMaxColumnIndex) indexError(n);
    self<I>(c).SetDetailCount(static_cast<int>(n));
}
void TLVItem_GroupKey_Read(NativeCall& c) {
    c.returnInt(self<I>(c).GetGroupKey(columnIndex(c, 1)));
}
void TLVItem_GroupKey_Write(NativeCall& c) {
    // The script's LongWord is narrowed to 32 bits before storing.
    self<I>(c).SetGroupKey(columnIndex(c, 2), static_cast<std::uint32_t>(c.intArg(1)));
}
// One pair of functions serves ImageIndexes, ImageOverlayIndexes and StateImageIndexes. The image
// kind is fixed per row through the template argument.
template <TImageKind K> void imageIndexesRead(NativeCall& c) {
    c.returnInt(self<I>(c).GetImageIndex(columnIndex(c, 1), K));
}
template <TImageKind K> void imageIndexesWrite(NativeCall& c) {
    self<I>(c).SetImageIndex(columnIndex(c, 2), K, visual::i32(c, 1));
}
void TLVItem_HotTracking_Read(NativeCall& c) {
    // The hot-tracking state is worked out for the point passed as the index.
    c.returnBool(self<I>(c).HotTracking(recordArg<TPoint>(c, 1)));
}
// Hot tracking follows the pointer; the list keeps no state a script could set.
void TLVItem_HotTracking_Write(NativeCall& c) {
    (void)self<I>(c);
    throw rtl::EInvalidOperation(
        QStringLiteral("TLVItem.HotTracking follows the pointer and cannot be assigned"));
}

// The image list an item's column draws from at a size: what the list's
// OnItemGetImageList answers, else the list's own list for that size.
void TLVItem_ImageList_Read(NativeCall& c) {
    // Argument 1 is the column and argument 2 the image size. Both are checked before the list is
    // asked. The column only reaches the handler; the fallback lists do not depend on it.
    I& item = self<I>(c);
    const int column = columnIndex(c, 1);
    const std::int64_t size = c.intArg(2);
    // Sizes run from 0 up to isExtraLarge. For example, isExtraLarge + 1 raises an index error
    // carrying that value.
    if (size < 0 || size > static_cast<int>(TImageSize::isExtraLarge)) indexError(size);
    LV* lv = item.OwnerListView();
    vcl::TCustomImageList* images = nullptr;
    if (lv) {
        if (lv->OnItemGetImageList) lv->OnItemGetImageList(lv, &item, column, images);
        // The handler may leave images nil. Then the list's own list for the size is used, and an
        // extra-large request with no extra-large list gets the large one.
        if (!images) {
            switch (static_cast<TImageSize>(size)) {
            case TImageSize::isSmall:
                images = lv->ImagesSmall;
                break;
            case TImageSize::isLarge:
                images = lv->ImagesLarge;
                break;
            case TImageSize::isExtraLarge:
                images = lv->ImagesExLarge ? lv->ImagesExLarge : lv->ImagesLarge;
                break;
            }
        }
    }
    // An item with no list view answers nil.
    returnObject(c, images);
}
void TLVItem_StateImageList_Read(NativeCall& c) {
    I& item = self<I>(c);
    (void)columnIndex(c, 1);
    LV* lv = item.OwnerListView();
    returnObject(c, lv ? lv->ImagesState : nullptr);
}

// Compares before clearing, so a holder whose Data has been changed since the watch was made keeps
// its new value.
template <class H> void clearData(TObject* holder, TObject* target) {
    auto* h = static_cast<H*>(holder);
    if (h->Data() == target) h->SetData(nullptr);
}
template <class H> void dataRead(NativeCall& c) {
    returnObject(c, self<H>(c).Data());
}
// Data is set first, then watched. Writing nil clears the field and adds no watch.
template <class H> void dataWrite(NativeCall& c) {
    H& h = self<H>(c);
    TObject* data = objectArg<TObject>(c, 1);
    h.SetData(data);
    watchField(h, data, &clearData<H>);
}

// Members that several parts of the list (item, group, column, the
// collections, the header, a column's button) each declare with the same
// getter and setter, on classes with no common base that declares them:
// each row is written once here and made for every class that publishes it
// (`kBold<TEasyGroup>`), in that class's table and order.
template <class T>
constexpr MemberDecl kAlignment = KS_LV_RW("Alignment", "TAlignment", &T::Alignment,
                                           &T::SetAlignment);
// kBold and the rows below each produce one MemberDecl per class that names them. A class that
// lacks the getter or setter fails to compile only where it is used.
template <class T> constexpr MemberDecl kBold = KS_LV_RW("Bold", "Boolean", &T::Bold, &T::SetBold);
// The cast picks the setter that takes one string argument. Items also have a per-column
// SetCaption, which the Captions rows use.
template <class T>
constexpr MemberDecl kCaption = KS_LV_RW("Caption", "WideString", &T::Caption,
                                         static_cast<void (T::*)(const QString&)>(&T::SetCaption));
template <class T>
constexpr MemberDecl kChecked = KS_LV_RW("Checked", "Boolean", &T::Checked, &T::SetChecked);
template <class T> constexpr MemberDecl kCount = KS_LV_GET("Count", "Integer", &T::Count);
template <class T> constexpr MemberDecl kCut = KS_LV_RW("Cut", "Boolean", &T::Cut, &T::SetCut);
// Data uses its own helpers rather than the getter adapter, so that every write is also watched.
template <class T>
constexpr MemberDecl kData = property("Data", "TObject", 0, &dataRead<T>, &dataWrite<T>);
template <class T>
constexpr MemberDecl kEnabled = KS_LV_RW("Enabled", "Boolean", &T::Enabled, &T::SetEnabled);
template <class T>
constexpr MemberDecl kFocused = KS_LV_RW("Focused", "Boolean", &T::Focused, &T::SetFocused);
// The cast picks the one-argument setter over the per-column, per-kind one that the ImageIndexes
// rows use.
template <class T>
constexpr MemberDecl kImageIndex = KS_LV_RW("ImageIndex", "Integer", &T::ImageIndex,
                                            static_cast<void (T::*)(int)>(&T::SetImageIndex));
template <class T>
constexpr MemberDecl kImageOverlayIndex = KS_LV_RW("ImageOverlayIndex", "Integer",
                                                   &T::ImageOverlayIndex, &T::SetImageOverlayIndex);
template <class T> constexpr MemberDecl kIndex = KS_LV_GET("Index", "Integer", &T::Index);
template <class T>
constexpr MemberDecl kItemCount = KS_LV_GET("ItemCount", "Integer", &T::ItemCount);
template <class T>
constexpr MemberDecl kOwnerGroup = KS_LV_GET("OwnerGroup", "TLVGroup", &T::OwnerGroup);
template <class T>
constexpr MemberDecl kOwnerHeader = KS_LV_GET("OwnerHeader", "TLVHeader", &T::OwnerHeader);
template <class T>
constexpr MemberDecl kOwnerList = KS_LV_GET("OwnerList", "TListView", &T::OwnerList);
template <class T>
constexpr MemberDecl kOwnerListView = KS_LV_GET("OwnerListView", "TListView", &T::OwnerListView);
template <class T>
constexpr MemberDecl kSelected = KS_LV_RW("Selected", "Boolean", &T::Selected, &T::SetSelected);
template <class T> constexpr MemberDecl kTag = KS_LV_RW("Tag", "Integer", &T::Tag, &T::SetTag);
template <class T> constexpr MemberDecl kViewRect = KS_LV_GET("ViewRect", "TRect", &T::ViewRect);
template <class T>
constexpr MemberDecl kVisible = KS_LV_RW("Visible", "Boolean", &T::Visible, &T::SetVisible);
template <class T>
constexpr MemberDecl kVisibleCount = KS_LV_GET("VisibleCount", "Integer", &T::VisibleCount);

// In an indexed property's text, the value type comes first and the index types follow.
// "WideString Integer" is a string read with one integer index, and ImageList takes two indexes:
// the column and the size.
const MemberDecl kItemMembers[] = {
    method("Function HitTestAt( ViewportPoint : TPoint; var HitInfo : TItemHitTestInfoSet) : "
           "Boolean",
           TLVItem_HitTestAt),
    method("Procedure Edit( Column : TLVColumn)", TLVItem_Edit),
    method("Procedure ItemRectArray( Column : TLVColumn; ACanvas : TCanvas; var RectArray : "
           "TRectArrayObject)",
           TLVItem_ItemRectArray),
    method("Procedure Paint( ACanvas : TCanvas; ViewportClipRect : TRect; Column : TLVColumn; "
           "ForceSelectionRectDraw : Boolean)",
           TLVItem_Paint),
    kAlignment<I>,
    kBold<I>,
    KS_LV_RW("Border", "Integer", &I::Border, &I::SetBorder),
    KS_LV_RW("BorderColor", "TColor", &I::BorderColor, &I::SetBorderColor),
    kCaption<I>,
    KS_LV_RW("CaptionIndent", "Integer", &I::CaptionIndent, &I::SetCaptionIndent),
    property("Captions", "WideString Integer", 0, TLVItem_Captions_Read, TLVItem_Captions_Write),
    KS_LV_RW("CheckIndent", "Integer", &I::CheckIndent, &I::SetCheckIndent),
    KS_LV_RW("CheckSize", "Integer", &I::CheckSize, &I::SetCheckSize),
    KS_LV_RW("CheckType", "TCheckType", &I::CheckType, &I::SetCheckType),
    kChecked<I>,
    KS_LV_GET("ColumnPos", "Integer", &I::ColumnPos),
    kCut<I>,
    kData<I>,
    property("DetailCount", "Integer", 0, &get<&I::DetailCount>, TLVItem_DetailCount_Write),
    property("Details", "Integer Integer", 0, TLVItem_Details_Read, TLVItem_Details_Write),
    kEnabled<I>,
    kFocused<I>,
    KS_LV_RW("Ghosted", "Boolean", &I::Ghosted, &I::SetGhosted),
    property("GroupKey", "LongWord Integer", 0, TLVItem_GroupKey_Read, TLVItem_GroupKey_Write),
    KS_LV_RW("Hilighted", "Boolean", &I::Hilighted, &I::SetHilighted),
    property("HotTracking", "Boolean TPoint", 0, TLVItem_HotTracking_Read,
             TLVItem_HotTracking_Write),
    KS_LV_RW("ImageIndent", "Integer", &I::ImageIndent, &I::SetImageIndent),
    kImageIndex<I>,
    property("ImageIndexes", "Integer Integer", 0, &imageIndexesRead<TImageKind::ikNormal>,
             &imageIndexesWrite<TImageKind::ikNormal>),
    property("ImageList", "TCustomImageList Integer TImageSize", 1, TLVItem_ImageList_Read,
             nullptr),
    kImageOverlayIndex<I>,
    property("ImageOverlayIndexes", "Integer Integer", 0, &imageIndexesRead<TImageKind::ikOverlay>,
             &imageIndexesWrite<TImageKind::ikOverlay>),
    kIndex<I>,
    KS_LV_RW("Initialized", "Boolean", &I::Initialized, &I::SetInitialized),
    kOwnerGroup<I>,
    KS_LV_GET("OwnerItems", "TLVItems", &I::OwnerItems),
    kOwnerListView<I>,
    KS_LV_GET("RowPos", "Integer", &I::RowPos),
    kSelected<I>,
    KS_LV_RW("StateImageIndex", "Integer", &I::StateImageIndex, &I::SetStateImageIndex),
    property("StateImageIndexes", "Integer Integer", 0, &imageIndexesRead<TImageKind::ikState>,
             &imageIndexesWrite<TImageKind::ikState>),
    property("StateImageList", "TCustomImageList Integer", 1, TLVItem_StateImageList_Read, nullptr),
    kTag<I>,
    KS_LV_RW("VertAlignment", "TVertAlignment", &I::VertAlignment, &I::SetVertAlignment),
    kViewRect<I>,
    kVisible<I>,
    KS_LV_GET("VisibleIndex", "Integer", &I::VisibleIndex),
    KS_LV_GET("VisibleIndexInGroup", "Integer", &I::VisibleIndexInGroup),
};

// --- TLVGroup ---------------------------------------------------------------------------

using G = TEasyGroup;

// Same order as the item's HitTestAt: the local set is filled, written at the var's width, and
// then the result is returned.
void TLVGroup_HitTestAt(NativeCall& c) {
    const G& group = self<G>(c);
    TGroupHitTestInfoSet hit;
    const bool r = group.HitTestAt(recordArg<TPoint>(c, 1), hit);
    storeSetVar(c, 2, hit.bits());
    c.returnBool(r);
}
void TLVGroup_Paint(NativeCall& c) {
    G& group = self<G>(c);
    // The edge arrives as an integer and is converted with visual::en. The rectangle and canvas
    // pass as given.
    group.Paint(visual::en<TGroupMarginEdge>(c, 1), recordArg<TRect>(c, 2),
                objectArg<vcl::TCanvas>(c, 3));
}
// The group's own layout pass; the list lays itself out afresh when next
// asked, so a script's numbers never stay in the layout.
void TLVGroup_Rebuild(NativeCall& c) {
    // NextVisibleItemIndex is read from the script's var, updated by the group, and written back
    // before the list is told its layout changed.
    G& group = self<G>(c);
    TEasyGroup* prev = element<TEasyGroup>(c, 1, lvOf(group));
    int next = loadVar<std::int32_t>(c, 2);
    group.Rebuild(prev, next);
    storeVar<std::int32_t>(c, 2, next);
    if (LV* lv = lvOf(group)) lv->layoutChanged();
}
void TLVGroup_Item_Read(NativeCall& c) {
    const G& group = self<G>(c);
    // The index is checked against the group's item count. The item is handed out through put like
    // any other element.
    put(c, group.Item(checkedIndex(c.intArg(1), group.ItemCount())));
}

// The group's "Item" row is the class's indexed property named in kGroup. It can be read, and
// assigning it raises an error.
const MemberDecl kGroupMembers[] = {
    KS_LV_M("Function BoundsRectBkGnd : TRect", &G::BoundsRectBkGnd),
    KS_LV_M("Function BoundsRectBottomMargin : TRect", &G::BoundsRectBottomMargin),
    KS_LV_M("Function BoundsRectLeftMargin : TRect", &G::BoundsRectLeftMargin),
    KS_LV_M("Function BoundsRectRightMargin : TRect", &G::BoundsRectRightMargin),
    KS_LV_M("Function BoundsRectTopMargin : TRect", &G::BoundsRectTopMargin),
    method("Function HitTestAt( ViewportPoint : TPoint; var HitInfo : TGroupHitTestInfoSet) : "
           "Boolean",
           TLVGroup_HitTestAt),
    KS_LV_M("Function ItemByPoint( ViewportPoint : TPoint) : TLVItem", &G::ItemByPoint),
    method("Procedure Paint( MarginEdge : TGroupMarginEdge; ObjRect : TRect; ACanvas : TCanvas)",
           TLVGroup_Paint),
    method("Procedure Rebuild( PrevGroup : TLVGroup; var NextVisibleItemIndex : Integer)",
           TLVGroup_Rebuild),
    KS_LV_M("Procedure Invalidate( ImmediateUpdate : Boolean)", &G::Invalidate),
    kBold<G>,
    kCaption<G>,
    kChecked<G>,
    KS_LV_GET("ClientRect", "TRect", &G::ClientRect),
    kCut<G>,
    kData<G>,
    kEnabled<G>,
    KS_LV_RW("Expanded", "Boolean", &G::Expanded, &G::SetExpanded),
    kFocused<G>,
    kImageIndex<G>,
    kImageOverlayIndex<G>,
    kIndex<G>,
    property("Item", "TLVItem Integer", 0, TLVGroup_Item_Read, &refuseWrite<"TLVGroup.Item">),
    kItemCount<G>,
    property("Items", "TLVItems", 0, &get<&G::Items>, &refuseWrite<"TLVGroup.Items">),
    kOwnerListView<G>,
    KS_LV_GET("OwnerGroups", "TLVGroups", &G::OwnerGroups),
    kVisible<G>,
    kVisibleCount<G>,
};

// --- TLVColumn --------------------------------------------------------------------------

using C = TEasyColumn;

void TLVColumn_HitTestAt(NativeCall& c) {
    // Same pattern as the item and group HitTestAt, over the column's own hit set.
    const C& column = self<C>(c);
    TColumnHitTestInfoSet hit;
    const bool r = column.HitTestAt(recordArg<TPoint>(c, 1), hit);
    storeSetVar(c, 2, hit.bits());
    c.returnBool(r);
}
void TLVColumn_Paint(NativeCall& c) {
    // The header type arrives as an integer and is converted with visual::en.
    self<C>(c).Paint(objectArg<vcl::TCanvas>(c, 1), visual::en<THeaderType>(c, 2));
}
// Assigning a button copies its settings into the column's own.
void TLVColumn_DropDownButton_Write(NativeCall& c);
// A column's place among the columns: 0 .. Count - 1.
void TLVColumn_Position_Write(NativeCall& c) {
    // A column with no owning collection counts as one of one, so only position 0 passes.
    C& column = self<C>(c);
    const int count = column.OwnerColumns() ? column.OwnerColumns()->Count() : 1;
    column.SetPosition(checkedIndex(c.intArg(1), count));
}

// Method rows come first, then properties, as the class declares them.
const MemberDecl kColumnMembers[] = {
    KS_LV_M("Procedure AutoSizeToFit", &C::AutoSizeToFit),
    method("Function HitTestAt( ViewportPoint : TPoint; var HitInfo : TColumnHitTestInfoSet) : "
           "Boolean",
           TLVColumn_HitTestAt),
    KS_LV_M("Function PaintMouseHovering : Boolean", &C::PaintMouseHovering),
    method("Procedure Paint( ACanvas : TCanvas; HeaderType : THeaderType)", TLVColumn_Paint),
    kAlignment<C>,
    KS_LV_RW("AutoSizeOnDblClk", "Boolean", &C::AutoSizeOnDblClk, &C::SetAutoSizeOnDblClk),
    KS_LV_RW("AutoSortOnClick", "Boolean", &C::AutoSortOnClick, &C::SetAutoSortOnClick),
    KS_LV_RW("AutoSpring", "Boolean", &C::AutoSpring, &C::SetAutoSpring),
    KS_LV_RW("AutoToggleSortGlyph", "Boolean", &C::AutoToggleSortGlyph, &C::SetAutoToggleSortGlyph),
    KS_LV_RW("BkGndColor", "TColor", &C::BkGndColor, &C::SetBkGndColor),
    kBold<C>,
    kCaption<C>,
    kChecked<C>,
    KS_LV_RW("Clickable", "Boolean", &C::Clickable, &C::SetClickable),
    KS_LV_RW("Clicking", "Boolean", &C::Clicking, &C::SetClicking),
    property("DropDownButton", "TLVColumnDropDownButton", 0, &get<&C::DropDownButton>,
             TLVColumn_DropDownButton_Write),
    kEnabled<C>,
    kImageIndex<C>,
    kImageOverlayIndex<C>,
    KS_LV_GET("OwnerColumns", "TLVColumns", &C::OwnerColumns),
    kOwnerHeader<C>,
    property("Position", "Integer", 0, &get<&C::Position>, TLVColumn_Position_Write),
    kSelected<C>,
    KS_LV_RW("SortDirection", "TSortDirection", &C::SortDirection, &C::SetSortDirection),
    kTag<C>,
    kVisible<C>,
    KS_LV_RW("Width", "Integer", &C::Width, &C::SetWidth),
};

// --- TLVColumnDropDownButton ----------------------------------------------------------

using B = TEasyColumnDropDownButton;

// Clears only if the button still shows this menu, so a menu assigned since the watch was made
// stays.
void clearMenu(TObject* holder, TObject* target) {
    auto* b = static_cast<B*>(holder);
    if (b->Menu() == target) b->SetMenu(nullptr);
}
// Every menu write, whether a script's assignment or a copy from another button, passes here, so
// each stored menu is watched.
void setMenu(B& b, vcl::TPopupMenu* menu) {
    b.SetMenu(menu);
    watchField(b, menu, clearMenu);
}
void TLVColumnDropDownButton_Menu_Write(NativeCall& c) {
    setMenu(self<B>(c), objectArg<vcl::TPopupMenu>(c, 1));
}

void TLVColumn_DropDownButton_Write(NativeCall& c) {
    // The column's button stays its own object. Assigning copies the state, AlwaysShow, Enabled,
    // Visible and the menu. A nil source, the same button, or a column without a button changes
    // nothing.
    B* to = self<C>(c).DropDownButton();
    const B* from = objectArg<B>(c, 1);
    if (!to || !from || from == to) return;
    to->SetState(from->State());
    to->SetAlwaysShow(from->AlwaysShow());
    to->SetEnabled(from->Enabled());
    to->SetVisible(from->Visible());
    setMenu(*to, from->Menu());
}

// A column's button is made with its column: Create answers that one.
void TLVColumnDropDownButton_Create(NativeCall& c) {
    // A nil column raises the nil-object error. Two Creates for one column answer the same button.
    C* column = objectArg<C>(c, 1);
    if (!column) raiseNilObject();
    put(c, column->DropDownButton());
}

// The button's table includes a constructor row, unlike the managers, and it is backed by
// TLVColumnDropDownButton_Create.
const MemberDecl kButtonMembers[] = {
    method("Constructor Create( AnOwner : TLVColumn)", TLVColumnDropDownButton_Create),
    KS_LV_RW("State", "TColumnDropDownButtonStates", &B::State, &B::SetState),
    KS_LV_GET("Owner", "TLVColumn", &B::Owner),
    KS_LV_RW("AlwaysShow", "Boolean", &B::AlwaysShow, &B::SetAlwaysShow),
    kEnabled<B>,
    property("Menu", "TPopupMenu", 0, &get<&B::Menu>, TLVColumnDropDownButton_Menu_Write),
    kVisible<B>,
};

// --- TLVItems ---------------------------------------------------------------------------

using Is = TEasyItems;

// The collections belong to their list view: Create answers the list's own.
LV& requiredList(const NativeCall& c, int k) {
    // A nil list raises the nil-object error. Create handlers use this to reach the list view's
    // own collections.
    LV* lv = objectArg<LV>(c, k);
    if (!lv) raiseNilObject();
    return *lv;
}
void TLVItems_Create(NativeCall& c) {
    // The group is required and the list is optional. A nil list skips the ownership check. The
    // answer is the group's existing Items collection.
    LV* lv = objectArg<LV>(c, 1);
    G* group = objectArg<G>(c, 2);
    if (!group) raiseNilObject();
    if (lv && lvOf(*group) != lv)
        throw rtl::EInvalidOperation(QStringLiteral("The group belongs to another list view"));
    put(c, group->Items());
}
// Add and Insert pass Data straight to the collection. The watch is set afterwards from what the
// new item holds, so a freed Data never stays in it.
template <class H> void watchData(H* holder) {
    if (holder && holder->Data()) watchField(*holder, holder->Data(), &clearData<H>);
}
void TLVItems_Add(NativeCall& c) {
    Is& items = self<Is>(c);
    TEasyItem* item = items.Add(objectArg<TObject>(c, 1));
    watchData(item);
    put(c, item);
}
void TLVItems_Insert(NativeCall& c) {
    Is& items = self<Is>(c);
    // Count() + 1 places are allowed, so an index equal to Count appends.
    const int index = checkedIndex(c.intArg(1), items.Count() + 1);
    TEasyItem* item = items.Insert(index, objectArg<TObject>(c, 2));
    watchData(item);
    put(c, item);
}
void TLVItems_Delete(NativeCall& c) {
    Is& items = self<Is>(c);
    // Only existing indexes, 0..Count - 1, reach Delete.
    items.Delete(checkedIndex(c.intArg(1), items.Count()));
}
template <class T> void exchange(NativeCall& c) {
    T& items = self<T>(c);
    // Both indexes are checked before the swap. Equal indexes pass through to Exchange.
    const int a = checkedIndex(c.intArg(1), items.Count());
    const int b = checkedIndex(c.intArg(2), items.Count());
    items.Exchange(a, b);
}
template <class T> void itemsRead(NativeCall& c) {
    const T& items = self<T>(c);
    // Used by TLVItems and TLVGlobalItems alike. The index is checked against the count and the
    // item is handed out.
    put(c, items.Items(checkedIndex(c.intArg(1), items.Count())));
}

// Default property "Items", as named in kItems.
const MemberDecl kItemsMembers[] = {
    method("Constructor Create( AnOwner : TListView; AnOwnerGroup : TLVGroup)", TLVItems_Create),
    method("Function Add( Data : TObject) : TLVItem", TLVItems_Add),
    method("Procedure Delete( Index : Integer)", TLVItems_Delete),
    method("Procedure Exchange( Index1, Index2 : Integer)", &exchange<Is>),
    method("Function Insert( Index : Integer; Data : TObject) : TLVItem", TLVItems_Insert),
    KS_LV_M("Procedure MakeAllVisible", &Is::MakeAllVisible),
    KS_LV_M("Procedure ReIndexItems( Force : Boolean)", &Is::ReIndexItems),
    // The walks over the visible items: declared with TLVColumn, they take
    // and give items (a column argument is the class check's error).
    KS_LV_M("Function FirstVisible : TLVColumn", &Is::FirstVisible),
    KS_LV_M("Function LastVisible : TLVColumn", &Is::LastVisible),
    KS_LV_M("Function NextVisible( Column : TLVColumn) : TLVColumn", &Is::NextVisible),
    KS_LV_M("Function PrevVisible( Column : TLVColumn) : TLVColumn", &Is::PrevVisible),
    KS_LV_M("Procedure BeginUpdate( ReIndex : Boolean)", &Is::BeginUpdate),
    KS_LV_M("Procedure EndUpdate( Invalidate : Boolean)", &Is::EndUpdate),
    kCount<Is>,
    property("Items", "TLVItem Integer", 0, &itemsRead<Is>, &refuseWrite<"TLVItems.Items">),
    kOwnerGroup<Is>,
    kOwnerList<Is>,
    KS_LV_RW("ReIndexDisable", "Boolean", &Is::ReIndexDisable, &Is::SetReIndexDisable),
    kTag<Is>,
    kVisibleCount<Is>,
};

// --- TLVGlobalItems ---------------------------------------------------------------------

using GI = TEasyGlobalItems;

void TLVGlobalItems_Create(NativeCall& c) {
    // A nil list raises the nil-object error. The answer is the list's own global item collection.
    put(c, requiredList(c, 1).Items());
}
// An item of another list (or nil) is in no place of this one.
void TLVGlobalItems_IndexOf(NativeCall& c) {
    const GI& items = self<GI>(c);
    const TEasyItem* item = objectArg<TEasyItem>(c, 1);
    // A nil item, or one of another list view, answers -1 without asking the collection.
    c.returnInt(item && lvOf(*item) == items.OwnerList() ? items.IndexOf(item) : -1);
}
void TLVGlobalItems_Insert(NativeCall& c) {
    GI& items = self<GI>(c);
    // Count() + 1 places are allowed. The tag is narrowed with visual::i32.
    const int index = checkedIndex(c.intArg(1), items.Count() + 1);
    put(c, items.Insert(index, visual::i32(c, 2)));
}
void TLVGlobalItems_Delete(NativeCall& c) {
    GI& items = self<GI>(c);
    // Argument 2 is the ReIndex flag, passed on as it is.
    items.Delete(checkedIndex(c.intArg(1), items.Count()), c.boolArg(2));
}

// ReIndexDisable can only be written (flag 2, no read helper).
const MemberDecl kGlobalItemsMembers[] = {
    method("Constructor Create( AnOwner : TListView)", TLVGlobalItems_Create),
    KS_LV_M("Function Add( Tag : Integer) : TLVItem", &GI::Add),
    method("Function IndexOf( Item : TLVItem) : Integer", TLVGlobalItems_IndexOf),
    method("Function Insert( Index : Integer; Tag : Integer) : TLVItem", TLVGlobalItems_Insert),
    KS_LV_M("Procedure Clear", &GI::Clear),
    method("Procedure Delete( Index : Integer; ReIndex : Boolean)", TLVGlobalItems_Delete),
    method("Procedure Exchange( Index1, Index2 : Integer)", &exchange<GI>),
    kCount<GI>,
    property("Items", "TLVItem Integer", 0, &itemsRead<GI>, &refuseWrite<"TLVGlobalItems.Items">),
    kOwnerList<GI>,
    property("ReIndexDisable", "Boolean", 2, nullptr, &set<&GI::SetReIndexDisable>),
};

// --- TLVGroups --------------------------------------------------------------------------

using Gs = TEasyGroups;

void TLVGroups_Create(NativeCall& c) {
    // A nil list raises the nil-object error. The answer is the list's own group collection.
    put(c, requiredList(c, 1).Groups());
}
void TLVGroups_Insert(NativeCall& c) {
    Gs& groups = self<Gs>(c);
    const int index = checkedIndex(c.intArg(1), groups.Count() + 1);
    put(c, groups.Insert(index, visual::i32(c, 2)));
}
void TLVGroups_Groups_Read(NativeCall& c) {
    const Gs& groups = self<Gs>(c);
    put(c, groups.Groups(checkedIndex(c.intArg(1), groups.Count())));
}
// Each item once, and only those of this list: an item named twice, or one
// of another list view, is never deleted through this collection.
void TLVGroups_DeleteItems(NativeCall& c) {
    // Entries keep their order of first appearance. If every entry is filtered out, DeleteItems is
    // not called.
    Gs& groups = self<Gs>(c);
    TEasyItemArray items;
    std::unordered_set<const TEasyItem*> seen;
    for (TEasyItem* item : visual::objectsArg<TEasyItem>(c, 1))
        if (lvOf(*item) == groups.OwnerList() && seen.insert(item).second) items.push_back(item);
    if (!items.empty()) groups.DeleteItems(items);
}

// The moves pass the script's arguments on with their guards: nothing for
// nil, equal indexes, or an index at or past the item count; a negative
// index left after those is the list's index error.
void moveInGroup(Gs& groups, G* group, std::int64_t from, std::int64_t to) {
    // The bounds come from the group's ItemCount. Example with a count of 5: from 2 to 7 does
    // nothing, 4 to 4 does nothing, and -1 to 3 raises an index error for -1.
    if (!group || from == to) return;
    const int n = group->ItemCount();
    if (from >= n || to >= n) return;
    if (from < 0) indexError(from);
    if (to < 0) indexError(to);
    groups.MoveGroupEx(group, static_cast<int>(from), static_cast<int>(to));
}
void TLVGroups_MoveItem(NativeCall& c) {
    Gs& groups = self<Gs>(c);
    // Both arguments are checked against this collection's list view first. Then a nil item or a
    // nil group makes the call do nothing.
    TEasyItem* item = element<TEasyItem>(c, 1, groups.OwnerList());
    G* group = element<G>(c, 2, groups.OwnerList());
    if (!item || !group) return;
    groups.MoveItem(item, group);
}
void TLVGroups_MoveGroupEx(NativeCall& c) {
    Gs& groups = self<Gs>(c);
    // Group, from and to come straight from arguments 1 to 3.
    moveInGroup(groups, element<G>(c, 1, groups.OwnerList()), c.intArg(2), c.intArg(3));
}
void TLVGroups_MoveGroup(NativeCall& c) {
    Gs& groups = self<Gs>(c);
    // Runs the same guarded move with the first group of the collection as the group.
    moveInGroup(groups, groups.FirstGroup(), c.intArg(1), c.intArg(2));
}

// The Move rows carry their declaration texts as stored, with the trailing semicolon.
const MemberDecl kGroupsMembers[] = {
    method("Constructor Create( AnOwner : TListView)", TLVGroups_Create),
    KS_LV_M("Function Add( Tag : Integer) : TLVGroup", &Gs::Add),
    KS_LV_M("Function CanMoveDown : Boolean", &Gs::CanMoveDown),
    KS_LV_M("Function CanMoveUp : Boolean", &Gs::CanMoveUp),
    KS_LV_M("Procedure CollapseAll", &Gs::CollapseAll),
    KS_LV_M("Procedure DeleteGroup( Group : TLVGroup)", &Gs::DeleteGroup),
    KS_LV_M("Procedure DeleteItem( Item : TLVItem)", &Gs::DeleteItem),
    method("Procedure DeleteItems( ItemArray : TLVItemArray)", TLVGroups_DeleteItems),
    KS_LV_M("Procedure ExpandAll", &Gs::ExpandAll),
    KS_LV_M("Function FirstGroup : TLVGroup", &Gs::FirstGroup),
    KS_LV_M("Function FirstGroupInRect( ViewportRect : TRect) : TLVGroup", &Gs::FirstGroupInRect),
    KS_LV_M("Function FirstInGroup( Group : TLVGroup) : TLVItem", &Gs::FirstInGroup),
    KS_LV_M("Function FirstInitializedItem : TLVItem", &Gs::FirstInitializedItem),
    KS_LV_M("Function FirstItem : TLVItem", &Gs::FirstItem),
    KS_LV_M("Function FirstItemInRect( ViewportRect : TRect) : TLVItem", &Gs::FirstItemInRect),
    KS_LV_M("Function FirstVisibleGroup : TLVGroup", &Gs::FirstVisibleGroup),
    KS_LV_M("Function FirstVisibleInGroup( Group : TLVGroup) : TLVItem", &Gs::FirstVisibleInGroup),
    KS_LV_M("Function FirstVisibleItem : TLVItem", &Gs::FirstVisibleItem),
    KS_LV_M("Function GroupByPoint( ViewportPoint : TPoint) : TLVGroup", &Gs::GroupByPoint),
    method("Function Insert( Index : Integer; Tag : Integer) : TLVGroup", TLVGroups_Insert),
    KS_LV_M("Function LastGroup : TLVGroup", &Gs::LastGroup),
    KS_LV_M("Function LastInGroup( Group : TLVGroup) : TLVItem", &Gs::LastInGroup),
    KS_LV_M("Function LastInitializedItem : TLVItem", &Gs::LastInitializedItem),
    KS_LV_M("Function LastItem : TLVItem", &Gs::LastItem),
    KS_LV_M("Function LastVisibleGroup : TLVGroup", &Gs::LastVisibleGroup),
    KS_LV_M("Function LastVisibleInGroup( Group : TLVGroup) : TLVItem", &Gs::LastVisibleInGroup),
    KS_LV_M("Function LastVisibleItem : TLVItem", &Gs::LastVisibleItem),
    KS_LV_M("Function ItemByPoint( ViewportPoint : TPoint) : TLVItem", &Gs::ItemByPoint),
    KS_LV_M("Function MoveDown : Boolean", &Gs::MoveDown),
    KS_LV_M("Function MoveUp : Boolean", &Gs::MoveUp),
    KS_LV_M("Function NextEditableItem( Item : TLVItem) : TLVItem", &Gs::NextEditableItem),
    KS_LV_M("Function NextGroup( Group : TLVGroup) : TLVGroup", &Gs::NextGroup),
    KS_LV_M("Function NextGroupInRect( Group : TLVGroup; ViewportRect : TRect) : TLVGroup",
            &Gs::NextGroupInRect),
    KS_LV_M("Function NextInitializedItem( Item : TLVItem) : TLVItem", &Gs::NextInitializedItem),
    KS_LV_M("Function NextInGroup( Group : TLVGroup; Item : TLVItem) : TLVItem", &Gs::NextInGroup),
    KS_LV_M("Function NextItem( Item : TLVItem) : TLVItem", &Gs::NextItem),
    KS_LV_M("Function NextItemInRect( Item : TLVItem; ViewportRect : TRect) : TLVItem",
            &Gs::NextItemInRect),
    KS_LV_M("Function NextVisibleGroup( Group : TLVGroup) : TLVGroup", &Gs::NextVisibleGroup),
    KS_LV_M("Function NextVisibleGroupWithVisibleItems( Group : TLVGroup) : TLVGroup",
            &Gs::NextVisibleGroupWithVisibleItems),
    KS_LV_M("Function NextVisibleInGroup( Group : TLVGroup; Item : TLVItem) : TLVItem",
            &Gs::NextVisibleInGroup),
    KS_LV_M("Function NextVisibleItem( Item : TLVItem) : TLVItem", &Gs::NextVisibleItem),
    KS_LV_M("Function PrevEditableItem( Item : TLVItem) : TLVItem", &Gs::PrevEditableItem),
    KS_LV_M("Function PrevGroup( Group : TLVGroup) : TLVGroup", &Gs::PrevGroup),
    KS_LV_M("Function PrevInGroup( Group : TLVGroup; Item : TLVItem) : TLVItem", &Gs::PrevInGroup),
    KS_LV_M("Function PrevInitializedItem( Item : TLVItem) : TLVItem", &Gs::PrevInitializedItem),
    KS_LV_M("Function PrevItem( Item : TLVItem) : TLVItem", &Gs::PrevItem),
    KS_LV_M("Function PrevVisibleGroup( Group : TLVGroup) : TLVGroup", &Gs::PrevVisibleGroup),
    KS_LV_M("Function PrevVisibleGroupWithVisibleItems( Group : TLVGroup) : TLVGroup",
            &Gs::PrevVisibleGroupWithVisibleItems),
    KS_LV_M("Function PrevVisibleInGroup( Group : TLVGroup; Item : TLVItem) : TLVItem",
            &Gs::PrevVisibleInGroup),
    KS_LV_M("Function PrevVisibleItem( Item : TLVItem) : TLVItem", &Gs::PrevVisibleItem),
    method("Procedure MoveItem( Item : TLVItem; NewGroup : TLVGroup);", TLVGroups_MoveItem),
    method("Procedure MoveGroupEx( Group : TLVGroup; FromIndex, ToIndex : Integer);",
           TLVGroups_MoveGroupEx),
    method("Procedure MoveGroup( FromIndex, ToIndex : Integer);", TLVGroups_MoveGroup),
    KS_LV_M("Procedure Rebuild( Force : Boolean)", &Gs::Rebuild),
    KS_LV_RW("CellHeight", "Integer", &Gs::CellHeight, &Gs::SetCellHeight),
    KS_LV_RW("CellWidth", "Integer", &Gs::CellWidth, &Gs::SetCellWidth),
    property("Groups", "TLVGroup Integer", 0, TLVGroups_Groups_Read,
             &refuseWrite<"TLVGroups.Groups">),
    kItemCount<Gs>,
    KS_LV_RW("StreamGroups", "Boolean", &Gs::StreamGroups, &Gs::SetStreamGroups),
    kOwnerList<Gs>,
    kViewRect<Gs>,
    KS_LV_GET("VisibleItemCount", "Integer", &Gs::VisibleItemCount),
};

// --- TLVColumns -------------------------------------------------------------------------

using Cs = TEasyColumns;

void TLVColumns_Create(NativeCall& c) {
    // Columns are reached through the list's header. There is no separate column collection on the
    // list view.
    put(c, requiredList(c, 1).Header()->Columns());
}
void TLVColumns_Insert(NativeCall& c) {
    Cs& columns = self<Cs>(c);
    // Count() + 1 places are allowed. The tag is narrowed with visual::i32.
    const int index = checkedIndex(c.intArg(1), columns.Count() + 1);
    put(c, columns.Insert(index, visual::i32(c, 2)));
}
void TLVColumns_Columns_Read(NativeCall& c) {
    const Cs& columns = self<Cs>(c);
    // The index is checked against the column count and the column is handed out.
    put(c, columns.Columns(checkedIndex(c.intArg(1), columns.Count())));
}

const MemberDecl kColumnsMembers[] = {
    method("Constructor Create( AnOwner : TListView)", TLVColumns_Create),
    KS_LV_M("Function Add( Tag : Integer) : TLVColumn", &Cs::Add),
    KS_LV_M("Function ColumnByPoint( ViewportPoint : TPoint) : TLVColumn", &Cs::ColumnByPoint),
    method("Function Insert( Index : Integer; Tag : Integer) : TLVColumn", TLVColumns_Insert),
    property("Columns", "TLVColumn Integer", 0, TLVColumns_Columns_Read,
             &refuseWrite<"TLVColumns.Columns">),
    kOwnerHeader<Cs>,
    kOwnerList<Cs>,
};

// --- TLVHeader --------------------------------------------------------------------------

using H = TEasyHeader;

// Clears only if Images still points at the target.
void clearImages(TObject* holder, TObject* target) {
    auto* h = static_cast<H*>(holder);
    if (h->Images == target) h->Images = nullptr;
}
// Images is a public field, so it is assigned directly and then watched. A nil list clears the
// field without a watch.
void TLVHeader_Images_Write(NativeCall& c) {
    H& h = self<H>(c);
    h.Images = objectArg<vcl::TCustomImageList>(c, 1);
    watchField(h, h.Images, clearImages);
}
// Assigning a font copies it into the header's own.
void TLVHeader_Font_Write(NativeCall& c) {
    H& h = self<H>(c);
    // A nil source leaves the font unchanged. The header always keeps its own font object.
    if (auto* source = objectArg<rtl::TPersistent>(c, 1)) h.Font()->Assign(source);
}

// Public fields go through KS_LV_FIELD. Parts the header owns (Columns, DragManager) refuse
// assignment. Font and Images use custom write helpers.
const MemberDecl kHeaderMembers[] = {
    KS_LV_M("Function FirstColumn : TLVColumn", &H::FirstColumn),
    KS_LV_M("Function FirstColumnByPosition : TLVColumn", &H::FirstColumnByPosition),
    KS_LV_M("Function FirstColumnInRect( ViewportRect : TRect) : TLVColumn", &H::FirstColumnInRect),
    KS_LV_M("Function FirstVisibleColumn : TLVColumn", &H::FirstVisibleColumn),
    KS_LV_M("Function LastColumn : TLVColumn", &H::LastColumn),
    KS_LV_M("Function LastVisibleColumn : TLVColumn", &H::LastVisibleColumn),
    KS_LV_M("Function NextColumn( AColumn : TLVColumn) : TLVColumn", &H::NextColumn),
    KS_LV_M("Function NextColumnByPosition( AColumn : TLVColumn) : TLVColumn",
            &H::NextColumnByPosition),
    KS_LV_M("Function NextVisibleColumn( Column : TLVColumn) : TLVColumn", &H::NextVisibleColumn),
    KS_LV_M("Function PrevColumn( AColumn : TLVColumn) : TLVColumn", &H::PrevColumn),
    KS_LV_M("Function PrevColumnByPosition( AColumn : TLVColumn) : TLVColumn",
            &H::PrevColumnByPosition),
    KS_LV_M("Function PrevVisibleColumn( Column : TLVColumn) : TLVColumn", &H::PrevVisibleColumn),
    KS_LV_M("Procedure ClickColumn( Column : TLVColumn)", &H::ClickColumn),
    KS_LV_M("Procedure Invalidate( ImmediateUpdate : Boolean)", &H::Invalidate),
    KS_LV_M("Procedure InvalidateColumn( Item : TLVColumn; ImmediateUpdate : Boolean)",
            &H::InvalidateColumn),
    KS_LV_M("Function LastColumnByPosition : TLVColumn", &H::LastColumnByPosition),
    KS_LV_M("Function NextColumnInRect( Column : TLVColumn; ViewportRect : TRect) : TLVColumn",
            &H::NextColumnInRect),
    KS_LV_M("Procedure PaintTo( ACanvas : TCanvas; ARect : TRect)", &H::PaintTo),
    KS_LV_M("Procedure Rebuild( Force : Boolean)", &H::Rebuild),
    KS_LV_RW("DisplayRect", "TRect", &H::DisplayRect, &H::SetDisplayRect),
    KS_LV_GET("MouseCaptured", "Boolean", &H::MouseCaptured),
    KS_LV_FIELD("StreamColumns", "Boolean", &H::StreamColumns),
    kViewRect<H>,
    KS_LV_GET("ViewWidth", "Integer", &H::ViewWidth),
    KS_LV_FIELD("AutoSizeHeight", "Boolean", &H::AutoSizeHeight),
    KS_LV_FIELD("AutoSizeHeightMargin", "Integer", &H::AutoSizeHeightMargin),
    KS_LV_FIELD("Color", "TColor", &H::Color),
    property("Columns", "TLVColumns", 0, &get<&H::Columns>, &refuseWrite<"TLVHeader.Columns">),
    KS_LV_FIELD("Draggable", "Boolean", &H::Draggable),
    property("DragManager", "TLVHeaderDragManager", 0, &get<&H::DragManager>,
             &refuseWrite<"TLVHeader.DragManager">),
    KS_LV_FIELD("FixedSingleColumn", "Boolean", &H::FixedSingleColumn),
    property("Font", "TFont", 0, &get<&H::Font>, TLVHeader_Font_Write),
    KS_LV_RW("Height", "Integer", &H::Height, &H::SetHeight),
    property("Images", "TCustomImageList", 0, &getField<&H::Images>, TLVHeader_Images_Write),
    kOwnerList<H>,
    KS_LV_FIELD("ShowInAllViews", "Boolean", &H::ShowInAllViews),
    KS_LV_FIELD("Sizeable", "Boolean", &H::Sizeable),
    kVisible<H>,
};

// Each table gives the script name, the parent's name, the native class info, the member rows, the
// indexed property the class names as its default (or nullptr), and an empty last part.
const ClassTable kItem = {"TLVItem",    "TPersistent", &TEasyItem::staticClassInfo,
                          kItemMembers, nullptr,       {}};
const ClassTable kGroup = {"TLVGroup",    "TPersistent", &TEasyGroup::staticClassInfo,
                           kGroupMembers, "Item",        {}};
const ClassTable kColumn = {"TLVColumn",    "TPersistent", &TEasyColumn::staticClassInfo,
                            kColumnMembers, nullptr,       {}};
const ClassTable kGroups = {"TLVGroups",    "TPersistent", &TEasyGroups::staticClassInfo,
                            kGroupsMembers, "Groups",      {}};
const ClassTable kColumns = {"TLVColumns",    "TPersistent", &TEasyColumns::staticClassInfo,
                             kColumnsMembers, "Columns",     {}};
const ClassTable kHeader = {"TLVHeader",    "TPersistent", &TEasyHeader::staticClassInfo,
                            kHeaderMembers, nullptr,       {}};
const ClassTable kItems = {"TLVItems",    "TPersistent", &TEasyItems::staticClassInfo,
                           kItemsMembers, "Items",       {}};
// The global item collection is declared under TOBJECT, not TPersistent.
const ClassTable kGlobalItems = {"TLVGlobalItems",    "TOBJECT", &TEasyGlobalItems::staticClassInfo,
                                 kGlobalItemsMembers, "Items",   {}};
const ClassTable kButton = {"TLVColumnDropDownButton",
                            "TPersistent",
                            &TEasyColumnDropDownButton::staticClassInfo,
                            kButtonMembers,
                            nullptr,
                            {}};

} // namespace

// Null does nothing. Items get the guard as destroy observer, so a script's Free of one takes it
// out of its collection first. Groups and columns are marked program-owned instead. Any other
// object is left as it is.
void elementHandedOut(rtl::TObject* element) {
    if (!element) return;
    if (dynamic_cast<TEasyItem*>(element))
        element->addDestroyObserver(&Guard::instance());
    else if (dynamic_cast<TEasyGroup*>(element) || dynamic_cast<TEasyColumn*>(element))
        element->setProgramOwned(true);
}

// Each accessor returns a reference to its internal table, which lives for the whole program.
const ClassTable& itemTable() {
    return kItem;
}
const ClassTable& groupTable() {
    return kGroup;
}
const ClassTable& columnTable() {
    return kColumn;
}
const ClassTable& groupsTable() {
    return kGroups;
}
const ClassTable& columnsTable() {
    return kColumns;
}
const ClassTable& headerTable() {
    return kHeader;
}
const ClassTable& itemsTable() {
    return kItems;
}
const ClassTable& globalItemsTable() {
    return kGlobalItems;
}
const ClassTable& columnDropDownButtonTable() {
    return kButton;
}

} // namespace scriptapi::lvbind
