#pragma once
// TFIInformer: what the FreeImage library can do — its version, its formats
// and their names, extensions, descriptions and capabilities, format
// detection by content and by extension, and plug-in control. It holds no
// state; the one instance of the process is reached through Informer().
// 8-bit texts (format names, MIME types, descriptions) are passed through as
// FreeImage gives and takes them; file names are UTF-16 and reach
// FreeImage's narrow functions as UTF-8 (its wide-character functions do
// nothing outside Windows).

#include "codelib/fiobject.h"

#include <QString>
#include <string>

namespace rtl {
class TStream;
}

namespace codelib {

class TFIMemoryIO;

class TFIInformer : public TFIObject {
    KS_RTL_CLASS(TFIInformer, "TFIInformer", TFIObject)
public:
    std::string GetFreeImageVersion() const;
    std::string GetCopyrightMessage() const;
    int GetFIFCount() const;
    FIFormat GetFIFFromFormat(const std::string& Format) const;
    FIFormat GetFIFFromMime(const std::string& Mime) const;
    std::string GetFormatFromFIF(FIFormat FIF) const;
    // Comma-separated extensions without dots.
    std::string GetFIFExensionList(FIFormat FIF) const;
    std::string GetFIFDescription(FIFormat FIF) const;
    std::string GetFIFRegExpr(FIFormat FIF) const;

    // Detection by content.
    FIFormat GetFileTypeFromFile(const QString& FileName) const;
    FIFormat GetFileTypeFromHandle(FreeImageIO* IO, FIHandle Handle, int Size = 0) const;
    // At the stream's position; the position is kept.
    FIFormat GetFileTypeFromMemory(TFIMemoryIO* MemIO) const;
    // The whole stream from its start (the position ends after the last byte).
    FIFormat GetFileTypeFromStream(rtl::TStream* Stream) const;
    // Detection by extension.
    FIFormat GetFIFFromFileName(const QString& FileName) const;

    bool SupportsReading(FIFormat FIF) const;
    bool SupportsWriting(FIFormat FIF) const;
    bool SupportsICCProfiles(FIFormat FIF) const;
    bool SupportsExportType(FIFormat FIF, FIImageType ImageType) const;
    bool SupportsExportBPP(FIFormat FIF, int BitsPerPixel) const;

    // Empty texts let the plug-in name itself. An external plug-in is a
    // shared library exporting FreeImage's plug-in routine "Init"; it stays
    // loaded once registered.
    FIFormat RegisterLocalPlugin(FIInitProc InitProc, const std::string& Format = {},
                                 const std::string& Description = {},
                                 const std::string& Extension = {},
                                 const std::string& RegExpr = {});
    FIFormat RegisterExternalPlugin(const QString& Path, const std::string& Format = {},
                                    const std::string& Description = {},
                                    const std::string& Extension = {},
                                    const std::string& RegExpr = {});

    // True only when FreeImage says 1 (0, and -1 for a format without a
    // plug-in, read false).
    bool PluginEnabled(FIFormat FIF) const;
    void SetPluginEnabled(FIFormat FIF, bool Value);
};

// The process-wide information object, created on first use (from any
// thread) and freed at program end; program-owned, so a script cannot free it.
TFIInformer* Informer();

} // namespace codelib
