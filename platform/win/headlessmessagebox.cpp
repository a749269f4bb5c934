/*
 * Answers a message box without showing it: the request goes to the report callback, if any, and
 * the default button's result is returned.
 */
#include "platform/win/headlessmessagebox.h"

namespace win {

int HeadlessMessageBox::show(const MessageBoxRequest& request) {
    if (report_) report_(request);
    return defaultResult(request.flags);
}

QString HeadlessMessageBox::oneLine(const MessageBoxRequest& request) {
    QString text = request.text;
    // "\r\n" is replaced first so a Windows line break becomes one blank: "a\r\nb" gives "a b",
    // not "a  b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return request.caption.isEmpty() ? text : request.caption + QStringLiteral(": ") + text;
}

} // namespace win
