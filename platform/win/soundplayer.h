#pragma once
// The sound seam: the program's notification sounds, named by the
// freedesktop sound theme's event ids ("dialog-information",
// "dialog-warning", "dialog-error") or given as a sound file. Playing is
// asynchronous and never interrupts a sound already playing; where there is
// no sound server, device or theme nothing is heard and nothing is
// reported. The program plays through libcanberra; tests install
// RecordingSoundPlayer (recordingsoundplayer.h).

#include <QString>
#include <memory>

namespace win {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays file when it is not empty, else the theme's sound for eventId.
    // Returns at once on the calling thread.
    virtual void play(const QString& eventId, const QString& file) = 0;
};

// The installed player (the libcanberra one until another is installed).
SoundPlayer& soundPlayer();
// Installs player (nullptr puts the libcanberra one back) and returns the
// one it replaces.
std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> player);

} // namespace win
