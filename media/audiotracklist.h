#pragma once
// TAudioTrackList: an ordered list of tracks that owns them. Deleting an
// entry frees its track; freeing the list frees the tracks it still holds.

#include "media/audiotrack.h"

#include <vector>

namespace media {

class TAudioTrackList : public rtl::TObject {
    KS_RTL_CLASS(TAudioTrackList, "TAudioTrackList", rtl::TObject)
public:
    TAudioTrackList() = default;
    ~TAudioTrackList() override;

    int Count() const noexcept { return static_cast<int>(tracks_.size()); }
    // Appends track and takes it over; answers its index. A nil track is
    // stored as an empty entry, as the platform's object lists do. A track
    // that a list holds already (this one or another) raises EListError: two
    // entries would free it twice.
    int Add(TAudioTrack* track);
    // Removes the entry and frees its track. EListError when out of range.
    void Delete(int index);
    // Deletes every entry, last first.
    void Clear();
    // The index of that very object, -1 when absent.
    int Find(const TAudioTrack* track) const noexcept;
    // Swaps two entries. EListError when either index is out of range.
    void Exchange(int index1, int index2);
    // The track at index. EListError when out of range.
    TAudioTrack* Track(int index) const;

private:
    void checkIndex(int index) const;

    std::vector<TAudioTrack*> tracks_;
};

} // namespace media
