/*
 * Builds completion lists for a typed word made of dotted parts. list splits the word into
 * upper-cased parts and treats the last one as a prefix. Without a qualifier it gathers every
 * visible name that starts with the prefix. Otherwise it walks the qualifier through unit scopes,
 * record fields and class members to reach the unit or type whose members are listed. itemOf and
 * collectMembers turn symbols and members into display and insert text.
 */
#include "platform/pascal/declarationlister.h"

#include "platform/pascal/context.h"
#include "platform/rtl/textcase.h"

#include <algorithm>
#include <set>

namespace pascal {

namespace {

// The result type is appended only for the word "function", so a constructor heading never shows
// one.
std::string headingText(const char* word, const std::string& name, const Signature* sig) {
    std::string s = std::string(word) + " " + name + parameterListText(sig);
    if (sig && sig->result && std::string(word) == "function") s += ": " + typeName(sig->result);
    return s;
}

// Each quote is doubled in Pascal style: it's becomes 'it''s'.
std::string quotedText(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Wide strings and sets show placeholders, not their contents. Chars outside 32..255 are shown as
// #n, e.g. a tab as #9. Booleans and enums show the value's name when the ordinal is in range,
// else the number.
std::string constText(const ConstValue& v) {
    const Type* t = v.type;
    if (!t) return "?";
    switch (t->kind) {
    case TK::Float:
        return std::to_string(v.d);
    case TK::AStr:
    case TK::PChar:
        return quotedText(v.s);
    case TK::WStr:
        return "'...'";
    case TK::Char:
        return v.i >= 32 && v.i < 256 ? quotedText(std::string(1, char(v.i)))
                                      : "#" + std::to_string(v.i);
    case TK::Boolean:
    case TK::Enum:
        if (v.i >= 0 && size_t(v.i) < t->enumNames.size()) return t->enumNames[size_t(v.i)];
        return std::to_string(v.i);
    case TK::Set:
        return "[...]";
    default:
        return std::to_string(v.i);
    }
}

// Enum values are spelled out only when this symbol names the enum type itself and it has no base.
// Otherwise the type's name is used, and when that matches the symbol's name case-insensitively
// only "type X" is shown, not "type X = X".
std::string typeText(const Symbol& s) {
    const Type* t = s.type;
    std::string d = "type " + s.name;
    if (!t) return d;
    switch (t->kind) {
    case TK::Class:
        return d + " = class" + (t->cls && t->cls->parent ? "(" + t->cls->parent->name + ")" : "");
    case TK::Interface:
        return d + " = interface" +
               (t->cls && t->cls->parent ? "(" + t->cls->parent->name + ")" : "");
    case TK::Record:
        return d + " = record";
    case TK::Enum:
        if (t->name == s.name && !t->base) {
            std::string e = " = (";
            for (size_t i = 0; i < t->enumNames.size(); ++i)
                e += (i ? ", " : "") + t->enumNames[i];
            return d + e + ")";
        }
        break;
    case TK::Proc:
    case TK::Method:
        return d + " = " + (t->sig && t->sig->result ? "function" : "procedure") +
               parameterListText(t->sig) +
               (t->sig && t->sig->result ? ": " + typeName(t->sig->result) : "") +
               (t->kind == TK::Method ? " of object" : "");
    default:
        break;
    }
    std::string n = typeName(t);
    return rtl::sameName(std::string_view(n), std::string_view(s.name)) ? d : d + " = " + n;
}

DeclarationItem itemOf(const Symbol& s) {
    DeclarationItem it;
    it.insert = s.name;
    switch (s.kind) {
    case SK::Var:
        it.display = "var " + s.name + ": " + typeName(s.type);
        break;
    case SK::Const:
        it.display = "const " + s.name + " = " + constText(s.value());
        break;
    case SK::TypeName:
        it.display = typeText(s);
        break;
    case SK::Routine: {
        const Signature* sig = s.routine ? s.routine->sig : nullptr;
        it.display = headingText(sig && sig->result ? "function" : "procedure", s.name, sig);
        break;
    }
    case SK::Intrinsic:
        it.display = "built-in " + s.name;
        break;
    case SK::Unit:
        it.display = "unit " + s.name;
        break;
    }
    return it;
}

// An empty prefix matches every key. Keys are upper-case, so callers pass an upper-cased prefix.
bool startsWith(const std::string& keyUpper, const std::string& prefixUpper) {
    return keyUpper.compare(0, prefixUpper.size(), prefixUpper) == 0;
}

// Collects one item per visible name: a scope's own names hide those of
// its used units, which hide those of its parents (the lookup order).
void collect(const Scope* scope, const std::string& prefix, std::set<std::string>& seen,
             std::vector<DeclarationItem>& out) {
    // Imports are taken last to first, so with the shared seen set a later used unit hides an
    // earlier one.
    for (const Scope* s = scope; s; s = s->parent()) {
        std::vector<const Scope*> layers{s};
        for (size_t i = s->imports().size(); i-- > 0;)
            layers.push_back(s->imports()[i]);
        for (const Scope* layer : layers)
            for (const auto& [key, sym] : layer->names())
                if (startsWith(key, prefix) && seen.insert(key).second) out.push_back(itemOf(*sym));
    }
}

// Walks from the class to its ancestors with one seen set, so a derived member hides an ancestor's
// member of the same key. Within one class, methods come before properties, so a method hides a
// property of the same key.
void collectMembers(const ClassInfo* cls, const std::string& prefix,
                    std::vector<DeclarationItem>& out) {
    std::set<std::string> seen;
    for (const ClassInfo* c = cls; c; c = c->parent) {
        for (size_t i = c->methods.size(); i-- > 0;) { // latest declaration wins
            const MethodInfo& m = c->methods[i];
            if (m.name.empty() || !startsWith(m.key, prefix) || !seen.insert(m.key).second)
                continue;
            const char* word = m.isConstructor                              ? "constructor"
                               : m.sig && m.sig->result && !m.isConstructor ? "function"
                                                                            : "procedure";
            out.push_back({headingText(word, m.name, m.sig), m.name});
        }
        for (size_t i = c->props.size(); i-- > 0;) {
            const PropertyInfo& p = c->props[i];
            if (!startsWith(p.key, prefix) || !seen.insert(p.key).second) continue;
            std::string d = "property " + p.name;
            if (!p.indexTypes.empty()) {
                d += "[";
                for (size_t k = 0; k < p.indexTypes.size(); ++k)
                    d += (k ? ", " : "") + typeName(p.indexTypes[k]);
                d += "]";
            }
            d += ": " + typeName(p.type);
            if (p.access == PropAccess::ReadOnly) d += " (read only)";
            if (p.access == PropAccess::WriteOnly) d += " (write only)";
            out.push_back({d, p.name});
        }
    }
}

// What a qualifier names: a value of a class or record type, or a unit.
struct Target {
    const Type* type = nullptr;
    const Scope* unit = nullptr;
};

// One member step: a field's type, a property's type, or a method's result. Procedures and unknown
// keys give null, which leaves nothing to list.
const Type* memberType(const Type* t, const std::string& key) {
    if (!t) return nullptr;
    if (t->kind == TK::Record) {
        for (const Field& f : t->fields)
            if (f.key == key) return f.type;
        return nullptr;
    }
    if ((t->kind == TK::Class || t->kind == TK::ClassRef || t->kind == TK::Interface) && t->cls) {
        if (const PropertyInfo* p = t->cls->findProperty(key, nullptr)) return p->type;
        if (const MethodInfo* m = t->cls->findMethod(key, nullptr))
            return m->sig ? m->sig->result : nullptr;
    }
    return nullptr;
}

} // namespace

std::vector<DeclarationItem> DeclarationLister::list(std::string_view word) const {
    const Context& ctx = *compiler_.ctx_;
    const Scope* scope = ctx.system;
    // Names are looked up from the first module's scope when there is one, else from the system
    // scope.
    if (!ctx.modules.empty() && ctx.modules.front()->scope) scope = ctx.modules.front()->scope;

    std::vector<std::string> parts;
    size_t start = 0;
    // Running to i == size always adds a last part. "" yields one empty part, and "a." yields "A"
    // and an empty prefix that lists every member.
    for (size_t i = 0; i <= word.size(); ++i)
        if (i == word.size() || word[i] == '.') {
            parts.push_back(rtl::asciiUpperCase(word.substr(start, i - start)));
            start = i + 1;
        }
    std::string prefix = parts.back();
    parts.pop_back();

    std::vector<DeclarationItem> out;
    if (parts.empty()) {
        std::set<std::string> seen;
        collect(scope, prefix, seen, out);
    } else {
        Target t;
        Symbol* first = scope->find(parts[0]);
        // The unit symbol is resolved to the scope of the module that owns it; if no module
        // matches, the target stays empty.
        if (first && first->kind == SK::Unit) {
            for (const auto& m : ctx.modules)
                if (m->unitSym == first) t.unit = m->scope;
        } else if (first && (first->kind == SK::Var || first->kind == SK::Const ||
                             first->kind == SK::TypeName)) {
            // For a type name the target is the named type itself, so "TFoo." lists TFoo's
            // members.
            t.type = first->type;
        } else if (first && first->kind == SK::Routine && first->routine && first->routine->sig) {
            t.type = first->routine->sig->result;
        }
        for (size_t i = 1; i < parts.size(); ++i) {
            if (t.unit) {
                // Only the unit's own names are searched. A unit named there gives no type, and
                // the step after a unit always continues with a type.
                Symbol* s = t.unit->findLocal(parts[i]);
                t.unit = nullptr;
                t.type = s && s->kind != SK::Unit ? s->type : nullptr;
            } else {
                t.type = memberType(t.type, parts[i]);
            }
        }
        if (t.unit) {
            std::set<std::string> seen;
            // Only the unit's own names are listed, not those of its imports or parents.
            for (const auto& [key, sym] : t.unit->names())
                if (startsWith(key, prefix) && seen.insert(key).second) out.push_back(itemOf(*sym));
        } else if (t.type && t.type->kind == TK::Record) {
            for (const Field& f : t.type->fields)
                if (startsWith(f.key, prefix))
                    out.push_back({"var " + f.name + ": " + typeName(f.type), f.name});
        } else if (t.type && t.type->cls) {
            collectMembers(t.type->cls, prefix, out);
        }
    }
    // Sorted by upper-cased insert text; the stable sort keeps the collection order for equal
    // names.
    std::stable_sort(out.begin(), out.end(),
                     [](const DeclarationItem& a, const DeclarationItem& b) {
                         return rtl::asciiUpperCase(a.insert) < rtl::asciiUpperCase(b.insert);
                     });
    return out;
}

} // namespace pascal
