/*
 * Lists the image formats FreeImage can read and turns them into an open-dialog filter.
 * GetFormatList collects each readable format's extension list and description, BuildFormatList
 * splits them into one sorted entry per extension, and GetFormatFilter joins those entries into
 * the "caption|patterns|pairs" text.
 */
#include "codelib/fiformatfilter.h"

#include "codelib/fimessages.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/textcase.h"

#include "codelib/fiapi.h"

#include <algorithm>
#include <string>

namespace codelib {

TFormatArray BuildFormatList(const std::vector<TFormatSource>& Formats) {
    TFormatArray list;
    for (const TFormatSource& f : Formats) {
        const QString description = rtl::fromAnsi(f.Description);
        std::string rest = f.ExtensionList;
        // Splits on commas: "jpg,jpeg" gives ".jpg" then ".jpeg"; the last token has no comma, so
        // substr takes the rest and the loop ends on the emptied string.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            list.push_back({QLatin1Char('.') + rtl::fromAnsi(rest.substr(0, comma)), description});
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
    }
    // A stable sort keeps formats that share an extension in FreeImage's order.
    std::stable_sort(list.begin(), list.end(), [](const TFormatInfo& a, const TFormatInfo& b) {
        return rtl::compareNames(a.Extension, b.Extension) < 0;
    });
    return list;
}

void GetFormatList(TFormatArray& Formats) {
    FIInitialise();
    std::vector<TFormatSource> sources;
    const int count = FreeImage_GetFIFCount();
    // Format ids are taken as 0 to count - 1.
    for (int i = 0; i < count; ++i) {
        const auto fif = static_cast<FREE_IMAGE_FORMAT>(i);
        // Debian's FreeImage lists formats it cannot read (G3): an open
        // dialog must not offer them.
        if (!FreeImage_FIFSupportsReading(fif)) continue;
        const char* list = FreeImage_GetFIFExtensionList(fif);
        const char* description = FreeImage_GetFIFDescription(fif);
        sources.push_back({list ? list : "", description ? description : ""});
    }
    Formats = BuildFormatList(sources);
}

QString GetFormatFilter(const QString& AllCaption) {
    TFormatArray formats;
    GetFormatList(formats);
    return GetFormatFilter(AllCaption, formats);
}

QString GetFormatFilter(const QString& AllCaption, const TFormatArray& Formats) {
    if (Formats.empty()) return AllCaption;
    QString text = AllCaption + QLatin1Char('|');
    for (const TFormatInfo& f : Formats)
        text += QLatin1Char('*') + f.Extension + QLatin1Char(';');
    // The last ";" after the patterns becomes the "|" that separates them from the per-format
    // pairs.
    text[text.size() - 1] = QLatin1Char('|');
    // Each pair reads "BMP - description|*.bmp|": mid(1) drops the dot before upper-casing, and
    // chop then removes the final "|".
    for (const TFormatInfo& f : Formats)
        text += f.Extension.mid(1).toUpper() + QStringLiteral(" - ") + f.Description +
                QStringLiteral("|*") + f.Extension + QLatin1Char('|');
    text.chop(1);
    return text;
}

} // namespace codelib
