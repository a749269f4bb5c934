/*
 * Renders a compiled Program as text. listProgram writes the tables in a fixed order (modules,
 * imports, constants, strings, classes, globals with host variables, run order), then calls
 * listFunction for each routine that has code. listFunction prints the frame layout, then walks
 * the code, using opInfo to choose the operand format and skipping each instruction's extension
 * words so they are not decoded as instructions. The helpers in the anonymous namespace turn
 * operand values into names, and out-of-range indices give empty text or "?" so a damaged program
 * can still be listed.
 */
#include "platform/pascal/lister.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/runtime.h"
#include "platform/rtl/codepage.h"

#include <cstdio>
#include <cstring>

namespace pascal {

namespace {

// A string constant as a Pascal literal (control characters as #N).
std::string quotedText(std::string_view s) {
    std::string out;
    // open tracks whether a quote is open, so printable bytes share one pair of quotes and each
    // control byte closes the run; for example "a", tab, "b" gives 'a'#9'b'.
    bool open = false;
    for (unsigned char c : s) {
        if (c < 32) {
            if (open) out += '\'';
            open = false;
            out += '#' + std::to_string(c);
            continue;
        }
        if (!open) out += '\'';
        open = true;
        // A quote inside the text is doubled, so "It's" prints as 'It''s'.
        if (c == '\'') out += '\'';
        out += char(c);
    }
    if (open) out += '\'';
    // An empty input adds nothing and prints as ''; bytes 127 and above are copied as they are.
    return out.empty() ? "''" : out;
}

// Constants are raw 8-byte words: shown as an integer and as a double.
std::string constText(uint64_t bits) {
    // memcpy reads the same bits as a double without breaking aliasing rules; the bits of 1.0
    // (0x3FF0000000000000) print as "4607182418800017408 (1)", and a word with its top bit set
    // prints as a negative integer.
    double d;
    std::memcpy(&d, &bits, sizeof d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld (%.17g)", static_cast<long long>(bits), d);
    return buf;
}

const char* importKindWord(ImportKind k) {
    switch (k) {
    case ImportKind::Routine:
        return "routine";
    case ImportKind::Method:
        return "method";
    case ImportKind::Constructor:
        return "constructor";
    case ImportKind::PropRead:
        return "property read";
    case ImportKind::PropWrite:
        return "property write";
    case ImportKind::External:
        return "external";
    case ImportKind::InterfaceSlot:
        return "interface slot";
    }
    // Reached only for a value outside the listed enumerators.
    return "import";
}

std::string signatureText(const Signature* sig) {
    // A null signature gives empty text; otherwise the parameter list is followed by ": type" when
    // there is a result.
    if (!sig) return {};
    std::string s = parameterListText(sig);
    if (sig->result) s += ": " + typeName(sig->result);
    return s;
}

const std::string& moduleName(const Program& p, size_t m) {
    // Module numbers out of range print as "?"; the static string lets both paths return a
    // reference.
    static const std::string none = "?";
    return m < p.modules.size() ? p.modules[m] : none;
}

// What an operand of kind k holding v names ("" for kinds that name
// nothing worth a comment).
std::string named(const Program& p, Opd k, uint32_t v) {
    switch (k) {
    case Opd::Const:
        return v < p.consts.size() ? "K" + std::to_string(v) + " = " + constText(p.consts[v]) : "";
    case Opd::Str:
        return v < p.strings.size() ? quotedText(p.strings[v]) : "";
    case Opd::WStr:
        // Wide strings go through wideToAnsi before quoting, so they print in the same 8-bit form
        // as plain strings.
        return v < p.wstrings.size() ? quotedText(rtl::wideToAnsi(p.wstrings[v])) : "";
    case Opd::Helper:
        return v < RtCount_ ? kRtHelpers[v].name : "";
    case Opd::Func:
        return v < p.funcs.size() ? p.funcs[v].name : "";
    case Opd::Import:
        return v < p.imports.size() ? p.imports[v].name : "";
    case Opd::ClassName:
        return v < p.classNames.size() ? p.classNames[v] : "";
    case Opd::Type:
        return v < p.types->all().size() ? typeName(p.types->all()[v]) : "";
    case Opd::Global:
        // Globals get a name only when a host variable sits at that offset; the search is linear,
        // and the first match in hostVars wins.
        for (const auto& hv : p.hostVars)
            if (uint32_t(hv.second) == v) return hv.first;
        return "";
    default:
        return "";
    }
}

// What the operands name, for the comment after an instruction: the names
// behind its fields, the procedural type of a call through a value, the
// target of a jump (held in the instruction or in an extension word).
std::string annotation(const Program& p, const Function& f, size_t pc) {
    const Instr& in = f.code[pc];
    const OpInfo& info = opInfo(in.op);
    // Formats with a wide Bx field use it in place of B and C, so C is named only for the other
    // formats.
    const bool hasBx = info.format == OpFormat::ABx || info.format == OpFormat::AsBx ||
                       info.format == OpFormat::sBx;
    std::string out;
    auto add = [&](const std::string& s) {
        if (!s.empty()) out += (out.empty() ? "" : ", ") + s;
    };
    add(named(p, info.a, in.a));
    add(named(p, info.b, hasBx ? uint32_t(in.bx()) : in.b));
    if (!hasBx) add(named(p, info.c, in.c));
    // Guards the read of the following word when the instruction is the routine's last.
    const bool room = pc + 1 < f.code.size();
    if (info.ext == Ext::TypeArgs && room) add(named(p, Opd::Type, uint32_t(f.code[pc + 1].bx())));
    // Jump targets are relative to the instruction's own pc: at pc 10 with an extension word of -4
    // the note reads "-> 6".
    if (info.ext == Ext::Jump && room)
        out += (out.empty() ? "-> " : " -> ") + std::to_string(int(pc) + f.code[pc + 1].bx());
    if (info.format == OpFormat::AsBx && info.b == Opd::Jump) // a conditional jump (JT, JF)
        out += (out.empty() ? "-> " : " -> ") + std::to_string(int(pc) + in.bx());
    return out;
}

} // namespace

std::string listFunction(const Program& p, int index) {
    // index must be a valid position in p.funcs; it is not range-checked here.
    const Function& f = p.funcs[size_t(index)];
    std::string out;
    // One line at a time is formatted into buf; snprintf truncates anything past 512 bytes, such
    // as a very long routine name in the header.
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "function %d %s (%s, level %d, %d registers, %d arguments, %d bytes of frame "
                  "data)\n",
                  index, f.name.c_str(), moduleName(p, size_t(f.module)).c_str(), f.level,
                  f.numRegs, f.numArgs, f.frameSize);
    out += buf;
    // Where the routine's variables live: registers pointing into the frame
    // data, the managed parts of that data, and the arguments copied there.
    if (!f.frameRegs.empty()) {
        out += "  frame registers";
        for (const auto& fr : f.frameRegs)
            out += " R" + std::to_string(fr.first) + "=+" + std::to_string(fr.second);
        out += "\n";
    }
    // Prints the heading and one "+offset type" pair per slot, or nothing at all for an empty
    // list.
    auto managed = [&](const char* what, const std::vector<ManagedSlot>& parts) {
        if (parts.empty()) return;
        out += what;
        for (const ManagedSlot& m : parts)
            out += " +" + std::to_string(m.offset) + " " + typeName(m.type);
        out += "\n";
    };
    managed("  managed frame data", f.frameManaged);
    for (const auto& ca : f.copyArgs)
        out += "  argument R" + std::to_string(ca.reg) + " copied to +" +
               std::to_string(ca.offset) + " " + typeName(ca.type) + "\n";
    for (const auto& sa : f.spillArgs)
        out += "  argument R" + std::to_string(sa.reg) + " kept at +" + std::to_string(sa.offset) +
               " " + typeName(sa.type) + "\n";
    // Counted registers whose address the code takes, with their one type.
    if (!f.addressedRefs.empty()) {
        out += "  addressed registers";
        const char* sep = " ";
        for (const auto& ar : f.addressedRefs) {
            out += sep + ("R" + std::to_string(ar.first)) + " " + typeName(ar.second);
            sep = ", ";
        }
        out += "\n";
    }
    for (size_t pc = 0; pc < f.code.size();) {
        const Instr& in = f.code[pc];
        // The opcode is checked before opInfo is consulted; an unknown one is shown as a single
        // word and listing resumes at the next word.
        if (size_t(in.op) >= size_t(Op::Count_)) { // a listing never trusts its input
            std::snprintf(buf, sizeof buf, "%5zu  ??? %u\n", pc, unsigned(in.op));
            out += buf;
            ++pc;
            continue;
        }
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
            // C is printed through sc(), as a signed value.
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %u %u %d", pc, info.name, in.a, in.b,
                          int(in.sc()));
            break;
        case OpFormat::ABx:
        case OpFormat::AsBx:
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %u %d", pc, info.name, in.a, in.bx());
            break;
        case OpFormat::sBx:
            // A bare sBx instruction shows both its relative offset and the absolute target.
            std::snprintf(buf, sizeof buf, "%5zu  %-10s %d -> %d", pc, info.name, in.bx(),
                          int(pc) + in.bx());
            break;
        }
        out += buf;
        size_t ext = size_t(extWords(in));
        // Extension words are clamped to the end of the code: with 5 words and an instruction at
        // pc 3 claiming 3 extension words, ext becomes 5 - 3 - 1 = 1, pc moves to 5 and the loop
        // stops.
        if (pc + ext >= f.code.size()) ext = f.code.size() - pc - 1;
        std::string note = annotation(p, f, pc);
        if (!note.empty()) out += "  ; " + note;
        const bool args = info.ext == Ext::Args || info.ext == Ext::TypeArgs;
        // Argument lists, jump targets and case tables are shown another way or not at all, so
        // only the remaining extension kinds print as raw bx() values.
        if (!args && info.ext != Ext::Jump && info.ext != Ext::Cases && ext) {
            // Operands in extension words (element counts and sizes, types,
            // set operations).
            out += "  ext";
            for (size_t k = 1; k <= ext; ++k)
                out += " " + std::to_string(f.code[pc + k].bx());
        }
        if (args) {
            out += "  args";
            const size_t first = size_t(argWords(&in) - &in);
            // Registers are read from the first argument word onward; the bound takes four
            // registers per word (k / 4) and stops before a word past the end of the code.
            for (int k = 0; k < in.c && pc + first + size_t(k / 4) < f.code.size(); ++k)
                out += " " + std::to_string(argReg(&f.code[pc + first], k));
        }
        if (pc < f.pos.size()) {
            const DebugPos& dp = f.pos[pc];
            // A position in a module other than the routine's own is prefixed with that module's
            // name.
            if (dp.module != f.module)
                std::snprintf(buf, sizeof buf, "  [%s %u:%u]\n", moduleName(p, dp.module).c_str(),
                              dp.row, dp.col);
            else
                std::snprintf(buf, sizeof buf, "  [%u:%u]\n", dp.row, dp.col);
            out += buf;
        } else {
            out += "\n";
        }
        // Steps over the extension words so the next iteration starts at a real instruction.
        pc += 1 + ext;
    }
    for (const Handler& h : f.handlers) {
        // Handlers follow the code; each covers the half-open range [start, end) and jumps to its
        // body from target to bodyEnd.
        std::snprintf(buf, sizeof buf, "  handler %s [%d, %d) -> %d..%d reg %d\n",
                      h.isFinally ? "finally" : "except", h.start, h.end, h.target, h.bodyEnd,
                      h.reg);
        out += buf;
    }
    return out;
}

std::string listProgram(const Program& p) {
    std::string out;
    out += "modules\n";
    for (size_t i = 0; i < p.modules.size(); ++i)
        out += "  " + std::to_string(i) + " " + p.modules[i] + "\n";
    // Section headings other than modules and globals appear only when their table has entries.
    if (!p.imports.empty()) out += "imports\n";
    for (size_t i = 0; i < p.imports.size(); ++i) {
        const Import& m = p.imports[i];
        out += "  " + std::to_string(i) + " " + importKindWord(m.kind) + " " + m.name;
        if (m.kind == ImportKind::InterfaceSlot) out += " slot " + std::to_string(m.slot);
        if (m.kind == ImportKind::PropRead && m.resultType) out += ": " + typeName(m.resultType);
        out += signatureText(m.sig);
        if (!m.text.empty()) out += "  text " + quotedText(m.text);
        out += "\n";
    }
    if (!p.consts.empty()) out += "constants\n";
    for (size_t i = 0; i < p.consts.size(); ++i)
        out += "  K" + std::to_string(i) + " = " + constText(p.consts[i]) + "\n";
    if (!p.strings.empty() || !p.wstrings.empty()) out += "strings\n";
    for (size_t i = 0; i < p.strings.size(); ++i)
        out += "  S" + std::to_string(i) + " = " + quotedText(p.strings[i]) + "\n";
    for (size_t i = 0; i < p.wstrings.size(); ++i)
        out +=
            "  W" + std::to_string(i) + " = " + quotedText(rtl::wideToAnsi(p.wstrings[i])) + "\n";
    if (!p.classNames.empty()) out += "classes\n";
    for (size_t i = 0; i < p.classNames.size(); ++i)
        out += "  " + std::to_string(i) + " " + p.classNames[i] + "\n";
    out += "globals " + std::to_string(p.globalsSize) + " bytes\n";
    if (!p.globalManaged.empty()) {
        out += "  managed";
        for (const ManagedSlot& m : p.globalManaged)
            out += " +" + std::to_string(m.offset) + " " + typeName(m.type);
        out += "\n";
    }
    for (const auto& hv : p.hostVars)
        out += "  host variable " + hv.first + " at " + std::to_string(hv.second) + "\n";
    auto order = [&](const char* what, const std::vector<int>& fs) {
        if (fs.empty()) return;
        out += what;
        for (int f : fs)
            out += " " + std::to_string(f);
        out += "\n";
    };
    order("initialization", p.initFuncs);
    // A negative mainFunc means the program has no main routine, and the line is left out.
    if (p.mainFunc >= 0) out += "main " + std::to_string(p.mainFunc) + "\n";
    order("finalization", p.finalFuncs);
    for (size_t i = 0; i < p.funcs.size(); ++i)
        if (!p.funcs[i].code.empty()) out += listFunction(p, int(i));
    return out;
}

} // namespace pascal
