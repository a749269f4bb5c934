#include "platform/pascal/lister.h"

#include "platform/pascal/runtime.h"

#include <cstdio>

namespace pascal {

std::string listFunction(const Program& p, int index) {
    const Function& f = p.funcs[size_t(index)];
    std::string out;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "function %d %s (level %d, %d registers, %d arguments, %d bytes of frame data)\n",
                  index, f.name.c_str(), f.level, f.numRegs, f.numArgs, f.frameSize);
    out += buf;
    for (size_t pc = 0; pc < f.code.size();) {
        const Instr& in = f.code[pc];
        const OpInfo& info = opInfo(in.op);
        switch (info.format) {
        case OpFormat::None:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s", pc, info.name);
            break;
        case OpFormat::A:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %u", pc, info.name, in.a);
            break;
        case OpFormat::AB:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %u %u", pc, info.name, in.a, in.b);
            break;
        case OpFormat::ABC:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %u %u %d", pc, info.name, in.a, in.b,
                          int(in.sc()));
            break;
        case OpFormat::ABx:
        case OpFormat::AsBx:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %u %d", pc, info.name, in.a, in.bx());
            break;
        case OpFormat::sBx:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %d -> %d", pc, info.name, in.bx(),
                          int(pc) + in.bx());
            break;
        }
        out += buf;
        if (in.op == Op::RTCALL && in.b < RtCount_)
            out += std::string("  ; ") + kRtHelpers[in.b].name;
        if ((in.op == Op::CALL) && in.b < p.funcs.size()) out += "  ; " + p.funcs[in.b].name;
        if (in.op == Op::CALLN && in.b < p.imports.size()) out += "  ; " + p.imports[in.b].name;
        if ((info.props & OpJumps) && (info.props & OpExt1) && pc + 1 < f.code.size())
            out += "  -> " + std::to_string(int(pc) + f.code[pc + 1].bx());
        int ext = extWords(in);
        if (info.props & OpExtArgs) {
            out += "  args";
            for (int k = 0; k < in.c; ++k) {
                const Instr& w = f.code[pc + 1 + size_t(k / 4)];
                unsigned r = k % 4 == 0   ? unsigned(uint16_t(w.op))
                             : k % 4 == 1 ? w.a
                             : k % 4 == 2 ? w.b
                                          : w.c;
                out += " " + std::to_string(r);
            }
        }
        const DebugPos& dp = f.pos[pc];
        std::snprintf(buf, sizeof buf, "  [%u:%u]\n", dp.row, dp.col);
        out += buf;
        pc += 1 + size_t(ext);
    }
    for (const Handler& h : f.handlers) {
        std::snprintf(buf, sizeof buf, "  handler %s [%d, %d) -> %d..%d reg %d\n",
                      h.isFinally ? "finally" : "except", h.start, h.end, h.target, h.bodyEnd,
                      h.reg);
        out += buf;
    }
    return out;
}

std::string listProgram(const Program& p) {
    std::string out;
    for (size_t i = 0; i < p.funcs.size(); ++i)
        out += listFunction(p, int(i));
    return out;
}

} // namespace pascal
