// Sorting: the items of each group by a column with the sort manager's
// algorithm (quick sort, or the stable bubble and merge sorts), and auto
// grouping by the items' group keys.

#include "platform/listview/easylistview.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace listview {

int TCustomEasyListview::compareItems(TEasyColumn* column, TEasyGroup* group, TEasyItem* a,
                                      TEasyItem* b) {
    int result = 0;
    bool doDefault = true;
    if (OnItemCompare) result = OnItemCompare(this, column, group, a, b, doDefault);
    if (doDefault) {
        const int index = column ? column->Index() : 0;
        result = a->GetCaption(index).compare(b->GetCaption(index), Qt::CaseInsensitive);
    }
    if (column && column->SortDirection() == TSortDirection::sdDescending) result = -result;
    return result;
}

namespace {

// The sorts work on positions and only swap them, so whatever the
// comparison answers (the owner's handlers may answer nonsense, or raise)
// they stay inside the range and end; the list is reordered only once the
// sort is through.
using Positions = std::vector<int>;

template <class Less> void quickSort(Positions& a, const Less& less) {
    std::vector<std::pair<int, int>> todo{{0, static_cast<int>(a.size()) - 1}};
    while (!todo.empty()) {
        auto [lo, hi] = todo.back();
        todo.pop_back();
        while (hi > lo) {
            const int pivot = a[static_cast<std::size_t>(lo + (hi - lo) / 2)];
            int i = lo, j = hi;
            while (i <= j) {
                while (i <= hi && less(a[static_cast<std::size_t>(i)], pivot))
                    ++i;
                while (j >= lo && less(pivot, a[static_cast<std::size_t>(j)]))
                    --j;
                if (i <= j)
                    std::swap(a[static_cast<std::size_t>(i++)], a[static_cast<std::size_t>(j--)]);
            }
            // A consistent order always splits the range; any other answer
            // still shrinks it.
            j = std::min(j, hi - 1);
            i = std::max(i, lo + 1);
            // The smaller part next, the larger one later: the list of parts
            // stays short.
            if (j - lo < hi - i) {
                if (i < hi) todo.emplace_back(i, hi);
                hi = j;
            } else {
                if (lo < j) todo.emplace_back(lo, j);
                lo = i;
            }
        }
    }
}

template <class Less> void mergeSort(Positions& a, const Less& less) {
    const std::size_t n = a.size();
    Positions buffer(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = less(a[j], a[i]) ? a[j++] : a[i++];
            while (i < mid)
                buffer[k++] = a[i++];
            while (j < hi)
                buffer[k++] = a[j++];
        }
        a.swap(buffer);
    }
}

template <class Less> void bubbleSort(Positions& a, const Less& less) {
    // Stable: only neighbours out of order swap.
    for (std::size_t n = a.size(); n > 1; --n) {
        bool swapped = false;
        for (std::size_t i = 1; i < n; ++i)
            if (less(a[i], a[i - 1])) {
                std::swap(a[i], a[i - 1]);
                swapped = true;
            }
        if (!swapped) break;
    }
}

// Sorts v by less (on elements) with the algorithm; v is left as it was
// when the comparison raises.
template <class T, class Less>
void sortOwned(std::vector<std::unique_ptr<T>>& v, TSortAlgorithm algorithm, const Less& less) {
    Positions order(v.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    const std::size_t n = v.size();
    const auto byPosition = [&](int x, int y) {
        // A handler that adds or deletes while the list sorts ends the sort.
        if (v.size() != n)
            throw rtl::EInvalidOperation(QStringLiteral("The list changed while it was sorted"));
        return less(v[static_cast<std::size_t>(x)].get(), v[static_cast<std::size_t>(y)].get());
    };
    switch (algorithm) {
    case TSortAlgorithm::saQuickSort:
        quickSort(order, byPosition);
        break;
    case TSortAlgorithm::saMergeSort:
        mergeSort(order, byPosition);
        break;
    case TSortAlgorithm::saBubbleSort:
        bubbleSort(order, byPosition);
        break;
    }
    std::vector<std::unique_ptr<T>> sorted;
    sorted.reserve(v.size());
    for (int at : order)
        sorted.push_back(std::move(v[static_cast<std::size_t>(at)]));
    v = std::move(sorted);
}

} // namespace

void TCustomEasyListview::sortItems(TEasyColumn* column) {
    if (sort_->LockoutSort) return;
    if (OnSortBegin) OnSortBegin(this);
    BeginUpdate();
    // A handler that raises ends the sort; the update ends all the same.
    struct EndsUpdate {
        TCustomEasyListview* lv;
        ~EndsUpdate() {
            // Reached only while the handler's exception travels on: one
            // the update's end raises as well is dropped.
            if (!lv) return;
            try {
                lv->EndUpdate();
            } catch (...) {
            }
        }
    } ends{this};
    if (sort_->AutoRegroup && IsGrouped()) sort_->ReGroup(column);
    // By index: a handler may change the groups while they sort.
    for (std::size_t k = 0; k < groups_->groups_.size(); ++k) {
        TEasyGroup* g = groups_->groups_[k].get();
        sortOwned(g->Items()->allMutable(), sort_->Algorithm,
                  [&](TEasyItem* a, TEasyItem* b) { return compareItems(column, g, a, b) < 0; });
        g->Items()->ReIndexItems();
    }
    if (OnGroupCompare && groups_->Count() > 1) {
        sortOwned(groups_->groups_, TSortAlgorithm::saMergeSort,
                  [this](TEasyGroup* a, TEasyGroup* b) { return OnGroupCompare(this, a, b) < 0; });
        groups_->reindexGroups();
    }
    structureChanged(true, false);
    ends.lv = nullptr;
    EndUpdate();
    if (OnSortEnd) OnSortEnd(this);
}

void TEasySortManager::SortAll(bool force) {
    if (LockoutSort && !force) return;
    TEasyColumn* column = owner_->Selection()->FocusedColumn;
    if (!column && owner_->Header()->Columns()->Count() > 0)
        column = owner_->Header()->Columns()->Columns(0);
    struct Restores {
        bool& flag;
        bool was;
        ~Restores() { flag = was; }
    } restores{LockoutSort, LockoutSort};
    LockoutSort = false;
    owner_->sortItems(column);
}

void TEasySortManager::EndUpdate() {
    if (update_ > 0 && --update_ == 0 && AutoSort) SortAll();
}

void TEasySortManager::ReGroup(TEasyColumn* column) {
    TCustomEasyListview* lv = owner_;
    TEasyGroups* groups = lv->Groups();
    const int index = column ? column->Index() : 0;
    // Every item's key: the handler's, else the first letter of its text.
    std::vector<std::pair<TEasyItem*, std::uint32_t>> keyed;
    for (TEasyItem* i = groups->FirstItem(); i; i = groups->NextItem(i)) {
        std::uint32_t key = 0;
        if (lv->OnAutoGroupGetKey)
            lv->OnAutoGroupGetKey(lv, i, index, groups, key);
        else {
            const QString text = i->GetCaption(index);
            key = text.isEmpty() ? 0 : text.at(0).toUpper().unicode();
        }
        keyed.emplace_back(i, key);
    }
    lv->BeginUpdate();
    std::map<std::uint32_t, TEasyGroup*> byKey;
    for (int g = 0; g < groups->Count(); ++g)
        byKey.emplace(groups->Groups(g)->Key(), groups->Groups(g));
    for (auto [item, key] : keyed) {
        TEasyGroup* group = nullptr;
        auto it = byKey.find(key);
        if (it != byKey.end()) group = it->second;
        bool doDefault = true;
        if (!group && lv->OnAutoSortGroupCreate)
            lv->OnAutoSortGroupCreate(lv, item, index, groups, group, doDefault);
        if (!group && doDefault) {
            group = groups->Add();
            group->SetKey(key);
            group->SetCaption(key ? QString(QChar(static_cast<char16_t>(key))) : QString());
        }
        if (!group) continue;
        byKey.emplace(key, group);
        if (item->OwnerGroup() != group) groups->MoveItem(item, group);
    }
    // Groups left empty go; the rest are ordered by key.
    for (int g = groups->Count() - 1; g >= 0; --g)
        if (groups->Groups(g)->ItemCount() == 0) groups->DeleteGroup(groups->Groups(g));
    std::vector<TEasyGroup*> order;
    for (int g = 0; g < groups->Count(); ++g)
        order.push_back(groups->Groups(g));
    std::stable_sort(order.begin(), order.end(),
                     [](TEasyGroup* a, TEasyGroup* b) { return a->Key() < b->Key(); });
    for (int g = 0; g < static_cast<int>(order.size()); ++g)
        groups->MoveGroupTo(order[static_cast<std::size_t>(g)], g);
    lv->EndUpdate();
}

} // namespace listview
