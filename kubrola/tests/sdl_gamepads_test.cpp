/*
 * Runs SdlGamepads against virtual pads and checks the key events it sends to a log. The fixture
 * supplies the clock, so repeats and plug checks advance only when pollFor moves the time on. A
 * test usually moves a control, polls for a while and then takes the logged events, which also
 * empties the log for the next step. The cases cover the key mapping, repeats of a held stick,
 * drift, plugging and unplugging, shared keys and loss of the focus.
 */
#include "platform/gamepad/sdl_gamepads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doubles/pad_key_log.h"
#include "doubles/virtual_pad.h"

namespace {

using Log = std::vector<std::string>;

// Control i stands for key 'A' + i, so every control can be told apart.
PadKeyTable distinctKeys() {
    PadKeyTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = 'A' + static_cast<int>(i);
    }
    return table;
}

// SDL reports the changes of one update in an order of its own.
Log sorted(Log log) {
    std::sort(log.begin(), log.end());
    return log;
}

std::string down(PadControl control) {
    return PadKeyLog::down('A' + static_cast<int>(control));
}
std::string up(PadControl control) {
    return PadKeyLog::up('A' + static_cast<int>(control));
}

class SdlGamepadsTest : public ::testing::Test {
protected:
    // Makes a single poll at the starting time, so pads created before this call are already found
    // when it returns. The ASSERT leaves only this helper, not the test that called it.
    void start() {
        pads = std::make_unique<SdlGamepads>(keys, [this] { return now; });
        ASSERT_TRUE(pads->available());
        pads->setKeyTable(distinctKeys());
        pollFor(0);
    }
    // Polls every 10 ms for the given time, and once at its end.
    void pollFor(std::int64_t ms) {
        for (std::int64_t end = now + ms; now < end; now += 10) {
            pads->poll();
        }
        pads->poll();
    }

    std::int64_t now = 1000;
    // Declared before pads, so the log outlives the object that writes to it.
    PadKeyLog keys;
    std::unique_ptr<SdlGamepads> pads;
};

struct ControlCase {
    const char* name;
    std::function<void(VirtualPad&, bool)> move;  // true: press or push, false: let go
    int key;                                      // 0: presses nothing
};

std::function<void(VirtualPad&, bool)> button(SDL_GameControllerButton b) {
    return [b](VirtualPad& pad, bool on) { pad.setButton(b, on); };
}
// Letting go returns the axis to its centre, 0, which must release the key again.
std::function<void(VirtualPad&, bool)> stick(SDL_GameControllerAxis axis, int position) {
    return [axis, position](VirtualPad& pad, bool on) { pad.setAxis(axis, on ? position : 0); };
}
int keyOf(PadControl control) {
    return 'A' + static_cast<int>(control);
}

// Each control is pressed and released on its own and must give exactly its own pair of events.
// Those with key 0 must log nothing at all. On the vertical axis negative values point up.
TEST_F(SdlGamepadsTest, EveryMappedButtonAndStickDirectionPressesAndReleasesItsKey) {
    const ControlCase cases[] = {
        {"d-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), keyOf(PadControl::DpadUp)},
        {"d-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), keyOf(PadControl::DpadDown)},
        {"d-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), keyOf(PadControl::DpadLeft)},
        {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), keyOf(PadControl::DpadRight)},
        {"stick up", stick(SDL_CONTROLLER_AXIS_LEFTY, -32768), keyOf(PadControl::StickUp)},
        {"stick down", stick(SDL_CONTROLLER_AXIS_LEFTY, 32767), keyOf(PadControl::StickDown)},
        {"stick left", stick(SDL_CONTROLLER_AXIS_LEFTX, -32768), keyOf(PadControl::StickLeft)},
        {"stick right", stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), keyOf(PadControl::StickRight)},
        {"A", button(SDL_CONTROLLER_BUTTON_A), keyOf(PadControl::A)},
        {"B", button(SDL_CONTROLLER_BUTTON_B), keyOf(PadControl::B)},
        {"Start", button(SDL_CONTROLLER_BUTTON_START), keyOf(PadControl::Start)},
        {"X", button(SDL_CONTROLLER_BUTTON_X), 0},
        {"Y", button(SDL_CONTROLLER_BUTTON_Y), 0},
        {"Back", button(SDL_CONTROLLER_BUTTON_BACK), 0},
        {"left shoulder", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 0},
        {"right stick", stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767), 0},
        {"right trigger", stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0},
    };
    VirtualPad pad;
    start();
    ASSERT_EQ(pads->padCount(), 1);
    for (const ControlCase& c : cases) {
        c.move(pad, true);
        pollFor(10);
        c.move(pad, false);
        pollFor(10);
        const Log expected = c.key == 0 ? Log{} : Log{PadKeyLog::down(c.key), PadKeyLog::up(c.key)};
        EXPECT_EQ(keys.take(), expected) << c.name;
    }
}

// The first 490 ms end just before the repeat delay, so only the two presses are logged. In the
// remaining 510 ms ideal timing gives 1 + 500 / 33, about 16 repeats. If each interval is
// stretched to the next 10 ms poll, 40 ms, there are about 13, so the bounds leave room for both.
TEST_F(SdlGamepadsTest, AHeldStickRepeatsItsKeyAndAHeldButtonDoesNot) {
    VirtualPad pad;
    start();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pollFor(490);
    EXPECT_EQ(sorted(keys.take()), sorted({down(PadControl::StickRight), down(PadControl::A)}));
    pollFor(510);  // a second in all: repeats at 0.5 s and then every 33 ms
    const Log repeats = keys.take();
    EXPECT_GE(repeats.size(), 10u);
    EXPECT_LE(repeats.size(), 17u);
    for (const std::string& event : repeats) {
        EXPECT_EQ(event, down(PadControl::StickRight));
    }
}

// The pad appears after the first poll, so the test waits a full plug check before counting it.
// The last second is longer than the repeat delay, so a stick still thought to be held would show
// up.
TEST_F(SdlGamepadsTest, APadPluggedInDuringPlayIsFoundAndUnpluggingItReleasesWhatItHeld) {
    start();
    EXPECT_EQ(pads->padCount(), 0);
    VirtualPad pad;
    pollFor(SdlGamepads::kPlugCheckMs);
    ASSERT_EQ(pads->padCount(), 1);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    pollFor(10);
    EXPECT_EQ(sorted(keys.take()),
              sorted({down(PadControl::DpadLeft), down(PadControl::StickDown)}));
    pad.unplug();
    pollFor(10);
    EXPECT_EQ(pads->padCount(), 0);
    EXPECT_EQ(sorted(keys.take()), sorted({up(PadControl::DpadLeft), up(PadControl::StickDown)}));
    pollFor(1000);
    EXPECT_EQ(keys.take(), Log{});  // no repeats of a key that went with its pad
}

// The clock has not moved since the start, so the first poll must look for pads without waiting
// for the plug check interval.
TEST_F(SdlGamepadsTest, APadPresentAtStartIsFoundAtTheFirstPoll) {
    VirtualPad pad;
    start();
    EXPECT_EQ(pads->padCount(), 1);
}

// Pressing needs a larger push than holding. A swing to 16000 presses nothing and 20000 does, yet
// once pressed the key stays down at 11000 and is released at 5000. With one shared limit the
// wobble would send a burst of presses. Each drift lasts 600 ms, long enough for a repeat to show.
TEST_F(SdlGamepadsTest, ARestingOrDriftingStickPressesNothingAndAStickNearTheEdgeHoldsSteady) {
    VirtualPad pad;
    start();
    for (int drift : {4000, -9000, 12000, -16000, 0}) {
        pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, drift);
        pollFor(600);
    }
    EXPECT_EQ(keys.take(), Log{});
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    pollFor(10);
    for (int wobble : {-15000, -17000, -11000, -16500}) {
        pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, wobble);
        pollFor(10);
    }
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -5000);
    pollFor(10);
    EXPECT_EQ(keys.take(), (Log{down(PadControl::StickLeft), up(PadControl::StickLeft)}));
}

TEST_F(SdlGamepadsTest, TwoPadsDriveTheSameKeys) {
    VirtualPad first;
    VirtualPad second;
    start();
    ASSERT_EQ(pads->padCount(), 2);
    first.setButton(SDL_CONTROLLER_BUTTON_B, true);
    pollFor(10);
    second.setButton(SDL_CONTROLLER_BUTTON_B, true);
    pollFor(10);
    first.unplug();
    pollFor(10);
    // The second pad adds no press to a key that is already down, and unplugging the first does
    // not release it while the second still holds it.
    EXPECT_EQ(keys.take(), (Log{down(PadControl::B)}));
    second.setButton(SDL_CONTROLLER_BUTTON_B, false);
    pollFor(10);
    EXPECT_EQ(keys.take(), (Log{up(PadControl::B)}));
}

// Losing the focus releases held keys at once, without waiting for a poll. Controls already down
// when it returns count as held, not as new presses, so A has to be let go and pressed again
// before it sends a key.
TEST_F(SdlGamepadsTest, WithoutTheFocusPadsPressNothingAndWhatTheyDidMeanwhileIsNoPress) {
    VirtualPad pad;
    start();
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pollFor(10);
    pads->setActive(false);
    EXPECT_EQ(keys.take(), (Log{down(PadControl::DpadDown), up(PadControl::DpadDown)}));
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pollFor(10);
    pad.setButton(SDL_CONTROLLER_BUTTON_START, true);  // pressed just before the focus returns
    pads->setActive(true);
    pollFor(1000);
    EXPECT_EQ(keys.take(), Log{});
    pad.setButton(SDL_CONTROLLER_BUTTON_A, false);
    pollFor(10);
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pollFor(10);
    EXPECT_EQ(keys.take(), (Log{down(PadControl::A)}));
}

}  // namespace
