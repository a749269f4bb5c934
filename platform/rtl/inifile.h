#pragma once
// TMemIniFile: an ini file held in memory. Creating it reads the file (when
// it exists) into sections of name=value lines; every read and write works
// on that copy, and only UpdateFile writes it back (UTF-16 LE with a
// byte-order mark, replacing the file durably). Scripts see it as TIniFile;
// it runs as the platform's "TTntMemIniFile".
//
// Reading the file: lines are trimmed; blank lines and lines starting with
// ";" are dropped; "[name]" starts a section (the name trimmed); in a
// section, "name = value" is kept as "name=value" (both trimmed) and a line
// without "=" as it is; lines before the first section are dropped. Section
// and value names compare without regard to case unless CaseSensitive; when
// a section or a name occurs twice, the first one answers.

#include "platform/rtl/object.h"

#include <QString>
#include <memory>
#include <vector>

namespace rtl {

class TStream;
class TWideStrings;
class TWideStringList;

class TMemIniFile : public TObject {
    KS_RTL_CLASS(TMemIniFile, "TTntMemIniFile", TObject)
public:
    // A missing file (or an empty name) gives an empty copy; an existing file
    // that cannot be read raises EFOpenError.
    explicit TMemIniFile(const QString& fileName);
    ~TMemIniFile() override;

    // True when the section is present (even without lines).
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    // Decimal, "$" hexadecimal, or "0x"/"0X" followed by hexadecimal digits;
    // anything else (and a value out of the 32-bit range) gives def.
    std::int32_t ReadInteger(const QString& section, const QString& ident, std::int32_t def) const;
    // ReadInteger with def as 0 or 1; true for anything but 0.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    // The platform's number syntax with the default format settings; def for
    // an empty or unconvertible text.
    double ReadFloat(const QString& section, const QString& ident, double def) const;
    // StrToDate, StrToDateTime, StrToTime with the default settings; def for
    // an empty or unconvertible text.
    double ReadDate(const QString& section, const QString& ident, double def) const;
    double ReadDateTime(const QString& section, const QString& ident, double def) const;
    double ReadTime(const QString& section, const QString& ident, double def) const;
    // Decodes the value's hexadecimal digits, two per byte, up to the first
    // pair that is not one, and writes the bytes at value's position. Returns
    // the number of bytes (0 for an absent or empty value).
    int ReadBinaryStream(const QString& section, const QString& ident, TStream* value) const;

    // Adds the section and the name when absent.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, std::int32_t value);
    // "1" or "0".
    void WriteBool(const QString& section, const QString& ident, bool value);
    // FloatToStr, DateToStr, DateTimeToStr, TimeToStr with the default settings.
    void WriteFloat(const QString& section, const QString& ident, double value);
    void WriteDate(const QString& section, const QString& ident, double value);
    void WriteDateTime(const QString& section, const QString& ident, double value);
    void WriteTime(const QString& section, const QString& ident, double value);
    // The stream's bytes from its position to its end, as upper-case hexadecimal.
    void WriteBinaryStream(const QString& section, const QString& ident, TStream* value);

    // The names of the section's lines; the section names; the lines themselves.
    void ReadSection(const QString& section, TWideStrings* strings) const;
    void ReadSections(TWideStrings* strings) const;
    void ReadSectionValues(const QString& section, TWideStrings* strings) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

    void Clear();
    // Another file name; with reload, that file's content replaces the copy
    // (a missing file gives an empty one).
    void Rename(const QString& fileName, bool reload);
    const QString& FileName() const noexcept { return fileName_; }
    bool CaseSensitive() const noexcept { return caseSensitive_; }
    void SetCaseSensitive(bool cs);

    // The whole copy as lines ("[section]", its lines, a blank line each).
    void GetStrings(TWideStrings* list) const;
    // Replaces the copy by the sections and lines of list (parsed as a file is).
    void SetStrings(const TWideStrings* list);
    // Writes the copy to FileName; raises EFCreateError when that fails.
    void UpdateFile() const;

private:
    struct Section;
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name) {
        return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->findSection(name));
    }
    Section& addSection(const QString& name);
    void load();

    QString fileName_;
    bool caseSensitive_ = false;
    std::vector<std::unique_ptr<Section>> sections_;
};

} // namespace rtl
