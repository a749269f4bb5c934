#include "platform/win/soundplayer.h"

#include "platform/win/canberrasoundplayer.h"

#include <canberra.h>
#include <dlfcn.h>

#include <QByteArray>

namespace win {

namespace {

std::unique_ptr<SoundPlayer>& installedPlayer() {
    static std::unique_ptr<SoundPlayer> p;
    return p;
}

// At most this many requests wait; more at once (a burst of balloons)
// would only queue noise.
constexpr std::size_t kMaxQueued = 4;

// libcanberra's ALSA driver lets ALSA print its errors on stderr (a dozen
// lines per sound on a machine without a sound card). The process has no
// other use for ALSA, so its error handler is made silent, through the
// library the driver loads, when there is one.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&quietAlsaError);
    // Kept loaded: the handler is the library's own state.
}

} // namespace

SoundPlayer& soundPlayer() {
    std::unique_ptr<SoundPlayer>& p = installedPlayer();
    if (!p) p = std::make_unique<CanberraSoundPlayer>();
    return *p;
}

std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> player) {
    std::unique_ptr<SoundPlayer> previous = std::move(installedPlayer());
    installedPlayer() = std::move(player);
    return previous;
}

CanberraSoundPlayer::CanberraSoundPlayer() = default;

CanberraSoundPlayer::~CanberraSoundPlayer() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CanberraSoundPlayer::play(const QString& eventId, const QString& file) {
    if (eventId.isEmpty() && file.isEmpty()) return;
    {
        std::lock_guard guard(lock_);
        if (stop_ || queue_.size() >= kMaxQueued) return;
        queue_.emplace_back(eventId, file);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void CanberraSoundPlayer::run() {
    ca_context* context = nullptr;
    bool broken = false;
    std::unique_lock guard(lock_);
    workerId_ = std::this_thread::get_id();
    for (;;) {
        wake_.wait(guard, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        const auto [eventId, file] = queue_.front();
        queue_.pop_front();
        busy_ = true;
        guard.unlock();
        if (!context && !broken) {
            silenceAlsa();
            broken = ca_context_create(&context) != CA_SUCCESS;
            if (!broken) {
                ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Kestrune",
                                        CA_PROP_APPLICATION_ID, "org.kestrune.Kestrune", nullptr);
                broken = ca_context_open(context) != CA_SUCCESS;
            }
        }
        if (!broken) {
            const QByteArray id = eventId.toUtf8(), path = file.toUtf8();
            // The result is not wanted: a sound that cannot play is silence.
            if (!path.isEmpty())
                ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, path.constData(), nullptr);
            else
                ca_context_play(context, 0, CA_PROP_EVENT_ID, id.constData(), nullptr);
        }
        guard.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    guard.unlock();
    if (context) ca_context_destroy(context);
}

bool CanberraSoundPlayer::waitIdle(int timeoutMs) {
    std::unique_lock guard(lock_);
    return idle_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                          [this] { return queue_.empty() && !busy_; });
}

std::thread::id CanberraSoundPlayer::workerThread() const {
    std::lock_guard guard(lock_);
    return workerId_;
}

} // namespace win
