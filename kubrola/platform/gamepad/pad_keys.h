#pragma once

#include <array>
#include <cstdint>

// The controls of a game controller that can stand for keys: the D-pad, the left stick's
// four directions and three buttons, named by their place on a standard pad.
enum class PadControl : int {
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
    A,
    B,
    Start,
};
inline constexpr int kPadControlCount = 11;

// Directions repeat their key while held, as a held key of the keyboard does; buttons press
// their key once.
constexpr bool isPadDirection(PadControl control) {
    return static_cast<int>(control) <= static_cast<int>(PadControl::StickRight);
}

// The Windows virtual-key code each control stands for, by PadControl; 0 stands for none.
using PadKeyTable = std::array<int, kPadControlCount>;

// Where a pad's key presses go: the same path as the keyboard's.
class PadKeySink {
public:
    virtual ~PadKeySink() = default;
    virtual void padKeyDown(int virtualKey) = 0;
    virtual void padKeyUp(int virtualKey) = 0;
};

// Turns the controls of up to kMaxPads pads into key presses and releases through a table
// that the game may change at any time. A key held by several controls (the D-pad and the
// stick, or two pads) goes up when the last of them lets go. Times are milliseconds of a
// steady clock. The sink is borrowed and must outlive the mapper.
class PadKeyMapper {
public:
    static constexpr int kMaxPads = 4;
    static constexpr int kKeyCount = 256;
    // A typical desktop key repeat: the first repeat after half a second, then 30 a second.
    static constexpr std::int64_t kRepeatDelayMs = 500;
    static constexpr std::int64_t kRepeatIntervalMs = 33;

    explicit PadKeyMapper(PadKeySink& sink) : sink_(sink) {}

    // A control of a pad went on or off. Pads outside 0..kMaxPads-1 are ignored.
    void setControl(int pad, PadControl control, bool on, std::int64_t nowMs);
    // A new table: a held control whose key changes lets its old key go and presses nothing
    // until it is released, so a button held across the change does not act twice.
    void setTable(const PadKeyTable& table);
    // The pad is gone: every key it held goes up.
    void releasePad(int pad);
    // While muted no key goes down; muting lets every held key go, and controls still held
    // when it ends press nothing until they are released.
    void setMuted(bool muted);
    // Repeats the keys of held directions whose time has come; at most one repeat per key and
    // call, so a late call does not make a burst.
    void repeat(std::int64_t nowMs);

private:
    enum class Hold : std::uint8_t { Off, Held, Waiting };
    struct ControlState {
        Hold hold = Hold::Off;
        int key = 0;  // the key pressed while Held
    };
    struct KeyState {
        int holders = 0;
        int directionHolders = 0;
        std::int64_t nextRepeatMs = 0;
    };

    void press(ControlState& state, PadControl control, std::int64_t nowMs);
    void letGo(ControlState& state, PadControl control);

    PadKeySink& sink_;
    PadKeyTable table_{};
    bool muted_ = false;
    std::array<std::array<ControlState, kPadControlCount>, kMaxPads> pads_{};
    std::array<KeyState, kKeyCount> keys_{};
};
