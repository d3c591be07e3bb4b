/*
 * Turns control changes into actions by counting, for each pad and action, how many controls hold
 * it. SetControl is the way in: Press adds a control to the counts and LetGo takes it out, and an
 * action is sent when its count leaves zero. Repeat then works from the direction counts alone. A
 * control marked kWaiting is down but not counted, and it must be reported off before it can act
 * again.
 */
#include "platform/gamepad/pad_actions.h"

#include <cstddef>

namespace {

// Indexed by PadControl, so the entries must stay in that enum's order.
constexpr std::array<PadAction, kPadControls> kLayout = {
    kPadRotate,  // D-pad up
    kPadDown,   kPadLeft, kPadRight,
    kPadRotate,  // stick up
    kPadDown,   kPadLeft, kPadRight,
    kPadRotate,  // A
    kPadDrop,    // B
    kPadPause,   // Start
};

bool ValidControl(PadControl control) {
    return control >= 0 && control < kPadControls;
}

}  // namespace

PadAction PadActionOf(PadControl control) {
    return ValidControl(control) ? kLayout[static_cast<std::size_t>(control)] : kPadNoAction;
}

void PadActionMapper::SetControl(int pad, PadControl control, bool on, int64_t now_ms) {
    if (pad < 0 || pad >= kPads || !ValidControl(control)) {
        return;
    }
    Hold& hold = pads_[static_cast<std::size_t>(pad)].controls[static_cast<std::size_t>(control)];
    if (!on) {
        // LetGo has to run first: it only uncounts a control still marked kHeld, and it leaves it
        // kWaiting.
        LetGo(pad, control);
        hold = kOff;
    } else if (hold == kOff) {
        if (muted_) {
            hold = kWaiting;
        } else {
            Press(pad, control, now_ms);
        }
    }
}

void PadActionMapper::Press(int pad, PadControl control, int64_t now_ms) {
    PadState& state = pads_[static_cast<std::size_t>(pad)];
    state.controls[static_cast<std::size_t>(control)] = kHeld;
    const PadAction action = PadActionOf(control);
    if (action == kPadNoAction) {
        return;
    }
    ActionState& held = state.actions[static_cast<std::size_t>(action)];
    // Directions have their own count because A rotates too but must not repeat. With A down,
    // pressing D-pad up sends nothing at once, yet repeats start 500 ms later. A second direction
    // control does not restart the delay.
    if (IsPadDirection(control) && held.direction_holders++ == 0) {
        held.next_repeat_ms = now_ms + kRepeatDelayMs;
    }
    // The D-pad and the stick pushed the same way act once.
    if (held.holders++ == 0) {
        sink_.OnPadAction(pad, action);
    }
}

void PadActionMapper::LetGo(int pad, PadControl control) {
    PadState& state = pads_[static_cast<std::size_t>(pad)];
    Hold& hold = state.controls[static_cast<std::size_t>(control)];
    // Only a held control was counted, so this check keeps the counts from falling below zero.
    if (hold != kHeld) {
        return;
    }
    hold = kWaiting;
    const PadAction action = PadActionOf(control);
    if (action == kPadNoAction) {
        return;
    }
    ActionState& held = state.actions[static_cast<std::size_t>(action)];
    if (IsPadDirection(control)) {
        --held.direction_holders;
    }
    --held.holders;
}

void PadActionMapper::ReleasePad(int pad) {
    if (pad < 0 || pad >= kPads) {
        return;
    }
    for (int c = 0; c < kPadControls; ++c) {
        LetGo(pad, static_cast<PadControl>(c));
    }
    pads_[static_cast<std::size_t>(pad)].controls.fill(kOff);
}

void PadActionMapper::SetMuted(bool muted) {
    // Runs only as muting begins. Held controls become kWaiting, so unmuting does not bring them
    // back to life.
    if (muted && !muted_) {
        for (int pad = 0; pad < kPads; ++pad) {
            for (int c = 0; c < kPadControls; ++c) {
                LetGo(pad, static_cast<PadControl>(c));
            }
        }
    }
    muted_ = muted;
}

void PadActionMapper::Repeat(int64_t now_ms) {
    for (int pad = 0; pad < kPads; ++pad) {
        for (int a = 0; a < kActions; ++a) {
            ActionState& held =
                pads_[static_cast<std::size_t>(pad)].actions[static_cast<std::size_t>(a)];
            if (held.direction_holders == 0 || now_ms < held.next_repeat_ms) {
                continue;
            }
            // Stepping from the due time keeps the rhythm: due at 1500 and called at 1510, the
            // next is 1533. Called at 1600, 1533 has passed too, so the next becomes 1633 and the
            // missed repeats are dropped.
            held.next_repeat_ms += kRepeatIntervalMs;
            if (held.next_repeat_ms <= now_ms) {
                held.next_repeat_ms = now_ms + kRepeatIntervalMs;
            }
            sink_.OnPadAction(pad, static_cast<PadAction>(a));
        }
    }
}
