/*
 * Exposes a clipboard class and a global Clipboard routine to scripts. The method helpers take the
 * object from argument 0 through self and forward their arguments by position, with clipboard
 * formats read as 16-bit words. The member table, the factory and the ClassTable describe
 * TClipboard under TPersistent. Declaration puts the class before the routine that returns it;
 * binding attaches the class and the routine in separate steps.
 */
#include "scriptapi/platform/psimport_clipbrd.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/clipboard.h"
#include "scriptapi/platform/visualargs.h"

#include "platform/pascal/value.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;

std::uint16_t formatArg(const NativeCall& c, int k) {
    // The format is cut to 16 bits, matching the script's Word parameters.
    return static_cast<std::uint16_t>(c.intArg(k));
}

void TClipboard_Clear(NativeCall& c) {
    self<TClipboard>(c).Clear();
}
void TClipboard_Close(NativeCall& c) {
    self<TClipboard>(c).Close();
}
void TClipboard_GetComponent(NativeCall& c) {
    rtl::TComponent* owner = objectArg<rtl::TComponent>(c, 1);
    rtl::TComponent* parent = objectArg<rtl::TComponent>(c, 2);
    // Either argument may be nil; objectArg only rejects objects of the wrong class.
    rtl::TComponent* read = self<TClipboard>(c).GetComponent(owner, parent);
    // Without an owner or a parent nobody but the script holds it.
    owner || parent ? returnObject(c, read) : returnNewObject(c, read);
}
void TClipboard_GetAsHandle(NativeCall& c) {
    // The handle is returned through the integer result slot.
    c.returnInt(self<TClipboard>(c).GetAsHandle(formatArg(c, 1)));
}
void TClipboard_HasFormat(NativeCall& c) {
    // Argument 1 is the format, read as a Word.
    c.returnBool(self<TClipboard>(c).HasFormat(formatArg(c, 1)));
}
void TClipboard_Open(NativeCall& c) {
    self<TClipboard>(c).Open();
}
void TClipboard_SetComponent(NativeCall& c) {
    self<TClipboard>(c).SetComponent(objectArg<rtl::TComponent>(c, 1));
}
void TClipboard_SetAsHandle(NativeCall& c) {
    // Argument 1 is the format and argument 2 the handle, in the order of the declaration.
    self<TClipboard>(c).SetAsHandle(formatArg(c, 1), static_cast<rtl::Handle>(c.intArg(2)));
}
// A PChar argument is the script's 8-bit text.
void TClipboard_SetTextBuf(NativeCall& c) {
    // The 8-bit text is stored as it comes, without the UTF-16 conversion that AsText uses.
    self<TClipboard>(c).SetTextBuf(std::string(c.strArg(1)));
}
void TClipboard_AsText_Read(NativeCall& c) {
    // AsText is a WideString property, so the text crosses in UTF-16 both ways.
    returnWide(c, self<TClipboard>(c).AsText());
}
void TClipboard_AsText_Write(NativeCall& c) {
    self<TClipboard>(c).SetAsText(wideArg(c, 1));
}
void TClipboard_FormatCount_Read(NativeCall& c) {
    c.returnInt(self<TClipboard>(c).FormatCount());
}
void TClipboard_Formats_Read(NativeCall& c) {
    // Indexed read: argument 1 is the position among the available formats.
    c.returnInt(self<TClipboard>(c).Formats(i32(c, 1)));
}

void Clipboard(NativeCall& c) {
    // The shared instance goes out through returnObject, not returnNewObject, so it is never freed
    // when a handle cannot be issued.
    returnObject(c, TClipboard::instance());
}

// A read-only property: flag 1 and no writer.
#define KS_RO(Name, Type) property(#Name, Type, 1, TClipboard_##Name##_Read, nullptr)
// A read-write property: flag 0 with both helpers.
#define KS_RW(Name, Type)                                                                          \
    property(#Name, Type, 0, TClipboard_##Name##_Read, TClipboard_##Name##_Write)

// GetComponent, SetComponent and SetTextBuf are the only members taking objects or PChar; the rest
// pass integers or Word formats.
const MemberDecl kMembers[] = {
    method("Procedure Clear", TClipboard_Clear),
    method("Procedure Close", TClipboard_Close),
    method("Function GetComponent( Owner, Parent : TComponent) : TComponent",
           TClipboard_GetComponent),
    method("Function GetAsHandle( Format : Word) : THandle", TClipboard_GetAsHandle),
    method("Function HasFormat( Format : Word) : Boolean", TClipboard_HasFormat),
    method("Procedure Open", TClipboard_Open),
    method("Procedure SetComponent( Component : TComponent)", TClipboard_SetComponent),
    method("Procedure SetAsHandle( Format : Word; Value : THandle)", TClipboard_SetAsHandle),
    method("Procedure SetTextBuf( Buffer : PChar)", TClipboard_SetTextBuf),
    KS_RW(AsText, "WideString"),
    KS_RO(FormatCount, "Integer"),
    KS_RO(Formats, "Word Integer"),
};

rtl::TObject* makeClipboard(NativeCall&) {
    // Builds a separate object, unlike the Clipboard routine, which returns the shared instance.
    return new TClipboard;
}
// A clipboard object of its own works on the same clipboard.
const FactoryDecl kFactories[] = {{"TObject.Create", makeClipboard}};

// No extra name is set in the fifth field.
const ClassTable kTClipboard = {"TClipboard", "TPersistent", &TClipboard::staticClassInfo,
                                kMembers,     nullptr,       kFactories};

// Declared after the class because its result type is TClipboard.
const RoutineDecl kRoutines[] = {{"Function Clipboard : TClipboard", Clipboard}};

} // namespace

void TPSImport_Clipbrd::DeclareScriptUnit(pascal::Compiler& c) {
    // The class must come first for the routine's result type to resolve.
    DeclareScriptClass(c, kTClipboard);
    declareRoutines(c, kRoutines);
}

void TPSImport_Clipbrd::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTClipboard);
}

void TPSImport_Clipbrd::BindScriptRoutines(pascal::Executor& exec) {
    // Qualified so that the call reaches the namespace helper rather than this static member of
    // the same name.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
