/*
 * Prints a form's image on the default printer, scaled by the form's PrintScale. The printer is
 * checked before the image is taken, and the painter must begin on the printer before its viewport
 * gives the page rectangle that the image is placed in.
 */
#include "platform/vcl/printers.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/customform.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace vcl {

void printFormImage(TCustomForm& form) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
    std::unique_ptr<TBitmap> image(form.GetFormImage());
    const QImage img = image->toImage();
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(form.Text());
    QPainter p;
    if (!p.begin(&printer)) throw EPrinter(QStringLiteral("The printer could not start the job"));
    const QRect page = p.viewport();
    QSize size = img.size();
    // An image that reports no horizontal dpi is taken as 96 dpi, so the proportional ratio never
    // divides by zero.
    const double screenDpi = img.logicalDpiX() > 0 ? img.logicalDpiX() : 96.0;
    switch (form.PrintScale()) {
    case TPrintScale::poProportional:
        // Example: at 600 dpi from a 96-dpi image the factor is 6.25, so a 400x300 image prints as
        // 2500x1875 device pixels.
        size *= printer.resolution() / screenDpi;
        break;
    case TPrintScale::poPrintToFit:
        size.scale(page.size(), Qt::KeepAspectRatio);
        break;
    default:
        break;
    }
    p.drawImage(QRect(page.topLeft(), size), img);
    p.end();
}

} // namespace vcl
