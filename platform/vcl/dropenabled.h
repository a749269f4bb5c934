#pragma once
// DropEnabled<Base>: the drop-enabled form of an edit, memo, combo box or
// list box (TEditEx, TMemoEx, TComboBoxEx, TListBoxEx): Base with an OLE
// drop target (droptarget.h) and Ctrl+A. The character Ctrl+A (#1) selects
// all the text or, in a multi-select list box, all the items, and is
// swallowed before Base sees it.

#include "platform/vcl/droptarget.h"
#include "platform/vcl/wincontrol.h"

namespace vcl {

template <class Base> class DropEnabled : public Base {
public:
    explicit DropEnabled(rtl::TComponent* owner) : Base(owner), drop_(*this) {}

    bool AcceptOLEDrop() const noexcept { return drop_.AcceptOLEDrop(); }
    void SetAcceptOLEDrop(bool v) { drop_.SetAcceptOLEDrop(v); }
    const TDropFilesEvent& OnDropFiles() const noexcept { return drop_.OnDropFiles(); }
    void SetOnDropFiles(TDropFilesEvent e) { drop_.SetOnDropFiles(std::move(e)); }
    const TDropTextEvent& OnDropText() const noexcept { return drop_.OnDropText(); }
    void SetOnDropText(TDropTextEvent e) { drop_.SetOnDropText(std::move(e)); }

    IDropTarget* dropTarget() override { return drop_.target(); }

protected:
    void KeyPress(QChar& key) override {
        if (key == QChar(1)) {
            this->SelectAll();
            key = QChar();
            return;
        }
        Base::KeyPress(key);
    }

private:
    OleDrop drop_;
};

} // namespace vcl
