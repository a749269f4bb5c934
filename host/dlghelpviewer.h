#pragma once
// TDlgHelpViewer ("Справка по программе"): the help window, one per
// process, showing the program's HTML help pages. Links inside the help
// folder are followed in the window, http(s) links go to the shell, any
// other link does nothing.

#include "host/basicform.h"

namespace html {
class THTMLViewer;
}

namespace host {

class TDlgHelpViewer : public TBasicForm {
    KS_RTL_CLASS(TDlgHelpViewer, "TDlgHelpViewer", TBasicForm)
public:
    explicit TDlgHelpViewer(rtl::TComponent* owner);

    // Shows the page (a full path); false when it cannot be read.
    bool ShowPage(const QString& file);
    html::THTMLViewer* Viewer() const noexcept { return viewer_; }
    const QString& Page() const noexcept { return page_; }
    void LinkClick(const QString& src, bool& handled);

private:
    // The help file a link of the current page names, or "" outside the
    // help folder.
    QString resolve(const QString& src) const;
    html::THTMLViewer* viewer_ = nullptr;
    QString page_;
};

// The file ShowHelp opens for FileName: itself when it exists, else the
// program's help folder + FileName; "" when neither exists.
QString HelpFileFor(const QString& fileName);
// Opens the page in the help window (made on first use) and shows it, not
// modally; nothing when there is no such file.
void ShowHelp(const QString& fileName);
// The help window while it exists.
TDlgHelpViewer* HelpViewer();
// Reads a help page: UTF-16 or UTF-8 by byte-order mark, else cp1251.
QString ReadHelpText(const QByteArray& bytes);

} // namespace host
