#include "platform/pascal/declarationcache.h"

#include "platform/pascal/parser.h"

#include <mutex>

namespace pascal {

// A parsed text: its own arena holds the tree; a text that does not parse
// keeps its error, raised again for every compiler that declares it.
struct DeclarationCache::Entry {
    NodeArena arena;
    Node* tree = nullptr;
    bool writable = false; // the checker writes into it: hand out copies
    bool failed = false;
    CompileError error;
};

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
        if (it != map.end()) e = it->second.get();
    }
    if (!e) {
        auto fresh = std::make_unique<Entry>();
        try {
            fresh->tree = parse(form, text, fresh->arena);
            fresh->writable = writable(fresh->tree);
        } catch (const CompileError& err) {
            fresh->failed = true;
            fresh->error = err;
        }
        std::unique_lock lock(mutex_);
        auto it = map.find(std::string_view(text));
        if (it != map.end()) {
            e = it->second.get(); // another thread parsed it meanwhile
        } else if (entries_[0].size() + entries_[1].size() + entries_[2].size() < kMaxEntries) {
            e = fresh.get();
            map.emplace(text, std::move(fresh));
        } else {
            // Full: this tree is the caller's alone.
            lock.unlock();
            if (fresh->failed) throw fresh->error;
            return copyTree(fresh->tree, arena);
        }
    }
    // Entries are never changed or removed once published.
    if (e->failed) throw e->error;
    return e->writable ? copyTree(e->tree, arena) : e->tree;
}

} // namespace pascal
