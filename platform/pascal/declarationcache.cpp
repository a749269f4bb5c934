#include "platform/pascal/declarationcache.h"

#include "platform/pascal/parser.h"

#include <bit>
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
bool writable(Node* n) {
    if (!n) return false;
    if (n->kind == NK::TSubrange) return true;
    if (n->kind != NK::Name && n->kind >= NK::IntLit && n->kind <= NK::Inherited) return true;
    if (n->kind == NK::ParamGroup && n->a(ast::ParamGroup{n}.nameCount() + 1)) return true;
    for (Node* k : n->kids)
        if (writable(k)) return true;
    return false;
}

// A parsed tree in packed form: per node a presence byte (a null child is
// one zero byte), its kind, operator, flag and the checker bytes, its numbers
// as variable-length integers (the literal values only when set, the number
// of children last), its strings, then its children. A cached text costs a
// few bytes a node instead of the node (some 200 bytes), and every compiler
// unpacks the nodes it checks into an arena of its own. Only what the
// parser sets is kept: a fresh tree has no checker results.
enum : uint8_t { kHasIval = 1, kHasFval = 2, kFlag = 4 };

// Writes v at p as a variable-length integer; returns the end.
char* putVar(char* p, uint64_t v) {
    while (v >= 0x80) {
        *p++ = char(uint8_t(v) | 0x80);
        v >>= 7;
    }
    *p++ = char(v);
    return p;
}

uint64_t getVar(const char*& p) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = uint8_t(*p++);
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

void getString(const char*& p, std::string& s) {
    const size_t n = size_t(getVar(p));
    s.assign(p, n);
    p += n;
}

} // namespace

// Packs a node and its children, and makes them again: it keeps each node's
// kind data (its `flag` and `extra`) as it finds it, without reading it.
struct NodeCodec {
    static void pack(const Node* n, std::string& out);
    static Node* unpack(const char*& p, NodeArena& arena);
};

void NodeCodec::pack(const Node* n, std::string& out) {
    if (!n) {
        out.push_back('\0');
        return;
    }
    // The fixed part, built in place: 6 bytes, at most 8 numbers of 10 bytes
    // and the two literal values.
    char buf[6 + 8 * 10 + 16];
    const uint8_t bits =
        uint8_t((n->ival ? kHasIval : 0) | (std::bit_cast<uint64_t>(n->fval) ? kHasFval : 0) |
                (n->flag ? kFlag : 0));
    char* p = buf;
    *p++ = '\1';
    *p++ = char(n->kind);
    *p++ = char(n->op);
    *p++ = char(bits);
    *p++ = char(n->conv);
    *p++ = char(n->callKind);
    p = putVar(p, n->row);
    p = putVar(p, n->col);
    p = putVar(p, n->srcBegin);
    p = putVar(p, n->srcEnd);
    p = putVar(p, uint32_t(n->extra));
    if (bits & kHasIval) {
        std::memcpy(p, &n->ival, sizeof n->ival);
        p += sizeof n->ival;
    }
    if (bits & kHasFval) {
        std::memcpy(p, &n->fval, sizeof n->fval);
        p += sizeof n->fval;
    }
    p = putVar(p, n->kids.size());
    out.append(buf, size_t(p - buf));
    for (const std::string* str : {&n->name, &n->key, &n->text}) {
        p = putVar(buf, str->size());
        out.append(buf, size_t(p - buf));
        out += *str;
    }
    for (const Node* k : n->kids)
        pack(k, out);
}

Node* NodeCodec::unpack(const char*& p, NodeArena& arena) {
    if (*p++ == '\0') return nullptr;
    const auto kind = NK(uint8_t(p[0]));
    const auto op = Tok(uint8_t(p[1]));
    const auto bits = uint8_t(p[2]);
    const auto conv = CV(uint8_t(p[3]));
    const auto callKind = uint8_t(p[4]);
    p += 5;
    const auto row = uint32_t(getVar(p));
    const auto col = uint32_t(getVar(p));
    Node* n = arena.make(kind, row, col);
    n->op = op;
    n->flag = bits & kFlag;
    n->conv = conv;
    n->callKind = callKind;
    n->srcBegin = uint32_t(getVar(p));
    n->srcEnd = uint32_t(getVar(p));
    n->extra = int32_t(uint32_t(getVar(p)));
    if (bits & kHasIval) {
        std::memcpy(&n->ival, p, sizeof n->ival);
        p += sizeof n->ival;
    }
    if (bits & kHasFval) {
        std::memcpy(&n->fval, p, sizeof n->fval);
        p += sizeof n->fval;
    }
    n->kids.resize(size_t(getVar(p)));
    getString(p, n->name);
    getString(p, n->key);
    getString(p, n->text);
    for (Node*& k : n->kids)
        k = unpack(p, arena);
    return n;
}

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
        return NodeCodec::unpack(p, e->writable ? keep : scratch);
    }
    // Seen for the first time: parsed for this caller only. A process that
    // declares a text once (a single compile, or hosts whose declarations
    // are shared) keeps nothing of it; from the second time on it is kept.
    {
        const size_t h = Hash{}(std::string_view(text));
        std::unique_lock lock(mutex_);
        if (seen_[int(form)].insert(h).second) {
            lock.unlock();
            Node* tree = parse(form, text, scratch);
            if (!writable(tree)) return tree;
            std::string packed; // the checker writes into it: a copy in `keep`
            NodeCodec::pack(tree, packed);
            const char* p = packed.data();
            return NodeCodec::unpack(p, keep);
        }
    }
    // Seen before: the caller checks the tree parsed here.
    Entry fresh;
    Node* tree = nullptr;
    std::optional<CompileError> failure;
    try {
        tree = parse(form, text, scratch);
        fresh.writable = writable(tree);
        // A node takes about its spelling and a dozen bytes.
        fresh.packed.reserve(text.size() * 4 + 64);
        NodeCodec::pack(tree, fresh.packed);
        fresh.packed.shrink_to_fit();
        if (fresh.writable) {
            const char* p = fresh.packed.data();
            tree = NodeCodec::unpack(p, keep);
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
