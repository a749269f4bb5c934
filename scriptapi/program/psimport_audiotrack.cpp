/*
 * Exposes media::TAudioTrack to scripts as the class TAudioTrack, a TObject descendant. Its
 * properties read and write the track's fields directly, and its CopyTo and SmartCopyTo call the
 * track's own methods. One table, kClass, feeds both the compile-time declaration and the run-time
 * binding. Scripts create tracks through the TObject.Create factory.
 */
#include "scriptapi/program/psimport_audiotrack.h"

#include "media/audiotrack.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include <cstdint>

namespace scriptapi {

namespace {

using media::TAudioTrack;
using pascal::NativeCall;

// Property helpers straight on the track's fields (texts are copied).
template <QString TAudioTrack::*F> void textRead(NativeCall& c) {
    returnWide(c, self<TAudioTrack>(c).*F);
}
template <QString TAudioTrack::*F> void textWrite(NativeCall& c) {
    self<TAudioTrack>(c).*F = wideArg(c, 1);
}
template <std::int32_t TAudioTrack::*F> void numberRead(NativeCall& c) {
    c.returnInt(self<TAudioTrack>(c).*F);
}
template <std::int32_t TAudioTrack::*F> void numberWrite(NativeCall& c) {
    self<TAudioTrack>(c).*F = static_cast<std::int32_t>(c.intArg(1));
}

// The track keeps 64 bits; scripts see an Integer, 0 for 2 GiB and more.
void TAudioTrack_FileSize_Read(NativeCall& c) {
    const std::int64_t size = self<TAudioTrack>(c).FileSize;
    // Sizes from INT32_MIN to INT32_MAX pass through unchanged. For example, 3,000,000,000 exceeds
    // INT32_MAX (2,147,483,647) and reads as 0.
    c.returnInt(size >= INT32_MIN && size <= INT32_MAX ? size : 0);
}
void TAudioTrack_FileSize_Write(NativeCall& c) {
    // The value is narrowed to 32 bits and then sign-extended into the 64-bit field. So -1 is
    // stored as -1, and a script can never set a size above INT32_MAX.
    self<TAudioTrack>(c).FileSize = static_cast<std::int32_t>(c.intArg(1));
}

void TAudioTrack_CopyTo(NativeCall& c) {
    self<TAudioTrack>(c).CopyTo(objectArg<TAudioTrack>(c, 1));
}
void TAudioTrack_SmartCopyTo(NativeCall& c) {
    self<TAudioTrack>(c).SmartCopyTo(objectArg<TAudioTrack>(c, 1));
}

// #Name turns the C++ field name into the script property name, so renaming a field also renames
// the property that scripts see.
#define KS_TRACK_TEXT(Name)                                                                        \
    property(#Name, "WideString", 0, textRead<&TAudioTrack::Name>, textWrite<&TAudioTrack::Name>)
#define KS_TRACK_NUMBER(Name)                                                                      \
    property(#Name, "Integer", 0, numberRead<&TAudioTrack::Name>, numberWrite<&TAudioTrack::Name>)

const MemberDecl kMembers[] = {
    KS_TRACK_NUMBER(TempPregap),
    KS_TRACK_TEXT(FileName),
    KS_TRACK_TEXT(Artist),
    KS_TRACK_TEXT(Album),
    KS_TRACK_TEXT(Title),
    KS_TRACK_TEXT(Genre),
    KS_TRACK_TEXT(Date),
    KS_TRACK_TEXT(Comment),
    KS_TRACK_TEXT(Codec),
    KS_TRACK_NUMBER(Number),
    KS_TRACK_NUMBER(Pregap),
    KS_TRACK_NUMBER(Postgap),
    KS_TRACK_NUMBER(StartPos),
    KS_TRACK_NUMBER(Length),
    KS_TRACK_NUMBER(Bitrate),
    KS_TRACK_NUMBER(ChannelCount),
    KS_TRACK_NUMBER(SampleRate),
    KS_TRACK_NUMBER(Resolution),
    property("FileSize", "Integer", 0, TAudioTrack_FileSize_Read, TAudioTrack_FileSize_Write),
    method("Procedure CopyTo( Track : TAudioTrack)", TAudioTrack_CopyTo),
    method("Procedure SmartCopyTo( Track : TAudioTrack)", TAudioTrack_SmartCopyTo),
};

#undef KS_TRACK_TEXT
#undef KS_TRACK_NUMBER

rtl::TObject* makeTrack(NativeCall&) {
    return new TAudioTrack;
}
// No constructor of its own: TObject's makes an empty track.
const FactoryDecl kFactories[] = {{"TObject.Create", makeTrack}};
// The parent TOBJECT gives scripts its Create, which kFactories maps to makeTrack. The nullptr
// sits where TAudioTrackList's table names its default property Track, so a track has no default
// property.
const ClassTable kClass = {"TAudioTrack", "TOBJECT", &TAudioTrack::staticClassInfo,
                           kMembers,      nullptr,   kFactories};

} // namespace

void TPSImport_AudioTrack::CompileImport(pascal::Compiler& compiler) {
    // The same kClass goes to DeclareScriptClass here and to BindScriptClass in ExecImport, so the
    // declared members and the bound entry points stay in step.
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_AudioTrack::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
