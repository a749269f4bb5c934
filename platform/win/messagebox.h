#pragma once
// The message-box seam: every message box of the program goes through the
// installed MessageBoxService, which takes the Windows MB_* style bits and
// answers with an ID* result. The program installs the Qt implementation;
// tests install a responder that answers without showing anything.

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>

namespace win {

enum : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_CANCELTRYCONTINUE = 0x6,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFBUTTON4 = 0x300,
    MB_DEFMASK = 0xF00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDTRYAGAIN = 10,
    IDCONTINUE = 11,
};

struct MessageBoxRequest {
    QString text;
    QString caption;
    uint32_t flags = MB_OK;
    quintptr owner = 0; // the owner window's id (the visual layer's handle); 0: no owner
};

// The button results of a style, left to right.
int buttonCount(uint32_t flags);
int buttonResult(uint32_t flags, int position);
// The result of the default button (MB_DEFBUTTONn; the first button when n is
// beyond the buttons of the style).
int defaultResult(uint32_t flags);
// The caption of a result's button: "ОК", "Отмена", "Да" ...
QString buttonCaption(int result);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the pressed button's ID*, or 0 when
    // no box could be shown.
    virtual int show(const MessageBoxRequest& request) = 0;
};

// The installed service (the Qt implementation until another is installed).
MessageBoxService& messageBoxService();
// Installs service and returns the one it replaces.
std::unique_ptr<MessageBoxService> setMessageBoxService(std::unique_ptr<MessageBoxService> service);

} // namespace win
