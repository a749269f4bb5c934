/*
 * Builds a dialog in which the user picks an uploader from a TUploaderList, with an HTML pane
 * below a splitter that describes the current choice. Each change in the list calls UpdateInfo. It
 * shows a prompt when nothing is selected, another for a group, and otherwise the info template
 * filled with that plugin's information. The pane's height is read from the Positions settings
 * when the dialog is built and written back when it is destroyed.
 */
#include "host/dlgselectuploader.h"

#include "codelib/settings.h"
#include "host/appservices.h"
#include "host/resourcelibrary.h"
#include "host/uploaderlist.h"
#include "platform/html/htmlviewer.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/splitter.h"

namespace host {

namespace {
const QString kPositions = QStringLiteral("Positions");
const QString kInfoHeight = QStringLiteral("SelectUploader.InfoHeight");
} // namespace

const QString TDlgSelectUploader::NoSelectionText =
    QStringLiteral("<b>Пожалуйста, выберите подходящий хостинг из списка выше</b><br><br>В этом "
                   "окне отобразится подробная информация о хостинге");
const QString TDlgSelectUploader::GroupSelectedText =
    QStringLiteral("<b>Сейчас выбрана группа, содержащая список хостингов</b><br><br>Для "
                   "перехода дальше Вам следует выбрать отдельный хостинг");

TDlgSelectUploader::TDlgSelectUploader(bool Embedded, const TUploadManager* manager,
                                       vcl::TCustomImageList* programImages,
                                       const QString& infoTemplate)
    : TBasicDialog(Embedded), template_(infoTemplate) {
    using namespace vcl;
    // An empty template falls back to the UPLOADERINFO HTML resource.
    if (template_.isEmpty()) template_ = LoadResourceHTML(QStringLiteral("UPLOADERINFO"));
    // Only a dialog that is not embedded gets the 450 by 300 client size.
    if (!Embedded) {
        SetClientWidth(450);
        SetClientHeight(300);
    }
    SetDialogTitle(QStringLiteral("Выберите хостинг, на который будут закачаны файлы"));

    info_ = new html::THTMLViewer(this);
    info_->SetParent(this);
    info_->SetAlign(TAlign::alBottom);
    info_->SetAlignWithMargins(true);
    info_->Margins()->SetBounds(0, 5, 0, 0);
    SetupHTMLViewer(info_);
    info_->SetNoSelect(true);
    // The stored height, or 150 when none is stored.
    info_->SetHeight(codelib::XMLReadInt(kPositions, kInfoHeight, 150));

    splitter_ = new TSplitter(this);
    splitter_->SetParent(this);
    splitter_->SetAlign(TAlign::alBottom);
    splitter_->SetHeight(5);
    splitter_->SetResizeStyle(TResizeStyle::rsUpdate);
    // Above the pane: placed after it, then moved up to it.
    splitter_->SetTop(info_->Top() - 5);

    list_ = new TUploaderList(this, manager, programImages);
    list_->SetParent(this);
    list_->SetAlign(TAlign::alClient);
    list_->OnChange = vtree::TVTNodeEvent(
        [this](vtree::TBaseVirtualTree*, vtree::PVirtualNode) { UpdateInfo(); });
    // Fills the pane once, before any selection change.
    UpdateInfo();
}

TDlgSelectUploader::~TDlgSelectUploader() {
    codelib::XMLWriteInt(kPositions, kInfoHeight, info_->Height());
}

void TDlgSelectUploader::UpdateInfo() {
    vtree::PVirtualNode node = list_->GetFirstSelected();
    if (!node) {
        info_->LoadFromString(NoSelectionText);
        return;
    }
    const TUploaderNode* r = list_->Record(node);
    if (r->IsGroup) {
        info_->LoadFromString(GroupSelectedText);
        return;
    }
    // PluginIndex selects the uploader's information from the list's manager, and FillUploaderInfo
    // puts it into the template.
    info_->LoadFromString(
        FillUploaderInfo(template_, list_->Manager().GetPluginInfo(r->PluginIndex)));
}

} // namespace host
