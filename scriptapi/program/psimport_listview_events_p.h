#pragma once
// TListView's event properties and how their parameters cross to script
// procedures: the list view and the layer's items, groups, columns and
// collections as object handles, the layer's enumerations as plain bytes,
// its sets and records in the script's own layout (sets 32 bytes, objects
// 4-byte handles), the rectangles of a drawing event with their open array,
// Variants both ways. The alpha blender and the hint description handed to
// a handler are stand-ins made for the call and freed when it returns, so a
// reference a script keeps past it is the stale-object error; what the
// handler changes on the hint description goes back to the list's.
//
// Every event type is one bridge instance (scriptmethod.h), and the 137
// properties name about a hundred types: their table is spread over the
// psimport_listview_events*.cpp files, fifteen properties or so each in
// declaration order, so that no one compile holds more than its share of
// the bridges (each costs about 10 MB and half a second to compile).

#include "scriptapi/program/psimport_listview.h"

#include "platform/listview/easylistview.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/program/lvbind_parts_p.h"

#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/popupmenu.h"

#include <QVariant>
#include <cstring>
#include <memory>
#include <span>
#include <tuple>

namespace scriptapi::eventdetail {

using namespace listview;

template <> struct Cell<TCustomEasyListview*> : ObjectCell<TCustomEasyListview> {};
// Items, groups and columns reach a handler as the tables hand them out:
// through the hand-out hook, so that a Free in the handler goes through the
// element's collection.
template <class T> struct ElementCell : ObjectCell<T> {
    void set(T* o) {
        lvbind::elementHandedOut(o);
        ObjectCell<T>::set(o);
    }
    static void writeVar(void* p, T* o) {
        lvbind::elementHandedOut(o);
        ObjectCell<T>::writeVar(p, o);
    }
    static void ret(pascal::NativeCall& c, T* o) {
        lvbind::elementHandedOut(o);
        ObjectCell<T>::ret(c, o);
    }
};
template <> struct Cell<TEasyItem*> : ElementCell<TEasyItem> {};
template <> struct Cell<TEasyGroup*> : ElementCell<TEasyGroup> {};
template <> struct Cell<TEasyColumn*> : ElementCell<TEasyColumn> {};
template <> struct Cell<TEasyGroups*> : ObjectCell<TEasyGroups> {};
template <> struct Cell<vcl::TPopupMenu*> : ObjectCell<vcl::TPopupMenu> {};
template <> struct Cell<vcl::TCustomImageList*> : ObjectCell<vcl::TCustomImageList> {};
template <> struct Cell<vcl::TBitmap*> : ObjectCell<vcl::TBitmap> {};
template <> struct Cell<TMouseButtonEx> : OrdinalCell<TMouseButtonEx> {};
template <> struct Cell<TImageKind> : OrdinalCell<TImageKind> {};
template <> struct Cell<THotTrackState> : OrdinalCell<THotTrackState> {};
template <> struct Cell<THintType> : OrdinalCell<THintType> {};

template <> struct Cell<TKeyStates> : SetCell<TKeyStates> {};
template <> struct Cell<TGroupHitTestInfoSet> : SetCell<TGroupHitTestInfoSet> {};
template <> struct Cell<TItemHitTestInfoSet> : SetCell<TItemHitTestInfoSet> {};

inline std::uint32_t handleOf(rtl::TObject* o) {
    return o ? o->requireHandle() : 0;
}
inline std::uint32_t elementHandle(rtl::TObject* o) {
    lvbind::elementHandedOut(o);
    return handleOf(o);
}
template <class T> T* objectFrom(std::uint32_t h) {
    return dynamic_cast<T*>(rtl::TObject::fromHandle(h));
}

// The hit-test records as scripts lay them out: the objects' handles, then
// the set at its 8-byte alignment. Passed by value: nothing comes back.
struct ScriptHitInfoColumn {
    std::uint32_t column;
    ScriptSet hitInfo;
};
static_assert(sizeof(ScriptHitInfoColumn) == 40 && offsetof(ScriptHitInfoColumn, hitInfo) == 8);
struct ScriptHitInfoGroup {
    std::uint32_t group;
    ScriptSet hitInfo;
};
static_assert(sizeof(ScriptHitInfoGroup) == 40);
struct ScriptHitInfoItem {
    std::uint32_t item, group, column;
    ScriptSet hitInfo;
};
static_assert(sizeof(ScriptHitInfoItem) == 48 && offsetof(ScriptHitInfoItem, hitInfo) == 16);

template <class Native, class Script> struct RecordCell {
    static constexpr pascal::RegKind kind = pascal::RegKind::Agg;
    static constexpr char valueCode = '?', varCode = '?';
    Script v{};
    pascal::Slot slot() const { return pascal::Slot{.p = const_cast<Script*>(&v)}; }
    static Native read(pascal::Slot s) { return Cell<Native>::readVar(s.p); }
    static void writeVar(void*, const Native&) {}
};
template <> struct Cell<THitInfoColumn> : RecordCell<THitInfoColumn, ScriptHitInfoColumn> {
    void set(const THitInfoColumn& h) {
        v.column = elementHandle(h.Column);
        v.hitInfo.put(h.HitInfo.bits());
    }
    static THitInfoColumn readVar(void* p) {
        THitInfoColumn h;
        if (!p) return h;
        const auto* s = static_cast<const ScriptHitInfoColumn*>(p);
        h.Column = objectFrom<TEasyColumn>(s->column);
        h.HitInfo = TColumnHitTestInfoSet::fromBits(s->hitInfo.bits());
        return h;
    }
    THitInfoColumn get() const { return readVar(const_cast<ScriptHitInfoColumn*>(&v)); }
};
template <> struct Cell<THitInfoGroup> : RecordCell<THitInfoGroup, ScriptHitInfoGroup> {
    void set(const THitInfoGroup& h) {
        v.group = elementHandle(h.Group);
        v.hitInfo.put(h.HitInfo.bits());
    }
    static THitInfoGroup readVar(void* p) {
        THitInfoGroup h;
        if (!p) return h;
        const auto* s = static_cast<const ScriptHitInfoGroup*>(p);
        h.Group = objectFrom<TEasyGroup>(s->group);
        h.HitInfo = TGroupHitTestInfoSet::fromBits(s->hitInfo.bits());
        return h;
    }
    THitInfoGroup get() const { return readVar(const_cast<ScriptHitInfoGroup*>(&v)); }
};
template <> struct Cell<THitInfoItem> : RecordCell<THitInfoItem, ScriptHitInfoItem> {
    void set(const THitInfoItem& h) {
        v.item = elementHandle(h.Item);
        v.group = elementHandle(h.Group);
        v.column = elementHandle(h.Column);
        v.hitInfo.put(h.HitInfo.bits());
    }
    static THitInfoItem readVar(void* p) {
        THitInfoItem h;
        if (!p) return h;
        const auto* s = static_cast<const ScriptHitInfoItem*>(p);
        h.Item = objectFrom<TEasyItem>(s->item);
        h.Group = objectFrom<TEasyGroup>(s->group);
        h.Column = objectFrom<TEasyColumn>(s->column);
        h.HitInfo = TItemHitTestInfoSet::fromBits(s->hitInfo.bits());
        return h;
    }
    THitInfoItem get() const { return readVar(const_cast<ScriptHitInfoItem*>(&v)); }
};

// TRectArrayObject as scripts lay it out: fourteen rectangles, the open
// array TextRects (a counted block of rectangles the cell owns), five more.
struct ScriptRectArray {
    TRect first[14];
    void* textRects;
    TRect last[5];
};
static_assert(sizeof(ScriptRectArray) == 312 && offsetof(ScriptRectArray, textRects) == 224);

// The element type of TextRects' block (a record of four Integers).
inline const pascal::Type& rectType() {
    static const pascal::Type t = [] {
        pascal::Type r;
        r.kind = pascal::TK::Record;
        r.name = "TRect";
        r.size = 16;
        r.align = 4;
        return r;
    }();
    return t;
}

template <> struct Cell<TRectArrayObject> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Agg;
    static constexpr char valueCode = '?', varCode = '?';
    ScriptRectArray v{};
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { pascal::rcRelease(v.textRects); }
    static constexpr TRect TRectArrayObject::*kFirst[14] = {
        &TRectArrayObject::LabelRect,
        &TRectArrayObject::IconRect,
        &TRectArrayObject::TextRect,
        &TRectArrayObject::CheckRect,
        &TRectArrayObject::BoundsRect,
        &TRectArrayObject::ClickSelectBoundsRect,
        &TRectArrayObject::DragSelectBoundsRect,
        &TRectArrayObject::FullTextRect,
        &TRectArrayObject::SelectionRect,
        &TRectArrayObject::FullFocusSelRect,
        &TRectArrayObject::FocusChangeInvalidRect,
        &TRectArrayObject::EditRect,
        &TRectArrayObject::SortRect,
        &TRectArrayObject::StateRect};
    static constexpr TRect TRectArrayObject::*kLast[5] = {
        &TRectArrayObject::ExpandButtonRect, &TRectArrayObject::BandRect,
        &TRectArrayObject::BackGndRect, &TRectArrayObject::GroupRect,
        &TRectArrayObject::DropDownArrow};
    void set(const TRectArrayObject& r) {
        for (int k = 0; k < 14; ++k)
            v.first[k] = r.*kFirst[k];
        for (int k = 0; k < 5; ++k)
            v.last[k] = r.*kLast[k];
        pascal::rcRelease(v.textRects);
        v.textRects = nullptr;
        if (!r.TextRects.empty()) {
            void* block = pascal::dynNew(&rectType(), r.TextRects.size());
            if (block != pascal::kOutOfMemory) {
                std::memcpy(block, r.TextRects.data(), r.TextRects.size() * sizeof(TRect));
                v.textRects = block;
            }
        }
    }
    pascal::Slot slot() const { return pascal::Slot{.p = const_cast<ScriptRectArray*>(&v)}; }
    // The events pass the record as a const parameter: nothing comes back.
    static TRectArrayObject read(pascal::Slot) { return {}; }
    static TRectArrayObject readVar(void*) { return {}; }
    static void writeVar(void*, const TRectArrayObject&) {}
    TRectArrayObject get() const { return {}; }
};

// Variant values: empty, Booleans, integers, floating values and text.
template <> struct Cell<QVariant> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Agg;
    static constexpr char valueCode = '?', varCode = '?';
    pascal::Variant v{};
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { pascal::variantClear(&v); }
    static void store(pascal::Variant* p, const QVariant& q) {
        pascal::variantClear(p);
        p->vt = pascal::varEmpty;
        switch (q.typeId()) {
        case QMetaType::UnknownType:
            return;
        case QMetaType::Bool:
            p->vt = pascal::varBoolean;
            p->i = q.toBool() ? 1 : 0;
            return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::UShort:
            p->vt = pascal::varInteger;
            p->i = q.toInt();
            return;
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            p->vt = pascal::varInt64;
            p->i = q.toLongLong();
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            p->vt = pascal::varDouble;
            p->d = q.toDouble();
            return;
        default: {
            const QString s = q.toString();
            void* b = pascal::wstrNew(reinterpret_cast<const char16_t*>(s.utf16()),
                                      static_cast<size_t>(s.size()));
            if (b == pascal::kOutOfMemory) return;
            p->vt = pascal::varOleStr;
            p->p = b;
            return;
        }
        }
    }
    static QVariant load(const pascal::Variant* p) {
        if (!p) return {};
        switch (p->vt) {
        case pascal::varEmpty:
        case pascal::varNull:
            return {};
        case pascal::varBoolean:
            return QVariant(p->i != 0);
        case pascal::varSmallint:
        case pascal::varInteger:
        case pascal::varShortInt:
        case pascal::varByte:
        case pascal::varWord:
            return QVariant(static_cast<int>(p->i));
        case pascal::varLongWord:
        case pascal::varInt64:
            return QVariant(static_cast<qlonglong>(p->i));
        case pascal::varSingle:
        case pascal::varDouble:
        case pascal::varDate:
            return QVariant(p->d);
        case pascal::varOleStr: {
            const std::u16string_view w = pascal::wstrView(p->p);
            return QVariant(QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size())));
        }
        case pascal::varString: {
            const std::string_view a = pascal::astrView(p->p);
            return QVariant(rtl::fromAnsi(std::string(a)));
        }
        default:
            return {};
        }
    }
    void set(const QVariant& q) { store(&v, q); }
    QVariant get() const { return load(&v); }
    pascal::Slot slot() const { return pascal::Slot{.p = const_cast<pascal::Variant*>(&v)}; }
    static QVariant read(pascal::Slot s) { return load(static_cast<pascal::Variant*>(s.p)); }
    static QVariant readVar(void* p) { return load(static_cast<pascal::Variant*>(p)); }
    static void writeVar(void* p, const QVariant& q) {
        if (p) store(static_cast<pascal::Variant*>(p), q);
    }
};

// The alpha blender holds no state of its own: a handler gets a fresh one
// for the call.
template <> struct Cell<TEasyAlphaBlender*> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '4';
    std::unique_ptr<TEasyAlphaBlender, void (*)(TEasyAlphaBlender*)> standIn{nullptr, &release};
    std::uint32_t v = 0;
    static void release(TEasyAlphaBlender* b) {
        if (b) b->Free();
    }
    void set(TEasyAlphaBlender* b) {
        if (!b) return;
        standIn.reset(new TEasyAlphaBlender);
        v = standIn->requireHandle();
    }
    TEasyAlphaBlender* get() const { return standIn.get(); }
    pascal::Slot slot() const { return pascal::Slot{.u = v}; }
    static TEasyAlphaBlender* read(pascal::Slot s) {
        return objectFrom<TEasyAlphaBlender>(static_cast<std::uint32_t>(s.u));
    }
    static TEasyAlphaBlender* readVar(void* p) {
        return objectFrom<TEasyAlphaBlender>(*static_cast<std::uint32_t*>(p));
    }
};

// The hint description: a copy for the call, copied back when the handler
// returns (the list reads what the handler set).
template <> struct Cell<TEasyHintInfo*> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '4';
    rtl::TWeak<TEasyHintInfo> original;
    TEasyHintInfo* standIn = nullptr;
    std::uint32_t v = 0;
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() {
        if (!standIn) return;
        if (TEasyHintInfo* o = original.get()) copy(*standIn, *o);
        standIn->Free();
    }
    static void copy(const TEasyHintInfo& from, TEasyHintInfo& to) {
        to.Canvas = from.Canvas;
        to.Color = from.Color;
        to.CursorPos = from.CursorPos;
        to.Bounds = from.Bounds;
        to.HideTimeout = from.HideTimeout;
        to.HintType = from.HintType;
        to.MaxWidth = from.MaxWidth;
        to.ReshowTimeout = from.ReshowTimeout;
        to.Text = from.Text;
        to.WindowPos = from.WindowPos;
    }
    void set(TEasyHintInfo* info) {
        if (!info) return;
        original = rtl::TWeak<TEasyHintInfo>(info);
        standIn = new TEasyHintInfo;
        copy(*info, *standIn);
        v = standIn->requireHandle();
    }
    TEasyHintInfo* get() const { return standIn; }
    pascal::Slot slot() const { return pascal::Slot{.u = v}; }
    static TEasyHintInfo* read(pascal::Slot s) {
        return objectFrom<TEasyHintInfo>(static_cast<std::uint32_t>(s.u));
    }
    static TEasyHintInfo* readVar(void* p) {
        return objectFrom<TEasyHintInfo>(*static_cast<std::uint32_t*>(p));
    }
};

} // namespace scriptapi::eventdetail

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualmembers.h"

namespace scriptapi::lvbind::events {

using LV = listview::TCustomEasyListview;

// The list view's own event slots (fields of the layer's list).
template <auto F> void eventRead(pascal::NativeCall& c) {
    returnEvent(c, self<LV>(c).*F);
}
template <auto F> void eventWrite(pascal::NativeCall& c) {
    LV& l = self<LV>(c);
    using E = std::remove_cvref_t<decltype(l.*F)>;
    l.*F = eventArg<E>(c, 1);
}

#define LV_EVENT(Name, Type, Field)                                                                \
    ::scriptapi::property(Name, Type, 0, &::scriptapi::lvbind::events::eventRead<Field>,           \
                          &::scriptapi::lvbind::events::eventWrite<Field>)

// The hint and incremental search events name their target a plain TObject,
// which may be an item, group or column: a script's handler gets it through
// the hand-out hook too (argument K). The wrapper keeps the handler's
// identity, so reading the property answers the procedure assigned.
template <auto F, size_t K> void targetEventWrite(pascal::NativeCall& c) {
    LV& l = self<LV>(c);
    using E = std::remove_cvref_t<decltype(l.*F)>;
    E e = eventArg<E>(c, 1);
    if (e && e.code()) {
        const void* code = e.code();
        const void* data = e.data();
        e = E(
            [inner = std::move(e)](auto&&... a) {
                elementHandedOut(std::get<K>(std::forward_as_tuple(a...)));
                return inner(std::forward<decltype(a)>(a)...);
            },
            code, data);
    }
    l.*F = std::move(e);
}
#define LV_TARGET_EVENT(Name, Type, Field, K)                                                      \
    ::scriptapi::property(Name, Type, 0, &::scriptapi::lvbind::events::eventRead<Field>,           \
                          &::scriptapi::lvbind::events::targetEventWrite<Field, K>)

// The parts of the table, in declaration order (listViewEventMembers
// joins them).
std::span<const MemberDecl> columnEvents();     // OnAfterPaint ... OnColumnFreeing
std::span<const MemberDecl> columnTextEvents(); // OnColumnGetCaption ... OnColumnSetImageIndex
std::span<const MemberDecl> groupEvents();      // OnColumnSizeChanged ... OnGroupExpand
std::span<const MemberDecl> groupTextEvents();  // OnGroupExpanding ... OnGroupSetDetail
std::span<const MemberDecl> hintEvents();       // OnGroupSetImageIndex ... OnItemCheckChanging
std::span<const MemberDecl> itemEvents();       // OnItemClick ... OnItemGetGroupKey
std::span<const MemberDecl> itemImageEvents();  // OnItemGetImageIndex ... OnItemSelectionsChanged
std::span<const MemberDecl> itemViewEvents();   // OnItemSetCaption ... OnViewChange
} // namespace scriptapi::lvbind::events
