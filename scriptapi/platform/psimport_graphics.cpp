/*
 * Exposes the vcl graphics classes to Pascal scripts: graphics objects, fonts, pens, brushes,
 * canvases, graphics, pictures, metafiles, bitmaps and icons, along with colour and copy-mode
 * constants and some text and colour routines. DeclareScriptUnit gives the compiler the types,
 * constants, class declarations and routine signatures, in an order where each name exists before
 * anything uses it. BindScriptUnit and BindScriptRoutines attach native handlers to those same
 * tables at run time. Every handler takes a NativeCall, fetches the native object with self<T>,
 * converts each script argument (ANSI strings, set bit masks, enums, records, point arrays), calls
 * the vcl member and converts the result back. Each class table also pairs constructor names with
 * builder functions such as make<TFont>.
 */
#include "scriptapi/platform/psimport_graphics.h"

#include "platform/vcl/metafile.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualcells.h"

#include "platform/rtl/codepage.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/font.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/picture.h"

#include <map>

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TBitmap;
using vcl::TBrush;
using vcl::TCanvas;
using vcl::TFont;
using vcl::TGraphic;
using vcl::TGraphicsObject;
using vcl::TIcon;
using vcl::TMetafile;
using vcl::TMetafileCanvas;
using vcl::TPen;
using vcl::TPicture;

// --- TGraphicsObject, TFont, TPen, TBrush -------------------------------------------------

void TGraphicsObject_HandleAllocated(NativeCall& c) {
    c.returnBool(self<TGraphicsObject>(c).HandleAllocated());
}
// Events cross between script and native code through returnEvent and notifyEventArg. The same
// pair serves every TNotifyEvent property in this file.
void TGraphicsObject_OnChange_Read(NativeCall& c) {
    returnEvent(c, self<TGraphicsObject>(c).OnChange());
}
void TGraphicsObject_OnChange_Write(NativeCall& c) {
    self<TGraphicsObject>(c).SetOnChange(notifyEventArg(c, 1));
}

// The script-side constructor handler passes its qualified name to RuntimeClasses::noFactory. The
// builders for these constructor names are listed in the factory tables further down.
void TFont_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TFont.Create");
}
// Generates a Class_Name_Read and Class_Name_Write pair for an integer property. KS_RW and KS_RO
// rebuild the same names by token pasting, so Class and Name must match the ones used in the
// member tables. Get and Set name the native accessors, which need not share the property's name.
#define KS_INT_PROP(Class, Name, Get, Set)                                                         \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnInt(self<Class>(c).Get());                                                         \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Class>(c).Set(i32(c, 1));                                                             \
    }
// Enum property pair. The getter has the property's own name and the setter is Set plus that name.
// The value reaches the script as its integer value and comes back through en<Enum>, so the script
// enum's member order must agree with the native values.
#define KS_ENUM_PROP(Class, Name, Enum)                                                            \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnInt(static_cast<int>(self<Class>(c).Name()));                                      \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Class>(c).Set##Name(en<Enum>(c, 1));                                                  \
    }
// Boolean pair built the same way, with c.boolArg converting argument 1.
#define KS_BOOL_PROP(Class, Name)                                                                  \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnBool(self<Class>(c).Name());                                                       \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Class>(c).Set##Name(c.boolArg(1));                                                    \
    }
// Handle pair. A handle goes to the script as a plain integer and comes back through a cast to
// rtl::Handle, so scripts only ever see the numeric value.
#define KS_HANDLE_PROP(Class, Name)                                                                \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnInt(self<Class>(c).Name());                                                        \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Class>(c).Set##Name(static_cast<rtl::Handle>(c.intArg(1)));                           \
    }

// Every TFont property except Charset, Name and Style fits one of the macros above; those three
// need their own conversions.
KS_INT_PROP(TFont, PixelsPerInch, PixelsPerInch, SetPixelsPerInch)
void TFont_Charset_Read(NativeCall& c) {
    c.returnInt(self<TFont>(c).Charset());
}
void TFont_Charset_Write(NativeCall& c) {
    // Charset is declared to scripts as Byte and comes back from intArg through a cast to
    // TFontCharset.
    self<TFont>(c).SetCharset(static_cast<vcl::TFontCharset>(c.intArg(1)));
}
KS_INT_PROP(TFont, Color, Color, SetColor)
KS_INT_PROP(TFont, Height, Height, SetHeight)
void TFont_Name_Read(NativeCall& c) {
    // The native font name is a wide string. returnWideAsAnsi gives the script an ANSI string, and
    // ansiArgWide converts the other way when writing.
    returnWideAsAnsi(c, self<TFont>(c).Name());
}
void TFont_Name_Write(NativeCall& c) {
    self<TFont>(c).SetName(ansiArgWide(c, 1));
}
KS_INT_PROP(TFont, Orientation, Orientation, SetOrientation)
KS_ENUM_PROP(TFont, Pitch, vcl::TFontPitch)
KS_INT_PROP(TFont, Size, Size, SetSize)
void TFont_Style_Read(NativeCall& c) {
    // The style set reaches the script as the bit mask of TFontStyles.
    returnSet(c, self<TFont>(c).Style().bits());
}
void TFont_Style_Write(NativeCall& c) {
    // Only the low four bits are kept, one for each of the four TFontStyle members. A set value of
    // 0x13 becomes 0x3, keeping the first two members, and any higher bit is dropped before
    // fromBits sees it.
    self<TFont>(c).SetStyle(vcl::TFontStyles::fromBits(setArg(c, 1) & 0xF));
}

void TPen_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TPen.Create");
}
KS_HANDLE_PROP(TPen, Handle)
KS_INT_PROP(TPen, Color, Color, SetColor)
KS_ENUM_PROP(TPen, Mode, vcl::TPenMode)
KS_ENUM_PROP(TPen, Style, vcl::TPenStyle)
KS_INT_PROP(TPen, Width, Width, SetWidth)

void TBrush_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TBrush.Create");
}
void TBrush_Bitmap_Read(NativeCall& c) {
    returnObject(c, self<TBrush>(c).Bitmap());
}
void TBrush_Bitmap_Write(NativeCall& c) {
    self<TBrush>(c).SetBitmap(objectArg<TBitmap>(c, 1));
}
KS_HANDLE_PROP(TBrush, Handle)
KS_INT_PROP(TBrush, Color, Color, SetColor)
KS_ENUM_PROP(TBrush, Style, vcl::TBrushStyle)

// --- TCanvas ---------------------------------------------------------------------------------

void TCanvas_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TCanvas.Create");
}
// Arc, Chord and Pie take the same eight integer coordinates. One macro reads arguments 1 to 8 in
// order and forwards them to the native member of the same name.
#define KS_CANVAS8(Name)                                                                           \
    void TCanvas_##Name(NativeCall& c) {                                                           \
        self<TCanvas>(c).Name(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), i32(c, 5), i32(c, 6),    \
                              i32(c, 7), i32(c, 8));                                               \
    }
KS_CANVAS8(Arc)
KS_CANVAS8(Chord)
KS_CANVAS8(Pie)
void TCanvas_BrushCopy(NativeCall& c) {
    // Both rectangles arrive as records, the bitmap comes through objectArg, and the colour is a
    // plain integer.
    self<TCanvas>(c).BrushCopy(rectArg(c, 1), objectArg<TBitmap>(c, 2), rectArg(c, 3), i32(c, 4));
}
void TCanvas_CopyRect(NativeCall& c) {
    // The source canvas is read with required<TCanvas> and passed by address. The destination is
    // the canvas the method is called on.
    self<TCanvas>(c).CopyRect(rectArg(c, 1), &required<TCanvas>(c, 2), rectArg(c, 3));
}
void TCanvas_Draw(NativeCall& c) {
    self<TCanvas>(c).Draw(i32(c, 1), i32(c, 2), objectArg<TGraphic>(c, 3));
}
void TCanvas_DrawFocusRect(NativeCall& c) {
    self<TCanvas>(c).DrawFocusRect(rectArg(c, 1));
}
void TCanvas_Ellipse(NativeCall& c) {
    self<TCanvas>(c).Ellipse(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4));
}
void TCanvas_EllipseR(NativeCall& c) {
    self<TCanvas>(c).Ellipse(rectArg(c, 1));
}
void TCanvas_FillRect(NativeCall& c) {
    self<TCanvas>(c).FillRect(rectArg(c, 1));
}
void TCanvas_FloodFill(NativeCall& c) {
    // FillStyle is argument 4 and is converted with en<vcl::TFillStyle>; X, Y and the colour are
    // plain integers.
    self<TCanvas>(c).FloodFill(i32(c, 1), i32(c, 2), i32(c, 3), en<vcl::TFillStyle>(c, 4));
}
void TCanvas_FrameRect(NativeCall& c) {
    self<TCanvas>(c).FrameRect(rectArg(c, 1));
}
void TCanvas_HandleAllocated(NativeCall& c) {
    c.returnBool(self<TCanvas>(c).HandleAllocated());
}
void TCanvas_LineTo(NativeCall& c) {
    self<TCanvas>(c).LineTo(i32(c, 1), i32(c, 2));
}
void TCanvas_Lock(NativeCall& c) {
    self<TCanvas>(c).Lock();
}
void TCanvas_MoveTo(NativeCall& c) {
    self<TCanvas>(c).MoveTo(i32(c, 1), i32(c, 2));
}
void TCanvas_Polygon(NativeCall& c) {
    // Polygon, Polyline and the two Bezier calls copy the script's dynamic array into a
    // std::vector with pointsArg before drawing.
    self<TCanvas>(c).Polygon(pointsArg(c, 1));
}
void TCanvas_Polyline(NativeCall& c) {
    self<TCanvas>(c).Polyline(pointsArg(c, 1));
}
void TCanvas_PolyBezier(NativeCall& c) {
    self<TCanvas>(c).PolyBezier(pointsArg(c, 1));
}
void TCanvas_PolyBezierTo(NativeCall& c) {
    self<TCanvas>(c).PolyBezierTo(pointsArg(c, 1));
}
void TCanvas_Rectangle(NativeCall& c) {
    self<TCanvas>(c).Rectangle(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4));
}
void TCanvas_RectangleR(NativeCall& c) {
    self<TCanvas>(c).Rectangle(rectArg(c, 1));
}
void TCanvas_Refresh(NativeCall& c) {
    self<TCanvas>(c).Refresh();
}
void TCanvas_RoundRect(NativeCall& c) {
    self<TCanvas>(c).RoundRect(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), i32(c, 5), i32(c, 6));
}
void TCanvas_StretchDraw(NativeCall& c) {
    self<TCanvas>(c).StretchDraw(rectArg(c, 1), objectArg<TGraphic>(c, 2));
}
void TCanvas_TextExtent(NativeCall& c) {
    // TextExtent's size record is passed back through returnRecord, as are ClipRect and PenPos
    // below.
    returnRecord(c, self<TCanvas>(c).TextExtent(ansiArgWide(c, 1)));
}
void TCanvas_TextHeight(NativeCall& c) {
    c.returnInt(self<TCanvas>(c).TextHeight(ansiArgWide(c, 1)));
}
void TCanvas_TextOut(NativeCall& c) {
    self<TCanvas>(c).TextOut(i32(c, 1), i32(c, 2), ansiArgWide(c, 3));
}
void TCanvas_TextRect(NativeCall& c) {
    self<TCanvas>(c).TextRect(rectArg(c, 1), i32(c, 2), i32(c, 3), ansiArgWide(c, 4));
}
// Rect and Text are var parameters: the formatted drawing may change both.
void TCanvas_TextRectEx(NativeCall& c) {
    // The rectangle is loaded from its var slot before the native call.
    vcl::TRect r = loadVar<vcl::TRect>(c, 1);
    // The var string slot holds a pointer to the ANSI string data. astrView views that data and
    // fromAnsi converts it, so the native call works on a QString.
    QString text = rtl::fromAnsi(pascal::astrView(*static_cast<void**>(c.varArg(2))));
    // The format set arrives as a bit mask and becomes a TTextFormat through fromBits.
    self<TCanvas>(c).TextRect(r, text, vcl::TTextFormat::fromBits(setArg(c, 3)));
    // Both var results are written back only after the native call returns: the rectangle first,
    // then the string converted back to ANSI.
    storeVar(c, 1, r);
    storeAnsi(c.varArg(2), rtl::toAnsi(text));
}
void TCanvas_TextWidth(NativeCall& c) {
    c.returnInt(self<TCanvas>(c).TextWidth(ansiArgWide(c, 1)));
}
void TCanvas_TryLock(NativeCall& c) {
    c.returnBool(self<TCanvas>(c).TryLock());
}
void TCanvas_Unlock(NativeCall& c) {
    self<TCanvas>(c).Unlock();
}
void TCanvas_Brush_Read(NativeCall& c) {
    // Brush, Font and Pen reads go through returnOwned, as do the sub-objects that TBitmap and
    // TPicture hand out later. TBrush.Bitmap above uses returnObject instead.
    returnOwned(c, self<TCanvas>(c).Brush());
}
void TCanvas_Brush_Write(NativeCall& c) {
    self<TCanvas>(c).SetBrush(&required<TBrush>(c, 1));
}
void TCanvas_ClipRect_Read(NativeCall& c) {
    returnRecord(c, self<TCanvas>(c).ClipRect());
}
KS_INT_PROP(TCanvas, CopyMode, CopyMode, SetCopyMode)
void TCanvas_Font_Read(NativeCall& c) {
    returnOwned(c, self<TCanvas>(c).Font());
}
void TCanvas_Font_Write(NativeCall& c) {
    self<TCanvas>(c).SetFont(&required<TFont>(c, 1));
}
void TCanvas_Handle_Read(NativeCall& c) {
    c.returnInt(self<TCanvas>(c).Handle());
}
// A canvas draws on what its owner gives it; it cannot be pointed at another
// device context.
void TCanvas_Handle_Write(NativeCall& c) {
    TCanvas& cv = self<TCanvas>(c);
    // Writing the value the canvas already has is accepted and changes nothing. Any other value,
    // for example 0 while Handle reads 1234, raises EInvalidOperation.
    if (static_cast<rtl::Handle>(c.intArg(1)) != cv.Handle())
        throw rtl::EInvalidOperation(
            QStringLiteral("A canvas cannot be attached to another device context"));
}
void TCanvas_LockCount_Read(NativeCall& c) {
    c.returnInt(self<TCanvas>(c).LockCount());
}
void TCanvas_CanvasOrientation_Read(NativeCall& c) {
    c.returnInt(static_cast<int>(self<TCanvas>(c).CanvasOrientation()));
}
void TCanvas_Pen_Read(NativeCall& c) {
    returnOwned(c, self<TCanvas>(c).Pen());
}
void TCanvas_Pen_Write(NativeCall& c) {
    self<TCanvas>(c).SetPen(&required<TPen>(c, 1));
}
void TCanvas_PenPos_Read(NativeCall& c) {
    returnRecord(c, self<TCanvas>(c).PenPos());
}
void TCanvas_PenPos_Write(NativeCall& c) {
    // PenPos travels as a TPoint record in both directions.
    self<TCanvas>(c).SetPenPos(recordArg<vcl::TPoint>(c, 1));
}
void TCanvas_Pixels_Read(NativeCall& c) {
    // Pixels is an indexed property; the reader takes X and Y as arguments 1 and 2.
    c.returnInt(self<TCanvas>(c).Pixel(i32(c, 1), i32(c, 2)));
}
void TCanvas_Pixels_Write(NativeCall& c) {
    // In the writer the new colour comes first, as argument 1, and X and Y follow as 2 and 3. This
    // order differs from the reader, and swapping them would paint the wrong pixel.
    self<TCanvas>(c).SetPixel(i32(c, 2), i32(c, 3), i32(c, 1));
}
KS_INT_PROP(TCanvas, TextFlags, TextFlags, SetTextFlags)
void TCanvas_OnChange_Read(NativeCall& c) {
    returnEvent(c, self<TCanvas>(c).OnChange());
}
void TCanvas_OnChange_Write(NativeCall& c) {
    self<TCanvas>(c).SetOnChange(notifyEventArg(c, 1));
}
void TCanvas_OnChanging_Read(NativeCall& c) {
    returnEvent(c, self<TCanvas>(c).OnChanging());
}
void TCanvas_OnChanging_Write(NativeCall& c) {
    self<TCanvas>(c).SetOnChanging(notifyEventArg(c, 1));
}

// --- TGraphic ---------------------------------------------------------------------------------

void TGraphic_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TGraphic.Create");
}
void TGraphic_LoadFromFile(NativeCall& c) {
    self<TGraphic>(c).LoadFromFile(ansiArgWide(c, 1));
}
void TGraphic_SaveToFile(NativeCall& c) {
    self<TGraphic>(c).SaveToFile(ansiArgWide(c, 1));
}
void TGraphic_SetSize(NativeCall& c) {
    self<TGraphic>(c).SetSize(i32(c, 1), i32(c, 2));
}
void TGraphic_Empty_Read(NativeCall& c) {
    c.returnBool(self<TGraphic>(c).Empty());
}
KS_INT_PROP(TGraphic, Height, Height, SetHeight)
KS_BOOL_PROP(TGraphic, Modified)
KS_BOOL_PROP(TGraphic, PaletteModified)
KS_BOOL_PROP(TGraphic, Transparent)
KS_INT_PROP(TGraphic, Width, Width, SetWidth)
void TGraphic_OnChange_Read(NativeCall& c) {
    returnEvent(c, self<TGraphic>(c).OnChange());
}
void TGraphic_OnChange_Write(NativeCall& c) {
    self<TGraphic>(c).SetOnChange(notifyEventArg(c, 1));
}
void TGraphic_OnProgress_Read(NativeCall& c) {
    // The native progress event carries a wide message. toAnsiProgress wraps it so the script
    // handler receives an ANSI string instead.
    returnEvent(c, toAnsiProgress(self<TGraphic>(c).OnProgress()));
}
void TGraphic_OnProgress_Write(NativeCall& c) {
    // fromAnsiProgress does the reverse for a handler the script assigns. Both helpers are defined
    // near the end of this file.
    self<TGraphic>(c).SetOnProgress(fromAnsiProgress(eventArg<AnsiProgressEvent>(c, 1)));
}

// --- TPicture --------------------------------------------------------------------------------

void TPicture_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TPicture.Create");
}
void TPicture_LoadFromFile(NativeCall& c) {
    // TPicture's file methods are declared with WideString parameters and so use wideArg, while
    // TGraphic's take string and use ansiArgWide.
    self<TPicture>(c).LoadFromFile(wideArg(c, 1));
}
void TPicture_SaveToFile(NativeCall& c) {
    self<TPicture>(c).SaveToFile(wideArg(c, 1));
}
void TPicture_Bitmap_Read(NativeCall& c) {
    returnOwned(c, self<TPicture>(c).Bitmap());
}
void TPicture_Bitmap_Write(NativeCall& c) {
    self<TPicture>(c).SetBitmap(objectArg<TBitmap>(c, 1));
}
void TPicture_Graphic_Read(NativeCall& c) {
    returnOwned(c, self<TPicture>(c).Graphic());
}
void TPicture_Graphic_Write(NativeCall& c) {
    self<TPicture>(c).SetGraphic(objectArg<TGraphic>(c, 1));
}
void TPicture_Height_Read(NativeCall& c) {
    c.returnInt(self<TPicture>(c).Height());
}
void TPicture_Icon_Read(NativeCall& c) {
    returnOwned(c, self<TPicture>(c).Icon());
}
void TPicture_Icon_Write(NativeCall& c) {
    self<TPicture>(c).SetIcon(objectArg<TIcon>(c, 1));
}
// The metafile, made (empty) when the picture holds another graphic.
void TPicture_Metafile_Read(NativeCall& c) {
    TPicture& p = self<TPicture>(c);
    // Reading Metafile while the picture holds a bitmap, an icon or no graphic at all replaces
    // that graphic with an empty metafile. The read itself therefore changes the picture.
    if (!dynamic_cast<TMetafile*>(p.Graphic())) {
        TMetafile empty;
        p.SetGraphic(&empty);
    }
    // The result is read back from the picture after the switch, so it is the metafile the picture
    // now holds.
    returnOwned(c, p.Graphic());
}
void TPicture_Metafile_Write(NativeCall& c) {
    self<TPicture>(c).SetGraphic(objectArg<TMetafile>(c, 1));
}
void TPicture_Width_Read(NativeCall& c) {
    c.returnInt(self<TPicture>(c).Width());
}
void TPicture_OnChange_Read(NativeCall& c) {
    returnEvent(c, self<TPicture>(c).OnChange());
}
void TPicture_OnChange_Write(NativeCall& c) {
    self<TPicture>(c).SetOnChange(notifyEventArg(c, 1));
}
void TPicture_OnProgress_Read(NativeCall& c) {
    returnEvent(c, toAnsiProgress(self<TPicture>(c).OnProgress()));
}
void TPicture_OnProgress_Write(NativeCall& c) {
    self<TPicture>(c).SetOnProgress(fromAnsiProgress(eventArg<AnsiProgressEvent>(c, 1)));
}

// --- TMetafileCanvas and TMetafile -------------------------------------------------------------

void TMetafileCanvas_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TMetafileCanvas.Create");
}
// CreateWithComment has its own constructor entry, matching the second factory name registered for
// TMetafileCanvas.
void TMetafileCanvas_CreateWithComment(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TMetafileCanvas.CreateWithComment");
}
void TMetafile_Clear(NativeCall& c) {
    self<TMetafile>(c).Clear();
}
void TMetafile_HandleAllocated(NativeCall& c) {
    c.returnBool(self<TMetafile>(c).HandleAllocated());
}
void TMetafile_ReleaseHandle(NativeCall& c) {
    // The handle is returned as an integer, matching the HENHMETAFILE result declared for scripts.
    c.returnInt(self<TMetafile>(c).ReleaseHandle());
}
void TMetafile_CreatedBy_Read(NativeCall& c) {
    returnWideAsAnsi(c, self<TMetafile>(c).CreatedBy());
}
void TMetafile_Description_Read(NativeCall& c) {
    returnWideAsAnsi(c, self<TMetafile>(c).Description());
}
KS_BOOL_PROP(TMetafile, Enhanced)
KS_HANDLE_PROP(TMetafile, Handle)
KS_INT_PROP(TMetafile, MMWidth, MMWidth, SetMMWidth)
KS_INT_PROP(TMetafile, MMHeight, MMHeight, SetMMHeight)
void TMetafile_Inch_Read(NativeCall& c) {
    c.returnInt(self<TMetafile>(c).Inch());
}
void TMetafile_Inch_Write(NativeCall& c) {
    // Inch is a script Word. The cast to std::uint16_t keeps the value modulo 65536, so 70000
    // becomes 4464.
    self<TMetafile>(c).SetInch(static_cast<std::uint16_t>(c.intArg(1)));
}

// --- TBitmap and TIcon ----------------------------------------------------------------------

void TBitmap_Dormant(NativeCall& c) {
    self<TBitmap>(c).Dormant();
}
void TBitmap_FreeImage(NativeCall& c) {
    self<TBitmap>(c).FreeImage();
}
void TBitmap_HandleAllocated(NativeCall& c) {
    c.returnBool(self<TBitmap>(c).HandleAllocated());
}
void TBitmap_LoadFromResourceName(NativeCall& c) {
    // The instance handle arrives as an integer and is cast to rtl::Handle, and the resource name
    // is converted from ANSI. The TIcon loaders below do the same.
    self<TBitmap>(c).LoadFromResourceName(static_cast<rtl::Handle>(c.intArg(1)), ansiArgWide(c, 2));
}
void TBitmap_LoadFromResourceID(NativeCall& c) {
    self<TBitmap>(c).LoadFromResourceID(static_cast<rtl::Handle>(c.intArg(1)), i32(c, 2));
}
void TBitmap_Mask(NativeCall& c) {
    self<TBitmap>(c).Mask(i32(c, 1));
}
void TBitmap_ReleaseHandle(NativeCall& c) {
    c.returnInt(self<TBitmap>(c).ReleaseHandle());
}
void TBitmap_ReleaseMaskHandle(NativeCall& c) {
    c.returnInt(self<TBitmap>(c).ReleaseMaskHandle());
}
void TBitmap_Canvas_Read(NativeCall& c) {
    returnOwned(c, self<TBitmap>(c).Canvas());
}
KS_HANDLE_PROP(TBitmap, Handle)
KS_ENUM_PROP(TBitmap, HandleType, vcl::TBitmapHandleType)
KS_BOOL_PROP(TBitmap, IgnorePalette)
KS_HANDLE_PROP(TBitmap, MaskHandle)
KS_BOOL_PROP(TBitmap, Monochrome)
KS_ENUM_PROP(TBitmap, PixelFormat, vcl::TPixelFormat)
KS_INT_PROP(TBitmap, TransparentColor, TransparentColor, SetTransparentColor)
KS_ENUM_PROP(TBitmap, TransparentMode, vcl::TTransparentMode)

void TIcon_HandleAllocated(NativeCall& c) {
    c.returnBool(self<TIcon>(c).HandleAllocated());
}
void TIcon_LoadFromResourceName(NativeCall& c) {
    self<TIcon>(c).LoadFromResourceName(static_cast<rtl::Handle>(c.intArg(1)), ansiArgWide(c, 2));
}
void TIcon_LoadFromResourceID(NativeCall& c) {
    self<TIcon>(c).LoadFromResourceID(static_cast<rtl::Handle>(c.intArg(1)), i32(c, 2));
}
void TIcon_ReleaseHandle(NativeCall& c) {
    c.returnInt(self<TIcon>(c).ReleaseHandle());
}
KS_HANDLE_PROP(TIcon, Handle)

// --- factories --------------------------------------------------------------------------------

template <class T> rtl::TObject* make(NativeCall&) {
    // Generic builder for the factory tables. It ignores the call's arguments and
    // default-constructs T.
    return new T;
}
rtl::TObject* makeMetafileCanvas(NativeCall& c) {
    // Argument 1 is the metafile. The ReferenceDevice handle declared after it is not read.
    return new TMetafileCanvas(&required<TMetafile>(c, 1));
}
rtl::TObject* makeMetafileCanvasWithComment(NativeCall& c) {
    // Reads the metafile at argument 1 and the two comment strings at 3 and 4. Argument 2,
    // ReferenceDevice, is skipped.
    return new TMetafileCanvas(&required<TMetafile>(c, 1), ansiArgWide(c, 3), ansiArgWide(c, 4));
}

// Read-only property entry: flag 1 and a null writer. The reader's name is pasted from Class and
// Name, so each KS_RO line needs a matching _Read function above.
#define KS_RO(Class, Name, Type) property(#Name, Type, 1, Class##_##Name##_Read, nullptr)
// Read-write entry: flag 0 with both pasted handlers. The KS_*_PROP macros or the hand-written
// pairs above must define them.
#define KS_RW(Class, Name, Type)                                                                   \
    property(#Name, Type, 0, Class##_##Name##_Read, Class##_##Name##_Write)

// Each member table pairs a declaration string, which the script compiler reads, with the native
// handler bound at run time.
const MemberDecl kTGraphicsObjectMembers[] = {
    method("Function HandleAllocated : Boolean", TGraphicsObject_HandleAllocated),
    KS_RW(TGraphicsObject, OnChange, "TNotifyEvent"),
};

const MemberDecl kTFontMembers[] = {
    method("constructor Create", TFont_Create),
    property("Handle", "HFont", 0, nullptr, nullptr),
    KS_RW(TFont, PixelsPerInch, "Integer"),
    KS_RW(TFont, Charset, "TFontCharset"),
    KS_RW(TFont, Color, "TColor"),
    KS_RW(TFont, Height, "Integer"),
    KS_RW(TFont, Name, "TFontName"),
    KS_RW(TFont, Orientation, "Integer"),
    KS_RW(TFont, Pitch, "TFontPitch"),
    KS_RW(TFont, Size, "Integer"),
    KS_RW(TFont, Style, "TFontStyles"),
};
// Both TFont.Create and the inherited TObject.Create resolve to make<TFont>, so either constructor
// name yields a font.
const FactoryDecl kTFontFactories[] = {{"TFont.Create", make<TFont>},
                                       {"TObject.Create", make<TFont>}};

const MemberDecl kTPenMembers[] = {
    method("constructor Create", TPen_Create),
    method("constructor Create", TPen_Create),
    KS_RW(TPen, Handle, "HPen"),
    KS_RW(TPen, Color, "TColor"),
    KS_RW(TPen, Mode, "TPenMode"),
    KS_RW(TPen, Style, "TPenStyle"),
    KS_RW(TPen, Width, "Integer"),
};
const FactoryDecl kTPenFactories[] = {{"TPen.Create", make<TPen>}, {"TObject.Create", make<TPen>}};

const MemberDecl kTBrushMembers[] = {
    method("constructor Create", TBrush_Create),
    KS_RW(TBrush, Bitmap, "TBitmap"),
    KS_RW(TBrush, Handle, "HBrush"),
    KS_RW(TBrush, Color, "TColor"),
    KS_RW(TBrush, Style, "TBrushStyle"),
};
const FactoryDecl kTBrushFactories[] = {{"TBrush.Create", make<TBrush>},
                                        {"TObject.Create", make<TBrush>}};

// EllipseR and RectangleR give the rectangle-record forms their own script names. Each maps to a
// separate handler that calls the TRect overload of Ellipse or Rectangle.
const MemberDecl kTCanvasMembers[] = {
    method("constructor Create", TCanvas_Create),
    method("Procedure Arc( X1, Y1, X2, Y2, X3, Y3, X4, Y4 : Integer)", TCanvas_Arc),
    method("Procedure BrushCopy( const Dest : TRect; Bitmap : TBitmap; const Source : TRect; "
           "Color : TColor)",
           TCanvas_BrushCopy),
    method("Procedure Chord( X1, Y1, X2, Y2, X3, Y3, X4, Y4 : Integer)", TCanvas_Chord),
    method("Procedure CopyRect( const Dest : TRect; Canvas : TCanvas; const Source : TRect)",
           TCanvas_CopyRect),
    method("Procedure Draw( X, Y : Integer; Graphic : TGraphic)", TCanvas_Draw),
    method("Procedure DrawFocusRect( const Rect : TRect)", TCanvas_DrawFocusRect),
    method("Procedure Ellipse( X1, Y1, X2, Y2 : Integer);", TCanvas_Ellipse),
    method("Procedure EllipseR( const Rect : TRect);", TCanvas_EllipseR),
    method("Procedure FillRect( const Rect : TRect)", TCanvas_FillRect),
    method("Procedure FloodFill( X, Y : Integer; Color : TColor; FillStyle : TFillStyle)",
           TCanvas_FloodFill),
    method("Procedure FrameRect( const Rect : TRect)", TCanvas_FrameRect),
    method("Function HandleAllocated : Boolean", TCanvas_HandleAllocated),
    method("Procedure LineTo( X, Y : Integer)", TCanvas_LineTo),
    method("Procedure Lock", TCanvas_Lock),
    method("Procedure MoveTo( X, Y : Integer)", TCanvas_MoveTo),
    method("Procedure Pie( X1, Y1, X2, Y2, X3, Y3, X4, Y4 : Integer)", TCanvas_Pie),
    method("Procedure Polygon( const Points : TPointArray)", TCanvas_Polygon),
    method("Procedure Polyline( const Points : TPointArray)", TCanvas_Polyline),
    method("Procedure PolyBezier( const Points : TPointArray)", TCanvas_PolyBezier),
    method("Procedure PolyBezierTo( const Points : TPointArray)", TCanvas_PolyBezierTo),
    method("Procedure Rectangle( X1, Y1, X2, Y2 : Integer);", TCanvas_Rectangle),
    method("Procedure RectangleR( const Rect : TRect);", TCanvas_RectangleR),
    method("Procedure Refresh", TCanvas_Refresh),
    method("Procedure RoundRect( X1, Y1, X2, Y2, X3, Y3 : Integer)", TCanvas_RoundRect),
    method("Procedure StretchDraw( const Rect : TRect; Graphic : TGraphic)", TCanvas_StretchDraw),
    method("Function TextExtent( const Text : string) : TSize", TCanvas_TextExtent),
    method("Function TextHeight( const Text : string) : Integer", TCanvas_TextHeight),
    method("Procedure TextOut( X, Y : Integer; const Text : string)", TCanvas_TextOut),
    method("Procedure TextRect( Rect : TRect; X, Y : Integer; const Text : string);",
           TCanvas_TextRect),
    method("Procedure TextRectEx( var Rect : TRect; var Text : string; TextFormat : TTextFormat);",
           TCanvas_TextRectEx),
    method("Function TextWidth( const Text : string) : Integer", TCanvas_TextWidth),
    method("Function TryLock : Boolean", TCanvas_TryLock),
    method("Procedure Unlock", TCanvas_Unlock),
    KS_RW(TCanvas, Brush, "TBrush"),
    KS_RO(TCanvas, ClipRect, "TRect"),
    KS_RW(TCanvas, CopyMode, "TCopyMode"),
    KS_RW(TCanvas, Font, "TFont"),
    KS_RW(TCanvas, Handle, "HDC"),
    KS_RO(TCanvas, LockCount, "Integer"),
    KS_RO(TCanvas, CanvasOrientation, "TCanvasOrientation"),
    KS_RW(TCanvas, Pen, "TPen"),
    KS_RW(TCanvas, PenPos, "TPoint"),
    KS_RW(TCanvas, Pixels, "TColor Integer Integer"),
    KS_RW(TCanvas, TextFlags, "Longint"),
    KS_RW(TCanvas, OnChange, "TNotifyEvent"),
    KS_RW(TCanvas, OnChanging, "TNotifyEvent"),
};
// A canvas of its own draws nowhere until a painter is lent to it.
const FactoryDecl kTCanvasFactories[] = {{"TCanvas.Create", make<TCanvas>},
                                         {"TObject.Create", make<TCanvas>}};

// TGraphic registers no builders of its own. The TGraphic.Create name is keyed instead in the
// factory tables of TMetafile, TBitmap and TIcon, and each of those builds its own class.
const MemberDecl kTGraphicMembers[] = {
    method("constructor Create", TGraphic_Create),
    method("Procedure LoadFromFile( const Filename : string)", TGraphic_LoadFromFile),
    method("Procedure SaveToFile( const Filename : string)", TGraphic_SaveToFile),
    method("Procedure SetSize( AWidth, AHeight : Integer)", TGraphic_SetSize),
    KS_RO(TGraphic, Empty, "Boolean"),
    KS_RW(TGraphic, Height, "Integer"),
    KS_RW(TGraphic, Modified, "Boolean"),
    property("Palette", "HPALETTE", 0, nullptr, nullptr),
    KS_RW(TGraphic, PaletteModified, "Boolean"),
    KS_RW(TGraphic, Transparent, "Boolean"),
    KS_RW(TGraphic, Width, "Integer"),
    KS_RW(TGraphic, OnChange, "TNotifyEvent"),
    KS_RW(TGraphic, OnProgress, "TProgressEvent"),
};

const MemberDecl kTPictureMembers[] = {
    method("constructor Create", TPicture_Create),
    method("Procedure LoadFromFile( const FileName : WideString)", TPicture_LoadFromFile),
    method("Procedure SaveToFile( const FileName : WideString)", TPicture_SaveToFile),
    method("Procedure LoadFromClipboardFormat( AFormat : Word; AData : THandle; APalette : "
           "HPALETTE)",
           nullptr),
    method("Procedure SaveToClipboardFormat( var AFormat : Word; var AData : THandle; var "
           "APalette : HPALETTE)",
           nullptr),
    KS_RW(TPicture, Bitmap, "TBitmap"),
    KS_RW(TPicture, Graphic, "TGraphic"),
    KS_RO(TPicture, Height, "Integer"),
    KS_RW(TPicture, Icon, "TIcon"),
    KS_RW(TPicture, Metafile, "TMetafile"),
    KS_RO(TPicture, Width, "Integer"),
    KS_RW(TPicture, OnChange, "TNotifyEvent"),
    KS_RW(TPicture, OnProgress, "TProgressEvent"),
};
const FactoryDecl kTPictureFactories[] = {{"TPicture.Create", make<TPicture>},
                                          {"TObject.Create", make<TPicture>}};

const MemberDecl kTMetafileCanvasMembers[] = {
    method("Constructor Create( AMetafile : TMetafile; ReferenceDevice : HDC)",
           TMetafileCanvas_Create),
    method("Constructor CreateWithComment( AMetafile : TMetafile; ReferenceDevice : HDC; const "
           "CreatedBy, Description : String)",
           TMetafileCanvas_CreateWithComment),
};
const FactoryDecl kTMetafileCanvasFactories[] = {
    {"TMetafileCanvas.Create", makeMetafileCanvas},
    {"TMetafileCanvas.CreateWithComment", makeMetafileCanvasWithComment}};

const MemberDecl kTMetafileMembers[] = {
    method("Procedure Clear", TMetafile_Clear),
    method("Function HandleAllocated : Boolean", TMetafile_HandleAllocated),
    method("Function ReleaseHandle : HENHMETAFILE", TMetafile_ReleaseHandle),
    KS_RO(TMetafile, CreatedBy, "String"),
    KS_RO(TMetafile, Description, "String"),
    KS_RW(TMetafile, Enhanced, "Boolean"),
    KS_RW(TMetafile, Handle, "HENHMETAFILE"),
    KS_RW(TMetafile, MMWidth, "Integer"),
    KS_RW(TMetafile, MMHeight, "Integer"),
    KS_RW(TMetafile, Inch, "Word"),
};
// TMetafile declares no constructor of its own, so the inherited TGraphic.Create and
// TObject.Create names map to make<TMetafile>.
const FactoryDecl kTMetafileFactories[] = {{"TGraphic.Create", make<TMetafile>},
                                           {"TObject.Create", make<TMetafile>}};

const MemberDecl kTBitmapMembers[] = {
    method("Procedure Dormant", TBitmap_Dormant),
    method("Procedure FreeImage", TBitmap_FreeImage),
    method("Function HandleAllocated : Boolean", TBitmap_HandleAllocated),
    method("Procedure LoadFromResourceName( Instance : THandle; const ResName : String)",
           TBitmap_LoadFromResourceName),
    method("Procedure LoadFromResourceID( Instance : THandle; ResID : Integer)",
           TBitmap_LoadFromResourceID),
    method("Procedure Mask( TransparentColor : TColor)", TBitmap_Mask),
    method("Function ReleaseHandle : HBITMAP", TBitmap_ReleaseHandle),
    method("Function ReleaseMaskHandle : HBITMAP", TBitmap_ReleaseMaskHandle),
    method("Function ReleasePalette : HPALETTE", nullptr),
    KS_RO(TBitmap, Canvas, "TCanvas"),
    KS_RW(TBitmap, Handle, "HBITMAP"),
    KS_RW(TBitmap, HandleType, "TBitmapHandleType"),
    KS_RW(TBitmap, IgnorePalette, "Boolean"),
    KS_RW(TBitmap, MaskHandle, "HBITMAP"),
    KS_RW(TBitmap, Monochrome, "Boolean"),
    KS_RW(TBitmap, PixelFormat, "TPixelFormat"),
    property("ScanLine", "PByteArray Integer", 1, nullptr, nullptr),
    KS_RW(TBitmap, TransparentColor, "TColor"),
    KS_RW(TBitmap, TransparentMode, "TTransparentMode"),
};
// Bitmaps, like metafiles and icons, are built through the inherited TGraphic.Create name.
const FactoryDecl kTBitmapFactories[] = {{"TGraphic.Create", make<TBitmap>},
                                         {"TObject.Create", make<TBitmap>}};

const MemberDecl kTIconMembers[] = {
    method("Function HandleAllocated : Boolean", TIcon_HandleAllocated),
    method("Procedure LoadFromResourceName( Instance : THandle; const ResName : String)",
           TIcon_LoadFromResourceName),
    method("Procedure LoadFromResourceID( Instance : THandle; ResID : Integer)",
           TIcon_LoadFromResourceID),
    method("Function ReleaseHandle : HICON", TIcon_ReleaseHandle),
    KS_RW(TIcon, Handle, "HICON"),
};
const FactoryDecl kTIconFactories[] = {{"TGraphic.Create", make<TIcon>},
                                       {"TObject.Create", make<TIcon>}};

// Each ClassTable gives the script class name, the script parent name, the native class info, the
// member table, a field left null in every table here, and the factory table.
const ClassTable kTGraphicsObject = {
    "TGraphicsObject",       "TPersistent", &TGraphicsObject::staticClassInfo,
    kTGraphicsObjectMembers, nullptr,       {}};
const ClassTable kTFont = {"TFont",       "TGraphicsObject", &TFont::staticClassInfo,
                           kTFontMembers, nullptr,           kTFontFactories};
const ClassTable kTPen = {"TPen",       "TGraphicsObject", &TPen::staticClassInfo,
                          kTPenMembers, nullptr,           kTPenFactories};
const ClassTable kTBrush = {"TBrush",       "TGraphicsObject", &TBrush::staticClassInfo,
                            kTBrushMembers, nullptr,           kTBrushFactories};
const ClassTable kTCanvas = {"TCanvas",       "TPersistent", &TCanvas::staticClassInfo,
                             kTCanvasMembers, nullptr,       kTCanvasFactories};
// The empty factory lists of TGraphicsObject and TGraphic mean no builder is registered under
// those classes' own names.
const ClassTable kTGraphic = {"TGraphic",       "TPersistent", &TGraphic::staticClassInfo,
                              kTGraphicMembers, nullptr,       {}};
const ClassTable kTPicture = {"TPicture",       "TPersistent", &TPicture::staticClassInfo,
                              kTPictureMembers, nullptr,       kTPictureFactories};
// TMetafileCanvas derives from TCanvas on the script side and registers only its two own
// constructor names, not TObject.Create.
const ClassTable kTMetafileCanvas = {
    "TMetafileCanvas",       "TCanvas", &TMetafileCanvas::staticClassInfo,
    kTMetafileCanvasMembers, nullptr,   kTMetafileCanvasFactories};
const ClassTable kTMetafile = {"TMetafile",       "TGraphic", &TMetafile::staticClassInfo,
                               kTMetafileMembers, nullptr,    kTMetafileFactories};
const ClassTable kTBitmap = {"TBitmap",       "TGraphic", &TBitmap::staticClassInfo,
                             kTBitmapMembers, nullptr,    kTBitmapFactories};
const ClassTable kTIcon = {"TIcon",       "TGraphic", &TIcon::staticClassInfo,
                           kTIconMembers, nullptr,    kTIconFactories};

// --- declarations ------------------------------------------------------------------------------

const TypeDecl kColorType[] = {{"TColor", "Integer"}};

// Builds a system-colour value as the base 0xFF000000 plus an index. For example, sys(0x0F) for
// clBtnFace is 0xFF00000F, or 4278190095, which std::int64_t holds without going negative.
constexpr std::int64_t sys(int i) {
    return 0xFF000000LL + i;
}
// Plain colours are declared as LongWord and the sys() colours as Integer. clLtGray and clDkGray
// carry the same values as clSilver and clGray.
const ConstDecl kConstants[] = {
    intConst("clSystemColor", "LongWord", 0xFF000000LL),
    intConst("clBlack", "LongWord", 0),
    intConst("clMaroon", "LongWord", 0x80),
    intConst("clGreen", "LongWord", 0x8000),
    intConst("clOlive", "LongWord", 0x8080),
    intConst("clNavy", "LongWord", 0x800000),
    intConst("clPurple", "LongWord", 0x800080),
    intConst("clTeal", "LongWord", 0x808000),
    intConst("clGray", "LongWord", 0x808080),
    intConst("clSilver", "LongWord", 0xC0C0C0),
    intConst("clRed", "LongWord", 0xFF),
    intConst("clLime", "LongWord", 0xFF00),
    intConst("clYellow", "LongWord", 0xFFFF),
    intConst("clBlue", "LongWord", 0xFF0000),
    intConst("clFuchsia", "LongWord", 0xFF00FF),
    intConst("clAqua", "LongWord", 0xFFFF00),
    intConst("clLtGray", "LongWord", 0xC0C0C0),
    intConst("clDkGray", "LongWord", 0x808080),
    intConst("clWhite", "LongWord", 0xFFFFFF),
    intConst("clScrollBar", "Integer", sys(0)),
    intConst("clBackground", "Integer", sys(1)),
    intConst("clActiveCaption", "Integer", sys(2)),
    intConst("clInactiveCaption", "Integer", sys(3)),
    intConst("clMenu", "Integer", sys(4)),
    intConst("clWindow", "Integer", sys(5)),
    intConst("clWindowFrame", "Integer", sys(6)),
    intConst("clMenuText", "Integer", sys(7)),
    intConst("clWindowText", "Integer", sys(8)),
    intConst("clCaptionText", "Integer", sys(9)),
    intConst("clActiveBorder", "Integer", sys(0x0A)),
    intConst("clInactiveBorder", "Integer", sys(0x0B)),
    intConst("clAppWorkSpace", "Integer", sys(0x0C)),
    intConst("clHighlight", "Integer", sys(0x0D)),
    intConst("clHighlightText", "Integer", sys(0x0E)),
    intConst("clBtnFace", "Integer", sys(0x0F)),
    intConst("clBtnShadow", "Integer", sys(0x10)),
    intConst("clGrayText", "Integer", sys(0x11)),
    intConst("clBtnText", "Integer", sys(0x12)),
    intConst("clInactiveCaptionText", "Integer", sys(0x13)),
    intConst("clBtnHighlight", "Integer", sys(0x14)),
    intConst("cl3DDkShadow", "Integer", sys(0x15)),
    intConst("cl3DLight", "Integer", sys(0x16)),
    intConst("clInfoText", "Integer", sys(0x17)),
    intConst("clInfoBk", "Integer", sys(0x18)),
    intConst("StandardColorsCount", "LongInt", 16),
    intConst("clMoneyGreen", "LongWord", 0xC0DCC0),
    intConst("clSkyBlue", "LongWord", 0xF0CAA6),
    intConst("clCream", "LongWord", 0xF0FBFF),
    intConst("clMedGray", "LongWord", 0xA4A0A0),
    intConst("ExtendedColorsCount", "LongInt", 4),
    intConst("clNone", "LongWord", 0x1FFFFFFF),
    intConst("clDefault", "LongWord", 0x20000000),
    intConst("cmBlackness", "LongWord", 0x42),
    intConst("cmDstInvert", "LongWord", 0x550009),
    intConst("cmMergeCopy", "LongWord", 0xC000CA),
    intConst("cmMergePaint", "LongWord", 0xBB0226),
    intConst("cmNotSrcCopy", "LongWord", 0x330008),
    intConst("cmNotSrcErase", "LongWord", 0x1100A6),
    intConst("cmPatCopy", "LongWord", 0xF00021),
    intConst("cmPatInvert", "LongWord", 0x5A0049),
    intConst("cmPatPaint", "LongWord", 0xFB0A09),
    intConst("cmSrcAnd", "LongWord", 0x8800C6),
    intConst("cmSrcCopy", "LongWord", 0xCC0020),
    intConst("cmSrcErase", "LongWord", 0x440328),
    intConst("cmSrcInvert", "LongWord", 0x660046),
    intConst("cmSrcPaint", "LongWord", 0xEE0086),
    intConst("cmWhiteness", "LongWord", 0xFF0062),
};

// Types the graphics-object classes need: the font, pen and brush enums and sets, plus TPointArray
// for the polygon methods of TCanvas.
const TypeDecl kTypes1[] = {
    {"HMetafile", "THandle"},
    {"HEnhMetafile", "THandle"},
    {"TPointArray", "array of TPoint"},
    {"TFontPitch", "( fpDefault, fpVariable, fpFixed )"},
    {"TFontName", "string"},
    {"TFontCharset", "Byte"},
    {"TFontStyle", "( fsBold, fsItalic, fsUnderline, fsStrikeOut )"},
    {"TFontStyles", "set of TFontStyle"},
    {"TFontStylesBase", "set of TFontStyle"},
    {"TPenStyle", "( psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, "
                  "psUserStyle, psAlternate )"},
    {"TPenMode", "( pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, "
                 "pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, "
                 "pmNotMask, pmXor, pmNotXor )"},
    {"TBrushStyle", "( bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, "
                    "bsCross, bsDiagCross )"},
};
// Forward class names. TBrush.Bitmap and the canvas's Draw, StretchDraw and BrushCopy name
// TGraphic and TBitmap before those classes are declared, and TPicture names TIcon and TMetafile
// before theirs.
const char* const kAhead[] = {"TGraphic", "TBitmap", "TIcon", "TMetafile"};
// Types used by TCanvas members (TFillStyle, TCopyMode, TCanvasOrientation, TTextFormat), declared
// just before TCanvas.
const TypeDecl kTypes2[] = {
    {"TFillStyle", "( fsSurface, fsBorder )"},
    {"TFillMode", "( fmAlternate, fmWinding )"},
    {"TCopyMode", "Longint"},
    {"TCanvasStates", "( csHandleValid, csFontValid, csPenValid, csBrushValid )"},
    {"TCanvasState", "set of TCanvasStates"},
    {"TCanvasOrientation", "( coLeftToRight, coRightToLeft )"},
    {"TTextFormats", "( tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, "
                     "tfPathEllipsis, tfExpandTabs, tfExternalLeading, tfLeft, tfModifyString, "
                     "tfNoClip, tfNoPrefix, tfRight, tfRtlReading, tfSingleLine, tfTop, "
                     "tfVerticalCenter, tfWordBreak )"},
    {"TTextFormat", "set of TTextFormats"},
};
// TProgressEvent is needed by the OnProgress properties of TGraphic and TPicture.
const TypeDecl kTypes3[] = {
    {"TProgressStage", "( psStarting, psRunning, psEnding )"},
    {"TProgressEvent", "Procedure ( Sender : TObject; Stage : TProgressStage; PercentDone : "
                       "Byte; RedrawNow : Boolean; const R : TRect; const Msg : string)"},
};
// Bitmap enums, declared just before TBitmap, whose HandleType, PixelFormat and TransparentMode
// properties use them.
const TypeDecl kTypes4[] = {
    {"TBitmapHandleType", "( bmDIB, bmDDB )"},
    {"TPixelFormat",
     "( pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom )"},
    {"TTransparentMode", "( tmAuto, tmFixed )"},
};

// --- routines ---------------------------------------------------------------------------------

void CanvasTextRect(NativeCall& c) {
    // Free routines have no self, so the canvas is their parameter at index 0 and the rest follow
    // from 1. Their text parameters are WideString and are read with wideArg.
    vcl::CanvasTextRect(&required<TCanvas>(c, 0), rectArg(c, 1), i32(c, 2), i32(c, 3),
                        wideArg(c, 4));
}
void CanvasTextOut(NativeCall& c) {
    vcl::CanvasTextOut(&required<TCanvas>(c, 0), i32(c, 1), i32(c, 2), wideArg(c, 3));
}
void CanvasTextExtent(NativeCall& c) {
    returnRecord(c, vcl::CanvasTextExtent(&required<TCanvas>(c, 0), wideArg(c, 1)));
}
void DCTextExtent(NativeCall& c) {
    // Works on a raw device-context handle passed as an integer, not on a canvas.
    returnRecord(c, vcl::DCTextExtent(static_cast<rtl::Handle>(c.intArg(0)), wideArg(c, 1)));
}
void CanvasTextWidth(NativeCall& c) {
    c.returnInt(vcl::CanvasTextWidth(&required<TCanvas>(c, 0), wideArg(c, 1)));
}
void CanvasTextHeight(NativeCall& c) {
    c.returnInt(vcl::CanvasTextHeight(&required<TCanvas>(c, 0), wideArg(c, 1)));
}
void ColorToRGB(NativeCall& c) {
    c.returnInt(vcl::ColorToRGB(i32(c, 0)));
}
void ColorToString(NativeCall& c) {
    returnWideAsAnsi(c, vcl::ColorToString(i32(c, 0)));
}
void StringToColor(NativeCall& c) {
    c.returnInt(vcl::StringToColor(ansiArgWide(c, 0)));
}
void ColorToIdent(NativeCall& c) {
    // The var Ident is written only when the lookup succeeds. On failure the script's variable
    // keeps its old value and the result is False.
    QString ident;
    const bool ok = vcl::ColorToIdent(i32(c, 0), ident);
    if (ok) storeAnsi(c.varArg(1), rtl::toAnsi(ident));
    c.returnBool(ok);
}
void IdentToColor(NativeCall& c) {
    // Same pattern in the other direction: the script's var Color is stored only on success, and
    // the local 0 never reaches it otherwise.
    std::int32_t color = 0;
    const bool ok = vcl::IdentToColor(ansiArgWide(c, 0), color);
    if (ok) storeVar<std::int32_t>(c, 1, color);
    c.returnBool(ok);
}
void CharsetToIdent(NativeCall& c) {
    // Charset lookups follow the same write-back-only-on-success rule as the colour lookups.
    QString ident;
    const bool ok = vcl::CharsetToIdent(i32(c, 0), ident);
    if (ok) storeAnsi(c.varArg(1), rtl::toAnsi(ident));
    c.returnBool(ok);
}
void IdentToCharset(NativeCall& c) {
    std::int32_t charset = 0;
    const bool ok = vcl::IdentToCharset(ansiArgWide(c, 0), charset);
    if (ok) storeVar<std::int32_t>(c, 1, charset);
    c.returnBool(ok);
}
// The platform keeps one 8 x 8 checker bitmap per pair of colours and hands
// out the same object every time; scripts may use it but not free it.
void AllocPatternBitmap(NativeCall& c) {
    // Function-local static cache. Entries are created on first request and never removed, so each
    // distinct colour pair allocates one bitmap for the life of the process.
    static std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<TBitmap>> cache;
    const auto key = std::pair{i32(c, 0), i32(c, 1)};
    // operator[] inserts an empty unique_ptr for a new pair, which the test below fills. A
    // repeated pair finds the existing bitmap and skips the drawing.
    std::unique_ptr<TBitmap>& b = cache[key];
    if (!b) {
        b = std::make_unique<TBitmap>();
        b->SetSize(8, 8);
        QImage& img = b->image();
        // The first argument is the background and the second the foreground, matching BkColor,
        // FgColor in the declaration.
        const QColor bk = vcl::toQColor(key.first), fg = vcl::toQColor(key.second);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixelColor(x, y, ((x + y) % 2) ? fg : bk);
        b->setProgramOwned(true);
    }
    // The cache keeps ownership. Every call with the same pair hands the script a pointer to the
    // same object.
    returnObject(c, b.get());
}

// Routine signatures in the form the compiler reads, each paired with the handler that
// BindScriptRoutines attaches.
const RoutineDecl kRoutines[] = {
    {"Procedure CanvasTextRect( Canvas : TCanvas; Rect : TRect; X, Y : Integer; const Text : "
     "WideString)",
     CanvasTextRect},
    {"Procedure CanvasTextOut( Canvas : TCanvas; X, Y : Integer; const Text : WideString)",
     CanvasTextOut},
    {"Function CanvasTextExtent( Canvas : TCanvas; const Text : WideString) : TSize",
     CanvasTextExtent},
    {"Function DCTextExtent( hDC : THandle; const Text : WideString) : TSize", DCTextExtent},
    {"Function CanvasTextWidth( Canvas : TCanvas; const Text : WideString) : Integer",
     CanvasTextWidth},
    {"Function CanvasTextHeight( Canvas : TCanvas; const Text : WideString) : Integer",
     CanvasTextHeight},
    {"Function ColorToRGB( Color : TColor) : Longint", ColorToRGB},
    {"Function ColorToString( Color : TColor) : string", ColorToString},
    {"Function StringToColor( const S : string) : TColor", StringToColor},
    {"Function ColorToIdent( Color : Longint; var Ident : string) : Boolean", ColorToIdent},
    {"Function IdentToColor( const Ident : string; var Color : Longint) : Boolean", IdentToColor},
    {"Function CharsetToIdent( Charset : Longint; var Ident : string) : Boolean", CharsetToIdent},
    {"Function IdentToCharset( const Ident : string; var Charset : Longint) : Boolean",
     IdentToCharset},
    {"Function AllocPatternBitmap( BkColor, FgColor : TColor) : TBitmap", AllocPatternBitmap},
};

// All eleven class tables, bound in the same order that DeclareScriptUnit declares them.
const ClassTable* const kBound[] = {&kTGraphicsObject, &kTFont,    &kTPen,     &kTBrush,
                                    &kTCanvas,         &kTGraphic, &kTPicture, &kTMetafileCanvas,
                                    &kTMetafile,       &kTBitmap,  &kTIcon};

} // namespace

namespace visual {
vcl::TProgressEvent fromAnsiProgress(AnsiProgressEvent e) {
    // An empty script handler gives an empty native event.
    if (!e) return {};
    // code and data are taken before e is moved into the closure and then handed to the new event.
    // The wrapper therefore carries the same code and data pair as the script handler.
    const void* code = e.code();
    const void* data = e.data();
    return vcl::TProgressEvent(
        [e = std::move(e)](rtl::TObject* sender, vcl::TProgressStage stage, std::uint8_t percent,
                           bool redraw, const vcl::TRect& r, const QString& msg) {
            // Each call converts the native wide message to ANSI before invoking the script
            // handler; the other arguments pass through unchanged.
            e(sender, stage, percent, redraw, r, rtl::toAnsi(msg));
        },
        code, data);
}
AnsiProgressEvent toAnsiProgress(vcl::TProgressEvent e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    // Mirror of fromAnsiProgress. It wraps a native event for the script side and converts the
    // ANSI message back with fromAnsi.
    return AnsiProgressEvent(
        [e = std::move(e)](rtl::TObject* sender, vcl::TProgressStage stage, std::uint8_t percent,
                           bool redraw, const vcl::TRect& r, const std::string& msg) {
            e(sender, stage, percent, redraw, r, rtl::fromAnsi(msg));
        },
        code, data);
}

std::vector<vcl::TPoint> pointsArg(const pascal::NativeCall& c, int k) {
    // Argument k holds the dynamic array's data pointer, and rcLength reads the element count from
    // it.
    const void* arr = c.args[k].p;
    const std::int32_t n = pascal::rcLength(arr);
    std::vector<vcl::TPoint> out(static_cast<size_t>(n));
    // The elements are copied byte for byte, so the script's TPoint must have the same layout as
    // vcl::TPoint. An empty array, with n of 0, leaves the vector empty and skips memcpy.
    if (n > 0) std::memcpy(out.data(), arr, static_cast<size_t>(n) * sizeof(vcl::TPoint));
    return out;
}
} // namespace visual

void TPSImport_Graphics::DeclareScriptUnit(pascal::Compiler& c) {
    // TColor is declared first because the constants and later class members use it.
    declareTypes(c, kColorType);
    declareConstants(c, kConstants);
    declareTypes(c, kTypes1);
    // These forward declarations come before the classes so that members can name TGraphic,
    // TBitmap, TIcon and TMetafile early.
    for (const char* name : kAhead)
        declareClassAhead(c, name);
    DeclareScriptClass(c, kTGraphicsObject);
    DeclareScriptClass(c, kTFont);
    DeclareScriptClass(c, kTPen);
    DeclareScriptClass(c, kTBrush);
    // Each later type group is declared just before the first class that uses it.
    declareTypes(c, kTypes2);
    DeclareScriptClass(c, kTCanvas);
    declareTypes(c, kTypes3);
    DeclareScriptClass(c, kTGraphic);
    DeclareScriptClass(c, kTPicture);
    DeclareScriptClass(c, kTMetafileCanvas);
    DeclareScriptClass(c, kTMetafile);
    declareTypes(c, kTypes4);
    DeclareScriptClass(c, kTBitmap);
    DeclareScriptClass(c, kTIcon);
    // Routines come last, after every type and class their signatures name.
    declareRoutines(c, kRoutines);
}

void TPSImport_Graphics::BindScriptUnit(pascal::Executor& exec) {
    // Pictures keep metafiles as metafiles.
    static const bool registered = [] {
        // The function-local static runs this registration only once per process, however many
        // executors call BindScriptUnit.
        TPicture::RegisterGraphicClass(TMetafile::staticClassInfo(),
                                       [] { return std::make_unique<TMetafile>(); });
        return true;
    }();
    (void)registered;
    // Class binding, unlike the registration above, is repeated for each executor.
    for (const ClassTable* cls : kBound)
        BindScriptClass(exec, *cls);
}

void TPSImport_Graphics::BindScriptRoutines(pascal::Executor& exec) {
    // Attaches the same kRoutines table the compiler was given, so each declaration stays paired
    // with its handler.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
