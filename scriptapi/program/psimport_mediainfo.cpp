/*
 * Gives scripts the TMediaInformer class and the four enumerations its methods take. Each method
 * native forwards to the host informer. Enumeration arguments are narrowed from their ordinals to
 * int, and wide-string results and integer results are returned to the script. Objects are built
 * by the factories in kFactories, which kClass carries alongside the member table; the Create
 * method's own native only reports that it has no factory.
 */
#include "scriptapi/program/psimport_mediainfo.h"

#include "media/mediainformer.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

namespace scriptapi {

namespace {

using media::TMediaInformer;
using pascal::NativeCall;

// Reads script argument k and narrows it to int; enumeration values arrive as ordinals, so skAudio
// is 2 and ikMeasure is 2.
int i32(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}

const TypeDecl kTypes[] = {
    {"TStreamKind", "( skGeneral, skVideo, skAudio, skText, skChapters, skImage, skMenu, skMax )"},
    {"TInfoKind",
     "( ikName, ikText, ikMeasure, ikOptions, ikNameText, ikMeasureText, ikInfo, ikHowTo, ikMax )"},
    {"TInfoOption", "( ioShowInInform, ioReserved, ioShowInSupported, ioTypeOfValue, ioMax )"},
    {"TFileOpenOption", "( fooNothing, fooRecursive, fooCloseAll, foMax )"},
};

void TMediaInformer_Create(NativeCall& c) {
    // Reports the missing factory under the constructor's name; building the object is left to the
    // "TMediaInformer.Create" entry in kFactories.
    RuntimeClasses::noFactory(c, "TMediaInformer.Create");
}
void TMediaInformer_Inform(NativeCall& c) {
    returnWide(c, self<TMediaInformer>(c).Inform());
}
// Kinds pass as their ordinal numbers; values out of range answer empty.
void TMediaInformer_Get(NativeCall& c) {
    // Arguments in order: stream kind, stream number, parameter name, info kind, search kind.
    // Get(skVideo, 0, 'Width', ikText, ikName) passes 1, 0, "Width", 1, 0.
    returnWide(
        c, self<TMediaInformer>(c).Get(i32(c, 1), i32(c, 2), wideArg(c, 3), i32(c, 4), i32(c, 5)));
}
void TMediaInformer_GetI(NativeCall& c) {
    // Same as Get, except the parameter is chosen by its index (argument 3) instead of by name.
    returnWide(c,
               self<TMediaInformer>(c).GetI(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), i32(c, 5)));
}
void TMediaInformer_Option(NativeCall& c) {
    returnWide(c, self<TMediaInformer>(c).Option(wideArg(c, 1), wideArg(c, 2)));
}
void TMediaInformer_GetState(NativeCall& c) {
    c.returnInt(self<TMediaInformer>(c).GetState());
}
void TMediaInformer_GetStreamCount(NativeCall& c) {
    c.returnInt(self<TMediaInformer>(c).GetStreamCount(i32(c, 1)));
}

const MemberDecl kMembers[] = {
    method("Constructor Create( const FileName : WideString)", TMediaInformer_Create),
    method("Function Inform : WideString", TMediaInformer_Inform),
    method("Function Get( StreamKind : TStreamKind; StreamNumber : Integer; Parameter : "
           "WideString; InfoKind : TInfoKind; SearchKind : TInfoKind) : WideString",
           TMediaInformer_Get),
    method("Function GetI( StreamKind : TStreamKind; StreamNumber, Parameter : Integer; InfoKind "
           ": TInfoKind; SearchKind : TInfoKind) : WideString",
           TMediaInformer_GetI),
    method("Function Option( Option, Value : WideString) : WideString", TMediaInformer_Option),
    method("Function GetState : Integer", TMediaInformer_GetState),
    method("Function GetStreamCount( StreamKind : TStreamKind) : Integer",
           TMediaInformer_GetStreamCount),
};

// Create(FileName) opens the file; TObject's constructor makes an informer
// on no file, which answers empty.
rtl::TObject* makeInformer(NativeCall& c) {
    // The file name is argument 1 of the constructor call.
    return new TMediaInformer(wideArg(c, 1));
}
rtl::TObject* makeEmptyInformer(NativeCall&) {
    // An empty QString is passed as the file name.
    return new TMediaInformer(QString());
}
// Maps each constructor name a script can call to the function that builds the informer.
const FactoryDecl kFactories[] = {{"TObject.Create", makeEmptyInformer},
                                  {"TMediaInformer.Create", makeInformer}};
const ClassTable kClass = {"TMediaInformer", "TOBJECT", &TMediaInformer::staticClassInfo,
                           kMembers,         nullptr,   kFactories};

} // namespace

void TPSImport_MediaInfo::CompileImport(pascal::Compiler& compiler) {
    declareTypes(compiler, kTypes);
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_MediaInfo::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
