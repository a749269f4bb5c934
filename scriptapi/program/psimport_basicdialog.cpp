/*
 * Exposes host::TBasicDialog to scripts as a TForm descendant with its Create(Embedded)
 * constructor and three read-write properties.
 */
#include "scriptapi/program/psimport_basicdialog.h"

#include "host/basicform.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualmembers.h"

namespace scriptapi {

namespace {

using host::TBasicDialog;
using pascal::NativeCall;

void TBasicDialog_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TBasicDialog.Create");
}
rtl::TObject* makeDialog(NativeCall& c) {
    // Argument 1 is the script's Embedded flag. Objects come from this factory, keyed by the
    // constructor's name, while the declared method's own entry only calls
    // RuntimeClasses::noFactory.
    return new TBasicDialog(c.boolArg(1));
}

const MemberDecl kMembers[] = {
    method("Constructor Create( Embedded : Boolean)", TBasicDialog_Create),
    KS_RW("DialogTitle", "WideString", &TBasicDialog::DialogTitle, &TBasicDialog::SetDialogTitle),
    visual::rows::kShowButtons<TBasicDialog>,
    KS_RW("ShowTitle", "Boolean", &TBasicDialog::ShowTitle, &TBasicDialog::SetShowTitle),
};
const FactoryDecl kFactories[] = {{"TBasicDialog.Create", makeDialog}};
const ClassTable kClass = {"TBasicDialog", "TForm", &TBasicDialog::staticClassInfo,
                           kMembers,       nullptr, kFactories};

} // namespace

void TPSImport_BasicDialog::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_BasicDialog::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
