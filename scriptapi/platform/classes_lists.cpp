// TPSImport_Classes: the string lists (8-bit TStrings and TStringList, the
// UTF-16 TWideStrings family that runs as the Unicode control set's lists,
// the 8-bit view TAnsiStrings) and the buffered string builders. The two
// widths share their helpers; only the string conversion differs.
#include "scriptapi/platform/classes_p.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtl/stringsansi.h"
#include "platform/rtl/stringsbuffered.h"
#include "platform/rtl/widestringlist.h"

namespace scriptapi::classes {

namespace {

using pascal::NativeCall;

// String conversion of the two widths.
struct Ansi {
    using String = std::string;
    // Reads argument k as an 8-bit string; in the method helpers below argument 1 is the first
    // parameter of the declaration text, e.g. Insert reads Index as 1 and S as 2.
    static String arg(const NativeCall& c, int k) { return ansiArg(c, k); }
    // Returns an 8-bit string result through returnAnsi.
    static void ret(NativeCall& c, const String& s) { returnAnsi(c, s); }
    // Both widths hand the rtl lists a QString file name, so the generated LoadFromFile and
    // SaveToFile helpers need no width-specific code; here the 8-bit argument is widened through
    // ansiArgWide.
    static QString fileName(const NativeCall& c, int k) { return ansiArgWide(c, k); }
    // Used for the single-character parameters of Delimiter, QuoteChar and NameValueSeparator.
    static char ch(const NativeCall& c, int k) { return charArg(c, k); }
    // Character properties go back to the script as integer codes; the unsigned char cast keeps
    // bytes above 127 positive, so 0xE9 reads 233 rather than -23.
    static std::int64_t code(char ch) { return static_cast<unsigned char>(ch); }
};
// Offers the same five members as Ansi over QString and char16_t, so one macro body serves both
// widths and only these conversions differ.
struct Wide {
    using String = QString;
    // Reads argument k as a UTF-16 string through wideArg.
    static String arg(const NativeCall& c, int k) { return wideArg(c, k); }
    // Returns a UTF-16 result through returnWide.
    static void ret(NativeCall& c, const String& s) { returnWide(c, s); }
    // The argument is already a QString, so it is used as the file name unchanged.
    static QString fileName(const NativeCall& c, int k) { return wideArg(c, k); }
    // Single-character setters of the wide lists take one UTF-16 code unit.
    static char16_t ch(const NativeCall& c, int k) { return wideCharArg(c, k); }
    // char16_t is unsigned, so codes run from 0 to 65535 with no cast needed.
    static std::int64_t code(char16_t ch) { return ch; }
};

// Narrows an integer argument to the int that the rtl index, count and capacity parameters take.
int index(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}

// Fetches argument k as an L for calls that dereference it, such as a second list or a stream.
// Arguments that may be nil, such as the object of AddObject or the value of Objects, go through
// objectArg directly.
template <class L> L& other(const NativeCall& c, int k) {
    L* l = objectArg<L>(c, k);
    // A nil argument is reported through raiseNilObject before the dereference below.
    if (!l) raiseNilObject();
    return *l;
}

// The members TStrings and TWideStrings___ share, for list class L, strings S.
#define KS_STRINGS_MEMBERS(Class, L, S)                                                            \
    void Class##_Add(NativeCall& c) {                                                              \
        c.returnInt(self<L>(c).Add(S::arg(c, 1)));                                                 \
    }                                                                                              \
    void Class##_AddObject(NativeCall& c) {                                                        \
        c.returnInt(self<L>(c).AddObject(S::arg(c, 1), objectArg<rtl::TObject>(c, 2)));            \
    }                                                                                              \
    void Class##_Append(NativeCall& c) {                                                           \
        self<L>(c).Append(S::arg(c, 1));                                                           \
    }                                                                                              \
    void Class##_BeginUpdate(NativeCall& c) {                                                      \
        self<L>(c).BeginUpdate();                                                                  \
    }                                                                                              \
    void Class##_Clear(NativeCall& c) {                                                            \
        self<L>(c).Clear();                                                                        \
    }                                                                                              \
    void Class##_Delete(NativeCall& c) {                                                           \
        self<L>(c).Delete(index(c, 1));                                                            \
    }                                                                                              \
    void Class##_EndUpdate(NativeCall& c) {                                                        \
        self<L>(c).EndUpdate();                                                                    \
    }                                                                                              \
    void Class##_Equals(NativeCall& c) {                                                           \
        c.returnBool(self<L>(c).Equals(&other<L>(c, 1)));                                          \
    }                                                                                              \
    void Class##_Exchange(NativeCall& c) {                                                         \
        self<L>(c).Exchange(index(c, 1), index(c, 2));                                             \
    }                                                                                              \
    void Class##_IndexOf(NativeCall& c) {                                                          \
        c.returnInt(self<L>(c).IndexOf(S::arg(c, 1)));                                             \
    }                                                                                              \
    void Class##_IndexOfName(NativeCall& c) {                                                      \
        c.returnInt(self<L>(c).IndexOfName(S::arg(c, 1)));                                         \
    }                                                                                              \
    void Class##_IndexOfObject(NativeCall& c) {                                                    \
        c.returnInt(self<L>(c).IndexOfObject(objectArg<rtl::TObject>(c, 1)));                      \
    }                                                                                              \
    void Class##_Insert(NativeCall& c) {                                                           \
        self<L>(c).Insert(index(c, 1), S::arg(c, 2));                                              \
    }                                                                                              \
    void Class##_InsertObject(NativeCall& c) {                                                     \
        self<L>(c).InsertObject(index(c, 1), S::arg(c, 2), objectArg<rtl::TObject>(c, 3));         \
    }                                                                                              \
    void Class##_LoadFromFile(NativeCall& c) {                                                     \
        self<L>(c).LoadFromFile(S::fileName(c, 1));                                                \
    }                                                                                              \
    void Class##_LoadFromStream(NativeCall& c) {                                                   \
        self<L>(c).LoadFromStream(&other<rtl::TStream>(c, 1));                                     \
    }                                                                                              \
    void Class##_Move(NativeCall& c) {                                                             \
        self<L>(c).Move(index(c, 1), index(c, 2));                                                 \
    }                                                                                              \
    void Class##_SaveToFile(NativeCall& c) {                                                       \
        self<L>(c).SaveToFile(S::fileName(c, 1));                                                  \
    }                                                                                              \
    void Class##_SaveToStream(NativeCall& c) {                                                     \
        self<L>(c).SaveToStream(&other<rtl::TStream>(c, 1));                                       \
    }                                                                                              \
    void Class##_Capacity_Read(NativeCall& c) {                                                    \
        c.returnInt(self<L>(c).Capacity());                                                        \
    }                                                                                              \
    void Class##_Capacity_Write(NativeCall& c) {                                                   \
        self<L>(c).SetCapacity(index(c, 1));                                                       \
    }                                                                                              \
    void Class##_CommaText_Read(NativeCall& c) {                                                   \
        S::ret(c, self<L>(c).CommaText());                                                         \
    }                                                                                              \
    void Class##_CommaText_Write(NativeCall& c) {                                                  \
        self<L>(c).SetCommaText(S::arg(c, 1));                                                     \
    }                                                                                              \
    void Class##_Count_Read(NativeCall& c) {                                                       \
        c.returnInt(self<L>(c).Count());                                                           \
    }                                                                                              \
    void Class##_Delimiter_Read(NativeCall& c) {                                                   \
        c.returnInt(S::code(self<L>(c).Delimiter()));                                              \
    }                                                                                              \
    void Class##_Delimiter_Write(NativeCall& c) {                                                  \
        self<L>(c).SetDelimiter(S::ch(c, 1));                                                      \
    }                                                                                              \
    void Class##_DelimitedText_Read(NativeCall& c) {                                               \
        S::ret(c, self<L>(c).DelimitedText());                                                     \
    }                                                                                              \
    void Class##_DelimitedText_Write(NativeCall& c) {                                              \
        self<L>(c).SetDelimitedText(S::arg(c, 1));                                                 \
    }                                                                                              \
    void Class##_LineBreak_Read(NativeCall& c) {                                                   \
        S::ret(c, self<L>(c).LineBreak());                                                         \
    }                                                                                              \
    void Class##_LineBreak_Write(NativeCall& c) {                                                  \
        self<L>(c).SetLineBreak(S::arg(c, 1));                                                     \
    }                                                                                              \
    void Class##_Names_Read(NativeCall& c) {                                                       \
        S::ret(c, self<L>(c).Names(index(c, 1)));                                                  \
    }                                                                                              \
    void Class##_Objects_Read(NativeCall& c) {                                                     \
        returnObject(c, self<L>(c).Objects(index(c, 1)));                                          \
    }                                                                                              \
    void Class##_Objects_Write(NativeCall& c) {                                                    \
        self<L>(c).SetObjects(index(c, 2), objectArg<rtl::TObject>(c, 1));                         \
    }                                                                                              \
    void Class##_QuoteChar_Read(NativeCall& c) {                                                   \
        c.returnInt(S::code(self<L>(c).QuoteChar()));                                              \
    }                                                                                              \
    void Class##_QuoteChar_Write(NativeCall& c) {                                                  \
        self<L>(c).SetQuoteChar(S::ch(c, 1));                                                      \
    }                                                                                              \
    void Class##_Values_Read(NativeCall& c) {                                                      \
        S::ret(c, self<L>(c).Values(S::arg(c, 1)));                                                \
    }                                                                                              \
    void Class##_Values_Write(NativeCall& c) {                                                     \
        self<L>(c).SetValues(S::arg(c, 2), S::arg(c, 1));                                          \
    }                                                                                              \
    void Class##_ValueFromIndex_Read(NativeCall& c) {                                              \
        S::ret(c, self<L>(c).ValueFromIndex(index(c, 1)));                                         \
    }                                                                                              \
    void Class##_ValueFromIndex_Write(NativeCall& c) {                                             \
        self<L>(c).SetValueFromIndex(index(c, 2), S::arg(c, 1));                                   \
    }                                                                                              \
    void Class##_NameValueSeparator_Read(NativeCall& c) {                                          \
        c.returnInt(S::code(self<L>(c).NameValueSeparator()));                                     \
    }                                                                                              \
    void Class##_NameValueSeparator_Write(NativeCall& c) {                                         \
        self<L>(c).SetNameValueSeparator(S::ch(c, 1));                                             \
    }                                                                                              \
    void Class##_StrictDelimiter_Read(NativeCall& c) {                                             \
        c.returnBool(self<L>(c).StrictDelimiter());                                                \
    }                                                                                              \
    void Class##_StrictDelimiter_Write(NativeCall& c) {                                            \
        self<L>(c).SetStrictDelimiter(c.boolArg(1));                                               \
    }                                                                                              \
    void Class##_Strings_Read(NativeCall& c) {                                                     \
        S::ret(c, self<L>(c).Strings(index(c, 1)));                                                \
    }                                                                                              \
    void Class##_Strings_Write(NativeCall& c) {                                                    \
        self<L>(c).SetStrings(index(c, 2), S::arg(c, 1));                                          \
    }                                                                                              \
    void Class##_Text_Read(NativeCall& c) {                                                        \
        S::ret(c, self<L>(c).Text());                                                              \
    }                                                                                              \
    void Class##_Text_Write(NativeCall& c) {                                                       \
        self<L>(c).SetText(S::arg(c, 1));                                                          \
    }

// The members TStringList and TWideStringList share.
#define KS_STRINGLIST_MEMBERS(Class, L, S)                                                         \
    void Class##_Find(NativeCall& c) {                                                             \
        int at = 0;                                                                                \
        const bool found = self<L>(c).Find(S::arg(c, 1), at);                                      \
        storeVar<std::int32_t>(c, 2, at);                                                          \
        c.returnBool(found);                                                                       \
    }                                                                                              \
    void Class##_Sort(NativeCall& c) {                                                             \
        self<L>(c).Sort();                                                                         \
    }                                                                                              \
    void Class##_Duplicates_Read(NativeCall& c) {                                                  \
        c.returnInt(static_cast<int>(self<L>(c).Duplicates()));                                    \
    }                                                                                              \
    void Class##_Duplicates_Write(NativeCall& c) {                                                 \
        self<L>(c).SetDuplicates(static_cast<rtl::TDuplicates>(c.intArg(1)));                      \
    }                                                                                              \
    void Class##_Sorted_Read(NativeCall& c) {                                                      \
        c.returnBool(self<L>(c).Sorted());                                                         \
    }                                                                                              \
    void Class##_Sorted_Write(NativeCall& c) {                                                     \
        self<L>(c).SetSorted(c.boolArg(1));                                                        \
    }                                                                                              \
    void Class##_CaseSensitive_Read(NativeCall& c) {                                               \
        c.returnBool(self<L>(c).CaseSensitive());                                                  \
    }                                                                                              \
    void Class##_CaseSensitive_Write(NativeCall& c) {                                              \
        self<L>(c).SetCaseSensitive(c.boolArg(1));                                                 \
    }                                                                                              \
    void Class##_OnChange_Read(NativeCall& c) {                                                    \
        returnEvent(c, self<L>(c).OnChange());                                                     \
    }                                                                                              \
    void Class##_OnChange_Write(NativeCall& c) {                                                   \
        self<L>(c).SetOnChange(notifyEventArg(c, 1));                                              \
    }                                                                                              \
    void Class##_OnChanging_Read(NativeCall& c) {                                                  \
        returnEvent(c, self<L>(c).OnChanging());                                                   \
    }                                                                                              \
    void Class##_OnChanging_Write(NativeCall& c) {                                                 \
        self<L>(c).SetOnChanging(notifyEventArg(c, 1));                                            \
    }

// Generates the Class_Name helpers the tables name, e.g. TStrings_Add; TWideStrings___ pasted with
// "_" yields four underscores, as in TWideStrings____Add. Reads take an index as argument 1, but
// indexed writes take the new value as argument 1 and the index as argument 2, so Strings_Write
// with arguments "x" and 3 calls SetStrings(3, "x"). Character properties travel as integer codes.
// The list macros' Find stores the position into var argument 2 as int32 even when nothing is
// found, then returns the flag; Duplicates travels as the int of rtl::TDuplicates.
KS_STRINGS_MEMBERS(TStrings, rtl::TStrings, Ansi)
KS_STRINGS_MEMBERS(TWideStrings___, rtl::TWideStrings, Wide)
KS_STRINGLIST_MEMBERS(TStringList, rtl::TStringList, Ansi)
KS_STRINGLIST_MEMBERS(TWideStringList, rtl::TWideStringList, Wide)

void TStrings_AddStrings(NativeCall& c) {
    // The source list comes through other, so a nil source is reported instead of being passed to
    // AddStrings.
    self<rtl::TStrings>(c).AddStrings(&other<rtl::TStrings>(c, 1));
}
// Written by hand with the same four-underscore naming as the generated helpers, so the table
// below can name it alike.
void TWideStrings____AddStrings(NativeCall& c) {
    // Takes another wide list as its source; a nil source is reported through other.
    self<rtl::TWideStrings>(c).AddStrings(&other<rtl::TWideStrings>(c, 1));
}
// Takes an 8-bit TStrings as its source; any width conversion happens inside the rtl
// AddAnsiStrings.
void TWideStrings____AddAnsiStrings(NativeCall& c) {
    // Takes an 8-bit TStrings source; nil is reported through other before the call.
    self<rtl::TWideStrings>(c).AddAnsiStrings(&other<rtl::TStrings>(c, 1));
}

// --- TAnsiStrings ------------------------------------------------------------------

unsigned codePage(const NativeCall& c, int k) {
    // Casts the argument to unsigned for the code-page parameters of the Ex methods, declared as
    // Cardinal.
    return static_cast<unsigned>(c.intArg(k));
}
// Unlike TStrings, whose Ansi traits widen an 8-bit name, these take the file name as a WideString
// argument, matching their declaration texts.
void TAnsiStrings_LoadFromFile(NativeCall& c) {
    // Argument 1 is the file name, read as UTF-16.
    self<rtl::TAnsiStrings>(c).LoadFromFile(wideArg(c, 1));
}
// Writes to the file named by the UTF-16 argument 1.
void TAnsiStrings_SaveToFile(NativeCall& c) {
    self<rtl::TAnsiStrings>(c).SaveToFile(wideArg(c, 1));
}
// Argument 2 is the code page, read through codePage.
void TAnsiStrings_LoadFromFileEx(NativeCall& c) {
    // The code page is handed to the rtl call as given; no value is checked here.
    self<rtl::TAnsiStrings>(c).LoadFromFileEx(wideArg(c, 1), codePage(c, 2));
}
// Same argument layout as LoadFromFileEx: file name first, code page second.
void TAnsiStrings_SaveToFileEx(NativeCall& c) {
    self<rtl::TAnsiStrings>(c).SaveToFileEx(wideArg(c, 1), codePage(c, 2));
}
// The stream must not be nil (other); the code page is argument 2.
void TAnsiStrings_LoadFromStreamEx(NativeCall& c) {
    self<rtl::TAnsiStrings>(c).LoadFromStreamEx(&other<rtl::TStream>(c, 1), codePage(c, 2));
}
// Mirrors LoadFromStreamEx with the same argument layout.
void TAnsiStrings_SaveToStreamEx(NativeCall& c) {
    self<rtl::TAnsiStrings>(c).SaveToStreamEx(&other<rtl::TStream>(c, 1), codePage(c, 2));
}

// --- TWideStrings ------------------------------------------------------------------

void TWideStrings_Create(NativeCall& c) {
    // Hands the script constructor to RuntimeClasses::noFactory under the name
    // "TWideStrings.Create"; the factory rows below register makers for TWideStrings and
    // TWideStringList under that same constructor name.
    RuntimeClasses::noFactory(c, "TWideStrings.Create");
}
// Argument 2 is WithBOM, read as a boolean; the stream must not be nil.
void TWideStrings_LoadFromStream_BOM(NativeCall& c) {
    self<rtl::TWideStrings>(c).LoadFromStream_BOM(&other<rtl::TStream>(c, 1), c.boolArg(2));
}
// Mirrors LoadFromStream_BOM: stream as argument 1, WithBOM as argument 2.
void TWideStrings_SaveToStream_BOM(NativeCall& c) {
    self<rtl::TWideStrings>(c).SaveToStream_BOM(&other<rtl::TStream>(c, 1), c.boolArg(2));
}
// The view belongs to its list: a script's Free of it is refused.
void TWideStrings_AnsiStrings_Read(NativeCall& c) {
    // Returns the view the list already holds with returnObject, not the returnNewObject that
    // runFactory uses for fresh objects.
    returnObject(c, self<rtl::TWideStrings>(c).AnsiStrings());
}
void TWideStrings_AnsiStrings_Write(NativeCall& c) {
    // Reads the argument with objectArg rather than other, so nil is passed on to SetAnsiStrings.
    self<rtl::TWideStrings>(c).SetAnsiStrings(objectArg<rtl::TStrings>(c, 1));
}

// --- buffered strings ---------------------------------------------------------------

void TBufferedAnsiString_Clear(NativeCall& c) {
    // The buffered builders expose no properties; Clear, AddChar, AddString and Value are their
    // only bound calls, as AddBuffer and BuffPtr are declared with no entry point.
    self<rtl::TBufferedAnsiString>(c).Clear();
}
void TBufferedAnsiString_AddChar(NativeCall& c) {
    // One 8-bit character via charArg, matching the AnsiChar parameter.
    self<rtl::TBufferedAnsiString>(c).AddChar(charArg(c, 1));
}
void TBufferedAnsiString_AddString(NativeCall& c) {
    // Appends the whole 8-bit string argument.
    self<rtl::TBufferedAnsiString>(c).AddString(ansiArg(c, 1));
}
void TBufferedAnsiString_Value(NativeCall& c) {
    // Declared as a function, so the text built so far goes back as an 8-bit result.
    returnAnsi(c, self<rtl::TBufferedAnsiString>(c).Value());
}
// The wide builder mirrors the one above, using the UTF-16 conversions instead.
void TBufferedWideString_Clear(NativeCall& c) {
    self<rtl::TBufferedWideString>(c).Clear();
}
void TBufferedWideString_AddChar(NativeCall& c) {
    // One UTF-16 code unit, matching the WideChar parameter.
    self<rtl::TBufferedWideString>(c).AddChar(wideCharArg(c, 1));
}
void TBufferedWideString_AddString(NativeCall& c) {
    // Appends the whole UTF-16 string argument.
    self<rtl::TBufferedWideString>(c).AddString(wideArg(c, 1));
}
void TBufferedWideString_Value(NativeCall& c) {
    // Returns the text built so far as a WideString result.
    returnWide(c, self<rtl::TBufferedWideString>(c).Value());
}

// --- factories ------------------------------------------------------------------------

template <class T> rtl::TObject* make(NativeCall&) {
    // Serves every class here whose objects come from a plain default constructor; the call's
    // arguments are ignored and the object goes back through runFactory's returnNewObject.
    return new T;
}

// The script class TWideStrings___ is served by the rtl parent of TWideStrings, so its helpers and
// published lookups bind against that base.
const rtl::ClassInfo& wideStringsBase() {
    // The parent pointer is dereferenced unchecked, so rtl::TWideStrings must have a parent class.
    return *rtl::TWideStrings::staticClassInfo().parent;
}

// #Name gives the script name and the pasted Class_Name_Read names the generated helper;
// KS_RO(TStrings, Count, "Integer") gives property("Count", "Integer", 1, TStrings_Count_Read,
// nullptr), read-only with no write helper.
#define KS_RO(Class, Name, Type) property(#Name, Type, 1, Class##_##Name##_Read, nullptr)
// Access 0 with both generated helpers; if either helper is missing under that name, this fails to
// compile.
#define KS_RW(Class, Name, Type)                                                                   \
    property(#Name, Type, 0, Class##_##Name##_Read, Class##_##Name##_Write)

// Rows reach the compiler in this order, which eachMember keeps; an indexed property's type list
// names the value type, then the index type, so "string Integer" on Strings means a string indexed
// by Integer.
const MemberDecl kTStringsMembers[] = {
    method("Function Add( const S : string) : Integer", TStrings_Add),
    method("Function AddObject( const S : string; AObject : TObject) : Integer",
           TStrings_AddObject),
    method("Procedure Append( const S : string)", TStrings_Append),
    method("Procedure AddStrings( Strings : TStrings)", TStrings_AddStrings),
    method("Procedure BeginUpdate", TStrings_BeginUpdate),
    method("Procedure Clear", TStrings_Clear),
    method("Procedure Delete( Index : Integer)", TStrings_Delete),
    method("Procedure EndUpdate", TStrings_EndUpdate),
    method("Function Equals( Strings : TStrings) : Boolean", TStrings_Equals),
    method("Procedure Exchange( Index1, Index2 : Integer)", TStrings_Exchange),
    method("Function IndexOf( const S : string) : Integer", TStrings_IndexOf),
    method("Function IndexOfName( const Name : string) : Integer", TStrings_IndexOfName),
    method("Function IndexOfObject( AObject : TObject) : Integer", TStrings_IndexOfObject),
    method("Procedure Insert( Index : Integer; const S : string)", TStrings_Insert),
    method("Procedure InsertObject( Index : Integer; const S : string; AObject : TObject)",
           TStrings_InsertObject),
    method("Procedure LoadFromFile( const FileName : string)", TStrings_LoadFromFile),
    method("Procedure LoadFromStream( Stream : TStream)", TStrings_LoadFromStream),
    method("Procedure Move( CurIndex, NewIndex : Integer)", TStrings_Move),
    method("Procedure SaveToFile( const FileName : string)", TStrings_SaveToFile),
    method("Procedure SaveToStream( Stream : TStream)", TStrings_SaveToStream),
    KS_RW(TStrings, Capacity, "Integer"),
    KS_RW(TStrings, CommaText, "string"),
    KS_RO(TStrings, Count, "Integer"),
    KS_RW(TStrings, Delimiter, "Char"),
    KS_RW(TStrings, DelimitedText, "string"),
    KS_RW(TStrings, LineBreak, "string"),
    KS_RO(TStrings, Names, "string Integer"),
    KS_RW(TStrings, Objects, "TObject Integer"),
    KS_RW(TStrings, QuoteChar, "Char"),
    KS_RW(TStrings, Values, "string string"),
    KS_RW(TStrings, ValueFromIndex, "string Integer"),
    KS_RW(TStrings, NameValueSeparator, "Char"),
    KS_RW(TStrings, StrictDelimiter, "Boolean"),
    KS_RW(TStrings, Strings, "string Integer"),
    KS_RW(TStrings, Text, "string"),
};
// TObject.Create on a script TStrings builds an rtl::TStrings through make.
const FactoryDecl kTStringsFactories[] = {{"TObject.Create", make<rtl::TStrings>}};

// CustomSort has a null entry point, so scripts can compile against it, but BindScriptClass
// registers nothing for it.
const MemberDecl kTStringListMembers[] = {
    method("Function Find( const S : string; var Index : Integer) : Boolean", TStringList_Find),
    method("Procedure Sort", TStringList_Sort),
    method("Procedure CustomSort( Compare : TStringListSortCompare)", nullptr),
    KS_RW(TStringList, Duplicates, "TDuplicates"),
    KS_RW(TStringList, Sorted, "Boolean"),
    KS_RW(TStringList, CaseSensitive, "Boolean"),
    KS_RW(TStringList, OnChange, "TNotifyEvent"),
    KS_RW(TStringList, OnChanging, "TNotifyEvent"),
};
// TObject.Create on a script TStringList builds an rtl::TStringList.
const FactoryDecl kTStringListFactories[] = {{"TObject.Create", make<rtl::TStringList>}};

// Only the code-page aware file and stream methods are listed here; TAnsiStrings takes its other
// members from the TStrings script parent named in kTAnsiStrings.
const MemberDecl kTAnsiStringsMembers[] = {
    method("Procedure LoadFromFile( const FileName : WideString)", TAnsiStrings_LoadFromFile),
    method("Procedure SaveToFile( const FileName : WideString)", TAnsiStrings_SaveToFile),
    method("Procedure LoadFromFileEx( const FileName : WideString; CodePage : Cardinal)",
           TAnsiStrings_LoadFromFileEx),
    method("Procedure SaveToFileEx( const FileName : WideString; CodePage : Cardinal)",
           TAnsiStrings_SaveToFileEx),
    method("Procedure LoadFromStreamEx( Stream : TStream; CodePage : Cardinal)",
           TAnsiStrings_LoadFromStreamEx),
    method("Procedure SaveToStreamEx( Stream : TStream; CodePage : Cardinal)",
           TAnsiStrings_SaveToStreamEx),
};
// TObject.Create on a script TAnsiStrings builds an rtl::TAnsiStrings.
const FactoryDecl kTAnsiStringsFactories[] = {{"TObject.Create", make<rtl::TAnsiStrings>}};

// Shared members of the wide lists. GetEnumerator, GetText, SetText and the StringsAdapter
// property have no entry points and are only declared. The trailing ";" on two texts does not
// change the bound name, since declaredName stops at "(".
const MemberDecl kTWideStrings___Members[] = {
    method("Function Add( const S : WideString) : Integer", TWideStrings____Add),
    method("Function AddObject( const S : WideString; AObject : TObject) : Integer",
           TWideStrings____AddObject),
    method("Procedure Append( const S : WideString)", TWideStrings____Append),
    method("Procedure AddAnsiStrings( Strings : TStrings);", TWideStrings____AddAnsiStrings),
    method("Procedure AddStrings( Strings : TWideStrings);", TWideStrings____AddStrings),
    method("Procedure BeginUpdate", TWideStrings____BeginUpdate),
    method("Procedure Clear", TWideStrings____Clear),
    method("Procedure Delete( Index : Integer)", TWideStrings____Delete),
    method("Procedure EndUpdate", TWideStrings____EndUpdate),
    method("Function Equals( Strings : TWideStrings) : Boolean", TWideStrings____Equals),
    method("Procedure Exchange( Index1, Index2 : Integer)", TWideStrings____Exchange),
    method("Function GetEnumerator : TWideStringsEnumerator", nullptr),
    method("Function GetText : PWideChar", nullptr),
    method("Function IndexOf( const S : WideString) : Integer", TWideStrings____IndexOf),
    method("Function IndexOfName( const Name : WideString) : Integer", TWideStrings____IndexOfName),
    method("Function IndexOfObject( AObject : TObject) : Integer", TWideStrings____IndexOfObject),
    method("Procedure Insert( Index : Integer; const S : WideString)", TWideStrings____Insert),
    method("Procedure InsertObject( Index : Integer; const S : WideString; AObject : TObject)",
           TWideStrings____InsertObject),
    method("Procedure LoadFromFile( const FileName : WideString)", TWideStrings____LoadFromFile),
    method("Procedure LoadFromStream( Stream : TStream)", TWideStrings____LoadFromStream),
    method("Procedure Move( CurIndex, NewIndex : Integer)", TWideStrings____Move),
    method("Procedure SaveToFile( const FileName : WideString)", TWideStrings____SaveToFile),
    method("Procedure SaveToStream( Stream : TStream)", TWideStrings____SaveToStream),
    method("Procedure SetText( Text : PWideChar)", nullptr),
    KS_RW(TWideStrings___, Capacity, "Integer"),
    KS_RW(TWideStrings___, CommaText, "WideString"),
    KS_RO(TWideStrings___, Count, "Integer"),
    KS_RW(TWideStrings___, Delimiter, "WideChar"),
    KS_RW(TWideStrings___, DelimitedText, "WideString"),
    KS_RW(TWideStrings___, LineBreak, "WideString"),
    KS_RO(TWideStrings___, Names, "WideString Integer"),
    KS_RW(TWideStrings___, Objects, "TObject Integer"),
    KS_RW(TWideStrings___, QuoteChar, "WideChar"),
    KS_RW(TWideStrings___, Values, "WideString WideString"),
    KS_RW(TWideStrings___, ValueFromIndex, "WideString Integer"),
    KS_RW(TWideStrings___, NameValueSeparator, "WideChar"),
    KS_RW(TWideStrings___, StrictDelimiter, "Boolean"),
    KS_RW(TWideStrings___, Strings, "WideString Integer"),
    KS_RW(TWideStrings___, Text, "WideString"),
    property("StringsAdapter", "IWideStringsAdapter", 0, nullptr, nullptr),
};
// TObject.Create on the shared base builds an rtl::TWideStrings.
const FactoryDecl kTWideStrings___Factories[] = {{"TObject.Create", make<rtl::TWideStrings>}};

// TWideStrings adds its constructor, the BOM-aware stream methods and the AnsiStrings view to
// TWideStrings___; LastFileCharSet is read-only with no helpers, so nothing is registered for it.
const MemberDecl kTWideStringsMembers[] = {
    method("Constructor Create", TWideStrings_Create),
    method("Procedure LoadFromStream_BOM( Stream : TStream; WithBOM : Boolean)",
           TWideStrings_LoadFromStream_BOM),
    method("Procedure SaveToStream_BOM( Stream : TStream; WithBOM : Boolean)",
           TWideStrings_SaveToStream_BOM),
    KS_RW(TWideStrings, AnsiStrings, "TAnsiStrings"),
    property("LastFileCharSet", "TTntStreamCharSet", 1, nullptr, nullptr),
};
// Keyed by "TWideStrings.Create", the constructor declared in this class's own table, not by
// TObject.Create.
const FactoryDecl kTWideStringsFactories[] = {{"TWideStrings.Create", make<rtl::TWideStrings>}};

// Same shape as kTStringListMembers, with the wide Find and the wide sort-compare type for
// CustomSort.
const MemberDecl kTWideStringListMembers[] = {
    method("Function Find( const S : WideString; var Index : Integer) : Boolean",
           TWideStringList_Find),
    method("Procedure Sort", TWideStringList_Sort),
    method("Procedure CustomSort( Compare : TWideStringListSortCompare)", nullptr),
    KS_RW(TWideStringList, Duplicates, "TDuplicates"),
    KS_RW(TWideStringList, Sorted, "Boolean"),
    KS_RW(TWideStringList, CaseSensitive, "Boolean"),
    KS_RW(TWideStringList, OnChange, "TNotifyEvent"),
    KS_RW(TWideStringList, OnChanging, "TNotifyEvent"),
};
// Also keyed by "TWideStrings.Create": calling that inherited constructor on a script
// TWideStringList builds an rtl::TWideStringList.
const FactoryDecl kTWideStringListFactories[] = {
    {"TWideStrings.Create", make<rtl::TWideStringList>}};

// AddBuffer and BuffPtr take or return PAnsiChar and have null entry points, so they are declared
// only.
const MemberDecl kTBufferedAnsiStringMembers[] = {
    method("Procedure Clear", TBufferedAnsiString_Clear),
    method("Procedure AddChar( const wc : AnsiChar)", TBufferedAnsiString_AddChar),
    method("Procedure AddString( const s : AnsiString)", TBufferedAnsiString_AddString),
    method("Procedure AddBuffer( Buff : PAnsiChar; Chars : Integer)", nullptr),
    method("Function Value : AnsiString", TBufferedAnsiString_Value),
    method("Function BuffPtr : PAnsiChar", nullptr),
};
// TObject.Create on a script TBufferedAnsiString builds the rtl builder.
const FactoryDecl kTBufferedAnsiStringFactories[] = {
    {"TObject.Create", make<rtl::TBufferedAnsiString>}};

// Wide counterpart of kTBufferedAnsiStringMembers; its PWideChar rows are likewise declared only.
const MemberDecl kTBufferedWideStringMembers[] = {
    method("Procedure Clear", TBufferedWideString_Clear),
    method("Procedure AddChar( const wc : WideChar)", TBufferedWideString_AddChar),
    method("Procedure AddString( const s : WideString)", TBufferedWideString_AddString),
    method("Procedure AddBuffer( Buff : PWideChar; Chars : Integer)", nullptr),
    method("Function Value : WideString", TBufferedWideString_Value),
    method("Function BuffPtr : PWideChar", nullptr),
};
// TObject.Create on a script TBufferedWideString builds the rtl builder.
const FactoryDecl kTBufferedWideStringFactories[] = {
    {"TObject.Create", make<rtl::TBufferedWideString>}};

} // namespace

// The default property Strings lets scripts index the object directly. DeclareScriptClass looks
// the parent up by name, so TPersistent has to be declared before this table.
const ClassTable kTStrings = {"TStrings",       "TPersistent", &rtl::TStrings::staticClassInfo,
                              kTStringsMembers, "Strings",     kTStringsFactories};
// Its script parent is TStrings, which has to be declared first; there is no default property.
const ClassTable kTStringList = {
    "TStringList",       "TStrings", &rtl::TStringList::staticClassInfo,
    kTStringListMembers, nullptr,    kTStringListFactories};
// Also a child of the TStrings script class, so it inherits the shared members from that table.
const ClassTable kTAnsiStrings = {
    "TAnsiStrings",       "TStrings", &rtl::TAnsiStrings::staticClassInfo,
    kTAnsiStringsMembers, nullptr,    kTAnsiStringsFactories};
// Served by wideStringsBase, with Strings as the default property like kTStrings.
const ClassTable kTWideStrings___ = {"TWideStrings___", "TPersistent",
                                     &wideStringsBase,  kTWideStrings___Members,
                                     "Strings",         kTWideStrings___Factories};
// The script parent TWideStrings___ carries the shared members, and this table holds only the
// additions; its run-time class is rtl::TWideStrings itself, one step below the parent's.
const ClassTable kTWideStrings = {
    "TWideStrings",       "TWideStrings___", &rtl::TWideStrings::staticClassInfo,
    kTWideStringsMembers, nullptr,           kTWideStringsFactories};
// Declared under TWideStrings, so TWideStrings___ and TWideStrings must both be declared before
// it.
const ClassTable kTWideStringList = {
    "TWideStringList",       "TWideStrings", &rtl::TWideStringList::staticClassInfo,
    kTWideStringListMembers, nullptr,        kTWideStringListFactories};
// Derives directly from TObject in script terms and has no default property.
const ClassTable kTBufferedAnsiString = {
    "TBufferedAnsiString",       "TObject", &rtl::TBufferedAnsiString::staticClassInfo,
    kTBufferedAnsiStringMembers, nullptr,   kTBufferedAnsiStringFactories};
// Same layout as kTBufferedAnsiString, over the UTF-16 builder.
const ClassTable kTBufferedWideString = {
    "TBufferedWideString",       "TObject", &rtl::TBufferedWideString::staticClassInfo,
    kTBufferedWideStringMembers, nullptr,   kTBufferedWideStringFactories};

} // namespace scriptapi::classes
