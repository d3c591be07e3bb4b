/*
 * Feeds SDL controller events to the action mapper and passes the mapper's actions on as a Qt
 * signal. A timer runs Poll, which drains SDL's queue through Handle into the slots of pads_, and
 * the mapper answers through OnPadAction during that same call. A slot's index is the pad number
 * used by the mapper and the signal, while SDL names an opened pad by its instance id, so SlotOf
 * translates between the two.
 */
#include "platform/gamepad/gamepads.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_hints.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstddef>

namespace {

// Game controller, and the joystick and events subsystems it brings; no video.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS;

struct ButtonControl {
    int button;
    PadControl control;
};
// The buttons that play; the rest of a pad's buttons do nothing.
constexpr ButtonControl kButtonControls[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
    {SDL_CONTROLLER_BUTTON_A, kPadButtonA},
    {SDL_CONTROLLER_BUTTON_B, kPadButtonB},
    {SDL_CONTROLLER_BUTTON_START, kPadButtonStart},
};

}  // namespace

void CGamepads::ControllerCloser::operator()(SDL_GameController* controller) const noexcept {
    SDL_GameControllerClose(controller);
}

CGamepads::CGamepads(QObject* parent, Clock clock)
    : QObject(parent),
      clock_(clock ? std::move(clock) : [] { return static_cast<int64_t>(SDL_GetTicks64()); }),
      mapper_(*this) {
    // Otherwise SDL turns SIGINT and SIGTERM into quit events that nobody reads, and the
    // program could no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hint above has to be set before this call, because SDL reads it while the events
    // subsystem starts. On failure no timer is started, and Poll returns at once if called
    // directly.
    available_ = SDL_InitSubSystem(kSubsystems) == 0;
    if (!available_) {
        return;
    }
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { app_active_ = state == Qt::ApplicationActive; });
    connect(&timer_, &QTimer::timeout, this, &CGamepads::Poll);
    timer_.start(kPlugCheckMs);
}

// The controllers must be closed while SDL is still up. Left to the members' own destruction, they
// would be closed only after SDL_QuitSubSystem, which runs here only to match a successful start.
CGamepads::~CGamepads() {
    for (Pad& pad : pads_) {
        pad.controller.reset();
    }
    if (available_) {
        SDL_QuitSubSystem(kSubsystems);
    }
}

int CGamepads::PadCount() const {
    int count = 0;
    for (const Pad& pad : pads_) {
        count += pad.controller ? 1 : 0;
    }
    return count;
}

bool CGamepads::Accepting() const {
    // Open menus and dialogs keep the keyboard, and so the pads too.
    return app_active_ && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void CGamepads::Poll() {
    if (!available_) {
        return;
    }
    const int64_t now = clock_();
    // Muting is settled before the queue is read, so presses that pile up behind a dialog are
    // taken in as muted and do not act.
    mapper_.SetMuted(!Accepting());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, now);
    }
    // Repeats come after the events, so a direction whose release was just read does not fire once
    // more.
    mapper_.Repeat(now);
    timer_.setInterval(PadCount() > 0 ? kPollMs : kPlugCheckMs);
}

void CGamepads::OnPadAction(int pad, PadAction action) {
    emit Action(pad, action);
}

void CGamepads::Handle(const SDL_Event& event, int64_t now_ms) {
    switch (event.type) {
        // SDL fills cdevice.which differently for these two events: a device index when a pad is
        // added, an instance id when it is removed.
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Button(event.cbutton.which, event.cbutton.button,
                   event.type == SDL_CONTROLLERBUTTONDOWN, now_ms);
            break;
        case SDL_CONTROLLERAXISMOTION:
            Axis(event.caxis.which, event.caxis.axis, event.caxis.value, now_ms);
            break;
        default:
            break;
    }
}

void CGamepads::Open(int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    // Skips an index that no longer names a device, a pad that already has a slot (OpenWaiting
    // walks over those too) and joysticks without a controller mapping.
    if (id < 0 || SlotOf(id) >= 0 || !SDL_IsGameController(device_index)) {
        return;
    }
    for (std::size_t slot = 0; slot < pads_.size(); ++slot) {
        Pad& pad = pads_[slot];
        if (pad.controller) {
            continue;
        }
        pad.controller.reset(SDL_GameControllerOpen(device_index));
        // If SDL cannot open the pad, the slot stays free with id -1 and no other slot is tried.
        pad.id = pad.controller ? id : -1;
        // A new pad starts centred, whatever direction the slot's previous pad last had.
        pad.x.Reset();
        pad.y.Reset();
        if (pad.controller) {
            // Pads with player lights show which board they play.
            SDL_GameControllerSetPlayerIndex(pad.controller.get(), static_cast<int>(slot));
        }
        return;
    }
}

void CGamepads::Close(SDL_JoystickID id) {
    const int slot = SlotOf(id);
    if (slot < 0) {
        return;
    }
    // Without this a direction held at the moment of unplugging would go on repeating, and the
    // next pad in the slot would inherit it.
    mapper_.ReleasePad(slot);
    Pad& pad = pads_[static_cast<std::size_t>(slot)];
    pad.controller.reset();
    pad.id = -1;
    // SDL announced a waiting pad when it was plugged in and does not do so again, so the freed
    // slot has to be offered here.
    OpenWaiting();
}

void CGamepads::OpenWaiting() {
    for (int index = 0; index < SDL_NumJoysticks() && PadCount() < PadActionMapper::kPads;
         ++index) {
        Open(index);
    }
}

void CGamepads::Button(SDL_JoystickID id, int button, bool down, int64_t now_ms) {
    const int slot = SlotOf(id);
    if (slot < 0) {
        return;
    }
    for (const ButtonControl& entry : kButtonControls) {
        if (entry.button == button) {
            mapper_.SetControl(slot, entry.control, down, now_ms);
        }
    }
}

// Turns one axis into two opposite controls and reports both on every movement; the mapper ignores
// a control that is already on. Pushing x to 20000 gives direction 1: left goes off, right goes
// on. Back at 0 the direction is 0, and the two calls switch right and then left off.
void CGamepads::Axis(SDL_JoystickID id, int axis, int position, int64_t now_ms) {
    const int slot = SlotOf(id);
    if (slot < 0 || (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) {
        return;
    }
    Pad& pad = pads_[static_cast<std::size_t>(slot)];
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    const int direction = (across ? pad.x : pad.y).Update(position);
    // SDL's y axis points down.
    const PadControl negative = across ? kPadStickLeft : kPadStickUp;
    const PadControl positive = across ? kPadStickRight : kPadStickDown;
    // The side let go goes first, so a stick flicked across stops one way before it moves
    // the other.
    mapper_.SetControl(slot, direction > 0 ? negative : positive, false, now_ms);
    mapper_.SetControl(slot, direction > 0 ? positive : negative, direction != 0, now_ms);
}

int CGamepads::SlotOf(SDL_JoystickID id) const {
    for (std::size_t slot = 0; slot < pads_.size(); ++slot) {
        if (pads_[slot].controller && pads_[slot].id == id) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}
