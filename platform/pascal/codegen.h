#pragma once
// The code generator: one checked routine to one Function of typed register
// instructions. Variables live in registers unless their address escapes
// (var arguments, nested routines), aggregates in frame data; every
// instruction carries the position of the node it came from.

#include "platform/pascal/context.h"
#include "platform/pascal/runtime.h"

#include <map>
#include <memory>
#include <vector>

namespace pascal {

class CodeGen {
public:
    explicit CodeGen(Context& ctx);
    void genRoutine(Routine* r);

private:
    struct LVal {
        enum Kind { Reg, Mem } kind = Reg;
        int reg = -1;  // Reg: the register
        int base = -1; // Mem: register holding the base address
        int off = 0;
        const Type* type = nullptr;
    };
    struct Loop {
        std::vector<int> breaks;
        std::vector<int> continues;
        int finDepth;
    };
    struct Fin {
        int reg;
        std::vector<int> entries; // jumps to the finally body to patch
    };

    // emission
    int emit(Instr in);
    int emitJump(Op op, int a = 0);       // sBx form, returns index to patch
    int emitCmpJump(Op op, int a, int b); // fused, returns index of the ext word
    void patchHere(int at);
    void patchTo(int at, int target);
    int here() const { return int(f_->code.size()); }
    void setPos(Node* n);
    int constBits(uint64_t bits);
    int addString(const std::string& s);
    int addWString(const std::u16string& s);

    // registers
    int newReg(RegKind k, const Type* t = nullptr);
    int scalarTemp() { return tempFor(nullptr); }
    int tempFor(const Type* t);
    int frameAlloc(const Type* t);
    void releaseTemps(size_t mark);
    RegKind kindOf(const Type* t) const { return t ? t->regKind() : RegKind::Scalar; }

    // statements
    void stmt(Node* s);
    void stmtAssign(Node* s);
    bool appendInPlace(Node* lhs, Node* rhs);
    void stmtFor(Node* s);
    void stmtCase(Node* s);
    void stmtTry(Node* s);
    void stmtWith(Node* s);
    void jumpOut(std::vector<int>& patches, int targetFinDepth);
    void exitRoutine();

    // expressions
    int gen(Node* e, int want = -1);
    int genConst(Node* e, int want);
    int genBinary(Node* e, int want);
    int genUnary(Node* e, int want);
    int genConvert(Node* e, int want);
    int genBorrowed(Node* e);
    int arrayAddress(Node* e);
    int genCall(Node* e, int want);
    int genIntrinsic(Node* e, int want);
    int genSet(Node* e, int want);
    int genArrayCons(Node* e, int want);
    // A static array's elements as a dynamic-array copy (CV::ArrayAsOpen):
    // the copy in a counted register; its address and first position in
    // `addr` and `first` (for the write-back after a var call).
    int arrayAsOpen(Node* e, int& addr, int& first);
    void genCond(Node* e, bool jumpIf, std::vector<int>& jumps);
    int rt(RtHelper h, int dest, std::initializer_list<int> args);
    int loadInt(int64_t v);
    int constReg(uint64_t bits, bool isFloat);
    std::map<std::pair<uint64_t, bool>, int> constRegs_;
    std::map<int, int> globalRegs_; // global offset -> register holding its address

    // locations
    LVal lval(Node* e);
    int addrOf(const LVal& lv);
    void noteAddressedRef(const LVal& lv);
    int load(const LVal& lv, int want);
    void store(const LVal& lv, int value);
    LVal varLoc(Symbol* s);
    int moveTo(int src, int want, const Type* t);
    static Op loadOpFor(const Type* t);
    static Op storeOpFor(const Type* t);

    // Globals held in registers through a loop (codegen_globals.cpp). In a
    // loop of globals the values live in registers of the frame; memory is
    // brought up to date before every call out of the loop (and the
    // registers reloaded after it), when the loop ends or is left, and on an
    // exception raised in the loop outside a call (an implicit finally).
    struct HeldGlobal {
        Symbol* sym;
        int reg;  // the register holding the value
        int base; // the register holding the global's address
    };
    struct Region {
        std::vector<HeldGlobal> vars;
        std::vector<int> calls; // call instructions: memory is up to date there
        int start = 0;
        int finReg = -1;
        int extLeft = 0;     // extension words of the last instruction still to come
        int reloadSkip = -1; // the register a call writes (not reloaded)
        bool reloadPending = false;
        bool internal = false; // emitting the region's own loads and stores
    };
    bool openRegion(Node* loop);
    void closeRegion();
    void spillHeld();
    void reloadHeld(int skip);
    int heldReg(const Symbol* s) const;
    bool isHeldReg(int r) const;
    bool statementCalls(Node* s) const;
    bool anythingCalls(Node* s) const;
    int pushInstr(Instr in);
    std::unique_ptr<Region> region_;
    bool stmtCalls_ = false; // inside a region: the statement being compiled calls out

    Context& ctx_;
    Program& prog_;
    Function* f_ = nullptr;
    Routine* r_ = nullptr;
    DebugPos pos_;
    std::vector<int> freeScalar_, freeRef_;
    std::map<int, std::vector<int>> freeAgg_; // by type id
    struct Temp {
        int reg;
        RegKind kind;
        int typeId;
    };
    std::vector<Temp> temps_;
    std::vector<Loop> loops_;
    std::vector<Fin> fins_;
    std::vector<int> exitJumps_;
    std::vector<int> resumePoints_; // LOADIs of finally resume places (absolute)
    std::vector<int> regKinds_;
    int resultMemReg_ = -1; // register holding the address of an address-taken result
    // Above 0 while an element address is taken that outlives its expression
    // (a var argument, a with record): dynamic arrays on the way are held by
    // a counted reference, so code that runs meanwhile cannot free them.
    int holdArrays_ = 0;
};

} // namespace pascal
