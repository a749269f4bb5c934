#pragma once
// Runtime helpers reached through the RTCALL instruction: operations too
// large for an opcode of their own (string surgery, dynamic arrays, variant
// arithmetic, checked casts). One list, used by the code generator, the VM
// and the lister.

namespace pascal {

// X(name, arguments, kinds, meaning). Kinds: one letter per argument, then
// ">" and the result's, for the compiled-code verifier: i plain bits,
// s/w/d an 8-bit string / UTF-16 string / dynamic array, r an interface,
// S/W/D the address of a slot holding a string or an array, v the address
// of a variant, a an address, t a type id (a constant), x a value of that
// type, - no result; a result v is the address of a variant.
#define KS_RTHELPERS(X)                                                                            \
    X(SetLenS, 2, "Si>-", "SetLength of the 8-bit string at address a0 to a1")                     \
    X(SetLenW, 2, "Wi>-", "SetLength of the UTF-16 string at address a0 to a1")                    \
    X(SetLenD, 3, "Dit>-", "SetLength of the dynamic array at address a0 to a1, element type a2")  \
    X(CopyS, 3, "sii>s", "Copy(a0, a1, a2) of an 8-bit string")                                    \
    X(CopyW, 3, "wii>w", "Copy(a0, a1, a2) of a UTF-16 string")                                    \
    X(CopyD, 4, "diit>d", "Copy(a0, a1, a2) of a dynamic array, element type a3")                  \
    X(PosS, 2, "ss>i", "Pos(a0, a1), 8-bit strings")                                               \
    X(PosW, 2, "ww>i", "Pos(a0, a1), UTF-16 strings")                                              \
    X(DeleteS, 3, "Sii>-", "Delete(string at a0, a1, a2)")                                         \
    X(DeleteW, 3, "Wii>-", "Delete(UTF-16 string at a0, a1, a2)")                                  \
    X(DeleteD, 4, "Diit>-", "Delete(dynamic array at a0, a1, a2), element type a3")                \
    X(InsertS, 3, "sSi>-", "Insert(a0, string at a1, a2)")                                         \
    X(InsertW, 3, "wWi>-", "Insert(a0, UTF-16 string at a1, a2)")                                  \
    X(AbsI, 1, "i>i", "Abs of an integer")                                                         \
    X(AbsF, 1, "i>i", "Abs of a double")                                                           \
    X(VarFrom, 3, "vxt>-", "variant at a0 := value a1 of type a2")                                 \
    X(VarTo, 2, "vt>x", "value of type a1 from the variant at a0")                                 \
    X(VarOp, 4, "vvvi>-", "variant at a0 := variant a1 op(a3) variant a2")                         \
    X(VarCmp, 3, "vvi>i", "Boolean of variant a0 rel(a2) variant a1")                              \
    X(VarNeg, 2, "vv>-", "variant at a0 := -variant a1")                                           \
    X(VarNot, 2, "vv>-", "variant at a0 := not variant a1")                                        \
    X(ArrToDyn, 2, "at>d", "dynamic array copy of the static array at a0 of type a1")              \
    X(DynNew, 2, "it>d", "new dynamic array of a0 zeroed elements of type a1")                     \
    X(SliceToDyn, 4, "aiit>d",                                                                     \
      "dynamic array copy of a2 elements from element a1 of the static array at a0 of type a3")    \
    X(DynToArr, 4, "adit>-",                                                                       \
      "elements of dynamic array a1 over the static array at a0 of type a3 from element a2")       \
    X(CheckCast, 2, "ii>i", "object a0 when it is nil or of class a1, else EInvalidCast")          \
    X(IsClass, 2, "ii>i", "object a0 is of class a1")                                              \
    X(StrCmp, 2, "ss>i", "compare 8-bit strings as -1/0/1")                                        \
    X(IntfCast, 3, "rsi>r",                                                                        \
      "interface a0 as the interface of GUID string a1 (a2 = 1: nil if unsupported)")              \
    X(VarArrGet, 3, "vvi>-",                                                                       \
      "variant at a0 := element a2 of the variant array in the variant at a1")                     \
    X(VarArrElem, 2, "vi>v", "address of element a1 of the variant array in the variant at a0")

enum RtHelper : int {
#define KS_RT_ENUM(name, n, kinds, doc) Rt##name,
    KS_RTHELPERS(KS_RT_ENUM)
#undef KS_RT_ENUM
        RtCount_
};

struct RtHelperInfo {
    const char* name;
    int args;
    const char* kinds;
    const char* meaning;
};

inline constexpr RtHelperInfo kRtHelpers[] = {
#define KS_RT_INFO(name, n, kinds, doc) {#name, n, kinds, doc},
    KS_RTHELPERS(KS_RT_INFO)
#undef KS_RT_INFO
};
static_assert(sizeof(kRtHelpers) / sizeof(kRtHelpers[0]) == size_t(RtCount_));

// Variant operators (VarOp a3, VarCmp a2).
enum VarOpCode : int {
    VoAdd,
    VoSub,
    VoMul,
    VoDiv,
    VoIntDiv,
    VoMod,
    VoAnd,
    VoOr,
    VoXor,
    VoShl,
    VoShr,
    VoEq,
    VoNe,
    VoLt,
    VoLe,
    VoGt,
    VoGe
};

} // namespace pascal
