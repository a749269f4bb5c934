/*
 * Declares to the script compiler a table of type aliases, typed dynamic arrays and point,
 * rectangle and size records, plus a table of rectangle and point routines, and binds the same
 * routine table to native functions at load. Each wrapper reads its arguments from the NativeCall,
 * forwards them to the rtl geometry function of the same name, and returns a boolean or a record.
 * Wrappers with an out or var rectangle also write that rectangle back to the script variable
 * through storeVar. Both hooks use kRoutines, so each declared signature is bound to the wrapper
 * in its own entry.
 */
#include "scriptapi/platform/psimport_types.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/rtl/geometry.h"

namespace scriptapi {

namespace {

using pascal::NativeCall;
using rtl::TPoint;
using rtl::TRect;

// Each entry pairs a script type name with its definition in script syntax; the point and
// rectangle records use Longint fields, which is why the wrappers narrow their integer arguments
// with i32.
const TypeDecl kTypes[] = {
    {"Cardinal", "LongWord"},
    {"HWND", "THandle"},
    {"TDateTime", "Double"},
    {"TWideCaption", "WideString"},
    {"AnsiString", "string"},
    {"AnsiChar", "Char"},
    {"TBooleanArray", "array of Boolean"},
    {"TByteArray", "array of Byte"},
    {"TCardinalArray", "array of Cardinal"},
    {"TDoubleArray", "array of Double"},
    {"TInt64Array", "array of Int64"},
    {"TIntegerArray", "array of Integer"},
    {"TLongWordArray", "array of LongWord"},
    {"TObjectArray", "array of TObject"},
    {"TShortIntArray", "array of ShortInt"},
    {"TSingleArray", "array of Single"},
    {"TSmallIntArray", "array of SmallInt"},
    {"TStringArray", "array of string"},
    {"TVariantArray", "array of Variant"},
    {"TWideStringArray", "array of WideString"},
    {"TWordArray", "array of Word"},
    {"TPoint", "record X : Longint; Y : Longint; end"},
    {"TRect", "record Left : Longint; Top : Longint; Right : Longint; Bottom : Longint; end"},
    {"TSize", "record cx : Longint; cy : Longint; end"},
    {"TSmallPoint", "record x : SmallInt; y : SmallInt; end"},
    {"TOleChar", "WideChar"},
    {"Largeint", "Int64"},
    {"TDateTime", "Double"},
};

// Narrows argument k, which intArg reads as a wider integer, to the 32-bit Integer the signatures
// declare.
std::int32_t i32(const NativeCall& c, int k) {
    return static_cast<std::int32_t>(c.intArg(k));
}

void EqualRect(NativeCall& c) {
    c.returnBool(rtl::EqualRect(recordArg<TRect>(c, 0), recordArg<TRect>(c, 1)));
}
void Rect(NativeCall& c) {
    returnRecord(c, rtl::Rect(i32(c, 0), i32(c, 1), i32(c, 2), i32(c, 3)));
}
void Bounds(NativeCall& c) {
    returnRecord(c, rtl::Bounds(i32(c, 0), i32(c, 1), i32(c, 2), i32(c, 3)));
}
void Point(NativeCall& c) {
    returnRecord(c, rtl::Point(i32(c, 0), i32(c, 1)));
}
void SmallPoint(NativeCall& c) {
    returnRecord(c, rtl::SmallPoint(i32(c, 0), i32(c, 1)));
}
void PtInRect(NativeCall& c) {
    c.returnBool(rtl::PtInRect(recordArg<TRect>(c, 0), recordArg<TPoint>(c, 1)));
}
// Argument 0 is the out rectangle, so the inputs sit at 1 and 2; r is stored back even when the
// call returns false, carrying whatever rtl::IntersectRect left in it.
void IntersectRect(NativeCall& c) {
    TRect r;
    const bool ok = rtl::IntersectRect(r, recordArg<TRect>(c, 1), recordArg<TRect>(c, 2));
    storeVar(c, 0, r);
    c.returnBool(ok);
}
void UnionRect(NativeCall& c) {
    TRect r;
    const bool ok = rtl::UnionRect(r, recordArg<TRect>(c, 1), recordArg<TRect>(c, 2));
    storeVar(c, 0, r);
    c.returnBool(ok);
}
void IsRectEmpty(NativeCall& c) {
    c.returnBool(rtl::IsRectEmpty(recordArg<TRect>(c, 0)));
}
// A var parameter: the script's rectangle is loaded, moved in place and stored back, so the caller
// sees it shifted by DX and DY.
void OffsetRect(NativeCall& c) {
    TRect r = loadVar<TRect>(c, 0);
    const bool ok = rtl::OffsetRect(r, i32(c, 1), i32(c, 2));
    storeVar(c, 0, r);
    c.returnBool(ok);
}
void CenterPoint(NativeCall& c) {
    returnRecord(c, rtl::CenterPoint(recordArg<TRect>(c, 0)));
}

// The parameter order in each signature must match the argument indexes its wrapper reads; for
// example, OffsetRect's var Rect is index 0, DX is 1 and DY is 2.
const RoutineDecl kRoutines[] = {
    {"Function EqualRect( const R1, R2 : TRect) : Boolean", EqualRect},
    {"Function Rect( Left, Top, Right, Bottom : Integer) : TRect", Rect},
    {"Function Bounds( ALeft, ATop, AWidth, AHeight : Integer) : TRect", Bounds},
    {"Function Point( X, Y : Integer) : TPoint", Point},
    {"Function SmallPoint( X, Y : Integer) : TSmallPoint", SmallPoint},
    {"Function PtInRect( const Rect : TRect; const P : TPoint) : Boolean", PtInRect},
    {"Function IntersectRect( out Rect : TRect; const R1, R2 : TRect) : Boolean", IntersectRect},
    {"Function UnionRect( out Rect : TRect; const R1, R2 : TRect) : Boolean", UnionRect},
    {"Function IsRectEmpty( const Rect : TRect) : Boolean", IsRectEmpty},
    {"Function OffsetRect( var Rect : TRect; DX : Integer; DY : Integer) : Boolean", OffsetRect},
    {"Function CenterPoint( const Rect : TRect) : TPoint", CenterPoint},
};

} // namespace

// Types go first because the routine signatures refer to TRect, TPoint and TSmallPoint.
void TPSImport_Types::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    declareRoutines(c, kRoutines);
}

void TPSImport_Types::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
