/*
 * Declares to the script compiler the interface IAudioConverter, the record its GetInputInfo
 * returns, and the FORMAT_ and STATUS_ constants; nothing is bound at run time. CompileImport
 * declares the record first, then the interface under IUNKNOWN with its GUID, then each method
 * text in table order, and then the constants. When the compiler's observer is a
 * DeclarationRecorder, the interface and each method are also reported to the declaration listing.
 */
#include "scriptapi/program/psimport_audioconverter.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"

namespace scriptapi {

namespace {

// Declared before the interface because the method GetInputInfo returns TInputInfo.
const TypeDecl kTypes[] = {
    {"TInputInfo", "record BitsPerSample : Cardinal; SampleRate : Cardinal; Channels : Cardinal; "
                   "TotalTime : Cardinal; TotalSamples : Int64; Size : Int64; end"},
};

// In slot order after IUnknown's three. The calling convention (stdcall)
// has no meaning on this system: the engine calls each slot's entry point.
const char* const kMethods[] = {
    "Function GetInputFileName : WideString",
    "Function GetInputFormat : Integer",
    "Function GetOutputFileName : WideString",
    "Function GetOutputFormat : Integer",
    "Function GetStartSample : Int64",
    "Function GetEndSample : Int64",
    "Function GetInputLoop : BOOL",
    "Function GetOptions : WideString",
    "Function GetConversionPriopity : Integer",
    "Procedure SetInputFileName( const FileName : WideString)",
    "Procedure SetInputFormat( Format : Integer)",
    "Procedure SetOutputFileName( const FileName : WideString)",
    "Procedure SetOutputFormat( Format : Integer)",
    "Procedure SetStartSample( Sample : Int64)",
    "Procedure SetEndSample( Sample : Int64)",
    "Procedure SetInputLoop( Loop : BOOL)",
    "Procedure SetOptions( const Options : WideString)",
    "Procedure SetConversionPriority( Priority : Integer)",
    "Function InputValid : BOOL",
    "Function InputSeekable : BOOL",
    "Function GetInputInfo : TInputInfo",
    "Function SetInputStartTime( Minutes, Seconds : DWORD) : BOOL",
    "Function SetInputEndTime( Minutes, Seconds : DWORD) : BOOL",
    "Procedure ShowInputSettings( ParentHandle : HWND)",
    "Procedure ShowOutputSettings( ParentHandle : HWND)",
    "Function Status : Integer",
    "Function StartConversion( ShowProgress : BOOL) : BOOL",
    "Procedure PauseConversion",
    "Procedure ResumeConversion",
    "Procedure StopConversion",
    "Procedure AbortConversion",
    "Function ConversionTimeElapsed : Integer",
};

// FORMAT_ (0 to 9) and STATUS_ (0 to 3) are two numberings whose values overlap; for example,
// FORMAT_NONE and STATUS_NONE are both 0. Every constant is declared as LongInt.
const ConstDecl kConstants[] = {
    intConst("FORMAT_NONE", "LongInt", 0),   intConst("FORMAT_WAVE", "LongInt", 1),
    intConst("FORMAT_MP3", "LongInt", 2),    intConst("FORMAT_OGG", "LongInt", 3),
    intConst("FORMAT_WMA", "LongInt", 4),    intConst("FORMAT_FLAC", "LongInt", 5),
    intConst("FORMAT_MAC", "LongInt", 6),    intConst("FORMAT_WV", "LongInt", 7),
    intConst("FORMAT_TTA", "LongInt", 8),    intConst("FORMAT_MPC", "LongInt", 9),
    intConst("STATUS_NONE", "LongInt", 0),   intConst("STATUS_PLAYING", "LongInt", 1),
    intConst("STATUS_PAUSED", "LongInt", 2), intConst("STATUS_IDLE", "LongInt", 3),
};

// These three values go both to declareInterface and to the recorder, so the listing shows the
// same name, parent and GUID that the compiler used.
constexpr const char* kName = "IAudioConverter";
constexpr const char* kParent = "IUNKNOWN";
constexpr const char* kGuid = "{2CBB400B-ED85-41D8-A1FD-EDF87D66B396}";

} // namespace

void TPSImport_AudioConverter::CompileImport(pascal::Compiler& compiler) {
    declareTypes(compiler, kTypes);
    // The compiler tells no observer of interfaces; the listing learns of
    // this one from here.
    auto* recorder = dynamic_cast<DeclarationRecorder*>(compiler.declarationObserver());
    pascal::InterfaceDecl decl = compiler.declareInterface(kParent, kGuid, kName);
    if (recorder) recorder->declaredInterface(kName, kParent, kGuid);
    for (const char* text : kMethods) {
        // declareMethod's result says whether the method got a name, and the recorder receives
        // each text with that flag. Every text is declared, named or not, because its position
        // fixes its slot. The 32 entries plus IUnknown's three make 35 slots, and dropping one
        // entry would shift every slot after it.
        const bool named = decl.declareMethod(text);
        if (recorder) recorder->declaredInterfaceMethod(kName, text, named);
    }
    declareConstants(compiler, kConstants);
}

// Nothing in the program implements IAudioConverter: nothing to bind.
void TPSImport_AudioConverter::ExecImport(pascal::Executor&) {}

} // namespace scriptapi
