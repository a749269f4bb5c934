/*
 * Keeps an ordered vector of track pointers and owns them: each held track's list_ points back
 * here, which Add checks and Delete clears before freeing the track; every index is checked before
 * anything changes.
 */
#include "media/audiotracklist.h"

#include "platform/rtl/exceptions.h"

namespace media {

TAudioTrackList::~TAudioTrackList() {
    Clear();
}

int TAudioTrackList::Add(TAudioTrack* track) {
    if (track && track->list_)
        throw rtl::EListError(QStringLiteral("The track belongs to a list already"));
    tracks_.push_back(track);
    // Set only after the push, so a push that throws leaves the track unmarked and free to add
    // elsewhere.
    if (track) track->list_ = this;
    return Count() - 1;
}

void TAudioTrackList::Delete(int index) {
    checkIndex(index);
    TAudioTrack* track = tracks_[static_cast<size_t>(index)];
    tracks_.erase(tracks_.begin() + index);
    // The entry is gone before the track dies, so a destroy observer that
    // looks at the list no longer finds it.
    if (track) {
        track->list_ = nullptr;
        track->Free();
    }
}

void TAudioTrackList::Clear() {
    while (!tracks_.empty())
        Delete(Count() - 1);
}

int TAudioTrackList::Find(const TAudioTrack* track) const noexcept {
    // Compares pointers only, so an equal-looking track elsewhere is not found; a nil argument
    // finds the first empty entry.
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i] == track) return static_cast<int>(i);
    return -1;
}

void TAudioTrackList::Exchange(int index1, int index2) {
    // Both indexes are checked before the swap, so an out-of-range second index leaves the list
    // unchanged.
    checkIndex(index1);
    checkIndex(index2);
    std::swap(tracks_[static_cast<size_t>(index1)], tracks_[static_cast<size_t>(index2)]);
}

TAudioTrack* TAudioTrackList::Track(int index) const {
    checkIndex(index);
    return tracks_[static_cast<size_t>(index)];
}

void TAudioTrackList::checkIndex(int index) const {
    if (index < 0 || index >= Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace media
