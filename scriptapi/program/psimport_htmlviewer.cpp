/*
 * Exposes the HTML viewer control and its right-click parameter object to Pascal scripts. Most
 * viewer members are generic rows (the KS_* macros and shared visual rows) that bind getters,
 * setters and methods directly. The hand-written wrappers cover var parameters, newly made
 * objects, 8-bit strings, string lists the viewer keeps, Double fields, and events whose script
 * type differs from the program's. The eventdetail Cell specialisations let event parameters of
 * these pointer types reach script handlers as objects. CompileImport declares THTMLViewer ahead,
 * then TRightClickParameters, the event and enum types and the viewer class, and ExecImport binds
 * both classes.
 */
#include "scriptapi/program/psimport_htmlviewer.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualcells.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/html/htmlviewer.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/metafile.h"
#include "platform/vcl/popupmenu.h"

namespace scriptapi {

// How the viewer's event parameters cross to script procedures.
namespace eventdetail {
// Each specialisation marks the pointer type as an object cell, so a script handler receiving, for
// example, a TMemoryStream* gets an object reference to it.
template <> struct Cell<rtl::TMemoryStream*> : ObjectCell<rtl::TMemoryStream> {};
template <> struct Cell<vcl::TBitmap*> : ObjectCell<vcl::TBitmap> {};
template <> struct Cell<rtl::TStrings*> : ObjectCell<rtl::TStrings> {};
template <> struct Cell<html::THTMLViewer*> : ObjectCell<html::THTMLViewer> {};
template <> struct Cell<html::TRightClickParameters*> : ObjectCell<html::TRightClickParameters> {};
} // namespace eventdetail

namespace {

using html::THTMLViewer;
using html::TRightClickParameters;
using pascal::NativeCall;
using V = THTMLViewer;

// Script string argument k, which is 8-bit, widened to a QString for viewer calls that take
// UTF-16.
QString a(const NativeCall& c, int k) {
    return ansiArgWide(c, k);
}
int i32(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}

// --- methods that the generic rows cannot serve ----------------------------------

void V_LoadFromString(NativeCall& c) {
    // The UTF-16 text as it is; the reference is 8-bit.
    self<V>(c).LoadFromString(wideArg(c, 1), a(c, 2));
}
// Reference is the 8-bit string at argument 2, widened like every a() argument; the Strings object
// goes through as given.
void V_LoadStrings(NativeCall& c) {
    self<V>(c).LoadStrings(objectArg<rtl::TStrings>(c, 1), a(c, 2));
}
void V_LoadTextStrings(NativeCall& c) {
    self<V>(c).LoadTextStrings(objectArg<rtl::TStrings>(c, 1));
}
void V_LoadFromStream(NativeCall& c) {
    self<V>(c).LoadFromStream(objectArg<rtl::TStream>(c, 1), a(c, 2));
}
void V_LoadStream(NativeCall& c) {
    // ft arrives as an integer and is cast straight to THTMLFileType, so the script enum's order
    // (HTMLType, TextType, ImgType, OtherType) has to match the program's values.
    self<V>(c).LoadStream(a(c, 1), objectArg<rtl::TMemoryStream>(c, 2),
                          static_cast<html::THTMLFileType>(c.intArg(3)));
}
void V_InsertImage(NativeCall& c) {
    c.returnBool(self<V>(c).InsertImage(a(c, 1), objectArg<rtl::TMemoryStream>(c, 2)));
}
void V_ReplaceImage(NativeCall& c) {
    self<V>(c).ReplaceImage(a(c, 1), objectArg<rtl::TStream>(c, 2));
}
void V_DisplayPosToXY(NativeCall& c) {
    // x and y start at 0 so the var arguments always receive defined values; both are stored
    // whether or not ok is true.
    int x = 0, y = 0;
    const bool ok = self<V>(c).DisplayPosToXY(i32(c, 1), x, y);
    storeVar<std::int32_t>(c, 2, x);
    storeVar<std::int32_t>(c, 3, y);
    c.returnBool(ok);
}
void V_PtInObject(NativeCall& c) {
    // The found object goes back as its script handle, or 0 (nil) when there is none, and it is
    // stored even when ok is false.
    rtl::TObject* obj = nullptr;
    const bool ok = self<V>(c).PtInObject(i32(c, 1), i32(c, 2), obj);
    storeVar<std::uint32_t>(c, 3, obj ? obj->handle() : 0);
    c.returnBool(ok);
}
void V_MakeBitmap(NativeCall& c) {
    // MakeBitmap and MakeMetaFile results go out through returnNewObject, whereas objects the
    // viewer keeps use returnObject or returnOwned.
    returnNewObject(c, self<V>(c).MakeBitmap(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4)));
}
void V_MakeMetaFile(NativeCall& c) {
    returnNewObject(c, self<V>(c).MakeMetaFile(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4)));
}
void V_GetCharAtPos(NativeCall& c) {
    // The var Ch and Font are written only when ok; on failure they keep the values the script
    // passed in.
    QChar ch;
    vcl::TFont* font = nullptr;
    const bool ok = self<V>(c).GetCharAtPos(i32(c, 1), ch, font);
    if (ok) {
        storeVar<std::uint16_t>(c, 2, ch.unicode());
        // The font is marked program-owned before its handle goes out, so the script side treats
        // it as the viewer's.
        if (font) font->setProgramOwned(true); // the viewer keeps it
        storeVar<std::uint32_t>(c, 3, font ? font->handle() : 0);
    }
    c.returnBool(ok);
}

// --- properties of their own -------------------------------------------------------

// A string list the viewer keeps: the script may use it, not free it;
// writing one copies its lines.
template <auto G> void ownedList(NativeCall& c) {
    // G is the viewer member function that returns the list; there is one instance per property
    // (Visited, History, LinkAttributes, NameList, TitleHistory).
    visual::returnOwned(c, (self<V>(c).*G)());
}
void V_Visited_Write(NativeCall& c) {
    // A nil source is ignored and leaves Visited unchanged; otherwise Assign copies the source's
    // lines into the viewer's own list.
    auto* source = objectArg<rtl::TStrings>(c, 1);
    if (source) self<V>(c).Visited()->Assign(source);
}
void V_FrameOwner_Read(NativeCall& c) {
    returnObject(c, self<V>(c).FrameOwner());
}
void V_FrameOwner_Write(NativeCall& c) {
    self<V>(c).SetFrameOwner(objectArg<rtl::TObject>(c, 1));
}
// IDControl is an indexed read-only property, and argument 1 is its ID string index.
void V_IDControl_Read(NativeCall& c) {
    returnObject(c, self<V>(c).IDControl(a(c, 1)));
}
void V_IDDisplay_Read(NativeCall& c) {
    c.returnBool(self<V>(c).IDDisplay(a(c, 1)));
}
// For the indexed write, the value is argument 1 and the ID index is argument 2, the reverse of
// their order in SetIDDisplay's parameters.
void V_IDDisplay_Write(NativeCall& c) {
    self<V>(c).SetIDDisplay(a(c, 2), c.boolArg(1));
}
template <double V::*F> void readDouble(NativeCall& c) {
    // Reads the public Double field through the member pointer F; writeDouble assigns the field
    // directly, so no setter runs on a write.
    c.returnFloat(self<V>(c).*F);
}
template <double V::*F> void writeDouble(NativeCall& c) {
    self<V>(c).*F = c.floatArg(1);
}
// One Double property named after the field, with no index, bound to the readDouble and
// writeDouble instances for V::Name.
#define KS_DOUBLE(Name) property(#Name, "Double", 0, &readDouble<&V::Name>, &writeDouble<&V::Name>)

// The viewer's pack events are public slots.
template <class Event, Event V::*Slot> void readEvent(NativeCall& c) {
    // Reads and writes the public slot directly; returnEvent and eventArg convert between a script
    // handler and the program's Event type.
    returnEvent(c, self<V>(c).*Slot);
}
template <class Event, Event V::*Slot> void writeEvent(NativeCall& c) {
    self<V>(c).*Slot = eventArg<Event>(c, 1);
}
#define KS_EVENT(Name, Type, Event)                                                                \
    property(#Name, Type, 0, &readEvent<Event, &V::Name>, &writeEvent<Event, &V::Name>)

// OnHotSpotClick: the program's event takes UTF-16, the script's 8-bit
// text; both keep the handler's identity.
using AnsiHotSpotClick =
    rtl::TEvent<void(rtl::TObject* sender, const std::string& src, bool& handled)>;
// Wraps an 8-bit script handler as the viewer's UTF-16 event and converts the source text with
// rtl::toAnsi on each call. The wrapper keeps the original code and data pointers, and an empty
// handler maps to an empty event, which clears the slot.
html::THotSpotClickEvent fromAnsiClick(AnsiHotSpotClick e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    return html::THotSpotClickEvent(
        [e = std::move(e)](rtl::TObject* sender, const QString& src, bool& handled) {
            e(sender, rtl::toAnsi(src), handled);
        },
        code, data);
}
// The reverse wrap, used for reads: the viewer's UTF-16 handler becomes one the script calls with
// 8-bit text, which is converted with rtl::fromAnsi before the call.
AnsiHotSpotClick toAnsiClick(html::THotSpotClickEvent e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    return AnsiHotSpotClick(
        [e = std::move(e)](rtl::TObject* sender, const std::string& src, bool& handled) {
            e(sender, rtl::fromAnsi(src), handled);
        },
        code, data);
}
void V_OnHotSpotClick_Read(NativeCall& c) {
    // The script never sees the viewer's UTF-16 event itself, only a wrapper that carries the same
    // code and data pointers.
    returnEvent(c, toAnsiClick(self<V>(c).OnHotSpotClick));
}
void V_OnHotSpotClick_Write(NativeCall& c) {
    self<V>(c).OnHotSpotClick = fromAnsiClick(eventArg<AnsiHotSpotClick>(c, 1));
}
// OnImageRequest is the script's stream request.
void V_OnImageRequest_Read(NativeCall& c) {
    returnEvent(c, self<V>(c).OnImageStreamRequest);
}
void V_OnImageRequest_Write(NativeCall& c) {
    // Unlike OnHotSpotClick, the script's event type is used here as is, with no text conversion.
    self<V>(c).OnImageStreamRequest = eventArg<html::TGetImageEvent>(c, 1);
}

// TRightClickParameters: 8-bit texts, a picture object, a word.
using R = TRightClickParameters;
// Each field is read and written directly, with no checks; URL and Target use the 8-bit helpers,
// while ClickWord uses the wide ones.
void R_URL_Read(NativeCall& c) {
    returnAnsi(c, self<R>(c).URL);
}
void R_URL_Write(NativeCall& c) {
    self<R>(c).URL = ansiArg(c, 1);
}
void R_Target_Read(NativeCall& c) {
    returnAnsi(c, self<R>(c).Target);
}
void R_Target_Write(NativeCall& c) {
    self<R>(c).Target = ansiArg(c, 1);
}
void R_Image_Read(NativeCall& c) {
    returnObject(c, self<R>(c).Image);
}
void R_Image_Write(NativeCall& c) {
    // Any object, or nil, is stored in Image, although the script declares the property as
    // TImageObj.
    self<R>(c).Image = objectArg<rtl::TObject>(c, 1);
}
void R_ImageX_Read(NativeCall& c) {
    c.returnInt(self<R>(c).ImageX);
}
void R_ImageX_Write(NativeCall& c) {
    self<R>(c).ImageX = i32(c, 1);
}
void R_ImageY_Read(NativeCall& c) {
    c.returnInt(self<R>(c).ImageY);
}
void R_ImageY_Write(NativeCall& c) {
    self<R>(c).ImageY = i32(c, 1);
}
void R_ClickWord_Read(NativeCall& c) {
    returnWide(c, self<R>(c).ClickWord);
}
void R_ClickWord_Write(NativeCall& c) {
    self<R>(c).ClickWord = wideArg(c, 1);
}

// --- declarations --------------------------------------------------------------------

const TypeDecl kTypes[] = {
    {"TFileBrowseEvent", "Procedure ( Sender, Obj : TObject; var S : string)"},
    {"TGetBitmapEvent", "Procedure ( Sender : TObject; const SRC : string; var Bitmap : TBitmap; "
                        "var Color : TColor)"},
    {"TGetImageEvent",
     "Procedure ( Sender : TObject; const SRC : string; var Stream : TMemoryStream)"},
    {"TGetStreamEvent",
     "Procedure ( Sender : TObject; const SRC : string; var Stream : TMemoryStream)"},
    {"THotSpotClickEvent",
     "Procedure ( Sender : TObject; const SRC : string; var Handled : Boolean)"},
    {"THotSpotEvent", "Procedure ( Sender : TObject; const SRC : string)"},
    {"THTMLPagePrinted", "Procedure ( Sender : TObject; HFViewer : THTMLViewer; NumPage : Integer; "
                         "LastPage : Boolean; var XL, XR : Integer; var StopPrinting : Boolean)"},
    {"THTObjectEvent", "Procedure ( Sender, Obj : TObject; const Attribute : string)"},
    {"THTProgressEvent",
     "Procedure ( Sender : TObject; Stage : TProgressStage; PercentDone : Integer)"},
    {"TImageClickEvent", "Procedure ( Sender, Obj : TObject; Button : TMouseButton; Shift : "
                         "TShiftState; X, Y : Integer)"},
    {"TImageOverEvent", "Procedure ( Sender, Obj : TObject; Shift : TShiftState; X, Y : Integer)"},
    {"TIncludeType", "Procedure ( Sender : TObject; const Command : string; Params : TStrings; "
                     "var IString : string)"},
    {"TLinkType", "Procedure ( Sender : TObject; const Rel, Rev, Href : string)"},
    {"TMetaRefreshType", "Procedure ( Sender : TObject; Delay : Integer; const URL : string)"},
    {"TMetaType", "Procedure ( Sender : TObject; const HttpEq, Name, Content : string)"},
    {"TObjectClickEvent", "Procedure ( Sender, Obj : TObject; const OnClick : string)"},
    {"TPagePrinted", "Procedure ( Sender : TObject; Canvas : TCanvas; NumPage, W, H : Integer; "
                     "var StopPrinting : Boolean)"},
    {"TParseEvent", "Procedure ( Sender : TObject; var Source : string)"},
    {"TProcessingEvent", "Procedure ( Sender : TObject; ProcessingOn : Boolean)"},
    {"TRightClickEvent", "Procedure ( Sender : TObject; Parameters : TRightClickParameters)"},
    {"TSoundType",
     "Procedure ( Sender : TObject; const SRC : string; Loop : Integer; Terminate : boolean)"},
    {"THTMLBorderStyle", "( htFocused, htNone, htSingle )"},
    {"THTMLFileType", "( HTMLType, TextType, ImgType, OtherType )"},
    {"HTOptionEnum",
     "( htOverLinksActive, htNoLinkUnderline, htPrintTableBackground, htPrintBackground, "
     "htPrintMonochromeBlack, htShowDummyCaret, htShowVScroll, htNoWheelMouse, htNoLinkHilite )"},
    {"THTMLViewerOptions", "set of htOptionEnum"},
};

// Each row gives the script name, the type, a flag and the read and write wrappers. Across both
// tables, the flag is 1 on exactly the rows that have no write wrapper.
const MemberDecl kRightClickMembers[] = {
    property("URL", "string", 0, R_URL_Read, R_URL_Write),
    property("Target", "string", 0, R_Target_Read, R_Target_Write),
    property("Image", "TImageObj", 0, R_Image_Read, R_Image_Write),
    property("ImageX", "Integer", 0, R_ImageX_Read, R_ImageX_Write),
    property("ImageY", "Integer", 0, R_ImageY_Read, R_ImageY_Write),
    property("ClickWord", "WideString", 0, R_ClickWord_Read, R_ClickWord_Write),
};

using vcl::TControl;
using vcl::TWinControl;
// Rows mix hand-written property and method entries, KS_M and KS_MA member bindings, KS_PUB names
// and shared visual rows. The A forms appear on members whose script types are string or
// TFontName.
const MemberDecl kViewerMembers[] = {
    property("FrameOwner", "TObject", 0, V_FrameOwner_Read, V_FrameOwner_Write),
    property("Visited", "TStringList", 0, &ownedList<&V::Visited>, V_Visited_Write),
    KS_MA("Procedure AddVisitedLink( const S : string)", &V::AddVisitedLink),
    KS_M("Procedure CheckVisitedLinks", &V::CheckVisitedLinks),
    KS_MA("Function HTMLExpandFilename( const Filename : string) : string", &V::HTMLExpandFilename),
    KS_MA("Procedure LoadFromFile( const FileName : string)", &V::LoadFromFile),
    KS_MA("Procedure LoadTextFromString( const S : string)", &V::LoadTextFromString),
    method("Procedure LoadFromString( const WS : WideString; const Reference : string);",
           V_LoadFromString),
    method("Procedure LoadFromStream( const AStream : TStream; const Reference : string)",
           V_LoadFromStream),
    method("Procedure LoadStrings( const Strings : TStrings; const Reference : string)",
           V_LoadStrings),
    KS_MA("Procedure LoadTextFile( const FileName : string)", &V::LoadTextFile),
    KS_MA("Procedure LoadImageFile( const FileName : string)", &V::LoadImageFile),
    method("Procedure LoadTextStrings( Strings : TStrings)", V_LoadTextStrings),
    method("Procedure LoadStream( const URL : string; AStream : TMemoryStream; ft : THTMLFileType)",
           V_LoadStream),
    KS_MA("Function PositionTo( Dest : string) : Boolean", &V::PositionTo),
    KS_M("Function Find( const S : WideString; MatchCase : Boolean) : Boolean", &V::Find),
    KS_M("Function FindEx( const S : WideString; MatchCase, Reverse : Boolean) : Boolean",
         &V::FindEx),
    KS_M("Procedure Clear", &V::Clear),
    KS_M("Procedure CopyToClipboard", &V::CopyToClipboard),
    KS_M("Procedure SelectAll", &V::SelectAll),
    KS_M("Procedure ClearHistory", &V::ClearHistory),
    KS_M("Procedure Reload", &V::Reload),
    method("Function InsertImage( const Src : string; Stream : TMemoryStream) : Boolean",
           V_InsertImage),
    KS_M("Function FindSourcePos( DisplayPos : Integer) : Integer", &V::FindSourcePos),
    KS_M("Function FindDisplayPos( SourcePos : Integer; Prev : Boolean) : Integer",
         &V::FindDisplayPos),
    method("Function DisplayPosToXY( DisplayPos : Integer; var X, Y : Integer) : Boolean",
           V_DisplayPosToXY),
    method("Function PtInObject( X, Y : Integer; var Obj : TObject) : Boolean", V_PtInObject),
    KS_M("Function XYToDisplayPos( X, Y : Integer) : Integer", &V::XYToDisplayPos),
    method("Procedure ReplaceImage( const NameID : string; NewImage : TStream)", V_ReplaceImage),
    KS_M("Procedure Reformat", &V::Reformat),
    KS_M("Procedure HTProgress( Percent : Integer)", &V::HTProgress),
    KS_M("Procedure HTProgressEnd", &V::HTProgressEnd),
    KS_M("Procedure HTProgressInit", &V::HTProgressInit),
    KS_M("Function FullDisplaySize( FormatWidth : Integer) : TSize", &V::FullDisplaySize),
    method("Function MakeBitmap( YTop, FormatWidth, Width, Height : Integer) : TBitmap",
           V_MakeBitmap),
    method("Function MakeMetaFile( YTop, FormatWidth, Width, Height : Integer) : TMetaFile",
           V_MakeMetaFile),
    KS_M("Procedure ControlMouseMove( Sender : TObject; Shift : TShiftState; X, Y : Integer)",
         &V::ControlMouseMove),
    method("Function GetCharAtPos( Pos : Integer; var Ch : WideChar; var Font : TFont) : Boolean",
           V_GetCharAtPos),
    KS_M("Function GetTextByIndices( AStart, ALast : Integer) : WideString", &V::GetTextByIndices),
    // Control properties.
    KS_PUB("Align"),
    KS_PUB("Anchors"),
    KS_PUB("Cursor"),
    KS_PUB("Enabled"),
    KS_PUB("PopupMenu"),
    KS_PUB("ShowHint"),
    KS_PUB("TabOrder"),
    KS_PUB("TabStop"),
    KS_PUB("Visible"),
    // Viewer properties.
    KS_RWA("Base", "string", &V::Base, &V::SetBase),
    KS_ROA("BaseTarget", "string", &V::BaseTarget),
    KS_RW("BorderStyle", "THTMLBorderStyle", &V::BorderStyle, &V::SetBorderStyle),
    KS_RW("CaretPos", "Integer", &V::CaretPos, &V::SetCaretPos),
    KS_RW("CharSet", "TFontCharset", &V::CharSet, &V::SetCharSet),
    KS_RW("CodePage", "Integer", &V::CodePage, &V::SetCodePage),
    KS_ROA("CurrentFile", "string", &V::CurrentFile),
    KS_RW("DefBackground", "TColor", &V::DefBackground, &V::SetDefBackground),
    KS_RW("DefFontColor", "TColor", &V::DefFontColor, &V::SetDefFontColor),
    KS_RWA("DefFontName", "TFontName", &V::DefFontName, &V::SetDefFontName),
    KS_RW("DefFontSize", "Integer", &V::DefFontSize, &V::SetDefFontSize),
    KS_RW("DefHotSpotColor", "TColor", &V::DefHotSpotColor, &V::SetDefHotSpotColor),
    KS_RW("DefOverLinkColor", "TColor", &V::DefOverLinkColor, &V::SetDefOverLinkColor),
    KS_RWA("DefPreFontName", "TFontName", &V::DefPreFontName, &V::SetDefPreFontName),
    KS_RW("DefVisitedLinkColor", "TColor", &V::DefVisitedLinkColor, &V::SetDefVisitedLinkColor),
    KS_RW("Dither", "Boolean", &V::Dither, &V::SetDither),
    KS_ROA("DocumentSource", "string", &V::DocumentSource),
    KS_ROA("DocumentTitle", "string", &V::DocumentTitle),
    property("History", "TStrings", 1, &ownedList<&V::History>, nullptr),
    KS_RW("HistoryIndex", "Integer", &V::HistoryIndex, &V::SetHistoryIndex),
    KS_RW("HistoryMaxCount", "Integer", &V::HistoryMaxCount, &V::SetHistoryMaxCount),
    KS_RW("HScrollBarPosition", "Integer", &V::HScrollBarPosition, &V::SetHScrollBarPosition),
    KS_RO("HScrollBarRange", "Integer", &V::HScrollBarRange),
    KS_RW("HTOptions", "ThtmlViewerOptions", &V::HTOptions, &V::SetHTOptions),
    property("IDControl", "TObject string", 1, V_IDControl_Read, nullptr),
    property("IDDisplay", "Boolean string", 0, V_IDDisplay_Read, V_IDDisplay_Write),
    KS_RW("ImageCacheCount", "Integer", &V::ImageCacheCount, &V::SetImageCacheCount),
    property("LinkAttributes", "TStringList", 1, &ownedList<&V::LinkAttributes>, nullptr),
    KS_RO("LinkStart", "TPoint", &V::LinkStart),
    KS_RW("LinkText", "WideString", &V::LinkText, &V::SetLinkText),
    KS_RW("MarginHeight", "Integer", &V::MarginHeight, &V::SetMarginHeight),
    KS_RW("MarginWidth", "Integer", &V::MarginWidth, &V::SetMarginWidth),
    KS_RO("MaxVertical", "Integer", &V::MaxVertical),
    property("NameList", "TStringList", 1, &ownedList<&V::NameList>, nullptr),
    KS_RW("NoSelect", "Boolean", &V::NoSelect, &V::SetNoSelect),
    visual::rows::kPosition<V>,
    KS_DOUBLE(PrintMarginBottom),
    KS_DOUBLE(PrintMarginLeft),
    KS_DOUBLE(PrintMarginRight),
    KS_DOUBLE(PrintMarginTop),
    KS_DOUBLE(PrintScale),
    KS_RO("Processing", "Boolean", &V::Processing),
    visual::rows::kScrollBars<V>,
    visual::rows::kSelLength<V>,
    visual::rows::kSelStart<V>,
    KS_RO("SelText", "WideString", &V::SelText),
    KS_RWA("ServerRoot", "string", &V::ServerRoot, &V::SetServerRoot),
    KS_RWA("Target", "string", &V::Target, &V::SetTarget),
    KS_ROA("TitleAttr", "string", &V::TitleAttr),
    property("TitleHistory", "TStrings", 1, &ownedList<&V::TitleHistory>, nullptr),
    KS_RWA("URL", "string", &V::URL, &V::SetURL),
    KS_RW("ViewImages", "Boolean", &V::ViewImages, &V::SetViewImages),
    KS_RW("VisitedMaxCount", "Integer", &V::VisitedMaxCount, &V::SetVisitedMaxCount),
    KS_RW("VScrollBarPosition", "Integer", &V::VScrollBarPosition, &V::SetVScrollBarPosition),
    KS_RO("VScrollBarRange", "Integer", &V::VScrollBarRange),
    // Events.
    KS_PUB("OnEnter"),
    KS_PUB("OnExit"),
    KS_PUB("OnKeyDown"),
    KS_PUB("OnKeyPress"),
    KS_PUB("OnKeyUp"),
    KS_PUB("OnMouseDown"),
    KS_PUB("OnMouseMove"),
    KS_PUB("OnMouseUp"),
    KS_PUB("OnMouseWheel"),
    KS_EVENT(OnBitmapRequest, "TGetBitmapEvent", html::TGetBitmapEvent),
    KS_PUB("OnDragDrop"),
    KS_PUB("OnDragOver"),
    KS_EVENT(OnFileBrowse, "TFileBrowseEvent", html::TFileBrowseEvent),
    KS_EVENT(OnHistoryChange, "TNotifyEvent", rtl::TNotifyEvent),
    property("OnHotSpotClick", "THotSpotClickEvent", 0, V_OnHotSpotClick_Read,
             V_OnHotSpotClick_Write),
    KS_EVENT(OnHotSpotCovered, "THotSpotEvent", html::THotSpotEvent),
    KS_EVENT(OnHTStreamRequest, "TGetStreamEvent", html::TGetStreamEvent),
    KS_EVENT(OnImageClick, "TImageClickEvent", html::TImageClickEvent),
    KS_EVENT(OnImageOver, "TImageOverEvent", html::TImageOverEvent),
    property("OnImageRequest", "TGetImageEvent", 0, V_OnImageRequest_Read, V_OnImageRequest_Write),
    KS_EVENT(OnInclude, "TIncludeType", html::TIncludeType),
    KS_EVENT(OnLink, "TLinkType", html::TLinkType),
    KS_EVENT(OnMeta, "TMetaType", html::TMetaType),
    KS_EVENT(OnMetaRefresh, "TMetaRefreshType", html::TMetaRefreshType),
    KS_EVENT(OnMouseDouble, "TMouseEvent", vcl::TMouseEvent),
    KS_EVENT(OnObjectBlur, "THTObjectEvent", html::THTObjectEvent),
    KS_EVENT(OnObjectChange, "THTObjectEvent", html::THTObjectEvent),
    KS_EVENT(OnObjectClick, "TObjectClickEvent", html::TObjectClickEvent),
    KS_EVENT(OnObjectFocus, "THTObjectEvent", html::THTObjectEvent),
    KS_EVENT(OnParseBegin, "TParseEvent", html::TParseEvent),
    KS_EVENT(OnParseEnd, "TNotifyEvent", rtl::TNotifyEvent),
    KS_EVENT(OnPrintFooter, "TPagePrinted", html::TPagePrinted),
    KS_EVENT(OnPrintHeader, "TPagePrinted", html::TPagePrinted),
    KS_EVENT(OnPrintHTMLFooter, "THTMLPagePrinted", html::THTMLPagePrinted),
    KS_EVENT(OnPrintHTMLHeader, "THTMLPagePrinted", html::THTMLPagePrinted),
    KS_EVENT(OnProcessing, "TProcessingEvent", html::TProcessingEvent),
    KS_EVENT(OnProgress, "THTProgressEvent", html::THTProgressEvent),
    KS_EVENT(OnRightClick, "TRightClickEvent", html::TRightClickEvent),
    KS_EVENT(OnSoundRequest, "TSoundType", html::TSoundType),
};

// Given an empty factory set, unlike the viewer's winControlFactories.
const ClassTable kRightClick = {
    "TRightClickParameters", "TObject", &TRightClickParameters::staticClassInfo,
    kRightClickMembers,      nullptr,   {}};
const ClassTable kViewer = {"THTMLViewer",  "TWinControl", &V::staticClassInfo,
                            kViewerMembers, nullptr,       visual::winControlFactories<V>};

} // namespace

void TPSImport_HTMLViewer::CompileImport(pascal::Compiler& compiler) {
    // The early declaration lets THTMLPagePrinted in kTypes name THTMLViewer before the class is
    // declared. TRightClickParameters comes before the types because TRightClickEvent names it.
    declareClassAhead(compiler, "THTMLViewer");
    DeclareScriptClass(compiler, kRightClick);
    declareTypes(compiler, kTypes);
    DeclareScriptClass(compiler, kViewer);
}

void TPSImport_HTMLViewer::ExecImport(pascal::Executor& exec) {
    // Only the two classes are bound; the event and enum types declared at compile time carry no
    // code.
    BindScriptClass(exec, kRightClick);
    BindScriptClass(exec, kViewer);
}

} // namespace scriptapi
