#pragma once

#include <array>
#include <cstdint>

// The controls of a game controller that play: the D-pad, the left stick's four directions
// and three buttons, named by their place on a standard pad.
enum PadControl : int {
    kPadDpadUp,
    kPadDpadDown,
    kPadDpadLeft,
    kPadDpadRight,
    kPadStickUp,
    kPadStickDown,
    kPadStickLeft,
    kPadStickRight,
    kPadButtonA,
    kPadButtonB,
    kPadButtonStart,
};
inline constexpr int kPadControls = 11;

// What a pad asks of its board: the five player actions in the key table's order, and the
// pause key.
enum PadAction : int {
    kPadNoAction = -1,
    kPadRotate = 0,
    kPadDown = 1,
    kPadLeft = 2,
    kPadRight = 3,
    kPadDrop = 4,
    kPadPause = 5,
};

// The pad's layout: D-pad and left stick move, their up turns; A turns, B drops, Start pauses.
PadAction PadActionOf(PadControl control);

// Directions repeat their action while held, as a held key does; buttons act once a press.
constexpr bool IsPadDirection(PadControl control) {
    return control >= kPadDpadUp && control <= kPadStickRight;
}

// Where a pad's actions go.
class PadActionSink {
public:
    virtual ~PadActionSink() = default;
    virtual void OnPadAction(int pad, PadAction action) = 0;
};

// Turns the controls of kPads pads into actions: one when a control is pressed, then, for a
// held direction, repeats after kRepeatDelayMs and every kRepeatIntervalMs. Two controls of
// one pad that ask for the same action (D-pad and stick) act and repeat as one. Times are
// milliseconds of a steady clock. The sink is borrowed and must outlive the mapper.
class PadActionMapper {
public:
    static constexpr int kPads = 2;
    // A typical desktop key repeat (the defaults of Windows and GNOME): the first repeat
    // after half a second, then 30 a second.
    static constexpr int64_t kRepeatDelayMs = 500;
    static constexpr int64_t kRepeatIntervalMs = 33;

    explicit PadActionMapper(PadActionSink& sink) : sink_(sink) {}

    // A control of a pad went on or off. Pads outside 0..kPads-1 are ignored.
    void SetControl(int pad, PadControl control, bool on, int64_t now_ms);
    // The pad is gone: whatever it held stops.
    void ReleasePad(int pad);
    // While muted nothing acts, held controls stop, and controls still held when it ends do
    // nothing until they are released.
    void SetMuted(bool muted);
    // The repeats whose time has come; at most one per action and call, so a late call does
    // not make a burst.
    void Repeat(int64_t now_ms);

private:
    static constexpr int kActions = 6;
    enum Hold : uint8_t { kOff, kHeld, kWaiting };
    struct ActionState {
        int holders = 0;
        int direction_holders = 0;
        int64_t next_repeat_ms = 0;
    };
    struct PadState {
        std::array<Hold, kPadControls> controls{};
        std::array<ActionState, kActions> actions{};
    };

    void Press(int pad, PadControl control, int64_t now_ms);
    void LetGo(int pad, PadControl control);

    PadActionSink& sink_;
    bool muted_ = false;
    std::array<PadState, kPads> pads_{};
};
