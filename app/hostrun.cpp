#include "app/hostrun.h"

#include "host/data.h"
#include "host/textscriptlog.h"
#include "platform/rtl/exceptions.h"

namespace app {

int runScriptWindowless(const QString& fileName, const QStringList& tokens,
                        const std::function<void(const QString& line)>& sink) {
    try {
        host::TData data(tokens);
        host::TextScriptLog log;
        log.Sink = sink;
        data.MainLog = &log;
        return data.RunScript(fileName, log, false) ? 0 : 2;
    } catch (const rtl::Exception& e) {
        sink(e.message());
    } catch (const std::exception& e) {
        sink(QString::fromLocal8Bit(e.what()));
    }
    return 2;
}

} // namespace app
