#pragma once
// TDlgSettings ("Настройки"): the proxy, the update channels to check, the
// shared script options unit "GlobalOptions.ksu", and the tray and editor
// highlighting settings, on four tabless pages chosen from a list.

#include "host/basicform.h"

#include <functional>
#include <memory>

namespace editor {
class TSynEdit;
class TSynPasSyn;
} // namespace editor
namespace html {
class THTMLViewer;
}
namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TRadioButton;
class TSplitter;
class TTabSheet;
} // namespace vcl

namespace host {

class TChannelChecker;

// What the options page edits the unit with: the script editor's edit
// control, highlighted with the dialog's own highlighter (its colours follow
// the highlighting choice at once).
class OptionsEditor {
public:
    virtual ~OptionsEditor() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual bool modified() const = 0;
    virtual void setModified(bool modified) = 0;
};

class TDlgSettings : public TBasicForm {
    KS_RTL_CLASS(TDlgSettings, "TDlgSettings", TBasicForm)
public:
    explicit TDlgSettings(rtl::TComponent* owner);
    ~TDlgSettings() override;

    // LoadSettings, the modal dialog, and SaveSettings after OK.
    bool Execute();
    void LoadSettings();
    // False when the global options file could not be written (the user
    // was told; everything else is saved and applied all the same).
    bool SaveSettings();
    // OK's check: a login or password that cp1251 cannot hold is refused
    // with a message (it would be stored as "?").
    bool ValidateProxy();

    // The global options unit (program folder + "modules/scripts/common/"),
    // or the override when one is set (tests).
    static QString GlobalOptionsFile();
    static QString& GlobalOptionsOverride();
    // Applies the editor highlighting after OK (the script editor installs
    // its ApplyHighlightStyle here).
    static std::function<void()>& ApplyHighlightStyleHook();

    void SelectPage(int index);
    void ChannelChange(const struct TChannel* channel);

    vcl::TListBox* Bookmarks() const noexcept { return bookmarks_; }
    vcl::TPageControl* Pages() const noexcept { return pages_; }
    vcl::TCheckBox* UseProxy() const noexcept { return useProxy_; }
    vcl::TEdit* Server() const noexcept { return server_; }
    vcl::TEdit* Port() const noexcept { return port_; }
    vcl::TCheckBox* UseAuth() const noexcept { return useAuth_; }
    vcl::TEdit* Login() const noexcept { return login_; }
    vcl::TEdit* PassWord() const noexcept { return password_; }
    vcl::TCheckBox* ShowPassWord() const noexcept { return showPassword_; }
    vcl::TRadioButton* SavePassWord() const noexcept { return savePassword_; }
    vcl::TRadioButton* PassRequest() const noexcept { return passRequest_; }
    TChannelChecker* Channels() const noexcept { return channels_; }
    html::THTMLViewer* Info() const noexcept { return info_; }
    OptionsEditor& Editor() const noexcept { return *editor_; }
    vcl::TLabel* EditorWarning() const noexcept { return editorWarning_; }
    editor::TSynPasSyn* Highlighter() const noexcept { return highlighter_.get(); }
    editor::TSynEdit* OptionsEdit() const noexcept { return optionsEdit_; }
    vcl::TCheckBox* MinimizeToTray() const noexcept { return minimizeToTray_; }
    vcl::TCheckBox* AlwaysShowTrayIcon() const noexcept { return alwaysShowTrayIcon_; }
    vcl::TRadioButton* HighlightOld() const noexcept { return highlightOld_; }
    vcl::TRadioButton* HighlightNew() const noexcept { return highlightNew_; }

private:
    vcl::TTabSheet* page();
    vcl::TLabel* text(vcl::TWinControl* parent, int x, int y, int w, const QString& caption,
                      bool bold = false);
    vcl::TCheckBox* check(vcl::TWinControl* parent, int x, int y, const QString& caption);
    vcl::TRadioButton* radio(vcl::TWinControl* parent, int x, int y, const QString& caption);
    vcl::TEdit* edit(vcl::TWinControl* parent, int x, int y, int w);

    vcl::TListBox* bookmarks_ = nullptr;
    vcl::TPageControl* pages_ = nullptr;
    vcl::TCheckBox* useProxy_ = nullptr;
    vcl::TEdit* server_ = nullptr;
    vcl::TEdit* port_ = nullptr;
    vcl::TCheckBox* useAuth_ = nullptr;
    vcl::TEdit* login_ = nullptr;
    vcl::TEdit* password_ = nullptr;
    vcl::TCheckBox* showPassword_ = nullptr;
    vcl::TRadioButton* savePassword_ = nullptr;
    vcl::TRadioButton* passRequest_ = nullptr;
    TChannelChecker* channels_ = nullptr;
    vcl::TSplitter* splitter_ = nullptr;
    html::THTMLViewer* info_ = nullptr;
    std::unique_ptr<OptionsEditor> editor_;
    vcl::TLabel* editorWarning_ = nullptr;
    std::unique_ptr<editor::TSynPasSyn> highlighter_;
    editor::TSynEdit* optionsEdit_ = nullptr;
    vcl::TCheckBox* minimizeToTray_ = nullptr;
    vcl::TCheckBox* alwaysShowTrayIcon_ = nullptr;
    vcl::TRadioButton* highlightOld_ = nullptr;
    vcl::TRadioButton* highlightNew_ = nullptr;
    vcl::TButton* ok_ = nullptr;
    vcl::TButton* cancel_ = nullptr;
    bool optionsLoaded_ = false;
};

} // namespace host
