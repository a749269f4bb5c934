#pragma once
// TForm: the form scripts create; it runs as the Unicode control set's
// "TTntForm". Multiple-document windows do not exist here, so the MDI
// members answer as they do for an ordinary form (no children).

#include "platform/vcl/customform.h"

namespace vcl {

class TMenuItem;

class TForm : public TCustomForm {
    KS_RTL_CLASS(TForm, "TTntForm", TCustomForm)
public:
    explicit TForm(rtl::TComponent* owner = nullptr) : TCustomForm(owner) {}
    TForm(rtl::TComponent* owner, int dummy) : TCustomForm(owner, dummy) {}

    // Arrangements of MDI children; an ordinary form has none.
    void ArrangeIcons() {}
    void Cascade() {}
    void Next() {}
    void Previous() {}
    void Tile() {}
    TForm* ActiveMDIChild() const { return nullptr; }
    int MDIChildCount() const { return 0; }
    // Raises EListError: an ordinary form has no MDI children.
    TForm* MDIChildren(int index) const;
    rtl::Handle ClientHandle() const { return rtl::kNoHandle; }
    TMenuItem* WindowMenu() const;
    void SetWindowMenu(TMenuItem* item);
    TMenuItem* ObjectMenuItem() const;
    void SetObjectMenuItem(TMenuItem* item);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    rtl::TComponent* windowMenu_ = nullptr;
    rtl::TComponent* objectMenuItem_ = nullptr;
};

} // namespace vcl
