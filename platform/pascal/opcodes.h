#pragma once
// The instruction set of the script VM, declared once. Each entry of the
// X-macro list below gives an opcode's format, what each of its operand
// fields holds (Opd), the shape of the extension words that follow it (Ext),
// its properties and its meaning. The list expands into the opcode enum, the
// table every user asks (the structure checks of compiled files, the kind
// verifier, the lister, extWords) and the VM's dispatch table, so an opcode
// cannot be half-described: an entry needs every column, and a static_assert
// holds each entry to its format.
//
// Layout of one instruction word (8 bytes):
//
//   | op:16 | a:16 | b:16 | c:16 |        formats ABC, AB, A
//   | op:16 | a:16 |      bx:32    |       formats ABx (unsigned), AsBx (signed), sBx
//
// R[x] is register x of the current frame: an 8-byte slot holding an integer
// (sign- or zero-extended to 64 bits), a double, or a pointer. K[x] is a
// constant of the program's pool. G is the base of the global data block.
// Extension words ("ext") follow an instruction: jump offsets, argument
// lists, element sizes, types; the VM reads them and steps over them.
// Every taken jump that does not go forward checks the host's stop request.

#include <cstddef>
#include <cstdint>

namespace pascal {

// Operand formats, as the lister prints them.
enum class OpFormat : uint8_t { None, A, AB, ABC, ABx, AsBx, sBx };

// What an operand field holds. Every user of an operand (the structure
// checks of compiled files, the kind verifier, the lister) asks this, so an
// opcode is described once, here, and a new kind cannot go unchecked: the
// switches over it are complete and the table of kinds is sized by it.
enum class Opd : uint8_t {
    _,         // unused
    Reg,       // a register the instruction reads
    Out,       // a register it writes (a call's result; an aggregate result
               // goes to the place the register holds)
    InOut,     // a register it reads and writes
    Imm,       // an immediate value (sC, sBx)
    Jump,      // sBx: a jump offset from this instruction
    Const,     // Bx: a constant of the pool (K)
    Str,       // Bx: an 8-bit string constant
    WStr,      // Bx: a UTF-16 string constant
    Global,    // Bx: a byte offset into the global data
    FrameData, // Bx: a byte offset into the routine's frame data
    ClassName, // Bx: an entry of the class-name table
    Func,      // a routine of the program
    Import,    // an entry of the import table
    Helper,    // a runtime helper
    Type,      // a type of the type table
    OrdKind,   // an ordinal kind (Ord)
    ErrKind,   // an engine error kind (TIFException)
    Count,     // a count: the entries of a case table, a call's arguments
    Up,        // static links up to an enclosing routine (LD_UP)
    UpReg,     // a register of that enclosing routine (LD_UP)
    Count_
};

// The extension words that follow an instruction, by their shape.
enum class Ext : uint8_t {
    None,
    Jump,     // +1: a jump offset from this instruction
    Type,     // +1: a type of the type table (a pointee type)
    Size,     // +1: an element size in bytes
    SetOp,    // +1: the set operation: 0 +, 1 -, 2 *
    SetRel,   // +1: the set relation: 0 =, 1 <>, 2 <=, 3 >=
    Bounds,   // +3: low bound, element count, element size
    Cases,    // +B+2: the low value, B jump offsets, the default's offset
    Args,     // +ceil(C/4): C argument registers, four to a word
    TypeArgs, // +1+ceil(C/4): a procedural type, then the argument registers
    Count_
};

// Opcode properties (bit set).
enum OpProp : uint8_t {
    OpMayThrow = 1, // may raise a script error (division, ranges, nil)
    OpCalls = 2,    // calls script or native code
    OpEnds = 4,     // control never goes on to the next instruction
};

// X(name, format, A, B, C, extension words, properties, meaning)
// (for the formats ABx, AsBx and sBx the B column describes Bx)
#define KS_OPCODES(X)                                                                              \
    X(NOP, None, _, _, _, None, 0, "nothing")                                                      \
    X(MOV, AB, Out, Reg, _, None, 0, "R[A] := R[B] (plain bits)")                                  \
    X(MOVR, AB, Out, Reg, _, None, 0, "R[A] := R[B] (counted reference: add ref, release old)")    \
    X(LOADI, AsBx, Out, Imm, _, None, 0, "R[A] := sBx")                                            \
    X(LOADK, ABx, Out, Const, _, None, 0, "R[A] := K[Bx] (8-byte bits)")                           \
    X(LOADSTR, ABx, Out, Str, _, None, 0, "R[A] := string constant Bx (release old)")              \
    X(LOADWSTR, ABx, Out, WStr, _, None, 0, "R[A] := UTF-16 string constant Bx (release old)")     \
    X(ADDR_K, ABx, Out, Const, _, None, 0, "R[A] := address of constant K[Bx] (sets, read only)")  \
    X(CLEARR, A, Out, _, _, None, 0, "release R[A], R[A] := nil")                                  \
    /* integer (Integer: 32-bit wrapping) */                                                       \
    X(ADD_I, ABC, Out, Reg, Reg, None, 0, "R[A] := int32(R[B] + R[C])")                            \
    X(SUB_I, ABC, Out, Reg, Reg, None, 0, "R[A] := int32(R[B] - R[C])")                            \
    X(MUL_I, ABC, Out, Reg, Reg, None, 0, "R[A] := int32(R[B] * R[C])")                            \
    X(DIV_I, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] div R[C]")                        \
    X(MOD_I, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] mod R[C]")                        \
    X(ADDK_I, ABC, Out, Reg, Imm, None, 0, "R[A] := int32(R[B] + sC)")                             \
    X(NEG_I, AB, Out, Reg, _, None, 0, "R[A] := int32(-R[B])")                                     \
    X(AND_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] and R[C]")                                 \
    X(OR_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] or R[C]")                                   \
    X(XOR_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] xor R[C]")                                 \
    X(NOT_I, AB, Out, Reg, _, None, 0, "R[A] := int32(not R[B])")                                  \
    X(SHL_I, ABC, Out, Reg, Reg, None, 0, "R[A] := int32(R[B] shl (R[C] and 31))")                 \
    X(SHR_I, ABC, Out, Reg, Reg, None, 0, "R[A] := uint32(R[B]) shr (R[C] and 31)")                \
    /* Int64 */                                                                                    \
    X(ADD_L, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] + R[C] (64-bit)")                          \
    X(SUB_L, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] - R[C] (64-bit)")                          \
    X(MUL_L, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] * R[C] (64-bit)")                          \
    X(DIV_L, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] div R[C] (64-bit)")               \
    X(MOD_L, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] mod R[C] (64-bit)")               \
    X(NEG_L, AB, Out, Reg, _, None, 0, "R[A] := -R[B] (64-bit)")                                   \
    X(NOT_L, AB, Out, Reg, _, None, 0, "R[A] := not R[B] (64-bit)")                                \
    X(SHL_L, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] shl (R[C] and 63)")                        \
    X(SHR_L, ABC, Out, Reg, Reg, None, 0, "R[A] := uint64(R[B]) shr (R[C] and 63)")                \
    X(NARROW, ABC, Out, Reg, OrdKind, None, 0, "R[A] := R[B] cut to ordinal kind C (wraps)")       \
    X(NOT_B, AB, Out, Reg, _, None, 0, "R[A] := R[B] = 0")                                         \
    /* floating point (registers hold doubles) */                                                  \
    X(ADD_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] + R[C]")                                   \
    X(SUB_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] - R[C]")                                   \
    X(MUL_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] * R[C]")                                   \
    X(DIV_F, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] / R[C]")                          \
    X(NEG_F, AB, Out, Reg, _, None, 0, "R[A] := -R[B]")                                            \
    X(I2F, AB, Out, Reg, _, None, 0, "R[A] := double(R[B])")                                       \
    X(TOSINGLE, AB, Out, Reg, _, None, 0, "R[A] := double(float(R[B]))")                           \
    X(TRUNC_F, AB, Out, Reg, _, None, OpMayThrow, "R[A] := trunc(R[B])")                           \
    X(ROUND_F, AB, Out, Reg, _, None, OpMayThrow, "R[A] := round(R[B]) (half away from zero)")     \
    /* comparisons into Booleans */                                                                \
    X(EQ_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] = R[C] (integers)")                         \
    X(NE_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] <> R[C]")                                   \
    X(LT_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] < R[C]")                                    \
    X(LE_I, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] <= R[C]")                                   \
    X(LT_U, ABC, Out, Reg, Reg, None, 0, "R[A] := uint64(R[B]) < uint64(R[C])")                    \
    X(LE_U, ABC, Out, Reg, Reg, None, 0, "R[A] := uint64(R[B]) <= uint64(R[C])")                   \
    X(EQ_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] = R[C] (doubles)")                          \
    X(NE_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] <> R[C] (doubles)")                         \
    X(LT_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] < R[C] (doubles)")                          \
    X(LE_F, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] <= R[C] (doubles)")                         \
    X(CMP_S, ABC, Out, Reg, Reg, None, 0, "R[A] := compare(R[B], R[C]) as -1/0/1 (8-bit strings)") \
    X(CMP_W, ABC, Out, Reg, Reg, None, 0,                                                          \
      "R[A] := compare(R[B], R[C]) as -1/0/1 (UTF-16 strings)")                                    \
    X(EQ_S, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] = R[C] (8-bit strings)")                    \
    X(EQ_W, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] = R[C] (UTF-16 strings)")                   \
    /* jumps: fused compare-and-branch take the offset from one extension word */                  \
    X(JMP, sBx, _, Jump, _, None, OpEnds, "pc += sBx")                                             \
    X(JT, AsBx, Reg, Jump, _, None, 0, "if R[A] <> 0 then pc += sBx")                              \
    X(JF, AsBx, Reg, Jump, _, None, 0, "if R[A] = 0 then pc += sBx")                               \
    X(JEQ_I, AB, Reg, Reg, _, Jump, 0, "if R[A] = R[B] then pc += ext")                            \
    X(JNE_I, AB, Reg, Reg, _, Jump, 0, "if R[A] <> R[B] then pc += ext")                           \
    X(JLT_I, AB, Reg, Reg, _, Jump, 0, "if R[A] < R[B] then pc += ext")                            \
    X(JLE_I, AB, Reg, Reg, _, Jump, 0, "if R[A] <= R[B] then pc += ext")                           \
    X(JLT_F, AB, Reg, Reg, _, Jump, 0, "if R[A] < R[B] then pc += ext (doubles)")                  \
    X(JLE_F, AB, Reg, Reg, _, Jump, 0, "if R[A] <= R[B] then pc += ext (doubles)")                 \
    X(FORUP, AB, InOut, Reg, _, Jump, 0, "if R[A] < R[B] then (R[A] += 1; pc += ext)")             \
    X(FORDOWN, AB, InOut, Reg, _, Jump, 0, "if R[A] > R[B] then (R[A] -= 1; pc += ext)")           \
    X(JTAB, AB, Reg, Count, _, Cases, OpEnds,                                                      \
      "case table: B entries; ext: low, then B offsets and the default")                           \
    /* memory: R[B] holds an address; C is a signed byte offset */                                 \
    X(LD_I8, ABC, Out, Reg, Imm, None, 0, "R[A] := int8 at R[B] + sC")                             \
    X(LD_U8, ABC, Out, Reg, Imm, None, 0, "R[A] := uint8 at R[B] + sC")                            \
    X(LD_I16, ABC, Out, Reg, Imm, None, 0, "R[A] := int16 at R[B] + sC")                           \
    X(LD_U16, ABC, Out, Reg, Imm, None, 0, "R[A] := uint16 at R[B] + sC")                          \
    X(LD_I32, ABC, Out, Reg, Imm, None, 0, "R[A] := int32 at R[B] + sC")                           \
    X(LD_U32, ABC, Out, Reg, Imm, None, 0, "R[A] := uint32 at R[B] + sC")                          \
    X(LD_64, ABC, Out, Reg, Imm, None, 0, "R[A] := 64 bits at R[B] + sC")                          \
    X(LD_F32, ABC, Out, Reg, Imm, None, 0, "R[A] := double(float at R[B] + sC)")                   \
    X(LD_CUR, ABC, Out, Reg, Imm, None, 0, "R[A] := currency at R[B] + sC as double")              \
    X(LD_R, ABC, Out, Reg, Imm, None, 0,                                                           \
      "R[A] := counted reference at R[B] + sC (add ref, release old)")                             \
    X(ST_8, ABC, Reg, Reg, Imm, None, 0, "uint8 at R[A] + sC := R[B]")                             \
    X(ST_16, ABC, Reg, Reg, Imm, None, 0, "uint16 at R[A] + sC := R[B]")                           \
    X(ST_32, ABC, Reg, Reg, Imm, None, 0, "uint32 at R[A] + sC := R[B]")                           \
    X(ST_64, ABC, Reg, Reg, Imm, None, 0, "64 bits at R[A] + sC := R[B]")                          \
    X(ST_F32, ABC, Reg, Reg, Imm, None, 0, "float at R[A] + sC := R[B]")                           \
    X(ST_CUR, ABC, Reg, Reg, Imm, None, 0, "currency at R[A] + sC := round(R[B] * 10000)")         \
    X(ST_R, ABC, Reg, Reg, Imm, None, 0,                                                           \
      "counted reference at R[A] + sC := R[B] (add ref, release old)")                             \
    X(TAKE_R, ABC, Out, Reg, Imm, None, 0,                                                         \
      "R[A] := counted reference at R[B] + sC, which becomes nil (moved)")                         \
    X(PUT_R, ABC, Reg, InOut, Imm, None, 0,                                                        \
      "counted reference at R[A] + sC := R[B] (moved; release old); R[B] := nil")                  \
    X(ADDR_G, ABx, Out, Global, _, None, 0, "R[A] := G + Bx")                                      \
    X(ADDR_R, AB, Out, Reg, _, None, 0, "R[A] := address of R[B]")                                 \
    X(LD_UP, ABC, Out, Up, UpReg, None, 0,                                                         \
      "R[A] := R[C] of the frame B static links up (a variable's address)")                        \
    X(ADDR_FR, ABx, Out, FrameData, _, None, 0, "R[A] := frame data + Bx")                         \
    X(ADDK_P, AsBx, InOut, Imm, _, None, 0, "R[A] := R[A] + sBx")                                  \
    X(IDX, ABC, Out, Reg, Reg, Bounds, OpMayThrow,                                                 \
      "R[A] := R[B] + (R[C] - lo) * size; ext words: lo, count, size (static array, checked)")     \
    X(DYNIDX, ABC, Out, Reg, Reg, Size, OpMayThrow,                                                \
      "R[A] := address of element R[C] of dynamic array R[B] (ext = size, checked)")               \
    X(DYNLD_I32, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := int32 element R[C] of array R[B]") \
    X(DYNST_I32, ABC, Reg, Reg, Reg, None, OpMayThrow, "int32 element R[B] of array R[A] := R[C]") \
    X(DYNLDV_I32, ABC, Out, Reg, Reg, None, OpMayThrow,                                            \
      "R[A] := int32 element R[C] of the array at address R[B]")                                   \
    X(DYNSTV_I32, ABC, Reg, Reg, Reg, None, OpMayThrow,                                            \
      "int32 element R[B] of the array at address R[A] := R[C]")                                   \
    X(DYNLD_F64, ABC, Out, Reg, Reg, None, OpMayThrow,                                             \
      "R[A] := double element R[C] of array R[B]")                                                 \
    X(DYNST_F64, ABC, Reg, Reg, Reg, None, OpMayThrow,                                             \
      "double element R[B] of array R[A] := R[C]")                                                 \
    X(UNIQUE, A, Reg, _, _, None, OpMayThrow,                                                      \
      "make the counted array or string at address R[A] unique")                                   \
    X(NILCHK, A, Reg, _, _, None, OpMayThrow, "raise a nil dereference when R[A] = 0")             \
    /* aggregates: records, static arrays, sets, variants, method pointers (type info K) */        \
    X(COPY, ABC, Reg, Reg, Type, None, OpMayThrow,                                                 \
      "copy value of type info C from R[B] to R[A] (managed aware)")                               \
    X(CLEAR, AB, Reg, Type, _, None, 0, "finalize and zero the value of type info B at R[A]")      \
    /* strings */                                                                                  \
    X(LEN_R, AB, Out, Reg, _, None, 0, "R[A] := length of the string or array R[B]")               \
    X(CAT_S, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] + R[C] (8-bit strings)")          \
    X(CAT_W, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] + R[C] (UTF-16 strings)")         \
    X(SCHAR, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B][R[C]] (8-bit string, 1-based)")   \
    X(WCHAR, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B][R[C]] (UTF-16 string, 1-based)")  \
    X(SSETCH, ABC, Reg, Reg, Reg, None, OpMayThrow,                                                \
      "string at address R[A]: [R[B]] := R[C] (unique first)")                                     \
    X(WSETCH, ABC, Reg, Reg, Reg, None, OpMayThrow,                                                \
      "UTF-16 string at address R[A]: [R[B]] := R[C]")                                             \
    X(CH2S, AB, Out, Reg, _, None, OpMayThrow, "R[A] := 8-bit string of the character R[B]")       \
    X(WCH2W, AB, Out, Reg, _, None, OpMayThrow, "R[A] := UTF-16 string of the character R[B]")     \
    X(S2W, AB, Out, Reg, _, None, OpMayThrow, "R[A] := UTF-16 string of the 8-bit string R[B]")    \
    X(W2S, AB, Out, Reg, _, None, OpMayThrow, "R[A] := 8-bit string of the UTF-16 string R[B]")    \
    X(CH2WCH, AB, Out, Reg, _, None, 0, "R[A] := UTF-16 code of the 8-bit character R[B]")         \
    X(WCH2CH, AB, Out, Reg, _, None, 0, "R[A] := 8-bit code of the UTF-16 character R[B]")         \
    /* sets: R[x] hold addresses of 32-byte sets */                                                \
    X(SET_INCL, AB, Reg, Reg, _, None, OpMayThrow, "set at R[A] := set + [R[B]]")                  \
    X(SET_EXCL, AB, Reg, Reg, _, None, OpMayThrow, "set at R[A] := set - [R[B]]")                  \
    X(SET_RANGE, ABC, Reg, Reg, Reg, None, 0, "set at R[A] := set + [R[B]..R[C]]")                 \
    X(SET_IN, ABC, Out, Reg, Reg, None, 0, "R[A] := R[B] in set at R[C]")                          \
    X(SET_OP, ABC, Reg, Reg, Reg, SetOp, 0,                                                        \
      "set at R[A] := set R[B] op set R[C] (op in ext: + - *)")                                    \
    X(SET_CMP, ABC, Out, Reg, Reg, SetRel, 0, "R[A] := set R[B] rel set R[C] (= <> <= >=)")        \
    /* variants and other runtime helpers */                                                       \
    X(RTCALL, ABC, Out, Helper, Count, Args, OpMayThrow | OpCalls,                                 \
      "R[A] := runtime helper B over the C argument registers that follow")                        \
    /* calls */                                                                                    \
    X(CALL, ABC, Out, Func, Count, Args, OpMayThrow | OpCalls,                                     \
      "R[A] := script routine B (C argument registers follow)")                                    \
    X(CALLN, ABC, Out, Import, Count, Args, OpMayThrow | OpCalls,                                  \
      "R[A] := native import B (C argument registers follow)")                                     \
    X(CALLP, ABC, Out, Reg, Count, TypeArgs, OpMayThrow | OpCalls,                                 \
      "R[A] := procedural value R[B] of the type in ext (C argument registers follow it)")         \
    X(CALLI, ABC, Out, Import, Count, Args, OpMayThrow | OpCalls,                                  \
      "R[A] := slot of import B on the interface in the first of the C argument registers")        \
    X(RET, None, _, _, _, None, OpEnds, "return from the routine")                                 \
    /* exceptions */                                                                               \
    X(RAISE, A, Reg, _, _, None, OpMayThrow | OpEnds, "raise the exception object R[A]")           \
    X(RAISEK, ABx, ErrKind, Str, _, None, OpMayThrow | OpEnds,                                     \
      "raise the engine error of kind A with text K-string Bx")                                    \
    X(RERAISE, None, _, _, _, None, OpMayThrow | OpEnds,                                           \
      "raise the exception being handled again")                                                   \
    X(EXCOBJ, A, Out, _, _, None, 0,                                                               \
      "R[A] := the object of the exception being handled (0: none)")                               \
    X(ENDEXC, None, _, _, _, None, 0, "leave an except block: the handled exception is done")      \
    X(ENDFIN, A, Reg, _, _, None, OpMayThrow,                                                      \
      "end of finally: R[A] = 0 go on, -1 raise the pending exception, else pc := R[A]")           \
    X(EXCMATCH, ABx, Out, ClassName, _, None, 0, "R[A] := current exception is of class Bx")       \
    /* Currency: registers hold int64 counts of 1/10000; overflow raises EInvalidOp */             \
    X(ADD_C, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] + R[C] (Currency, checked)")      \
    X(SUB_C, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] - R[C] (Currency, checked)")      \
    X(MUL_C, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] * R[C] (Currency, ties to even)") \
    X(DIV_C, ABC, Out, Reg, Reg, None, OpMayThrow, "R[A] := R[B] / R[C] (Currency, ties to even)") \
    X(I2C, AB, Out, Reg, _, None, OpMayThrow, "R[A] := Currency of the integer R[B]")              \
    X(F2C, AB, Out, Reg, _, None, OpMayThrow,                                                      \
      "R[A] := Currency of the double R[B] (ties to even)")                                        \
    X(C2F, AB, Out, Reg, _, None, 0, "R[A] := double of the Currency R[B]")                        \
    /* pointers: (0x80000000 | pointee type id) << 32 | (global offset + 1); nil is 0 */           \
    X(PTR_MAKE, AB, Out, Reg, _, Type, OpMayThrow,                                                 \
      "R[A] := pointer to the global at address R[B], pointee type ext")                           \
    X(PTR_DEREF, AB, Out, Reg, _, Type, OpMayThrow,                                                \
      "R[A] := address the pointer R[B] points to (nil, range and pointee type ext checked)")

enum class Op : uint16_t {
#define KS_OP_ENUM(name, fmt, a, b, c, ext, props, doc) name,
    KS_OPCODES(KS_OP_ENUM)
#undef KS_OP_ENUM
        Count_
};

struct OpInfo {
    const char* name;
    OpFormat format;
    Opd a, b, c; // for ABx, AsBx and sBx: b describes Bx, c is unused
    Ext ext;
    uint8_t props;
    const char* meaning;
};

inline constexpr OpInfo kOpInfo[] = {
#define KS_OP_INFO(name, fmt, a, b, c, ext, props, doc)                                            \
    {#name, OpFormat::fmt, Opd::a, Opd::b, Opd::c, Ext::ext, props, doc},
    KS_OPCODES(KS_OP_INFO)
#undef KS_OP_INFO
};
static_assert(sizeof(kOpInfo) / sizeof(kOpInfo[0]) == size_t(Op::Count_));

inline constexpr const OpInfo& opInfo(Op op) {
    return kOpInfo[size_t(op)];
}

constexpr bool isRegister(Opd k) {
    return k == Opd::Reg || k == Opd::Out || k == Opd::InOut;
}
constexpr bool isWritten(Opd k) {
    return k == Opd::Out || k == Opd::InOut;
}
// Kinds only the 32-bit Bx field can hold.
constexpr bool isBxOnly(Opd k) {
    return k == Opd::Jump || k == Opd::Const || k == Opd::Str || k == Opd::WStr ||
           k == Opd::Global || k == Opd::FrameData || k == Opd::ClassName;
}
// Whether the instruction writes R[A].
constexpr bool writesA(Op op) {
    return isWritten(opInfo(op).a);
}

// An entry agrees with its format: fields the format has no room for are
// unused, Bx holds what Bx can hold, counts go with the words they count.
constexpr bool wellFormed(const OpInfo& i) {
    const bool bx =
        i.format == OpFormat::ABx || i.format == OpFormat::AsBx || i.format == OpFormat::sBx;
    if (i.format == OpFormat::None && (i.a != Opd::_ || i.b != Opd::_)) return false;
    if ((i.format == OpFormat::None || i.format == OpFormat::A) && i.b != Opd::_) return false;
    if (i.format != OpFormat::ABC && i.c != Opd::_) return false;
    if (i.format == OpFormat::sBx && (i.a != Opd::_ || i.b != Opd::Jump)) return false;
    if (i.format == OpFormat::AsBx && i.b != Opd::Imm && i.b != Opd::Jump) return false;
    if (i.format == OpFormat::ABx && (!isBxOnly(i.b) || i.b == Opd::Jump)) return false;
    if (!bx && (isBxOnly(i.a) || isBxOnly(i.b) || isBxOnly(i.c))) return false;
    if (i.a == Opd::Count || i.a == Opd::Up || i.a == Opd::UpReg) return false;
    if ((i.b == Opd::Up) != (i.c == Opd::UpReg)) return false;
    if ((i.ext == Ext::Cases) != (i.b == Opd::Count)) return false;
    if ((i.ext == Ext::Args || i.ext == Ext::TypeArgs) != (i.c == Opd::Count)) return false;
    if (((i.props & OpCalls) != 0) != (i.c == Opd::Count)) return false;
    return i.meaning && i.meaning[0];
}
constexpr bool allWellFormed() {
    for (const OpInfo& i : kOpInfo)
        if (!wellFormed(i)) return false;
    return true;
}
static_assert(allWellFormed(), "an opcode's operands do not fit its format");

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

// The first word of a call's argument registers.
inline const Instr* argWords(const Instr* in) {
    return in + (opInfo(in->op).ext == Ext::TypeArgs ? 2 : 1);
}

// The number of extension words that follow an instruction.
constexpr int extWords(const Instr& in) {
    switch (opInfo(in.op).ext) {
    case Ext::None:
        return 0;
    case Ext::Jump:
    case Ext::Type:
    case Ext::Size:
    case Ext::SetOp:
    case Ext::SetRel:
        return 1;
    case Ext::Bounds:
        return 3;
    case Ext::Cases:
        return in.b + 2;
    case Ext::Args:
        return (in.c + 3) / 4;
    case Ext::TypeArgs:
        return 1 + (in.c + 3) / 4;
    case Ext::Count_:
        break;
    }
    return 0;
}

// Calls f(offset) for every jump offset the instruction at in holds (in
// its Bx field or its extension words), relative to the instruction.
template <class F> void forEachJump(const Instr* in, F f) {
    const OpInfo& info = opInfo(in->op);
    if (info.b == Opd::Jump) f(in->bx());
    if (info.ext == Ext::Jump) f(in[1].bx());
    if (info.ext == Ext::Cases)
        for (unsigned k = 0; k <= in->b; ++k)
            f(in[2 + k].bx());
}

// Argument register k of a call (argWords: the first word).
inline unsigned argReg(const Instr* words, int k) {
    const Instr& w = words[k / 4];
    switch (k % 4) {
    case 0:
        return unsigned(uint16_t(w.op));
    case 1:
        return w.a;
    case 2:
        return w.b;
    default:
        return w.c;
    }
}

} // namespace pascal
