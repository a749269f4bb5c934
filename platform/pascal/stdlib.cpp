/*
 * Supplies the script's standard routines. A single table pairs each Pascal declaration text with
 * the native that implements it. declareStandard hands every text to a compiler, and
 * registerStandard binds every native to an executor under the name cut from that same text, so
 * both sides come from one list and stay in step. The natives read arguments and write results
 * through NativeCall and raise script exceptions with a kind, class name and message. They cover
 * string conversion and formatting, math, a per-executor random generator, inspection of the
 * current exception, and one-dimensional variant arrays.
 */
#include "platform/pascal/stdlib.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/program.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/textcase.h"

#include <chrono>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace pascal {

namespace {

// One table entry: the declaration the compiler parses, and the native the executor runs for it.
struct Decl {
    const char* text;
    NativeFn fn;
};

// Characters with codes up to and including space count as blanks, so control characters are
// trimmed too, e.g. "  ab\t" becomes "ab" with both sides on.
std::string trimmed(std::string_view s, bool left, bool right) {
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && (unsigned char)s[b] <= ' ')
            ++b;
    if (right)
        while (e > b && (unsigned char)s[e - 1] <= ' ')
            --e;
    return std::string(s.substr(b, e - b));
}

// Maps an exception kind to its standard text; unknown kinds give "Unknown error", and
// erCustomError gives an empty string, which ExceptionToString uses to fall back to the parameter
// alone.
const char* tifText(int kind) {
    switch (kind) {
    case erNoError:
        return "No Error";
    case erCannotImport:
        return "Cannot Import";
    case erInvalidType:
        return "Invalid Type";
    case erInternalError:
        return "Internal error";
    case erInvalidHeader:
        return "Invalid Header";
    case erInvalidOpcode:
        return "Invalid Opcode";
    case erInvalidOpcodeParameter:
        return "Invalid Opcode Parameter";
    case erNoMainProc:
        return "no Main Proc";
    case erOutOfGlobalVarsRange:
        return "Out of Global Vars range";
    case erOutOfProcRange:
        return "Out of Proc Range";
    case erOutOfRange:
        return "Out Of Range";
    case erOutOfStackRange:
        return "Out Of Stack Range";
    case erTypeMismatch:
        return "Type Mismatch";
    case erUnexpectedEof:
        return "Unexpected End Of File";
    case erVersionError:
        return "Version error";
    case erDivideByZero:
        return "divide by Zero";
    case erMathError:
        return "Math error";
    case erCouldNotCallProc:
        return "Could not call proc";
    case erOutofRecordRange:
        return "Out of Record Fields Range";
    case erOutOfMemory:
        return "Out Of Memory";
    case erException:
        return "Exception";
    case erNullPointerException:
        return "Null Pointer Exception";
    case erNullVariantError:
        return "Null variant error";
    case erInterfaceNotSupported:
        return "Interface not supported";
    case erCustomError:
        return "";
    }
    return "Unknown error";
}

// The exception accessors below answer erNoError or empty strings when this is null.
const Executor::Exc* current(NativeCall& c) {
    return c.exec->currentException();
}

// Each step shifts and xors the executor's own state, so generators of separate executors do not
// interfere; a zero state would stay zero, which Randomize avoids.
uint32_t nextRandom(uint32_t& s) {
    // xorshift32: small, fast and per executor.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// The result of a native: a new variant array of n Empty elements.
bool makeVarArray(NativeCall& c, int64_t low, int64_t n, uint16_t elemType) {
    // The result slot is cleared first, so on every failure path the script receives an Empty
    // variant.
    auto* v = static_cast<Variant*>(c.result->p);
    variantClear(v);
    // The low bound must fit a 32-bit bound, and the element count must fit one block of Variants;
    // otherwise the native raises out of memory before allocating.
    if (low < INT32_MIN || low > INT32_MAX || n > int64_t(kMaxBlock / sizeof(Variant))) {
        c.raise(erOutOfMemory, "EOutOfMemory", "Out of memory");
        return false;
    }
    // A zero count allocates nothing and leaves a null data pointer, which still forms a valid
    // empty array.
    void* p = n > 0 ? dynNew(c.exec->program()->types->tVariant, size_t(n)) : nullptr;
    if (p == kOutOfMemory) {
        c.raise(erOutOfMemory, "EOutOfMemory", "Out of memory");
        return false;
    }
    // The element type is ORed into the array flag, so VarType of the result reports both.
    v->vt = uint16_t(varArray | elemType);
    v->p = p;
    setVariantArrayLow(v, int32_t(low));
    return true;
}

// The variant array argument 0 and its dimension argument 1, or nullptr
// after raising the error.
const Variant* arrayDim(NativeCall& c) {
    const auto* v = static_cast<const Variant*>(c.args[0].p);
    if (!variantIsArray(v)) {
        c.raise(erTypeMismatch, "EVariantError", "Variant is not an array");
        return nullptr;
    }
    // Only dimension 1 exists, so any other Dim raises an out-of-bounds error.
    if (c.intArg(1) != 1) {
        c.raise(erOutOfRange, "EVariantError", "Variant or safe array index out of bounds");
        return nullptr;
    }
    return v;
}

const Decl kDecls[] = {
    {"function IntToStr(Value: Int64): string",
     [](NativeCall& c) { c.returnStr(rtl::toAnsi(rtl::IntToStr(c.intArg(0)))); }},
    {"function IntToHex(Value: Int64; Digits: Integer): string",
     [](NativeCall& c) {
         c.returnStr(
             rtl::toAnsi(rtl::IntToHex(static_cast<long long>(c.intArg(0)), int(c.intArg(1)))));
     }},
    {"function StrToInt(const S: string): Integer",
     [](NativeCall& c) { c.returnInt(rtl::StrToInt(c.strArg(0))); }},
    {"function StrToIntDef(const S: string; Default: Integer): Integer",
     [](NativeCall& c) { c.returnInt(rtl::StrToIntDef(c.strArg(0), int(c.intArg(1)))); }},
    {"function StrToInt64(const S: string): Int64",
     [](NativeCall& c) { c.returnInt(rtl::StrToInt64(c.strArg(0))); }},
    {"function FloatToStr(Value: Extended): string",
     [](NativeCall& c) { c.returnStr(rtl::toAnsi(rtl::FloatToStr(c.floatArg(0)))); }},
    {"function CurrToStr(Value: Currency): string",
     [](NativeCall& c) { c.returnStr(rtl::toAnsi(rtl::CurrToStr(rtl::Currency{c.intArg(0)}))); }},
    {"function StrToFloat(const S: string): Extended",
     [](NativeCall& c) { c.returnFloat(rtl::StrToFloat(c.strArg(0))); }},
    {"function Format(const Fmt: string; const Args: array of const): string",
     [](NativeCall& c) {
         // Each array-of-const element is turned into a format argument according to its variant
         // tag: small integers become int, LongWord and Int64 become long long, floats and dates
         // become double, and tags not listed become Empty.
         std::vector<rtl::FormatArg> args;
         void* arr = c.args[1].p;
         for (int32_t i = 0; i < rcLength(arr); ++i) {
             const Variant& v = static_cast<const Variant*>(arr)[i];
             switch (v.vt) {
             case varSmallint:
             case varInteger:
             case varShortInt:
             case varByte:
             case varWord:
                 args.emplace_back(int(v.i));
                 break;
             case varLongWord:
             case varInt64:
                 args.emplace_back(static_cast<long long>(v.i));
                 break;
             case varSingle:
             case varDouble:
             case varDate:
                 args.emplace_back(v.d);
                 break;
             case varCurrency:
                 args.emplace_back(rtl::Currency{v.i});
                 break;
             case varBoolean:
                 args.emplace_back(v.i != 0);
                 break;
             case varString:
                 // A one-character string is passed as a Char, so a %s directive and a
                 // char-expecting directive both accept it.
                 if (rcLength(v.p) == 1)
                     args.emplace_back(astrView(v.p)[0]); // a Char argument
                 else
                     args.push_back(rtl::FormatArg::ansi(astrView(v.p)));
                 break;
             case varOleStr:
                 if (rcLength(v.p) == 1)
                     args.emplace_back(wstrView(v.p)[0]);
                 else
                     args.emplace_back(
                         QString::fromUtf16(wstrView(v.p).data(), qsizetype(rcLength(v.p))));
                 break;
             case varNull:
                 args.push_back(rtl::FormatArg::varNull());
                 break;
             default:
                 args.push_back(rtl::FormatArg::varEmpty());
                 break;
             }
         }
         c.returnStr(rtl::Format(c.strArg(0), std::span<const rtl::FormatArg>(args)));
     }},
    {"function UpperCase(const S: string): string",
     [](NativeCall& c) { c.returnStr(rtl::asciiUpperCase(c.strArg(0))); }},
    {"function LowerCase(const S: string): string",
     [](NativeCall& c) { c.returnStr(rtl::asciiLowerCase(c.strArg(0))); }},
    {"function Trim(const S: string): string",
     [](NativeCall& c) { c.returnStr(trimmed(c.strArg(0), true, true)); }},
    {"function TrimLeft(const S: string): string",
     [](NativeCall& c) { c.returnStr(trimmed(c.strArg(0), true, false)); }},
    {"function TrimRight(const S: string): string",
     [](NativeCall& c) { c.returnStr(trimmed(c.strArg(0), false, true)); }},
    {"function StringOfChar(Ch: Char; Count: Integer): string",
     [](NativeCall& c) {
         int64_t n = c.intArg(1);
         // Counts above this limit raise out of memory instead of allocating; zero or negative
         // counts give an empty string.
         if (n > 0x7FFFFFF0) {
             c.raise(erOutOfMemory, "EOutOfMemory", "Out of memory");
             return;
         }
         c.returnStr(std::string(size_t(n > 0 ? n : 0), char(c.intArg(0))));
     }},
    {"function Sqrt(X: Extended): Extended",
     [](NativeCall& c) {
         // A negative argument raises EInvalidOp instead of returning NaN; Ln does the same for
         // zero and below.
         if (c.floatArg(0) < 0)
             c.raise(erMathError, "EInvalidOp", "Invalid floating point operation");
         else
             c.returnFloat(std::sqrt(c.floatArg(0)));
     }},
    {"function Int(X: Extended): Extended",
     [](NativeCall& c) { c.returnFloat(std::trunc(c.floatArg(0))); }},
    {"function Frac(X: Extended): Extended",
     [](NativeCall& c) { c.returnFloat(c.floatArg(0) - std::trunc(c.floatArg(0))); }},
    {"function Sin(X: Extended): Extended",
     [](NativeCall& c) { c.returnFloat(std::sin(c.floatArg(0))); }},
    {"function Cos(X: Extended): Extended",
     [](NativeCall& c) { c.returnFloat(std::cos(c.floatArg(0))); }},
    {"function Exp(X: Extended): Extended",
     [](NativeCall& c) { c.returnFloat(std::exp(c.floatArg(0))); }},
    {"function Ln(X: Extended): Extended",
     [](NativeCall& c) {
         if (c.floatArg(0) <= 0)
             c.raise(erMathError, "EInvalidOp", "Invalid floating point operation");
         else
             c.returnFloat(std::log(c.floatArg(0)));
     }},
    {"function ArcTan(X: Extended): Extended",
     [](NativeCall& c) { c.returnFloat(std::atan(c.floatArg(0))); }},
    {"function Pi: Extended", [](NativeCall& c) { c.returnFloat(3.14159265358979323846); }},
    {"function Random(Range: Integer): Integer",
     [](NativeCall& c) {
         int64_t r = c.intArg(0);
         // A range of zero or less returns 0; otherwise the next state modulo the range, e.g.
         // Range 6 gives 0 to 5.
         c.returnInt(r <= 0 ? 0 : int64_t(nextRandom(c.exec->randomState()) % uint64_t(r)));
     }},
    {"procedure Randomize",
     [](NativeCall& c) {
         auto t = std::chrono::steady_clock::now().time_since_epoch().count();
         // The low bit is forced on, so the seed is never zero and the xorshift sequence cannot
         // stall.
         c.exec->randomState() = uint32_t(t) | 1u;
     }},
    {"function GetTickCount: Cardinal",
     [](NativeCall& c) {
         auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
         // Milliseconds are cut to 32 bits, so the value wraps around like a Cardinal and stays
         // non-negative.
         c.returnInt(int64_t(uint32_t(ms)));
     }},
    {"procedure RaiseException(Ex: TIFException; const Param: string)",
     [](NativeCall& c) {
         int k = int(c.intArg(0));
         std::string msg(c.strArg(1));
         // An empty parameter is replaced by the kind's standard text, e.g. erDivideByZero with ''
         // raises "divide by Zero".
         if (msg.empty()) msg = tifText(k);
         c.raise(k, "Exception", msg);
     }},
    {"function ExceptionType: TIFException",
     [](NativeCall& c) {
         const Executor::Exc* e = current(c);
         c.returnInt(e ? e->kind : erNoError);
     }},
    {"function ExceptionParam: string",
     [](NativeCall& c) {
         const Executor::Exc* e = current(c);
         c.returnStr(e ? e->message : std::string());
     }},
    {"function ExceptionMessage: string",
     [](NativeCall& c) {
         const Executor::Exc* e = current(c);
         c.returnStr(e ? e->message : std::string());
     }},
    {"function ExceptionClassName: string",
     [](NativeCall& c) {
         const Executor::Exc* e = current(c);
         c.returnStr(e ? e->className : std::string());
     }},
    {"function ExceptionToString(Er: TIFException; const Param: string): string",
     [](NativeCall& c) {
         int k = int(c.intArg(0));
         std::string p(c.strArg(1));
         std::string base = tifText(k);
         // Custom kinds, and kinds without text, return the parameter alone; otherwise the text is
         // joined with the parameter, e.g. erDivideByZero and "x" give "divide by Zero: x", and an
         // empty parameter gives the text alone.
         if (k == erCustomError || base.empty())
             c.returnStr(p);
         else if (p.empty())
             c.returnStr(base);
         else
             c.returnStr(base + ": " + p);
     }},
    {"function VarType(const V: Variant): TVarType",
     [](NativeCall& c) { c.returnInt(static_cast<const Variant*>(c.args[0].p)->vt); }},
    {"function VarIsNull(const V: Variant): Boolean",
     [](NativeCall& c) { c.returnBool(static_cast<const Variant*>(c.args[0].p)->vt == varNull); }},
    {"function VarIsEmpty(const V: Variant): Boolean",
     [](NativeCall& c) { c.returnBool(static_cast<const Variant*>(c.args[0].p)->vt == varEmpty); }},
    {"function Null: Variant",
     [](NativeCall& c) {
         auto* v = static_cast<Variant*>(c.result->p);
         variantClear(v);
         v->vt = varNull;
     }},
    {"function Unassigned: Variant",
     [](NativeCall& c) { variantClear(static_cast<Variant*>(c.result->p)); }},
    // Variant arrays (one dimension; elements are Variants).
    {"function VarArrayCreate(const Bounds: array of Integer; VarType: Integer): Variant",
     [](NativeCall& c) {
         // The open array arrives as a counted block of 32-bit bounds, and exactly two (low and
         // high) are accepted.
         const auto* b = static_cast<const int32_t*>(c.args[0].p);
         int64_t vt = c.intArg(1);
         if (rcLength(b) != 2) {
             c.raise(erCustomError, "EVariantError",
                     "Variant arrays of more than one dimension are not supported");
             return;
         }
         // The type must be a plain variant type below the array flag, and high may be at most one
         // below low, e.g. [1,3] gives 3 elements and [5,4] gives an empty array.
         if (vt < 0 || vt >= varArray || b[1] < int64_t(b[0]) - 1) {
             c.raise(erCustomError, "EVariantError", "Error creating variant or safe array");
             return;
         }
         makeVarArray(c, b[0], int64_t(b[1]) - b[0] + 1, uint16_t(vt));
     }},
    {"function VarArrayOf(const Values: array of Variant): Variant",
     [](NativeCall& c) {
         const void* vals = c.args[0].p;
         // The new array's element count matches the open array, starting at index 0, and each
         // value is copied in place.
         if (!makeVarArray(c, 0, rcLength(vals), varVariant)) return;
         auto* v = static_cast<Variant*>(c.result->p);
         for (int32_t i = 0; i < rcLength(vals); ++i)
             variantCopy(static_cast<Variant*>(v->p) + i, static_cast<const Variant*>(vals) + i);
     }},
    {"function VarIsArray(const A: Variant): Boolean",
     [](NativeCall& c) { c.returnBool(variantIsArray(static_cast<const Variant*>(c.args[0].p))); }},
    {"function VarArrayDimCount(const A: Variant): Integer",
     [](NativeCall& c) {
         c.returnInt(variantIsArray(static_cast<const Variant*>(c.args[0].p)) ? 1 : 0);
     }},
    {"function VarArrayLowBound(const A: Variant; Dim: Integer): Integer",
     [](NativeCall& c) {
         if (const Variant* v = arrayDim(c)) c.returnInt(variantArrayLow(v));
     }},
    {"function VarArrayHighBound(const A: Variant; Dim: Integer): Integer",
     [](NativeCall& c) {
         // The high bound is the low bound plus the count minus one, e.g. low 5 with 3 elements
         // gives 7.
         if (const Variant* v = arrayDim(c))
             c.returnInt(int64_t(variantArrayLow(v)) + rcLength(v->p) - 1);
     }},
    {"procedure VarArrayRedim(var A: Variant; HighBound: Integer)",
     [](NativeCall& c) {
         auto* v = static_cast<Variant*>(c.varArg(0));
         if (!variantIsArray(v)) {
             c.raise(erTypeMismatch, "EVariantError", "Variant is not an array");
             return;
         }
         // The new count runs from the current low bound to HighBound, e.g. low 0 and HighBound 9
         // give 10 elements; HighBound one below low empties the array.
         int64_t n = c.intArg(1) - variantArrayLow(v) + 1;
         if (n < 0 || n > int64_t(kMaxBlock / sizeof(Variant))) {
             c.raise(erCustomError, "EVariantError", "Error creating variant or safe array");
             return;
         }
         // dynSetLength keeps the data pointer within the variant, so the array is resized in
         // place in the script's variable.
         if (!dynSetLength(&v->p, c.exec->program()->types->tVariant, n))
             c.raise(erOutOfMemory, "EOutOfMemory", "Out of memory");
     }},
};

} // namespace

// Each declaration is parsed by the compiler, so a script can call these routines as if they were
// written in Pascal.
void declareStandard(Compiler& c) {
    for (const Decl& d : kDecls)
        c.declareRoutine(d.text);
}

void registerStandard(Executor& e) {
    for (const Decl& d : kDecls) {
        std::string t = d.text;
        size_t sp = t.find(' ');
        // The name runs from after the first space to the first '(', ':' or ';', or to the end:
        // "function IntToStr(Value: Int64): string" gives "IntToStr", and "procedure Randomize"
        // gives "Randomize".
        size_t end = t.find_first_of("(:;", sp + 1);
        std::string name =
            t.substr(sp + 1, end == std::string::npos ? std::string::npos : end - sp - 1);
        // Trailing spaces are dropped, so a space before the parameter list or colon does not
        // become part of the name.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        e.registerRoutine(name, d.fn);
    }
}

} // namespace pascal
