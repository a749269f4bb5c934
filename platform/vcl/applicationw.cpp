/*
 * Forwards the title and hint to the global Application and reads the program path from Qt. Each
 * forwarder returns an empty string, or does nothing, when no Application or Qt application
 * exists. A SettingsWatcher, owned through watcher_, filters events sent to the Qt application
 * object and writes the current tick count into the view's settingChangeTime_ whenever the
 * palette, the font or the locale changes.
 */
#include "platform/vcl/applicationw.h"

#include "platform/vcl/application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <chrono>

namespace vcl {

namespace {

// Milliseconds since the system started, as GetTickCount counts them.
std::uint32_t tickCount() {
    using namespace std::chrono;
    // The cast keeps only the low 32 bits, so the count wraps to 0 after 2^32 ms (about 49.7
    // days).
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class SettingsWatcher : public QObject {
public:
    explicit SettingsWatcher(std::uint32_t* stamp) : stamp_(stamp) {
        // Without a Qt application no filter is installed, so the stamp stays 0.
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    }
    ~SettingsWatcher() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only events addressed to the application object itself count, not the copies that reach
        // each widget.
        if (watched == QCoreApplication::instance() &&
            (e->type() == QEvent::ApplicationPaletteChange ||
             e->type() == QEvent::ApplicationFontChange || e->type() == QEvent::LocaleChange))
            *stamp_ = tickCount();
        // Returning false lets every event go on to its normal handling.
        return false;
    }

private:
    std::uint32_t* stamp_;
};

} // namespace

// settingChangeTime_ is declared before watcher_, so it is initialised first and destroyed last,
// and the watcher's pointer never outlives it.
TApplicationW::TApplicationW(rtl::TComponent* owner)
    : rtl::TComponent(owner), watcher_(std::make_unique<SettingsWatcher>(&settingChangeTime_)) {}

TApplicationW::~TApplicationW() = default;

QString TApplicationW::Title() const {
    return Application ? Application->Title() : QString();
}

void TApplicationW::SetTitle(const QString& s) {
    if (Application) Application->SetTitle(s);
}

QString TApplicationW::Hint() const {
    return Application ? Application->Hint() : QString();
}

void TApplicationW::SetHint(const QString& s) {
    if (Application) Application->SetHint(s);
}

QString TApplicationW::ExeName() const {
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

} // namespace vcl
