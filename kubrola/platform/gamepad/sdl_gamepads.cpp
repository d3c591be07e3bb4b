/*
 * Feeds SDL's controller events to the key mapper: poll drains the event queue, handle sorts the
 * events, and open, close, button and axis turn SDL's pad ids into slots, which serve as the
 * mapper's pad numbers. The mapper holds the key state; this class keeps the open controllers and
 * their stick axes. poll and setActive each read the clock at most once per call, and that time
 * goes with the events they handle.
 */
#include "platform/gamepad/sdl_gamepads.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_hints.h>

#include <cstddef>

namespace {

// Game controller, and the joystick and events subsystems it brings; no video.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS;

// The buttons that stand for keys; the rest of a pad's buttons do nothing.
struct ButtonControl {
    int button;
    PadControl control;
};
constexpr ButtonControl kButtonControls[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadControl::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadControl::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadControl::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadControl::DpadRight},
    {SDL_CONTROLLER_BUTTON_A, PadControl::A},
    {SDL_CONTROLLER_BUTTON_B, PadControl::B},
    {SDL_CONTROLLER_BUTTON_START, PadControl::Start},
};

bool padControlOf(int button, PadControl& control) {
    for (const ButtonControl& entry : kButtonControls) {
        if (entry.button == button) {
            control = entry.control;
            return true;
        }
    }
    return false;
}

}  // namespace

void SdlGamepads::ControllerCloser::operator()(SDL_GameController* controller) const noexcept {
    SDL_GameControllerClose(controller);
}

SdlGamepads::SdlGamepads(PadKeySink& keys, Clock clock)
    : clock_(clock ? std::move(clock) : [] { return static_cast<std::int64_t>(SDL_GetTicks64()); }),
      mapper_(keys) {
    // Otherwise SDL turns SIGINT and SIGTERM into quit events that nobody reads, and the
    // program could no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hint has to be set before this call, which starts the events subsystem. On failure
    // available_ stays false, and poll and setActive leave SDL's queue alone.
    available_ = SDL_InitSubSystem(kSubsystems) == 0;
    lastPumpMs_ = clock_() - kPlugCheckMs;  // the first poll looks for pads at once
}

SdlGamepads::~SdlGamepads() {
    for (Pad& pad : pads_) {
        // Members are destroyed only after this body, so the controllers are closed here, while
        // SDL's subsystems are still up.
        pad.controller.reset();
    }
    if (available_) {
        SDL_QuitSubSystem(kSubsystems);
    }
}

int SdlGamepads::padCount() const {
    int count = 0;
    for (const Pad& pad : pads_) {
        count += pad.controller ? 1 : 0;
    }
    return count;
}

void SdlGamepads::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    // Muted even on return: the drain then records buttons pressed meanwhile as waiting for
    // release, and only afterwards may presses reach the sink.
    mapper_.setMuted(true);
    if (active && available_) {
        drain(clock_());
    }
    mapper_.setMuted(!active);
}

void SdlGamepads::poll() {
    if (!available_) {
        return;
    }
    const std::int64_t now = clock_();
    // After a pump at 1000 with no pad open, a poll at 1249 returns here and one at 1250 drains.
    // With a pad open every poll drains.
    if (padCount() == 0 && now - lastPumpMs_ < kPlugCheckMs) {
        return;
    }
    lastPumpMs_ = now;
    drain(now);
    mapper_.repeat(now);
}

void SdlGamepads::drain(std::int64_t nowMs) {
    SDL_Event event;
    // This empties the event queue of the whole process; events of other kinds are dropped in
    // handle.
    while (SDL_PollEvent(&event) != 0) {
        handle(event, nowMs);
    }
}

void SdlGamepads::handle(const SDL_Event& event, std::int64_t nowMs) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the other controller events it is an instance id.
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.which, event.cbutton.button,
                   event.type == SDL_CONTROLLERBUTTONDOWN, nowMs);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axis(event.caxis.which, event.caxis.axis, event.caxis.value, nowMs);
            break;
        default:
            break;
    }
}

void SdlGamepads::open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || slotOf(id) >= 0) {
        return;
    }
    for (Pad& pad : pads_) {
        if (pad.controller) {
            continue;
        }
        pad.controller.reset(SDL_GameControllerOpen(deviceIndex));
        // A failed open leaves the slot free, with id -1.
        pad.id = pad.controller ? id : -1;
        pad.x.reset();
        pad.y.reset();
        return;
    }
}

void SdlGamepads::close(SDL_JoystickID id) {
    const int slot = slotOf(id);
    if (slot < 0) {
        return;
    }
    // Lets go of whatever the mapper still counts as held for this slot, so no key stays down or
    // repeats, and the next pad to take the slot starts fresh.
    mapper_.releasePad(slot);
    Pad& pad = pads_[static_cast<std::size_t>(slot)];
    pad.controller.reset();
    pad.id = -1;
}

void SdlGamepads::button(SDL_JoystickID id, int button, bool down, std::int64_t nowMs) {
    PadControl control{};
    const int slot = slotOf(id);
    if (slot >= 0 && padControlOf(button, control)) {
        mapper_.setControl(slot, control, down, nowMs);
    }
}

void SdlGamepads::axis(SDL_JoystickID id, int axis, int position, std::int64_t nowMs) {
    const int slot = slotOf(id);
    if (slot < 0 || (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) {
        return;
    }
    Pad& pad = pads_[static_cast<std::size_t>(slot)];
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // A result of 1 on the x axis turns StickLeft off, then StickRight on; -1 does the reverse.
    // With 0 both calls are off, StickRight first.
    const int direction = (across ? pad.x : pad.y).update(position);
    // SDL's y axis points down.
    const PadControl negative = across ? PadControl::StickLeft : PadControl::StickUp;
    const PadControl positive = across ? PadControl::StickRight : PadControl::StickDown;
    // The side let go goes up first, so a flick across releases before it presses.
    mapper_.setControl(slot, direction > 0 ? negative : positive, false, nowMs);
    mapper_.setControl(slot, direction > 0 ? positive : negative, direction != 0, nowMs);
}

int SdlGamepads::slotOf(SDL_JoystickID id) const {
    for (std::size_t slot = 0; slot < pads_.size(); ++slot) {
        if (pads_[slot].controller && pads_[slot].id == id) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}
