#pragma once
// TDlgSupport ("Поддержка развития программы"): how users can support the
// project: three wallet numbers (a click copies one) and the forum.

#include "host/basicform.h"

namespace vcl {
class TLabel;
}

namespace host {

// A wallet number with its currency prefix ("RUB…", "USD…", "EUR…"),
// decoded from the build's stored form.
QString WalletText(const QString& currency);

class TDlgSupport : public TBasicForm {
    KS_RTL_CLASS(TDlgSupport, "TDlgSupport", TBasicForm)
public:
    explicit TDlgSupport(rtl::TComponent* owner);
    bool Execute();

    // Copies the label's text (8-bit) to the clipboard and says so.
    void CopyWallet(vcl::TLabel* label);

    vcl::TLabel* TxtRubles() const noexcept { return rubles_; }
    vcl::TLabel* TxtDollars() const noexcept { return dollars_; }
    vcl::TLabel* TxtEuros() const noexcept { return euros_; }
    vcl::TLabel* TxtForum() const noexcept { return forum_; }

private:
    // A label at (x, y), to the right margin unless width is given.
    vcl::TLabel* text(int x, int y, const QString& caption, bool bold, int width = 0);
    int widest_ = 0; // the room the widest label needs, margin included
    vcl::TLabel* rubles_ = nullptr;
    vcl::TLabel* dollars_ = nullptr;
    vcl::TLabel* euros_ = nullptr;
    vcl::TLabel* forum_ = nullptr;
};

} // namespace host
