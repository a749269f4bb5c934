#pragma once
// Ordered start-up and clean-up of the program's modules. Each module
// registers a start-up and a clean-up step with an order number; start-ups
// run by ascending order, clean-ups in the exact reverse of the order in
// which the start-ups ran. Clean-up runs once: the normal end of the program
// and the critical-error stop both call runCleanup(), and whichever comes
// second finds nothing left to do.

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace rtl {

class Lifecycle {
public:
    using Step = std::function<void()>;

    // Registers a module; either step may be empty. Equal orders start in
    // registration order. A module added after runStartup() has run starts
    // at once (its start-up runs inside add()).
    void add(int order, const QString& name, Step startup, Step cleanup);
    // Runs the start-up of every module not yet started, by order. A
    // start-up that throws leaves its module not started (its clean-up will
    // not run) and the exception reaches the caller; the modules after it
    // stay waiting for the next call.
    void runStartup();
    // Runs the clean-up of every started module, last started first. Runs
    // once: later and nested calls return at once. A clean-up that throws is
    // logged and the others still run. Modules added afterwards never start.
    void runCleanup() noexcept;
    bool cleanupDone() const;
    // Names of the started modules, in start-up order.
    QStringList startedModules() const;

private:
    struct Module {
        int order;
        size_t sequence;
        QString name;
        Step startup, cleanup;
        bool started = false, starting = false;
    };
    void startOne(size_t index, std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::vector<Module> modules_;
    std::vector<size_t> startOrder_; // indexes into modules_
    bool startupRan_ = false;
    bool cleanupBegun_ = false;
};

// The process's one registry (the program's module start-up and clean-up).
Lifecycle& processLifecycle();
void registerModule(int order, const QString& name, Lifecycle::Step startup,
                    Lifecycle::Step cleanup);
void runStartup();
void runCleanup() noexcept;

} // namespace rtl
