#pragma once
// TCustomMemo: a multi-line edit whose text is its Lines: the control's own
// string list, which scripts change directly. Text is the lines joined with
// CR LF; the caret position is a column and a line.

#include "platform/vcl/controlstrings.h"
#include "platform/vcl/customedit.h"

#include <memory>

namespace vcl {

enum class TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo : public TCustomEdit, private IStringsOwner {
    KS_RTL_CLASS(TCustomMemo, "TCustomMemo", TCustomEdit)
public:
    explicit TCustomMemo(rtl::TComponent* owner = nullptr);
    ~TCustomMemo() override;

    TControlStrings* Lines() const noexcept { return lines_.get(); }
    void SetLines(rtl::TWideStrings* lines);
    QString Text() const override;
    void SetText(const QString& s) override;
    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment a);
    TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    bool WantReturns() const noexcept { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const noexcept { return wantTabs_; }
    void SetWantTabs(bool v);
    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool v);
    // X: the column, Y: the line of the caret.
    TPoint CaretPos() const;
    void SetCaretPos(const TPoint& p);

    bool CanAutoSize(int& width, int& height) override;
    void widgetTextEdited(const QString& text) override;

protected:
    void replaceText(const QString& text) override;
    bool multiLine() const override { return true; }

private:
    void itemInserted(int index) override;
    void itemDeleted(int index) override;
    void itemChanged(int index) override;
    void itemsReset() override;
    void linesChanged();

    std::unique_ptr<TControlStrings> lines_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TScrollStyle scrollBars_ = TScrollStyle::ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    bool fromWidget_ = false;
    bool silent_ = false;
};

} // namespace vcl
