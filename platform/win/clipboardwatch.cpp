/*
 * Keeps one registry of clipboard listeners for the whole process, keyed by increasing ids. Adding
 * a listener asks the installed service to watch for changes. Notification runs over a snapshot of
 * the ids, so listeners may add or remove others while it runs.
 */
#include "platform/win/clipboardwatch.h"

#include "platform/win/clipboardservice.h"

#include <map>

namespace win {

namespace {

struct Listeners {
    int next = 1;
    std::map<int, ClipboardListener> byId;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

} // namespace

int addClipboardListener(ClipboardListener listener) {
    Listeners& l = listeners();
    // Ids start at 1 and are not handed out again, so removing a stale id erases nothing.
    const int id = l.next++;
    l.byId.emplace(id, std::move(listener));
    ClipboardService::current().watchChanges();
    return id;
}

void removeClipboardListener(int id) {
    listeners().byId.erase(id);
}

int clipboardListenerCount() {
    return static_cast<int>(listeners().byId.size());
}

void notifyClipboardChanged() {
    Listeners& l = listeners();
    // Listeners added during this run are not in the snapshot, so they first run on the next
    // change.
    std::vector<int> ids;
    for (const auto& [id, f] : l.byId)
        ids.push_back(id);
    for (int id : ids) {
        auto it = l.byId.find(id);
        if (it == l.byId.end()) continue;
        // A copy: the listener may remove itself while it runs.
        ClipboardListener f = it->second;
        f();
    }
}

} // namespace win
