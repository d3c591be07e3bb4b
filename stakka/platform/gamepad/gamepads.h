#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gamepad/pad_actions.h"
#include "platform/gamepad/stick_axis.h"

// Game controllers through SDL's game-controller layer and its built-in mapping database. The
// first pad plugged in is pad 0, the second pad 1 (a pad that comes while both places are
// taken waits for one to come free); pads present at start and pads plugged in or out later
// are found by Poll, which a timer runs. Each pad's D-pad, left stick, A, B and Start come out
// as Action signals. Pads act only while the application is active and no dialog or menu
// is open, as the keyboard does. Create it on the user-interface thread.
class CGamepads : public QObject, private PadActionSink {
    Q_OBJECT

public:
    // Milliseconds of a steady clock; injectable so tests can step it.
    using Clock = std::function<int64_t()>;
    // How often the timer polls with a pad, and without one (to find one plugged in).
    static constexpr int kPollMs = 10;
    static constexpr int kPlugCheckMs = 250;

    // Brings up SDL's controller support and starts the timer; without that support there
    // are never any pads.
    explicit CGamepads(QObject* parent = nullptr, Clock clock = {});
    ~CGamepads() override;
    CGamepads(const CGamepads&) = delete;
    CGamepads& operator=(const CGamepads&) = delete;

    bool Available() const { return available_; }
    int PadCount() const;
    int PollInterval() const { return timer_.interval(); }
    // Takes in what happened since the last call: pads plugged or unplugged, buttons and
    // the stick, then the repeats of held directions.
    void Poll();

signals:
    // A PadAction for pad 0 or 1.
    void Action(int pad, int action);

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

    void OnPadAction(int pad, PadAction action) override;
    bool Accepting() const;
    void Handle(const SDL_Event& event, int64_t now_ms);
    void Open(int device_index);
    void Close(SDL_JoystickID id);
    // Opens the pads that waited for a free place.
    void OpenWaiting();
    void Button(SDL_JoystickID id, int button, bool down, int64_t now_ms);
    void Axis(SDL_JoystickID id, int axis, int position, int64_t now_ms);
    int SlotOf(SDL_JoystickID id) const;

    Clock clock_;
    PadActionMapper mapper_;
    std::array<Pad, PadActionMapper::kPads> pads_;
    QTimer timer_;
    bool available_ = false;
    bool app_active_ = true;
};
