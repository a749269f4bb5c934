/*
 * Publishes the uploader choice dialog to scripts with three members: its splitter, the uploader
 * list it owns, and its info viewer. Scripts create it through TBasicDialog's Create. One class
 * table serves both declaration and binding.
 */
#include "scriptapi/program/psimport_dlgselectuploader.h"

#include "host/dlgselectuploader.h"
#include "host/uploaderlist.h"
#include "platform/html/htmlviewer.h"
#include "platform/vcl/splitter.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualmembers.h"
#include "scriptapi/program/dlgcomponents_p.h"
#include "scriptapi/program/programimages_p.h"

namespace scriptapi {

namespace {

using host::TDlgSelectUploader;
using pascal::NativeCall;

// Over the program's upload plug-ins and its pictures, as the wizard makes it.
rtl::TObject* makeDialog(NativeCall& c) {
    // Only the Boolean comes from the script. The second constructor argument is null, and the
    // third is the program's shared picture list from programImages.
    return new TDlgSelectUploader(c.boolArg(1), nullptr, programImages());
}

const MemberDecl kMembers[] = {
    KS_DLG_COMPONENT(TDlgSelectUploader, "Splitter", "TSplitter", &TDlgSelectUploader::Splitter),
    property("UploaderList", "TUploaderList", 1,
             &dialogs::ownedRead<TDlgSelectUploader, &TDlgSelectUploader::List>, nullptr),
    // THTMLViewer is declared by a later plug-in: the compiler drops it.
    KS_DLG_COMPONENT(TDlgSelectUploader, "Info", "THTMLViewer", &TDlgSelectUploader::Info),
};

const FactoryDecl kFactories[] = {{"TBasicDialog.Create", makeDialog}};
const ClassTable kClass = {"TDlgSelectUploader",
                           "TBasicDialog",
                           &TDlgSelectUploader::staticClassInfo,
                           kMembers,
                           nullptr,
                           kFactories};

} // namespace

void TPSImport_DlgSelectUploader::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_DlgSelectUploader::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
