// The compile driver and the declaration API: modules and units, the
// system scope with the built-ins, and the messages.
#include "platform/pascal/compiler.h"

#include "platform/pascal/checker.h"
#include "platform/pascal/codegen.h"
#include "platform/pascal/context.h"
#include "platform/pascal/currency.h"
#include "platform/pascal/declarationcache.h"
#include "platform/pascal/stdlib.h"
#include "platform/pascal/verifier.h"
#include "platform/rtl/textcase.h"

#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace pascal {

// Maps a message kind to the word that format() puts in brackets.
const char* CompilerMessage::kindWord(Kind k) {
    switch (k) {
    case Error:
        return "Error";
    case Warning:
        return "Warning";
    case Hint:
        return "Hint";
    case Note:
        return "Note";
    }
    // Reached only when k is none of the four enumerators, for example an integer cast to Kind;
    // such a message then reads as an error.
    return "Error";
}

// Builds the single-line form "[Kind] module (row:col): text". For example, a warning at row 3,
// column 7 of main.pas with text "x unused" gives "[Warning] main.pas (3:7): x unused".
std::string CompilerMessage::format() const {
    return std::string("[") + kindWord(kind) + "] " + module + " (" + std::to_string(row) + ":" +
           std::to_string(col) + "): " + text;
}

// ---- context ----

Context::Context() : types(std::make_shared<TypeTable>()) {
    // The first scope has no parent and becomes the system scope for built-ins and host
    // declarations. Pointers to scopes and symbols are kept after later emplace_back calls, so
    // this relies on these containers keeping element addresses as they grow.
    scopes.emplace_back(nullptr);
    system = &scopes.back();
    TypeTable& T = *types;
    // Binds a built-in name to an existing Type object and adds it to the system scope. Several
    // names may bind the same object.
    auto typeName = [&](const char* n, Type* t) {
        Symbol* s = newSymbol(SK::TypeName, n);
        s->type = t;
        system->add(s);
    };
    typeName("Byte", T.tByte);
    typeName("ShortInt", T.tShortInt);
    typeName("Word", T.tWord);
    typeName("SmallInt", T.tSmallInt);
    typeName("Integer", T.tInteger);
    // LongInt reuses the Integer Type object, so the two names are one type and not two compatible
    // ones. LongWord/Cardinal and UnicodeString/WideString are paired the same way.
    typeName("LongInt", T.tInteger);
    typeName("Cardinal", T.tCardinal);
    typeName("LongWord", T.tCardinal);
    typeName("Int64", T.tInt64);
    typeName("Single", T.tSingle);
    typeName("Double", T.tDouble);
    typeName("Extended", T.tExtended);
    typeName("Currency", T.tCurrency);
    typeName("Boolean", T.tBoolean);
    typeName("LongBool", T.tLongBool);
    typeName("Char", T.tChar);
    typeName("WideChar", T.tWChar);
    typeName("String", T.tAStr);
    typeName("WideString", T.tWStr);
    typeName("UnicodeString", T.tWStr);
    typeName("PChar", T.tPChar);
    typeName("Variant", T.tVariant);
    typeName("TVariantArray", T.tVariantArray);
    typeName("TVarType", T.tVarType);
    // False and True get value 0 and 1, typed Boolean both in the constant value and on the symbol
    // itself.
    auto boolConst = [&](const char* n, int v) {
        Symbol* s = newSymbol(SK::Const, n);
        s->value().type = T.tBoolean;
        s->value().i = v;
        s->type = T.tBoolean;
        system->add(s);
    };
    boolConst("False", 0);
    boolConst("True", 1);
    // TIFException, the engine's error kinds.
    Type* tif = T.make(TK::Enum, "TIFException");
    static const char* const tifNames[] = {"ErNoError",
                                           "erCannotImport",
                                           "erInvalidType",
                                           "ErInternalError",
                                           "erInvalidHeader",
                                           "erInvalidOpcode",
                                           "erInvalidOpcodeParameter",
                                           "erNoMainProc",
                                           "erOutOfGlobalVarsRange",
                                           "erOutOfProcRange",
                                           "ErOutOfRange",
                                           "erOutOfStackRange",
                                           "ErTypeMismatch",
                                           "erUnexpectedEof",
                                           "erVersionError",
                                           "ErDivideByZero",
                                           "ErMathError",
                                           "erCouldNotCallProc",
                                           "erOutofRecordRange",
                                           "erOutOfMemory",
                                           "erException",
                                           "erNullPointerException",
                                           "erNullVariantError",
                                           "erInterfaceNotSupported",
                                           "erCustomError"};
    // The enumeration spans 0 to count-1 and is stored in one unsigned byte. With the 25 names
    // listed, hi is 24.
    tif->lo = 0;
    tif->hi = int64_t(std::size(tifNames)) - 1;
    tif->size = tif->align = 1;
    tif->ord = Ord::U8;
    // Each name becomes a constant whose value is its position, so ErNoError is 0 and
    // erCustomError is 24. enumNames gets the same order, so ordinal k maps back to enumNames[k].
    for (size_t i = 0; i < std::size(tifNames); ++i) {
        tif->enumNames.push_back(tifNames[i]);
        Symbol* c = newSymbol(SK::Const, tifNames[i]);
        c->value().type = tif;
        c->value().i = int64_t(i);
        c->type = tif;
        system->add(c);
    }
    // The type is recorded on the table as tTIFException and only then named in the system scope,
    // after its constants.
    T.tTIFException = tif;
    typeName("TIFException", tif);
    // Variant type codes.
    static const std::pair<const char*, int> varCodes[] = {
        {"varEmpty", 0},      {"varNull", 1},      {"varSmallint", 2},  {"varInteger", 3},
        {"varSingle", 4},     {"varDouble", 5},    {"varCurrency", 6},  {"varDate", 7},
        {"varOleStr", 8},     {"varBoolean", 11},  {"varVariant", 12},  {"varShortInt", 16},
        {"varByte", 17},      {"varWord", 18},     {"varLongWord", 19}, {"varInt64", 20},
        {"varString", 0x100}, {"varArray", 0x2000}};
    // The codes are not consecutive, so each is listed with its value instead of being taken from
    // its position. Each becomes a TVarType constant.
    for (const auto& vc : varCodes) {
        Symbol* c = newSymbol(SK::Const, vc.first);
        c->value().type = T.tVarType;
        c->value().i = vc.second;
        c->type = T.tVarType;
        system->add(c);
    }
    // Interfaces every script knows.
    auto intf = [&](const char* n, ClassInfo* parent) {
        ClassInfo* ci = T.makeClass();
        ci->name = n;
        ci->key = rtl::asciiUpperCase(std::string_view(n));
        ci->parent = parent;
        ci->isInterface = true;
        Type* t = T.make(TK::Interface, n);
        t->size = t->align = 8;
        t->managed = true;
        t->cls = ci;
        ci->type = t;
        typeName(n, t);
        return ci;
    };
    // IUnknown's three slots (QueryInterface, _AddRef, _Release) and
    // IDispatch's four are not callable by scripts: they keep their places.
    ClassInfo* unk = intf("IUnknown", nullptr);
    // The entries have empty names and no signature, with slots 0, 1 and 2. They still count
    // toward the slot total that InterfaceDecl::declareMethod sums over a parent chain.
    for (int i = 0; i < 3; ++i)
        unk->methods.push_back(MethodInfo{"", "", nullptr, false, i});
    // IInterface is its own ClassInfo with no parent and its own three placeholder slots. It is
    // not the IUnknown object under a second name.
    ClassInfo* iintf = intf("IInterface", nullptr);
    for (int i = 0; i < 3; ++i)
        iintf->methods.push_back(MethodInfo{"", "", nullptr, false, i});
    // IDispatch has IUnknown as parent and adds slots 3 to 6. A method declared first on an
    // interface derived from IDispatch therefore gets slot 7 (3 + 4).
    ClassInfo* disp = intf("IDispatch", unk);
    for (int i = 3; i < 7; ++i)
        disp->methods.push_back(MethodInfo{"", "", nullptr, false, i});
    // Intrinsics.
    static const std::pair<const char*, int> intrinsics[] = {
        {"Length", InLength},     {"SetLength", InSetLength},
        {"High", InHigh},         {"Low", InLow},
        {"Inc", InInc},           {"Dec", InDec},
        {"Ord", InOrd},           {"Chr", InChr},
        {"Succ", InSucc},         {"Pred", InPred},
        {"Assigned", InAssigned}, {"Abs", InAbs},
        {"Sqr", InSqr},           {"Round", InRound},
        {"Trunc", InTrunc},       {"Include", InInclude},
        {"Exclude", InExclude},   {"Exit", InExit},
        {"Break", InBreak},       {"Continue", InContinue},
        {"Copy", InCopy},         {"Pos", InPos},
        {"Delete", InDelete},     {"Insert", InInsert},
        {"SizeOf", InSizeOf},     {"Odd", InOdd},
        {"Supports", InSupports}};
    // Each intrinsic symbol carries only its In... code, with no routine and no type.
    for (const auto& in : intrinsics) {
        Symbol* s = newSymbol(SK::Intrinsic, in.first);
        s->intrinsic = in.second;
        system->add(s);
    }
}

// Layers a context over a shared base. The new system scope starts empty with the base's system
// scope as its parent, so new names are added here and the base scope stays unchanged. freshTypes
// records how many types already exist at the start.
Context::Context(std::shared_ptr<Context> b)
    : base(std::move(b)), types(std::make_shared<TypeTable>(base->types)) {
    scopes.emplace_back(base->system);
    system = &scopes.back();
    freshTypes = types->all().size();
}

// Symbols are handed out by address from the context's container. key is the ASCII upper-cased
// name, so "integer" and "Integer" both key as "INTEGER".
Symbol* Context::newSymbol(SK kind, const std::string& name) {
    symbols.emplace_back();
    Symbol* s = &symbols.back();
    s->kind = kind;
    s->name = name;
    s->key = rtl::asciiUpperCase(std::string_view(name));
    return s;
}

// Routines are created the same way as symbols: kept by the context, returned by address, with an
// upper-cased key.
Routine* Context::newRoutine(const std::string& name) {
    routines.emplace_back();
    Routine* r = &routines.back();
    r->name = name;
    r->key = rtl::asciiUpperCase(std::string_view(name));
    return r;
}

// Names only script text sees: plug-in declarations cannot name them, so a
// member that names Pointer stays unavailable to scripts.
Scope* Context::scriptNames() {
    // Created on first call and then reused. Its parent is the system scope, so script modules see
    // Pointer and everything in system. Declaration texts are resolved in system alone, so they
    // never reach Pointer.
    if (!scripts) {
        scripts = newScope(system);
        Symbol* s = newSymbol(SK::TypeName, "Pointer");
        s->type = types->tPointer;
        scripts->add(s);
    }
    return scripts;
}

// The new scope lives as long as the context. parent may be null.
Scope* Context::newScope(Scope* parent) {
    scopes.emplace_back(parent);
    return &scopes.back();
}

// Returns the import slot that calls to r go through, creating the entry on first use.
int Context::importIndex(Routine* r) {
    // An external routine is called through its own import (its kind's load
    // handler prepares it).
    if (r->kind == Routine::External && r->importIndex >= 0) return r->importIndex;
    // importOf holds one entry per routine, so repeated calls to the same routine share one
    // import. compile() clears it for each run.
    auto it = importOf.find(r);
    if (it != importOf.end()) return it->second;
    Import imp;
    imp.kind = ImportKind::Routine;
    // An explicit runtime name wins; otherwise the upper-cased key is used. For example, "Beep"
    // declared with no runtime name imports as "BEEP".
    imp.name = r->importName.empty() ? r->key : r->importName;
    imp.member = r->name;
    imp.sig = r->sig;
    // The index is the vector size before the push, so the first import gets 0.
    int idx = int(program->imports.size());
    program->imports.push_back(imp);
    importOf[r] = idx;
    return idx;
}

// Finds an existing import by kind, class key and member name with a linear scan. The signature is
// not part of the match, so the first entry for a member is reused.
int Context::importMember(ImportKind kind, const ClassInfo* cls, const std::string& member,
                          const Signature* sig) {
    for (size_t i = 0; i < program->imports.size(); ++i) {
        const Import& im = program->imports[i];
        if (im.kind == kind && im.className == cls->key && im.member == member) return int(i);
    }
    Import imp;
    imp.kind = kind;
    imp.className = cls->key;
    imp.member = member;
    // The display name joins the upper-cased class key and the member as written. For example,
    // class TFoo with member Bar gives "TFOO.Bar".
    imp.name = cls->key + "." + member;
    imp.sig = sig;
    // Property imports record the property's type, found on the class or an ancestor. If no
    // property of that name is found, resultType keeps its default.
    if (kind == ImportKind::PropRead || kind == ImportKind::PropWrite) {
        const ClassInfo* owner = nullptr;
        if (const PropertyInfo* p = cls->findProperty(member, &owner)) imp.resultType = p->type;
    }
    program->imports.push_back(imp);
    return int(program->imports.size()) - 1;
}

// Matches on the class name exactly as written, not on the upper-cased key. An unseen name is
// appended and gets the next index.
int Context::classIndex(const ClassInfo* cls) {
    for (size_t i = 0; i < program->classNames.size(); ++i)
        if (program->classNames[i] == cls->name) return int(i);
    program->classNames.push_back(cls->name);
    return int(program->classNames.size()) - 1;
}

// ---- compiler ----

class SharedDeclarations {
public:
    // The frozen context that holds the shared declarations; compilers built from it layer a new
    // context over it.
    std::shared_ptr<Context> ctx;
};

// The standard declarations go in first. freshSymbols and freshTypes are recorded only after them,
// so both counts mark where later declarations begin.
Compiler::Compiler() : ctx_(std::make_unique<Context>()) {
    declareStandard(*this);
    ctx_->freshSymbols = ctx_->symbols.size();
    ctx_->freshTypes = ctx_->types->all().size();
}
Compiler::~Compiler() = default;

namespace {
// The settings a compiler keeps when its declarations start again.
void carrySettings(Context& from, Context& to) {
    to.options = from.options;
    to.resolver = std::move(from.resolver);
    to.externalHandler = std::move(from.externalHandler);
    to.observer = from.observer;
    to.declarationError = std::move(from.declarationError);
    to.settingChanges = from.settingChanges;
}
} // namespace

// Freezes the current declarations for reuse. Every class is marked shared, so later member
// additions throw SharedDeclarationsChanged. The current context then becomes the base of a fresh
// one that takes over the settings.
std::shared_ptr<const SharedDeclarations> Compiler::shareDeclarations() {
    auto shared = std::make_shared<SharedDeclarations>();
    Context& c = *ctx_;
    for (ClassInfo* cls : c.types->allClasses())
        cls->shared = true;
    // Scratch trees and any program built while declaring are dropped before the context is frozen
    // as the shared base.
    c.declScratch.clear();
    c.program.reset();
    auto next = std::make_unique<Context>(std::shared_ptr<Context>(std::move(ctx_)));
    // The settings move from the base onto the new context, so the shared base keeps declarations
    // but no callbacks.
    carrySettings(*next->base, *next);
    shared->ctx = next->base;
    ctx_ = std::move(next);
    return shared;
}

// Refuses a null handle, and refuses when the current context is no longer untouched, so existing
// declarations are never discarded silently. Otherwise the settings carry over onto a fresh layer
// over `shared`.
bool Compiler::startFrom(std::shared_ptr<const SharedDeclarations> shared) {
    if (!shared || !ctx_->untouched()) return false;
    auto next = std::make_unique<Context>(shared->ctx);
    carrySettings(*ctx_, *next);
    ctx_ = std::move(next);
    return true;
}

// Layers directly on the shared context with default settings. `shared` is dereferenced, so it
// must not be null.
Compiler::Compiler(std::shared_ptr<const SharedDeclarations> shared)
    : ctx_(std::make_unique<Context>(shared->ctx)) {}

// True only when this compiler sits directly on that exact shared context and its context is still
// untouched.
bool Compiler::startsFrom(const SharedDeclarations& shared) const {
    return ctx_->base == shared.ctx && ctx_->untouched();
}

// True whenever the context has any base, whichever shared declarations it came from.
bool Compiler::onShared() const {
    return ctx_->base != nullptr;
}

// Builds a complete new compiler, including the standard declarations, and moves only the settings
// across. Any shared base and all host declarations are dropped.
void Compiler::resetDeclarations() {
    Compiler fresh;
    carrySettings(*ctx_, *fresh.ctx_);
    ctx_ = std::move(fresh.ctx_);
}

// Each setter and failDeclarations increments this count, so a caller can compare two readings to
// see whether anything changed in between.
uint64_t Compiler::settingChanges() const {
    return ctx_->settingChanges;
}

CompilerOptions& Compiler::options() {
    return ctx_->options;
}
void Compiler::setUnitResolver(UnitResolver r) {
    ctx_->resolver = std::move(r);
    ++ctx_->settingChanges;
}
void Compiler::setExternalHandler(ExternalHandler h) {
    ctx_->externalHandler = std::move(h);
    ++ctx_->settingChanges;
}
void Compiler::setDeclarationObserver(DeclarationObserver* observer) {
    ctx_->observer = observer;
    ++ctx_->settingChanges;
}
DeclarationObserver* Compiler::declarationObserver() const {
    return ctx_->observer;
}
// Only the first message is kept. The next compile() reports it at row 1, column 1 and clears it.
void Compiler::failDeclarations(const std::string& message) {
    if (ctx_->declarationError.empty()) ctx_->declarationError = message;
    ++ctx_->settingChanges;
}
const std::vector<CompilerMessage>& Compiler::messages() const {
    return ctx_->messages;
}

namespace {

// Resolves a declaration text in the system scope.
struct DeclScope {
    // The context whose system scope and arena the declaration is checked against.
    Context& ctx;
    // A stand-alone module with index 0 whose source is the declaration text and whose scope is
    // the system scope.
    Module mod;
    // The unpacked tree is read only while the declaration is checked.
    ~DeclScope() { ctx.declScratch.clear(); }
    explicit DeclScope(Context& c, const std::string& text) : ctx(c) {
        mod.index = 0;
        mod.fileName = "";
        mod.source = text;
        mod.scope = c.system;
        // A program is created only when none exists. Imports or class indexes recorded while
        // checking a declaration then land in a Program that shares the type table.
        if (!c.program) {
            c.program = std::make_shared<Program>();
            c.program->types = c.types;
        }
    }
    Checker checker() {
        // The unit loader always throws. A uses clause inside declaration text therefore becomes a
        // CompileError, which each declare function catches and reports its own way.
        return Checker(ctx, &mod, [](const std::string&, uint32_t row, uint32_t col) -> Module* {
            throw CompileError{"Units cannot be used in declarations", row, col};
        });
    }
};

} // namespace

namespace {

// A value native code reads the same way: plain bits by value whatever
// their type, else the same kind of register and the same layout.
bool sameShape(const Type* a, const Type* b, bool byRef) {
    // Two null types are equal, and null never equals non-null. Otherwise the register kinds must
    // agree. Any two scalars passed by value match, such as two different types that are both
    // Scalar. By reference or non-scalar, their layouts must match.
    if (!a || !b) return a == b; // untyped var parameters
    if (a->regKind() != b->regKind()) return false;
    if (!byRef && a->regKind() == RegKind::Scalar) return true;
    return sameLayout(a, b);
}

// Two signatures match when they have the same parameter count, both or neither have a result, and
// each parameter pair agrees in by-reference flag and shape. The results are compared as by-value
// values.
bool sameCall(const Signature* a, const Signature* b) {
    if (!a || !b) return a == b;
    if (a->params.size() != b->params.size() || !a->result != !b->result) return false;
    for (size_t i = 0; i < a->params.size(); ++i) {
        const Param& p = a->params[i];
        const Param& q = b->params[i];
        if (p.byRef() != q.byRef() || !sameShape(p.type, q.type, p.byRef())) return false;
    }
    return !a->result || sameShape(a->result, b->result, false);
}

// Property type and every index type must match in shape, compared by value, and the index counts
// must agree.
bool sameProperty(const PropertyInfo& a, const PropertyInfo& b) {
    if (!sameShape(a.type, b.type, false) || a.indexTypes.size() != b.indexTypes.size())
        return false;
    for (size_t i = 0; i < a.indexTypes.size(); ++i)
        if (!sameShape(a.indexTypes[i], b.indexTypes[i], false)) return false;
    return true;
}

// The class or interface of a compiled program by its key.
const ClassInfo* programClass(const Program& p, const std::string& key) {
    for (const auto& t : p.types->all())
        if ((t->kind == TK::Class || t->kind == TK::Interface) && t->cls && t->cls->key == key)
            return t->cls;
    return nullptr;
}

} // namespace

// Checks every import of a compiled program against this compiler's declarations. It returns an
// empty string when all pass, or the message for the first import that fails.
std::string Compiler::checkImports(const Program& p) const {
    // Missing: "Cannot Import", as the binding would say.
    std::unordered_map<std::string, const Routine*> natives;
    std::vector<const Scope*> layers; // the shared system scope first
    // Walks from the local system scope up through its parents, inserting each at the front, so
    // the outermost base layer comes first.
    for (const Scope* s = ctx_->system; s; s = s->parent())
        layers.insert(layers.begin(), s);
    // Later layers overwrite earlier entries with the same import name, so a routine redeclared in
    // a newer layer is the one compared.
    for (const Scope* layer : layers)
        for (const auto& [key, sym] : layer->names())
            if (sym->kind == SK::Routine && sym->routine && sym->routine->kind == Routine::Native)
                natives[sym->routine->importName] = sym->routine;
    // Looks up only through system->find with the import's class key, which is already
    // upper-cased. Anything other than a class or interface type name gives null.
    auto declared = [&](const std::string& key) -> const ClassInfo* {
        Symbol* s = ctx_->system->find(key);
        return s && s->kind == SK::TypeName && s->type && s->type->cls &&
                       (s->type->kind == TK::Class || s->type->kind == TK::Interface)
                   ? s->type->cls
                   : nullptr;
    };
    for (const Import& imp : p.imports) {
        bool ok = true, found = true;
        const ClassInfo* cls = imp.className.empty() ? nullptr : declared(imp.className);
        switch (imp.kind) {
        case ImportKind::Routine: {
            auto it = natives.find(imp.name);
            found = it != natives.end();
            // When the routine is not found, the && stops before it->second is used.
            ok = found && sameCall(imp.sig, it->second->sig);
            break;
        }
        case ImportKind::External:
            break; // the import kind's load handler judges its text
        case ImportKind::Method:
        case ImportKind::Constructor:
        case ImportKind::InterfaceSlot: {
            const MethodInfo* m = cls ? cls->findMethod(imp.member, nullptr) : nullptr;
            found = m != nullptr;
            // The constructor flag must agree both ways. Slot numbers are compared only for
            // interface slots, where calls go by position.
            ok = m && m->isConstructor == (imp.kind == ImportKind::Constructor) &&
                 (imp.kind != ImportKind::InterfaceSlot || m->slot == imp.slot) &&
                 sameCall(imp.sig, m->sig);
            break;
        }
        case ImportKind::PropRead:
        case ImportKind::PropWrite: {
            const PropertyInfo* mine = cls ? cls->findProperty(imp.member, nullptr) : nullptr;
            found = mine != nullptr;
            // A property must match both the host's current declaration and the class recorded in
            // the program's own types. If either is missing, the import fails.
            const ClassInfo* theirs = programClass(p, imp.className);
            const PropertyInfo* file = theirs ? theirs->findProperty(imp.member, nullptr) : nullptr;
            ok = mine && file && sameProperty(*mine, *file) &&
                 (!imp.resultType || sameShape(imp.resultType, mine->type, false));
            break;
        }
        }
        // A missing member is reported before a mismatch, using the same "Cannot Import" wording
        // for every kind.
        if (!found) return "Cannot Import " + imp.name;
        if (!ok) return "Import " + imp.name + " does not match its declaration";
    }
    return {};
}

// The name is upper-cased before lookup. Only Class type names return a ClassInfo, so an interface
// name gives null.
ClassInfo* Compiler::findClass(const std::string& name) const {
    Symbol* s = ctx_->system->find(rtl::asciiUpperCase(std::string_view(name)));
    if (s && s->kind == SK::TypeName && s->type->kind == TK::Class) return s->type->cls;
    return nullptr;
}

ClassDecl Compiler::declareClass(ClassInfo* parent, const std::string& name) {
    // The observer hears of the call before any lookup, even when the class already exists.
    if (ctx_->observer) ctx_->observer->declaredClass(name, parent ? parent->name : std::string());
    // An existing class is reused. A null or unchanged parent leaves it as is. A different parent
    // replaces the old one, unless the class is shared, in which case SharedDeclarationsChanged is
    // thrown instead.
    if (ClassInfo* c = findClass(name)) {
        if (parent && parent != c && parent != c->parent) {
            if (c->shared) throw SharedDeclarationsChanged();
            c->parent = parent;
        }
        return ClassDecl(ctx_.get(), c);
    }
    TypeTable& T = *ctx_->types;
    ClassInfo* ci = T.makeClass();
    ci->name = name;
    ci->key = rtl::asciiUpperCase(std::string_view(name));
    ci->parent = parent;
    Type* t = T.make(TK::Class, name);
    // Both the class type and its class-of type are 4 bytes and 4-aligned.
    t->size = t->align = 4;
    t->cls = ci;
    ci->type = t;
    Type* rt = T.make(TK::ClassRef, "class of " + name);
    rt->size = rt->align = 4;
    rt->cls = ci;
    ci->refType = rt;
    Symbol* s = ctx_->newSymbol(SK::TypeName, name);
    s->type = t;
    // Only the class type is named in the system scope; the class-of type is reached through
    // refType.
    ctx_->system->add(s);
    return ClassDecl(ctx_.get(), ci);
}

// The parent, when given, must already name an interface, or runtime_error is thrown. Each call
// builds a new ClassInfo without looking for an existing one of the same name.
InterfaceDecl Compiler::declareInterface(const std::string& parent, const std::string& guid,
                                         const std::string& name) {
    ClassInfo* par = nullptr;
    if (!parent.empty()) {
        Symbol* ps = ctx_->system->find(rtl::asciiUpperCase(std::string_view(parent)));
        if (!ps || ps->kind != SK::TypeName || ps->type->kind != TK::Interface)
            throw std::runtime_error("Unable to register type " + name);
        par = ps->type->cls;
    }
    TypeTable& T = *ctx_->types;
    ClassInfo* ci = T.makeClass();
    ci->name = name;
    ci->key = rtl::asciiUpperCase(std::string_view(name));
    ci->parent = par;
    ci->isInterface = true;
    ci->guid = guid;
    Type* t = T.make(TK::Interface, name);
    t->size = t->align = 8;
    t->managed = true;
    t->cls = ci;
    ci->type = t;
    Symbol* s = ctx_->newSymbol(SK::TypeName, name);
    s->type = t;
    ctx_->system->add(s);
    return InterfaceDecl(ctx_.get(), ci);
}

bool InterfaceDecl::declareMethod(const std::string& text) {
    if (cls_->shared) throw SharedDeclarationsChanged();
    // The slot is the number of methods already on the parent chain plus this interface's own. For
    // example, below IDispatch (4 own plus 3 from IUnknown) with two methods already declared, the
    // next slot is 9.
    int slot = 0;
    for (const ClassInfo* p = cls_->parent; p; p = p->parent)
        slot += int(p->methods.size());
    slot += int(cls_->methods.size());
    MethodInfo m;
    m.slot = slot;
    const std::string& src = text;
    try {
        Node* h = DeclarationCache::shared().tree(DeclarationCache::Form::Heading, src, ctx_->arena,
                                                  ctx_->declScratch);
        DeclScope ds(*ctx_, src);
        Checker ck = ds.checker();
        // The signature is resolved in the system scope, so only host-declared types are visible,
        // not Pointer.
        m.sig = ck.signatureOf(h, ctx_->system, true);
        m.name = h->name;
        m.key = h->key;
        cls_->methods.push_back(m);
        return true;
    } catch (const CompileError&) {
        cls_->methods.push_back(m); // keeps its slot, without a name
        return false;
    }
}

bool ClassDecl::declareMethod(const std::string& text) {
    // The shared check comes before parsing, so a frozen class refuses even a heading that would
    // not parse.
    if (cls_->shared) throw SharedDeclarationsChanged();
    const bool kept = addMethod(text);
    if (ctx_->observer) ctx_->observer->declaredMethod(cls_->name, text, kept);
    return kept;
}

// A heading that fails to parse or check adds nothing and returns false. Unlike interface methods,
// no placeholder is kept.
bool ClassDecl::addMethod(const std::string& text) {
    const std::string& src = text;
    try {
        Node* h = DeclarationCache::shared().tree(DeclarationCache::Form::MethodHeading, src,
                                                  ctx_->arena, ctx_->declScratch);
        DeclScope ds(*ctx_, src);
        Checker ck = ds.checker();
        Signature* sig = ck.signatureOf(h, ctx_->system, true);
        MethodInfo m;
        m.name = h->name;
        m.key = h->key;
        m.sig = sig;
        m.isConstructor = h->op == Tok::KwConstructor;
        // A constructor's result is set to the class's own type, whatever the heading says.
        if (m.isConstructor) sig->result = cls_->type;
        cls_->methods.push_back(m);
        return true;
    } catch (const CompileError&) {
        return false;
    }
}

bool ClassDecl::declareProperty(const std::string& name, const std::string& typeList, int access) {
    if (cls_->shared) throw SharedDeclarationsChanged();
    const bool kept = addProperty(name, typeList, access);
    if (ctx_->observer) ctx_->observer->declaredProperty(cls_->name, name, typeList, access, kept);
    return kept;
}

// typeList is a list of type names separated by blanks or tabs. The first is the property type and
// the rest are index types. For example, "Integer String" gives an Integer property with one
// String index, which makes it an array property.
bool ClassDecl::addProperty(const std::string& name, const std::string& typeList, int access) {
    std::vector<Type*> ts;
    for (size_t i = 0; i < typeList.size();) {
        if (typeList[i] == ' ' || typeList[i] == '\t') {
            ++i;
            continue;
        }
        size_t j = typeList.find_first_of(" \t", i);
        if (j == std::string::npos) j = typeList.size();
        std::string_view word(typeList.data() + i, j - i);
        i = j;
        Symbol* s = ctx_->system->find(rtl::asciiUpperCase(word));
        // The whole property is refused when any word is not a known type name, and a list with no
        // words is refused too.
        if (!s || s->kind != SK::TypeName) return false; // an unknown type: not declared
        ts.push_back(s->type);
    }
    if (ts.empty()) return false;
    PropertyInfo p;
    p.name = name;
    p.key = rtl::asciiUpperCase(std::string_view(name));
    p.type = ts[0];
    p.indexTypes.assign(ts.begin() + 1, ts.end());
    // Access code 1 gives ReadOnly, 2 gives WriteOnly, and any other value gives ReadWrite.
    p.access = access == 1   ? PropAccess::ReadOnly
               : access == 2 ? PropAccess::WriteOnly
                             : PropAccess::ReadWrite;
    cls_->props.push_back(p);
    return true;
}

void ClassDecl::setDefaultProperty(const std::string& name) {
    // The observer is told before validation, so it hears of calls that then throw.
    if (cls_->shared) throw SharedDeclarationsChanged();
    if (ctx_->observer) ctx_->observer->declaredDefaultProperty(cls_->name, name);
    std::string key = rtl::asciiUpperCase(std::string_view(name));
    // Searches from the last property backwards, so the most recent property declared with this
    // name is chosen. Only an indexed property can be the default.
    for (size_t i = cls_->props.size(); i-- > 0;) {
        if (cls_->props[i].key == key) {
            if (cls_->props[i].indexTypes.empty())
                throw std::runtime_error("Not an array property");
            cls_->defaultProp = int(i);
            return;
        }
    }
    // When no property matches, a method of the same name gives a more specific error than
    // "Unknown Property".
    for (const MethodInfo& m : cls_->methods)
        if (m.key == key) throw std::runtime_error("Not a property");
    throw std::runtime_error("Unknown Property");
}

Type* Compiler::declareType(const std::string& name, const std::string& text) {
    if (ctx_->observer) ctx_->observer->declaredType(name, text);
    const std::string& src = text;
    try {
        Node* tn = DeclarationCache::shared().tree(DeclarationCache::Form::TypeText, src,
                                                   ctx_->arena, ctx_->declScratch);
        DeclScope ds(*ctx_, src);
        Checker ck = ds.checker();
        Type* t = ck.typeOf(tn, ctx_->system);
        // Anonymous types get the declared name. A plain type name or string type keeps its own,
        // so declaring "MyInt" as "Integer" does not rename Integer.
        if (tn->kind != NK::TName && tn->kind != NK::TString && t->name.empty()) t->name = name;
        // Enumerations and records always take the declared name, even if they already had one.
        if (tn->kind == NK::TEnum || tn->kind == NK::TRecord) t->name = name;
        Symbol* s = ctx_->newSymbol(SK::TypeName, name);
        s->type = t;
        ctx_->system->add(s);
        return t;
    } catch (const CompileError&) {
        // Every parse or check error becomes a runtime_error naming the type, and no symbol is
        // added.
        throw std::runtime_error("Unable to register type " + name);
    }
}

Routine* Compiler::declareRoutine(const std::string& text) {
    return declareRoutine(text, {});
}

// The runtime name is upper-cased when given; otherwise the heading's key is used. Imports and
// checkImports match on this value.
Routine* Compiler::declareRoutine(const std::string& text, const std::string& runtimeName) {
    const std::string& src = text;
    try {
        Node* h = DeclarationCache::shared().tree(DeclarationCache::Form::Heading, src, ctx_->arena,
                                                  ctx_->declScratch);
        DeclScope ds(*ctx_, src);
        Checker ck = ds.checker();
        Signature* sig = ck.signatureOf(h, ctx_->system, false);
        Routine* r = ctx_->newRoutine(h->name);
        r->sig = sig;
        r->kind = Routine::Native;
        r->defined = true;
        r->importName =
            runtimeName.empty() ? h->key : rtl::asciiUpperCase(std::string_view(runtimeName));
        Symbol* s = ctx_->newSymbol(SK::Routine, h->name);
        s->routine = r;
        s->type = sig->result;
        ctx_->system->add(s);
        // The observer hears of the routine only after it is declared successfully.
        if (ctx_->observer) ctx_->observer->declaredRoutine(text, sig);
        return r;
    } catch (const CompileError&) {
        throw std::runtime_error("Unable to register function " + text);
    }
}

// The heading is stored in declSources and parsed from there, so src refers to text the context
// keeps instead of the caller's argument.
Routine* Compiler::declareRoutineHeading(const std::string& heading,
                                         const std::vector<ParamDecl>& params) {
    ctx_->declSources.push_back(heading);
    const std::string& src = ctx_->declSources.back();
    // The text as a declaration would read, for messages and observers.
    std::string text = heading;
    for (size_t i = 0; i < params.size(); ++i) {
        const ParamDecl& pd = params[i];
        text += i == 0 ? "(" : "; ";
        text += pd.mode == ParamMode::Var     ? "var "
                : pd.mode == ParamMode::Out   ? "out "
                : pd.mode == ParamMode::Const ? "const "
                                              : "";
        text += pd.name;
        if (!pd.typeName.empty()) text += ": " + pd.typeName;
        if (i + 1 == params.size()) text += ")";
    }
    const std::runtime_error failure("Unable to register function " + text);
    Signature* sig = nullptr;
    Node* h = nullptr;
    try {
        Parser p(src, ctx_->arena);
        h = p.parseHeadingText(false);
        DeclScope ds(*ctx_, src);
        Checker ck = ds.checker();
        // The heading's own parameters are resolved here. The ParamDecl list is appended after
        // them below.
        sig = ck.signatureOf(h, ctx_->system, false);
    } catch (const CompileError&) {
        throw failure;
    }
    // Each typed parameter must name a type in the system scope. Any failure throws the same error
    // built from the full text.
    for (const ParamDecl& pd : params) {
        Param p;
        p.name = pd.name;
        p.mode = pd.mode;
        if (pd.typeName.empty()) {
            // Untyped parameters take a variable: var and out only.
            if (pd.mode != ParamMode::Var && pd.mode != ParamMode::Out) throw failure;
        } else {
            Symbol* t = ctx_->system->find(rtl::asciiUpperCase(std::string_view(pd.typeName)));
            if (!t || t->kind != SK::TypeName) throw failure;
            p.type = t->type;
        }
        sig->params.push_back(p);
    }
    // The routine is created only after every parameter is accepted, so a failure leaves no symbol
    // behind.
    Routine* r = ctx_->newRoutine(h->name);
    r->sig = sig;
    r->kind = Routine::Native;
    r->defined = true;
    r->importName = h->key;
    Symbol* s = ctx_->newSymbol(SK::Routine, h->name);
    s->routine = r;
    s->type = sig->result;
    ctx_->system->add(s);
    if (ctx_->observer) ctx_->observer->declaredRoutine(text, sig);
    return r;
}

namespace {
// Resolves a constant's type name in the system scope, or throws the constant error naming the
// constant.
Type* constType(Context& ctx, const std::string& name, const std::string& typeName) {
    Symbol* t = ctx.system->find(rtl::asciiUpperCase(std::string_view(typeName)));
    if (!t || t->kind != SK::TypeName)
        throw std::runtime_error("Unable to register constant " + name);
    return t->type;
}
// Trims only spaces and tabs; other whitespace such as newlines stays.
std::string_view trimmedBlanks(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}
// The bits of a set constant written "[A, B ...]" over an enumeration; false
// for a name the enumeration lacks or a text of another form.
bool setConstant(const Type* elem, const std::string& text, uint8_t (&bits)[32]) {
    // Accepts only text wrapped in brackets. "[]" or "[ ]" gives true with no bits set.
    std::string_view v = trimmedBlanks(std::string_view(text));
    if (v.size() < 2 || v.front() != '[' || v.back() != ']') return false;
    v = v.substr(1, v.size() - 2);
    while (!trimmedBlanks(v).empty()) {
        const size_t comma = v.find(',');
        // Names are matched case-insensitively against the enumeration, each item trimmed of
        // blanks.
        const std::string_view item = trimmedBlanks(v.substr(0, comma));
        size_t k = 0;
        while (k < elem->enumNames.size() &&
               !rtl::sameName(std::string_view(elem->enumNames[k]), item))
            ++k;
        // Only ordinals 0 to 255 fit in the 32 bytes. A name not found, or found past that range,
        // fails the whole text.
        if (k == elem->enumNames.size() || k >= 256) return false;
        // Ordinal k sets bit k&7 of byte k>>3. For example, k=2 ORs 4 into bits[0], and k=10 ORs 4
        // into bits[1]. Bits already set in the buffer are kept.
        bits[k >> 3] |= uint8_t(1u << (k & 7));
        if (comma == std::string_view::npos) break;
        v = v.substr(comma + 1);
    }
    return true;
}
} // namespace

void Compiler::declareConstant(const std::string& name, const std::string& typeName,
                               int64_t value) {
    if (ctx_->observer) ctx_->observer->declaredConstant(name, typeName);
    Type* t = constType(*ctx_, name, typeName);
    Symbol* s = ctx_->newSymbol(SK::Const, name);
    s->value().type = t;
    // Float types store the integer as a double in d. Other types store it unchanged in i.
    if (t->kind == TK::Float)
        s->value().d = double(value);
    else
        s->value().i = value;
    // Currency additionally stores a converted value in i. When currFromInt fails, the throw comes
    // before the symbol is added to the scope.
    if (t->kind == TK::Float && t->fk == FK::Currency && !currFromInt(value, s->value().i))
        throw std::runtime_error("Constant " + name + " is out of the Currency range");
    s->type = t;
    ctx_->system->add(s);
}

void Compiler::declareConstant(const std::string& name, const std::string& typeName, double value) {
    if (ctx_->observer) ctx_->observer->declaredConstant(name, typeName);
    Type* t = constType(*ctx_, name, typeName);
    Symbol* s = ctx_->newSymbol(SK::Const, name);
    s->value().type = t;
    if (t->kind == TK::Float)
        s->value().d = value;
    else
        s->value().i = int64_t(value);
    // As with the integer form, out-of-range Currency throws before the symbol is added. For
    // non-float types the double is truncated toward zero into i.
    if (t->kind == TK::Float && t->fk == FK::Currency && !currFromDouble(value, s->value().i))
        throw std::runtime_error("Constant " + name + " is out of the Currency range");
    s->type = t;
    ctx_->system->add(s);
}

void Compiler::declareConstant(const std::string& name, const std::string& typeName,
                               const std::string& value) {
    if (ctx_->observer) ctx_->observer->declaredConstant(name, typeName);
    Type* t = constType(*ctx_, name, typeName);
    Symbol* s = ctx_->newSymbol(SK::Const, name);
    // A Char constant needs exactly one byte of text. A longer or empty text for a Char falls
    // through to the error.
    if (t->kind == TK::Char && value.size() == 1) {
        s->value().type = t;
        s->value().i = (unsigned char)value[0];
    } else if (t->kind == TK::AStr || t->kind == TK::PChar) {
        s->value().type = t;
        s->value().s = value;
    } else if (t->kind == TK::Set && t->base && t->base->kind == TK::Enum &&
               setConstant(t->base, value, s->value().set)) {
        s->value().type = t; // "[Name, Name ...]": the enumeration's names
    } else {
        throw std::runtime_error("Unable to register constant " + name);
    }
    s->type = t;
    ctx_->system->add(s);
}

// The type must already be declared. The variable is recorded in hostVars, so every compile gives
// it a place in the globals.
void Compiler::declareVariable(const std::string& name, const std::string& typeName) {
    Symbol* t = ctx_->system->find(rtl::asciiUpperCase(std::string_view(typeName)));
    if (!t || t->kind != SK::TypeName)
        throw std::runtime_error("Unable to register variable " + name);
    Symbol* s = ctx_->newSymbol(SK::Var, name);
    s->type = t->type;
    s->global = true;
    ctx_->system->add(s);
    ctx_->hostVars.push_back({s, name});
}

Type* Compiler::findType(const std::string& name) const {
    Symbol* s = ctx_->system->find(rtl::asciiUpperCase(std::string_view(name)));
    return s && s->kind == SK::TypeName ? s->type : nullptr;
}

std::shared_ptr<Program> Compiler::compile(const std::string& fileName, const std::string& source) {
    Context& c = *ctx_;
    c.messages.clear();
    // A pending declaration failure is reported once at row 1, column 1 and cleared. The script is
    // not parsed at all.
    if (!c.declarationError.empty()) {
        CompilerMessage m;
        m.module = fileName;
        m.row = m.col = 1;
        m.text = std::move(c.declarationError);
        c.declarationError.clear();
        c.messages.push_back(m);
        return nullptr;
    }
    // Modules, routine list and import map are per compile, so each run starts from empty.
    c.modules.clear();
    c.scriptRoutines.clear();
    c.importOf.clear();
    c.program = std::make_shared<Program>();
    c.program->types = c.types;
    Program& prog = *c.program;
    // Host variables are laid out first, in declaration order, each aligned to its type's
    // alignment clamped to 1..8. For example, globalsSize 5 with alignment 4 rounds up to 8. Each
    // takes at least one byte.
    for (auto& hv : c.hostVars) {
        int a = std::max(1, std::min(hv.first->type->align, 8));
        prog.globalsSize = (prog.globalsSize + a - 1) / a * a;
        hv.first->offset = prog.globalsSize;
        prog.globalsSize += std::max(hv.first->type->size, 1);
        // Managed host variables are listed so the program can find them by offset and type.
        if (hv.first->type->managed)
            prog.globalManaged.push_back({hv.first->offset, hv.first->type});
        prog.hostVars.push_back({hv.second, hv.first->offset});
    }
    ParseOptions po;
    po.allowNoBegin = c.options.allowNoBegin;
    po.allowNoEnd = c.options.allowNoEnd;
    po.allowUnit = c.options.allowUnit;

    // Declared before check so that check and loadUnit can call each other as units use further
    // units.
    std::function<Module*(Module*, const std::string&, uint32_t, uint32_t)> loadUnit;
    int unitDepth = 0; // units being checked, each inside the one that uses it
    auto check = [&](Module* m) {
        Checker ck(c, m, [&, m](const std::string& name, uint32_t row, uint32_t col) {
            return loadUnit(m, name, row, col);
        });
        ck.checkModule();
    };
    // Reuses a unit already loaded in this compile. Meeting one still marked checking means the
    // chain has come back to it, which is reported as circular.
    loadUnit = [&](Module* asking, const std::string& name, uint32_t row, uint32_t col) -> Module* {
        std::string key = rtl::asciiUpperCase(std::string_view(name));
        for (auto& m : c.modules) {
            if (m->isUnit && m->unitKey == key) {
                if (m->checking)
                    throw CompileError{"Circular unit reference to '" + name + "'", row, col};
                return m.get();
            }
        }
        // Each unit of a chain is checked inside its user's checking: the
        // bound keeps the native stack of deep chains.
        if (unitDepth >= Compiler::kMaxUnitDepth)
            throw CompileError{"Units nested too deeply (more than " +
                                   std::to_string(Compiler::kMaxUnitDepth) + " in a chain)",
                               row, col};
        UnitSource src;
        // With no resolver, or when the resolver returns false, the unit is reported unknown at
        // the uses site.
        if (!c.resolver || !c.resolver(asking->fileName, name, src))
            throw CompileError{"Unknown unit '" + name + "'", row, col};
        auto mod = std::make_unique<Module>();
        Module* m = mod.get();
        m->index = int(c.modules.size());
        m->fileName = src.fileName;
        m->source = std::move(src.text);
        m->isUnit = true;
        m->unitKey = key;
        m->checking = true;
        // The module is added to c.modules and prog.modules together, so their indexes stay
        // aligned, with main at 0.
        c.modules.push_back(std::move(mod));
        prog.modules.push_back(m->fileName);
        try {
            ParseOptions upo = po;
            upo.allowUnit = true;
            Parser p(m->source, c.arena, upo);
            m->tree = p.parseFile();
            // A file used as a unit must parse as a unit, so a program text is refused at its
            // first character.
            if (!p.isUnit()) throw CompileError{"'UNIT' expected", 1, 1};
            // Unit scopes hang off scriptNames, as main's does, so units also see Pointer and the
            // system names.
            m->scope = c.newScope(c.scriptNames());
            Symbol* us = c.newSymbol(SK::Unit, m->tree->name.empty() ? name : m->tree->name);
            m->unitSym = us;
            ++unitDepth;
            check(m);
            --unitDepth;
        } catch (CompileError& e) {
            // The error is tagged with this unit only when no deeper unit has already claimed it.
            if (e.module < 0) e.module = m->index;
            throw;
        }
        // Cleared only after a successful check, so the next use of the unit returns it instead of
        // reporting a cycle.
        m->checking = false;
        m->done = true;
        return m;
    };

    auto mainMod = std::make_unique<Module>();
    Module* main = mainMod.get();
    main->index = 0;
    main->fileName = fileName;
    main->source = source;
    c.modules.push_back(std::move(mainMod));
    prog.modules.push_back(fileName);
    try {
        Parser p(main->source, c.arena, po);
        main->tree = p.parseFile();
        main->isUnit = p.isUnit();
        main->scope = c.newScope(c.scriptNames());
        main->checking = true;
        check(main);
        if (main->isUnit) {
            // A unit compiled on its own runs its initialization as the main body.
            prog.mainFunc = prog.initFuncs.back();
            prog.initFuncs.pop_back();
        }
        CodeGen gen(c);
        // funcs gets one slot per script routine before any code is generated.
        prog.funcs.resize(c.scriptRoutines.size());
        for (Routine* r : c.scriptRoutines) {
            // Only script routines get code. Nested routines (level above zero) that have no
            // declaration node are skipped, leaving their slot as resized.
            if (r->kind != Routine::Script) continue;
            if (r->level > 0 && !r->decl) continue;
            gen.genRoutine(r);
        }
    } catch (CompileError& e) {
        // An error with no module is charged to the main file. An index outside the module list
        // also falls back to fileName.
        int mi = e.module >= 0 ? e.module : 0;
        CompilerMessage m;
        m.kind = CompilerMessage::Error;
        m.module = size_t(mi) < c.modules.size() ? c.modules[size_t(mi)]->fileName : fileName;
        m.row = e.row;
        m.col = e.col;
        m.text = e.text;
        c.messages.push_back(m);
        // On failure no partial program is kept or returned; the caller gets null and the message.
        c.program.reset();
        return nullptr;
    }
    // The context gives up the program, so a later declaration call builds its own in DeclScope
    // instead of writing into the returned one.
    std::shared_ptr<Program> out = std::move(c.program);
    c.program.reset();
    return out;
}

} // namespace pascal
