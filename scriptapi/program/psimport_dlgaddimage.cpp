#include "scriptapi/program/psimport_dlgaddimage.h"

#include "media/dlgaddimage.h"
#include "media/imageex.h"
#include "platform/rtl/stringswide.h"
#include "platform/vcl/button.h"
#include "platform/vcl/editex.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/splitter.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualmembers.h"
#include "scriptapi/program/dlgcomponents_p.h"

namespace scriptapi {

namespace {

using media::TDlgAddImage;
using pascal::NativeCall;

rtl::TObject* makeDialog(NativeCall& c) {
    return new TDlgAddImage(c.boolArg(1));
}

// The dialog has no setter of its own: the name goes into the path field
// as if typed there, which picks the custom picture and previews it (an
// absent file clears the preview, and ImageFileName reads empty).
void TDlgAddImage_ImageFileName_Write(NativeCall& c) {
    TDlgAddImage& d = self<TDlgAddImage>(c);
    d.CustomPath()->SetText(wideArg(c, 1));
    d.CustomPathChange(&d);
}

#define KS_COMPONENT(Name, Type) KS_DLG_COMPONENT(TDlgAddImage, #Name, Type, &TDlgAddImage::Name)
#define KS_HANDLER(Name) KS_M("Procedure " #Name "( Sender : TObject)", &TDlgAddImage::Name)
// The tree's handlers name types no plug-in declares: dropped.
#define KS_TREE(Text) method(Text, nullptr)

const MemberDecl kMembers[] = {
    KS_COMPONENT(PanelLeft, "TPanel"),
    // The standard pictures' tree has no script class: dropped.
    property("StdImages", "TVirtualStringTree", 0, nullptr, nullptr),
    KS_COMPONENT(Splitter, "TSplitter"),
    KS_COMPONENT(UseCustomImage, "TRadioButton"),
    KS_COMPONENT(UseStdImage, "TRadioButton"),
    // Declared, served by no binding: a script that uses it fails to load.
    property("CustomPath", "TEdit", 0, nullptr, nullptr),
    KS_COMPONENT(BrowseCustomPath, "TButton"),
    KS_COMPONENT(PanelPreview, "TPanel"),
    property("Preview", "TImageEx", 1, &dialogs::ownedRead<TDlgAddImage, &TDlgAddImage::Preview>,
             nullptr),
    KS_TREE("Procedure StdImagesGetText( Sender : TBaseVirtualTree; Node : PVirtualNode; Column "
            ": TColumnIndex; TextType : TVSTTextType; var CellText : WideString)"),
    KS_TREE("Procedure StdImagesGetImageIndex( Sender : TBaseVirtualTree; Node : PVirtualNode; "
            "Kind : TVTImageKind; Column : TColumnIndex; var Ghosted : Boolean; var ImageIndex "
            ": Integer)"),
    KS_TREE("Procedure StdImagesFreeNode( Sender : TBaseVirtualTree; Node : PVirtualNode)"),
    KS_HANDLER(CustomPathChange),
    KS_HANDLER(BrowseCustomPathClick),
    KS_HANDLER(UseCustomImageClick),
    KS_HANDLER(UseStdImageClick),
    KS_TREE("Procedure StdImagesChange( Sender : TBaseVirtualTree; Node : PVirtualNode)"),
    KS_M("Procedure ClearStdImages", &TDlgAddImage::ClearStdImages),
    KS_M("Procedure SetStdImages( const Images : TWideStringList)", &TDlgAddImage::SetStdImages),
    property("ImageFileName", "WideString", 0, &visual::call<&TDlgAddImage::ImageFileName>,
             TDlgAddImage_ImageFileName_Write),
};

#undef KS_COMPONENT
#undef KS_HANDLER
#undef KS_TREE

const FactoryDecl kFactories[] = {{"TBasicDialog.Create", makeDialog}};
const ClassTable kClass = {"TDlgAddImage", "TBasicDialog", &TDlgAddImage::staticClassInfo,
                           kMembers,       nullptr,        kFactories};

} // namespace

void TPSImport_DlgAddImage::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_DlgAddImage::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
