#pragma once
// TStrings: the abstract list of 8-bit strings (cp1251 bytes, as scripts'
// `string`) with associated objects. It carries every text algorithm —
// Text, CommaText, DelimitedText, Names and Values, loading and saving — on
// top of a few storage members that a concrete list overrides (Get, GetCount,
// Put, Insert, Delete, Clear, ...). A bare TStrings raises EAbstractError
// "Abstract Error" from those, as the platform's abstract class does.
//
// Files: loading detects a byte-order mark (UTF-16 LE/BE, UTF-8; the text is
// then converted to cp1251, '?' for what it lacks) and otherwise takes the
// bytes as they are; saving writes the 8-bit bytes without a mark, durably.

#include "platform/rtl/persistent.h"

#include <QString>
#include <string>

namespace rtl {

class TStream;

class TStrings : public TPersistent {
    KS_RTL_CLASS(TStrings, "TStrings", TPersistent)
public:
    using String = std::string;

    // --- storage (overridden by concrete lists) ---
    virtual String Get(int index) const;
    virtual int GetCount() const;
    virtual TObject* GetObject(int index) const;
    virtual void Put(int index, const String& s);
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const String& s);
    virtual void InsertObject(int index, const String& s, TObject* object);
    virtual void Delete(int index);
    virtual void Clear();
    virtual int Add(const String& s);
    virtual int AddObject(const String& s, TObject* object);
    virtual int Capacity() const { return GetCount(); }
    virtual void SetCapacity(int) {}

    // --- list operations ---
    void Append(const String& s) { Add(s); }
    virtual void AddStrings(const TStrings* strings);
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }
    // Same items in the same order, compared exactly.
    bool Equals(const TStrings* strings) const;
    virtual void Exchange(int a, int b);
    virtual void Move(int from, int to);
    virtual int IndexOf(const String& s) const;
    int IndexOfName(const String& name) const;
    int IndexOfObject(const TObject* object) const;

    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& s) { Put(index, s); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* o) { PutObject(index, o); }
    int Count() const { return GetCount(); }

    // --- names and values ("name=value" items) ---
    String Names(int index) const;
    String Values(const String& name) const;
    // An empty value deletes the item; a new name is added at the end.
    virtual void SetValues(const String& name, const String& value);
    // The part after the separator; nothing for an item without one.
    String ValueFromIndex(int index) const;
    virtual void SetValueFromIndex(int index, const String& value);

    // --- whole-list text ---
    String Text() const;
    void SetText(const String& text);
    String CommaText() const;
    void SetCommaText(const String& text);
    String DelimitedText() const;
    void SetDelimitedText(const String& text);

    char Delimiter() const noexcept { return delimiter_; }
    void SetDelimiter(char c) { delimiter_ = c; }
    char QuoteChar() const noexcept { return quoteChar_; }
    void SetQuoteChar(char c) { quoteChar_ = c; }
    char NameValueSeparator() const noexcept { return nameValueSeparator_; }
    void SetNameValueSeparator(char c) { nameValueSeparator_ = c; }
    bool StrictDelimiter() const noexcept { return strictDelimiter_; }
    void SetStrictDelimiter(bool b) { strictDelimiter_ = b; }
    const String& LineBreak() const noexcept { return lineBreak_; }
    void SetLineBreak(const String& lb) { lineBreak_ = lb; }

    // --- files and streams ---
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToStream(TStream* stream) const;
    // Raises EFOpenError / EFCreateError with the platform's texts.
    void LoadFromFile(const QString& fileName);
    virtual void SaveToFile(const QString& fileName) const;

    void Assign(TPersistent* source) override;

    // The list's comparison (case-insensitive locale order here; concrete
    // lists may honour CaseSensitive). Negative, 0 or positive.
    virtual int CompareStrings(const String& a, const String& b) const;

protected:
    virtual void SetUpdateState(bool updating) { (void)updating; }
    // Copies delimiter, quote, separator, line break and strictness.
    void copyTextSettings(const TStrings& other);

private:
    int updateCount_ = 0;
    char delimiter_ = ',';
    char quoteChar_ = '"';
    char nameValueSeparator_ = '=';
    bool strictDelimiter_ = false;
    String lineBreak_ = "\r\n";
};

} // namespace rtl
