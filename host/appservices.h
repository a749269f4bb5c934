#pragma once
// The program-wide services the windows share: the error dialog behind
// HandleAppException, the tray icon with its menu and the hiding of the
// program to the tray, the balloon hint, the defaults of every HTML pane,
// the launchers of the home page and of the settings, support and about
// dialogs, and the colours of the script editor's Pascal highlighter.
// User-interface thread only.

#include "host/basicform.h"
#include "platform/rtl/object.h"
#include "platform/vcl/color.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace rtl {
class Exception;
class TObject;
} // namespace rtl

namespace vcl {
class TGraphicControl;
class TLabel;
class TButton;
class TWinControl;
} // namespace vcl

namespace html {
class THTMLViewer;
}
namespace editor {
class TSynPasSyn;
}
namespace codelib {
class TBalloonHint;
class TTrayIcon;
} // namespace codelib

namespace host {

// --- the error dialog ---------------------------------------------------

// "Уупсс...": the exception's class and message, "Продолжить" (OK: the
// program goes on) and "Завершить" (Cancel, so Esc presses it: its click
// ends the program). The picture is "BUG" of Resources.dll.
class TDlgException : public TBasicForm {
    KS_RTL_CLASS(TDlgException, "TDlgException", TBasicForm)
public:
    TDlgException(rtl::TComponent* owner, const QString& className, const QString& message);

    vcl::TGraphicControl* Picture() const noexcept { return picture_; }
    // Whether "BUG" could be read (the dialog shows no picture without it).
    bool HasPicture() const noexcept { return hasPicture_; }
    vcl::TLabel* TitleLabel() const noexcept { return title_; }
    vcl::TLabel* TextLabel() const noexcept { return text_; }
    vcl::TButton* ContinueButton() const noexcept { return continue_; }
    vcl::TButton* EndButton() const noexcept { return end_; }

private:
    vcl::TGraphicControl* picture_ = nullptr;
    vcl::TLabel* title_ = nullptr;
    vcl::TLabel* text_ = nullptr;
    vcl::TButton* continue_ = nullptr;
    vcl::TButton* end_ = nullptr;
    bool hasPicture_ = false;
};

// How the error dialog is shown and how the program ends. The program's
// defaults run the dialog modally, end with codelib::CriticalError and
// end the program at once after its clean-up; tests install their own so
// that nothing blocks or exits.
struct ErrorDialogSeam {
    // Shows the dialog modally and returns its modal result.
    std::function<int(TDlgException& dialog)> run;
    // Ends the program with a critical error (does not return).
    std::function<void(const QString& text)> criticalError;
    // "Завершить": ends the program (does not return).
    std::function<void()> endProgram;
};
// Installs seam (empty members take the defaults); returns the one it replaces.
ErrorDialogSeam SetErrorDialogSeam(ErrorDialogSeam seam);

// The error dialog's handling of an exception nothing else caught: counts
// and drops it while a dialog is open (the tenth ends the program with
// "Слишком много ошибок"), else shows a new dialog for it.
void ShowAppException(rtl::TObject* sender, const rtl::Exception& e);
// Makes ShowAppException the handler behind HandleAppException
// (appexception.h), where Application.OnException goes.
void InstallAppExceptionDialog();
// Exceptions counted while the open dialog shows (0 with none open).
std::uint32_t ErrorCount();
// The open error dialog, or nullptr.
TDlgException* OpenErrorDialog();

// --- the tray -----------------------------------------------------------

// The tray icon, created on first use and owned by the main window (by
// the application while there is none).
codelib::TTrayIcon* TrayIcon();
// Reads "MinimizeToTray" and "AlwaysShowTrayIcon" (section "Application",
// path "Settings") and shows the icon exactly when the latter is on.
void ApplyTraySettings();
// Hides every form and the main window to the tray; without a tray the
// main window is minimised instead, so the user can still reach it.
void HideToTray();
// Brings the main window and the forms hidden with it back.
void ShowFromTray();
// After a minimise of the main window or the editor: HideToTray when
// MinimizeToTray is on.
void MinimizeToTrayIfSet();
bool MinimizeToTraySetting();
bool AlwaysShowTrayIconSetting();
// The caption of the tray menu's first item for the main window's state:
// "Скрыть [Kestrune]" or "Показать [Kestrune]". Also set whenever the
// main window shows or hides.
QString TrayToggleCaption();
// Sets the toggle item's caption for the main window's state now (the main
// window calls it when it shows or hides).
void UpdateTrayToggleCaption();
// Frees the tray icon (program end).
void FreeTrayIcon();

// --- the balloon --------------------------------------------------------

// The program's balloon hint, one for the whole program: created on first
// use and owned by the main window (by the application while there is
// none); made again after its owner freed it. It starts with the product
// name as DefaultHeader, the custom animation basBlend, the options
// [boShowCloseBtn, boCustomAnimation, boPlaySound] and a click handler that
// cancels it. Scripts reach it through the routine Balloon.
codelib::TBalloonHint& Balloon();
// The shared balloon when it exists, else nullptr (never creates it).
codelib::TBalloonHint* SharedBalloon();
// The program's own click handler of the shared balloon: CancelHint.
rtl::TNotifyEvent BalloonClickHandler();

// --- small services -----------------------------------------------------

// The program's defaults of an HTML pane: the user-interface font, the
// button-face background, the window-text colour, no text selection.
void SetupHTMLViewer(html::THTMLViewer* viewer);
// The FreeImage RGBQUAD of a colour (system colours resolved), alpha 255.
std::uint32_t ColorToRGBQuad(vcl::TColor color);
QString BoolToYesNo(bool value);
// Focuses control only while the main window is visible.
void SetFocus(vcl::TWinControl* control);
// Opens an address (a web page, a forum) in the desktop's browser; when no
// browser can be started the user is told so in an error box. False then.
bool OpenWebAddress(const QString& address);
// Opens the project's home page in the desktop's browser (OpenWebAddress).
void OpenHomePage();
// The settings, support and about dialogs (entry points; the dialogs come
// with their own work and until then these do nothing).
void ShowSettingsDialog();
void ShowSupportDialog();
void ShowAboutDialog();
// The Pascal highlighter's colours: the plain text colour everywhere with
// oldHighlightStyle, else the program's palette.
void SetHighlighterColors(editor::TSynPasSyn* highlighter, bool oldHighlightStyle);

} // namespace host
