/*
 * A settings dialog built entirely in code, with four pages: proxy, update channels, the shared
 * script options unit, and tray plus highlighting choices. An owner-drawn list on the left picks
 * the page, and the page control's tabs are hidden. Execute runs LoadSettings under a wait cursor,
 * shows the dialog modally, and after OK runs SaveSettings. LoadSettings and SaveSettings each
 * switch the settings section to "Application" for their whole run. The OK button closes the
 * dialog only once ValidateProxy accepts the login and password.
 */
#include "host/dlgsettings.h"

#include "codelib/apphelpers.h"
#include "codelib/connectsettings.h"
#include "codelib/controlhelpers.h"
#include "codelib/msgbox.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "host/appservices.h"
#include "host/resourcelibrary.h"
#include "host/scripttext.h"
#include "host/updates.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/editor/synedit.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/controlstrings.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/splitter.h"
#include "platform/win/messagebox.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <algorithm>

namespace host {

namespace {

using namespace vcl;

// Scope guard: sets the settings section to "Application" and restores the previous one in its
// destructor, also when an exception leaves the scope. Any XMLRead/XMLWrite made while it lives
// goes to that section.
class ApplicationSection {
public:
    ApplicationSection() : saved_(codelib::GetSettingsSection()) {
        codelib::SetSettingsSection(QStringLiteral("Application"));
    }
    ~ApplicationSection() { codelib::SetSettingsSection(saved_); }

private:
    QString saved_;
};

// Settings paths used by LoadSettings and SaveSettings; "Positions" holds the info pane's height.
const QString kConnect = QStringLiteral("Settings\\Connect");
const QString kSettings = QStringLiteral("Settings");
const QString kPositions = QStringLiteral("Positions");

// The options unit in the script editor's edit control.
class SynOptionsEditor final : public OptionsEditor {
public:
    // setText clears the modified flag, so loaded text does not count as an edit. SaveSettings
    // writes the options file only when modified() is true.
    explicit SynOptionsEditor(editor::TSynEdit* edit) : edit_(edit) {}
    QString text() const override { return edit_->Text(); }
    void setText(const QString& text) override {
        edit_->SetText(text);
        edit_->SetModified(false);
    }
    bool modified() const override { return edit_->Modified(); }
    void setModified(bool modified) override { edit_->SetModified(modified); }

private:
    editor::TSynEdit* edit_;
};

// True only if isAnsiChar accepts every character; an empty text passes. ValidateProxy refuses on
// false, and SaveSettings then keeps the stored value.
bool fitsCp1251(const QString& text) {
    for (QChar c : text)
        if (!rtl::isAnsiChar(c.unicode())) return false;
    return true;
}

} // namespace

// One process-wide string, empty until a caller assigns it. Any non-empty value replaces the
// computed path in GlobalOptionsFile.
QString& TDlgSettings::GlobalOptionsOverride() {
    static QString file;
    return file;
}

// Built from the application path plus the modules, scripts and common folder names and the unit
// name, unless the override is set.
QString TDlgSettings::GlobalOptionsFile() {
    if (!GlobalOptionsOverride().isEmpty()) return GlobalOptionsOverride();
    return codelib::AppPath() + codelib::ModulesFolder + codelib::ScriptsFolder +
           codelib::CommonFolder + codelib::GlobalOptionsUnitName;
}

// Empty until someone installs a function. SaveSettings calls it only when it is set.
std::function<void()>& TDlgSettings::ApplyHighlightStyleHook() {
    static std::function<void()> hook;
    return hook;
}

// Each call appends a sheet, so page order is creation order. SelectPage relies on this to map
// list index n to the n-th page.
TTabSheet* TDlgSettings::page() {
    auto* sheet = new TTabSheet(this);
    sheet->SetPageControl(pages_);
    return sheet;
}

// The width is clipped to the parent's right margin. For example, on a parent 500 wide with x = 20
// and w = 500, the label gets 500 − 20 − 5 = 475. The height starts at 17 and does not grow unless
// AutoSize is set later.
TLabel* TDlgSettings::text(TWinControl* parent, int x, int y, int w, const QString& caption,
                           bool bold) {
    auto* l = new TLabel(this);
    l->SetParent(parent);
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetBounds(x, y, std::min(w, parent->ClientWidth() - x - 5), 17);
    l->SetCaption(caption);
    if (bold) l->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    return l;
}

TCheckBox* TDlgSettings::check(TWinControl* parent, int x, int y, const QString& caption) {
    auto* c = new TCheckBox(this);
    c->SetParent(parent);
    // To the page's right margin: a caption as long as the page is wide fits.
    c->SetBounds(x, y, parent->ClientWidth() - x - 5, 17);
    c->SetCaption(caption);
    return c;
}

TRadioButton* TDlgSettings::radio(TWinControl* parent, int x, int y, const QString& caption) {
    auto* r = new TRadioButton(this);
    r->SetParent(parent);
    r->SetBounds(x, y, parent->ClientWidth() - x - 5, 17);
    r->SetCaption(caption);
    return r;
}

// Fixed 21-pixel height; unlike labels, the width is not clipped to the parent.
TEdit* TDlgSettings::edit(TWinControl* parent, int x, int y, int w) {
    auto* e = new TEdit(this);
    e->SetParent(parent);
    e->SetBounds(x, y, w, 21);
    return e;
}

TDlgSettings::TDlgSettings(rtl::TComponent* owner) : TBasicForm(owner) {
    SetCaption(QStringLiteral("Настройки"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(750);
    SetClientHeight(450);

    // Entries are in the same order as the pages created below, since a click passes the item
    // index straight to SelectPage.
    bookmarks_ = new TListBox(this);
    bookmarks_->SetParent(this);
    bookmarks_->SetBounds(10, 10, 180, 395);
    bookmarks_->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    bookmarks_->SetItemHeight(30);
    for (const char16_t* entry :
         {u"Настройка прокси", u"Обновления программы", u"Глобальные опции сценариев", u"Разное"})
        bookmarks_->Items()->Add(QString::fromUtf16(entry));
    bookmarks_->SetOnDrawItem(
        TDrawItemEvent([this](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
            // The fill erases the previous drawing first. The selected entry is bold and the
            // focused one gets a focus rectangle. Text is inset 4 pixels per side, kept on one
            // line, centred vertically, and cut with an ellipsis.
            TCanvas* c = bookmarks_->Canvas();
            c->FillRect(rect);
            if (state.has(TOwnerDrawStateE::odFocused)) c->DrawFocusRect(rect);
            c->Font()->SetStyle(state.has(TOwnerDrawStateE::odSelected)
                                    ? TFontStyles{TFontStyle::fsBold}
                                    : TFontStyles{});
            TRect r{rect.Left + 4, rect.Top, rect.Right - 4, rect.Bottom};
            QString s = bookmarks_->Items()->Get(index);
            c->TextRect(r, s,
                        TTextFormat{TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter,
                                    TTextFormats::tfEndEllipsis});
        }));
    bookmarks_->SetOnClick(
        rtl::TNotifyEvent([this](rtl::TObject*) { SelectPage(bookmarks_->ItemIndex()); }));
    // As wide as its longest entry needs, bold as it shows while selected;
    // the pages take the rest.
    {
        QFont bold = bookmarks_->Font()->toQFont();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        int widest = 0;
        for (int i = 0; i < bookmarks_->Items()->Count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(bookmarks_->Items()->Get(i)));
        // 8 covers the two 4-pixel insets of the drawing handler; 12 is further room. For example,
        // a widest entry of 150 gives 170, so the designed 180 stays; 190 gives 210.
        bookmarks_->SetWidth(std::max(bookmarks_->Width(), widest + 8 + 12));
    }
    // With the default width 180, pagesLeft = 10 + 180 + 10 = 200 and the pages get 740 − 200 =
    // 540. Their right edge stays at 740, ten pixels inside the 750-wide client.
    const int pagesLeft = bookmarks_->Left() + bookmarks_->Width() + 10;

    pages_ = new TPageControl(this);
    pages_->SetParent(this);
    pages_->SetBounds(pagesLeft, 10, 740 - pagesLeft, 395 - 10);

    // 1. Proxy.
    TTabSheet* proxy = page();
    useProxy_ = check(proxy, 10, 10,
                      QStringLiteral("При подключении к интернету использовать прокси-сервер"));
    text(proxy, 10, 40, 500, QStringLiteral("Настройка прокси"), true);
    text(proxy, 20, 65, 80, QStringLiteral("Сервер"));
    server_ = edit(proxy, 100, 62, 200);
    text(proxy, 320, 65, 50, QStringLiteral("Порт"));
    port_ = edit(proxy, 370, 62, 80);
    useAuth_ =
        check(proxy, 10, 100, QStringLiteral("Для доступа к прокси-серверу требуется авторизация"));
    text(proxy, 10, 130, 500, QStringLiteral("Настройка доступа"), true);
    text(proxy, 20, 155, 80, QStringLiteral("Логин"));
    login_ = edit(proxy, 100, 152, 250);
    text(proxy, 20, 185, 80, QStringLiteral("Пароль"));
    password_ = edit(proxy, 100, 182, 250);
    password_->SetPasswordChar(QLatin1Char('*'));
    showPassword_ = check(proxy, 100, 210, QStringLiteral("Показывать пароль при вводе"));
    // The password is masked whenever the box is unchecked; LoadSettings repeats this rule after
    // restoring the box.
    showPassword_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) {
        password_->SetPasswordChar(showPassword_->Checked() ? QChar() : QLatin1Char('*'));
    }));
    savePassword_ =
        radio(proxy, 20, 240, QStringLiteral("Сохранять пароль в настройках программы"));
    // The default until LoadSettings picks a choice from the stored settings.
    savePassword_->SetChecked(true);
    passRequest_ = radio(proxy, 20, 262,
                         QStringLiteral("Запрашивать пароль при необходимости, не сохранять его в "
                                        "настройках программы"));
    // Longer than a page is wide: on two lines.
    passRequest_->SetWordWrap(true);
    passRequest_->SetHeight(34);

    // 2. Updates.
    TTabSheet* updates = page();
    updates->Padding()->SetBounds(5, 5, 5, 5);
    TLabel* head =
        text(updates, 0, 0, 500,
             QStringLiteral("Отметьте ленты обновлений, которые стоит проверять программе"));
    head->SetAlign(TAlign::alTop);
    info_ = new html::THTMLViewer(this);
    info_->SetParent(updates);
    info_->SetAlign(TAlign::alBottom);
    info_->SetHeight(120);
    info_->SetNoSelect(true);
    SetupHTMLViewer(info_);
    splitter_ = new TSplitter(this);
    splitter_->SetParent(updates);
    splitter_->SetAlign(TAlign::alBottom);
    channels_ = new TChannelChecker(this);
    channels_->SetParent(updates);
    channels_->SetAlign(TAlign::alClient);
    // Selecting a node shows that channel's details; a null channel clears the pane (see
    // ChannelChange).
    channels_->OnChange = vtree::TVTNodeEvent(
        vtree::TVTNodeEvent::Function([this](vtree::TBaseVirtualTree*, vtree::PVirtualNode node) {
            ChannelChange(channels_->Channel(node));
        }));

    // 3. Global options.
    TTabSheet* options = page();
    options->Padding()->SetBounds(5, 5, 5, 5);
    // Each top part starts below the one before: aligned to the top at the
    // same place, a newer part would go above the older ones.
    TLabel* attention = text(options, 0, 0, 500, QStringLiteral("Внимание!"), true);
    attention->SetAlign(TAlign::alTop);
    TLabel* warning =
        text(options, 0, attention->Top() + attention->Height(), 500,
             QStringLiteral(
                 "Ниже представлен исходный код, который используется во многих сценариях "
                 "программы. Будьте внимательны при исправлениях, т.к. при появлении ошибок в "
                 "этом коде большинство сценариев станет недоступным для запуска."));
    warning->SetHeight(45);
    warning->SetAlign(TAlign::alTop);
    // As high as its lines come out in this desktop's font.
    warning->SetAutoSize(true);
    // Stays hidden unless LoadSettings fails to read the options file, in which case it shows the
    // reason.
    editorWarning_ = text(options, 0, warning->Top() + warning->Height(), 500, QString());
    editorWarning_->SetAlign(TAlign::alTop);
    // As high as its text: a path and a reason take more than one line.
    editorWarning_->SetAutoSize(true);
    editorWarning_->Font()->SetColor(clRed);
    editorWarning_->SetVisible(false);
    // Owned by the dialog, not by the edit control; the destructor detaches it before it is freed.
    highlighter_ = std::make_unique<editor::TSynPasSyn>();
    {
        using O = editor::TSynEditorOption;
        auto* edit = new editor::TSynEdit(this);
        edit->SetName(QStringLiteral("OptionsEditor"));
        edit->SetAlign(TAlign::alClient);
        edit->SetOptions({O::eoAutoIndent, O::eoGroupUndo, O::eoHideShowScrollbars,
                          O::eoScrollPastEol, O::eoSmartTabDelete, O::eoSmartTabs, O::eoTabIndent,
                          O::eoTabsToSpaces, O::eoTrimTrailingSpaces});
        edit->SetWantTabs(true);
        edit->SetTabWidth(2);
        // No gutter here: a unit shown as a page of text, in the editors' font.
        edit->SetGutter(false, 0, 0);
        edit->SetHighlighter(highlighter_.get());
        optionsEdit_ = edit;
        editor_ = std::make_unique<SynOptionsEditor>(edit);
    }

    // 4. Other.
    TTabSheet* other = page();
    text(other, 10, 10, 500, QStringLiteral("Настройка иконки в трее"), true);
    minimizeToTray_ = check(other, 20, 35, QStringLiteral("Сворачивать программу в трей"));
    alwaysShowTrayIcon_ = check(other, 20, 57, QStringLiteral("Всегда показывать иконку в трее"));
    text(other, 10, 95, 500, QStringLiteral("Подсветка редактора кода"), true);
    highlightOld_ = radio(other, 20, 120, QStringLiteral("Стандартная (цвета Delphi 7)"));
    highlightNew_ = radio(other, 20, 142, QStringLiteral("Современная (цвета Visual Studio)"));
    highlightNew_->SetChecked(true);
    text(other, 20, 170, 500,
         QStringLiteral("Изменение этой настройки можно наблюдать на предыдущей странице"));
    // Both radio buttons recolour the page's highlighter at once, before OK. The choice is stored
    // only by SaveSettings.
    const rtl::TNotifyEvent recolour([this](rtl::TObject*) {
        SetHighlighterColors(highlighter_.get(), highlightOld_->Checked());
    });
    highlightOld_->SetOnClick(recolour);
    highlightNew_->SetOnClick(recolour);

    // The edit control joins its page once every other control is made.
    optionsEdit_->SetParent(options);

    // With the tabs hidden, the list is the only way to change page.
    codelib::HidePageTabs(pages_, 0);
    bookmarks_->SetItemIndex(0);

    ok_ = new TButton(this);
    ok_->SetParent(this);
    ok_->SetBounds(530, 415, 100, 25);
    ok_->SetCaption(QStringLiteral("OK"));
    ok_->SetDefault(true);
    // A refused login or password leaves the dialog open after ValidateProxy's message.
    ok_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) {
        if (ValidateProxy()) SetModalResult(mrOk);
    }));
    cancel_ = new TButton(this);
    cancel_->SetParent(this);
    cancel_->SetBounds(640, 415, 100, 25);
    cancel_->SetCaption(QStringLiteral("Отмена"));
    cancel_->SetCancel(true);
    // Cancel closes through its modal result; Execute then skips SaveSettings.
    cancel_->SetModalResult(mrCancel);
}

TDlgSettings::~TDlgSettings() {
    // Clearing the handler first stops a change fired while the checker is torn down from reaching
    // ChannelChange on a dialog being destroyed.
    channels_->OnChange = {};
    delete channels_;
    channels_ = nullptr;
    // The edit control outlives the highlighter it shows.
    if (optionsEdit_) optionsEdit_->SetHighlighter(nullptr);
}

void TDlgSettings::SelectPage(int index) {
    // Indexes out of range are ignored, including −1 when the list has no selection.
    if (index >= 0 && index < pages_->PageCount()) pages_->SetActivePageIndex(index);
}

// Fills the "CHANNELINFO" template. Title and language are HTML-escaped, the description goes
// through SafeDescription, and the date is printed in the current locale's short format.
void TDlgSettings::ChannelChange(const TChannel* c) {
    if (!c) {
        info_->Clear();
        return;
    }
    QString page = LoadResourceHTML(QStringLiteral("CHANNELINFO"));
    page.replace(QLatin1String("$title"), c->Title.toHtmlEscaped());
    page.replace(QLatin1String("$description"), SafeDescription(c->Description));
    page.replace(QLatin1String("$language"), c->Language.toHtmlEscaped());
    // LastPubDate counts days from the base date in the code; the cast drops the fraction. For
    // example, 2.75 becomes two days after it.
    page.replace(QLatin1String("$lastpubdate"),
                 QLocale().toString(QDate(1899, 12, 30).addDays(qint64(c->LastPubDate)),
                                    QLocale::ShortFormat));
    info_->LoadFromString(page);
}

void TDlgSettings::LoadSettings() {
    ApplicationSection section;
    codelib::TConnectSettings& connect = codelib::ConnectSettings();
    useProxy_->SetChecked(connect.UseProxy);
    server_->SetText(rtl::fromAnsi(connect.Server));
    port_->SetText(rtl::fromAnsi(connect.Port));
    useAuth_->SetChecked(connect.UseAuth);
    // Read whatever UseAuth says, so that OK never wipes them.
    login_->SetText(rtl::fromAnsi(connect.Login));
    // When the password is requested on demand, the box is cleared rather than showing a stored
    // value.
    if (connect.PassRequest()) {
        passRequest_->SetChecked(true);
        password_->SetText(QString());
    } else {
        savePassword_->SetChecked(true);
        password_->SetText(rtl::fromAnsi(connect.PassWord));
    }
    showPassword_->SetChecked(
        codelib::XMLReadBool(kConnect, QStringLiteral("ShowPassWord"), false));
    password_->SetPasswordChar(showPassword_->Checked() ? QChar() : QLatin1Char('*'));

    // On a failed read the editor is emptied and setText clears its modified flag. An unread file
    // is therefore not overwritten with empty text unless the user types.
    const rtl::TextFileContent options = readScriptText(GlobalOptionsFile());
    optionsLoaded_ = options.ok;
    editor_->setText(options.ok ? options.text : QString());
    editorWarning_->SetCaption(options.ok ? QString()
                                          : QStringLiteral("Файл глобальных опций не загружен: ") +
                                                options.error);
    editorWarning_->SetVisible(!options.ok);

    // The height saved by the last SaveSettings, or 120 the first time.
    info_->SetHeight(
        codelib::XMLReadInt(kPositions, QStringLiteral("DlgSettings.InfoHeight"), 120));
    info_->LoadFromString(LoadResourceHTML(QStringLiteral("CHANNELCHECKER")));
    channels_->Start();

    alwaysShowTrayIcon_->SetChecked(
        codelib::XMLReadBool(kSettings, QStringLiteral("AlwaysShowTrayIcon"), false));
    minimizeToTray_->SetChecked(
        codelib::XMLReadBool(kSettings, QStringLiteral("MinimizeToTray"), false));
    // A missing key selects the modern style; the highlighter is recoloured to match the loaded
    // choice.
    const bool old = codelib::XMLReadBool(kSettings, QStringLiteral("OldHighlightStyle"), false);
    (old ? highlightOld_ : highlightNew_)->SetChecked(true);
    SetHighlighterColors(highlighter_.get(), old);
}

bool TDlgSettings::ValidateProxy() {
    if (fitsCp1251(login_->Text()) && fitsCp1251(password_->Text())) return true;
    codelib::MsgBox(QStringLiteral("Логин и пароль прокси-сервера могут содержать только символы "
                                   "кодовой страницы Windows-1251"),
                    win::MB_OK | win::MB_ICONWARNING);
    return false;
}

bool TDlgSettings::SaveSettings() {
    ApplicationSection section;
    codelib::TConnectSettings& connect = codelib::ConnectSettings();
    connect.UseProxy = useProxy_->Checked();
    connect.Server = rtl::toAnsi(server_->Text());
    connect.Port = rtl::toAnsi(port_->Text());
    connect.UseAuth = useAuth_->Checked();
    // Set before the password below, which is stored empty when the password is requested on
    // demand.
    connect.SetPassRequest(passRequest_->Checked());
    // A text cp1251 cannot hold would be stored as "?": the old value stays.
    if (fitsCp1251(login_->Text())) connect.Login = rtl::toAnsi(login_->Text());
    if (fitsCp1251(password_->Text()))
        connect.PassWord = passRequest_->Checked() ? std::string() : rtl::toAnsi(password_->Text());
    connect.Save();

    codelib::XMLWriteBool(kConnect, QStringLiteral("ShowPassWord"), showPassword_->Checked());
    // Stores the pane height as the splitter left it, for the next LoadSettings.
    codelib::XMLWriteInt(kPositions, QStringLiteral("DlgSettings.InfoHeight"), info_->Height());
    // Before the list came, the checklist knows nothing to store.
    if (channels_->Filled()) channels_->SaveChannels();

    bool written = true;
    if (editor_->modified()) {
        // A UTF-8 byte order mark followed by the editor text in UTF-8.
        const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + editor_->text().toUtf8();
        // The shared-units folder may not be there yet: the file is made in it.
        QDir().mkpath(QFileInfo(GlobalOptionsFile()).absolutePath());
        // On failure the modified flag stays set, so a later save tries again, and SaveSettings
        // returns false. Everything after this point is still saved.
        const rtl::FileResult r = rtl::writeFileDurably(GlobalOptionsFile(), bytes);
        if (r) {
            editor_->setModified(false);
        } else {
            written = false;
            codelib::MsgBox(QStringLiteral("Не удалось записать файл глобальных опций: ") + r.error,
                            win::MB_OK | win::MB_ICONERROR);
        }
    }

    codelib::XMLWriteBool(kSettings, QStringLiteral("AlwaysShowTrayIcon"),
                          alwaysShowTrayIcon_->Checked());
    codelib::XMLWriteBool(kSettings, QStringLiteral("MinimizeToTray"), minimizeToTray_->Checked());
    codelib::XMLWriteBool(kSettings, QStringLiteral("OldHighlightStyle"), highlightOld_->Checked());
    // Tray and highlighting are applied only after their settings are written.
    ApplyTraySettings();
    if (const std::function<void()>& apply = ApplyHighlightStyleHook()) apply();
    return written;
}

bool TDlgSettings::Execute() {
    // If LoadSettings throws, the cursor is reset before the exception is rethrown.
    codelib::WaitCursor(true);
    try {
        LoadSettings();
    } catch (...) {
        codelib::WaitCursor(false);
        throw;
    }
    codelib::WaitCursor(false);
    // The dialog pops up over whichever form is active.
    if (Screen) SetPopupParent(Screen->ActiveForm());
    if (ShowModal() != mrOk) return false;
    codelib::WaitCursor(true);
    // Restores the cursor even if SaveSettings throws. Execute returns true after OK whatever
    // SaveSettings returns.
    const auto restore = rtl::onScopeExit([] { codelib::WaitCursor(false); });
    SaveSettings();
    return true;
}

} // namespace host
