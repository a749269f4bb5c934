#pragma once
// Resources.dll: the program's pictures, image strips and HTML templates, in
// one file beside the program (a Qt binary resource file with the entries
// /PNG/NAME, /IMAGELIST/NAME and /HTML/NAME). Each loader opens the file for
// its one call and closes it again, so a replaced file is seen at once and
// nothing stays mapped. A missing or unreadable file leaves pictures, lists
// and templates empty, without a message.

#include "platform/rtl/streamresource.h"

#include <QString>
#include <memory>
#include <optional>

namespace codelib {
class TFIBitmap;
}
namespace vcl {
class TCustomImageList;
}

namespace host {

// The file of the program's resource library: Resources.dll in the program
// folder.
QString ResourceLibraryFile();

// One open resource library; resource names ignore letter case, as the
// platform's do.
class ResourceLibrary final : public rtl::IResourceProvider {
public:
    explicit ResourceLibrary(const QString& file = ResourceLibraryFile());
    ~ResourceLibrary() override;
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    bool IsOpen() const { return !root_.isEmpty(); }
    std::optional<QByteArray> findResource(const QString& name, const QString& type) override;

private:
    QString file_;
    QString root_; // where the file is mapped while open; empty when closed
};

// A new bitmap with the PNG picture of that name; empty when the library
// cannot be opened. A missing picture raises EResNotFound.
std::unique_ptr<codelib::TFIBitmap> LoadResourcePNG(const QString& name,
                                                    const QString& file = ResourceLibraryFile());
// The HTML template of that name, decoded from UTF-8; empty when the library
// cannot be opened or has no such template.
QString LoadResourceHTML(const QString& name, const QString& file = ResourceLibraryFile());
// A new image list of size × size images cut from the strip of that name
// (frames side by side, each the strip's whole height, alpha kept); empty
// when the library cannot be opened or has no such strip.
std::unique_ptr<vcl::TCustomImageList>
LoadResourceImageList(const QString& name, int size, const QString& file = ResourceLibraryFile());

} // namespace host
