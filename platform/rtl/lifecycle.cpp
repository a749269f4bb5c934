/*
 * Runs registered modules' start-up steps by ascending order, ties by registration, and their
 * clean-up steps once, in the reverse sense. A start-up may register modules, which runStartup
 * then picks up; after start-up, new modules start at once; after clean-up begins, they are
 * ignored. Only modules whose start-up returned are cleaned up.
 */
#include "platform/rtl/lifecycle.h"

#include "platform/rtl/scopeguard.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace rtl {

namespace {
Q_LOGGING_CATEGORY(lcLifecycle, "kestrune.rtl.lifecycle")
}

void Lifecycle::add(int order, const QString& name, Step startup, Step cleanup) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (cleanupBegun_) return;
    modules_.push_back(
        Module{order, modules_.size(), name, std::move(startup), std::move(cleanup)});
    if (startupRan_) startOne(modules_.size() - 1, lock);
}

void Lifecycle::startOne(size_t index, std::unique_lock<std::mutex>& lock) {
    modules_[index].starting = true;
    // The step is copied and modules_ re-indexed after relocking, since a step that registers a
    // module may grow the vector and move its elements.
    Step step = modules_[index].startup;
    // Steps run unlocked so that they may register further modules.
    lock.unlock();
    {
        // If the step throws, the guard still relocks and clears starting, but the module is not
        // marked started or recorded, so it gets no clean-up.
        const auto relock = onScopeExit([&] {
            lock.lock();
            modules_[index].starting = false;
        });
        if (step) step();
    }
    modules_[index].started = true;
    startOrder_.push_back(index);
}

void Lifecycle::runStartup() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (cleanupBegun_) return;
    for (;;) {
        // The next module by (order, registration); re-read every time, as
        // a start-up may have added modules.
        size_t best = modules_.size();
        for (size_t i = 0; i < modules_.size(); ++i) {
            const Module& m = modules_[i];
            if (m.started || m.starting) continue;
            // Strict < keeps the earliest registered among equal orders: A(2), B(1), C(1) start as
            // B, C, A.
            if (best == modules_.size() || m.order < modules_[best].order) best = i;
        }
        if (best == modules_.size()) break;
        startOne(best, lock);
    }
    startupRan_ = true;
}

std::vector<size_t> Lifecycle::cleanupIndexes() const {
    std::vector<size_t> order(startOrder_.rbegin(), startOrder_.rend());
    // Higher order cleans up first, and within one order the stable sort keeps reverse start
    // order: started B(1), C(1), A(2) clean up as A, C, B.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return modules_[a].order > modules_[b].order; });
    return order;
}

void Lifecycle::runCleanup() noexcept {
    // Steps are copied under the lock and run without it; each failure is logged and swallowed, so
    // the rest still run and noexcept holds.
    std::vector<std::pair<QString, Step>> steps;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cleanupBegun_) return;
        cleanupBegun_ = true;
        for (size_t i : cleanupIndexes())
            steps.emplace_back(modules_[i].name, modules_[i].cleanup);
    }
    for (auto& [name, step] : steps) {
        if (!step) continue;
        try {
            step();
        } catch (const std::exception& e) {
            qCWarning(lcLifecycle, "clean-up of %s failed: %s", qUtf8Printable(name), e.what());
        } catch (...) {
            qCWarning(lcLifecycle, "clean-up of %s failed", qUtf8Printable(name));
        }
    }
}

bool Lifecycle::cleanupDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // True from the moment clean-up begins, even while its steps still run.
    return cleanupBegun_;
}

QStringList Lifecycle::startedModules() const {
    std::lock_guard<std::mutex> lock(mutex_);
    QStringList names;
    for (size_t i : startOrder_)
        names.append(modules_[i].name);
    return names;
}

QStringList Lifecycle::cleanupOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    QStringList names;
    for (size_t i : cleanupIndexes())
        names.append(modules_[i].name);
    return names;
}

Lifecycle& processLifecycle() {
    static Lifecycle lifecycle;
    return lifecycle;
}

void registerModule(int order, const QString& name, Lifecycle::Step startup,
                    Lifecycle::Step cleanup) {
    processLifecycle().add(order, name, std::move(startup), std::move(cleanup));
}

void runStartup() {
    processLifecycle().runStartup();
}

void runCleanup() noexcept {
    processLifecycle().runCleanup();
}

} // namespace rtl
