#pragma once
// THTMLViewer: an HTML pane over QTextBrowser. It shows the text its owner
// hands it and never fetches anything by itself: no network, no files.
// Pictures come only from the owner (AddImage, or OnImageRequest when a
// picture is not there); links go to OnHotSpotClick and are never followed.

#include "platform/vcl/color.h"
#include "platform/vcl/wincontrol.h"

#include <QImage>
#include <QString>
#include <map>

namespace html {

// src is the link's address as written; handled set means the owner took it.
using THotSpotClickEvent =
    rtl::TEvent<void(rtl::TObject* sender, const QString& src, bool& handled)>;
// src is the picture's address as written; the owner fills image (or
// leaves it empty: no picture).
using TImageRequestEvent =
    rtl::TEvent<void(rtl::TObject* sender, const QString& src, QImage& image)>;

class THTMLViewer : public vcl::TWinControl {
    KS_RTL_CLASS(THTMLViewer, "THTMLViewer", vcl::TWinControl)
public:
    explicit THTMLViewer(rtl::TComponent* owner = nullptr);
    ~THTMLViewer() override;

    // Shows html (replacing what was shown).
    void LoadFromString(const QString& html);
    void Clear() { LoadFromString(QString()); }
    const QString& DocumentSource() const noexcept { return source_; }

    // Pictures the owner supplies, by the address the HTML gives them.
    void AddImage(const QString& src, const QImage& image);
    void ClearImages();

    // The defaults the HTML's own styles override.
    const QString& DefFontName() const noexcept { return defFontName_; }
    void SetDefFontName(const QString& name);
    int DefFontSize() const noexcept { return defFontSize_; } // points
    void SetDefFontSize(int points);
    vcl::TColor DefFontColor() const noexcept { return defFontColor_; }
    void SetDefFontColor(vcl::TColor c);
    vcl::TColor DefBackground() const noexcept { return defBackground_; }
    void SetDefBackground(vcl::TColor c);
    // Text selection off (links still answer the mouse and the keyboard).
    bool NoSelect() const noexcept { return noSelect_; }
    void SetNoSelect(bool v);

    THotSpotClickEvent OnHotSpotClick;
    TImageRequestEvent OnImageRequest;

    // The widget's side: the picture for src (the supplied one, else the
    // owner's answer; an empty image when there is none), and a link clicked.
    QImage imageFor(const QString& src);
    void hotSpotClicked(const QString& src);

private:
    QString source_;
    std::map<QString, QImage> images_;
    QString defFontName_;
    int defFontSize_ = 9;
    vcl::TColor defFontColor_ = vcl::clWindowText;
    vcl::TColor defBackground_ = vcl::clWindow;
    bool noSelect_ = false;
};

// Aspects of the viewer's widget.
enum : int { kAspectHtmlSource = vcl::kAspectFamily + 40, kAspectHtmlDefaults };

} // namespace html
