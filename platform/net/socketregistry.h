#pragma once
// The live-socket registry: every socket (TBlockSocket) of the process, with the
// thread that created it, under one lock. The connection window walks it to
// hook its handlers into the sockets of the user-interface thread.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

class TBlockSocket;

class SocketRegistry {
public:
    using Visitor = std::function<void(TBlockSocket* socket, std::thread::id creator)>;

    // Adds the socket with the calling thread.
    void registerSocket(TBlockSocket* socket);
    // Removes the socket's entry (nothing when it has none).
    void unregisterSocket(TBlockSocket* socket);
    // Calls visit for every entry, in registration order, holding the lock:
    // no socket can come or go meanwhile, and visit must not register one.
    void forEach(const Visitor& visit) const;
    int count() const;

private:
    struct Entry {
        TBlockSocket* socket;
        std::thread::id creator;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The process's registry, created on first use (thread-safe) and kept to the
// end of the program.
SocketRegistry& SocketList();

} // namespace net
