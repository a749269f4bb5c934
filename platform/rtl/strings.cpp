/*
 * Implements the abstract 8-bit string list: the storage members throw EAbstractError unless a
 * subclass overrides them. Every list and text operation hands off to strcore helpers, which work
 * through those virtual members and receive the list's separator, delimiter, quote, strictness and
 * line-break settings. BeginUpdate and EndUpdate keep a nesting counter, so SetUpdateState runs
 * only for the outermost pair. Loading reads a stream whole and feeds it to SetText, and saving
 * starts from Text, so both follow the current line break. Assign copies another list's settings
 * and items inside one update bracket.
 */
#include "platform/rtl/strings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/stringlistcore.h"
#include "platform/rtl/stringsfiles.h"
#include "platform/rtl/textfile.h"

namespace rtl {

namespace {
// Shared by the storage members that a bare TStrings cannot serve. Because it is marked noreturn,
// Get and GetCount compile without a return statement.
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
// Unlike the other storage members, objects are optional. Here the getter returns null and
// PutObject drops the object, so a list without object slots still works.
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
    strcore::put(*this, index, s);
}

void TStrings::InsertObject(int index, const String& s, TObject* object) {
    strcore::insertObject(*this, index, s, object);
}

int TStrings::Add(const String& s) {
    return strcore::add(*this, s);
}

int TStrings::AddObject(const String& s, TObject* object) {
    return strcore::addObject(*this, s, object);
}

void TStrings::AddStrings(const TStrings* strings) {
    // A null source is ignored. The lambda passes each string through unchanged.
    if (strings) strcore::addStrings(*this, *strings, [](const String& s) { return s; });
}

void TStrings::BeginUpdate() {
    // Only the change from 0 to 1 notifies the subclass. For example, two nested BeginUpdate calls
    // give one SetUpdateState(true) and leave the count at 2.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // An unmatched EndUpdate is ignored, so the counter never goes negative. SetUpdateState(false)
    // runs only when the count returns to 0.
    if (updateCount_ == 0) return;
    --updateCount_;
    if (updateCount_ == 0) SetUpdateState(false);
}

bool TStrings::Equals(const TStrings* strings) const {
    return strcore::equals(*this, strings);
}

void TStrings::Exchange(int a, int b) {
    strcore::exchange(*this, a, b);
}

void TStrings::Move(int from, int to) {
    strcore::move(*this, from, to);
}

int TStrings::IndexOf(const String& s) const {
    return strcore::indexOf(*this, s);
}

int TStrings::IndexOfName(const String& name) const {
    // The char separator is widened through unsigned char, so a byte above 127 reaches the helper
    // as 128–255 rather than as a negative value.
    return strcore::indexOfName(*this, name, static_cast<unsigned char>(nameValueSeparator_));
}

int TStrings::IndexOfObject(const TObject* object) const {
    return strcore::indexOfObject(*this, object);
}

TStrings::String TStrings::Names(int index) const {
    return strcore::extractName(Get(index), static_cast<unsigned char>(nameValueSeparator_));
}

TStrings::String TStrings::Values(const String& name) const {
    return strcore::values(*this, name, static_cast<unsigned char>(nameValueSeparator_));
}

void TStrings::SetValues(const String& name, const String& value) {
    strcore::setValues(*this, name, value, static_cast<unsigned char>(nameValueSeparator_));
}

TStrings::String TStrings::ValueFromIndex(int index) const {
    return strcore::valueFromIndex(*this, index, static_cast<unsigned char>(nameValueSeparator_));
}

void TStrings::SetValueFromIndex(int index, const String& value) {
    strcore::setValueFromIndex(*this, index, value,
                               static_cast<unsigned char>(nameValueSeparator_));
}

TStrings::String TStrings::Text() const {
    return strcore::text(*this, lineBreak_);
}

void TStrings::SetText(const String& text) {
    strcore::setText(*this, text, lineBreak_);
}

TStrings::String TStrings::CommaText() const {
    // CommaText always uses ',' and '"' whatever Delimiter and QuoteChar hold, but it still
    // honours StrictDelimiter.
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
    // Reads everything left in the stream. With a byte-order mark the bytes are decoded and
    // converted to cp1251; otherwise they are taken unchanged as 8-bit text.
    const QByteArray bytes = stream->readRemaining();
    if (strfiles::hasByteOrderMark(bytes)) {
        SetText(toAnsi(decodeText(bytes).text));
    } else {
        SetText(String(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void TStrings::SaveToStream(TStream* stream) const {
    const String text = Text();
    // Writes the joined text exactly as Text builds it, with items separated by lineBreak_ and no
    // byte-order mark.
    stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void TStrings::LoadFromFile(const QString& fileName) {
    // The stream is a local, so the file closes when LoadFromStream returns or throws.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const QString& fileName) const {
    const String text = Text();
    // Unlike SaveToStream, writing to a path goes through strfiles::saveDurably rather than
    // through a TFileStream.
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
        // The scope guard calls EndUpdate even if Clear or AddStrings throws, which keeps the
        // update counter balanced. The settings are copied after Clear and before AddStrings, so
        // the incoming items land in a list that already uses the source's delimiter, quote and
        // line break.
        BeginUpdate();
        const auto endUpdate = onScopeExit([&] { EndUpdate(); });
        Clear();
        copyTextSettings(*other);
        AddStrings(other);
        return;
    }
    // Any other source, null included, falls through to TPersistent::Assign.
    TPersistent::Assign(source);
}

int TStrings::CompareStrings(const String& a, const String& b) const {
    // Passes false to strcore::compare. A subclass overrides this member to change how its items
    // compare.
    return strcore::compare(a, b, false);
}

} // namespace rtl
