#pragma once
// TWideStrings: the abstract list of UTF-16 strings (QString items) with
// objects, the twin of TStrings with the same algorithms and rules. Scripts
// see it as TWideStrings___ (run-time class "TWideStrings") and TWideStrings
// (run-time class "TTntStrings", which adds the byte-order-mark loaders and
// the AnsiStrings view); both are this class.
//
// Streams and files: loading detects a byte-order mark (UTF-16 LE/BE, UTF-8)
// and otherwise reads cp1251; saving writes UTF-16 LE with a byte-order mark,
// durably for files.

#include "platform/rtl/persistent.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace rtl {

class TStrings;
class TAnsiStrings;

class TWideStrings : public TPersistent {
public:
    using String = QString;

    TWideStrings();
    ~TWideStrings() override;

    static const ClassInfo& staticClassInfo() noexcept;
    const ClassInfo& classInfo() const noexcept override { return staticClassInfo(); }

    // --- storage (overridden by concrete lists; EAbstractError here) ---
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
    virtual void AddStrings(const TWideStrings* strings);
    // Adds an 8-bit list's items, converted from cp1251.
    void AddAnsiStrings(const TStrings* strings);
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }
    bool Equals(const TWideStrings* strings) const;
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

    // The items as a QStringList, and the other way round (objects dropped).
    QStringList toStringList() const;
    void setStringList(const QStringList& items);

    // --- names and values ---
    String Names(int index) const;
    String Values(const String& name) const;
    virtual void SetValues(const String& name, const String& value);
    String ValueFromIndex(int index) const;
    virtual void SetValueFromIndex(int index, const String& value);

    // --- whole-list text ---
    String Text() const;
    void SetText(const String& text);
    String CommaText() const;
    void SetCommaText(const String& text);
    String DelimitedText() const;
    void SetDelimitedText(const String& text);

    char16_t Delimiter() const noexcept { return delimiter_; }
    void SetDelimiter(char16_t c) { delimiter_ = c; }
    char16_t QuoteChar() const noexcept { return quoteChar_; }
    void SetQuoteChar(char16_t c) { quoteChar_ = c; }
    char16_t NameValueSeparator() const noexcept { return nameValueSeparator_; }
    void SetNameValueSeparator(char16_t c) { nameValueSeparator_ = c; }
    bool StrictDelimiter() const noexcept { return strictDelimiter_; }
    void SetStrictDelimiter(bool b) { strictDelimiter_ = b; }
    const String& LineBreak() const noexcept { return lineBreak_; }
    void SetLineBreak(const String& lb) { lineBreak_ = lb; }

    // --- files and streams ---
    void LoadFromStream(TStream* stream) { LoadFromStream_BOM(stream, true); }
    void SaveToStream(TStream* stream) const { SaveToStream_BOM(stream, true); }
    // withBOM: detect a mark (else cp1251); without: the bytes are UTF-16 LE.
    void LoadFromStream_BOM(TStream* stream, bool withBOM);
    // withBOM: write FF FE first; the text is UTF-16 LE either way.
    void SaveToStream_BOM(TStream* stream, bool withBOM) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    // What the last load found.
    TStreamCharSet LastFileCharSet() const noexcept { return lastFileCharSet_; }

    // The 8-bit view of this list; it belongs to the list (a script cannot
    // free it). Setting assigns the given list's items to the view.
    TAnsiStrings* AnsiStrings();
    void SetAnsiStrings(TStrings* strings);

    void Assign(TPersistent* source) override;

    virtual int CompareStrings(const String& a, const String& b) const;

protected:
    void AssignTo(TPersistent* dest) override;
    virtual void SetUpdateState(bool updating) { (void)updating; }

private:
    int updateCount_ = 0;
    char16_t delimiter_ = u',';
    char16_t quoteChar_ = u'"';
    char16_t nameValueSeparator_ = u'=';
    bool strictDelimiter_ = false;
    String lineBreak_ = QStringLiteral("\r\n");
    TStreamCharSet lastFileCharSet_ = TStreamCharSet::csAnsi;
    TAnsiStrings* ansiStrings_ = nullptr;
};

} // namespace rtl
