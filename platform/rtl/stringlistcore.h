#pragma once
// What the 8-bit string lists (TStrings, cp1251 std::string items) and the
// UTF-16 ones (TWideStrings, QString items) share: the text algorithms that
// work through a list's Get/Add/Put (delimited text, Text, names and values),
// and StringListImpl, the storage with sorting, duplicates, objects and change
// events that TStringList and TWideStringList are made of. Characters are
// handled as code values (bytes as unsigned, UTF-16 units), so both widths
// follow one set of rules.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/scopeguard.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace rtl {

enum class TDuplicates : std::uint8_t { dupIgnore, dupAccept, dupError };

namespace strcore {

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

inline std::size_t len(const std::string& s) {
    return s.size();
}
inline std::size_t len(const QString& s) {
    return static_cast<std::size_t>(s.size());
}
inline unsigned at(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}
inline unsigned at(const QString& s, std::size_t i) {
    return s[static_cast<qsizetype>(i)].unicode();
}
inline std::string sub(const std::string& s, std::size_t pos, std::size_t n = npos) {
    return pos >= s.size() ? std::string() : s.substr(pos, n);
}
inline QString sub(const QString& s, std::size_t pos, std::size_t n = npos) {
    return s.mid(static_cast<qsizetype>(pos), n == npos ? -1 : static_cast<qsizetype>(n));
}
inline void push(std::string& s, unsigned c) {
    s.push_back(static_cast<char>(c));
}
inline void push(QString& s, unsigned c) {
    s.append(QChar(static_cast<char16_t>(c)));
}
inline std::size_t find(const std::string& s, unsigned c) {
    const std::size_t p = s.find(static_cast<char>(c));
    return p == std::string::npos ? npos : p;
}
inline std::size_t find(const QString& s, unsigned c) {
    const qsizetype p = s.indexOf(QChar(static_cast<char16_t>(c)));
    return p < 0 ? npos : static_cast<std::size_t>(p);
}
inline std::size_t find(const std::string& s, const std::string& what, std::size_t from) {
    const std::size_t p = s.find(what, from);
    return p == std::string::npos ? npos : p;
}
inline std::size_t find(const QString& s, const QString& what, std::size_t from) {
    const qsizetype p = s.indexOf(what, static_cast<qsizetype>(from));
    return p < 0 ? npos : static_cast<std::size_t>(p);
}
inline bool isDefaultLineBreak(const std::string& lb) {
    return lb == "\r\n";
}
inline bool isDefaultLineBreak(const QString& lb) {
    return lb == QLatin1String("\r\n");
}

// The lists' comparison: the locale's case-insensitive order, or its
// case-sensitive one with exact ties broken by code units.
int compare(const std::string& a, const std::string& b, bool caseSensitive);
int compare(const QString& a, const QString& b, bool caseSensitive);

[[noreturn]] inline void listError(const char* format, int value) {
    throw EStringListError(QString::fromLatin1(format).arg(value));
}
[[noreturn]] inline void indexError(int index) {
    listError("List index out of bounds (%1)", index);
}
[[noreturn]] inline void sortedError() {
    throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
}
[[noreturn]] inline void duplicateError() {
    throw EStringListError(QStringLiteral("String list does not allow duplicates"));
}

// S wrapped in quote characters, the quote characters inside doubled.
template <class S> S quoted(const S& s, unsigned quote) {
    S r;
    push(r, quote);
    for (std::size_t i = 0; i < len(s); ++i) {
        push(r, at(s, i));
        if (at(s, i) == quote) push(r, quote);
    }
    push(r, quote);
    return r;
}

// The text of a quoted item starting at p (on the opening quote); doubled
// quotes stand for one. p ends after the closing quote, or at the end when
// the quote is never closed (the rest of the text is the item).
template <class S> S extractQuoted(const S& s, std::size_t& p, unsigned quote) {
    S r;
    const std::size_t n = len(s);
    ++p;
    while (p < n) {
        if (at(s, p) == quote) {
            if (p + 1 < n && at(s, p + 1) == quote) {
                push(r, quote);
                p += 2;
                continue;
            }
            ++p;
            return r;
        }
        push(r, at(s, p));
        ++p;
    }
    return r;
}

// The items joined by delim; an item holding the quote, the delimiter or
// (unless strict) a character up to the blank is quoted. One empty item is
// written as two quote characters, so it survives a round trip.
template <class L>
typename L::String delimitedText(const L& list, unsigned delim, unsigned quote, bool strict) {
    using S = typename L::String;
    const int count = list.GetCount();
    S result;
    if (count == 1 && len(list.Get(0)) == 0) {
        push(result, quote);
        push(result, quote);
        return result;
    }
    for (int i = 0; i < count; ++i) {
        const S s = list.Get(i);
        bool needsQuotes = false;
        for (std::size_t k = 0; k < len(s) && !needsQuotes; ++k) {
            const unsigned c = at(s, k);
            needsQuotes = c == quote || c == delim || (!strict && c <= ' ');
        }
        result += needsQuotes ? quoted(s, quote) : s;
        if (i + 1 < count) push(result, delim);
    }
    return result;
}

// Replaces the items by those of text. Unless strict, blanks (and control
// characters) around items are dropped and also end an unquoted item; a
// quoted item ends at its closing quote; a delimiter at the very end adds an
// empty last item.
template <class L>
void setDelimitedText(L& list, const typename L::String& text, unsigned delim, unsigned quote,
                      bool strict) {
    using S = typename L::String;
    const std::size_t n = len(text);
    auto blank = [&](std::size_t p) { return p < n && at(text, p) <= ' '; };
    list.BeginUpdate();
    const auto endUpdate = onScopeExit([&] { list.EndUpdate(); });
    list.Clear();
    std::size_t p = 0;
    if (!strict)
        while (blank(p))
            ++p;
    while (p < n) {
        S item;
        if (at(text, p) == quote) {
            item = extractQuoted(text, p, quote);
        } else {
            const std::size_t start = p;
            while (p < n && (strict || at(text, p) > ' ') && at(text, p) != delim)
                ++p;
            item = sub(text, start, p - start);
        }
        list.Add(item);
        if (!strict)
            while (blank(p))
                ++p;
        if (p < n && at(text, p) == delim) {
            if (p + 1 == n) list.Add(S());
            do {
                ++p;
            } while (!strict && blank(p));
        }
    }
}

// Every item followed by lineBreak.
template <class L> typename L::String text(const L& list, const typename L::String& lineBreak) {
    typename L::String r;
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        r += list.Get(i);
        r += lineBreak;
    }
    return r;
}

// Splits text into items. With the default line break every CR LF, CR or LF
// ends a line; with another one, only that sequence. A break at the very end
// starts no further item.
template <class L>
void setText(L& list, const typename L::String& value, const typename L::String& lineBreak) {
    const std::size_t n = len(value);
    list.BeginUpdate();
    const auto endUpdate = onScopeExit([&] { list.EndUpdate(); });
    list.Clear();
    std::size_t p = 0;
    if (isDefaultLineBreak(lineBreak) || len(lineBreak) == 0) {
        while (p < n) {
            const std::size_t start = p;
            while (p < n && at(value, p) != '\r' && at(value, p) != '\n')
                ++p;
            list.Add(sub(value, start, p - start));
            if (p < n && at(value, p) == '\r') ++p;
            if (p < n && at(value, p) == '\n') ++p;
        }
    } else {
        while (p < n) {
            std::size_t end = find(value, lineBreak, p);
            if (end == npos) end = n;
            list.Add(sub(value, p, end - p));
            p = end == n ? n : end + len(lineBreak);
        }
    }
}

// The part before the first separator, or nothing when there is none.
template <class S> S extractName(const S& s, unsigned sep) {
    const std::size_t p = find(s, sep);
    return p == npos ? S() : sub(s, 0, p);
}
// The part after the first separator, or nothing when there is none.
template <class S> S extractValue(const S& s, unsigned sep) {
    const std::size_t p = find(s, sep);
    return p == npos ? S() : sub(s, p + 1);
}

template <class L> int indexOfName(const L& list, const typename L::String& name, unsigned sep) {
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        const auto s = list.Get(i);
        const std::size_t p = find(s, sep);
        if (p != npos && list.CompareStrings(sub(s, 0, p), name) == 0) return i;
    }
    return -1;
}

// --- What TStrings and TWideStrings do over their storage members ---------------
// Each works through the list's (virtual) Get, Put, Insert, Delete, GetObject
// and PutObject, so a concrete list's overrides take part.

// Replaces the text, keeping the item's object.
template <class L> void put(L& list, int index, const typename L::String& s) {
    TObject* object = list.GetObject(index);
    list.Delete(index);
    list.InsertObject(index, s, object);
}
template <class L>
void insertObject(L& list, int index, const typename L::String& s, TObject* object) {
    list.Insert(index, s);
    list.PutObject(index, object);
}
template <class L> int add(L& list, const typename L::String& s) {
    const int index = list.GetCount();
    list.Insert(index, s);
    return index;
}
template <class L> int addObject(L& list, const typename L::String& s, TObject* object) {
    const int index = list.Add(s);
    list.PutObject(index, object);
    return index;
}
// Adds from's items with their objects, each text passed through convert.
// Counted once: adding a list to itself doubles it instead of looping.
template <class L, class From, class Convert>
void addStrings(L& list, const From& from, Convert convert) {
    list.BeginUpdate();
    const auto endUpdate = onScopeExit([&] { list.EndUpdate(); });
    const int count = from.GetCount();
    for (int i = 0; i < count; ++i)
        list.AddObject(convert(from.Get(i)), from.GetObject(i));
}
// Same items in the same order, compared exactly.
template <class L> bool equals(const L& list, const L* other) {
    if (!other) return false;
    const int count = list.GetCount();
    if (count != other->GetCount()) return false;
    for (int i = 0; i < count; ++i)
        if (list.Get(i) != other->Get(i)) return false;
    return true;
}
template <class L> void exchange(L& list, int a, int b) {
    list.BeginUpdate();
    const auto endUpdate = onScopeExit([&] { list.EndUpdate(); });
    TObject* objectA = list.GetObject(a);
    const typename L::String textA = list.Get(a);
    list.Put(a, list.Get(b));
    list.PutObject(a, list.GetObject(b));
    list.Put(b, textA);
    list.PutObject(b, objectA);
}
// Both positions are checked before the item is taken out, so a bad target
// cannot lose it.
template <class L> void move(L& list, int from, int to) {
    if (from == to) return;
    const int count = list.GetCount();
    if (from < 0 || from >= count) indexError(from);
    if (to < 0 || to >= count) indexError(to);
    list.BeginUpdate();
    const auto endUpdate = onScopeExit([&] { list.EndUpdate(); });
    const typename L::String s = list.Get(from);
    TObject* object = list.GetObject(from);
    list.Delete(from);
    list.InsertObject(to, s, object);
}
template <class L> int indexOf(const L& list, const typename L::String& s) {
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i)
        if (list.CompareStrings(list.Get(i), s) == 0) return i;
    return -1;
}
template <class L> int indexOfObject(const L& list, const TObject* object) {
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i)
        if (list.GetObject(i) == object) return i;
    return -1;
}
template <class L>
typename L::String values(const L& list, const typename L::String& name, unsigned sep) {
    const int i = indexOfName(list, name, sep);
    return i < 0 ? typename L::String() : extractValue(list.Get(i), sep);
}
// An empty value deletes the item; a new name is added at the end.
template <class L>
void setValues(L& list, const typename L::String& name, const typename L::String& value,
               unsigned sep) {
    int i = list.IndexOfName(name);
    if (len(value) != 0) {
        if (i < 0) i = list.Add(typename L::String());
        typename L::String line = name;
        push(line, sep);
        list.Put(i, line + value);
    } else if (i >= 0) {
        list.Delete(i);
    }
}
template <class L> typename L::String valueFromIndex(const L& list, int index, unsigned sep) {
    if (index < 0) return typename L::String();
    return extractValue(list.Get(index), sep);
}
template <class L>
void setValueFromIndex(L& list, int index, const typename L::String& value, unsigned sep) {
    if (len(value) != 0) {
        if (index < 0) index = list.Add(typename L::String());
        typename L::String line = extractName(list.Get(index), sep);
        push(line, sep);
        list.Put(index, line + value);
    } else if (index >= 0) {
        list.Delete(index);
    }
}

// The storage of a concrete string list over Base (TStrings or TWideStrings).
template <class Base> class StringListImpl : public Base {
public:
    using String = typename Base::String;
    using Base::Base;
    ~StringListImpl() override {
        // Nothing is reported while the list goes away.
        onChange_ = {};
        onChanging_ = {};
    }

    String Get(int index) const override {
        check(index);
        return items_[static_cast<std::size_t>(index)].text;
    }
    int GetCount() const override { return static_cast<int>(items_.size()); }
    TObject* GetObject(int index) const override {
        check(index);
        return items_[static_cast<std::size_t>(index)].object.get();
    }
    void Put(int index, const String& s) override {
        if (sorted_) sortedError();
        check(index);
        Changing();
        check(index);
        items_[static_cast<std::size_t>(index)].text = s;
        Changed();
    }
    void PutObject(int index, TObject* object) override {
        check(index);
        Changing();
        check(index);
        items_[static_cast<std::size_t>(index)].object = TWeak<TObject>(object);
        Changed();
    }
    int Add(const String& s) override { return AddObject(s, nullptr); }
    int AddObject(const String& s, TObject* object) override {
        int index = GetCount();
        if (sorted_ && Find(s, index)) {
            if (duplicates_ == TDuplicates::dupIgnore) return index;
            if (duplicates_ == TDuplicates::dupError) duplicateError();
        }
        Changing();
        // The handler may have changed the list: the place is found again.
        if (!sorted_)
            index = GetCount();
        else
            Find(s, index);
        items_.insert(items_.begin() + index, Item{s, TWeak<TObject>(object)});
        Changed();
        return index;
    }
    void Insert(int index, const String& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const String& s, TObject* object) override {
        if (sorted_) sortedError();
        if (index < 0 || index > GetCount()) indexError(index);
        Changing();
        if (index > GetCount()) indexError(index);
        items_.insert(items_.begin() + index, Item{s, TWeak<TObject>(object)});
        Changed();
    }
    void Delete(int index) override {
        check(index);
        Changing();
        check(index);
        items_.erase(items_.begin() + index);
        Changed();
    }
    void Clear() override {
        if (items_.empty()) return;
        Changing();
        items_.clear();
        items_.shrink_to_fit();
        capacity_ = 0;
        Changed();
    }
    void Exchange(int a, int b) override {
        check(a);
        check(b);
        Changing();
        check(a);
        check(b);
        std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
        Changed();
    }
    // Both positions are checked, and a sorted list refuses, before anything moves.
    void Move(int from, int to) override {
        if (from == to) return;
        if (sorted_) sortedError();
        check(from);
        check(to);
        Changing();
        check(from);
        check(to);
        Item item = std::move(items_[static_cast<std::size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(item));
        Changed();
    }
    int CompareStrings(const String& a, const String& b) const override {
        return compare(a, b, caseSensitive_);
    }
    int IndexOf(const String& s) const override {
        if (!sorted_) return Base::IndexOf(s);
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    // Sorted lists keep their order: a changed value is taken out and added again.
    void SetValues(const String& name, const String& value) override {
        if (!sorted_) return Base::SetValues(name, value);
        const int i = Base::IndexOfName(name);
        if (i >= 0) Delete(i);
        if (len(value) != 0) {
            String line = name;
            push(line, Base::NameValueSeparator());
            Add(line + value);
        }
    }
    void SetValueFromIndex(int index, const String& value) override {
        if (!sorted_) return Base::SetValueFromIndex(index, value);
        if (index < 0) {
            if (len(value) == 0) return;
            String line;
            push(line, Base::NameValueSeparator());
            Add(line + value);
            return;
        }
        String line = Base::Names(index);
        Delete(index);
        if (len(value) != 0) {
            push(line, Base::NameValueSeparator());
            Add(line + value);
        }
    }

    int Capacity() const override { return std::max(capacity_, GetCount()); }
    void SetCapacity(int capacity) override {
        if (capacity < GetCount() || capacity > 134217727)
            listError("List capacity out of bounds (%1)", capacity);
        capacity_ = capacity;
        items_.reserve(static_cast<std::size_t>(capacity));
    }

    // Binary search in the sorted order: true when s is there; index is the
    // first item not before s (where s would be inserted).
    bool Find(const String& s, int& index) const {
        auto it = std::lower_bound(items_.begin(), items_.end(), s,
                                   [this](const Item& item, const String& v) {
                                       return this->CompareStrings(item.text, v) < 0;
                                   });
        index = static_cast<int>(it - items_.begin());
        return it != items_.end() && this->CompareStrings(it->text, s) == 0;
    }
    // Sorts by CompareStrings, keeping equal items in their order. A list
    // that is Sorted is in order already.
    void Sort() {
        if (sorted_ || items_.size() < 2) return;
        Changing();
        sortItems();
        Changed();
    }
    // Sorts with compare(list, i, j) on positions, as the platform's
    // callback-driven sort does.
    using CompareFunction = int (*)(StringListImpl* list, int i, int j);
    void CustomSort(CompareFunction compare) {
        if (sorted_ || items_.size() < 2 || !compare) return;
        Changing();
        quickSort(0, GetCount() - 1, compare);
        Changed();
    }

    bool Sorted() const noexcept { return sorted_; }
    void SetSorted(bool sorted) {
        if (sorted == sorted_) return;
        if (sorted) Sort();
        sorted_ = sorted;
    }
    TDuplicates Duplicates() const noexcept { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool CaseSensitive() const noexcept { return caseSensitive_; }
    // A sorted list is sorted again in the new order.
    void SetCaseSensitive(bool cs) {
        if (cs == caseSensitive_) return;
        caseSensitive_ = cs;
        if (sorted_ && items_.size() > 1) {
            Changing();
            sortItems();
            Changed();
        }
    }
    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TNotifyEvent& OnChanging() const noexcept { return onChanging_; }
    void SetOnChanging(TNotifyEvent e) { onChanging_ = std::move(e); }

protected:
    void SetUpdateState(bool updating) override {
        if (updating)
            Changing();
        else
            Changed();
    }
    // A handler may free the list (the mutator then raises without going
    // on) or change it (the mutator checks its positions again).
    virtual void Changing() {
        if (Base::UpdateCount() == 0) raiseGuarded(this, onChanging_, this);
    }
    virtual void Changed() {
        if (Base::UpdateCount() == 0) raiseGuarded(this, onChange_, this);
    }
    bool caseSensitiveFlag() const noexcept { return caseSensitive_; }

private:
    struct Item {
        String text;
        TWeak<TObject> object;
    };
    void check(int index) const {
        if (index < 0 || index >= GetCount()) indexError(index);
    }
    void sortItems() {
        std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
            return this->CompareStrings(a.text, b.text) < 0;
        });
    }
    void quickSort(int l, int r, CompareFunction compare) {
        // Hoare partition on positions; the bounds checks keep an
        // inconsistent callback from walking off the list.
        while (l < r) {
            int i = l, j = r;
            int p = l + (r - l) / 2;
            while (i <= j) {
                while (i < r && compare(this, i, p) < 0)
                    ++i;
                while (j > l && compare(this, j, p) > 0)
                    --j;
                if (i <= j) {
                    if (i != j) {
                        std::swap(items_[static_cast<std::size_t>(i)],
                                  items_[static_cast<std::size_t>(j)]);
                        if (p == i)
                            p = j;
                        else if (p == j)
                            p = i;
                    }
                    ++i;
                    --j;
                }
            }
            if (l < j) quickSort(l, j, compare);
            l = i;
        }
    }

    std::vector<Item> items_;
    int capacity_ = 0;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    TNotifyEvent onChange_;
    TNotifyEvent onChanging_;
};

} // namespace strcore
} // namespace rtl
