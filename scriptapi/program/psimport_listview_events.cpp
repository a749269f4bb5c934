// TListView's event properties and how their parameters cross to script
// procedures: the list view and the layer's items, groups, columns and
// collections as object handles, the layer's enumerations as plain bytes,
// its sets and records in the script's own layout (sets 32 bytes, objects
// 4-byte handles), the rectangles of a drawing event with their open array,
// Variants both ways. The alpha blender and the hint description handed to
// a handler are stand-ins made for the call and freed when it returns, so a
// reference a script keeps past it is the stale-object error; what the
// handler changes on the hint description goes back to the list's.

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
const pascal::Type& rectType() {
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

namespace scriptapi::lvbind {

namespace {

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

#define LV_EVENT(Name, Type, Field) property(Name, Type, 0, &eventRead<Field>, &eventWrite<Field>)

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
    property(Name, Type, 0, &eventRead<Field>, &targetEventWrite<Field, K>)

const MemberDecl kEvents[] = {
    KS_RW("OnCanResize", "TCanResizeEvent", &vcl::TControl::OnCanResize,
          &vcl::TControl::SetOnCanResize),
    KS_RW("OnClick", "TNotifyEvent", &vcl::TControl::OnClick, &vcl::TControl::SetOnClick),
    KS_RW("OnConstrainedResize", "TConstrainedResizeEvent", &vcl::TControl::OnConstrainedResize,
          &vcl::TControl::SetOnConstrainedResize),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TControl::OnContextPopup,
          &vcl::TControl::SetOnContextPopup),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TControl::OnDragDrop,
          &vcl::TControl::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TControl::OnDragOver,
          &vcl::TControl::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TControl::OnEndDrag, &vcl::TControl::SetOnEndDrag),
    KS_RW("OnEnter", "TNotifyEvent", &vcl::TWinControl::OnEnter, &vcl::TWinControl::SetOnEnter),
    KS_RW("OnExit", "TNotifyEvent", &vcl::TWinControl::OnExit, &vcl::TWinControl::SetOnExit),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TControl::OnMouseDown,
          &vcl::TControl::SetOnMouseDown),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TControl::OnMouseMove,
          &vcl::TControl::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TControl::OnMouseUp, &vcl::TControl::SetOnMouseUp),
    KS_RW("OnMouseWheel", "TMouseWheelEvent", &vcl::TControl::OnMouseWheel,
          &vcl::TControl::SetOnMouseWheel),
    KS_RW("OnMouseWheelDown", "TMouseWheelUpDownEvent", &vcl::TControl::OnMouseWheelDown,
          &vcl::TControl::SetOnMouseWheelDown),
    KS_RW("OnMouseWheelUp", "TMouseWheelUpDownEvent", &vcl::TControl::OnMouseWheelUp,
          &vcl::TControl::SetOnMouseWheelUp),
    KS_RW("OnResize", "TNotifyEvent", &vcl::TControl::OnResize, &vcl::TControl::SetOnResize),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TControl::OnStartDrag,
          &vcl::TControl::SetOnStartDrag),
    LV_EVENT("OnAfterPaint", "TAfterPaintEvent", &LV::OnAfterPaint),
    LV_EVENT("OnAutoGroupGetKey", "TAutoGroupGetKeyEvent", &LV::OnAutoGroupGetKey),
    LV_EVENT("OnAutoSortGroupCreate", "TAutoSortGroupCreateEvent", &LV::OnAutoSortGroupCreate),
    LV_EVENT("OnClipboardCopy", "TClipboardEvent", &LV::OnClipboardCopy),
    LV_EVENT("OnClipboardCut", "TClipboardCutEvent", &LV::OnClipboardCut),
    LV_EVENT("OnClipboardPaste", "TClipboardEvent", &LV::OnClipboardPaste),
    LV_EVENT("OnColumnCheckChanged", "TColumnCheckChangeEvent", &LV::OnColumnCheckChanged),
    LV_EVENT("OnColumnCheckChanging", "TColumnCheckChangingEvent", &LV::OnColumnCheckChanging),
    LV_EVENT("OnColumnClick", "TColumnClickEvent", &LV::OnColumnClick),
    LV_EVENT("OnColumnContextMenu", "TColumnContextMenuEvent", &LV::OnColumnContextMenu),
    LV_EVENT("OnColumnDblClick", "TColumnDblClickEvent", &LV::OnColumnDblClick),
    LV_EVENT("OnColumnDropDownButtonClick", "TColumnDropDownButtonClickEvent",
             &LV::OnColumnDropDownButtonClick),
    LV_EVENT("OnColumnEnableChanged", "TColumnEnableChangeEvent", &LV::OnColumnEnableChanged),
    LV_EVENT("OnColumnEnableChanging", "TColumnEnableChangingEvent", &LV::OnColumnEnableChanging),
    LV_EVENT("OnColumnFreeing", "TColumnFreeingEvent", &LV::OnColumnFreeing),
    LV_EVENT("OnColumnGetCaption", "TColumnGetCaptionEvent", &LV::OnColumnGetCaption),
    LV_EVENT("OnColumnGetDetail", "TColumnGetDetailEvent", &LV::OnColumnGetDetail),
    LV_EVENT("OnColumnGetDetailCount", "TColumnGetDetailCountEvent", &LV::OnColumnGetDetailCount),
    LV_EVENT("OnColumnGetImageIndex", "TColumnGetImageIndexEvent", &LV::OnColumnGetImageIndex),
    LV_EVENT("OnColumnGetImageList", "TColumnGetImageListEvent", &LV::OnColumnGetImageList),
    LV_EVENT("OnColumnImageDraw", "TColumnImageDrawEvent", &LV::OnColumnImageDraw),
    LV_EVENT("OnColumnImageDrawIsCustom", "TColumnImageDrawIsCustomEvent",
             &LV::OnColumnImageDrawIsCustom),
    LV_EVENT("OnColumnImageGetSize", "TColumnImageGetSizeEvent", &LV::OnColumnImageGetSize),
    LV_EVENT("OnColumnInitialize", "TColumnInitializeEvent", &LV::OnColumnInitialize),
    LV_EVENT("OnColumnPaintText", "TColumnPaintTextEvent", &LV::OnColumnPaintText),
    LV_EVENT("OnColumnSelectionChanged", "TColumnSelectionChangeEvent",
             &LV::OnColumnSelectionChanged),
    LV_EVENT("OnColumnSelectionChanging", "TColumnSelectionChangingEvent",
             &LV::OnColumnSelectionChanging),
    LV_EVENT("OnColumnSetCaption", "TColumnSetCaptionEvent", &LV::OnColumnSetCaption),
    LV_EVENT("OnColumnSetDetail", "TColumnSetDetailEvent", &LV::OnColumnSetDetail),
    LV_EVENT("OnColumnSetImageIndex", "TColumnSetImageIndexEvent", &LV::OnColumnSetImageIndex),
    LV_EVENT("OnColumnSizeChanged", "TColumnSizeChangedEvent", &LV::OnColumnSizeChanged),
    LV_EVENT("OnColumnSizeChanging", "TColumnSizeChangingEvent", &LV::OnColumnSizeChanging),
    LV_EVENT("OnColumnStructureChange", "TNotifyEvent", &LV::OnColumnStructureChange),
    LV_EVENT("OnColumnVisibilityChanged", "TColumnVisibilityChangeEvent",
             &LV::OnColumnVisibilityChanged),
    LV_EVENT("OnColumnVisibilityChanging", "TColumnVisibilityChangingEvent",
             &LV::OnColumnVisibilityChanging),
    LV_EVENT("OnDblClick", "TDblClickEvent", &LV::OnDblClick),
    LV_EVENT("OnEndUpdate", "TNotifyEvent", &LV::OnEndUpdate),
    LV_EVENT("OnGetDragImage", "TGetDragImageEvent", &LV::OnGetDragImage),
    LV_EVENT("OnGroupClick", "TGroupClickEvent", &LV::OnGroupClick),
    LV_EVENT("OnGroupCollapse", "TGroupCollapseEvent", &LV::OnGroupCollapse),
    LV_EVENT("OnGroupCollapsing", "TGroupCollapsingEvent", &LV::OnGroupCollapsing),
    LV_EVENT("OnGroupCompare", "TGroupCompareEvent", &LV::OnGroupCompare),
    LV_EVENT("OnGroupContextMenu", "TGroupContextMenuEvent", &LV::OnGroupContextMenu),
    LV_EVENT("OnGroupDblClick", "TGroupDblClickEvent", &LV::OnGroupDblClick),
    LV_EVENT("OnGroupExpand", "TGroupExpandEvent", &LV::OnGroupExpand),
    LV_EVENT("OnGroupExpanding", "TGroupExpandingEvent", &LV::OnGroupExpanding),
    LV_EVENT("OnGroupFreeing", "TGroupFreeingEvent", &LV::OnGroupFreeing),
    LV_EVENT("OnGroupGetCaption", "TGroupGetCaptionEvent", &LV::OnGroupGetCaption),
    LV_EVENT("OnGroupGetDetail", "TGroupGetDetailEvent", &LV::OnGroupGetDetail),
    LV_EVENT("OnGroupGetDetailCount", "TGroupGetDetailCountEvent", &LV::OnGroupGetDetailCount),
    LV_EVENT("OnGroupGetImageIndex", "TGroupGetImageIndexEvent", &LV::OnGroupGetImageIndex),
    LV_EVENT("OnGroupGetImageList", "TGroupGetImageListEvent", &LV::OnGroupGetImageList),
    LV_EVENT("OnGroupHotTrack", "TGroupHotTrackEvent", &LV::OnGroupHotTrack),
    LV_EVENT("OnGroupImageDraw", "TGroupImageDrawEvent", &LV::OnGroupImageDraw),
    LV_EVENT("OnGroupImageDrawIsCustom", "TGroupImageDrawIsCustomEvent",
             &LV::OnGroupImageDrawIsCustom),
    LV_EVENT("OnGroupImageGetSize", "TGroupImageGetSizeEvent", &LV::OnGroupImageGetSize),
    LV_EVENT("OnGroupInitialize", "TGroupInitializeEvent", &LV::OnGroupInitialize),
    LV_EVENT("OnGroupPaintText", "TGroupPaintTextEvent", &LV::OnGroupPaintText),
    LV_EVENT("OnGroupSetCaption", "TGroupSetCaptionEvent", &LV::OnGroupSetCaption),
    LV_EVENT("OnGroupSetDetail", "TGroupSetDetailEvent", &LV::OnGroupSetDetail),
    LV_EVENT("OnGroupSetImageIndex", "TGroupSetImageIndexEvent", &LV::OnGroupSetImageIndex),
    LV_EVENT("OnGroupStructureChange", "TNotifyEvent", &LV::OnGroupStructureChange),
    LV_EVENT("OnGroupVisibilityChanged", "TGroupVisibilityChangeEvent",
             &LV::OnGroupVisibilityChanged),
    LV_EVENT("OnGroupVisibilityChanging", "TGroupVisibilityChangingEvent",
             &LV::OnGroupVisibilityChanging),
    LV_EVENT("OnHeaderDblClick", "THeaderDblClickEvent", &LV::OnHeaderDblClick),
    LV_EVENT("OnHeaderMouseDown", "THeaderMouseEvent", &LV::OnHeaderMouseDown),
    LV_EVENT("OnHeaderMouseMove", "TMouseMoveEvent", &LV::OnHeaderMouseMove),
    LV_EVENT("OnHeaderMouseUp", "THeaderMouseEvent", &LV::OnHeaderMouseUp),
    LV_TARGET_EVENT("OnHintCustomDraw", "THintCustomDrawEvent", &LV::OnHintCustomDraw, 1),
    LV_TARGET_EVENT("OnHintCustomInfo", "THintCustomizeInfoEvent", &LV::OnHintCustomInfo, 1),
    LV_EVENT("OnHintPauseTime", "THintPauseTimeEvent", &LV::OnHintPauseTime),
    LV_TARGET_EVENT("OnHintPopup", "THintPopupEvent", &LV::OnHintPopup, 1),
    LV_TARGET_EVENT("OnIncrementalSearch", "TIncrementalSearchEvent", &LV::OnIncrementalSearch, 0),
    LV_EVENT("OnItemCheckChange", "TItemCheckChangeEvent", &LV::OnItemCheckChange),
    LV_EVENT("OnItemCheckChanging", "TItemCheckChangingEvent", &LV::OnItemCheckChanging),
    LV_EVENT("OnItemClick", "TItemClickEvent", &LV::OnItemClick),
    LV_EVENT("OnItemCompare", "TItemCompareEvent", &LV::OnItemCompare),
    LV_EVENT("OnItemContextMenu", "TItemContextMenuEvent", &LV::OnItemContextMenu),
    LV_EVENT("OnItemDblClick", "TItemDblClickEvent", &LV::OnItemDblClick),
    LV_EVENT("OnItemEditBegin", "TItemEditBegin", &LV::OnItemEditBegin),
    LV_EVENT("OnItemEditEnd", "TItemEditEnd", &LV::OnItemEditEnd),
    LV_EVENT("OnItemEdited", "TItemEditedEvent", &LV::OnItemEdited),
    LV_EVENT("OnItemEnableChange", "TItemEnableChangeEvent", &LV::OnItemEnableChange),
    LV_EVENT("OnItemEnableChanging", "TItemEnableChangingEvent", &LV::OnItemEnableChanging),
    LV_EVENT("OnItemFocusChanged", "TItemFocusChangeEvent", &LV::OnItemFocusChanged),
    LV_EVENT("OnItemFocusChanging", "TItemFocusChangingEvent", &LV::OnItemFocusChanging),
    LV_EVENT("OnItemFreeing", "TItemFreeingEvent", &LV::OnItemFreeing),
    LV_EVENT("OnItemGetCaption", "TItemGetCaptionEvent", &LV::OnItemGetCaption),
    LV_EVENT("OnItemGetEditCaption", "TItemGetEditCaptionEvent", &LV::OnItemGetEditCaption),
    LV_EVENT("OnItemGetGroupKey", "TItemGetGroupKeyEvent", &LV::OnItemGetGroupKey),
    LV_EVENT("OnItemGetImageIndex", "TItemGetImageIndexEvent", &LV::OnItemGetImageIndex),
    LV_EVENT("OnItemGetImageList", "TItemGetImageListEvent", &LV::OnItemGetImageList),
    LV_EVENT("OnItemGetTileDetail", "TItemGetTileDetailEvent", &LV::OnItemGetTileDetail),
    LV_EVENT("OnItemGetTileDetailCount", "TItemGetTileDetailCountEvent",
             &LV::OnItemGetTileDetailCount),
    LV_EVENT("OnItemHotTrack", "TItemHotTrackEvent", &LV::OnItemHotTrack),
    LV_EVENT("OnItemImageDraw", "TItemImageDrawEvent", &LV::OnItemImageDraw),
    LV_EVENT("OnItemImageDrawIsCustom", "TItemImageDrawIsCustomEvent",
             &LV::OnItemImageDrawIsCustom),
    LV_EVENT("OnItemImageGetSize", "TItemImageGetSizeEvent", &LV::OnItemImageGetSize),
    LV_EVENT("OnItemInitialize", "TItemInitializeEvent", &LV::OnItemInitialize),
    LV_EVENT("OnItemMouseDown", "TItemMouseDownEvent", &LV::OnItemMouseDown),
    LV_EVENT("OnItemMouseUp", "TItemMouseUpEvent", &LV::OnItemMouseUp),
    LV_EVENT("OnItemPaintText", "TItemPaintTextEvent", &LV::OnItemPaintText),
    LV_EVENT("OnItemSelectionChanged", "TItemSelectionChangeEvent", &LV::OnItemSelectionChanged),
    LV_EVENT("OnItemSelectionChanging", "TItemSelectionChangingEvent",
             &LV::OnItemSelectionChanging),
    LV_EVENT("OnItemSelectionsChanged", "TItemSelectionsChangedEvent",
             &LV::OnItemSelectionsChanged),
    LV_EVENT("OnItemSetCaption", "TItemSetCaptionEvent", &LV::OnItemSetCaption),
    LV_EVENT("OnItemSetGroupKey", "TItemSetGroupKeyEvent", &LV::OnItemSetGroupKey),
    LV_EVENT("OnItemSetImageIndex", "TItemSetImageIndexEvent", &LV::OnItemSetImageIndex),
    LV_EVENT("OnItemSetTileDetail", "TItemSetTileDetailEvent", &LV::OnItemSetTileDetail),
    LV_EVENT("OnItemStructureChange", "TNotifyEvent", &LV::OnItemStructureChange),
    LV_EVENT("OnItemThumbnailDraw", "TItemThumbnailDrawEvent", &LV::OnItemThumbnailDraw),
    LV_EVENT("OnItemVisibilityChanged", "TItemVisibilityChangeEvent", &LV::OnItemVisibilityChanged),
    LV_EVENT("OnItemVisibilityChanging", "TItemVisibilityChangingEvent",
             &LV::OnItemVisibilityChanging),
    LV_EVENT("OnKeyAction", "TKeyActionEvent", &LV::OnKeyAction),
    LV_EVENT("OnPaintBkGnd", "TPaintBkGndEvent", &LV::OnPaintBkGnd),
    LV_EVENT("OnPaintHeaderBkGnd", "TPaintHeaderBkGndEvent", &LV::OnPaintHeaderBkGnd),
    LV_EVENT("OnScroll", "TScrollEvent", &LV::OnScroll),
    LV_EVENT("OnSortBegin", "TListviewEvent", &LV::OnSortBegin),
    LV_EVENT("OnSortEnd", "TListviewEvent", &LV::OnSortEnd),
    LV_EVENT("OnViewChange", "TViewChangedEvent", &LV::OnViewChange),
};
static_assert(std::size(kEvents) == 137);

#undef LV_EVENT

} // namespace

std::span<const MemberDecl> listViewEventMembers() {
    return kEvents;
}

} // namespace scriptapi::lvbind
