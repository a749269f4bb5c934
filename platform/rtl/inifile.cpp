/*
 * Keeps the ini content as sections in file order, each a name and a TWideStringList of lines,
 * owned by sections_. load and SetStrings fill it by parsing lines; reads find the first section
 * of a name and then the first line of a name in it; every typed write formats its value and goes
 * through WriteString, which creates the section or line when absent. GetStrings turns the
 * sections back into lines, which UpdateFile saves.
 */
#include "platform/rtl/inifile.h"

#include "platform/rtl/datetext.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/stringlistcore.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"

#include <QFileInfo>

namespace rtl {

struct TMemIniFile::Section {
    QString name;
    TWideStringList lines;
};

namespace {
// Strips every character up to U+0020, control characters included, from both ends: "\t key "
// gives "key".
QString trimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

// The value of one hexadecimal digit, or -1 for any other character.
int hexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : fileName_(fileName) {
    load();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::load() {
    const QString path = toNativeSeparators(fileName_);
    // A missing file, an empty name or a path naming a directory all give an empty copy rather
    // than an error.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Clear();
        return;
    }
    TWideStringList list;
    list.LoadFromFile(fileName_);
    SetStrings(&list);
}

// Linear search in file order, so with a duplicated name the first section answers; the comparison
// uses caseSensitive_ as it stands at the call.
const TMemIniFile::Section* TMemIniFile::findSection(const QString& name) const {
    for (const auto& s : sections_)
        if (strcore::compare(s->name, name, caseSensitive_) == 0) return s.get();
    return nullptr;
}

TMemIniFile::Section& TMemIniFile::addSection(const QString& name) {
    auto s = std::make_unique<Section>();
    s->name = name;
    // The line list takes the current case rule so that name lookups inside it agree with section
    // lookups.
    s->lines.SetCaseSensitive(caseSensitive_);
    sections_.push_back(std::move(s));
    return *sections_.back();
}

bool TMemIniFile::SectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const {
    const Section* s = findSection(section);
    return s && s->lines.IndexOfName(ident) >= 0;
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident,
                                const QString& def) const {
    const Section* s = findSection(section);
    if (!s) return def;
    const int i = s->lines.IndexOfName(ident);
    return i < 0 ? def : s->lines.ValueFromIndex(i);
}

std::int32_t TMemIniFile::ReadInteger(const QString& section, const QString& ident,
                                      std::int32_t def) const {
    QString text = ReadString(section, ident, QString());
    // Rewrites "0x" to the "$" form TryStrToInt takes: "0x1F" becomes "$1F" and reads as 31; "0x"
    // alone, only two characters, is left as it is.
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == 'x' || text[1] == 'X'))
        text = QLatin1Char('$') + text.mid(2);
    int v = 0;
    return TryStrToInt(QStringView(text), v) ? v : def;
}

double TMemIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, QString());
    double v = 0;
    return !text.isEmpty() && TryStrToFloat(QStringView(text), v) ? v : def;
}

double TMemIniFile::ReadDate(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, QString());
    TDateTime v = 0;
    return !text.isEmpty() && TryStrToDate(QStringView(text), v) ? v : def;
}

double TMemIniFile::ReadDateTime(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, QString());
    TDateTime v = 0;
    return !text.isEmpty() && TryStrToDateTime(QStringView(text), v) ? v : def;
}

double TMemIniFile::ReadTime(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, QString());
    TDateTime v = 0;
    return !text.isEmpty() && TryStrToTime(QStringView(text), v) ? v : def;
}

void TMemIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

void TMemIniFile::WriteDate(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, DateToStr(value));
}

void TMemIniFile::WriteDateTime(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, DateTimeToStr(value));
}

void TMemIniFile::WriteTime(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, TimeToStr(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    // Text that is no integer gives def: with def true, "yes" reads as 1 and so as true, while "0"
    // reads as false.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

int TMemIniFile::ReadBinaryStream(const QString& section, const QString& ident,
                                  TStream* value) const {
    const QString text = ReadString(section, ident, QString());
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Pairs are read while two characters remain, so a trailing odd digit is ignored; "4A5G"
    // decodes 0x4A, stops at "5G" and returns 1.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexValue(text[i].unicode()), lo = hexValue(text[i + 1].unicode());
        if (hi < 0 || lo < 0) break;
        bytes.append(static_cast<char>(hi * 16 + lo));
    }
    // Nothing is written when no byte decoded, so value is not touched for an absent or empty
    // text.
    if (!bytes.isEmpty()) value->WriteBuffer(bytes.constData(), bytes.size());
    return static_cast<int>(bytes.size());
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    Section* s = findSection(section);
    if (!s) s = &addSection(section);
    // The line takes ident as passed, so replacing an existing line also replaces the case of its
    // name.
    const QString line = ident + QLatin1Char('=') + value;
    const int i = s->lines.IndexOfName(ident);
    // IndexOfName finds the first matching line, so only that one is replaced when a name occurs
    // twice.
    if (i >= 0)
        s->lines.Put(i, line);
    else
        s->lines.Add(line);
}

void TMemIniFile::WriteInteger(const QString& section, const QString& ident, std::int32_t value) {
    WriteString(section, ident, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteBinaryStream(const QString& section, const QString& ident, TStream* value) {
    WriteString(section, ident, QString::fromLatin1(value->readRemaining().toHex().toUpper()));
}

void TMemIniFile::ReadSection(const QString& section, TWideStrings* strings) const {
    strings->BeginUpdate();
    // The guard calls EndUpdate on every exit, including an exception from Add.
    const auto endUpdate = onScopeExit([&] { strings->EndUpdate(); });
    strings->Clear();
    if (const Section* s = findSection(section))
        for (int i = 0; i < s->lines.GetCount(); ++i)
            strings->Add(s->lines.Names(i));
}

void TMemIniFile::ReadSections(TWideStrings* strings) const {
    strings->BeginUpdate();
    const auto endUpdate = onScopeExit([&] { strings->EndUpdate(); });
    strings->Clear();
    for (const auto& s : sections_)
        strings->Add(s->name);
}

void TMemIniFile::ReadSectionValues(const QString& section, TWideStrings* strings) const {
    strings->BeginUpdate();
    const auto endUpdate = onScopeExit([&] { strings->EndUpdate(); });
    strings->Clear();
    if (const Section* s = findSection(section)) strings->AddStrings(&s->lines);
}

void TMemIniFile::EraseSection(const QString& section) {
    // Only the first section of that name is erased; a later duplicate then answers lookups.
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (strcore::compare((*it)->name, section, caseSensitive_) == 0) {
            sections_.erase(it);
            return;
        }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident) {
    Section* s = findSection(section);
    if (!s) return;
    const int i = s->lines.IndexOfName(ident);
    if (i >= 0) s->lines.Delete(i);
}

void TMemIniFile::Clear() {
    sections_.clear();
}

void TMemIniFile::Rename(const QString& fileName, bool reload) {
    fileName_ = fileName;
    // Without reload the copy is kept, so the next UpdateFile writes it under the new name.
    if (reload) load();
}

void TMemIniFile::SetCaseSensitive(bool cs) {
    if (cs == caseSensitive_) return;
    caseSensitive_ = cs;
    // Section names are compared with caseSensitive_ at each lookup; only the line lists keep
    // their own setting and need updating.
    for (auto& s : sections_)
        s->lines.SetCaseSensitive(cs);
}

void TMemIniFile::GetStrings(TWideStrings* list) const {
    list->BeginUpdate();
    const auto endUpdate = onScopeExit([&] { list->EndUpdate(); });
    // Appends to list rather than replacing it; every section, the last too, is followed by a
    // blank line, and comment lines dropped while parsing are not written back.
    for (const auto& s : sections_) {
        list->Add(QLatin1Char('[') + s->name + QLatin1Char(']'));
        list->AddStrings(&s->lines);
        list->Add(QString());
    }
}

void TMemIniFile::SetStrings(const TWideStrings* list) {
    Clear();
    Section* current = nullptr;
    for (int i = 0; i < list->GetCount(); ++i) {
        const QString line = trimmed(list->Get(i));
        if (line.isEmpty() || line[0] == QLatin1Char(';')) continue;
        // line is not empty here, so the checks of its ends stay in range; "[ Main ]" starts
        // section "Main", "[]" a section with an empty name, and "[a]b" is no header but a line.
        if (line[0] == QLatin1Char('[') && line.back() == QLatin1Char(']') && line.size() >= 2) {
            current = &addSection(trimmed(line.mid(1, line.size() - 2)));
            continue;
        }
        // Lines before the first header have no section and are dropped.
        if (!current) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // " key = v " is stored as "key=v"; only the first "=" splits, so the value may hold
        // further ones.
        if (eq >= 0)
            current->lines.Add(trimmed(line.left(eq)) + QLatin1Char('=') +
                               trimmed(line.mid(eq + 1)));
        else
            current->lines.Add(line);
    }
}

void TMemIniFile::UpdateFile() const {
    TWideStringList list;
    GetStrings(&list);
    list.SaveToFile(fileName_);
}

} // namespace rtl
