#pragma once
// TBufferedAnsiString and TBufferedWideString: string builders that collect
// characters and strings and hand out the joined value. Two small classes in
// one file: they differ only in the character width.

#include "platform/rtl/object.h"

#include <QString>
#include <string>

namespace rtl {

class TBufferedAnsiString : public TObject {
    KS_RTL_CLASS(TBufferedAnsiString, "TBufferedAnsiString", TObject)
public:
    void Clear() { value_.clear(); }
    void AddChar(char c) { value_.push_back(c); }
    void AddString(const std::string& s) { value_ += s; }
    const std::string& Value() const noexcept { return value_; }

private:
    std::string value_;
};

class TBufferedWideString : public TObject {
    KS_RTL_CLASS(TBufferedWideString, "TBufferedWideString", TObject)
public:
    void Clear() { value_.clear(); }
    void AddChar(char16_t c) { value_.append(QChar(c)); }
    void AddString(const QString& s) { value_ += s; }
    const QString& Value() const noexcept { return value_; }

private:
    QString value_;
};

} // namespace rtl
