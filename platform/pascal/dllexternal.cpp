/*
 * Converts a routine's external declaration text into the compact "dll" import text, and reads it
 * back again. parseDllExternal runs at compile time: it splits the text at the last '@', reads an
 * optional quoted library name, a convention word and an optional DELAYLOAD, and rejects empty
 * names. dllImportText writes the parsed fields plus one mark for the result and one per
 * parameter. parseDllImportText checks each of those parts again when a compiled program is
 * loaded.
 */
#include "platform/pascal/dllexternal.h"

namespace pascal {

namespace {

constexpr std::string_view kInvalidExternal = "Invalid External";
constexpr std::string_view kInvalidConvention = "Invalid Calling Convention";
constexpr std::string_view kPrefix = "dll:";

// Sets the message and returns false, so each failure is a single return statement.
bool fail(std::string& error, std::string_view message) {
    error = message;
    return false;
}

// ASCII only: the words compared here are ASCII, and a cp1251 letter in a
// script's word must not turn into one of them.
bool sameWord(std::string_view a, std::string_view upper) {
    // `upper` must already be uppercase ASCII; only the letters of `a` are raised. For example,
    // "cdecl" and "CdEcl" both match "CDECL".
    if (a.size() != upper.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// Leaves c unchanged when nothing matches; an empty word matches no entry.
bool conventionOf(std::string_view word, DllConvention& c) {
    static constexpr struct {
        std::string_view word;
        DllConvention convention;
    } kWords[] = {{"REGISTER", DllConvention::Register},
                  {"PASCAL", DllConvention::Pascal},
                  {"CDECL", DllConvention::Cdecl},
                  {"STDCALL", DllConvention::Stdcall}};
    for (const auto& w : kWords)
        if (sameWord(word, w.word)) {
            c = w.convention;
            return true;
        }
    return false;
}

} // namespace

bool parseDllExternal(std::string_view text, DllExternal& out, std::string& error) {
    size_t at = text.rfind('@');
    if (at == std::string_view::npos) return fail(error, kInvalidExternal);
    DllExternal ext;
    ext.routine = std::string(text.substr(0, at));
    std::string_view r = text.substr(at + 1);
    size_t blank = r.find(' ');
    // Without a blank, the rest is the whole library name with the default convention. A quote at
    // either end is dropped on its own, so "lib.so (with only an opening quote) gives lib.so.
    if (blank == std::string_view::npos) {
        if (r.size() >= 1 && r.front() == '"') r.remove_prefix(1);
        if (r.size() >= 1 && r.back() == '"') r.remove_suffix(1);
        ext.library = std::string(r);
    } else {
        std::string_view rest;
        // r holds a blank here, so it is not empty and front() is safe to read.
        bool quoted = r.front() == '"';
        if (quoted) {
            size_t close = r.find('"', 1);
            if (close == std::string_view::npos) return fail(error, kInvalidExternal);
            ext.library = std::string(r.substr(1, close - 1));
            rest = r.substr(close + 1);
            // Only a single blank after the closing quote is skipped.
            if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        } else {
            ext.library = std::string(r.substr(0, blank));
            rest = r.substr(blank + 1);
        }
        // A quoted name alone (it holds a blank, nothing follows) takes the
        // default convention like an unquoted one does.
        if (!(quoted && rest.empty())) {
            std::string_view word = rest;
            size_t next = rest.find(' ');
            if (next != std::string_view::npos) {
                word = rest.substr(0, next);
                // Everything after the first blank must be exactly DELAYLOAD, in any case; a
                // second blank or any other word fails.
                if (!sameWord(rest.substr(next + 1), "DELAYLOAD"))
                    return fail(error, kInvalidExternal);
                ext.delayLoad = true;
            }
            if (!conventionOf(word, ext.convention)) return fail(error, kInvalidConvention);
        }
    }
    // Nothing by an empty name can ever be loaded: say so at compile time.
    if (ext.routine.empty() || ext.library.empty()) return fail(error, kInvalidExternal);
    // out is written only on success.
    out = std::move(ext);
    return true;
}

// For example, library "m.so", routine "f", Cdecl, no delay and a function with one value
// parameter give "dll:m.so", NUL, "f", NUL, byte 2, byte 0, then "1c".
std::string dllImportText(const DllExternal& ext, const Signature& sig) {
    std::string t(kPrefix);
    t += ext.library;
    t += '\0';
    t += ext.routine;
    t += '\0';
    t += char(ext.convention);
    t += char(ext.delayLoad ? 1 : 0);
    t += sig.result ? '1' : '0';
    for (const Param& p : sig.params)
        t += p.byRef() ? 'v' : 'c';
    return t;
}

bool parseDllImportText(std::string_view t, DllExternal& out, std::string& paramMarks) {
    // Only texts with the "dll:" prefix are accepted.
    if (t.substr(0, kPrefix.size()) != kPrefix) return false;
    t.remove_prefix(kPrefix.size());
    size_t libEnd = t.find('\0');
    if (libEnd == std::string_view::npos) return false;
    size_t routineEnd = t.find('\0', libEnd + 1);
    // After the second NUL there must be at least the convention byte, the delay byte and the
    // result mark, so the size must reach routineEnd + 4.
    if (routineEnd == std::string_view::npos || t.size() < routineEnd + 4) return false;
    DllExternal ext;
    ext.library = std::string(t.substr(0, libEnd));
    ext.routine = std::string(t.substr(libEnd + 1, routineEnd - libEnd - 1));
    unsigned char conv = static_cast<unsigned char>(t[routineEnd + 1]);
    unsigned char delay = static_cast<unsigned char>(t[routineEnd + 2]);
    // A convention byte above Stdcall's value, or a delay byte other than 0 or 1, marks a damaged
    // text.
    if (conv > uint8_t(DllConvention::Stdcall) || delay > 1) return false;
    ext.convention = DllConvention(conv);
    ext.delayLoad = delay == 1;
    std::string_view marks = t.substr(routineEnd + 3);
    // The first mark must be the result flag and every later one a parameter mark; nothing else
    // may follow.
    if (marks.empty() || (marks.front() != '0' && marks.front() != '1')) return false;
    for (char m : marks.substr(1))
        if (m != 'v' && m != 'c') return false;
    if (ext.library.empty() || ext.routine.empty()) return false;
    out = std::move(ext);
    paramMarks = std::string(marks);
    return true;
}

} // namespace pascal
