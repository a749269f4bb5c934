/*
 * Keeps the two-way link between TCollection and its TCollectionItem objects. An item joins or
 * leaves a collection only through SetCollection, which calls the collection's private insertItem
 * and removeItem, so items_ and the item's collection_ change together. Items come from the
 * collection's factory, and an item's destructor takes it out again. Change reports go to the
 * virtual Update hook: they are held back while BeginUpdate calls outnumber EndUpdate calls and
 * are sent once, for everything, when the count returns to zero. Notify hears each addition,
 * extraction and deletion.
 */
#include "platform/rtl/collection.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>

namespace rtl {

namespace {
[[noreturn]] void indexError(int index) {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
} // namespace

// --- TCollectionItem ---

TCollectionItem::TCollectionItem(TCollection* collection) {
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == collection_) return;
    // Leaving first means a move between collections gives the item a fresh ID from the new
    // collection's counter.
    if (collection_) collection_->removeItem(this);
    if (collection) collection->insertItem(this);
}

int TCollectionItem::Index() const {
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    const int current = Index();
    // An item with no collection ignores the call rather than raising.
    if (current < 0 || current == index) return;
    auto& items = collection_->items_;
    if (index < 0 || index >= static_cast<int>(items.size())) indexError(index);
    // Erase then insert gives the final position directly: in [a,b,c], moving a from 0 to 2 leaves
    // [b,c] and then [b,c,a].
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

// The name is not stored here; only the change is reported.
void TCollectionItem::SetDisplayName(const QString&) {
    Changed(false);
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

QString TCollectionItem::GetNamePath() const {
    if (!collection_) return ClassName();
    // The collection's path followed by the position, for example "Owner.Items[2]".
    return QStringLiteral("%1[%2]").arg(collection_->GetNamePath()).arg(Index());
}

TPersistent* TCollectionItem::GetOwner() const {
    return collection_;
}

// --- TCollection ---

TCollection::TCollection(ItemFactory factory, TPersistent* owner)
    : factory_(std::move(factory)), owner_(owner) {
    if (!factory_) factory_ = [](TCollection* c) { return new TCollectionItem(c); };
}

TCollection::~TCollection() {
    // Holding the count above zero keeps Clear's EndUpdate from reaching Changed, so no Update
    // runs during teardown.
    updateCount_ = 1; // no Update calls while tearing down
    Clear();
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* item = factory_(this);
    // The factory's item normally joins through its constructor; this adds it when it did not.
    if (item && item->collection_ != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index) {
    // Checked before Add: after adding, Count is one larger, so any index from 0 to the old Count
    // is a valid target for SetIndex.
    if (index < 0 || index > Count()) indexError(index);
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    // cnDeleting comes first; the item's destructor then triggers cnExtracting through removeItem.
    Notify(item, TCollectionNotification::cnDeleting);
    item->Free();
}

void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    // Ends only because each freed item takes itself out of items_; freeing from the back avoids
    // shifting the vector.
    while (!items_.empty())
        items_.back()->Free();
    EndUpdate();
}

void TCollection::EndUpdate() {
    // Never drops below zero, but Changed still runs, so an unbalanced EndUpdate reports an
    // Update.
    if (updateCount_ > 0) --updateCount_;
    Changed();
}

TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == id) return item;
    return nullptr;
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count()) indexError(index);
    return items_[static_cast<std::size_t>(index)];
}

void TCollection::SetItems(int index, TCollectionItem* value) {
    Items(index)->Assign(value);
}

int TCollection::Capacity() const noexcept {
    // capacity_ keeps the requested value even if Count later grows past it.
    return std::max(capacity_, Count());
}

void TCollection::SetCapacity(int capacity) {
    if (capacity < Count() || capacity > 134217727)
        throw EListError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    capacity_ = capacity;
    // reserve only grows the vector, so a smaller capacity does not release memory.
    items_.reserve(static_cast<std::size_t>(capacity));
}

void TCollection::Assign(TPersistent* source) {
    if (source && source->is<TCollection>()) {
        auto* other = static_cast<TCollection*>(source);
        if (other == this) return;
        BeginUpdate();
        // The guard ends the batch even when Add or an item's Assign throws, and Update runs once
        // after the copy; copied items get new IDs.
        const auto endUpdate = onScopeExit([&] { EndUpdate(); });
        Clear();
        for (TCollectionItem* item : other->items_)
            Add()->Assign(item);
        return;
    }
    TPersistent::Assign(source);
}

QString TCollection::GetNamePath() const {
    const TPersistent* owner = GetOwner();
    if (!owner) return ClassName();
    const QString ownerPath = owner->GetNamePath();
    // Without both an owner path and a property name, the path is only the class name.
    if (ownerPath.isEmpty() || propName_.isEmpty()) return ClassName();
    return ownerPath + QLatin1Char('.') + propName_;
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::insertItem(TCollectionItem* item) {
    items_.push_back(item);
    item->collection_ = this;
    // IDs come from a counter that only rises, so removed items' IDs are not handed out again in
    // this collection.
    item->id_ = nextId_++;
    Notify(item, TCollectionNotification::cnAdded);
    Changed();
}

void TCollection::removeItem(TCollectionItem* item) {
    // Sent while the item is still in items_ and still linked to this collection.
    Notify(item, TCollectionNotification::cnExtracting);
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
    item->collection_ = nullptr;
    Changed();
}

} // namespace rtl
