#include "scriptapi/program/psimport_audiotracklist.h"

#include "media/audiotracklist.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

namespace scriptapi {

namespace {

using media::TAudioTrack;
using media::TAudioTrackList;
using pascal::NativeCall;

// A track that a list holds is the list's: the script's Free of it is
// refused (the list would free it again), and the list's Delete or Clear
// leaves the script's reference stale, a script error on the next use.
void heldByList(TAudioTrack* track) {
    if (track) track->setProgramOwned(true);
}

void TAudioTrackList_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TAudioTrackList.Create");
}
void TAudioTrackList_Count(NativeCall& c) {
    c.returnInt(self<TAudioTrackList>(c).Count());
}
// A track already in a list (this one or another) raises EListError.
void TAudioTrackList_Add(NativeCall& c) {
    auto& list = self<TAudioTrackList>(c);
    TAudioTrack* track = objectArg<TAudioTrack>(c, 1);
    const int index = list.Add(track);
    heldByList(track);
    c.returnInt(index);
}
void TAudioTrackList_Delete(NativeCall& c) {
    self<TAudioTrackList>(c).Delete(static_cast<int>(c.intArg(1)));
}
void TAudioTrackList_Clear(NativeCall& c) {
    self<TAudioTrackList>(c).Clear();
}
void TAudioTrackList_Find(NativeCall& c) {
    c.returnInt(self<TAudioTrackList>(c).Find(objectArg<TAudioTrack>(c, 1)));
}
void TAudioTrackList_Exchange(NativeCall& c) {
    self<TAudioTrackList>(c).Exchange(static_cast<int>(c.intArg(1)), static_cast<int>(c.intArg(2)));
}
// Tracks of lists the program built reach the script through here too.
void TAudioTrackList_Track_Read(NativeCall& c) {
    TAudioTrack* track = self<TAudioTrackList>(c).Track(static_cast<int>(c.intArg(1)));
    heldByList(track);
    returnObject(c, track);
}

const MemberDecl kMembers[] = {
    method("Constructor Create", TAudioTrackList_Create),
    method("Function Count : Integer", TAudioTrackList_Count),
    method("Function Add( Track : TAudioTrack) : Integer", TAudioTrackList_Add),
    method("Procedure Delete( Index : Integer)", TAudioTrackList_Delete),
    method("Procedure Clear", TAudioTrackList_Clear),
    method("Function Find( Track : TAudioTrack) : Integer", TAudioTrackList_Find),
    method("Procedure Exchange( Index1, Index2 : Integer)", TAudioTrackList_Exchange),
    property("Track", "TAudioTrack Integer", 1, TAudioTrackList_Track_Read, nullptr),
};

rtl::TObject* makeList(NativeCall&) {
    return new TAudioTrackList;
}
const FactoryDecl kFactories[] = {{"TObject.Create", makeList},
                                  {"TAudioTrackList.Create", makeList}};
const ClassTable kClass = {"TAudioTrackList", "TOBJECT", &TAudioTrackList::staticClassInfo,
                           kMembers,          "Track",   kFactories};

} // namespace

void TPSImport_AudioTrackList::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_AudioTrackList::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
