#pragma once

// Effect slots of the sound bank; slot 0 is never used.
enum SoundSlot : int {
    kSoundAction = 1,
    kSoundFill = 2,
    kSoundFall = 3,
    kSoundGameOver = 4,
    kSoundBonus = 5,
    kSoundGetBonus = 6,
};

// What the rules and screens ask of sound and music. The platform layer supplies the real
// implementation; tests use a recording double. Every call returns at once and never fails
// loudly: missing files or devices mean silence.
class Audio {
public:
    virtual ~Audio() = default;
    // Plays one effect from its beginning (restarting it if it sounds); returns whether it started.
    virtual bool playSound(int slot) = 0;
    // Reopens the track that fits the current screen; does nothing while music is off.
    virtual void restartMusic() = 0;
    // Stops the music; the device stays open.
    virtual void stopMusic() = 0;
};
