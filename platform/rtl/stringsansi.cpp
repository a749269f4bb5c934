/*
 * Implements the code-page loading and saving of TAnsiStrings, plus an adapter that presents a
 * UTF-16 list as an 8-bit one. The base stream members that take a code page throw EAbstractError.
 * The file variants open or buffer a stream and call those members, so they work only on a
 * subclass that overrides them. The adapter forwards each member to the wrapped TWideStrings,
 * converting with toAnsi on the way out and fromAnsi on the way in. It also maps its update
 * bracket onto the wrapped list's BeginUpdate and EndUpdate. newViewOf creates the adapter.
 */
#include "platform/rtl/stringsansi.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringsfiles.h"
#include "platform/rtl/stringswide.h"
#include "platform/rtl/textfile.h"

namespace rtl {

namespace {
[[noreturn]] void abstractError() {
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

// A byte-order mark of the code page itself is not part of the text.
std::string_view withoutOwnMark(std::string_view bytes, unsigned codePage) {
    // Strips the mark only when the bytes start with it. For example, UTF-8 bytes EF BB BF 41
    // become a view of just 41, while unmarked bytes come back whole. The result views the
    // caller's buffer, so it must not outlive that buffer.
    auto strip = [&](std::string_view mark) {
        return bytes.substr(0, mark.size()) == mark ? bytes.substr(mark.size()) : bytes;
    };
    switch (codePage) {
    case kCodePageUtf8:
        return strip("\xEF\xBB\xBF");
    case kCodePageUtf16LE:
        return strip("\xFF\xFE");
    case kCodePageUtf16BE:
        return strip("\xFE\xFF");
    default:
        // Other code pages have no mark to strip.
        return bytes;
    }
}

// The 8-bit view of a UTF-16 list: every member passes to the list,
// converting cp1251 on the way.
class TAnsiStringsForWideStrings final : public TAnsiStrings {
public:
    static const ClassInfo& staticClassInfo() noexcept {
        static const ClassInfo info{"TAnsiStringsForWideStringsAdapter",
                                    &TAnsiStrings::staticClassInfo()};
        return info;
    }
    const ClassInfo& classInfo() const noexcept override { return staticClassInfo(); }

    // list_ is not owned here, so the list must stay alive as long as the view.
    explicit TAnsiStringsForWideStrings(TWideStrings* list) : list_(list) {}

    // Reads convert the stored UTF-16 to cp1251 with toAnsi. Writes and IndexOf convert their
    // argument with fromAnsi, so searches compare in UTF-16 inside the wrapped list.
    String Get(int index) const override { return toAnsi(list_->Get(index)); }
    int GetCount() const override { return list_->GetCount(); }
    TObject* GetObject(int index) const override { return list_->GetObject(index); }
    void Put(int index, const String& s) override { list_->Put(index, fromAnsi(s)); }
    void PutObject(int index, TObject* o) override { list_->PutObject(index, o); }
    void Insert(int index, const String& s) override { list_->Insert(index, fromAnsi(s)); }
    void InsertObject(int index, const String& s, TObject* o) override {
        list_->InsertObject(index, fromAnsi(s), o);
    }
    int Add(const String& s) override { return list_->Add(fromAnsi(s)); }
    int AddObject(const String& s, TObject* o) override { return list_->AddObject(fromAnsi(s), o); }
    void Delete(int index) override { list_->Delete(index); }
    void Clear() override { list_->Clear(); }
    // Exchange and Move are forwarded directly, so the wrapped list's own versions run instead of
    // the strcore ones.
    void Exchange(int a, int b) override { list_->Exchange(a, b); }
    void Move(int from, int to) override { list_->Move(from, to); }
    int IndexOf(const String& s) const override { return list_->IndexOf(fromAnsi(s)); }
    int Capacity() const override { return list_->Capacity(); }
    void SetCapacity(int c) override { list_->SetCapacity(c); }

    // Decoded straight into the UTF-16 list, so a marked UTF-8 or UTF-16 file
    // loses nothing on the way.
    void LoadFromStream(TStream* stream) override {
        const QByteArray bytes = stream->readRemaining();
        // With a mark, decodeText yields UTF-16 text that goes straight into the list. Without
        // one, the bytes are read as cp1251 through fromAnsi.
        if (strfiles::hasByteOrderMark(bytes))
            list_->SetText(decodeText(bytes).text);
        else
            list_->SetText(fromAnsi(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    }
    void LoadFromStreamEx(TStream* stream, unsigned codePage) override {
        const QByteArray bytes = stream->readRemaining();
        QString error;
        // The code page's own mark is dropped before decoding. If decode returns nothing, for
        // example for an unknown code page, the error text it filled in becomes the EConvertError.
        const std::optional<QString> text =
            decode(withoutOwnMark(
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       codePage),
                   static_cast<int>(codePage), &error);
        if (!text) throw EConvertError(error);
        list_->SetText(*text);
    }
    void SaveToStreamEx(TStream* stream, unsigned codePage) const override {
        QString error;
        const std::optional<std::string> bytes =
            encode(list_->Text(), static_cast<int>(codePage), &error);
        if (!bytes) throw EConvertError(error);
        stream->WriteBuffer(bytes->data(), static_cast<std::int64_t>(bytes->size()));
    }

protected:
    // Only the outermost BeginUpdate/EndUpdate pair on the view reaches here, so nested brackets
    // on the view become a single bracket on the list.
    void SetUpdateState(bool updating) override {
        if (updating)
            list_->BeginUpdate();
        else
            list_->EndUpdate();
    }

private:
    TWideStrings* list_;
};
} // namespace

void TAnsiStrings::LoadFromStreamEx(TStream*, unsigned) {
    abstractError();
}
void TAnsiStrings::SaveToStreamEx(TStream*, unsigned) const {
    abstractError();
}

void TAnsiStrings::LoadFromFileEx(const QString& fileName, unsigned codePage) {
    // The local stream closes the file when LoadFromStreamEx returns or throws.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStreamEx(&file, codePage);
}

void TAnsiStrings::SaveToFileEx(const QString& fileName, unsigned codePage) const {
    // Encodes into memory first, so a conversion error throws before saveDurably is called and the
    // file is not touched.
    TMemoryStream buffer;
    SaveToStreamEx(&buffer, codePage);
    strfiles::saveDurably(fileName, buffer.bytes());
}

TAnsiStrings* TAnsiStrings::newViewOf(TWideStrings* list) {
    // Returns a raw heap object that the caller must hand over to list, which frees it.
    return new TAnsiStringsForWideStrings(list);
}

} // namespace rtl
