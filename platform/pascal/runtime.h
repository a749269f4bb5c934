#pragma once
// Runtime helpers reached through the RTCALL instruction: operations too
// large for an opcode of their own (string surgery, dynamic arrays, variant
// arithmetic, checked casts). One list, used by the code generator, the VM
// and the lister.

namespace pascal {

// X(name, arguments, meaning)
#define KS_RTHELPERS(X)                                                                            \
    X(SetLenS, 2, "SetLength of the 8-bit string at address a0 to a1")                             \
    X(SetLenW, 2, "SetLength of the UTF-16 string at address a0 to a1")                            \
    X(SetLenD, 3, "SetLength of the dynamic array at address a0 to a1, element type a2")           \
    X(CopyS, 3, "Copy(a0, a1, a2) of an 8-bit string")                                             \
    X(CopyW, 3, "Copy(a0, a1, a2) of a UTF-16 string")                                             \
    X(CopyD, 4, "Copy(a0, a1, a2) of a dynamic array, element type a3")                            \
    X(PosS, 2, "Pos(a0, a1), 8-bit strings")                                                       \
    X(PosW, 2, "Pos(a0, a1), UTF-16 strings")                                                      \
    X(DeleteS, 3, "Delete(string at a0, a1, a2)")                                                  \
    X(DeleteW, 3, "Delete(UTF-16 string at a0, a1, a2)")                                           \
    X(DeleteD, 4, "Delete(dynamic array at a0, a1, a2), element type a3")                          \
    X(InsertS, 3, "Insert(a0, string at a1, a2)")                                                  \
    X(InsertW, 3, "Insert(a0, UTF-16 string at a1, a2)")                                           \
    X(AbsI, 1, "Abs of an integer")                                                                \
    X(AbsF, 1, "Abs of a double")                                                                  \
    X(VarFrom, 3, "variant at a0 := value a1 of type a2")                                          \
    X(VarTo, 2, "value of type a1 from the variant at a0")                                         \
    X(VarOp, 4, "variant at a0 := variant a1 op(a3) variant a2")                                   \
    X(VarCmp, 3, "Boolean of variant a0 rel(a2) variant a1")                                       \
    X(VarNeg, 2, "variant at a0 := -variant a1")                                                   \
    X(VarNot, 2, "variant at a0 := not variant a1")                                                \
    X(ArrToDyn, 2, "dynamic array copy of the static array at a0 of type a1")                      \
    X(DynNew, 2, "new dynamic array of a0 zeroed elements of type a1")                             \
    X(CheckCast, 2, "object a0 when it is nil or of class a1, else EInvalidCast")                  \
    X(IsClass, 2, "object a0 is of class a1")                                                      \
    X(StrCmp, 2, "compare 8-bit strings as -1/0/1")                                                \
    X(IntfCast, 3, "interface a0 as the interface of GUID string a1 (a2 = 1: nil if unsupported)") \
    X(VarArrGet, 3, "variant at a0 := element a2 of the variant array in the variant at a1")       \
    X(VarArrElem, 2, "address of element a1 of the variant array in the variant at a0")

enum RtHelper : int {
#define KS_RT_ENUM(name, n, doc) Rt##name,
    KS_RTHELPERS(KS_RT_ENUM)
#undef KS_RT_ENUM
        RtCount_
};

struct RtHelperInfo {
    const char* name;
    int args;
    const char* meaning;
};

inline constexpr RtHelperInfo kRtHelpers[] = {
#define KS_RT_INFO(name, n, doc) {#name, n, doc},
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
