#pragma once
// The Qt side of the list view: a scroll area whose viewport paints
// through the list and whose scroll bars follow the list's offsets.

#include "platform/vcl/types.h"

#include <QtCore/qnamespace.h>
#include <memory>

class QImage;
class QMimeData;

namespace listview {

class TCustomEasyListview;

// Registers the backend for the list classes (once; later calls do nothing).
void registerListBackend();

// The default drag runner: a QDrag on the list's widget carrying data (with
// image as its picture when there is one), copy or link offered; waits
// until the drag ends and answers the action taken.
Qt::DropAction execListDrag(TCustomEasyListview& list, std::unique_ptr<QMimeData> data,
                            const QImage& image, vcl::TPoint hotSpot);

} // namespace listview
