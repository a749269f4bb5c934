#pragma once
// TCollection: an ordered, owning list of TCollectionItem objects of one
// kind, made by the collection's item factory. Changes are reported through
// Update (after EndUpdate when updates are batched) and Notify.

#include "platform/rtl/collectionitem.h"

#include <functional>
#include <vector>

namespace rtl {

enum class TCollectionNotification : std::uint8_t { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
    KS_RTL_CLASS(TCollection, "TCollection", TPersistent)
public:
    // Makes one item inside the given collection (the item's constructor adds it).
    using ItemFactory = std::function<TCollectionItem*(TCollection*)>;

    // Without a factory the items are plain TCollectionItem objects; owner is
    // the object the collection belongs to (GetOwner, Owner).
    explicit TCollection(ItemFactory factory = {}, TPersistent* owner = nullptr);
    ~TCollection() override;

    TCollectionItem* Add();
    // Adds an item at index (0..Count) or raises EListError.
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }
    TCollectionItem* FindItemID(int id) const;

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    TCollectionItem* Items(int index) const;
    // Assigns value to the item at index.
    void SetItems(int index, TCollectionItem* value);
    int Capacity() const noexcept;
    // Raises EListError "List capacity out of bounds (%d)" below Count.
    void SetCapacity(int capacity);
    TPersistent* Owner() const { return GetOwner(); }

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override { return owner_; }
    QString GetNamePath() const override;
    // Property name under the owner, for name paths ("Items", "Panels").
    void setPropName(const QString& name) { propName_ = name; }

protected:
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    // Called after changes, with the changed item or nullptr for "everything".
    virtual void Update(TCollectionItem* item);
    void Changed();

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem* item);
    void removeItem(TCollectionItem* item);

    ItemFactory factory_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    QString propName_;
    int capacity_ = 0;
    int nextId_ = 0;
    int updateCount_ = 0;
};

} // namespace rtl
