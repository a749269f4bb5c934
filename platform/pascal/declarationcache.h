#pragma once
// The process-wide cache of parsed declaration texts. A process that
// declares the same texts again (compilers with observers, hosts that do
// not share declarations) parses each text twice at most: from its second
// declaration on it is kept packed (a few dozen bytes, not its nodes), and
// every compiler unpacks the tree it checks; each compiler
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
#include <unordered_set>

namespace pascal {

class DeclarationCache {
public:
    enum class Form : uint8_t { Heading, MethodHeading, TypeText };

    // The one cache of the process.
    static DeclarationCache& shared();

    // The tree of a declaration text (a routine or method heading, or a type
    // text), unpacked for the caller: into `keep` when the checker writes
    // into it and keeps what it wrote (default values, subranges), else into
    // `scratch`, which the caller may clear once it has read the tree.
    // Throws the CompileError that parsing the text raises.
    Node* tree(Form form, const std::string& text, NodeArena& keep, NodeArena& scratch);

    size_t size() const;
    // Entries kept at most; texts beyond are parsed each time.
    static constexpr size_t kMaxEntries = 200000;

private:
    // A parsed text in packed form (declarationcache.cpp); a text that does
    // not parse keeps its error, raised again for every compiler that
    // declares it.
    struct Entry {
        std::string packed;
        bool writable = false; // the checker writes into it: unpacked to `keep`
        std::unique_ptr<CompileError> error;
    };
    // Looked up by the text itself (no key is built per declaration).
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    mutable std::shared_mutex mutex_;
    Map entries_[3]; // one per Form
    // Hashes of the texts seen once (entries are kept from the second time).
    std::unordered_set<size_t> seen_[3];
};

} // namespace pascal
