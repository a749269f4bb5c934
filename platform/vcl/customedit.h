#pragma once
// TCustomEdit: a text entry: its text, selection, modified flag, letter
// case, password character, length limit and read-only state are the
// control's; what the user types comes back from the widget. OnChange runs
// for every change of the text, by the user or by code. Positions count a
// line break as two characters (CR LF), as the platform's edit controls do.

#include "platform/vcl/wincontrol.h"

namespace vcl {

enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
    KS_RTL_CLASS(TCustomEdit, "TCustomEdit", TWinControl)
public:
    explicit TCustomEdit(rtl::TComponent* owner = nullptr);

    int MaxLength() const noexcept { return maxLength_; }
    void SetMaxLength(int v);
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool v);
    bool Modified() const noexcept { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    TEditCharCase CharCase() const noexcept { return charCase_; }
    void SetCharCase(TEditCharCase c);
    QChar PasswordChar() const noexcept { return passwordChar_; }
    void SetPasswordChar(QChar c);
    bool AutoSelect() const noexcept { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool HideSelection() const noexcept { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    bool OEMConvert() const noexcept { return oemConvert_; }
    void SetOEMConvert(bool v) { oemConvert_ = v; }
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);

    void SetText(const QString& s) override;
    int SelStart() const;
    // Moves the caret (the selection becomes empty).
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    QString SelText() const;
    // Replaces the selection (read-only text is replaced as well, as the
    // platform allows code to do).
    void SetSelText(const QString& s);
    void Select(int start, int length);
    // EM_SETSEL, EM_SCROLLCARET and EM_LINESCROLL besides the base's.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;

    virtual void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void ClearUndo();
    bool CanUndo() const;
    void SelectAll();

    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

    TColor defaultColor() const override { return clWindow; }
    bool CanAutoSize(int& width, int& height) override;

    // From the widget: the user changed the text or the selection.
    virtual void widgetTextEdited(const QString& text);
    void widgetSelectionChanged(int start, int length);

protected:
    virtual void Change();
    // Stores a new text and shows it, without OnChange (the caller raises it).
    virtual void replaceText(const QString& text);
    void DoEnter() override;
    // A memo: several lines, Enter on entry does not select all.
    virtual bool multiLine() const { return false; }
    // The text with the letter case applied.
    QString cased(const QString& s) const;

private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool modified_ = false;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    QChar passwordChar_;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    bool oemConvert_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    int selStart_ = 0;
    int selLength_ = 0;
    TNotifyEvent onChange_;
};

} // namespace vcl
