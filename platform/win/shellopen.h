#pragma once
// The shell-open seam: hands an address or a local file to the desktop's
// handler for it. What is opened is always a URL (a local file or folder as
// a file URL), never a command line, so no text the program opens can
// become a command. The program uses the Qt implementation
// (QDesktopServices); tests install RecordingShellOpener.

#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

namespace win {

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // Opens the URL with the desktop's handler; true when it was handed over.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The installed opener (the Qt implementation until another is installed).
ShellOpener& shellOpener();
// Installs opener and returns the one it replaces.
std::unique_ptr<ShellOpener> setShellOpener(std::unique_ptr<ShellOpener> opener);

// The URL a target of the shell's "open" stands for: text with a scheme of
// two or more letters ("https://…", "mailto:…", "file:///…") is that URL;
// anything else is a local path ("\" taken as "/", a relative one against
// the current folder) and becomes its file URL. Empty or malformed text
// gives an invalid URL.
QUrl shellTargetUrl(const QString& target);

// Opens target (see shellTargetUrl) through the installed opener; false for
// an invalid target or when the opener refuses.
bool shellOpen(const QString& target);

// The program's opener: QDesktopServices::openUrl; false without a
// QGuiApplication.
class QtShellOpener : public ShellOpener {
public:
    bool openUrl(const QUrl& url) override;
};

// Test double: records every URL it is asked to open and answers `answer`.
class RecordingShellOpener : public ShellOpener {
public:
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return answer;
    }
    std::vector<QUrl> opened;
    bool answer = true;
};

} // namespace win
