#pragma once
// A compiled program: routines with their code and debug positions, the
// constant pool, the import table (native routines, methods and properties
// resolved by name when an executor loads the program), and the global data
// layout. Immutable once built; executors share it.

#include "platform/pascal/opcodes.h"
#include "platform/pascal/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pascal {

// The frame data of one executor: the variables of every active call that
// live in memory (records, arrays, variables whose address is taken). The
// code generator refuses a routine whose own frame cannot fit.
constexpr size_t kMaxFrameData = size_t(16) << 20;

struct DebugPos {
    uint16_t module = 0;
    uint32_t row = 0;
    uint32_t col = 0;
};

// A managed value in frame or global data that is finalized when it dies.
struct ManagedSlot {
    int offset = 0;
    const Type* type = nullptr;
};

// Exception handler: code range [start, end) guarded, handler code at
// target (its body spans [target, bodyEnd)), finally blocks keep their
// pending action in register reg.
struct Handler {
    int start = 0, end = 0;
    int target = 0, bodyEnd = 0;
    bool isFinally = false;
    int reg = 0;
};

struct Function {
    std::string name;
    int module = 0;
    int level = 1; // static nesting level (0: the main body)
    // The enclosing routine of a nested one (level 2 and deeper), -1 for
    // others: the frame its static link reaches runs that routine.
    int parent = -1;
    std::vector<Instr> code;
    std::vector<DebugPos> pos; // one per instruction word
    int numRegs = 1;
    int numArgs = 0;    // argument slots after the result slot R[0]
    int numVarRegs = 1; // registers below this hold arguments and variables
    int frameSize = 0;  // bytes of frame data
    std::vector<std::pair<int, int>>
        frameRegs;            // (register, frame offset): R[reg] := frame + offset
    std::vector<int> refRegs; // registers released on exit
    // Counted registers other than the result whose address the code takes
    // (ADDR_R: a local string or array that a helper edits in place), each
    // with the one type it holds throughout; the result's is the result type.
    std::vector<std::pair<int, const Type*>> addressedRefs;
    std::vector<ManagedSlot> frameManaged; // frame data finalized on exit
    std::vector<int> addRefArgs;           // value parameters of counted types
    struct AggArg {
        int reg;
        int offset;
        const Type* type;
    };
    std::vector<AggArg> copyArgs; // record/array value parameters copied in
    struct MemArg {
        int reg;
        int offset;
        const Type* type;
    };
    std::vector<MemArg> spillArgs; // scalar parameters whose address is taken
    // What the caller puts in each argument slot (index 0: R[1]), from the
    // parameters: the verifier starts the routine from these and checks
    // every call site against them.
    enum class ArgKind : uint8_t { Plain, Ref, Addr }; // Ref: of `type`; Addr: var or aggregate
    struct ArgSlot {
        ArgKind kind;
        const Type* type; // nullptr: untyped var parameter
    };
    std::vector<ArgSlot> argSlots;
    RegKind resultKind = RegKind::Scalar;
    const Type* resultType = nullptr;
    std::vector<Handler> handlers;
    // Set by the code generator: entry needs no more than zeroed registers
    // and the arguments; exit needs nothing finalized.
    bool simpleEntry = false;
    bool simpleExit = false;
    // How RET hands the result over: 0 none, 1 plain bits, 2 counted reference
    // (records are written in place).
    uint8_t retMode = 0;
};

enum class ImportKind : uint8_t {
    Routine,
    Method,
    Constructor,
    PropRead,
    PropWrite,
    External,
    InterfaceSlot
};

struct Import {
    ImportKind kind = ImportKind::Routine;
    std::string name;      // run-time name: routine name, or "CLASS.MEMBER"
    std::string className; // declaring script class (methods, properties)
    std::string member;
    std::string text; // opaque import text (externals)
    const Signature* sig = nullptr;
    const Type* resultType = nullptr; // property reads: the property's type
    int slot = -1;                    // interface calls: the slot
};

struct Program {
    std::shared_ptr<TypeTable> types;
    std::vector<Function> funcs;
    std::vector<uint64_t> consts;
    std::vector<std::string> strings;     // 8-bit string constants
    std::vector<std::u16string> wstrings; // UTF-16 string constants
    std::vector<Import> imports;
    std::vector<std::string> modules;    // module names in debug positions
    std::vector<std::string> classNames; // classes named by is/as/on (index = operand)
    int globalsSize = 0;
    std::vector<ManagedSlot> globalManaged;
    std::vector<int> initFuncs;  // unit initialisations, then the main body
    std::vector<int> finalFuncs; // unit finalizations, in reverse order
    int mainFunc = -1;
    std::vector<std::pair<std::string, int>> hostVars; // host variables: name, global offset
};

} // namespace pascal
