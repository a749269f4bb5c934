/*
 * Publishes the genre choice dialog to scripts as a TBasicDialog descendant. It exposes the memo,
 * checkboxes and panels as component properties, along with three event handlers, loading standard
 * genres from a file, Execute, and GetSelectedGenres, which answers a new list. One class table
 * drives both declaration and binding.
 */
#include "scriptapi/program/psimport_dlgselectgenre.h"

#include "media/dlgselectgenre.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualmembers.h"
#include "scriptapi/program/dlgcomponents_p.h"

namespace scriptapi {

namespace {

using media::TDlgSelectGenre;
using pascal::NativeCall;

// Script argument 1 is passed on as the Boolean the dialog's constructor takes.
rtl::TObject* makeDialog(NativeCall& c) {
    return new TDlgSelectGenre(c.boolArg(1));
}

// This is a hand-written binding rather than a KS_M row so that the returned list goes to the
// script as a new object it frees. Each call makes another list.
void TDlgSelectGenre_GetSelectedGenres(NativeCall& c) {
    returnNewObject(c, self<TDlgSelectGenre>(c).GetSelectedGenres());
}

// The member name is turned into a string, so the script-visible name always matches the dialog
// accessor's name.
#define KS_COMPONENT(Name, Type)                                                                   \
    KS_DLG_COMPONENT(TDlgSelectGenre, #Name, Type, &TDlgSelectGenre::Name)
#define KS_HANDLER(Name) KS_M("Procedure " #Name "( Sender : TObject)", &TDlgSelectGenre::Name)

const MemberDecl kMembers[] = {
    KS_COMPONENT(CustomGenres, "TMemo"),
    KS_COMPONENT(UseStdGenres, "TCheckBox"),
    KS_COMPONENT(UseCustomGenres, "TCheckBox"),
    KS_COMPONENT(AppendStdGenres, "TCheckBox"),
    KS_COMPONENT(PanelStdGenres, "TPanel"),
    KS_COMPONENT(PanelCustomGenres, "TPanel"),
    // The check-list has no script class: the compiler drops the member.
    KS_COMPONENT(StdGenres, "TCheckListBox"),
    KS_HANDLER(OKClick),
    KS_HANDLER(StdGenresClickCheck),
    KS_HANDLER(CustomGenresChange),
    KS_M("Procedure LoadStdGenres( const FileName : WideString)", &TDlgSelectGenre::LoadStdGenres),
    method("Function GetSelectedGenres : TWideStringList", TDlgSelectGenre_GetSelectedGenres),
    KS_M("Function Execute : Boolean", &TDlgSelectGenre::Execute),
};

#undef KS_COMPONENT
#undef KS_HANDLER

const FactoryDecl kFactories[] = {{"TBasicDialog.Create", makeDialog}};
const ClassTable kClass = {"TDlgSelectGenre", "TBasicDialog", &TDlgSelectGenre::staticClassInfo,
                           kMembers,          nullptr,        kFactories};

} // namespace

void TPSImport_DlgSelectGenre::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_DlgSelectGenre::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
