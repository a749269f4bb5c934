#pragma once
// Test double of the sound seam: records what would have played.

#include "platform/win/soundplayer.h"

#include <vector>

namespace win {

class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        QString eventId, file;
    };
    void play(const QString& eventId, const QString& file) override {
        played.push_back({eventId, file});
    }
    std::vector<Played> played;
};

} // namespace win
