/*
 * Drives CGamepads with virtual pads and a clock that the test moves by hand, and checks which
 * actions come out. Start builds the object, connects its Action signal to a log and polls once,
 * which finds the pads that exist by then. A test then changes a pad, runs PollFor and compares
 * the log that Take hands over. A change on a pad shows in the log only after a later poll, and as
 * the time is simulated, long holds need no real waiting.
 */
#include "platform/gamepad/gamepads.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "doubles/virtual_pad.h"
#include "qt_test_app.h"

namespace {

using Log = std::vector<std::string>;

std::string Act(int pad, PadAction action) {
    return std::to_string(pad) + ":" + std::to_string(action);
}

// SDL reports the changes of one update in an order of its own.
Log Sorted(Log log) {
    // Sorting both sides compares what happened and how often, but not in which order.
    std::sort(log.begin(), log.end());
    return log;
}

class GamepadsTest : public ::testing::Test {
protected:
    void Start() {
        // The clock reads the fixture's own counter, so moving it in PollFor moves time for the
        // pads too.
        pads = std::make_unique<CGamepads>(nullptr, [this] { return now; });
        ASSERT_TRUE(pads->Available());
        QObject::connect(pads.get(), &CGamepads::Action, [this](int pad, int action) {
            actions.push_back(Act(pad, static_cast<PadAction>(action)));
        });
        PollFor(0);
    }
    // Polls every 10 ms for the given time, and once at its end.
    void PollFor(int64_t ms) {
        // The end is fixed before the loop starts. PollFor(0) polls once, PollFor(10) twice, at 0
        // and 10 ms, and PollFor(490) fifty times. A following call polls again at the time where
        // this one stopped.
        for (int64_t end = now + ms; now < end; now += 10) {
            pads->Poll();
        }
        pads->Poll();
    }
    Log Take() { return std::exchange(actions, {}); }

    int64_t now = 1000;
    // Declared before the pads, so the log that their signal writes to outlives them.
    Log actions;
    std::unique_ptr<CGamepads> pads;
};

struct ControlCase {
    const char* name;
    std::function<void(VirtualPad&, bool)> move;  // true: press or push, false: let go
    PadAction action;
};

std::function<void(VirtualPad&, bool)> Button(SDL_GameControllerButton b) {
    // The button is captured by value, as the function is called long after Button has returned.
    return [b](VirtualPad& pad, bool on) { pad.SetButton(b, on); };
}
std::function<void(VirtualPad&, bool)> Stick(SDL_GameControllerAxis axis, int position) {
    // Letting go puts the axis back to 0, its centre.
    return [axis, position](VirtualPad& pad, bool on) { pad.SetAxis(axis, on ? position : 0); };
}

TEST_F(GamepadsTest, EveryPlayingButtonAndStickDirectionActsOncePerPress) {
    // On the stick's Y axis negative is up. Entries with kPadNoAction are controls that must leave
    // the log empty.
    const ControlCase cases[] = {
        {"d-pad up", Button(SDL_CONTROLLER_BUTTON_DPAD_UP), kPadRotate},
        {"d-pad down", Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), kPadDown},
        {"d-pad left", Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), kPadLeft},
        {"d-pad right", Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), kPadRight},
        {"stick up", Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768), kPadRotate},
        {"stick down", Stick(SDL_CONTROLLER_AXIS_LEFTY, 32767), kPadDown},
        {"stick left", Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768), kPadLeft},
        {"stick right", Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), kPadRight},
        {"A", Button(SDL_CONTROLLER_BUTTON_A), kPadRotate},
        {"B", Button(SDL_CONTROLLER_BUTTON_B), kPadDrop},
        {"Start", Button(SDL_CONTROLLER_BUTTON_START), kPadPause},
        {"X", Button(SDL_CONTROLLER_BUTTON_X), kPadNoAction},
        {"Y", Button(SDL_CONTROLLER_BUTTON_Y), kPadNoAction},
        {"Back", Button(SDL_CONTROLLER_BUTTON_BACK), kPadNoAction},
        {"right shoulder", Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), kPadNoAction},
        {"right stick", Stick(SDL_CONTROLLER_AXIS_RIGHTY, 32767), kPadNoAction},
        {"left trigger", Stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), kPadNoAction},
    };
    VirtualPad pad;
    Start();
    ASSERT_EQ(pads->PadCount(), 1);
    for (const ControlCase& c : cases) {
        c.move(pad, true);
        PollFor(10);
        c.move(pad, false);
        PollFor(10);
        // The log must hold exactly one entry for press and release together, so a release that
        // acted, or a press that counted at both polls, would fail here.
        EXPECT_EQ(Take(), c.action == kPadNoAction ? Log{} : Log{Act(0, c.action)}) << c.name;
    }
}

TEST_F(GamepadsTest, AHeldStickRepeatsItsMoveAndAHeldButtonDoesNot) {
    VirtualPad pad;
    Start();
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 25000);
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    // This stops 10 ms short of the first repeat, so stick and button have each acted once.
    PollFor(490);
    EXPECT_EQ(Sorted(Take()), Sorted({Act(0, kPadDown), Act(0, kPadDrop)}));
    PollFor(510);  // a second in all: repeats at 0.5 s and then every 33 ms
    const Log repeats = Take();
    // The range leaves room for how repeats fall on the 10 ms polls. Kept to a strict 33 ms beat
    // from 500 to 1000 ms there are 16; timed from the poll that made the last one, 33 ms rounds
    // up to 40 and there are 13.
    EXPECT_GE(repeats.size(), 10u);
    EXPECT_LE(repeats.size(), 17u);
    for (const std::string& event : repeats) {
        EXPECT_EQ(event, Act(0, kPadDown));
    }
}

TEST_F(GamepadsTest, APadPluggedInLaterIsFoundAndOneUnpluggedWhileHeldStopsAtOnce) {
    Start();
    EXPECT_EQ(pads->PadCount(), 0);
    EXPECT_EQ(pads->PollInterval(), CGamepads::kPlugCheckMs);  // idle: a few looks a second
    VirtualPad pad;
    PollFor(10);
    ASSERT_EQ(pads->PadCount(), 1);
    EXPECT_EQ(pads->PollInterval(), CGamepads::kPollMs);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    PollFor(10);
    EXPECT_EQ(Take(), (Log{Act(0, kPadLeft)}));
    pad.Unplug();
    // A second is well past the repeat delay, so a direction still held in memory after the
    // unplugging would show up.
    PollFor(1000);
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(pads->PadCount(), 0);
    EXPECT_EQ(pads->PollInterval(), CGamepads::kPlugCheckMs);
}

TEST_F(GamepadsTest, TheFirstTwoPadsArePadsZeroAndOneAndAThirdTakesAPlaceThatComesFree) {
    VirtualPad first;
    VirtualPad second;
    Start();
    VirtualPad third;
    PollFor(10);
    EXPECT_EQ(pads->PadCount(), 2);
    EXPECT_EQ(first.PlayerIndex(), 0);
    EXPECT_EQ(second.PlayerIndex(), 1);
    for (VirtualPad* pad : {&first, &second, &third}) {
        pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
        PollFor(10);
        pad->SetButton(SDL_CONTROLLER_BUTTON_A, false);
        PollFor(10);
    }
    // The third pad's press is missing, since both places were taken. No sorting is needed, as the
    // pads were pressed one after another.
    EXPECT_EQ(Take(), (Log{Act(0, kPadRotate), Act(1, kPadRotate)}));
    first.Unplug();
    PollFor(10);
    // The count is back at 2 because the third pad has moved into place 0; the second keeps place
    // 1 and is not renumbered.
    EXPECT_EQ(pads->PadCount(), 2);
    third.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    second.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    PollFor(10);
    EXPECT_EQ(Sorted(Take()), Sorted({Act(0, kPadDrop), Act(1, kPadDrop)}));
    EXPECT_EQ(third.PlayerIndex(), 0);
}

TEST_F(GamepadsTest, ARestingOrDriftingStickMovesNothing) {
    VirtualPad pad;
    Start();
    // The axes drift in opposite directions, up to 16000 either way, and each position is held for
    // 600 ms so that a repeat would show as well. The stick that does act in the repeat test
    // stands at 25000.
    for (int drift : {3000, -8000, 12000, -16000, 16000, 0}) {
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, drift);
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -drift);
        PollFor(600);
    }
    EXPECT_EQ(Take(), Log{});
}

TEST_F(GamepadsTest, AnOpenDialogKeepsThePadAsItKeepsTheKeyboard) {
    VirtualPad pad;
    Start();
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // Without a modal widget the press below would count, so this makes sure that Qt sees the
    // dialog as one.
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    PollFor(10);
    dialog.hide();
    PollFor(10);
    EXPECT_EQ(Take(), Log{});  // the press made while the dialog was open does not count later
    // The button has been down since the dialog was open; only a release and a new press make it
    // act again.
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    PollFor(10);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    PollFor(10);
    EXPECT_EQ(Take(), (Log{Act(0, kPadPause)}));
}

}  // namespace

STAKKA_QT_TEST_MAIN()
