/*
 * Builds the "About" dialog in code. It has a logo picture and a drawn payment picture, each
 * inside a frame shape, an HTML pane with the product text, a scrolling HTML pane of thanks, two
 * link labels and an OK button. The logo and the first link open the home page; the payment
 * picture and the second link open the support dialog. Hover handlers give the links and pictures
 * the hand cursor and a marked look. At the end of construction the text pane is grown to fit its
 * text, and everything below it and the dialog are grown with it.
 */
#include "host/dlgabout.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "codelib/product.h"
#include "host/appservices.h"
#include "host/resourcelibrary.h"
#include "platform/html/htmlviewer.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/button.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/font.h"
#include "platform/vcl/image.h"
#include "platform/vcl/label.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/shape.h"

#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>

// Category for the warning logged when the logo cannot be made.
Q_LOGGING_CATEGORY(lcAbout, "kestrune.host.about")

namespace host {

namespace {

using namespace vcl;

// The link font at rest and under the pointer; only the underline differs.
const TFontStyles kBold{TFontStyle::fsBold};
const TFontStyles kBoldUnderlined{TFontStyle::fsBold, TFontStyle::fsUnderline};

// "LOGO" on the button face; no picture when the library lacks it.
QImage logoImage() {
    // A failure while loading or converting the picture is logged as a warning and leaves the
    // button without a picture.
    try {
        std::unique_ptr<codelib::TFIBitmap> png = LoadResourcePNG(QStringLiteral("LOGO"));
        if (!png || !png->IsValid()) return {};
        // A transparent PNG is laid onto the button-face colour, so its see-through pixels match
        // the dialog. The colour's low byte is taken as blue, the next as green and the next as
        // red: 0x00AABBCC gives blue CC, green BB, red AA.
        if (png->Transparent()) {
            const std::uint32_t q = ColorToRGBQuad(clBtnFace);
            codelib::TRGBQuad face;
            face.rgbBlue = q & 0xFF;
            face.rgbGreen = (q >> 8) & 0xFF;
            face.rgbRed = (q >> 16) & 0xFF;
            png->Composite(face);
        }
        if (std::unique_ptr<TBitmap> b = codelib::ToTBitmap(png.get())) return b->toImage();
    } catch (const std::exception& e) {
        qCWarning(lcAbout, "no logo: %s", e.what());
    }
    return {};
}

// The payment logo: the three currencies the support dialog names.
QImage payImage() {
    // 130 by 40 pixels, the size of the payment picture's control.
    QImage image(130, 40, QImage::Format_RGB32);
    image.fill(QColor(0x2b, 0x6c, 0xb0));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("RUB · USD · EUR"));
    p.end();
    return image;
}

void setImage(TImage* image, const QImage& picture) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->setImage(picture);
    image->Picture()->SetBitmap(bitmap.get());
}

} // namespace

// Each handler captures the label pointer; entering adds the underline and the hand cursor, and
// leaving restores bold only and the default cursor.
void SetLinkLook(TLabel* label) {
    label->Font()->SetStyle(kBold);
    label->Font()->SetColor(clBlue);
    label->SetOnMouseEnter(rtl::TNotifyEvent([label](rtl::TObject*) {
        label->SetCursor(crHandPoint);
        label->Font()->SetStyle(kBoldUnderlined);
    }));
    label->SetOnMouseLeave(rtl::TNotifyEvent([label](rtl::TObject*) {
        label->SetCursor(crDefault);
        label->Font()->SetStyle(kBold);
    }));
}

// The frame's pen starts in the button-face colour and its brush is clear, so only its outline
// shows, and it shows only while the pointer is over the picture.
void SetPictureLook(TImage* picture, TShape* frame) {
    frame->Pen()->SetColor(clBtnFace);
    frame->Brush()->SetStyle(TBrushStyle::bsClear);
    picture->SetOnMouseEnter(rtl::TNotifyEvent([picture, frame](rtl::TObject*) {
        picture->SetCursor(crHandPoint);
        frame->Pen()->SetColor(clBlue);
    }));
    picture->SetOnMouseLeave(rtl::TNotifyEvent([picture, frame](rtl::TObject*) {
        picture->SetCursor(crDefault);
        frame->Pen()->SetColor(clBtnFace);
    }));
}

// Every "%s" in the about text becomes the product name, a space and the version text.
QString TDlgAbout::AboutHtml() {
    return QString(codelib::AboutText)
        .replace(QLatin1String("%s"),
                 codelib::ProductName + QStringLiteral(" ") + codelib::VersionText);
}

// Links are placed at x 150 and are 290 wide, the text pane's column, with their text centred.
TLabel* TDlgAbout::link(int y, const QString& caption) {
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetBounds(150, y, 290, 20);
    l->SetAlignment(TAlignment::taCenter);
    l->SetCaption(caption);
    SetLinkLook(l);
    return l;
}

TDlgAbout::TDlgAbout(rtl::TComponent* owner) : TBasicForm(owner) {
    SetCaption(QStringLiteral("О программе"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(450);
    SetClientHeight(315);

    shapeLogo_ = new TShape(this);
    shapeLogo_->SetParent(this);
    // The frame is 130 square and the picture sits one pixel inside it at 128 square, so the hover
    // outline surrounds the picture.
    shapeLogo_->SetBounds(10, 10, 130, 130);
    logo_ = new TImage(this);
    logo_->SetParent(this);
    logo_->SetBounds(11, 11, 128, 128);
    setImage(logo_, logoImage());
    SetPictureLook(logo_, shapeLogo_);

    text_ = new html::THTMLViewer(this);
    text_->SetParent(this);
    text_->SetBounds(150, 10, 290, 135);
    text_->SetNoSelect(true);
    text_->SetBorderStyle(html::THTMLBorderStyle::htNone);
    text_->SetScrollBars(TScrollStyle::ssNone);
    SetupHTMLViewer(text_);
    text_->LoadFromString(AboutHtml());

    thanks_ = new html::THTMLViewer(this);
    thanks_->SetParent(this);
    thanks_->SetBounds(10, 145, 430, 75);
    thanks_->SetNoSelect(true);
    thanks_->SetBorderStyle(html::THTMLBorderStyle::htNone);
    thanks_->SetScrollBars(TScrollStyle::ssVertical);
    SetupHTMLViewer(thanks_);
    thanks_->LoadFromString(codelib::ThanksText);

    shapePayLogo_ = new TShape(this);
    shapePayLogo_->SetParent(this);
    // The same one-pixel inset as the logo: a 132 by 42 frame around the 130 by 40 picture.
    shapePayLogo_->SetBounds(9, 229, 132, 42);
    payLogo_ = new TImage(this);
    payLogo_->SetParent(this);
    payLogo_->SetBounds(10, 230, 130, 40);
    setImage(payLogo_, payImage());
    SetPictureLook(payLogo_, shapePayLogo_);

    txtWebSite_ = link(230, QStringLiteral("Посетить официальный сайт программы"));
    txtSupport_ = link(250, QStringLiteral("Поддержать развитие проекта"));

    // One handler each for the home page and for support, shared by the picture and the label that
    // lead there.
    const rtl::TNotifyEvent home([](rtl::TObject*) { OpenHomePage(); });
    const rtl::TNotifyEvent support([](rtl::TObject*) { ShowSupportDialog(); });
    logo_->SetOnClick(home);
    txtWebSite_->SetOnClick(home);
    payLogo_->SetOnClick(support);
    txtSupport_->SetOnClick(support);

    ok_ = new TButton(this);
    ok_->SetParent(this);
    ok_->SetBounds(340, 280, 100, 25);
    ok_->SetCaption(QStringLiteral("OK"));
    ok_->SetDefault(true);
    // OK is both the default and the cancel button, so Enter and Esc both close the dialog with
    // mrOk.
    ok_->SetCancel(true);
    ok_->SetModalResult(mrOk);

    // The text pane has no scroll bar, so it shows its whole text: where
    // this desktop's fonts need more than its height, it grows and the
    // parts below it move down as far, the dialog with them.
    const int textWidth = text_->Width() - 2 * text_->MarginWidth();
    // With a pane 135 high, a text measuring 150 and margins of 5, the extra is 150 + 10 - 135 =
    // 25; a text that fits gives 0.
    const int extra = std::max(0, text_->FullDisplaySize(textWidth).cy + 2 * text_->MarginHeight() -
                                      text_->Height());
    if (extra > 0) {
        // The thanks pane starts exactly at 10 + 135 = 145, so it counts as below and moves down
        // along with the pictures, links and button.
        const int below = text_->Top() + text_->Height();
        for (int i = 0; i < ControlCount(); ++i)
            if (TControl* c = Controls(i); c != text_ && c->Top() >= below)
                c->SetTop(c->Top() + extra);
        text_->SetHeight(text_->Height() + extra);
        SetClientHeight(ClientHeight() + extra);
    }
}

bool TDlgAbout::Execute() {
    // The dialog is parented to the active form when the screen object exists.
    if (Screen) SetPopupParent(Screen->ActiveForm());
    return ShowModal() == mrOk;
}

} // namespace host
