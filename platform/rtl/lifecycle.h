#pragma once
// Ordered start-up and clean-up of the program's modules. Each module
// registers a start-up and a clean-up step with its rank; start-ups run by
// ascending rank, clean-ups by descending rank. A module made lazily, on
// first use after start-up, is thus still cleaned up where its rank puts it
// and not first. Clean-up runs once: the normal end of the program and the
// critical-error stop both call runCleanup(), and whichever comes second
// finds nothing left to do.

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace rtl {

class Lifecycle {
public:
    using Step = std::function<void()>;

    // Registers a module; either step may be empty. Equal ranks start in
    // registration order. A module added after runStartup() has run starts
    // at once (its start-up runs inside add()).
    void add(int order, const QString& name, Step startup, Step cleanup);
    // Runs the start-up of every module not yet started, by order. A
    // start-up that throws leaves its module not started (its clean-up will
    // not run) and the exception reaches the caller; the modules after it
    // stay waiting for the next call.
    void runStartup();
    // Runs the clean-up of every started module, highest rank first (equal
    // ranks: last started first). Runs once: later and nested calls return
    // at once. A clean-up that throws is logged and the others still run.
    // Modules added afterwards never start.
    void runCleanup() noexcept;
    bool cleanupDone() const;
    // Names of the started modules, in start-up order.
    QStringList startedModules() const;
    // Names of the started modules in the order runCleanup() takes them.
    QStringList cleanupOrder() const;

private:
    struct Module {
        int order;
        size_t sequence;
        QString name;
        Step startup, cleanup;
        bool started = false, starting = false;
    };
    void startOne(size_t index, std::unique_lock<std::mutex>& lock);
    std::vector<size_t> cleanupIndexes() const; // under the lock

    mutable std::mutex mutex_;
    std::vector<Module> modules_;
    std::vector<size_t> startOrder_; // indexes into modules_
    bool startupRan_ = false;
    bool cleanupBegun_ = false;
};

// The ranks of the program's modules, one table for all of them: start-up
// runs up this list, clean-up down it. Ranks are spaced so that a module can
// join between two others. The steps that only Windows has (the
// "TaskbarCreated" message, COM, the shell's drag-and-drop formats, the
// common controls, the about dialog's label class for form loading) have no
// module here; app/README.md lists them.
namespace rank {
inline constexpr int BalloonHint = 10;       // the balloon-hint control: freed last
inline constexpr int FreeImageInfo = 20;     // FreeImage's information object
inline constexpr int ProgramFolder = 25;     // taken from the program file's name
inline constexpr int SystemCursors = 27;     // the system cursors under the platform's numbers
inline constexpr int NotificationIcon = 30;  // the notification-area icon handler
inline constexpr int Settings = 40;          // section "Application"; writes "Settings.xml"
inline constexpr int ConnectSettings = 50;   // stored in the settings when freed
inline constexpr int UploadManager = 60;     // created with its plug-ins; freed with them
inline constexpr int SystemImages = 70;      // the system image objects
inline constexpr int BufferList = 80;        // the named data buffers
inline constexpr int ExtensionCache = 90;    // the extension cache
inline constexpr int PopupNotice = 100;      // the pop-up notice
inline constexpr int LiveSockets = 110;      // the live-socket registry
inline constexpr int ConnectionWindow = 120; // freed before the registry it shows
} // namespace rank

// The process's one registry (the program's module start-up and clean-up).
Lifecycle& processLifecycle();
void registerModule(int order, const QString& name, Lifecycle::Step startup,
                    Lifecycle::Step cleanup);
void runStartup();
void runCleanup() noexcept;

} // namespace rtl
