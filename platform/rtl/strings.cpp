#include "platform/rtl/strings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/stringlistcore.h"
#include "platform/rtl/stringsfiles.h"
#include "platform/rtl/textfile.h"

namespace rtl {

namespace {
[[noreturn]] void abstractError() {
    throw EAbstractError(QStringLiteral("Abstract Error"));
}
} // namespace

TStrings::String TStrings::Get(int) const {
    abstractError();
}
int TStrings::GetCount() const {
    abstractError();
}
TObject* TStrings::GetObject(int) const {
    return nullptr;
}
void TStrings::PutObject(int, TObject*) {}
void TStrings::Insert(int, const String&) {
    abstractError();
}
void TStrings::Delete(int) {
    abstractError();
}
void TStrings::Clear() {
    abstractError();
}

void TStrings::Put(int index, const String& s) {
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TStrings::InsertObject(int index, const String& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const String& s) {
    const int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const String& s, TObject* object) {
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings* strings) {
    if (!strings) return;
    BeginUpdate();
    const auto endUpdate = onScopeExit([&] { EndUpdate(); });
    // Counted once: adding a list to itself doubles it instead of looping.
    const int count = strings->GetCount();
    for (int i = 0; i < count; ++i)
        AddObject(strings->Get(i), strings->GetObject(i));
}

void TStrings::BeginUpdate() {
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    if (updateCount_ == 0) return;
    --updateCount_;
    if (updateCount_ == 0) SetUpdateState(false);
}

bool TStrings::Equals(const TStrings* strings) const {
    if (!strings) return false;
    const int count = GetCount();
    if (count != strings->GetCount()) return false;
    for (int i = 0; i < count; ++i)
        if (Get(i) != strings->Get(i)) return false;
    return true;
}

void TStrings::Exchange(int a, int b) {
    BeginUpdate();
    const auto endUpdate = onScopeExit([&] { EndUpdate(); });
    TObject* objectA = GetObject(a);
    const String textA = Get(a);
    Put(a, Get(b));
    PutObject(a, GetObject(b));
    Put(b, textA);
    PutObject(b, objectA);
}

void TStrings::Move(int from, int to) {
    if (from == to) return;
    // Both positions are checked before the item is taken out, so a bad
    // target cannot lose it.
    const int count = GetCount();
    if (from < 0 || from >= count) strcore::indexError(from);
    if (to < 0 || to >= count) strcore::indexError(to);
    BeginUpdate();
    const auto endUpdate = onScopeExit([&] { EndUpdate(); });
    const String s = Get(from);
    TObject* object = GetObject(from);
    Delete(from);
    InsertObject(to, s, object);
}

int TStrings::IndexOf(const String& s) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const String& name) const {
    return strcore::indexOfName(*this, name, static_cast<unsigned char>(nameValueSeparator_));
}

int TStrings::IndexOfObject(const TObject* object) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

TStrings::String TStrings::Names(int index) const {
    return strcore::extractName(Get(index), static_cast<unsigned char>(nameValueSeparator_));
}

TStrings::String TStrings::Values(const String& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? String()
                 : strcore::extractValue(Get(i), static_cast<unsigned char>(nameValueSeparator_));
}

void TStrings::SetValues(const String& name, const String& value) {
    int i = IndexOfName(name);
    if (!value.empty()) {
        if (i < 0) i = Add(String());
        Put(i, name + nameValueSeparator_ + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

TStrings::String TStrings::ValueFromIndex(int index) const {
    if (index < 0) return String();
    return strcore::extractValue(Get(index), static_cast<unsigned char>(nameValueSeparator_));
}

void TStrings::SetValueFromIndex(int index, const String& value) {
    if (!value.empty()) {
        if (index < 0) index = Add(String());
        Put(index, Names(index) + nameValueSeparator_ + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

TStrings::String TStrings::Text() const {
    return strcore::text(*this, lineBreak_);
}

void TStrings::SetText(const String& text) {
    strcore::setText(*this, text, lineBreak_);
}

TStrings::String TStrings::CommaText() const {
    return strcore::delimitedText(*this, ',', '"', strictDelimiter_);
}

void TStrings::SetCommaText(const String& text) {
    strcore::setDelimitedText(*this, text, ',', '"', strictDelimiter_);
}

TStrings::String TStrings::DelimitedText() const {
    return strcore::delimitedText(*this, static_cast<unsigned char>(delimiter_),
                                  static_cast<unsigned char>(quoteChar_), strictDelimiter_);
}

void TStrings::SetDelimitedText(const String& text) {
    strcore::setDelimitedText(*this, text, static_cast<unsigned char>(delimiter_),
                              static_cast<unsigned char>(quoteChar_), strictDelimiter_);
}

void TStrings::LoadFromStream(TStream* stream) {
    const QByteArray bytes = stream->readRemaining();
    if (strfiles::hasByteOrderMark(bytes)) {
        SetText(toAnsi(decodeText(bytes).text));
    } else {
        SetText(String(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void TStrings::SaveToStream(TStream* stream) const {
    const String text = Text();
    stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void TStrings::LoadFromFile(const QString& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const QString& fileName) const {
    const String text = Text();
    strfiles::saveDurably(fileName, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void TStrings::copyTextSettings(const TStrings& other) {
    delimiter_ = other.delimiter_;
    quoteChar_ = other.quoteChar_;
    nameValueSeparator_ = other.nameValueSeparator_;
    strictDelimiter_ = other.strictDelimiter_;
    lineBreak_ = other.lineBreak_;
}

void TStrings::Assign(TPersistent* source) {
    if (source == this) return; // clearing first would lose everything
    if (source && source->is<TStrings>()) {
        auto* other = static_cast<TStrings*>(source);
        BeginUpdate();
        const auto endUpdate = onScopeExit([&] { EndUpdate(); });
        Clear();
        copyTextSettings(*other);
        AddStrings(other);
        return;
    }
    TPersistent::Assign(source);
}

int TStrings::CompareStrings(const String& a, const String& b) const {
    return strcore::compare(a, b, false);
}

} // namespace rtl
