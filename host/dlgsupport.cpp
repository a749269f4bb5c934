#include "host/dlgsupport.h"

#include "codelib/msgbox.h"
#include "codelib/product.h"
#include "host/appservices.h"
#include "host/dlgabout.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/vcl/button.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/screen.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"

#include <QByteArray>
#include <QFontMetrics>

namespace host {

namespace {

using namespace vcl;

// The wallet numbers as the build keeps them: Base64 of the digits, each
// byte XORed with 0x5A, so that no plain number sits in the binary for a
// search to replace.
struct Wallet {
    const char* currency;
    const char* stored;
};
constexpr Wallet kWallets[] = {
    {"RUB", "a2hpbm9sbWJjamtoaW5v"},
    {"USD", "aGlub2xtYmNqa2hpbm9s"},
    {"EUR", "aWtpbm9sbWNjamtoaW5v"},
};

QString decode(const char* stored) {
    QByteArray bytes = QByteArray::fromBase64(QByteArray(stored));
    for (char& c : bytes)
        c = char(c ^ 0x5A);
    return QString::fromLatin1(bytes);
}

} // namespace

QString WalletText(const QString& currency) {
    for (const Wallet& w : kWallets)
        if (currency == QLatin1String(w.currency))
            return QString::fromLatin1(w.currency) + decode(w.stored);
    return {};
}

TLabel* TDlgSupport::text(int x, int y, const QString& caption, bool bold, int width) {
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetBounds(x, y, width > 0 ? width : 440 - x, 17);
    l->SetAutoSize(false);
    l->SetCaption(caption);
    if (bold) l->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    // A label reaching the right margin keeps reaching it when the dialog
    // widens for its longest text.
    if (width <= 0)
        l->SetAnchors(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
    // What the text needs, with a few pixels for the drawn glyphs' overhang.
    const int need = x + QFontMetrics(l->Font()->toQFont()).horizontalAdvance(caption) + 16;
    if (need > widest_) widest_ = need;
    return l;
}

TDlgSupport::TDlgSupport(rtl::TComponent* owner) : TBasicForm(owner) {
    SetCaption(QStringLiteral("Поддержка развития программы"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(450);
    SetClientHeight(190);
    text(10, 10,
         QStringLiteral("Если Вам понравилась эта программа, Вы можете помочь её развитию:"), true);
    text(10, 32, QStringLiteral("1. С помощью электронных кошельков:"), true);
    const struct {
        const char16_t* caption;
        const char* currency;
        TLabel** label;
    } rows[] = {{u"Рублёвый кошелёк", "RUB", &rubles_},
                {u"Долларовый кошелёк", "USD", &dollars_},
                {u"Кошелёк в евро", "EUR", &euros_}};
    int y = 52;
    for (const auto& r : rows) {
        // The name ends where its number begins.
        text(25, y, QString::fromUtf16(r.caption), false, 170 - 25 - 5);
        TLabel* l = text(170, y, WalletText(QString::fromLatin1(r.currency)), false);
        SetLinkLook(l);
        l->SetOnClick(rtl::TNotifyEvent([this, l](rtl::TObject*) { CopyWallet(l); }));
        *r.label = l;
        y += 20;
    }
    text(10, 116, QStringLiteral("2. Полезным участием на форуме программы:"), true);
    // Left of the OK button.
    forum_ = text(25, 136, codelib::ForumPage, false, 300);
    SetLinkLook(forum_);
    forum_->SetOnClick(
        rtl::TNotifyEvent([](rtl::TObject*) { OpenWebAddress(codelib::ForumPage); }));

    auto* ok = new TButton(this);
    ok->SetParent(this);
    ok->SetBounds(340, 155, 100, 25);
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetAnchors(TAnchors{TAnchorKind::akRight, TAnchorKind::akBottom});
    // The dialog's width holds its longest line in the fonts of this desktop.
    if (widest_ > ClientWidth()) SetClientWidth(widest_);
}

void TDlgSupport::CopyWallet(TLabel* label) {
    const std::string text = rtl::toAnsi(label->Caption());
    win::ClipboardService& clipboard = win::ClipboardService::current();
    if (!clipboard.open()) throw rtl::Exception(QStringLiteral("Cannot open clipboard"));
    {
        const auto close = rtl::onScopeExit([&] { clipboard.close(); });
        clipboard.clear();
        clipboard.setData(win::CF_TEXT,
                          QByteArray(text.data(), qsizetype(text.size())) + QByteArray(1, '\0'));
    }
    codelib::MsgBox(QStringLiteral("Номер кошелька скопирован в Буфер обмена"),
                    win::MB_OK | win::MB_ICONINFORMATION);
}

bool TDlgSupport::Execute() {
    if (Screen) SetPopupParent(Screen->ActiveForm());
    return ShowModal() == mrOk;
}

} // namespace host
