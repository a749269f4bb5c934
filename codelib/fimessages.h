#pragma once
// Where FreeImage's messages go. FreeImage reports what went wrong (a
// damaged file, a failed allocation, an unsupported depth) only through its
// output-message callback; the layer installs one callback for the process
// and routes every message, together with the layer's own refusals (unknown
// format, image too large, lossless JPEG errors), to three places:
//  - the last message of the calling thread (FILastMessage), cleared by
//    every load, save and transform call on entry, so that after a failed
//    call it tells why;
//  - an optional sink (the host sends the messages to its log);
//  - the logging category "kestrune.codelib.freeimage" (debug level, off
//    unless QT_LOGGING_RULES switches it on).
// FreeImage may call back on any thread that uses it (thumbnail workers
// included); the sink is called on that thread.

#include "codelib/fitypes.h"

#include <QString>
#include <functional>

namespace codelib {

// Installs FreeImage's message callback once per process. Every class and
// routine of the layer calls it before its first FreeImage call; the first
// call loads the library (fiapi.h) and raises rtl::Exception when it cannot.
void FIInitialise();

// The last message reported on this thread since FIClearLastMessage, "" when
// none; FILastMessageFormat is the format it concerned (-1 when none).
QString FILastMessage();
FIFormat FILastMessageFormat();
void FIClearLastMessage();

using FIMessageSink = std::function<void(FIFormat format, const QString& message)>;
// Replaces the sink (an empty one removes it). The sink must not call back
// into FreeImage.
void SetFIMessageSink(FIMessageSink sink);

// Reports a message of the layer's own through the same channel.
void FIReportMessage(FIFormat format, const QString& message);

} // namespace codelib
