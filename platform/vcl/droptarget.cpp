#include "platform/vcl/droptarget.h"

#include "platform/vcl/wincontrol.h"
#include "platform/win/dropdata.h"

#include <algorithm>
#include <memory>

namespace vcl {

void OleDrop::SetAcceptOLEDrop(bool v) {
    if (v == accept_) return;
    accept_ = v;
    // The window is made again and registers (or not) as a drop target.
    if (control_.widgetExists()) control_.RecreateWidget();
}

bool OleDrop::DragEnter(const QMimeData* data) {
    if (!accept_) return false;
    std::vector<std::uint16_t> formats;
    if (!win::GetDataFormats(data, formats)) return false;
    const win::DropFormats& names = win::registerDropFormats();
    const auto offered = [&](std::initializer_list<std::uint16_t> any) {
        return std::any_of(any.begin(), any.end(), [&](std::uint16_t f) {
            return std::find(formats.begin(), formats.end(), f) != formats.end();
        });
    };
    if (onDropFiles_ &&
        offered({names.shellIdList, win::CF_HDROP, names.fileNameW, names.fileName}))
        return true;
    return onDropText_ && offered({win::CF_UNICODETEXT, win::CF_TEXT, win::CF_OEMTEXT, names.url});
}

bool OleDrop::Drop(const QMimeData* data) {
    if (!accept_) return false;
    if (onDropFiles_) {
        // The list is the control's only for the call; a handler that keeps
        // it holds a freed object.
        auto files = std::make_unique<rtl::TWideStringList>();
        if (win::GetDroppedFiles(data, *files)) {
            const TDropFilesEvent handler = onDropFiles_;
            handler(&control_, files.get());
            return true;
        }
    }
    QString text;
    if (onDropText_ && win::GetDroppedText(data, text)) {
        const TDropTextEvent handler = onDropText_;
        handler(&control_, text);
        return true;
    }
    return false;
}

} // namespace vcl
