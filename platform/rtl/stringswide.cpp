/*
 * Implements the abstract UTF-16 string list. The storage primitives either raise EAbstractError
 * or do nothing. Every list operation hands the list and its current separators, quote character
 * and line break to the shared strcore algorithms. Loading reads the rest of the stream, picks a
 * decoding from the detected character set and replaces the items through SetText; saving encodes
 * Text() as UTF-16 LE. The 8-bit view is created on first request, marked program-owned, and
 * released in the destructor. BeginUpdate and EndUpdate nest through one counter, and
 * SetUpdateState is told only when the outermost pair opens and closes.
 */
#include "platform/rtl/stringswide.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/stringlistcore.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/stringsansi.h"
#include "platform/rtl/stringsfiles.h"
#include "platform/rtl/textfile.h"

#include <QtEndian>

namespace rtl {

namespace {
// Called by the primitives a concrete list must override. Because it is [[noreturn]], those
// non-void methods can end without a return statement.
[[noreturn]] void abstractError() {
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

QString fromUtf16(const char* data, qsizetype bytes, bool bigEndian) {
    // Each unit is built from two bytes in the chosen order. For example, bytes 0x12 0x34 give
    // 0x3412 as little-endian and 0x1234 as big-endian.
    const qsizetype n = bytes / 2; // an odd last byte is dropped
    // Uninitialized skips the fill, since the loop below writes every one of the n units.
    QString s(n, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto* p = reinterpret_cast<const uchar*>(data + 2 * i);
        out[i] = bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    return s;
}
} // namespace

const ClassInfo& TWideStrings::staticClassInfo() noexcept {
    // The platform's abstract TWideStrings stands under the Unicode control
    // set's TTntStrings; both names answer InheritsFrom.
    static const ClassInfo base{"TWideStrings", &TPersistent::staticClassInfo()};
    // classInfo reports TTntStrings, whose parent entry TWideStrings chains on to TPersistent, so
    // an InheritsFrom test succeeds for both names.
    static const ClassInfo info{"TTntStrings", &base};
    return info;
}

TWideStrings::TWideStrings() = default;

TWideStrings::~TWideStrings() {
    if (ansiStrings_) {
        // The view was marked program-owned when AnsiStrings created it. The mark is cleared
        // before Free so that the list can release the view.
        ansiStrings_->setProgramOwned(false);
        ansiStrings_->Free();
    }
}

TWideStrings::String TWideStrings::Get(int) const {
    abstractError();
}
int TWideStrings::GetCount() const {
    abstractError();
}
// The base list holds no objects: GetObject answers nullptr, and PutObject drops whatever it is
// given.
TObject* TWideStrings::GetObject(int) const {
    return nullptr;
}
void TWideStrings::PutObject(int, TObject*) {}
void TWideStrings::Insert(int, const String&) {
    abstractError();
}
void TWideStrings::Delete(int) {
    abstractError();
}
void TWideStrings::Clear() {
    abstractError();
}

void TWideStrings::Put(int index, const String& s) {
    strcore::put(*this, index, s);
}

void TWideStrings::InsertObject(int index, const String& s, TObject* object) {
    strcore::insertObject(*this, index, s, object);
}

int TWideStrings::Add(const String& s) {
    return strcore::add(*this, s);
}

int TWideStrings::AddObject(const String& s, TObject* object) {
    return strcore::addObject(*this, s, object);
}

void TWideStrings::AddStrings(const TWideStrings* strings) {
    // A null list adds nothing. Items are copied through an identity conversion, so they arrive
    // unchanged.
    if (strings) strcore::addStrings(*this, *strings, [](const String& s) { return s; });
}

void TWideStrings::AddAnsiStrings(const TStrings* strings) {
    // Each 8-bit item passes through fromAnsi before it is added; a null list adds nothing.
    if (strings)
        strcore::addStrings(*this, *strings, [](const std::string& s) { return fromAnsi(s); });
}

void TWideStrings::BeginUpdate() {
    // Only the step from 0 to 1 calls SetUpdateState(true); nested calls only count. For example,
    // Begin, Begin, End, End reports true once and false once.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TWideStrings::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate is ignored, which keeps the counter from going
    // below zero.
    if (updateCount_ == 0) return;
    --updateCount_;
    if (updateCount_ == 0) SetUpdateState(false);
}

bool TWideStrings::Equals(const TWideStrings* strings) const {
    return strcore::equals(*this, strings);
}

void TWideStrings::Exchange(int a, int b) {
    strcore::exchange(*this, a, b);
}

void TWideStrings::Move(int from, int to) {
    strcore::move(*this, from, to);
}

int TWideStrings::IndexOf(const String& s) const {
    return strcore::indexOf(*this, s);
}

int TWideStrings::IndexOfName(const String& name) const {
    return strcore::indexOfName(*this, name, nameValueSeparator_);
}

int TWideStrings::IndexOfObject(const TObject* object) const {
    return strcore::indexOfObject(*this, object);
}

QStringList TWideStrings::toStringList() const {
    QStringList r;
    const int count = GetCount();
    r.reserve(count);
    for (int i = 0; i < count; ++i)
        r << Get(i);
    return r;
}

void TWideStrings::setStringList(const QStringList& items) {
    BeginUpdate();
    const auto endUpdate = onScopeExit([&] { EndUpdate(); });
    Clear();
    for (const QString& s : items)
        Add(s);
}

TWideStrings::String TWideStrings::Names(int index) const {
    return strcore::extractName(Get(index), nameValueSeparator_);
}

TWideStrings::String TWideStrings::Values(const String& name) const {
    return strcore::values(*this, name, nameValueSeparator_);
}

void TWideStrings::SetValues(const String& name, const String& value) {
    strcore::setValues(*this, name, value, nameValueSeparator_);
}

TWideStrings::String TWideStrings::ValueFromIndex(int index) const {
    return strcore::valueFromIndex(*this, index, nameValueSeparator_);
}

void TWideStrings::SetValueFromIndex(int index, const String& value) {
    strcore::setValueFromIndex(*this, index, value, nameValueSeparator_);
}

TWideStrings::String TWideStrings::Text() const {
    return strcore::text(*this, lineBreak_);
}

void TWideStrings::SetText(const String& text) {
    strcore::setText(*this, text, lineBreak_);
}

TWideStrings::String TWideStrings::CommaText() const {
    // CommaText always uses a comma and a double quote, whatever Delimiter and QuoteChar hold, but
    // it does follow StrictDelimiter.
    return strcore::delimitedText(*this, u',', u'"', strictDelimiter_);
}

void TWideStrings::SetCommaText(const String& text) {
    strcore::setDelimitedText(*this, text, u',', u'"', strictDelimiter_);
}

TWideStrings::String TWideStrings::DelimitedText() const {
    return strcore::delimitedText(*this, delimiter_, quoteChar_, strictDelimiter_);
}

void TWideStrings::SetDelimitedText(const String& text) {
    strcore::setDelimitedText(*this, text, delimiter_, quoteChar_, strictDelimiter_);
}

void TWideStrings::LoadFromStream_BOM(TStream* stream, bool withBOM) {
    const TStreamCharSet charSet =
        withBOM ? AutoDetectCharacterSet(stream) : TStreamCharSet::csUnicode;
    const QByteArray bytes = stream->readRemaining();
    // Records the character set of this load; LastFileCharSet reports it afterwards.
    lastFileCharSet_ = charSet;
    switch (charSet) {
    case TStreamCharSet::csUnicode:
        SetText(fromUtf16(bytes.constData(), bytes.size(), false));
        break;
    case TStreamCharSet::csUnicodeSwapped:
        SetText(fromUtf16(bytes.constData(), bytes.size(), true));
        break;
    case TStreamCharSet::csUtf8:
        SetText(
            fromUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        break;
    case TStreamCharSet::csAnsi:
        SetText(
            fromAnsi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        break;
    }
}

void TWideStrings::SaveToStream_BOM(TStream* stream, bool withBOM) const {
    // Text() joins the items with lineBreak_. withBOM only decides whether the mark is written.
    const QByteArray bytes = encodeText(Text(), TextEncoding::Utf16LE, withBOM);
    stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TWideStrings::LoadFromFile(const QString& fileName) {
    // Other readers may open the file while it loads, but writers are refused. LoadFromStream
    // turns mark detection on.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TWideStrings::SaveToFile(const QString& fileName) const {
    // Files always get the mark. They are written by the durable save, so a failure surfaces as
    // EFCreateError.
    strfiles::saveDurably(fileName, encodeText(Text(), TextEncoding::Utf16LE, true));
}

TAnsiStrings* TWideStrings::AnsiStrings() {
    // The view is made on first use and kept, so later calls return the same object until the list
    // is destroyed.
    if (!ansiStrings_) {
        ansiStrings_ = TAnsiStrings::newViewOf(this);
        ansiStrings_->setProgramOwned(true);
    }
    return ansiStrings_;
}

void TWideStrings::SetAnsiStrings(TStrings* strings) {
    // The given list is assigned through the view, so its items end up in this list.
    AnsiStrings()->Assign(strings);
}

void TWideStrings::Assign(TPersistent* source) {
    // Self-assignment must return here; otherwise Clear would empty the source before anything was
    // copied.
    if (source == this) return;
    if (source && source->is<TWideStrings>()) {
        auto* other = static_cast<TWideStrings*>(source);
        BeginUpdate();
        // The scope guard closes the update bracket even if Clear or AddStrings throws.
        const auto endUpdate = onScopeExit([&] { EndUpdate(); });
        Clear();
        // Along with the items, the separators, quote character, strict flag and line break are
        // copied, so the text forms of both lists agree.
        delimiter_ = other->delimiter_;
        quoteChar_ = other->quoteChar_;
        nameValueSeparator_ = other->nameValueSeparator_;
        strictDelimiter_ = other->strictDelimiter_;
        lineBreak_ = other->lineBreak_;
        AddStrings(other);
        return;
    }
    // An 8-bit source keeps this list's own separators; its items are converted from cp1251.
    if (source && source->is<TStrings>()) {
        BeginUpdate();
        const auto endUpdate = onScopeExit([&] { EndUpdate(); });
        Clear();
        AddAnsiStrings(static_cast<TStrings*>(source));
        return;
    }
    // Any other source, null included, is passed to TPersistent::Assign.
    TPersistent::Assign(source);
}

void TWideStrings::AssignTo(TPersistent* dest) {
    // Writing into an 8-bit list converts each item with toAnsi and carries its object along at
    // the same index.
    if (dest && dest->is<TStrings>()) {
        auto* d = static_cast<TStrings*>(dest);
        d->BeginUpdate();
        const auto endUpdate = onScopeExit([&] { d->EndUpdate(); });
        d->Clear();
        const int count = GetCount();
        for (int i = 0; i < count; ++i)
            d->AddObject(toAnsi(Get(i)), GetObject(i));
        return;
    }
    TPersistent::AssignTo(dest);
}

int TWideStrings::CompareStrings(const String& a, const String& b) const {
    return strcore::compare(a, b, false);
}

} // namespace rtl
