#pragma once
// TDlgAbout ("О программе"): the program's mark, its name and version, the
// thanks list and two links (the web site, the support dialog).

#include "host/basicform.h"

namespace html {
class THTMLViewer;
}
namespace vcl {
class TButton;
class TImage;
class TLabel;
class TShape;
} // namespace vcl

namespace host {

class TDlgAbout : public TBasicForm {
    KS_RTL_CLASS(TDlgAbout, "TDlgAbout", TBasicForm)
public:
    explicit TDlgAbout(rtl::TComponent* owner);
    // Modal; true for OK.
    bool Execute();

    // The about text with the product name and version in its "%s".
    static QString AboutHtml();

    vcl::TImage* Logo() const noexcept { return logo_; }
    vcl::TShape* ShapeLogo() const noexcept { return shapeLogo_; }
    vcl::TImage* PayLogo() const noexcept { return payLogo_; }
    vcl::TShape* ShapePayLogo() const noexcept { return shapePayLogo_; }
    vcl::TLabel* TxtWebSite() const noexcept { return txtWebSite_; }
    vcl::TLabel* TxtSupport() const noexcept { return txtSupport_; }
    vcl::TButton* OK() const noexcept { return ok_; }
    html::THTMLViewer* TextPane() const noexcept { return text_; }
    html::THTMLViewer* Thanks() const noexcept { return thanks_; }

private:
    vcl::TLabel* link(int y, const QString& caption);
    vcl::TImage* logo_ = nullptr;
    vcl::TShape* shapeLogo_ = nullptr;
    vcl::TImage* payLogo_ = nullptr;
    vcl::TShape* shapePayLogo_ = nullptr;
    vcl::TLabel* txtWebSite_ = nullptr;
    vcl::TLabel* txtSupport_ = nullptr;
    html::THTMLViewer* text_ = nullptr;
    html::THTMLViewer* thanks_ = nullptr;
    vcl::TButton* ok_ = nullptr;
};

// Hover looks of the links and pictures: the hand cursor and the marked
// look while the pointer is over the control.
void SetLinkLook(vcl::TLabel* label);
void SetPictureLook(vcl::TImage* picture, vcl::TShape* frame);

} // namespace host
