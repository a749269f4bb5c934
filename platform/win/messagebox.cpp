/*
 * Maps MB_* style bits to the buttons a box shows and the ID* result of each button, and holds the
 * one process-wide MessageBoxService. kButtons is indexed by the style's MB_TYPEMASK value through
 * typeIndex, and 0 marks an unused slot. The service is created lazily as a QtMessageBox under
 * g_mutex and can be swapped for another, such as a test responder.
 */
#include "platform/win/messagebox.h"

#include "platform/win/qtmessagebox.h"

#include <mutex>

namespace win {

namespace {

// Button results of each MB_TYPEMASK value.
constexpr int kButtons[7][3] = {
    {IDOK, 0, 0},
    {IDOK, IDCANCEL, 0},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO, 0},
    {IDRETRY, IDCANCEL, 0},
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
};

std::mutex g_mutex;
std::unique_ptr<MessageBoxService>& installed() {
    static std::unique_ptr<MessageBoxService> service;
    return service;
}

// Styles 7 to 15 have no row and fall back to MB_OK's single button.
uint32_t typeIndex(uint32_t flags) {
    uint32_t t = flags & MB_TYPEMASK;
    return t < 7 ? t : 0;
}

} // namespace

int buttonCount(uint32_t flags) {
    const int* row = kButtons[typeIndex(flags)];
    // Rows are filled left to right, so a nonzero third slot means three buttons and a nonzero
    // second slot means two.
    return row[2] ? 3 : row[1] ? 2 : 1;
}

int buttonResult(uint32_t flags, int position) {
    if (position < 0 || position >= buttonCount(flags)) return 0;
    return kButtons[typeIndex(flags)][position];
}

int defaultResult(uint32_t flags) {
    // MB_DEFBUTTONn sits in bits 8–11. MB_DEFBUTTON3 on MB_YESNO gives position 2, which is past
    // its two buttons, so the default becomes IDYES. MB_DEFBUTTON4 (position 3) always falls back
    // to the first button.
    int position = int((flags & MB_DEFMASK) >> 8);
    if (position >= buttonCount(flags)) position = 0;
    return buttonResult(flags, position);
}

QString buttonCaption(int result) {
    switch (result) {
    case IDOK:
        return QStringLiteral("ОК");
    case IDCANCEL:
        return QStringLiteral("Отмена");
    case IDABORT:
        return QStringLiteral("Прервать");
    case IDRETRY:
        return QStringLiteral("Повторить");
    case IDIGNORE:
        return QStringLiteral("Пропустить");
    case IDYES:
        return QStringLiteral("Да");
    case IDNO:
        return QStringLiteral("Нет");
    case IDTRYAGAIN:
        return QStringLiteral("Повторить попытку");
    case IDCONTINUE:
        return QStringLiteral("Продолжить");
    default:
        return QString();
    }
}

MessageBoxService& messageBoxService() {
    std::lock_guard lock(g_mutex);
    auto& s = installed();
    // The returned reference stays valid while this service is installed, or while whoever
    // replaced it keeps the unique_ptr that setMessageBoxService returned.
    if (!s) s = std::make_unique<QtMessageBox>();
    return *s;
}

std::unique_ptr<MessageBoxService>
setMessageBoxService(std::unique_ptr<MessageBoxService> service) {
    std::lock_guard lock(g_mutex);
    // Installing nullptr makes the next messageBoxService() call create a new QtMessageBox.
    std::swap(installed(), service);
    return service;
}

} // namespace win
