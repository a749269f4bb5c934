#pragma once
// The process-wide cache of parsed declaration texts. Every script host
// declares the same plug-in texts for every compile, so each text is parsed
// once per process and its tree shared by all compilers; each compiler
// still resolves the tree against its own scope, so per-host meaning stays
// (the latest declaration of a name wins, a member naming an unknown type is
// dropped). Thread-safe: hosts may compile on different threads. Keyed by
// the whole text, so two different texts never share an entry.

#include "platform/pascal/ast.h"
#include "platform/pascal/parser.h"

#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pascal {

class DeclarationCache {
public:
    enum class Form : uint8_t { Heading, MethodHeading, TypeText };

    // The one cache of the process.
    static DeclarationCache& shared();

    // The tree of a declaration text (a routine or method heading, or a type
    // text). Shared trees are read-only; a tree the checker writes into
    // (default values, subranges) is copied into `arena` first. Throws the
    // CompileError that parsing the text raises.
    Node* tree(Form form, const std::string& text, NodeArena& arena);

    size_t size() const;
    // Entries kept at most; texts beyond are parsed each time.
    static constexpr size_t kMaxEntries = 200000;

private:
    // A parsed text: its tree lives in the cache's one arena (entries are
    // never removed, so one arena keeps them packed); a text that does not
    // parse keeps its error, raised again for every compiler that declares it.
    struct Entry {
        Node* tree = nullptr;
        bool writable = false; // the checker writes into it: hand out copies
        std::unique_ptr<CompileError> error;
    };
    // Looked up by the text itself (no key is built per declaration).
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    mutable std::shared_mutex mutex_;
    Map entries_[3];  // one per Form
    NodeArena arena_; // every cached tree; written under the exclusive lock
};

} // namespace pascal
