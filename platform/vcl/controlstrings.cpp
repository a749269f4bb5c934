/*
 * Keeps a control's items as text and weak object pairs and reports each change to the owning
 * IStringsOwner as an insert, delete, change or reset. While an update batch is open (UpdateCount
 * above 0) the reports are held back and only dirty_ is set; when the batch ends SetUpdateState
 * sends a single itemsReset. Range checks raise EStringListError before anything is changed.
 */
#include "platform/vcl/controlstrings.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>

namespace vcl {

const rtl::ClassInfo& TControlStrings::staticClassInfo() noexcept {
    // Scripts see the items as TWideStrings (run-time TTntStrings).
    static const rtl::ClassInfo info{"TTntStrings", &rtl::TWideStrings::staticClassInfo()};
    return info;
}

void TControlStrings::check(int index) const {
    if (index < 0 || index >= GetCount())
        throw rtl::EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TControlStrings::inserted(int index) {
    // Shared by the four notifiers: inside a batch only mark the list dirty, outside it forward to
    // the owner when there is one.
    if (UpdateCount() > 0)
        dirty_ = true;
    else if (owner_)
        owner_->itemInserted(index);
}

void TControlStrings::deleted(int index) {
    if (UpdateCount() > 0)
        dirty_ = true;
    else if (owner_)
        owner_->itemDeleted(index);
}

void TControlStrings::changed(int index) {
    if (UpdateCount() > 0)
        dirty_ = true;
    else if (owner_)
        owner_->itemChanged(index);
}

void TControlStrings::reset() {
    if (UpdateCount() > 0)
        dirty_ = true;
    else if (owner_)
        owner_->itemsReset();
}

void TControlStrings::SetUpdateState(bool updating) {
    if (!updating && dirty_) {
        dirty_ = false;
        if (owner_) owner_->itemsReset();
    }
}

TControlStrings::String TControlStrings::Get(int index) const {
    check(index);
    return items_[static_cast<std::size_t>(index)].text;
}

rtl::TObject* TControlStrings::GetObject(int index) const {
    check(index);
    return items_[static_cast<std::size_t>(index)].object.get();
}

void TControlStrings::Put(int index, const String& s) {
    check(index);
    items_[static_cast<std::size_t>(index)].text = s;
    changed(index);
}

void TControlStrings::PutObject(int index, rtl::TObject* object) {
    check(index);
    // Unlike Put, changing an object is not reported to the owner.
    items_[static_cast<std::size_t>(index)].object = rtl::TWeak<rtl::TObject>(object);
}

void TControlStrings::InsertObject(int index, const String& s, rtl::TObject* object) {
    // Index may equal the count, which appends.
    if (index < 0 || index > GetCount())
        throw rtl::EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    items_.insert(items_.begin() + index, Item{s, rtl::TWeak<rtl::TObject>(object)});
    inserted(index);
}

int TControlStrings::AddObject(const String& s, rtl::TObject* object) {
    int index = GetCount();
    if (sorted_) {
        // upper_bound puts the new item after any equal ones: with a, b, b, c, adding b gives
        // index 3, so equal items keep the order they were added in.
        const auto it = std::upper_bound(
            items_.begin(), items_.end(), s,
            [this](const String& v, const Item& item) { return CompareStrings(v, item.text) < 0; });
        index = static_cast<int>(it - items_.begin());
    }
    InsertObject(index, s, object);
    return index;
}

void TControlStrings::Delete(int index) {
    check(index);
    items_.erase(items_.begin() + index);
    deleted(index);
}

void TControlStrings::Clear() {
    if (items_.empty()) return;
    items_.clear();
    reset();
}

void TControlStrings::Exchange(int a, int b) {
    check(a);
    check(b);
    if (a == b) return;
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    changed(a);
    changed(b);
}

void TControlStrings::Move(int from, int to) {
    check(from);
    // to is checked against the count before removal, which is still a valid insert slot
    // afterwards; moving 0 to 2 in A, B, C gives B, C, A, reported as a delete then an insert.
    check(to);
    if (from == to) return;
    Item item = items_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    deleted(from);
    items_.insert(items_.begin() + to, item);
    inserted(to);
}

void TControlStrings::SetSorted(bool v) {
    if (v == sorted_) return;
    sorted_ = v;
    // Turning sorting off keeps the present order; turning it on, a stable sort keeps equal items
    // in their relative order and sends one reset.
    if (!v || items_.size() < 2) return;
    std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
        return CompareStrings(a.text, b.text) < 0;
    });
    reset();
}

void TControlStrings::setAll(const QStringList& list) {
    items_.clear();
    items_.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& s : list)
        items_.push_back(Item{s, {}});
    reset();
}

} // namespace vcl
