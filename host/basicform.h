#pragma once
// TBasicForm: the common ancestor of every form of the program, the main
// window included. It adds nothing to the platform's form; it is the one
// class every program form derives from.
//
// TBasicDialog: a dialog that serves as a page of the wizard (embedded in
// the main window above its buttons, a bold title at the top, no buttons of
// its own) or stand-alone (a sizeable modal dialog centred on its owner,
// the title in its caption, OK and "Отмена" at the bottom).

#include "platform/vcl/form.h"

namespace vcl {
class TButton;
class TLabel;
class TPanel;
} // namespace vcl

namespace host {

class TBasicForm : public vcl::TForm {
    KS_RTL_CLASS(TBasicForm, "TBasicForm", vcl::TForm)
public:
    explicit TBasicForm(rtl::TComponent* owner = nullptr) : vcl::TForm(owner) {}
};

class TBasicDialog : public TBasicForm {
    KS_RTL_CLASS(TBasicDialog, "TBasicDialog", TBasicForm)
public:
    // The owner is always the application. Embedded places the page on the
    // main window (when there is one) and shows it at once.
    explicit TBasicDialog(bool Embedded);
    ~TBasicDialog() override;

    const QString& DialogTitle() const noexcept { return dialogTitle_; }
    // Shown in the title label while it is visible, else as the caption.
    void SetDialogTitle(const QString& title);
    bool ShowButtons() const;
    void SetShowButtons(bool show);
    bool ShowTitle() const;
    void SetShowTitle(bool show);

    vcl::TLabel* TitleLabel() const noexcept { return title_; }
    vcl::TPanel* ButtonPanel() const noexcept { return buttons_; }
    vcl::TButton* OkButton() const noexcept { return ok_; }
    vcl::TButton* CancelButton() const noexcept { return cancel_; }

    // The button panel is the lowest of the bottom-aligned parts, whichever
    // asks to be aligned: a derived dialog makes its own parts after the
    // base has made the panel, and each part it aligns to the bottom would
    // otherwise take the bottom edge from it.
    void AlignControls(vcl::TControl* initiator) override;

private:
    QString dialogTitle_;
    vcl::TLabel* title_ = nullptr;
    vcl::TPanel* buttons_ = nullptr;
    vcl::TButton* ok_ = nullptr;
    vcl::TButton* cancel_ = nullptr;
};

} // namespace host
