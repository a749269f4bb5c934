// Sorting: the items of each group by a column with the sort manager's
// algorithm (quick sort, or the stable bubble and merge sorts), and auto
// grouping by the items' group keys.

#include "platform/listview/easylistview.h"

#include <algorithm>
#include <map>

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

void TCustomEasyListview::sortItems(TEasyColumn* column) {
    if (sort_->LockoutSort) return;
    if (OnSortBegin) OnSortBegin(this);
    BeginUpdate();
    if (sort_->AutoRegroup && IsGrouped()) sort_->ReGroup(column);
    for (auto& g : groups_->groups_) {
        auto& v = g->Items()->allMutable();
        const auto less = [&](const std::unique_ptr<TEasyItem>& a,
                              const std::unique_ptr<TEasyItem>& b) {
            return compareItems(column, g.get(), a.get(), b.get()) < 0;
        };
        switch (sort_->Algorithm) {
        case TSortAlgorithm::saQuickSort:
            std::sort(v.begin(), v.end(), less);
            break;
        case TSortAlgorithm::saMergeSort:
            std::stable_sort(v.begin(), v.end(), less);
            break;
        case TSortAlgorithm::saBubbleSort: {
            // Stable: only neighbours out of order swap.
            for (std::size_t n = v.size(); n > 1; --n) {
                bool swapped = false;
                for (std::size_t i = 1; i < n; ++i)
                    if (less(v[i], v[i - 1])) {
                        std::swap(v[i], v[i - 1]);
                        swapped = true;
                    }
                if (!swapped) break;
            }
            break;
        }
        }
        g->Items()->ReIndexItems();
    }
    if (OnGroupCompare && groups_->Count() > 1) {
        auto& gs = groups_->groups_;
        std::stable_sort(gs.begin(), gs.end(), [this](const auto& a, const auto& b) {
            return OnGroupCompare(this, a.get(), b.get()) < 0;
        });
        groups_->reindexGroups();
    }
    structureChanged(true, false);
    EndUpdate();
    if (OnSortEnd) OnSortEnd(this);
}

void TEasySortManager::SortAll(bool force) {
    if (LockoutSort && !force) return;
    TEasyColumn* column = owner_->Selection()->FocusedColumn;
    if (!column && owner_->Header()->Columns()->Count() > 0)
        column = owner_->Header()->Columns()->Columns(0);
    const bool locked = LockoutSort;
    LockoutSort = false;
    owner_->sortItems(column);
    LockoutSort = locked;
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
