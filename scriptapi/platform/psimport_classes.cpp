/*
 * Declares the Classes unit to the compiler in a fixed order: constants and enumerations, forward
 * class names, then each class table, with dependent types slotted in after particular classes,
 * and finally the free routines. At run time the same class tables are bound in the same order,
 * and the routines are bound through a separate step that ExecImport calls second. The routines
 * read their arguments by position from the NativeCall and return records by copying the native
 * structure into the result.
 */
#include "scriptapi/platform/psimport_classes.h"

#include "scriptapi/platform/classes_p.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/rtl/geometry.h"
#include "platform/rtl/stream.h"

namespace scriptapi {

namespace {

using namespace classes;
using pascal::NativeCall;

// The soFrom values are plain LongInt constants; TSeekOrigin, declared next, is a separate
// enumeration with its own ordinals.
const ConstDecl kConstants1[] = {
    intConst("MaxListSize", "LongInt", 134217727),
    intConst("soFromBeginning", "LongInt", 0),
    intConst("soFromCurrent", "LongInt", 1),
    intConst("soFromEnd", "LongInt", 2),
};
const TypeDecl kTypes1[] = {{"TSeekOrigin", "( soBeginning, soCurrent, soEnd )"}};
// scShift is written in decimal, but it is 0x2000. With scCtrl 0x4000 and scAlt 0x8000 these are
// three separate high bits of a 16-bit value, matching TShortCut as Word below; for example,
// scCtrl or scAlt gives 0xC000.
const ConstDecl kConstants2[] = {
    intConst("fmCreate", "LongWord", 0xFFFF), intConst("toEOF", "LongInt", 0),
    intConst("toSymbol", "LongInt", 1),       intConst("toString", "LongInt", 2),
    intConst("toInteger", "LongInt", 3),      intConst("toFloat", "LongInt", 4),
    intConst("toWString", "LongInt", 5),      intConst("scShift", "LongWord", 8192),
    intConst("scCtrl", "LongWord", 0x4000),   intConst("scAlt", "LongWord", 0x8000),
    intConst("scNone", "LongInt", 0),
};
// Later plug-ins name these types, for example TNotifyEvent, THelpType and TShortCut in the action
// list, so this unit must sit at an earlier place.
const TypeDecl kTypes2[] = {
    {"TAlignment", "( taLeftJustify, taRightJustify, taCenter )"},
    {"TBiDiMode",
     "( bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly )"},
    {"TVerticalAlignment", "( taAlignTop, taAlignBottom, taVerticalCenter )"},
    {"TShiftStateE", "( ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble )"},
    {"TShiftState", "set of TShiftStateE"},
    {"THelpContext", "Longint"},
    {"THelpType", "( htKeyword, htContext )"},
    {"TShortCut", "Word"},
    {"TNotifyEvent", "Procedure ( Sender : TObject)"},
    {"TGetStrProc", "Procedure ( const S : string)"},
    {"TDuplicates", "( dupIgnore, dupAccept, dupError )"},
};
// Classes that members of earlier classes name, declared ahead.
const char* const kAhead[] = {"TCollection", "TWideStrings", "TStream", "TComponent",
                              "TBasicAction"};
// Declared right after TCollectionItem, so it exists before TCollection is declared.
const TypeDecl kCollectionTypes[] = {
    {"TCollectionNotification", "( cnAdded, cnExtracting, cnDeleting )"}};
// Declared after TResourceStream and before TParser.
const TypeDecl kStreamTypes[] = {
    {"TStreamArray", "array of TStream"},
    {"TParserErrorEvent",
     "Procedure ( Sender : TObject; const Message : string; var Handled : Boolean)"},
};
// The set types follow their element enumerations; all of them are in place before TComponent is
// declared.
const TypeDecl kComponentTypes[] = {
    {"TOperation", "( opInsert, opRemove )"},
    {"TComponentStateE",
     "( csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, "
     "csFixups, csFreeNotification, csInline, csDesignInstance )"},
    {"TComponentState", "set of TComponentStateE"},
    {"TComponentStyleE", "( csInheritable, csCheckPropAvail, csSubComponent, csTransient )"},
    {"TComponentStyle", "set of TComponentStyleE"},
    {"TComponentName", "string"},
};
// Declared after the last class but before kRoutines, whose AutoDetectCharacterSet returns this
// type.
const TypeDecl kActionTypes[] = {
    {"TStreamCharSet", "( csAnsi, csUnicode, csUnicodeSwapped, csUtf8 )"}};

// Every class in the order of the full declarations (and of the bindings).
const ClassTable* const kClasses[] = {
    &kTBits,
    &kTPersistent,
    &kTCollectionItem,
    &kTCollection,
    &kTStrings,
    &kTStringList,
    &kTAnsiStrings,
    &kTWideStrings___,
    &kTWideStrings,
    &kTWideStringList,
    &kTBufferedAnsiString,
    &kTBufferedWideString,
    &kTStream,
    &kTHandleStream,
    &kTFileStream,
    &kTCustomMemoryStream,
    &kTMemoryStream,
    &kTResourceStream,
    &kTParser,
    &kTComponent,
    &kTBasicAction,
};

// --- routines -------------------------------------------------------------------------

std::int32_t i32(const NativeCall& c, int k) {
    // The integer slot is cut to 32 bits, so a value outside the Integer range wraps.
    return static_cast<std::int32_t>(c.intArg(k));
}

void AutoDetectCharacterSet(NativeCall& c) {
    // A free routine has no self, so the stream is argument 0 and nil is rejected by hand.
    rtl::TStream* s = objectArg<rtl::TStream>(c, 0);
    if (!s) raiseNilObject();
    // The detected character set is returned as its ordinal; csUtf8, for example, is 3.
    c.returnInt(static_cast<int>(rtl::AutoDetectCharacterSet(s)));
}
void Point(NativeCall& c) {
    // The record is copied byte for byte into the result, so rtl::TPoint must have the script
    // record's layout.
    returnRecord(c, rtl::Point(i32(c, 0), i32(c, 1)));
}
void SmallPoint(NativeCall& c) {
    // The script declares SmallInt parameters, but they are read as 32-bit integers here.
    returnRecord(c, rtl::SmallPoint(i32(c, 0), i32(c, 1)));
}
void PointsEqual(NativeCall& c) {
    // Both points are copied out of script memory through the argument pointers, at the width of
    // rtl::TPoint.
    c.returnBool(rtl::PointsEqual(recordArg<rtl::TPoint>(c, 0), recordArg<rtl::TPoint>(c, 1)));
}
void InvalidPoint(NativeCall& c) {
    // Reads the record the same way as PointsEqual.
    c.returnBool(rtl::InvalidPoint(recordArg<rtl::TPoint>(c, 0)));
}
void Rect(NativeCall& c) {
    // Arguments 0 to 3 follow the parameter order: left, top, right, bottom.
    returnRecord(c, rtl::Rect(i32(c, 0), i32(c, 1), i32(c, 2), i32(c, 3)));
}
void Bounds(NativeCall& c) {
    // Same argument order; the last two are width and height rather than right and bottom.
    returnRecord(c, rtl::Bounds(i32(c, 0), i32(c, 1), i32(c, 2), i32(c, 3)));
}

// Each script declaration is paired with its helper; the helper reads its parameters at positions
// 0, 1 and so on, in the order they are declared.
const RoutineDecl kRoutines[] = {
    {"Function AutoDetectCharacterSet( Stream : TStream) : TStreamCharSet", AutoDetectCharacterSet},
    {"Function Point( AX, AY : Integer) : TPoint", Point},
    {"Function SmallPoint( AX, AY : SmallInt) : TSmallPoint", SmallPoint},
    {"Function PointsEqual( const P1, P2 : TPoint) : Boolean", PointsEqual},
    {"Function InvalidPoint( const At : TPoint) : Boolean", InvalidPoint},
    {"Function Rect( ALeft, ATop, ARight, ABottom : Integer) : TRect", Rect},
    {"Function Bounds( ALeft, ATop, AWidth, AHeight : Integer) : TRect", Bounds},
};

} // namespace

void TPSImport_Classes::DeclareScriptUnit(pascal::Compiler& c) {
    declareConstants(c, kConstants1);
    declareTypes(c, kTypes1);
    declareConstants(c, kConstants2);
    declareTypes(c, kTypes2);
    // The ahead names let a class's members name a class whose full declaration comes later in
    // kClasses.
    for (const char* name : kAhead)
        declareClassAhead(c, name);
    for (const ClassTable* cls : kClasses) {
        DeclareScriptClass(c, *cls);
        // The type groups are inserted between particular classes, so reordering kClasses moves
        // these insertion points.
        if (cls == &kTCollectionItem)
            declareTypes(c, kCollectionTypes);
        else if (cls == &kTResourceStream)
            declareTypes(c, kStreamTypes);
        else if (cls == &kTParser)
            declareTypes(c, kComponentTypes);
        else if (cls == &kTBasicAction)
            declareTypes(c, kActionTypes);
    }
    // Routines come last, after TStreamCharSet, which the final branch declares.
    declareRoutines(c, kRoutines);
}

void TPSImport_Classes::BindScriptUnit(pascal::Executor& exec) {
    // Types and constants need no run-time binding; only the class tables are bound.
    for (const ClassTable* cls : kClasses)
        BindScriptClass(exec, *cls);
}

void TPSImport_Classes::BindScriptRoutines(pascal::Executor& exec) {
    // Qualified so that the call reaches the namespace function taking a routine table, not this
    // static member of the same name.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
