/*
 * Turns control changes into key-down and key-up calls on the sink by way of two shared tables: a
 * state for each control of each pad and a holder count for each key. press and letGo alone change
 * the counts, so what one takes the other must give back. repeat reads them to resend keys that
 * directions hold.
 */
#include "platform/gamepad/pad_keys.h"

#include <cstddef>

namespace {

bool validKey(int key) {
    return key > 0 && key < PadKeyMapper::kKeyCount;
}

}  // namespace

void PadKeyMapper::setControl(int pad, PadControl control, bool on, std::int64_t nowMs) {
    const int index = static_cast<int>(control);
    if (pad < 0 || pad >= kMaxPads || index < 0 || index >= kPadControlCount) {
        return;
    }
    ControlState& state = pads_[static_cast<std::size_t>(pad)][static_cast<std::size_t>(index)];
    if (!on) {
        letGo(state, control);
        state.hold = Hold::Off;
    } else if (state.hold == Hold::Off) {
        // Reached only from Off, so a repeated on report while Held or Waiting presses nothing.
        if (muted_) {
            state.hold = Hold::Waiting;
        } else {
            press(state, control, nowMs);
        }
    }
}

void PadKeyMapper::press(ControlState& state, PadControl control, std::int64_t nowMs) {
    const int key = table_[static_cast<std::size_t>(control)];
    state.hold = Hold::Held;
    // The key is kept with the control so that letGo gives back this same key, whatever the table
    // says by then.
    state.key = key;
    if (!validKey(key)) {
        return;
    }
    KeyState& held = keys_[static_cast<std::size_t>(key)];
    // The first direction to hold the key starts its delay; one that joins later leaves the timing
    // alone.
    if (isPadDirection(control) && held.directionHolders++ == 0) {
        held.nextRepeatMs = nowMs + kRepeatDelayMs;
    }
    // A key already held by another control is not pressed again.
    if (held.holders++ == 0) {
        sink_.padKeyDown(key);
    }
}

void PadKeyMapper::letGo(ControlState& state, PadControl control) {
    if (state.hold != Hold::Held) {
        return;
    }
    state.hold = Hold::Waiting;
    if (!validKey(state.key)) {
        return;
    }
    KeyState& held = keys_[static_cast<std::size_t>(state.key)];
    if (isPadDirection(control)) {
        --held.directionHolders;
    }
    if (--held.holders == 0) {
        sink_.padKeyUp(state.key);
    }
}

void PadKeyMapper::setTable(const PadKeyTable& table) {
    for (auto& pad : pads_) {
        for (int c = 0; c < kPadControlCount; ++c) {
            ControlState& state = pad[static_cast<std::size_t>(c)];
            if (state.hold == Hold::Held && state.key != table[static_cast<std::size_t>(c)]) {
                letGo(state, static_cast<PadControl>(c));
            }
        }
    }
    table_ = table;
}

void PadKeyMapper::releasePad(int pad) {
    if (pad < 0 || pad >= kMaxPads) {
        return;
    }
    for (int c = 0; c < kPadControlCount; ++c) {
        ControlState& state = pads_[static_cast<std::size_t>(pad)][static_cast<std::size_t>(c)];
        letGo(state, static_cast<PadControl>(c));
        // letGo leaves a held control Waiting; Off lets the next pad in this slot press at once.
        state.hold = Hold::Off;
    }
}

void PadKeyMapper::setMuted(bool muted) {
    if (muted && !muted_) {
        for (auto& pad : pads_) {
            for (int c = 0; c < kPadControlCount; ++c) {
                letGo(pad[static_cast<std::size_t>(c)], static_cast<PadControl>(c));
            }
        }
    }
    muted_ = muted;
}

void PadKeyMapper::repeat(std::int64_t nowMs) {
    for (int key = 1; key < kKeyCount; ++key) {
        KeyState& held = keys_[static_cast<std::size_t>(key)];
        if (held.directionHolders == 0 || nowMs < held.nextRepeatMs) {
            continue;
        }
        // Stepping from the due time keeps the rate even: due at 500 and called at 510, the next
        // is 533. Called at 600, 533 is already past, so it becomes 633.
        held.nextRepeatMs += kRepeatIntervalMs;
        if (held.nextRepeatMs <= nowMs) {
            held.nextRepeatMs = nowMs + kRepeatIntervalMs;
        }
        sink_.padKeyDown(key);
    }
}
