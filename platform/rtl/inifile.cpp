#include "platform/rtl/inifile.h"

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
QString trimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

int hexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The platform's integer text rules: leading blanks, a sign, then decimal
// digits or "$"/"0x" and hexadecimal ones (which may fill all 32 bits).
bool parseInteger(const QString& s, std::int32_t* out) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) negative = s[i++] == '-';
    bool hex = false;
    if (i < n && s[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        const int d = hex ? hexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return false;
        v = v * (hex ? 16 : 10) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(v);
        *out = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    if (negative ? v > 2147483648ull : v > 2147483647ull) return false;
    *out = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v))
                    : static_cast<std::int32_t>(v);
    return true;
}
} // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : fileName_(fileName) {
    load();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::load() {
    const QString path = toNativeSeparators(fileName_);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Clear();
        return;
    }
    TWideStringList list;
    list.LoadFromFile(fileName_);
    SetStrings(&list);
}

const TMemIniFile::Section* TMemIniFile::findSection(const QString& name) const {
    for (const auto& s : sections_)
        if (strcore::compare(s->name, name, caseSensitive_) == 0) return s.get();
    return nullptr;
}

TMemIniFile::Section& TMemIniFile::addSection(const QString& name) {
    auto s = std::make_unique<Section>();
    s->name = name;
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
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == 'x' || text[1] == 'X'))
        text = QLatin1Char('$') + text.mid(2);
    std::int32_t v = 0;
    return parseInteger(text, &v) ? v : def;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

int TMemIniFile::ReadBinaryStream(const QString& section, const QString& ident,
                                  TStream* value) const {
    const QString text = ReadString(section, ident, QString());
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexValue(text[i].unicode()), lo = hexValue(text[i + 1].unicode());
        if (hi < 0 || lo < 0) break;
        bytes.append(static_cast<char>(hi * 16 + lo));
    }
    if (!bytes.isEmpty()) value->WriteBuffer(bytes.constData(), bytes.size());
    return static_cast<int>(bytes.size());
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    Section* s = findSection(section);
    if (!s) s = &addSection(section);
    const QString line = ident + QLatin1Char('=') + value;
    const int i = s->lines.IndexOfName(ident);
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
    try {
        strings->Clear();
        if (const Section* s = findSection(section))
            for (int i = 0; i < s->lines.GetCount(); ++i)
                strings->Add(s->lines.Names(i));
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

void TMemIniFile::ReadSections(TWideStrings* strings) const {
    strings->BeginUpdate();
    try {
        strings->Clear();
        for (const auto& s : sections_)
            strings->Add(s->name);
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const QString& section, TWideStrings* strings) const {
    strings->BeginUpdate();
    try {
        strings->Clear();
        if (const Section* s = findSection(section)) strings->AddStrings(&s->lines);
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

void TMemIniFile::EraseSection(const QString& section) {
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
    if (reload) load();
}

void TMemIniFile::SetCaseSensitive(bool cs) {
    if (cs == caseSensitive_) return;
    caseSensitive_ = cs;
    for (auto& s : sections_)
        s->lines.SetCaseSensitive(cs);
}

void TMemIniFile::GetStrings(TWideStrings* list) const {
    list->BeginUpdate();
    try {
        for (const auto& s : sections_) {
            list->Add(QLatin1Char('[') + s->name + QLatin1Char(']'));
            list->AddStrings(&s->lines);
            list->Add(QString());
        }
    } catch (...) {
        list->EndUpdate();
        throw;
    }
    list->EndUpdate();
}

void TMemIniFile::SetStrings(const TWideStrings* list) {
    Clear();
    Section* current = nullptr;
    for (int i = 0; i < list->GetCount(); ++i) {
        const QString line = trimmed(list->Get(i));
        if (line.isEmpty() || line[0] == QLatin1Char(';')) continue;
        if (line[0] == QLatin1Char('[') && line.back() == QLatin1Char(']') && line.size() >= 2) {
            current = &addSection(trimmed(line.mid(1, line.size() - 2)));
            continue;
        }
        if (!current) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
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
