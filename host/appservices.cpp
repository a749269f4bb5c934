/*
 * Provides program-wide services behind the user interface: a dialog for uncaught exceptions, the
 * tray icon with hiding to and showing from the tray, and small helpers for colours, web
 * addresses, viewer fonts, highlighter colours and the settings, support and about dialogs. The
 * dialog and tray functions share state kept in function-local statics (errors(), tray()). Tray
 * components are owned by the main window or the application, and TrayState forgets each one
 * through its free notification, so no freed component stays referenced. The error dialog's run,
 * critical-error and end actions go through a replaceable seam, each falling back to the real
 * action when its member is empty.
 */
#include "host/appservices.h"

#include "host/dlgabout.h"
#include "host/dlgsettings.h"
#include "host/dlgsupport.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "codelib/msgbox.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/trayicon.h"
#include "host/appexception.h"
#include "host/minimizewatcher.h"
#include "host/resourcelibrary.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/lifecycle.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/font.h"
#include "platform/vcl/graphiccontrol.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/label.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/screen.h"
#include "platform/win/shellopen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace host {

namespace {
Q_LOGGING_CATEGORY(lcAppServices, "kestrune.host.appservices")

// The error dialog's picture: a bitmap drawn at the control's corner.
class TErrorPicture : public vcl::TGraphicControl {
public:
    explicit TErrorPicture(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {}
    void setBitmap(std::unique_ptr<vcl::TBitmap> b) {
        bitmap_ = std::move(b);
        Invalidate();
    }
    const vcl::TBitmap* bitmap() const { return bitmap_.get(); }
    void Paint() override {
        // With no bitmap (the resource was missing) nothing is painted.
        if (bitmap_) Canvas()->Draw(0, 0, bitmap_.get());
    }

private:
    std::unique_ptr<vcl::TBitmap> bitmap_;
};

// "BUG" on the button face; no picture when the library lacks it, since
// the dialog that reports an error must not fail itself.
std::unique_ptr<vcl::TBitmap> bugPicture() {
    // Any std::exception from loading is logged and gives no picture.
    try {
        std::unique_ptr<codelib::TFIBitmap> png = LoadResourcePNG(QStringLiteral("BUG"));
        if (!png || !png->IsValid()) return nullptr;
        // A transparent picture is composited onto the button-face colour, so it comes out as it
        // would look on the dialog's face.
        if (png->Transparent()) {
            const std::uint32_t q = ColorToRGBQuad(vcl::clBtnFace);
            codelib::TRGBQuad face;
            // ColorToRGBQuad packs 0xFFRRGGBB, so blue is the low byte and red bits 16–23.
            face.rgbBlue = q & 0xFF;
            face.rgbGreen = (q >> 8) & 0xFF;
            face.rgbRed = (q >> 16) & 0xFF;
            png->Composite(face);
        }
        return codelib::ToTBitmap(png.get());
    } catch (const std::exception& e) {
        qCWarning(lcAppServices, "error picture: %s", e.what());
        return nullptr;
    }
}

// dialog is non-null while an error dialog is open; count counts the errors that arrive meanwhile.
struct ErrorState {
    TDlgException* dialog = nullptr;
    std::uint32_t count = 0;
    ErrorDialogSeam seam;
};
ErrorState& errors() {
    static ErrorState s;
    return s;
}

// The tenth error arriving while the dialog is open, and each one after it, raises the critical
// error.
constexpr std::uint32_t kTooManyErrors = 10;

int runModal(TDlgException& dialog) {
    return dialog.ShowModal();
}
void endAtOnce() {
    rtl::runCleanup();
    // std::_Exit may leave stream buffers unwritten, so they are flushed first.
    std::fflush(nullptr);
    // The clean-up has run; static destructors must not run it again.
    std::_Exit(1);
}

const ErrorDialogSeam& seam() {
    return errors().seam;
}
// Each of these three helpers uses the seam's member when it is set, else the real action.
int runDialog(TDlgException& d) {
    return seam().run ? seam().run(d) : runModal(d);
}
void criticalError(const QString& text) {
    if (seam().criticalError)
        seam().criticalError(text);
    else
        codelib::CriticalError(text);
}
void endProgram() {
    if (seam().endProgram)
        seam().endProgram();
    else
        endAtOnce();
}
} // namespace

// --- the error dialog ---------------------------------------------------

TDlgException::TDlgException(rtl::TComponent* owner, const QString& className,
                             const QString& message)
    : TBasicForm(owner) {
    using namespace vcl;
    // A fixed layout: the picture at the left, title and message to its right, the two buttons
    // below.
    SetCaption(QStringLiteral("Уупсс..."));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(480);
    SetClientHeight(150);

    auto* picture = new TErrorPicture(this);
    picture->SetParent(this);
    picture->SetBounds(10, 10, 130, 130);
    picture->setBitmap(bugPicture());
    hasPicture_ = picture->bitmap() != nullptr;
    picture_ = picture;

    title_ = new TLabel(this);
    title_->SetParent(this);
    title_->SetAutoSize(false);
    title_->SetBounds(150, 10, 320, 25);
    title_->SetAlignment(TAlignment::taCenter);
    title_->Font()->SetName(QStringLiteral("Verdana"));
    title_->Font()->SetHeight(-16);
    title_->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    title_->SetCaption(codelib::ProductName + QStringLiteral(" - ") + QStringLiteral("Ошибка"));

    // The message stays UTF-16: a trip through the 8-bit code page would
    // turn every character outside it into "?".
    text_ = new TLabel(this);
    text_->SetParent(this);
    text_->SetAutoSize(false);
    text_->SetBounds(150, 35, 320, 75);
    text_->SetWordWrap(true);
    text_->SetLayout(TTextLayout::tlCenter);
    text_->SetCaption(QStringLiteral("Класс ошибки: ") + className + QStringLiteral("\r\n") +
                      QStringLiteral("Описание ошибки") + QStringLiteral(": ") + message);

    continue_ = new TButton(this);
    continue_->SetParent(this);
    continue_->SetBounds(260, 115, 100, 25);
    continue_->SetCaption(QStringLiteral("Продолжить"));
    continue_->SetHint(QStringLiteral("Продолжить выполнение программы"));
    continue_->SetShowHint(true);
    continue_->SetDefault(true);
    // mrOk ends the modal loop, so Continue returns control to ShowAppException.
    continue_->SetModalResult(mrOk);
    continue_->SetTabOrder(0);

    end_ = new TButton(this);
    end_->SetParent(this);
    end_->SetBounds(370, 115, 100, 25);
    end_->SetCaption(QStringLiteral("Завершить"));
    end_->SetHint(QStringLiteral("Аварийное завершение программы"));
    end_->SetShowHint(true);
    // As the cancel button, End also takes the Escape key, so Escape ends the program rather than
    // just closing the dialog.
    end_->SetCancel(true);
    end_->SetTabOrder(1);
    // By default endProgram does not return: it ends the process with std::_Exit.
    end_->SetOnClick(rtl::TNotifyEvent([](rtl::TObject*) { endProgram(); }));
}

ErrorDialogSeam SetErrorDialogSeam(ErrorDialogSeam s) {
    // The swap leaves the previous seam in s, which is returned.
    std::swap(errors().seam, s);
    return s;
}

void ShowAppException(rtl::TObject* sender, const rtl::Exception& e) {
    (void)sender;
    ErrorState& st = errors();
    // The dialog's modal loop keeps handling events, so errors can arrive while it is open.
    if (st.dialog) {
        // One dialog at a time: later errors are counted, not shown.
        if (++st.count >= kTooManyErrors) criticalError(QStringLiteral("Слишком много ошибок"));
        return;
    }
    // A fresh dialog starts counting from zero.
    st.count = 0;
    // Owned by this call: the dialog is freed on return.
    auto dialog = std::make_unique<TDlgException>(vcl::Application,
                                                  QString::fromLatin1(e.className()), e.message());
    st.dialog = dialog.get();
    // Declared after the dialog, so it is destroyed first: st.dialog is cleared before the dialog
    // is freed, also when runDialog throws.
    struct Forget {
        ErrorState& st;
        ~Forget() {
            st.dialog = nullptr;
            st.count = 0;
        }
    } forget{st};
    runDialog(*dialog);
}

void InstallAppExceptionDialog() {
    // From now on HandleAppException shows each uncaught exception in this dialog.
    SetAppExceptionHandler(&ShowAppException);
}

std::uint32_t ErrorCount() {
    return errors().count;
}
TDlgException* OpenErrorDialog() {
    return errors().dialog;
}

// --- the tray -----------------------------------------------------------

namespace {

// The tray icon and its menu, forgotten when they are freed with their
// owner (the main window).
class TrayState : public rtl::TComponent {
public:
    codelib::TTrayIcon* icon = nullptr;
    vcl::TPopupMenu* menu = nullptr;
    vcl::TMenuItem* toggle = nullptr;
    bool minimizeToTray = false;
    bool alwaysShow = false;
    bool inTray = false; // HideToTray hid the program and ShowFromTray has not run
    // The forms visible when HideToTray ran; ShowFromTray shows them again.
    std::set<const vcl::TCustomForm*> marked;

    void watch(rtl::TComponent* c) { c->FreeNotification(this); }

protected:
    void Notification(rtl::TComponent* c, rtl::TOperation op) override {
        rtl::TComponent::Notification(c, op);
        if (op != rtl::TOperation::opRemove) return;
        if (c == icon) icon = nullptr;
        // The toggle item belongs to the menu, so freeing the menu forgets it too.
        if (c == menu) {
            menu = nullptr;
            toggle = nullptr;
        }
        if (c == toggle) toggle = nullptr;
    }
};
TrayState& tray() {
    // Never freed, so free notifications sent late in shutdown still reach it.
    static TrayState* s = new TrayState; // lives to program end, like the handler
    return *s;
}

// A main window that does not watch its own minimise gets a watcher that
// runs MinimizeToTrayIfSet; one that does (TMain) keeps its own, so a
// minimise is told once.
void watchMinimize(vcl::TForm* main) {
    // Does nothing until the window's widget exists; the Show event filter calls it again once it
    // does.
    if (main && main->widgetExists())
        MinimizeWatcher::ensure(main->widget(), [] { MinimizeToTrayIfSet(); });
}

// Watches the main window's widget: when it shows or hides, however that
// came about, the toggle item's caption is set, and a shown widget gets its
// minimise watcher. It never consumes an event.
class MainWindowWatcher : public QObject {
public:
    // The filter sees every object's events, so the cheap type test comes first.
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::Hide) return false;
        vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
        if (!main || !main->widgetExists() || o != static_cast<QObject*>(main->widget()))
            return false;
        if (t == QEvent::Show) watchMinimize(main);
        vcl::guarded(main, [] { UpdateTrayToggleCaption(); });
        return false;
    }
};

void watchMainWindow() {
    // Goes with the application object; a later one gets its own.
    static QPointer<MainWindowWatcher> watcher;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new MainWindowWatcher;
        watcher->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
    // A main window shown before the icon was made.
    watchMinimize(vcl::Application ? vcl::Application->MainForm() : nullptr);
}

vcl::TForm* mainForm() {
    return vcl::Application ? vcl::Application->MainForm() : nullptr;
}

// False without an application or a main window.
bool mainVisible() {
    vcl::TForm* main = mainForm();
    return main && main->Visible();
}

// Decides by the main window's visibility, so the icon click and the menu item act alike.
void toggleTray() {
    if (mainVisible())
        HideToTray();
    else
        ShowFromTray();
}

// Reads the two settings in the section "Application", keeping the section
// the caller had.
void readTraySettings() {
    const QString section = codelib::GetSettingsSection();
    codelib::SetSettingsSection(QString());
    // Restores the caller's section on every exit, also when a read throws.
    struct Back {
        QString s;
        ~Back() { codelib::SetSettingsSection(s); }
    } back{section};
    TrayState& t = tray();
    t.minimizeToTray =
        codelib::XMLReadBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"), false);
    t.alwaysShow = codelib::XMLReadBool(QStringLiteral("Settings"),
                                        QStringLiteral("AlwaysShowTrayIcon"), false);
}

} // namespace

namespace {
// The application's icon; while it has none, the program's mark "LOGO"
// (an icon without a picture would show as nothing in the tray).
std::unique_ptr<vcl::TIcon> trayPicture() {
    auto picture = std::make_unique<vcl::TIcon>();
    if (vcl::Application && vcl::Application->Icon() && !vcl::Application->Icon()->Empty()) {
        picture->Assign(vcl::Application->Icon());
        return picture;
    }
    // If LOGO fails too, the icon is returned empty.
    try {
        std::unique_ptr<codelib::TFIBitmap> logo = LoadResourcePNG(QStringLiteral("LOGO"));
        if (logo && logo->IsValid())
            if (std::unique_ptr<vcl::TBitmap> b = codelib::ToTBitmap(logo.get()))
                picture->setImage(b->toImage());
    } catch (const std::exception& e) {
        qCWarning(lcAppServices, "tray picture: %s", e.what());
    }
    return picture;
}
} // namespace

// Made once, on first use, owned by the main window or else the application; later calls return
// the same icon until it is freed. Its visibility is left to ApplyTraySettings, HideToTray and
// ShowFromTray.
codelib::TTrayIcon* TrayIcon() {
    TrayState& t = tray();
    if (t.icon) return t.icon;
    rtl::TComponent* owner = mainForm();
    if (!owner) owner = vcl::Application;
    auto* icon = new codelib::TTrayIcon(owner);
    t.icon = icon;
    t.watch(icon);
    icon->SetIcon(trayPicture().get());
    icon->SetShowHint(true);
    icon->SetHint(codelib::ProductName);
    // A click on the icon toggles the main window, like the menu's default item.
    icon->OnClick = rtl::TNotifyEvent([](rtl::TObject*) { toggleTray(); });
    // A click on the icon's message takes it away.
    icon->OnBalloonHintClick = rtl::TNotifyEvent([](rtl::TObject* sender) {
        if (auto* tray = dynamic_cast<codelib::TTrayIcon*>(sender)) tray->HideBalloonHint();
    });

    // The menu: the toggle item (the default, its caption refreshed on each popup), a separator
    // and a quit item that closes the main window.
    auto* menu = new vcl::TPopupMenu(owner);
    t.menu = menu;
    t.watch(menu);
    auto* toggle = new vcl::TMenuItem(menu);
    toggle->SetDefault(true);
    toggle->SetOnClick(rtl::TNotifyEvent([](rtl::TObject*) { toggleTray(); }));
    menu->Items()->Add(toggle);
    t.toggle = toggle;
    t.watch(toggle);
    auto* line = new vcl::TMenuItem(menu);
    line->SetCaption(QStringLiteral("-"));
    menu->Items()->Add(line);
    auto* quit = new vcl::TMenuItem(menu);
    quit->SetCaption(QStringLiteral("Выход"));
    quit->SetOnClick(rtl::TNotifyEvent([](rtl::TObject*) {
        if (vcl::TForm* main = mainForm()) main->Close();
    }));
    menu->Items()->Add(quit);
    menu->SetOnPopup(rtl::TNotifyEvent([](rtl::TObject*) { UpdateTrayToggleCaption(); }));
    icon->SetPopupMenu(menu);
    // From here on the toggle's caption follows every show and hide of the main window.
    watchMainWindow();
    UpdateTrayToggleCaption();
    return icon;
}

QString TrayToggleCaption() {
    return (mainVisible() ? QStringLiteral("Скрыть [") : QStringLiteral("Показать [")) +
           codelib::ProductName + QStringLiteral("]");
}

void UpdateTrayToggleCaption() {
    if (vcl::TMenuItem* toggle = tray().toggle) toggle->SetCaption(TrayToggleCaption());
}

void ApplyTraySettings() {
    // The settings are read again on every call, so a changed setting takes effect when this runs
    // again.
    readTraySettings();
    // Shows or hides the icon by AlwaysShowTrayIcon alone.
    TrayIcon()->SetIconVisible(tray().alwaysShow);
    UpdateTrayToggleCaption();
}

bool MinimizeToTraySetting() {
    return tray().minimizeToTray;
}
bool AlwaysShowTrayIconSetting() {
    return tray().alwaysShow;
}

void HideToTray() {
    codelib::TTrayIcon* icon = TrayIcon();
    vcl::TForm* main = mainForm();
    TrayState& t = tray();
    // Already there (a minimise told twice): the marks of the first stay.
    if (t.inTray && !mainVisible()) return;
    // When the main window was shown again some other way, inTray alone does not stop a new hide:
    // the marks are taken afresh below.
    if (!icon->ShowIcon()) {
        // No notification area: hiding would leave no way back, so the
        // program is minimised instead.
        qCInfo(lcAppServices, "no notification area: minimising instead of hiding");
        // Minimises only a window not already minimised.
        if (vcl::Application && !(main && main->WindowState() == vcl::TWindowState::wsMinimized))
            vcl::Application->Minimize();
        UpdateTrayToggleCaption();
        return;
    }
    // Every visible form is marked, the main window too; all but the main window are hidden here,
    // and HideMainForm hides that one.
    t.marked.clear();
    t.inTray = true;
    if (vcl::Screen)
        for (int i = 0; i < vcl::Screen->CustomFormCount(); ++i) {
            vcl::TCustomForm* f = vcl::Screen->CustomForms(i);
            if (!f->Visible()) continue;
            t.marked.insert(f);
            if (f != main) f->Hide();
        }
    icon->HideMainForm();
    // While hidden, the hint also carries the version.
    icon->SetHint(codelib::ProductName + QStringLiteral(" ") + codelib::VersionText);
    UpdateTrayToggleCaption();
}

void ShowFromTray() {
    codelib::TTrayIcon* icon = TrayIcon();
    vcl::TForm* main = mainForm();
    icon->ShowMainForm();
    TrayState& t = tray();
    if (vcl::Screen)
        for (int i = 0; i < vcl::Screen->CustomFormCount(); ++i) {
            vcl::TCustomForm* f = vcl::Screen->CustomForms(i);
            if (f == main) continue;
            // Marked forms come back and a form with a parent is shown too; every other form is
            // hidden.
            f->SetVisible(t.marked.count(f) > 0 || f->Parent() != nullptr);
        }
    t.marked.clear();
    t.inTray = false;
    // The icon goes back to what AlwaysShowTrayIcon says.
    icon->SetIconVisible(t.alwaysShow);
    UpdateTrayToggleCaption();
}

void MinimizeToTrayIfSet() {
    if (tray().minimizeToTray) HideToTray();
}

void FreeTrayIcon() {
    TrayState& t = tray();
    delete t.icon; // its notification forgets it
    // Freeing the menu frees its toggle item; the notifications clear icon, menu and toggle, so a
    // later TrayIcon builds everything anew.
    delete t.menu;
    t.marked.clear();
    t.inTray = false;
}

// --- small services -----------------------------------------------------

std::uint32_t ColorToRGBQuad(vcl::TColor color) {
    // TColor keeps red in the low byte; the result is 0xAARRGGBB with alpha 255. A red TColor
    // 0x0000FF gives 0xFFFF0000.
    const std::uint32_t rgb = static_cast<std::uint32_t>(vcl::ColorToRGB(color));
    const std::uint32_t red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
    return 0xFF000000u + red * 65536u + green * 256u + blue;
}

QString BoolToYesNo(bool value) {
    return value ? QStringLiteral("Да") : QStringLiteral("Нет");
}

void SetFocus(vcl::TWinControl* control) {
    // Focuses only while the main window is visible; a null control is ignored.
    if (control && mainVisible()) control->SetFocus();
}

bool OpenWebAddress(const QString& address) {
    // On failure the address is logged and a message box reports it; the result tells whether a
    // browser took it.
    if (win::shellOpen(address)) return true;
    qCWarning(lcAppServices, "no browser took %s", qUtf8Printable(address));
    codelib::MsgBox(QStringLiteral("Не удалось открыть адрес \"%1\": в системе не найден "
                                   "браузер или он не запускается")
                        .arg(address),
                    win::MB_ICONERROR | win::MB_OK);
    return false;
}

void OpenHomePage() {
    OpenWebAddress(codelib::HomePage);
}

void SetupHTMLViewer(html::THTMLViewer* viewer) {
    if (!viewer) return;
    const QFont font = QGuiApplication::font();
    int points = font.pointSize();
    // Qt gives a point size of -1 for a font set in pixels, so the points are worked out: 16 px at
    // 96 dpi is 12 pt.
    if (points <= 0 && font.pixelSize() > 0) {
        // A font given in pixels: points = pixels × 72 / the screen's dots per inch.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, 96 dpi is assumed.
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        points = static_cast<int>(std::lround(font.pixelSize() * 72.0 / dpi));
    }
    viewer->SetDefFontName(font.family());
    viewer->SetDefFontSize(points);
    viewer->SetDefBackground(vcl::clBtnFace);
    viewer->SetDefFontColor(vcl::clWindowText);
    viewer->SetNoSelect(true);
}

void SetHighlighterColors(editor::TSynPasSyn* h, bool oldHighlightStyle) {
    if (!h) return;
    using A = editor::TSynHighlighterAttributes;
    const auto set = [](A* a, vcl::TColor c) { a->SetForeground(c); };
    if (oldHighlightStyle) {
        for (A* a : {h->CharAttri(), h->CommentAttri(), h->DirectiveAttri(), h->FloatAttri(),
                     h->HexAttri(), h->KeyAttri(), h->NumberAttri(), h->StringAttri()})
            set(a, vcl::clNone);
        return;
    }
    set(h->CharAttri(), 0x800080);      // purple
    set(h->CommentAttri(), 0x008000);   // green
    set(h->DirectiveAttri(), 0x808000); // teal
    // TColor keeps blue in the high byte, so 0xFF0000 is blue, not red.
    for (A* a : {h->FloatAttri(), h->HexAttri(), h->NumberAttri(), h->StringAttri()})
        set(a, 0xFF0000);         // blue
    set(h->KeyAttri(), 0x800000); // navy
}

// Each dialog is made with the application as owner, run and freed.
void ShowSettingsDialog() {
    TDlgSettings dialog(vcl::Application);
    dialog.Execute();
}
void ShowSupportDialog() {
    TDlgSupport dialog(vcl::Application);
    dialog.Execute();
}
void ShowAboutDialog() {
    TDlgAbout dialog(vcl::Application);
    dialog.Execute();
}

} // namespace host
