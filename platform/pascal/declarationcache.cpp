#include "platform/pascal/declarationcache.h"

#include "platform/pascal/parser.h"

#include <cstring>
#include <mutex>
#include <optional>

namespace pascal {

namespace {

Node* parse(DeclarationCache::Form form, const std::string& text, NodeArena& arena) {
    Parser p(text, arena);
    switch (form) {
    case DeclarationCache::Form::Heading:
        return p.parseHeadingText(false);
    case DeclarationCache::Form::MethodHeading:
        return p.parseHeadingText(true);
    case DeclarationCache::Form::TypeText:
        break;
    }
    return p.parseTypeText();
}

// True when checking the tree writes into it: expressions (default values,
// subrange bounds) get their types and conversions from the checker.
bool writable(const Node* n) {
    if (!n) return false;
    if (n->kind == NK::TSubrange) return true;
    if (n->kind != NK::Name && n->kind >= NK::IntLit && n->kind <= NK::Inherited) return true;
    if (n->kind == NK::ParamGroup && size_t(n->extra) + 1 < n->kids.size() &&
        n->kids[size_t(n->extra) + 1])
        return true;
    for (const Node* k : n->kids)
        if (writable(k)) return true;
    return false;
}

// A parsed tree in packed form: each node's fields and strings, then its
// children; a null child is one zero byte. A cached text costs tens of bytes
// instead of its nodes (some 200 bytes each), and every compiler unpacks the
// nodes it checks into an arena of its own.
struct PackedFields {
    NK kind;
    Tok op;
    bool flag;
    CV conv;
    uint8_t callKind;
    uint32_t row, col, srcBegin, srcEnd;
    int32_t extra;
    uint32_t nameLen, keyLen, textLen, kidCount;
    uint64_t ival;
    double fval;
};

void put(std::string& out, const void* p, size_t n) {
    out.append(static_cast<const char*>(p), n);
}

void pack(const Node* n, std::string& out) {
    out.push_back(n ? '\1' : '\0');
    if (!n) return;
    // Only what the parser sets: a fresh tree has no checker results.
    const PackedFields f{n->kind,
                         n->op,
                         n->flag,
                         n->conv,
                         n->callKind,
                         n->row,
                         n->col,
                         n->srcBegin,
                         n->srcEnd,
                         n->extra,
                         uint32_t(n->name.size()),
                         uint32_t(n->key.size()),
                         uint32_t(n->text.size()),
                         uint32_t(n->kids.size()),
                         n->ival,
                         n->fval};
    put(out, &f, sizeof f);
    out += n->name;
    out += n->key;
    out += n->text;
    for (const Node* k : n->kids)
        pack(k, out);
}

Node* unpack(const char*& p, NodeArena& arena) {
    if (*p++ == '\0') return nullptr;
    PackedFields f;
    std::memcpy(&f, p, sizeof f);
    p += sizeof f;
    Node* n = arena.make(f.kind, f.row, f.col);
    n->op = f.op;
    n->flag = f.flag;
    n->conv = f.conv;
    n->callKind = f.callKind;
    n->srcBegin = f.srcBegin;
    n->srcEnd = f.srcEnd;
    n->extra = f.extra;
    n->ival = f.ival;
    n->fval = f.fval;
    n->name.assign(p, f.nameLen);
    p += f.nameLen;
    n->key.assign(p, f.keyLen);
    p += f.keyLen;
    n->text.assign(p, f.textLen);
    p += f.textLen;
    n->kids.resize(f.kidCount);
    for (Node*& k : n->kids)
        k = unpack(p, arena);
    return n;
}

} // namespace

DeclarationCache& DeclarationCache::shared() {
    static DeclarationCache cache;
    return cache;
}

size_t DeclarationCache::size() const {
    std::shared_lock lock(mutex_);
    return entries_[0].size() + entries_[1].size() + entries_[2].size();
}

Node* DeclarationCache::tree(Form form, const std::string& text, NodeArena& keep,
                             NodeArena& scratch) {
    Map& map = entries_[int(form)];
    const Entry* e = nullptr;
    {
        std::shared_lock lock(mutex_);
        auto it = map.find(std::string_view(text));
        if (it != map.end()) e = &it->second;
    }
    if (e) { // entries are never changed or removed once published
        if (e->error) throw *e->error;
        const char* p = e->packed.data();
        return unpack(p, e->writable ? keep : scratch);
    }
    // First seen: the caller checks the tree parsed here.
    Entry fresh;
    Node* tree = nullptr;
    std::optional<CompileError> failure;
    try {
        tree = parse(form, text, scratch);
        fresh.writable = writable(tree);
        pack(tree, fresh.packed);
        fresh.packed.shrink_to_fit();
        if (fresh.writable) {
            const char* p = fresh.packed.data();
            tree = unpack(p, keep);
        }
    } catch (const CompileError& err) {
        failure = err;
        fresh.error = std::make_unique<CompileError>(err);
    }
    {
        // Another thread may have published the text meanwhile: its entry stays.
        std::unique_lock lock(mutex_);
        if (entries_[0].size() + entries_[1].size() + entries_[2].size() < kMaxEntries)
            map.try_emplace(text, std::move(fresh));
    }
    if (failure) throw *failure;
    return tree;
}

} // namespace pascal
