/*
 * Caches, per file extension, the shell's type name and small system icon index, each fetched
 * through the Shell functions on its first request. entries_ holds the values in insertion order,
 * and its index is what callers keep. names_ is a sorted index of (extension, entry index) pairs,
 * searched by binary search with rtl::compareNames. Deleting an entry renumbers every name above
 * it. ExtList() makes the shared cache on first call and registers its release with clean-up.
 */
#include "codelib/extlist.h"

#include "codelib/shellroutines.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/textcase.h"

#include <algorithm>
#include <memory>

namespace codelib {

namespace {
// SHGFI_SYSICONINDEX | SHGFI_SMALLICON.
constexpr uint32_t kSmallSysIconIndex = 0x4001;
} // namespace

TExtList::TExtList()
    : TExtList(
          Shell{[](const QString& ext) { return GetFileType(ext); },
                [](const QString& ext) { return GetShellFileIcon(ext, kSmallSysIconIndex); }}) {}

TExtList::TExtList(Shell shell) : shell_(std::move(shell)) {}

std::vector<TExtList::Name>::const_iterator TExtList::lowerBound(QStringView ext) const {
    // lower_bound needs names_ to stay sorted by rtl::compareNames; Add inserts at this bound to
    // keep that order.
    return std::lower_bound(names_.begin(), names_.end(), ext, [](const Name& n, QStringView e) {
        return rtl::compareNames(n.first, e) < 0;
    });
}

int TExtList::Find(QStringView ext) const {
    auto it = lowerBound(ext);
    return it != names_.end() && rtl::sameName(it->first, ext) ? it->second : -1;
}

int TExtList::Add(QStringView ext) {
    auto it = lowerBound(ext);
    if (it != names_.end() && rtl::sameName(it->first, ext)) return it->second;
    const int index = Count();
    Entry e;
    e.ext = ext.toString();
    entries_.push_back(std::move(e));
    // The new entry's index is the old Count, so it is the last entry, while its name goes to the
    // sorted position found above.
    names_.insert(it, Name{ext.toString(), index});
    return index;
}

void TExtList::removeEntry(int index) {
    entries_.erase(entries_.begin() + index);
    auto gone = std::find_if(names_.begin(), names_.end(),
                             [index](const Name& n) { return n.second == index; });
    if (gone != names_.end()) names_.erase(gone);
    // Example: with entries 0, 1 and 2, removing 1 drops the name pointing at 1 and changes the
    // one pointing at 2 into 1.
    for (Name& n : names_)
        if (n.second > index) --n.second;
}

bool TExtList::Delete(QStringView ext) {
    const int index = Find(ext);
    if (index < 0) return false;
    removeEntry(index);
    return true;
}

bool TExtList::DeleteI(int index) {
    if (index < 0 || index >= Count()) return false;
    removeEntry(index);
    return true;
}

void TExtList::Clear() {
    names_.clear();
    entries_.clear();
}

QString TExtList::FileTypeI(int index) {
    if (index < 0 || index >= Count()) return {};
    Entry& e = entries_[index];
    if (!e.typeLoaded) {
        // Marked as loaded before asking, so a missing or failing fileType still caches an empty
        // name and is not asked again.
        e.typeLoaded = true;
        if (shell_.fileType) e.typeName = shell_.fileType(e.ext);
    }
    return e.typeName;
}

int TExtList::SysIndexI(int index) {
    if (index < 0 || index >= Count()) return -1;
    Entry& e = entries_[index];
    if (!e.indexLoaded) {
        e.indexLoaded = true;
        e.sysIndex = shell_.sysIndex ? shell_.sysIndex(e.ext) : -1;
    }
    return e.sysIndex;
}

TExtList* ExtList() {
    static std::unique_ptr<TExtList> instance;
    if (!instance) {
        instance = std::make_unique<TExtList>();
        instance->setProgramOwned(true);
        rtl::registerModule(rtl::rank::ExtensionCache, QStringLiteral("ExtensionCache"), {},
                            [] { std::unique_ptr<TExtList> last = std::move(instance); });
    }
    return instance.get();
}

} // namespace codelib
