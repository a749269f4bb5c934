#pragma once
// TDlgAddImage: the image choice dialog. The user takes a picture from disk
// (typed, browsed or dropped on the path edit) or from a list of standard
// images the script supplies, sees it in a preview and the script reads the
// chosen file name. The preview panel's width is kept in the settings of the
// running script's section ("Positions", "DlgAddImage.PreviewWidth").

#include "host/basicform.h"
#include "platform/vtree/virtualstringtree.h"

#include <QString>
#include <QStringList>

namespace rtl {
class TWideStrings;
class TWideStringList;
} // namespace rtl
namespace vcl {
class TButton;
class TEditEx;
class TPanel;
class TRadioButton;
class TSplitter;
} // namespace vcl

namespace media {

class TImageEx;

class TDlgAddImage : public host::TBasicDialog {
    KS_RTL_CLASS(TDlgAddImage, "TDlgAddImage", host::TBasicDialog)
public:
    static constexpr int DefaultPreviewWidth = 250;
    explicit TDlgAddImage(bool Embedded);
    ~TDlgAddImage() override;

    void SetStdImages(const rtl::TWideStrings* Images);
    void ClearStdImages();
    // The chosen file when it still exists, else empty.
    QString ImageFileName() const;

    // Handlers (public: the script's view of the dialog names them).
    void BrowseCustomPathClick(rtl::TObject* Sender);
    void CustomPathChange(rtl::TObject* Sender);
    void UseCustomImageClick(rtl::TObject* Sender);
    void UseStdImageClick(rtl::TObject* Sender);
    void StdImagesChange(vtree::TBaseVirtualTree* Sender, vtree::PVirtualNode Node);
    void StdImagesFreeNode(vtree::TBaseVirtualTree* Sender, vtree::PVirtualNode Node);
    void StdImagesGetImageIndex(vtree::TBaseVirtualTree* Sender, vtree::PVirtualNode Node,
                                vtree::TVTImageKind Kind, vtree::TColumnIndex Column, bool& Ghosted,
                                int& ImageIndex);
    void StdImagesGetText(vtree::TBaseVirtualTree* Sender, vtree::PVirtualNode Node,
                          vtree::TColumnIndex Column, vtree::TVSTTextType TextType,
                          QString& CellText);
    void PathDropFiles(rtl::TObject* Sender, rtl::TWideStringList* Files);

    // The extensions of every format the image library reads (".png"),
    // sorted without regard to case.
    static QStringList ImageExtensions();

    vcl::TPanel* PanelLeft() const noexcept { return panelLeft_; }
    vcl::TRadioButton* UseCustomImage() const noexcept { return useCustomImage_; }
    vcl::TPanel* PanelCustomPath() const noexcept { return panelCustomPath_; }
    vcl::TEditEx* CustomPath() const noexcept { return customPath_; }
    vcl::TButton* BrowseCustomPath() const noexcept { return browseCustomPath_; }
    vcl::TRadioButton* UseStdImage() const noexcept { return useStdImage_; }
    vtree::TVirtualStringTree* StdImages() const noexcept { return stdImages_; }
    vcl::TSplitter* Splitter() const noexcept { return splitter_; }
    vcl::TPanel* PanelPreview() const noexcept { return panelPreview_; }
    TImageEx* Preview() const noexcept { return preview_; }

private:
    void previewFile(const QString& fileName);

    vcl::TPanel* panelLeft_ = nullptr;
    vcl::TRadioButton* useCustomImage_ = nullptr;
    vcl::TPanel* panelCustomPath_ = nullptr;
    vcl::TButton* browseCustomPath_ = nullptr;
    vcl::TRadioButton* useStdImage_ = nullptr;
    vtree::TVirtualStringTree* stdImages_ = nullptr;
    vcl::TSplitter* splitter_ = nullptr;
    vcl::TPanel* panelPreview_ = nullptr;
    vcl::TEditEx* customPath_ = nullptr;
    TImageEx* preview_ = nullptr;
    QString imageFileName_;
};

} // namespace media
