#pragma once
// The layout check behind the CaptionsFit suite: every text a window draws
// must fit the room its control gives it.
//
// Each widget of the window is painted on its own into a recording device
// that keeps every text item the painter is asked to draw, with its font,
// its place and the clip in force. A text whose box leaves the clip or the
// widget, or that was drawn shortened with an ellipsis, does not fit. So
// the check measures what is really drawn, in the font it is drawn in,
// through whichever code draws it (Qt's style for buttons and boxes, our
// own canvas for labels, tabs, trees and status bars). Beside that: push
// buttons keep their text off their bevel, visible sibling controls do not
// overlap, and the window is wide enough for its title.

#include <QString>
#include <QStringList>

class QWidget;

namespace vcl {
class TCustomForm;
}

namespace captions {

// What did not fit in the top-level window and everything it shows, a line
// each: "Form: Control: "text": what is wrong". The window is shown first
// (offscreen) and laid out; formName names it in the lines.
QStringList checkWindow(QWidget* window, const QString& formName);

// The same for a form, named by its Name (or its class when it has none).
QStringList checkForm(vcl::TCustomForm& form);

// The lines as one text for a test's failure message.
QString report(const QStringList& misfits);

} // namespace captions
