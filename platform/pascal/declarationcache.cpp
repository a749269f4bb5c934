#include "platform/pascal/declarationcache.h"

#include "platform/pascal/parser.h"

#include <mutex>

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

Node* copyTree(const Node* n, NodeArena& arena) {
    if (!n) return nullptr;
    Node* c = arena.make(n->kind, n->row, n->col);
    *c = *n;
    for (Node*& k : c->kids)
        k = copyTree(k, arena);
    return c;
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

Node* DeclarationCache::tree(Form form, const std::string& text, NodeArena& arena) {
    Map& map = entries_[int(form)];
    const Entry* e = nullptr;
    {
        std::shared_lock lock(mutex_);
        auto it = map.find(std::string_view(text));
        if (it != map.end()) e = &it->second;
    }
    if (!e) {
        // Parsed into the shared arena under the exclusive lock: a heading
        // parses in microseconds, and the trees of a process stay packed
        // (a first compile, as ksrun's, touches few fresh pages).
        std::unique_lock lock(mutex_);
        auto it = map.find(std::string_view(text));
        if (it != map.end()) {
            e = &it->second; // another thread parsed it meanwhile
        } else if (entries_[0].size() + entries_[1].size() + entries_[2].size() < kMaxEntries) {
            Entry fresh;
            try {
                fresh.tree = parse(form, text, arena_);
                fresh.writable = writable(fresh.tree);
            } catch (const CompileError& err) {
                fresh.error = std::make_unique<CompileError>(err);
            }
            e = &map.emplace(text, std::move(fresh)).first->second;
        } else {
            // Full: this tree is the caller's alone.
            lock.unlock();
            return parse(form, text, arena);
        }
    }
    // Entries are never changed or removed once published.
    if (e->error) throw *e->error;
    return e->writable ? copyTree(e->tree, arena) : e->tree;
}

} // namespace pascal
