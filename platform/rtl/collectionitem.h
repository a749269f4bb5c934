#pragma once
// TCollectionItem: one item of a TCollection. Creating an item with a
// collection adds it there; freeing it takes it out.

#include "platform/rtl/persistent.h"

namespace rtl {

class TCollection;

class TCollectionItem : public TPersistent {
    KS_RTL_CLASS(TCollectionItem, "TCollectionItem", TPersistent)
public:
    explicit TCollectionItem(TCollection* collection = nullptr);
    ~TCollectionItem() override;

    TCollection* Collection() const noexcept { return collection_; }
    // Moves the item to another collection (or out of any, with nullptr).
    void SetCollection(TCollection* collection);
    // Unique within the collection for its lifetime, never reused.
    int ID() const noexcept { return id_; }
    // Position in the collection (-1 without one); setting moves the item and
    // raises EListError for a position outside the collection.
    int Index() const;
    void SetIndex(int index);
    // The class name unless a derived item names itself.
    virtual QString DisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const QString& name);

    QString GetNamePath() const override;
    TPersistent* GetOwner() const override;

protected:
    // Tells the collection this item (or, with allItems, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

} // namespace rtl
