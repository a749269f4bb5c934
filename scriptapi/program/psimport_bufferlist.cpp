#include "scriptapi/program/psimport_bufferlist.h"

#include "codelib/bufferlist.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/value.h"
#include "platform/rtl/stream.h"

#include <new>

namespace scriptapi {

namespace {

using codelib::TBuffer;
using codelib::TBufferList;
using codelib::TBufferType;
using pascal::NativeCall;

TBuffer& buffer(const NativeCall& c) {
    return self<TBuffer>(c);
}
// The element index (argument k); the buffer raises EListError outside
// 0..Length-1.
std::int32_t indexArg(const NativeCall& c, int k) {
    const std::int64_t i = c.intArg(k);
    return i < INT32_MIN || i > INT32_MAX ? -1 : static_cast<std::int32_t>(i);
}
// An enumeration value outside the nine arrays (a cast) names no array.
TBufferType typeArg(const NativeCall& c, int k) {
    const std::int64_t t = c.intArg(k);
    if (t < 0 || t >= codelib::kBufferTypeCount)
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(t));
    return static_cast<TBufferType>(t);
}
// Buffers a list holds are the program's: the list frees them.
void returnBuffer(NativeCall& c, TBuffer* b) {
    if (b) b->setProgramOwned(true);
    returnObject(c, b);
}

// Read helpers take (object, index) with the value as the result; write
// helpers take (object, value, index).
void TBuffer_Booleans_Read(NativeCall& c) {
    c.returnBool(buffer(c).Booleans(indexArg(c, 1)));
}
void TBuffer_Booleans_Write(NativeCall& c) {
    buffer(c).SetBooleans(indexArg(c, 2), c.boolArg(1));
}
void TBuffer_Cardinals_Read(NativeCall& c) {
    c.returnInt(buffer(c).Cardinals(indexArg(c, 1)));
}
void TBuffer_Cardinals_Write(NativeCall& c) {
    buffer(c).SetCardinals(indexArg(c, 2), static_cast<std::uint32_t>(c.intArg(1)));
}
void TBuffer_Doubles_Read(NativeCall& c) {
    c.returnFloat(buffer(c).Doubles(indexArg(c, 1)));
}
void TBuffer_Doubles_Write(NativeCall& c) {
    buffer(c).SetDoubles(indexArg(c, 2), c.floatArg(1));
}
void TBuffer_Integers_Read(NativeCall& c) {
    c.returnInt(buffer(c).Integers(indexArg(c, 1)));
}
void TBuffer_Integers_Write(NativeCall& c) {
    buffer(c).SetIntegers(indexArg(c, 2), static_cast<std::int32_t>(c.intArg(1)));
}
void TBuffer_Int64s_Read(NativeCall& c) {
    c.returnInt(buffer(c).Int64s(indexArg(c, 1)));
}
void TBuffer_Int64s_Write(NativeCall& c) {
    buffer(c).SetInt64s(indexArg(c, 2), c.intArg(1));
}
void TBuffer_Objects_Read(NativeCall& c) {
    returnObject(c, buffer(c).Objects(indexArg(c, 1)));
}
void TBuffer_Objects_Write(NativeCall& c) {
    TBuffer& b = buffer(c);
    b.SetObjects(indexArg(c, 2), objectArg<rtl::TObject>(c, 1));
}
void TBuffer_Streams_Read(NativeCall& c) {
    returnObject(c, buffer(c).Streams(indexArg(c, 1)));
}
void TBuffer_Streams_Write(NativeCall& c) {
    TBuffer& b = buffer(c);
    b.SetStreams(indexArg(c, 2), objectArg<rtl::TStream>(c, 1));
}
void TBuffer_Strings_Read(NativeCall& c) {
    returnWide(c, buffer(c).Strings(indexArg(c, 1)));
}
void TBuffer_Strings_Write(NativeCall& c) {
    buffer(c).SetStrings(indexArg(c, 2), wideArg(c, 1));
}
// A string constant of a script lives as long as its compiled program, and
// a variant holding one refers to it without a count. A buffer outlives the
// run, so it must hold its own copies: the next run would read freed memory.
void ownStrings(pascal::Variant& v) {
    if ((v.vt == pascal::varString || v.vt == pascal::varOleStr) && v.p &&
        pascal::hdr(v.p)->rc < 0) {
        void* copy = nullptr;
        if (v.vt == pascal::varString) {
            const std::string_view s = pascal::astrView(v.p);
            copy = pascal::astrNew(s.data(), s.size());
        } else {
            const std::u16string_view s = pascal::wstrView(v.p);
            copy = pascal::wstrNew(s.data(), s.size());
        }
        if (copy == pascal::kOutOfMemory) throw std::bad_alloc();
        v.p = copy; // an immortal block needs no release
    } else if (pascal::variantIsArray(&v) && v.p) {
        // The copy's element block is its own (variantCopy copies arrays).
        auto* elements = static_cast<pascal::Variant*>(v.p);
        for (std::int32_t i = 0; i < pascal::rcLength(v.p); ++i)
            ownStrings(elements[i]);
    }
}
// Variants are copied both ways: the buffer keeps its own.
void TBuffer_Variants_Read(NativeCall& c) {
    const pascal::Variant& v = buffer(c).Variants(indexArg(c, 1));
    pascal::variantCopy(static_cast<pascal::Variant*>(c.result->p), &v);
}
void TBuffer_Variants_Write(NativeCall& c) {
    TBuffer& b = buffer(c);
    const std::int32_t index = indexArg(c, 2);
    struct Held {
        pascal::Variant v{};
        ~Held() { pascal::variantClear(&v); }
    } held;
    pascal::variantCopy(&held.v, static_cast<const pascal::Variant*>(c.args[1].p));
    ownStrings(held.v);
    b.SetVariants(index, held.v);
}
void TBuffer_Clear(NativeCall& c) {
    buffer(c).Clear();
}
void TBuffer_Length_Read(NativeCall& c) {
    c.returnInt(buffer(c).Length(typeArg(c, 1)));
}
// A Cardinal beyond the 32-bit signed range is the buffer's negative-length
// error rather than a wrapped length.
void TBuffer_Length_Write(NativeCall& c) {
    TBuffer& b = buffer(c);
    const std::int64_t n = c.intArg(1);
    b.SetLength(typeArg(c, 2), n > INT32_MAX ? -1 : static_cast<std::int32_t>(n));
}
void TBuffer_Name_Read(NativeCall& c) {
    returnWide(c, buffer(c).Name());
}

void TBufferList_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TBufferList.Create");
}
void TBufferList_AddBuffer(NativeCall& c) {
    returnBuffer(c, self<TBufferList>(c).AddBuffer(wideView(c, 1)));
}
void TBufferList_GetBuffer(NativeCall& c) {
    returnBuffer(c, self<TBufferList>(c).GetBuffer(wideView(c, 1)));
}
void TBufferList_DeleteBuffer(NativeCall& c) {
    self<TBufferList>(c).DeleteBuffer(wideView(c, 1));
}
void TBufferList_DeleteAllBuffers(NativeCall& c) {
    self<TBufferList>(c).DeleteAllBuffers();
}

void Buffers(NativeCall& c) {
    returnObject(c, codelib::Buffers()); // program-owned
}

const TypeDecl kTypes[] = {
    {"TBufferType", "( btBooleans, btCardinals, btDoubles, btIntegers, btInt64s, btObjects, "
                    "btStreams, btStrings, btVariants )"},
};

#define KS_ELEMENT(Name, Type)                                                                     \
    property(#Name, Type " Integer", 0, TBuffer_##Name##_Read, TBuffer_##Name##_Write)
const MemberDecl kTBufferMembers[] = {
    KS_ELEMENT(Booleans, "Boolean"),
    KS_ELEMENT(Cardinals, "Cardinal"),
    KS_ELEMENT(Doubles, "Double"),
    KS_ELEMENT(Integers, "Integer"),
    KS_ELEMENT(Int64s, "Int64"),
    KS_ELEMENT(Objects, "TObject"),
    KS_ELEMENT(Streams, "TStream"),
    KS_ELEMENT(Strings, "WideString"),
    KS_ELEMENT(Variants, "Variant"),
    method("Procedure Clear", TBuffer_Clear),
    property("Length", "Cardinal TBufferType", 0, TBuffer_Length_Read, TBuffer_Length_Write),
    property("Name", "WideString", 1, TBuffer_Name_Read, nullptr),
};
#undef KS_ELEMENT

const MemberDecl kTBufferListMembers[] = {
    method("Constructor Create", TBufferList_Create),
    method("Function AddBuffer( const BufferName : WideString) : TBuffer", TBufferList_AddBuffer),
    method("Function GetBuffer( const BufferName : WideString) : TBuffer", TBufferList_GetBuffer),
    method("Procedure DeleteBuffer( const BufferName : WideString)", TBufferList_DeleteBuffer),
    method("Procedure DeleteAllBuffers", TBufferList_DeleteAllBuffers),
};

rtl::TObject* makeList(NativeCall&) {
    return new TBufferList;
}
const FactoryDecl kTBufferListFactories[] = {{"TObject.Create", makeList},
                                             {"TBufferList.Create", makeList}};

// A buffer needs its name: scripts get one from a list, never from TObject's
// constructor.
const ClassTable kTBuffer = {"TBuffer",       "TOBJECT", &TBuffer::staticClassInfo,
                             kTBufferMembers, nullptr,   {}};
const ClassTable kTBufferList = {"TBufferList",       "TObject", &TBufferList::staticClassInfo,
                                 kTBufferListMembers, nullptr,   kTBufferListFactories};

const RoutineDecl kRoutines[] = {{"Function Buffers : TBufferList", Buffers}};

} // namespace

void TPSImport_BufferList::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTBuffer);
    DeclareScriptClass(c, kTBufferList);
    declareRoutines(c, kRoutines);
}

void TPSImport_BufferList::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTBuffer);
    BindScriptClass(exec, kTBufferList);
}

void TPSImport_BufferList::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
