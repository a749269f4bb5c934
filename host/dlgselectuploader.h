#pragma once
// TDlgSelectUploader: the ready-made hosting choice, a wizard page or a
// modal dialog (TBasicDialog): the uploader list above an HTML pane that
// describes the chosen plug-in from the template "UPLOADERINFO". The list
// starts empty (the creator calls RefreshList). The pane's height is kept
// under "Positions", "SelectUploader.InfoHeight" in the current settings
// section.

#include "host/basicform.h"

#include <QString>

namespace vcl {
class TCustomImageList;
class TSplitter;
} // namespace vcl
namespace html {
class THTMLViewer;
}

namespace host {

class TUploadManager;
class TUploaderList;

class TDlgSelectUploader : public TBasicDialog {
    KS_RTL_CLASS(TDlgSelectUploader, "TDlgSelectUploader", TBasicDialog)
public:
    // manager: nullptr for the program's; programImages: the data module's
    // list; infoTemplate: the pane's template (empty: "UPLOADERINFO" of
    // the resource library).
    explicit TDlgSelectUploader(bool Embedded, const TUploadManager* manager = nullptr,
                                vcl::TCustomImageList* programImages = nullptr,
                                const QString& infoTemplate = {});
    ~TDlgSelectUploader() override;

    TUploaderList* List() const noexcept { return list_; }
    html::THTMLViewer* Info() const noexcept { return info_; }
    vcl::TSplitter* Splitter() const noexcept { return splitter_; }
    // Shows what the list's selection is now.
    void UpdateInfo();

    static const QString NoSelectionText;
    static const QString GroupSelectedText;

private:
    TUploaderList* list_ = nullptr;
    html::THTMLViewer* info_ = nullptr;
    vcl::TSplitter* splitter_ = nullptr;
    QString template_;
};

} // namespace host
