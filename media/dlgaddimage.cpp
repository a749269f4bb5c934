/*
 * Lets the user pick an image either by a path on disk (typed, browsed for or dropped onto the
 * edit) or from a list of standard image names shown as radio-button rows. Every way of choosing
 * ends in previewFile, which keeps the name in imageFileName_ only for a file that exists and
 * shows it in the preview, and otherwise clears the preview and brings back the placeholder
 * caption. The preview panel's width is read from the settings when the dialog is built and
 * written back when it is destroyed.
 */
#include "media/dlgaddimage.h"

#include "codelib/dialoghistory.h"
#include "codelib/fiformatfilter.h"
#include "codelib/fileroutines.h"
#include "codelib/pathnames.h"
#include "codelib/settings.h"
#include "codelib/shellroutines.h"
#include "codelib/systemimages.h"
#include "media/imageex.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/editex.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/splitter.h"
#include "platform/vtree/virtualstringtree.h"
#include "platform/win/shellinfo.h"

#include <algorithm>

namespace media {

namespace {
// Settings section and key under which the preview panel's width is kept between runs.
const QString kPositions = QStringLiteral("Positions");
const QString kPreviewWidth = QStringLiteral("DlgAddImage.PreviewWidth");
// Caption the preview panel shows while no existing file is previewed; previewFile clears it and
// sets it back.
const QString kPreviewCaption = QStringLiteral("Предпросмотр изображения");
} // namespace

TDlgAddImage::TDlgAddImage(bool Embedded) : host::TBasicDialog(Embedded) {
    using namespace vcl;
    using namespace vtree;
    SetClientWidth(500);
    SetClientHeight(300);
    SetDialogTitle(QStringLiteral("Выберите изображение"));

    panelPreview_ = new TPanel(this);
    panelPreview_->SetParent(this);
    panelPreview_->SetBevelOuter(TBevelCut::bvNone);
    panelPreview_->SetCaption(kPreviewCaption);
    panelPreview_->Padding()->SetLeft(5);
    // Falls back to DefaultPreviewWidth when the settings hold no width yet.
    panelPreview_->SetWidth(codelib::XMLReadInt(kPositions, kPreviewWidth, DefaultPreviewWidth));
    panelPreview_->SetAlign(TAlign::alRight);

    splitter_ = new TSplitter(this);
    splitter_->SetParent(this);
    splitter_->SetWidth(4);
    // Placed 4 pixels left of the preview panel before it is right-aligned, so it docks on the
    // preview's left edge and resizes it.
    splitter_->SetLeft(panelPreview_->Left() - 4);
    splitter_->SetAlign(TAlign::alRight);
    splitter_->SetResizeStyle(TResizeStyle::rsUpdate);

    panelLeft_ = new TPanel(this);
    panelLeft_->SetParent(this);
    panelLeft_->SetBevelOuter(TBevelCut::bvNone);
    panelLeft_->SetCaption(QString());
    panelLeft_->SetAlign(TAlign::alClient);

    useCustomImage_ = new TRadioButton(this);
    useCustomImage_->SetParent(panelLeft_);
    useCustomImage_->SetCaption(QStringLiteral("Загрузить с диска"));
    // Tops of 0, 21 and 42 stack the first radio button, the path panel and the second radio
    // button in that order once all three are top-aligned.
    useCustomImage_->SetBounds(0, 0, 200, 21);
    useCustomImage_->SetAlign(TAlign::alTop);
    // The disk path is the starting choice.
    useCustomImage_->SetChecked(true);
    useCustomImage_->SetOnClick(
        rtl::TNotifyEvent([this](rtl::TObject* s) { UseCustomImageClick(s); }));

    panelCustomPath_ = new TPanel(this);
    panelCustomPath_->SetParent(panelLeft_);
    panelCustomPath_->SetBevelOuter(TBevelCut::bvNone);
    panelCustomPath_->SetCaption(QString());
    panelCustomPath_->SetBounds(0, 21, 200, 21);
    // The 15-pixel left margin indents the path row under its radio button.
    panelCustomPath_->Margins()->SetBounds(15, 0, 0, 0);
    panelCustomPath_->SetAlignWithMargins(true);
    panelCustomPath_->SetAlign(TAlign::alTop);

    browseCustomPath_ = new TButton(this);
    browseCustomPath_->SetParent(panelCustomPath_);
    browseCustomPath_->SetCaption(QStringLiteral("..."));
    browseCustomPath_->SetBounds(panelCustomPath_->Width() - 21, 0, 21, 21);
    browseCustomPath_->SetAlign(TAlign::alRight);
    browseCustomPath_->SetOnClick(
        rtl::TNotifyEvent([this](rtl::TObject* s) { BrowseCustomPathClick(s); }));

    useStdImage_ = new TRadioButton(this);
    useStdImage_->SetParent(panelLeft_);
    useStdImage_->SetCaption(QStringLiteral("Выбрать из списка"));
    useStdImage_->SetBounds(0, 42, 200, 21);
    useStdImage_->SetAlign(TAlign::alTop);
    useStdImage_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject* s) { UseStdImageClick(s); }));

    stdImages_ = new TVirtualStringTree(this);
    stdImages_->SetParent(panelLeft_);
    stdImages_->SetAlign(TAlign::alClient);
    // Each row's data is the image's file name; StdImagesGetText shows it and StdImagesFreeNode
    // empties it when the row goes.
    stdImages_->SetNodeDataType<QString>();
    stdImages_->SetDefaultNodeHeight(20);
    stdImages_->SetIndent(0);
    stdImages_->Header()->SetOptions(
        stdImages_->Header()->Options().exclude(TVTHeaderOption::hoVisible));
    // Check support is what lets each row show the radio-button check set in SetStdImages.
    stdImages_->SetMiscOptions(stdImages_->MiscOptions()
                                   .include(TVTMiscOption::toReportMode)
                                   .include(TVTMiscOption::toCheckSupport));
    stdImages_->SetPaintOptions(
        stdImages_->PaintOptions().include(TVTPaintOption::toHideFocusRect));
    stdImages_->SetSelectionOptions(
        stdImages_->SelectionOptions().include(TVTSelectionOption::toFullRowSelect));
    // The tree draws icons from the system image list, so the indices from GetShellFileIcon fit
    // it.
    stdImages_->SetImages(codelib::SystemImages());
    stdImages_->OnChange =
        TVTNodeEvent([this](TBaseVirtualTree* s, PVirtualNode n) { StdImagesChange(s, n); });
    stdImages_->OnFreeNode =
        TVTNodeEvent([this](TBaseVirtualTree* s, PVirtualNode n) { StdImagesFreeNode(s, n); });
    stdImages_->OnGetImageIndex =
        TVTGetImageEvent([this](TBaseVirtualTree* s, PVirtualNode n, TVTImageKind k, TColumnIndex c,
                                bool& g, int& i) { StdImagesGetImageIndex(s, n, k, c, g, i); });
    stdImages_->OnGetText =
        TVSTGetTextEvent([this](TBaseVirtualTree* s, PVirtualNode n, TColumnIndex c, TVSTTextType t,
                                QString& text) { StdImagesGetText(s, n, c, t, text); });

    preview_ = new TImageEx(this);
    preview_->SetParent(panelPreview_);
    preview_->SetAlign(TAlign::alClient);
    preview_->SetClickable(true);
    preview_->SetDrawFrame(true);

    // The path edit is made once, with the dialog, and stays when the window
    // is made again (a wizard page moved to another parent keeps its text).
    customPath_ = new TEditEx(this);
    customPath_->SetParent(panelCustomPath_);
    customPath_->SetAlign(TAlign::alClient);
    customPath_->SetAcceptOLEDrop(true);
    customPath_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject* s) { CustomPathChange(s); }));
    customPath_->SetOnDropFiles(TDropFilesEvent(
        [this](rtl::TObject* s, rtl::TWideStringList* files) { PathDropFiles(s, files); }));
}

TDlgAddImage::~TDlgAddImage() {
    // Saves the current preview width, including any change made with the splitter.
    codelib::XMLWriteInt(kPositions, kPreviewWidth, panelPreview_->Width());
}

void TDlgAddImage::SetStdImages(const rtl::TWideStrings* Images) {
    // Rows are appended to any already there; a nil list adds none.
    stdImages_->BeginUpdate();
    try {
        for (int i = 0; Images && i < Images->Count(); ++i) {
            vtree::PVirtualNode node = stdImages_->AddChild({});
            *stdImages_->GetNodeData<QString>(node) = Images->Get(i);
            stdImages_->SetCheckType(node, vtree::TCheckType::ctRadioButton);
            stdImages_->SetCheckStateQuiet(node, vtree::TCheckState::csUncheckedNormal);
        }
    } catch (...) {
        // Ends the update before rethrowing so the tree is not left in update mode after a failed
        // insert.
        stdImages_->EndUpdate();
        throw;
    }
    stdImages_->EndUpdate();
}

void TDlgAddImage::ClearStdImages() {
    stdImages_->Clear();
}

QString TDlgAddImage::ImageFileName() const {
    // Checks again, so a file deleted after it was previewed yields an empty name.
    return codelib::FileExists(imageFileName_) ? imageFileName_ : QString();
}

// An empty name is handled by the same branch as a missing file.
void TDlgAddImage::previewFile(const QString& fileName) {
    if (!fileName.isEmpty() && codelib::FileExists(fileName)) {
        imageFileName_ = fileName;
        panelPreview_->SetCaption(QString());
        preview_->LoadFromFile(fileName);
    } else {
        imageFileName_.clear();
        preview_->Clear();
        panelPreview_->SetCaption(kPreviewCaption);
    }
}

void TDlgAddImage::CustomPathChange(rtl::TObject*) {
    // Typing a path switches the choice to the disk option.
    useCustomImage_->SetChecked(true);
    previewFile(customPath_->Text());
}

void TDlgAddImage::UseCustomImageClick(rtl::TObject*) {
    previewFile(customPath_->Text());
}

void TDlgAddImage::UseStdImageClick(rtl::TObject*) {
    // With no row selected the preview is cleared rather than kept from before.
    const vtree::PVirtualNode node = stdImages_->GetFirstSelected();
    previewFile(node ? *stdImages_->GetNodeData<QString>(node) : QString());
}

void TDlgAddImage::StdImagesChange(vtree::TBaseVirtualTree*, vtree::PVirtualNode) {
    const vtree::PVirtualNode node = stdImages_->GetFirstSelected();
    // A change that leaves nothing selected keeps the current choice and preview.
    if (!node) return;
    useStdImage_->SetChecked(true);
    previewFile(*stdImages_->GetNodeData<QString>(node));
}

void TDlgAddImage::StdImagesFreeNode(vtree::TBaseVirtualTree*, vtree::PVirtualNode Node) {
    // Empties the string so its text is released along with the row.
    if (QString* name = stdImages_->GetNodeData<QString>(Node)) *name = QString();
}

void TDlgAddImage::StdImagesGetImageIndex(vtree::TBaseVirtualTree*, vtree::PVirtualNode Node,
                                          vtree::TVTImageKind Kind, vtree::TColumnIndex, bool&,
                                          int& ImageIndex) {
    // Only the normal and selected icons are given; other kinds keep the index the tree passed in.
    if (Kind != vtree::TVTImageKind::ikNormal && Kind != vtree::TVTImageKind::ikSelected) return;
    const QString* name = stdImages_->GetNodeData<QString>(Node);
    if (!name) return;
    // By extension alone: a made-up name of that type is looked up, the disk
    // is not touched.
    ImageIndex = codelib::GetShellFileIcon(QStringLiteral("a") + codelib::ExtractFileExt(*name),
                                           win::SHGFI_SYSICONINDEX | win::SHGFI_SMALLICON |
                                               win::SHGFI_USEFILEATTRIBUTES);
}

void TDlgAddImage::StdImagesGetText(vtree::TBaseVirtualTree*, vtree::PVirtualNode Node,
                                    vtree::TColumnIndex, vtree::TVSTTextType, QString& CellText) {
    if (const QString* name = stdImages_->GetNodeData<QString>(Node)) CellText = *name;
}

void TDlgAddImage::BrowseCustomPathClick(rtl::TObject*) {
    QString fileName;
    // Only a confirmed choice changes anything; cancelling keeps the current path and option.
    if (codelib::XMLGetOpenFileName(
            fileName,
            codelib::GetFormatFilter(QStringLiteral("Все поддерживаемые форматы изображений")),
            QStringLiteral("BrowseForImage"), QString(), -1)) {
        useCustomImage_->SetChecked(true);
        customPath_->SetText(fileName);
    }
}

// Extensions of every known image format, sorted with compareNames so PathDropFiles can
// binary-search them with the same ordering.
QStringList TDlgAddImage::ImageExtensions() {
    codelib::TFormatArray formats;
    codelib::GetFormatList(formats);
    QStringList exts;
    exts.reserve(static_cast<int>(formats.size()));
    for (const codelib::TFormatInfo& f : formats)
        exts << f.Extension;
    // The comparator used here must match the one in PathDropFiles, or lower_bound there can miss
    // extensions that are present.
    std::stable_sort(exts.begin(), exts.end(), [](const QString& a, const QString& b) {
        return rtl::compareNames(a, b) < 0;
    });
    return exts;
}

void TDlgAddImage::PathDropFiles(rtl::TObject*, rtl::TWideStringList* Files) {
    if (!Files) return;
    // The list is rebuilt on each drop.
    const QStringList exts = ImageExtensions();
    // The first dropped file whose extension is a known image format becomes the path and the rest
    // are ignored; if none matches, the edit keeps its text.
    for (int i = 0; i < Files->Count(); ++i) {
        const QString name = Files->Get(i);
        const QString ext = codelib::ExtractFileExt(name);
        // Files without an extension are skipped without a lookup.
        if (ext.isEmpty()) continue;
        const auto at =
            std::lower_bound(exts.begin(), exts.end(), ext, [](const QString& a, const QString& b) {
                return rtl::compareNames(a, b) < 0;
            });
        // lower_bound only gives the first entry not ordered before ext, so sameName confirms it
        // really is that extension; for example, an extension that sorts past the last entry
        // yields end and is skipped.
        if (at != exts.end() && rtl::sameName(*at, ext)) {
            customPath_->SetText(name);
            return;
        }
    }
}

} // namespace media
