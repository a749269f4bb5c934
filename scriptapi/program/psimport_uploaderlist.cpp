/*
 * Makes the upload plug-in tree available to scripts. A Cell specialization turns the host's
 * TPluginInfo into the byte layout of the script's TPluginInfo record, so the two plug-in events
 * can hand it to script handlers. The member table maps methods, properties and events onto the
 * host list, with hand-written accessors for the integer array and the two event properties. Two
 * factories build lists over the program's pictures. The compile import declares the event types
 * before the class whose properties name them, and the exec import binds the class.
 */
#include "scriptapi/program/psimport_uploaderlist.h"

#include "host/uploaderlist.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/program/programimages_p.h"

#include "platform/pascal/value.h"

#include <cstring>

// The plug-in's information as the script's TPluginInfo record lies in
// memory: its fields in declaration order at their natural alignment, as
// the engine lays records out (eight WideStrings, MaxSize : Int64, three
// Integers, seven Booleans). The cell holds its own references to the
// strings and releases them when the handler has returned.
namespace scriptapi::eventdetail {
// The layout is eight 8-byte pointers (64 bytes), then the Int64 (72), three Integers (84) and
// seven Booleans (91), padded to 96 at 8-byte alignment; the assert below holds this layout fixed.
struct ScriptPluginInfo {
    void* texts[8];
    std::int64_t maxSize;
    std::int32_t maxWidth, maxHeight, imageIndex;
    std::uint8_t flags[7];
};
static_assert(sizeof(ScriptPluginInfo) == 96);

// The cell owns references to its strings, so copying is deleted; the destructor releases them.
template <> struct Cell<host::TPluginInfo> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Agg;
    static constexpr char valueCode = '?', varCode = '?';
    ScriptPluginInfo v{};
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { clear(); }
    // Each slot is nulled after release, so a later clear or the destructor never releases the
    // same block twice.
    void clear() {
        for (void*& t : v.texts) {
            pascal::rcRelease(t);
            t = nullptr;
        }
    }
    static QString text(const void* p) {
        const std::u16string_view s = pascal::wstrView(p);
        return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
    }
    // An empty text becomes a null block. A failed allocation also becomes null, so the script
    // then sees an empty text instead of an invalid pointer.
    static void* block(const QString& s) {
        if (s.isEmpty()) return nullptr;
        void* b = pascal::wstrNew(reinterpret_cast<const char16_t*>(s.utf16()),
                                  static_cast<size_t>(s.size()));
        return b == pascal::kOutOfMemory ? nullptr : b;
    }
    // clear runs first, so a reused cell drops its previous strings. The pointers in t follow the
    // record's declared field order, which the texts array mirrors.
    void set(const host::TPluginInfo& i) {
        clear();
        const QString* t[] = {&i.FileName,  &i.Name, &i.URL,    &i.Version,
                              &i.Copyright, &i.Info, &i.Author, &i.Exts};
        for (int k = 0; k < 8; ++k)
            v.texts[k] = block(*t[k]);
        v.maxSize = i.MaxSize;
        v.maxWidth = i.MaxWidth;
        v.maxHeight = i.MaxHeight;
        v.imageIndex = i.ImageIndex;
        const bool f[] = {i.SupportImages, i.SupportAudio, i.SupportVideo, i.SupportFiles,
                          i.SupportDesc,   i.SupportPass,  i.SupportDelete};
        for (int k = 0; k < 7; ++k)
            v.flags[k] = f[k] ? 1 : 0;
    }
    // A null record yields a default-constructed TPluginInfo. Any nonzero flag byte reads as true.
    static host::TPluginInfo readVar(void* p) {
        host::TPluginInfo i;
        if (!p) return i;
        const auto* s = static_cast<const ScriptPluginInfo*>(p);
        QString* t[] = {&i.FileName,  &i.Name, &i.URL,    &i.Version,
                        &i.Copyright, &i.Info, &i.Author, &i.Exts};
        for (int k = 0; k < 8; ++k)
            *t[k] = text(s->texts[k]);
        i.MaxSize = s->maxSize;
        i.MaxWidth = s->maxWidth;
        i.MaxHeight = s->maxHeight;
        i.ImageIndex = s->imageIndex;
        bool* f[] = {&i.SupportImages, &i.SupportAudio, &i.SupportVideo, &i.SupportFiles,
                     &i.SupportDesc,   &i.SupportPass,  &i.SupportDelete};
        for (int k = 0; k < 7; ++k)
            *f[k] = s->flags[k] != 0;
        return i;
    }
    // The cell's own record is read through the same path as a script's record; the const_cast
    // exists only because readVar takes a non-const pointer.
    host::TPluginInfo get() const { return readVar(const_cast<ScriptPluginInfo*>(&v)); }
    pascal::Slot slot() const { return pascal::Slot{.p = const_cast<ScriptPluginInfo*>(&v)}; }
    static host::TPluginInfo read(pascal::Slot s) { return readVar(s.p); }
    // The events pass the record as a const parameter: nothing comes back.
    static void writeVar(void*, const host::TPluginInfo&) {}
};
} // namespace scriptapi::eventdetail

#include "scriptapi/program/psimport_virtuallist_common.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/pascal/types.h"
#include "platform/rtl/exceptions.h"

namespace scriptapi {

namespace {

using namespace visual;
using host::TUploaderList;
using pascal::NativeCall;
using UL = TUploaderList;

// The element type of the arrays this plug-in makes: property helpers get
// no signature to take it from, and Integer elements need no finalizing.
const pascal::Type* integerElement() {
    // Built once on first use and kept for the program's life, so every array this plug-in makes
    // shares one element type: a 4-byte, 4-aligned Integer.
    static const pascal::Type t = [] {
        pascal::Type i;
        i.kind = pascal::TK::Integer;
        i.name = "Integer";
        i.size = i.align = 4;
        return i;
    }();
    return &t;
}

// CheckedPlugins crosses as a copied TIntegerArray both ways.
void TUploaderList_CheckedPlugins_Read(NativeCall& c) {
    // The host's vector is copied into a fresh dynamic array that the script's result takes over.
    // An empty vector skips the copy, and a failed allocation raises EOutOfMemory before anything
    // is stored.
    const std::vector<int> v = self<UL>(c).CheckedPlugins();
    void* arr = pascal::dynNew(integerElement(), v.size());
    if (arr == pascal::kOutOfMemory) throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
    if (!v.empty()) std::memcpy(arr, v.data(), v.size() * sizeof(int));
    c.result->p = arr;
}
void TUploaderList_CheckedPlugins_Write(NativeCall& c) {
    UL& l = self<UL>(c);
    const void* arr = c.args[1].p;
    // The element count comes from the array's own length, and the ints are copied into a vector
    // before SetCheckedPlugins, so the host never holds the script's array.
    std::vector<int> v(static_cast<size_t>(pascal::rcLength(arr)));
    if (!v.empty()) std::memcpy(v.data(), arr, v.size() * sizeof(int));
    l.SetCheckedPlugins(v);
}
void TUploaderList_OnChangePlugin_Read(NativeCall& c) {
    returnEvent(c, self<UL>(c).OnChangePlugin);
}
void TUploaderList_OnChangePlugin_Write(NativeCall& c) {
    // Argument 0 is the list itself; the handler arrives as argument 1.
    self<UL>(c).OnChangePlugin = eventArg<host::TChangePluginEvent>(c, 1);
}
void TUploaderList_OnFilterPlugin_Read(NativeCall& c) {
    returnEvent(c, self<UL>(c).OnFilterPlugin);
}
void TUploaderList_OnFilterPlugin_Write(NativeCall& c) {
    self<UL>(c).OnFilterPlugin = eventArg<host::TFilterPluginEvent>(c, 1);
}

// Declared before the class, because the class's event properties refer to these types by name.
const TypeDecl kTypes[] = {
    {"TChangePluginEvent", "Procedure ( Sender : TObject; const PluginInfo : TPluginInfo)"},
    {"TFilterPluginEvent",
     "Function ( Sender : TObject; PluginIndex : Integer; const PluginInfo : TPluginInfo) : "
     "Boolean"},
};

const MemberDecl kMembers[] = {
    KS_M("Procedure RefreshList", &UL::RefreshList),
    KS_M("procedure LoadState(const XMLPath: WideString);", &UL::LoadState),
    KS_M("procedure SaveState(const XMLPath: WideString);", &UL::SaveState),
    KS_RW("CheckBoxes", "Boolean", &UL::CheckBoxes, &UL::SetCheckBoxes),
    property("CheckedPlugins", "TIntegerArray", 0, TUploaderList_CheckedPlugins_Read,
             TUploaderList_CheckedPlugins_Write),
    property("OnChangePlugin", "TChangePluginEvent", 0, TUploaderList_OnChangePlugin_Read,
             TUploaderList_OnChangePlugin_Write),
    property("OnFilterPlugin", "TFilterPluginEvent", 0, TUploaderList_OnFilterPlugin_Read,
             TUploaderList_OnFilterPlugin_Write),
    KS_RW("UploadPluginIndex", "Integer", &UL::UploadPluginIndex, &UL::SetUploadPluginIndex),
    // Canvas is declared read-write but served for reading only: a script
    // that assigns it compiles and then fails to load.
    KS_TREE_COMMON_PROPERTIES(
        ::scriptapi::property("Canvas", "TCanvas", 0,
                              &::scriptapi::visual::owned<&vcl::TCustomControl::Canvas>, nullptr)),
};

// Made by a script: over the program's plug-ins, with the program's pictures.
rtl::TObject* makeList(NativeCall& c) {
    // Argument 1 is the owner component; the list is built with the program's picture list.
    return new UL(objectArg<rtl::TComponent>(c, 1), nullptr, programImages());
}
rtl::TObject* makeParentedList(NativeCall& c) {
    // The list is built without an owner and then parented to the window handle the script passed.
    const rtl::Handle window = visual::windowArg(c, 1);
    UL* list = new UL(nullptr, nullptr, programImages());
    list->CreateParented(window);
    return list;
}
const FactoryDecl kFactories[] = {{"TComponent.Create", makeList},
                                  {"TWinControl.CreateParented", makeParentedList}};

const ClassTable kClass = {"TUploaderList", "TWinControl", &UL::staticClassInfo,
                           kMembers,        nullptr,       kFactories};

} // namespace

// Types go first, so that DeclareScriptClass can resolve the event property types.
void TPSImport_UploaderList::CompileImport(pascal::Compiler& compiler) {
    declareTypes(compiler, kTypes);
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_UploaderList::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
