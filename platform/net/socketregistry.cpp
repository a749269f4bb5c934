/*
 * Holds the process's live sockets, each paired with the thread that registered it, behind one
 * mutex that every method takes; forEach keeps that mutex for its whole walk, so entries cannot
 * change while a visitor runs.
 */
#include "platform/net/socketregistry.h"

#include <algorithm>

namespace net {

void SocketRegistry::registerSocket(TBlockSocket* socket) {
    std::lock_guard lock(mutex_);
    entries_.push_back({socket, std::this_thread::get_id()});
}

void SocketRegistry::unregisterSocket(TBlockSocket* socket) {
    std::lock_guard lock(mutex_);
    // Removes every entry for the socket, so one registered twice leaves no trace.
    std::erase_if(entries_, [socket](const Entry& e) { return e.socket == socket; });
}

void SocketRegistry::forEach(const Visitor& visit) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        visit(e.socket, e.creator);
}

int SocketRegistry::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

SocketRegistry& SocketList() {
    // Never destroyed: sockets of static objects may unregister at exit.
    static SocketRegistry* registry = new SocketRegistry;
    return *registry;
}

} // namespace net
