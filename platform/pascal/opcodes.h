#pragma once
// The instruction set of the script VM, declared once. The X-macro list below
// expands into the opcode enum, the name table, the property table the code
// generator and the lister ask, and the VM's dispatch table.
//
// Layout of one instruction word (8 bytes):
//
//   | op:16 | a:16 | b:16 | c:16 |        formats ABC, AB, A
//   | op:16 | a:16 |      bx:32    |       formats ABx (unsigned), AsBx (signed)
//
// R[x] is register x of the current frame: an 8-byte slot holding an integer
// (sign- or zero-extended to 64 bits), a double, or a pointer. K[x] is a
// constant of the program's pool. G is the base of the global data block.
// An instruction marked "+n" is followed by n extension words (jump offsets,
// argument lists, element sizes), read by the VM and skipped by the lister.
// Every taken jump that does not go forward checks the host's stop request.

#include <cstddef>
#include <cstdint>

namespace pascal {

// Operand formats, as the lister prints them.
enum class OpFormat : uint8_t { None, A, AB, ABC, ABx, AsBx, sBx };

// Opcode properties (bit set).
enum OpProp : uint8_t {
    OpWritesA = 1,  // writes R[A]
    OpJumps = 2,    // may transfer control (offset in an extension word or sBx)
    OpMayThrow = 4, // may raise a script error (division, ranges, nil)
    OpCalls = 8,    // calls script or native code
    OpExt1 = 16,    // one extension word follows
    OpExtArgs = 32, // an argument list follows: ceil(C/4) words of 16-bit registers
    OpExt2 = 64,    // two extension words follow
};

// X(name, format, properties, meaning)
#define KS_OPCODES(X)                                                                              \
    X(NOP, None, 0, "nothing")                                                                     \
    X(MOV, AB, OpWritesA, "R[A] := R[B] (plain bits)")                                             \
    X(MOVR, AB, OpWritesA, "R[A] := R[B] (counted reference: add ref, release old)")               \
    X(LOADI, AsBx, OpWritesA, "R[A] := sBx")                                                       \
    X(LOADK, ABx, OpWritesA, "R[A] := K[Bx] (8-byte bits)")                                        \
    X(LOADSTR, ABx, OpWritesA, "R[A] := string constant Bx (release old)")                         \
    X(LOADWSTR, ABx, OpWritesA, "R[A] := UTF-16 string constant Bx (release old)")                 \
    X(ADDR_K, ABx, OpWritesA, "R[A] := address of constant K[Bx] (sets, read only)")               \
    X(CLEARR, A, OpWritesA, "release R[A], R[A] := nil")                                           \
    /* integer (Integer: 32-bit wrapping) */                                                       \
    X(ADD_I, ABC, OpWritesA, "R[A] := int32(R[B] + R[C])")                                         \
    X(SUB_I, ABC, OpWritesA, "R[A] := int32(R[B] - R[C])")                                         \
    X(MUL_I, ABC, OpWritesA, "R[A] := int32(R[B] * R[C])")                                         \
    X(DIV_I, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] div R[C]")                                 \
    X(MOD_I, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] mod R[C]")                                 \
    X(ADDK_I, ABC, OpWritesA, "R[A] := int32(R[B] + sC)")                                          \
    X(NEG_I, AB, OpWritesA, "R[A] := int32(-R[B])")                                                \
    X(AND_I, ABC, OpWritesA, "R[A] := R[B] and R[C]")                                              \
    X(OR_I, ABC, OpWritesA, "R[A] := R[B] or R[C]")                                                \
    X(XOR_I, ABC, OpWritesA, "R[A] := R[B] xor R[C]")                                              \
    X(NOT_I, AB, OpWritesA, "R[A] := int32(not R[B])")                                             \
    X(SHL_I, ABC, OpWritesA, "R[A] := int32(R[B] shl (R[C] and 31))")                              \
    X(SHR_I, ABC, OpWritesA, "R[A] := uint32(R[B]) shr (R[C] and 31)")                             \
    /* Int64 */                                                                                    \
    X(ADD_L, ABC, OpWritesA, "R[A] := R[B] + R[C] (64-bit)")                                       \
    X(SUB_L, ABC, OpWritesA, "R[A] := R[B] - R[C] (64-bit)")                                       \
    X(MUL_L, ABC, OpWritesA, "R[A] := R[B] * R[C] (64-bit)")                                       \
    X(DIV_L, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] div R[C] (64-bit)")                        \
    X(MOD_L, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] mod R[C] (64-bit)")                        \
    X(NEG_L, AB, OpWritesA, "R[A] := -R[B] (64-bit)")                                              \
    X(NOT_L, AB, OpWritesA, "R[A] := not R[B] (64-bit)")                                           \
    X(SHL_L, ABC, OpWritesA, "R[A] := R[B] shl (R[C] and 63)")                                     \
    X(SHR_L, ABC, OpWritesA, "R[A] := uint64(R[B]) shr (R[C] and 63)")                             \
    X(NARROW, ABC, OpWritesA, "R[A] := R[B] cut to ordinal kind C (wraps)")                        \
    X(NOT_B, AB, OpWritesA, "R[A] := R[B] = 0")                                                    \
    /* floating point (registers hold doubles) */                                                  \
    X(ADD_F, ABC, OpWritesA, "R[A] := R[B] + R[C]")                                                \
    X(SUB_F, ABC, OpWritesA, "R[A] := R[B] - R[C]")                                                \
    X(MUL_F, ABC, OpWritesA, "R[A] := R[B] * R[C]")                                                \
    X(DIV_F, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] / R[C]")                                   \
    X(NEG_F, AB, OpWritesA, "R[A] := -R[B]")                                                       \
    X(I2F, AB, OpWritesA, "R[A] := double(R[B])")                                                  \
    X(TOSINGLE, AB, OpWritesA, "R[A] := double(float(R[B]))")                                      \
    X(TRUNC_F, AB, OpWritesA | OpMayThrow, "R[A] := trunc(R[B])")                                  \
    X(ROUND_F, AB, OpWritesA | OpMayThrow, "R[A] := round(R[B]) (half away from zero)")            \
    /* comparisons into Booleans */                                                                \
    X(EQ_I, ABC, OpWritesA, "R[A] := R[B] = R[C] (integers)")                                      \
    X(NE_I, ABC, OpWritesA, "R[A] := R[B] <> R[C]")                                                \
    X(LT_I, ABC, OpWritesA, "R[A] := R[B] < R[C]")                                                 \
    X(LE_I, ABC, OpWritesA, "R[A] := R[B] <= R[C]")                                                \
    X(LT_U, ABC, OpWritesA, "R[A] := uint64(R[B]) < uint64(R[C])")                                 \
    X(LE_U, ABC, OpWritesA, "R[A] := uint64(R[B]) <= uint64(R[C])")                                \
    X(EQ_F, ABC, OpWritesA, "R[A] := R[B] = R[C] (doubles)")                                       \
    X(NE_F, ABC, OpWritesA, "R[A] := R[B] <> R[C] (doubles)")                                      \
    X(LT_F, ABC, OpWritesA, "R[A] := R[B] < R[C] (doubles)")                                       \
    X(LE_F, ABC, OpWritesA, "R[A] := R[B] <= R[C] (doubles)")                                      \
    X(CMP_S, ABC, OpWritesA, "R[A] := compare(R[B], R[C]) as -1/0/1 (8-bit strings)")              \
    X(CMP_W, ABC, OpWritesA, "R[A] := compare(R[B], R[C]) as -1/0/1 (UTF-16 strings)")             \
    X(EQ_S, ABC, OpWritesA, "R[A] := R[B] = R[C] (8-bit strings)")                                 \
    X(EQ_W, ABC, OpWritesA, "R[A] := R[B] = R[C] (UTF-16 strings)")                                \
    /* jumps: fused compare-and-branch take the offset from one extension word */                  \
    X(JMP, sBx, OpJumps, "pc += sBx")                                                              \
    X(JT, AsBx, OpJumps, "if R[A] <> 0 then pc += sBx")                                            \
    X(JF, AsBx, OpJumps, "if R[A] = 0 then pc += sBx")                                             \
    X(JEQ_I, AB, OpJumps | OpExt1, "if R[A] = R[B] then pc += ext")                                \
    X(JNE_I, AB, OpJumps | OpExt1, "if R[A] <> R[B] then pc += ext")                               \
    X(JLT_I, AB, OpJumps | OpExt1, "if R[A] < R[B] then pc += ext")                                \
    X(JLE_I, AB, OpJumps | OpExt1, "if R[A] <= R[B] then pc += ext")                               \
    X(JLT_F, AB, OpJumps | OpExt1, "if R[A] < R[B] then pc += ext (doubles)")                      \
    X(JLE_F, AB, OpJumps | OpExt1, "if R[A] <= R[B] then pc += ext (doubles)")                     \
    X(FORUP, AB, OpJumps | OpExt1, "if R[A] < R[B] then (R[A] += 1; pc += ext)")                   \
    X(FORDOWN, AB, OpJumps | OpExt1, "if R[A] > R[B] then (R[A] -= 1; pc += ext)")                 \
    X(JTAB, AB, OpJumps, "case table: B entries; ext: low, then B offsets and the default")        \
    /* memory: R[B] holds an address; C is a signed byte offset */                                 \
    X(LD_I8, ABC, OpWritesA, "R[A] := int8 at R[B] + sC")                                          \
    X(LD_U8, ABC, OpWritesA, "R[A] := uint8 at R[B] + sC")                                         \
    X(LD_I16, ABC, OpWritesA, "R[A] := int16 at R[B] + sC")                                        \
    X(LD_U16, ABC, OpWritesA, "R[A] := uint16 at R[B] + sC")                                       \
    X(LD_I32, ABC, OpWritesA, "R[A] := int32 at R[B] + sC")                                        \
    X(LD_U32, ABC, OpWritesA, "R[A] := uint32 at R[B] + sC")                                       \
    X(LD_64, ABC, OpWritesA, "R[A] := 64 bits at R[B] + sC")                                       \
    X(LD_F32, ABC, OpWritesA, "R[A] := double(float at R[B] + sC)")                                \
    X(LD_CUR, ABC, OpWritesA, "R[A] := currency at R[B] + sC as double")                           \
    X(LD_R, ABC, OpWritesA, "R[A] := counted reference at R[B] + sC (add ref, release old)")       \
    X(ST_8, ABC, 0, "uint8 at R[A] + sC := R[B]")                                                  \
    X(ST_16, ABC, 0, "uint16 at R[A] + sC := R[B]")                                                \
    X(ST_32, ABC, 0, "uint32 at R[A] + sC := R[B]")                                                \
    X(ST_64, ABC, 0, "64 bits at R[A] + sC := R[B]")                                               \
    X(ST_F32, ABC, 0, "float at R[A] + sC := R[B]")                                                \
    X(ST_CUR, ABC, 0, "currency at R[A] + sC := round(R[B] * 10000)")                              \
    X(ST_R, ABC, 0, "counted reference at R[A] + sC := R[B] (add ref, release old)")               \
    X(TAKE_R, ABC, OpWritesA, "R[A] := counted reference at R[B] + sC, which becomes nil (moved)") \
    X(PUT_R, ABC, 0, "counted reference at R[A] + sC := R[B] (moved; release old); R[B] := nil")   \
    X(ADDR_G, ABx, OpWritesA, "R[A] := G + Bx")                                                    \
    X(ADDR_R, AB, OpWritesA, "R[A] := address of R[B]")                                            \
    X(LD_UP, ABC, OpWritesA, "R[A] := R[C] of the frame B static links up (a variable's address)") \
    X(ADDR_FR, ABx, OpWritesA, "R[A] := frame data + Bx")                                          \
    X(ADDK_P, AsBx, OpWritesA, "R[A] := R[A] + sBx")                                               \
    X(IDX, ABC, OpWritesA | OpMayThrow,                                                            \
      "R[A] := R[B] + (R[C] - lo) * size; ext words: lo, count, size (static array, checked)")     \
    X(DYNIDX, ABC, OpWritesA | OpMayThrow | OpExt1,                                                \
      "R[A] := address of element R[C] of dynamic array R[B] (ext = size, checked)")               \
    X(DYNLD_I32, ABC, OpWritesA | OpMayThrow, "R[A] := int32 element R[C] of array R[B]")          \
    X(DYNST_I32, ABC, OpMayThrow, "int32 element R[B] of array R[A] := R[C]")                      \
    X(DYNLDV_I32, ABC, OpWritesA | OpMayThrow,                                                     \
      "R[A] := int32 element R[C] of the array at address R[B]")                                   \
    X(DYNSTV_I32, ABC, OpMayThrow, "int32 element R[B] of the array at address R[A] := R[C]")      \
    X(DYNLD_F64, ABC, OpWritesA | OpMayThrow, "R[A] := double element R[C] of array R[B]")         \
    X(DYNST_F64, ABC, OpMayThrow, "double element R[B] of array R[A] := R[C]")                     \
    X(UNIQUE, A, OpMayThrow, "make the counted array or string at address R[A] unique")            \
    X(NILCHK, A, OpMayThrow, "raise a nil dereference when R[A] = 0")                              \
    /* aggregates: records, static arrays, sets, variants, method pointers (type info K) */        \
    X(COPY, ABC, OpMayThrow, "copy value of type info C from R[B] to R[A] (managed aware)")        \
    X(CLEAR, AB, 0, "finalize and zero the value of type info B at R[A]")                          \
    /* strings */                                                                                  \
    X(LEN_R, AB, OpWritesA, "R[A] := length of the string or array R[B]")                          \
    X(CAT_S, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] + R[C] (8-bit strings)")                   \
    X(CAT_W, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] + R[C] (UTF-16 strings)")                  \
    X(SCHAR, ABC, OpWritesA | OpMayThrow, "R[A] := R[B][R[C]] (8-bit string, 1-based)")            \
    X(WCHAR, ABC, OpWritesA | OpMayThrow, "R[A] := R[B][R[C]] (UTF-16 string, 1-based)")           \
    X(SSETCH, ABC, OpMayThrow, "string at address R[A]: [R[B]] := R[C] (unique first)")            \
    X(WSETCH, ABC, OpMayThrow, "UTF-16 string at address R[A]: [R[B]] := R[C]")                    \
    X(CH2S, AB, OpWritesA | OpMayThrow, "R[A] := 8-bit string of the character R[B]")              \
    X(WCH2W, AB, OpWritesA | OpMayThrow, "R[A] := UTF-16 string of the character R[B]")            \
    X(S2W, AB, OpWritesA | OpMayThrow, "R[A] := UTF-16 string of the 8-bit string R[B]")           \
    X(W2S, AB, OpWritesA | OpMayThrow, "R[A] := 8-bit string of the UTF-16 string R[B]")           \
    X(CH2WCH, AB, OpWritesA, "R[A] := UTF-16 code of the 8-bit character R[B]")                    \
    X(WCH2CH, AB, OpWritesA, "R[A] := 8-bit code of the UTF-16 character R[B]")                    \
    /* sets: R[x] hold addresses of 32-byte sets */                                                \
    X(SET_INCL, AB, OpMayThrow, "set at R[A] := set + [R[B]]")                                     \
    X(SET_EXCL, AB, OpMayThrow, "set at R[A] := set - [R[B]]")                                     \
    X(SET_RANGE, ABC, 0, "set at R[A] := set + [R[B]..R[C]]")                                      \
    X(SET_IN, ABC, OpWritesA, "R[A] := R[B] in set at R[C]")                                       \
    X(SET_OP, ABC, OpExt1, "set at R[A] := set R[B] op set R[C] (op in ext: + - *)")               \
    X(SET_CMP, ABC, OpWritesA | OpExt1, "R[A] := set R[B] rel set R[C] (= <> <= >=)")              \
    /* variants and other runtime helpers */                                                       \
    X(RTCALL, ABC, OpWritesA | OpMayThrow | OpCalls | OpExtArgs,                                   \
      "R[A] := runtime helper B over the C argument registers that follow")                        \
    /* calls */                                                                                    \
    X(CALL, ABC, OpWritesA | OpMayThrow | OpCalls | OpExtArgs,                                     \
      "R[A] := script routine B (C argument registers follow)")                                    \
    X(CALLN, ABC, OpWritesA | OpMayThrow | OpCalls | OpExtArgs,                                    \
      "R[A] := native import B (C argument registers follow)")                                     \
    X(CALLP, ABC, OpWritesA | OpMayThrow | OpCalls | OpExtArgs,                                    \
      "R[A] := procedural value R[B] of the type in ext (C argument registers follow it)")         \
    X(CALLI, ABC, OpWritesA | OpMayThrow | OpCalls | OpExtArgs,                                    \
      "R[A] := slot of import B on the interface in the first of the C argument registers")        \
    X(RET, None, OpJumps, "return from the routine")                                               \
    /* exceptions */                                                                               \
    X(RAISE, A, OpMayThrow, "raise the exception object R[A]")                                     \
    X(RAISEK, ABx, OpMayThrow, "raise the engine error of kind A with text K-string Bx")           \
    X(RERAISE, None, OpMayThrow, "raise the exception being handled again")                        \
    X(EXCOBJ, A, OpWritesA, "R[A] := the object of the exception being handled (0: none)")         \
    X(ENDEXC, None, 0, "leave an except block: the handled exception is done")                     \
    X(ENDFIN, A, OpJumps | OpMayThrow,                                                             \
      "end of finally: R[A] = 0 go on, -1 raise the pending exception, else pc := R[A]")           \
    X(EXCMATCH, ABx, OpWritesA, "R[A] := current exception is of class Bx")                        \
    /* Currency: registers hold int64 counts of 1/10000; overflow raises EInvalidOp */             \
    X(ADD_C, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] + R[C] (Currency, checked)")               \
    X(SUB_C, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] - R[C] (Currency, checked)")               \
    X(MUL_C, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] * R[C] (Currency, ties to even)")          \
    X(DIV_C, ABC, OpWritesA | OpMayThrow, "R[A] := R[B] / R[C] (Currency, ties to even)")          \
    X(I2C, AB, OpWritesA | OpMayThrow, "R[A] := Currency of the integer R[B]")                     \
    X(F2C, AB, OpWritesA | OpMayThrow, "R[A] := Currency of the double R[B] (ties to even)")       \
    X(C2F, AB, OpWritesA, "R[A] := double of the Currency R[B]")                                   \
    /* pointers: (0x80000000 | pointee type id) << 32 | (global offset + 1); nil is 0 */           \
    X(PTR_MAKE, AB, OpWritesA | OpMayThrow | OpExt1,                                               \
      "R[A] := pointer to the global at address R[B], pointee type ext")                           \
    X(PTR_DEREF, AB, OpWritesA | OpMayThrow | OpExt1,                                              \
      "R[A] := address the pointer R[B] points to (nil, range and pointee type ext checked)")

enum class Op : uint16_t {
#define KS_OP_ENUM(name, fmt, props, doc) name,
    KS_OPCODES(KS_OP_ENUM)
#undef KS_OP_ENUM
        Count_
};

struct OpInfo {
    const char* name;
    OpFormat format;
    uint8_t props;
    const char* meaning;
};

inline constexpr OpInfo kOpInfo[] = {
#define KS_OP_INFO(name, fmt, props, doc) {#name, OpFormat::fmt, props, doc},
    KS_OPCODES(KS_OP_INFO)
#undef KS_OP_INFO
};
static_assert(sizeof(kOpInfo) / sizeof(kOpInfo[0]) == size_t(Op::Count_));

inline const OpInfo& opInfo(Op op) {
    return kOpInfo[size_t(op)];
}

struct Instr {
    Op op;
    uint16_t a;
    uint16_t b;
    uint16_t c;
    int32_t bx() const { return int32_t(uint32_t(b) | (uint32_t(c) << 16)); }
    int16_t sc() const { return int16_t(c); }
};
static_assert(sizeof(Instr) == 8);

inline Instr makeABC(Op op, unsigned a, unsigned b, unsigned c) {
    return Instr{op, uint16_t(a), uint16_t(b), uint16_t(c)};
}
inline Instr makeABx(Op op, unsigned a, int32_t bx) {
    return Instr{op, uint16_t(a), uint16_t(uint32_t(bx) & 0xFFFF), uint16_t(uint32_t(bx) >> 16)};
}
// An extension word carrying one signed 32-bit value (a jump offset) in b:c,
// or raw 64 bits.
inline Instr makeExt(int32_t v) {
    return makeABx(Op::NOP, 0, v);
}

// Number of extension words that follow an instruction.
// The first word of a call's argument registers (a call through a procedural
// value has its type's word first).
inline const Instr* argWords(const Instr* in) {
    return in + (in->op == Op::CALLP ? 2 : 1);
}

inline int extWords(const Instr& in) {
    const OpInfo& info = opInfo(in.op);
    if (info.props & OpExtArgs) return (in.c + 3) / 4 + (in.op == Op::CALLP ? 1 : 0);
    if (in.op == Op::JTAB) return in.b + 2;
    if (in.op == Op::IDX) return 3;
    if (info.props & OpExt2) return 2;
    if (info.props & OpExt1) return 1;
    return 0;
}

} // namespace pascal
