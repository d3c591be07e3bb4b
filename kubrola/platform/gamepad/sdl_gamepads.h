#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gamepad/pad_keys.h"
#include "platform/gamepad/stick_axis.h"

// Game controllers through SDL's game-controller layer and its built-in mapping database:
// pads present at start and pads plugged in or out later are found by poll(), which turns
// their D-pad, left stick, A, B and Start into key presses through the table it is given.
// Without SDL's controller support, or without pads, poll() does nothing. One thread only.
class SdlGamepads {
public:
    // Milliseconds of a steady clock; injectable so tests can step it.
    using Clock = std::function<std::int64_t()>;
    // With no pad, SDL is asked for a new one only this often.
    static constexpr std::int64_t kPlugCheckMs = 250;

    // Brings up SDL's controller support; the sink is borrowed and must outlive this object.
    explicit SdlGamepads(PadKeySink& keys, Clock clock = {});
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    bool available() const { return available_; }
    int padCount() const;
    // The keys each control stands for from now on.
    void setKeyTable(const PadKeyTable& table) { mapper_.setTable(table); }
    // Pads act only while the window has the focus, as the keyboard does: losing it lets
    // every held key go, and what the pads did meanwhile counts as their state on return,
    // not as presses.
    void setActive(bool active);
    // Takes in what happened since the last call: pads plugged or unplugged, buttons and
    // the stick, then the repeats of held directions.
    void poll();

private:
    struct ControllerCloser {
        void operator()(SDL_GameController* controller) const noexcept;
    };
    struct Pad {
        std::unique_ptr<SDL_GameController, ControllerCloser> controller;
        SDL_JoystickID id = -1;
        StickAxis x;
        StickAxis y;
    };

    // Handles every event SDL has waiting.
    void drain(std::int64_t nowMs);
    void handle(const SDL_Event& event, std::int64_t nowMs);
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void button(SDL_JoystickID id, int button, bool down, std::int64_t nowMs);
    void axis(SDL_JoystickID id, int axis, int position, std::int64_t nowMs);
    int slotOf(SDL_JoystickID id) const;

    Clock clock_;
    PadKeyMapper mapper_;
    std::array<Pad, PadKeyMapper::kMaxPads> pads_;
    bool available_ = false;
    bool active_ = true;
    std::int64_t lastPumpMs_ = 0;
};
