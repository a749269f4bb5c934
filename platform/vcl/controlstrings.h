#pragma once
// TControlStrings: the item list of a list control (list box and combo box
// items, memo lines) as a UTF-16 string list that scripts hold directly.
// The items are the control's state; every change is reported to the
// control (IStringsOwner), which passes it on to its widget. Add keeps a
// sorted list in order, Insert puts an item where asked, as the platform's
// list boxes do. Objects are weak references.

#include "platform/rtl/stringswide.h"

#include <vector>

namespace vcl {

class IStringsOwner {
public:
    virtual ~IStringsOwner() = default;
    virtual void itemInserted(int index) = 0;
    virtual void itemDeleted(int index) = 0;
    virtual void itemChanged(int index) = 0;
    // Everything may have changed (cleared, sorted, assigned, a batch ended).
    virtual void itemsReset() = 0;
};

class TControlStrings : public rtl::TWideStrings {
public:
    explicit TControlStrings(IStringsOwner* owner) : owner_(owner) {}

    static const rtl::ClassInfo& staticClassInfo() noexcept;
    const rtl::ClassInfo& classInfo() const noexcept override { return staticClassInfo(); }

    String Get(int index) const override;
    int GetCount() const override { return static_cast<int>(items_.size()); }
    rtl::TObject* GetObject(int index) const override;
    void Put(int index, const String& s) override;
    void PutObject(int index, rtl::TObject* object) override;
    void Insert(int index, const String& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const String& s, rtl::TObject* object) override;
    int Add(const String& s) override { return AddObject(s, nullptr); }
    int AddObject(const String& s, rtl::TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int a, int b) override;
    void Move(int from, int to) override;

    bool Sorted() const noexcept { return sorted_; }
    // On: the items are sorted now and Add keeps them so.
    void SetSorted(bool v);
    // Replaces every item at once (one reset).
    void setAll(const QStringList& items);

protected:
    void SetUpdateState(bool updating) override;

private:
    struct Item {
        QString text;
        rtl::TWeak<rtl::TObject> object;
    };
    void check(int index) const;
    void inserted(int index);
    void deleted(int index);
    void changed(int index);
    void reset();

    IStringsOwner* owner_;
    std::vector<Item> items_;
    bool sorted_ = false;
    bool dirty_ = false;
};

} // namespace vcl
