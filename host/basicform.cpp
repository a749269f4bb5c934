#include "host/basicform.h"

#include "host/wizardwindow.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"

namespace host {

namespace {
WizardWindow* mainWizard = nullptr;
} // namespace

WizardWindow* MainWizard() {
    return mainWizard;
}
void SetMainWizard(WizardWindow* window) {
    mainWizard = window;
}

TBasicDialog::TBasicDialog(bool Embedded) : TBasicForm(vcl::Application) {
    using namespace vcl;
    WizardWindow* wizard = Embedded ? MainWizard() : nullptr;
    if (Embedded) {
        SetBorderStyle(TBorderStyle::bsNone);
        if (wizard && wizard->PageHost()) SetParent(wizard->PageHost());
        SetAlign(TAlign::alClient);
    } else {
        SetBorderStyle(TBorderStyle::bsSizeable);
        SetPosition(TPosition::poOwnerFormCenter);
        Padding()->SetBounds(10, 10, 10, 10);
    }

    title_ = new TLabel(this);
    title_->SetParent(this);
    title_->SetAlign(TAlign::alTop);
    title_->SetAlignment(TAlignment::taCenter);
    title_->SetAutoSize(false);
    title_->SetHeight(25);
    title_->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    title_->SetCaption(dialogTitle_);

    // Placed below everything before it is aligned, so that it ends up
    // under every other bottom-aligned part.
    buttons_ = new TPanel(this);
    buttons_->SetParent(this);
    buttons_->SetBevelOuter(TBevelCut::bvNone);
    buttons_->SetCaption(QString());
    buttons_->SetBounds(0, ClientHeight() - 10, ClientWidth(), 35);
    buttons_->SetAlign(TAlign::alBottom);
    const TAnchors corner{TAnchorKind::akRight, TAnchorKind::akBottom};
    auto button = [&](const QString& caption, int fromRight, TModalResult result, int tab) {
        auto* b = new TButton(this);
        b->SetParent(buttons_);
        b->SetCaption(caption);
        b->SetBounds(buttons_->Width() - fromRight, 10, 100, 25);
        b->SetAnchors(corner);
        b->SetModalResult(result);
        b->SetTabOrder(tab);
        return b;
    };
    ok_ = button(QStringLiteral("OK"), 210, mrOk, 0);
    ok_->SetDefault(true);
    cancel_ = button(QStringLiteral("Отмена"), 100, mrCancel, 1);
    cancel_->SetCancel(true);

    SetShowButtons(!Embedded);
    SetShowTitle(Embedded);

    if (Embedded) {
        Show();
        // The page lays out with the main window's client area, unless the
        // window is maximised (its layout is final then).
        if (wizard && wizard->PageHost() &&
            wizard->PageHost()->WindowState() != TWindowState::wsMaximized)
            wizard->RelayoutPages();
    }
}

TBasicDialog::~TBasicDialog() = default;

void TBasicDialog::AlignControls(vcl::TControl* initiator) {
    // Bottom parts stack by their bottom edges, lowest first. A part that a
    // derived dialog aligns to the bottom after the base made the panel
    // stands at or below the panel's edge, so the panel goes back below
    // every part first, where the base put it before its first alignment.
    if (buttons_ && initiator && initiator != buttons_ &&
        initiator->Align() == vcl::TAlign::alBottom && buttons_->Visible() &&
        buttons_->Align() == vcl::TAlign::alBottom && buttons_->Top() < ClientHeight()) {
        buttons_->SetTop(ClientHeight());
        initiator = buttons_;
    }
    TBasicForm::AlignControls(initiator);
}

void TBasicDialog::SetDialogTitle(const QString& title) {
    dialogTitle_ = title;
    if (ShowTitle())
        title_->SetCaption(title);
    else
        SetCaption(title);
}

bool TBasicDialog::ShowButtons() const {
    return buttons_->Visible();
}
void TBasicDialog::SetShowButtons(bool show) {
    buttons_->SetVisible(show);
}
bool TBasicDialog::ShowTitle() const {
    return title_->Visible();
}
void TBasicDialog::SetShowTitle(bool show) {
    title_->SetVisible(show);
}

} // namespace host
