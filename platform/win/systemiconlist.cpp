/*
 * Keeps one process-wide list of icon names behind a mutex. indexOf returns a name's existing
 * index or appends it, and nothing here removes entries, so each index keeps naming the same icon.
 */
#include "platform/win/systemiconlist.h"

namespace win {

SystemIconList& SystemIconList::instance() {
    static SystemIconList list;
    return list;
}

int SystemIconList::indexOf(const QString& iconName) {
    std::lock_guard lock(mutex_);
    // A linear search; a name is never stored twice.
    qsizetype i = names_.indexOf(iconName);
    if (i < 0) {
        names_.append(iconName);
        i = names_.size() - 1;
    }
    return int(i);
}

QString SystemIconList::iconName(int index) const {
    std::lock_guard lock(mutex_);
    return index >= 0 && index < names_.size() ? names_[index] : QString();
}

int SystemIconList::count() const {
    std::lock_guard lock(mutex_);
    return int(names_.size());
}

} // namespace win
