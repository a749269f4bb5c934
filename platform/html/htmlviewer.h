#pragma once
// THTMLViewer: an HTML pane over QTextBrowser. It shows what its owner
// hands it (text, files, streams, string lists) and never fetches anything
// from the network: pictures come from the owner (AddImage, OnImageRequest,
// OnBitmapRequest, OnHTStreamRequest) or from local files below Base; a
// link click follows a local anchor ("#name") unless OnHotSpotClick took
// it, and never starts a program or a browser.
//
// The component holds the document (a QTextDocument it owns, laid out by
// the widget when there is one), the selection, the scroll position, the
// history and the page's pre-scanned facts; the widget is its servant.
// Texts of the pack's 8-bit members are cp1251 (std::string); the
// program's own panes use the UTF-16 members. Print settings are stored
// only: this system prints nothing, so the print events never fire; nor do
// the form-object events (pages show no form controls here).

#include "platform/html/htmlprescan.h"

#include "platform/rtl/object.h"
#include "platform/vcl/color.h"
#include "platform/vcl/custommemo.h"
#include "platform/vcl/events.h"
#include "platform/vcl/font.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/types.h"
#include "platform/vcl/wincontrol.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTextDocument;

namespace rtl {
class TMemoryStream;
class TStream;
class TStringList;
class TStrings;
} // namespace rtl
namespace vcl {
class TBitmap;
class TCanvas;
class TMetafile;
} // namespace vcl

namespace html {

class THTMLViewer;

// What OnRightClick describes; it lives only while the handler runs.
class TRightClickParameters : public rtl::TObject {
    KS_RTL_CLASS(TRightClickParameters, "TRightClickParameters", rtl::TObject)
public:
    std::string URL, Target; // cp1251
    rtl::TObject* Image = nullptr;
    int ImageX = 0, ImageY = 0;
    QString ClickWord;
};

enum class THTMLBorderStyle : std::uint8_t { htFocused, htNone, htSingle };
enum class THTMLFileType : std::uint8_t { HTMLType, TextType, ImgType, OtherType };
enum class HTOptionEnum : std::uint8_t {
    htOverLinksActive,
    htNoLinkUnderline,
    htPrintTableBackground,
    htPrintBackground,
    htPrintMonochromeBlack,
    htShowDummyCaret,
    htShowVScroll,
    htNoWheelMouse,
    htNoLinkHilite
};
using THTMLViewerOptions = rtl::TSet<HTOptionEnum>;

// The program's events (UTF-16): src is the address as the HTML wrote it.
using THotSpotClickEvent =
    rtl::TEvent<void(rtl::TObject* sender, const QString& src, bool& handled)>;
using TImageRequestEvent =
    rtl::TEvent<void(rtl::TObject* sender, const QString& src, QImage& image)>;

// The pack's events, 8-bit texts (cp1251).
using TFileBrowseEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* obj, std::string& s)>;
using TGetBitmapEvent = rtl::TEvent<void(rtl::TObject* sender, const std::string& src,
                                         vcl::TBitmap*& bitmap, int& color)>;
using TGetStreamEvent =
    rtl::TEvent<void(rtl::TObject* sender, const std::string& src, rtl::TMemoryStream*& stream)>;
using TGetImageEvent = TGetStreamEvent;
using THotSpotEvent = rtl::TEvent<void(rtl::TObject* sender, const std::string& src)>;
using THTMLPagePrinted = rtl::TEvent<void(rtl::TObject* sender, THTMLViewer* hfViewer, int numPage,
                                          bool lastPage, int& xl, int& xr, bool& stopPrinting)>;
using THTObjectEvent =
    rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* obj, const std::string& attribute)>;
using THTProgressEvent =
    rtl::TEvent<void(rtl::TObject* sender, vcl::TProgressStage stage, int percentDone)>;
using TImageClickEvent =
    rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* obj, vcl::TMouseButton button,
                     vcl::TShiftState shift, int x, int y)>;
using TImageOverEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* obj,
                                         vcl::TShiftState shift, int x, int y)>;
using TIncludeType = rtl::TEvent<void(rtl::TObject* sender, const std::string& command,
                                      rtl::TStrings* params, std::string& iString)>;
using TLinkType = rtl::TEvent<void(rtl::TObject* sender, const std::string& rel,
                                   const std::string& rev, const std::string& href)>;
using TMetaRefreshType = rtl::TEvent<void(rtl::TObject* sender, int delay, const std::string& url)>;
using TMetaType = rtl::TEvent<void(rtl::TObject* sender, const std::string& httpEq,
                                   const std::string& name, const std::string& content)>;
using TObjectClickEvent =
    rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* obj, const std::string& onClick)>;
using TPagePrinted = rtl::TEvent<void(rtl::TObject* sender, vcl::TCanvas* canvas, int numPage,
                                      int w, int h, bool& stopPrinting)>;
using TParseEvent = rtl::TEvent<void(rtl::TObject* sender, std::string& source)>;
using TProcessingEvent = rtl::TEvent<void(rtl::TObject* sender, bool processingOn)>;
using TRightClickEvent = rtl::TEvent<void(rtl::TObject* sender, TRightClickParameters* parameters)>;
using TSoundType =
    rtl::TEvent<void(rtl::TObject* sender, const std::string& src, int loop, bool terminate)>;

// Sizes a page may be drawn at (FullDisplaySize, MakeBitmap): beyond them a
// request raises EInvalidOperation instead of allocating without bound.
inline constexpr int kMaxFormatWidth = 16384;
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{64} << 20;

class THTMLViewer : public vcl::TWinControl {
    KS_RTL_CLASS(THTMLViewer, "THTMLViewer", vcl::TWinControl)
public:
    explicit THTMLViewer(rtl::TComponent* owner = nullptr);
    ~THTMLViewer() override;

    // --- loading ------------------------------------------------------------------
    // Shows html (UTF-16, unchanged), replacing what was shown.
    void LoadFromString(const QString& html);
    void LoadFromString(const QString& html, const QString& reference);
    // Plain text, shown as it is.
    void LoadTextFromString(const QString& text);
    // A local file: HTML, text or a picture by its extension. A file that
    // cannot be read raises EFOpenError.
    void LoadFromFile(const QString& fileName);
    void LoadTextFile(const QString& fileName);
    void LoadImageFile(const QString& fileName);
    // 8-bit HTML (cp1251, or UTF-8/UTF-16 with a byte-order mark).
    void LoadFromStream(rtl::TStream* stream, const QString& reference);
    void LoadStream(const QString& url, rtl::TStream* stream, THTMLFileType type);
    void LoadStrings(const rtl::TStrings* strings, const QString& reference);
    void LoadTextStrings(const rtl::TStrings* strings);
    void Reload();
    virtual void Clear();
    // What a file name means below the current file's folder or Base.
    virtual QString HTMLExpandFilename(const QString& fileName) const;

    const QString& DocumentSource() const noexcept { return source_; }
    bool IsText() const noexcept { return isText_; }
    const QString& DocumentTitle() const noexcept { return scan_.title; }
    const QString& CurrentFile() const noexcept { return currentFile_; }
    const PrescanResult& Prescan() const noexcept { return scan_; }
    QTextDocument* Document() const noexcept { return doc_.get(); }

    // --- pictures -----------------------------------------------------------------
    // Pictures the owner supplies, by the address the HTML gives them.
    void AddImage(const QString& src, const QImage& image);
    void ClearImages();
    bool InsertImage(const QString& src, rtl::TStream* stream);
    void ReplaceImage(const QString& nameId, rtl::TStream* newImage);
    int ImageCacheCount() const noexcept { return imageCacheCount_; }
    void SetImageCacheCount(int v) { imageCacheCount_ = v < 0 ? 0 : v; }
    bool ViewImages() const noexcept { return viewImages_; }
    void SetViewImages(bool v);

    // --- history and links --------------------------------------------------------
    rtl::TStrings* History() const noexcept;
    rtl::TStrings* TitleHistory() const noexcept;
    int HistoryIndex() const noexcept { return historyIndex_; }
    void SetHistoryIndex(int index);
    int HistoryMaxCount() const noexcept { return historyMaxCount_; }
    void SetHistoryMaxCount(int v);
    void ClearHistory();
    rtl::TStringList* Visited() const noexcept { return visited_.get(); }
    void AddVisitedLink(const QString& s);
    void CheckVisitedLinks();
    int VisitedMaxCount() const noexcept { return visitedMaxCount_; }
    void SetVisitedMaxCount(int v);
    rtl::TStringList* LinkAttributes() const noexcept { return linkAttributes_.get(); }
    rtl::TStringList* NameList() const noexcept { return nameList_.get(); }
    const QString& LinkText() const noexcept { return linkText_; }
    void SetLinkText(const QString& s) { linkText_ = s; }
    vcl::TPoint LinkStart() const noexcept { return linkStart_; }
    // Scrolls to the anchor (with or without "#"); false when there is none.
    bool PositionTo(const QString& dest);

    // --- finding and selecting ----------------------------------------------------
    bool Find(const QString& s, bool matchCase) { return FindEx(s, matchCase, false); }
    bool FindEx(const QString& s, bool matchCase, bool reverse);
    void SelectAll();
    void CopyToClipboard();
    int SelStart() const noexcept { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const noexcept { return selLength_; }
    void SetSelLength(int v);
    QString SelText() const;
    int CaretPos() const noexcept { return caretPos_; }
    void SetCaretPos(int v);
    // Display positions count the characters shown; source positions the
    // characters of DocumentSource.
    int FindSourcePos(int displayPos) const;
    int FindDisplayPos(int sourcePos, bool prev) const;
    bool DisplayPosToXY(int displayPos, int& x, int& y) const;
    int XYToDisplayPos(int x, int y) const;
    bool PtInObject(int x, int y, rtl::TObject*& obj) const;
    bool GetCharAtPos(int pos, QChar& ch, vcl::TFont*& font) const;
    QString GetTextByIndices(int start, int last) const;
    void ControlMouseMove(rtl::TObject* sender, vcl::TShiftState shift, int x, int y);

    // --- size and pictures of the page -------------------------------------------
    vcl::TSize FullDisplaySize(int formatWidth) const;
    vcl::TBitmap* MakeBitmap(int yTop, int formatWidth, int width, int height) const;
    vcl::TMetafile* MakeMetaFile(int yTop, int formatWidth, int width, int height) const;
    void Reformat();

    // --- scrolling ------------------------------------------------------------------
    int Position() const noexcept { return vPos_; }
    void SetPosition(int v) { SetVScrollBarPosition(v); }
    int VScrollBarPosition() const noexcept { return vPos_; }
    void SetVScrollBarPosition(int v);
    int HScrollBarPosition() const noexcept { return hPos_; }
    void SetHScrollBarPosition(int v);
    int VScrollBarRange() const;
    int HScrollBarRange() const;
    int MaxVertical() const;
    vcl::TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(vcl::TScrollStyle v);

    // --- progress -------------------------------------------------------------------
    void HTProgressInit();
    void HTProgress(int percent);
    void HTProgressEnd();
    bool Processing() const noexcept { return processing_; }

    // --- appearance -----------------------------------------------------------------
    const QString& DefFontName() const noexcept { return defFontName_; }
    void SetDefFontName(const QString& name);
    int DefFontSize() const noexcept { return defFontSize_; } // points
    void SetDefFontSize(int points);
    vcl::TColor DefFontColor() const noexcept { return defFontColor_; }
    void SetDefFontColor(vcl::TColor c);
    vcl::TColor DefBackground() const noexcept { return defBackground_; }
    void SetDefBackground(vcl::TColor c);
    vcl::TColor DefHotSpotColor() const noexcept { return defHotSpotColor_; }
    void SetDefHotSpotColor(vcl::TColor c);
    vcl::TColor DefOverLinkColor() const noexcept { return defOverLinkColor_; }
    void SetDefOverLinkColor(vcl::TColor c) { defOverLinkColor_ = c; }
    vcl::TColor DefVisitedLinkColor() const noexcept { return defVisitedLinkColor_; }
    void SetDefVisitedLinkColor(vcl::TColor c) { defVisitedLinkColor_ = c; }
    const QString& DefPreFontName() const noexcept { return defPreFontName_; }
    void SetDefPreFontName(const QString& s) { defPreFontName_ = s; }
    // Text selection off (links still answer the mouse and the keyboard).
    bool NoSelect() const noexcept { return noSelect_; }
    void SetNoSelect(bool v);
    THTMLBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(THTMLBorderStyle v);
    vcl::TFontCharset CharSet() const noexcept { return charSet_; }
    void SetCharSet(vcl::TFontCharset v) { charSet_ = v; }
    int CodePage() const noexcept { return codePage_; }
    void SetCodePage(int v) { codePage_ = v; }
    bool Dither() const noexcept { return dither_; }
    void SetDither(bool v) { dither_ = v; }
    THTMLViewerOptions HTOptions() const noexcept { return options_; }
    void SetHTOptions(THTMLViewerOptions v);
    int MarginHeight() const noexcept { return marginHeight_; }
    void SetMarginHeight(int v);
    int MarginWidth() const noexcept { return marginWidth_; }
    void SetMarginWidth(int v);

    // Stored only (nothing prints here).
    double PrintMarginBottom = 2.0, PrintMarginLeft = 2.0, PrintMarginRight = 2.0,
           PrintMarginTop = 2.0, PrintScale = 1.0;

    // --- addresses ------------------------------------------------------------------
    const QString& Base() const noexcept { return base_; }
    void SetBase(const QString& s) { base_ = s; }
    const QString& BaseTarget() const noexcept { return scan_.baseTarget; }
    const QString& ServerRoot() const noexcept { return serverRoot_; }
    void SetServerRoot(const QString& s) { serverRoot_ = s; }
    const QString& Target() const noexcept { return target_; }
    void SetTarget(const QString& s) { target_ = s; }
    const QString& URL() const noexcept { return url_; }
    void SetURL(const QString& s) { url_ = s; }
    const QString& TitleAttr() const noexcept { return titleAttr_; }
    rtl::TObject* FrameOwner() const noexcept { return frameOwner_; }
    void SetFrameOwner(rtl::TObject* o) { frameOwner_ = o; }
    // Elements by id: no form controls exist here (nil); IDDisplay is kept
    // per id.
    rtl::TObject* IDControl(const QString&) const { return nullptr; }
    bool IDDisplay(const QString& id) const;
    void SetIDDisplay(const QString& id, bool v) { idDisplay_[id] = v; }

    // --- events ---------------------------------------------------------------------
    THotSpotClickEvent OnHotSpotClick;
    TImageRequestEvent OnImageRequest; // the program's form of the request
    TGetImageEvent OnImageStreamRequest;
    TGetBitmapEvent OnBitmapRequest;
    TGetStreamEvent OnHTStreamRequest;
    TFileBrowseEvent OnFileBrowse;
    rtl::TNotifyEvent OnHistoryChange, OnParseEnd;
    THotSpotEvent OnHotSpotCovered;
    TImageClickEvent OnImageClick;
    TImageOverEvent OnImageOver;
    TIncludeType OnInclude;
    TLinkType OnLink;
    TMetaType OnMeta;
    TMetaRefreshType OnMetaRefresh;
    vcl::TMouseEvent OnMouseDouble;
    THTObjectEvent OnObjectBlur, OnObjectChange, OnObjectFocus;
    TObjectClickEvent OnObjectClick;
    TParseEvent OnParseBegin;
    TPagePrinted OnPrintFooter, OnPrintHeader;
    THTMLPagePrinted OnPrintHTMLFooter, OnPrintHTMLHeader;
    TProcessingEvent OnProcessing;
    THTProgressEvent OnProgress;
    TRightClickEvent OnRightClick;
    TSoundType OnSoundRequest;

    // --- the widget's side ------------------------------------------------------------
    // The picture for src (supplied, requested, or a local file below Base;
    // an empty image when there is none).
    QImage imageFor(const QString& src);
    void hotSpotClicked(const QString& src);
    void hotSpotCovered(const QString& src);
    void rightClicked(int x, int y, const QString& url, const QString& word);
    void mouseDouble(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void selectionFromWidget(int start, int length);
    void scrolledByWidget(int h, int v);
    // The anchor the widget should scroll to (kAspectHtmlAnchor).
    const QString& PendingAnchor() const noexcept { return pendingAnchor_; }

private:
    void show(const QString& text, bool plainText, const QString& file);
    void pushHistory(const QString& file);
    void buildDocument();
    void prescanAndReport();
    void layoutAt(int width) const;
    std::unique_ptr<QTextDocument> renderCopy(int formatWidth) const;
    QImage localImage(const QString& src) const;

    std::unique_ptr<QTextDocument> doc_;
    QString source_;
    bool isText_ = false;
    QString currentFile_;
    PrescanResult scan_;
    std::map<QString, QImage> images_;
    int imageCacheCount_ = 5;
    bool viewImages_ = true;

    std::unique_ptr<rtl::TStringList> history_, titleHistory_, visited_, linkAttributes_, nameList_;
    int historyIndex_ = -1, historyMaxCount_ = 0, visitedMaxCount_ = 50;
    QString linkText_;
    vcl::TPoint linkStart_;
    QString pendingAnchor_;

    int selStart_ = 0, selLength_ = 0, caretPos_ = 0;
    int vPos_ = 0, hPos_ = 0;
    vcl::TScrollStyle scrollBars_ = vcl::TScrollStyle::ssBoth;
    bool processing_ = false;

    QString defFontName_;
    int defFontSize_ = 9;
    vcl::TColor defFontColor_ = vcl::clWindowText;
    vcl::TColor defBackground_ = vcl::clWindow;
    vcl::TColor defHotSpotColor_ = vcl::clBlue;
    vcl::TColor defOverLinkColor_ = vcl::clBlue;
    vcl::TColor defVisitedLinkColor_ = vcl::clPurple;
    QString defPreFontName_ = QStringLiteral("Courier New");
    bool noSelect_ = false;
    THTMLBorderStyle borderStyle_ = THTMLBorderStyle::htFocused;
    vcl::TFontCharset charSet_ = 1;
    int codePage_ = 0;
    bool dither_ = true;
    THTMLViewerOptions options_;
    int marginHeight_ = 5, marginWidth_ = 10;

    QString base_, serverRoot_, target_, url_, titleAttr_;
    rtl::TObject* frameOwner_ = nullptr;
    std::map<QString, bool> idDisplay_;
    std::unique_ptr<vcl::TFont> charFont_;
};

// Aspects of the viewer's widget.
enum : int {
    kAspectHtmlSource = vcl::kAspectFamily + 40,
    kAspectHtmlDefaults,
    kAspectHtmlSelection,
    kAspectHtmlScroll,
    kAspectHtmlAnchor,
};

} // namespace html
