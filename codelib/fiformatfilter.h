#pragma once
// The image formats the library reads, one entry per extension, sorted by
// extension, and the open-dialog filter built from them. FreeImage's 8-bit
// texts are taken as cp1251, the program's 8-bit code page.

#include <QString>
#include <string>
#include <vector>

namespace codelib {

struct TFormatInfo {
    QString Extension;   // with its leading dot: ".png"
    QString Description; // FreeImage's description of the format
};
using TFormatArray = std::vector<TFormatInfo>;

// One format's comma-separated extension list (without dots) and its
// description, as FreeImage gives them.
struct TFormatSource {
    std::string ExtensionList;
    std::string Description;
};

// The entries of these formats: one per extension ("." + each token of the
// list, tokens not trimmed), sorted by extension without regard to the case
// of A to Z; equal extensions keep the formats' order.
TFormatArray BuildFormatList(const std::vector<TFormatSource>& Formats);

// BuildFormatList of every format FreeImage can read (formats sharing an
// extension give one entry each), sorted by extension without regard to the
// case of A to Z; equal extensions keep the formats' order.
void GetFormatList(TFormatArray& Formats);

// "AllCaption|*.bmp;*.jpg|BMP - description|*.bmp|JPG - description|*.jpg";
// AllCaption alone when there are no formats.
QString GetFormatFilter(const QString& AllCaption);
QString GetFormatFilter(const QString& AllCaption, const TFormatArray& Formats);

} // namespace codelib
