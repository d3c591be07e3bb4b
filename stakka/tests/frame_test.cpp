/*
 * Drives the real main frame and About box through their actions, keys and buttons, then reads the
 * outcome from the widgets, the Game behind the view and a recording shell. The FrameTest fixture
 * shows and activates a frame and clears the pause flag, so its tests begin with a running game in
 * the active window. Commands that open a modal dialog do not return until it closes, so those
 * tests arrange the closing beforehand. The command-line cases need no window, and AboutBoxTest
 * builds the box without a frame.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "engine/view/command_ids.h"
#include "engine/view/menu_resource.h"
#include "modal_script.h"
#include "qt_test_app.h"
#include "records/ui/about_box.h"
#include "records/ui/app_info.h"
#include "records/ui/command_line.h"
#include "records/ui/main_frame.h"

namespace {

// Passes the length along because a string_view need not end in a zero byte.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), text.size());
}

class FrameTest : public ::testing::Test {
protected:
    // The comma operator runs TestApp() first and then yields nullptr as the parent; Qt needs its
    // application object before a widget is constructed.
    FrameTest() : frame((TestApp(), nullptr), shell) {
        frame.View()->OnInitialUpdate();
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        // Tests that pause by command or key expect to go from 0 to 1, so the flag is cleared
        // whatever showing and activating the window did to it.
        GetGame().settings.paused = 0;
    }
    Game& GetGame() { return frame.View()->GetGame(); }

    // Must stay declared before frame: members are constructed in this order and destroyed in
    // reverse, so the shell given to the frame exists first and goes last.
    RecordingShell shell;
    CMainFrame frame;
};

TEST_F(FrameTest, TitleSizeAndFrameStyleAreFixed) {
    EXPECT_EQ(frame.windowTitle(), QStringLiteral(" velmor Duofall32 v2.51"));
    EXPECT_EQ(frame.frameGeometry().size(), QSize(580, 428));  // the frame included
    // Equal smallest and largest sizes are what keep the window from being resized.
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    frame.View()->OnInitialUpdate();  // a new document keeps the title
    EXPECT_EQ(frame.windowTitle(), QStringLiteral(" velmor Duofall32 v2.51"));
}

TEST_F(FrameTest, TheMenuBarHoldsEveryItemInOrder) {
    const QList<QAction*> menus = frame.menuBar()->actions();
    // The sizes are asserted, not just expected, because the loops below index both lists with the
    // same number.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(MainMenu().size()));
    for (size_t m = 0; m < MainMenu().size(); ++m) {
        const Menu& expected = MainMenu()[m];
        EXPECT_EQ(menus[m]->text(), Text(expected.title));
        const QList<QAction*> items = menus[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));
        for (size_t i = 0; i < expected.items.size(); ++i) {
            const MenuItem& item = expected.items[i];
            // Command 0 in the menu table stands for a separator.
            EXPECT_EQ(items[i]->isSeparator(), item.command == 0);
            if (item.command != 0) {
                // Compares pointers: the menu must hold the very action that frame.Action()
                // returns, or its tick and enabled state could drift from the one the tool bar
                // shows.
                EXPECT_EQ(items[i], frame.Action(item.command));
                EXPECT_EQ(items[i]->text(), Text(item.text));
                EXPECT_EQ(items[i]->statusTip(), Text(StringsOf(item.command).prompt));
            }
        }
    }
    // The loop only shows that the frame agrees with the table; these literals also pin down a few
    // of the table's own texts.
    EXPECT_EQ(frame.Action(kCmdExit)->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(frame.Action(kCmdStart)->statusTip(), QStringLiteral("Start game"));
    EXPECT_EQ(frame.Action(kCmdWebsite)->statusTip(),
              QStringLiteral("Visit Velmor Software on the World Wide Web."));
}

struct ItemCase {
    const char* text;
    const char* prompt;
    bool checkable;
};

// Spells the texts out instead of reading MainMenu(), so a wrong entry in the table fails here
// although the test above would accept it.
TEST_F(FrameTest, EachMenuShowsItsItemsWithTheirPromptsInOrder) {
    const std::vector<std::pair<QString, std::vector<ItemCase>>> menus = {
        {"&File",
         {{"Load Backdrop...", "Modify the current backdrop", false},
          {"Load Game Backdrop...", "Modify the current game backdrop", false},
          {"E&xit", "Quit the application; prompts to save documents", false}}},
        {"&View", {{"Toolbar", "Show or hide the toolbar", true}}},
        {"&Game",
         {{"Start", "Start game", false},
          {"Pause...", "Pause game", true},
          {"Two Player", "Two player mode", true},
          {"Start Server", "Start Server (Server Mode)", true},
          {"Connect to Server", "Connect to Server (Client Mode)", true},
          {"Network Settings", "Change Network Configuration", false}}},
        {"&Aids",
         {{"Preview Piece", "Piece Preview", true},
          {"Line Up", "Lineup Aid", true},
          {"Ghost Mode", "Ghost Mode ON/OFF", true}}},
        {"&Options",
         {{"Animation", "Animations ON/OFF", true},
          {"Sound", "Sound ON/OFF", true},
          {"Highlight", "Highlight Mode ON/OFF", true},
          {"Speed...", "Game Speed", true},
          {"Level...", "Game Level", true},
          {"Penalty...", "Penalty Mode ON/OFF", true},
          {"Keyboard...", "Modify key configuration", false},
          {"High Scores", "View High Scores", false}}},
        {"&Help",
         {{"Help...", "velmor Duofall32 help", false},
          {"&About velmor Duofall32...",
           "Display program information, version number and copyright", false},
          {"WWW Velmor Software", "Visit Velmor Software on the World Wide Web.", false}}},
    };
    const QList<QAction*> bar = frame.menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
    for (size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(bar[m]->text(), menus[m].first);
        // Separators are dropped first, so that index i means the same item in both lists.
        std::vector<QAction*> items;
        for (QAction* action : bar[m]->menu()->actions()) {
            if (!action->isSeparator()) {
                items.push_back(action);
            }
        }
        ASSERT_EQ(items.size(), menus[m].second.size()) << m;
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemCase& item = menus[m].second[i];
            EXPECT_EQ(items[i]->text(), QString::fromLatin1(item.text));
            EXPECT_EQ(items[i]->statusTip(), QString::fromLatin1(item.prompt)) << item.text;
            EXPECT_EQ(items[i]->isCheckable(), item.checkable) << item.text;
        }
    }
}

TEST_F(FrameTest, TheToolBarListsItsButtonsWithSeparatorsAndIcons) {
    // Zeros mark the separators, as in the menu table.
    const std::vector<int> expected = {kCmdStart,
                                       kCmdPause,
                                       0,
                                       kCmdPreview,
                                       kCmdLineUp,
                                       kCmdGhost,
                                       0,
                                       kCmdAnimation,
                                       kCmdPenalty,
                                       kCmdSpeed,
                                       kCmdLevel,
                                       kCmdHighlight,
                                       kCmdSound,
                                       0,
                                       kCmdTwoPlayer,
                                       0,
                                       kCmdStartServer,
                                       kCmdConnectServer,
                                       kCmdNetworkSettings,
                                       0,
                                       kCmdHighScores,
                                       0,
                                       kCmdLoadBackdrop,
                                       kCmdLoadGameBackdrop,
                                       kCmdKeyboard,
                                       0,
                                       kCmdHelp};
    const QList<QAction*> buttons = frame.ToolBar()->actions();
    ASSERT_EQ(buttons.size(), static_cast<qsizetype>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == 0) {
            EXPECT_TRUE(buttons[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(buttons[i], frame.Action(expected[i])) << i;
        EXPECT_FALSE(buttons[i]->toolTip().isEmpty());
        // value(0) gives an invalid size when an icon has no picture, so a missing icon fails the
        // comparison below instead of reading past an empty list.
        const QSize icon = buttons[i]->icon().availableSizes().value(0);
        EXPECT_EQ(icon, QSize(16, 15)) << expected[i];
    }
}

TEST_F(FrameTest, TheStatusBarSaysReadyAndTheToolbarItemTogglesIt) {
    const QList<QLabel*> labels = frame.statusBar()->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(frame.Action(kCmdViewToolbar)->isChecked());
    frame.Action(kCmdViewToolbar)->trigger();
    // A child counts as visible only while its window is shown, which the fixture has seen to; the
    // result therefore depends on the tool bar alone.
    EXPECT_FALSE(frame.ToolBar()->isVisible());
    EXPECT_FALSE(frame.Action(kCmdViewToolbar)->isChecked());
    frame.Action(kCmdViewToolbar)->trigger();
    EXPECT_TRUE(frame.ToolBar()->isVisible());
}

TEST_F(FrameTest, CheckMarksAndGreyingFollowTheGame) {
    frame.Action(kCmdPause)->trigger();
    EXPECT_EQ(GetGame().settings.paused, 1);
    EXPECT_TRUE(frame.Action(kCmdPause)->isChecked());
    EXPECT_TRUE(frame.Action(kCmdSpeed)->isChecked());  // speedup is on by default
    EXPECT_FALSE(frame.Action(kCmdLevel)->isChecked());
    // The connection flag is set directly, without a command, so the items must be told to look at
    // the game again.
    GetGame().net_connected = 1;
    frame.UpdateCommandStates();
    EXPECT_FALSE(frame.Action(kCmdTwoPlayer)->isEnabled());
    EXPECT_FALSE(frame.Action(kCmdNetworkSettings)->isEnabled());
    GetGame().net_connected = 0;
    // The way back goes through the view's timer instead of a direct call, which covers the route
    // used during play.
    frame.View()->OnTimer(kViewTimerId);  // every tick brings the items up to date
    EXPECT_TRUE(frame.Action(kCmdTwoPlayer)->isEnabled());
}

// Triggering a checkable QAction flips its tick before the command runs. With speedup on, the tick
// would vanish while the dialog is open unless the command put it back, and that moment can only
// be seen from inside the dialog's own event loop.
TEST_F(FrameTest, ADialogItemKeepsItsTickWhileItsDialogIsOpen) {
    QAction* speed = frame.Action(kCmdSpeed);
    ASSERT_TRUE(speed->isChecked());  // speedup is on by default
    bool opened = false;
    bool tickedWhileOpen = false;
    QTimer poll;
    // An interval of 0 fires whenever the event loop is idle, so the poll finds the dialog soon
    // after it opens.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped first, so that the closing dialog is not handled a second time.
            poll.stop();
            opened = true;
            tickedWhileOpen = speed->isChecked();
            dialog->reject();
        }
    });
    poll.start();
    // Returns only after the poll has rejected the dialog; the flags read below were set during
    // this call.
    speed->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(tickedWhileOpen);
    EXPECT_TRUE(speed->isChecked());
    // Rejecting the dialog must leave the setting itself alone too.
    EXPECT_EQ(GetGame().settings.speedup, 1);
}

// Screen readers and automation work a tool-bar button through its accessible actions: "toggle"
// on a checkable button, and "press", must run the command and tick the button as a click does.
TEST_F(FrameTest, ToolBarButtonsDoTheirCommandThroughTheAccessibleActions) {
    // Builds a function that performs the named accessible action on a button. The name is
    // captured by value because the returned function outlives this call. The ASSERT macros need a
    // function returning void, which the inner lambda is.
    const auto accessible_action = [](const QString& name) {
        return [name](QToolButton* button) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(accessible, nullptr);
            ASSERT_NE(accessible->actionInterface(), nullptr);
            accessible->actionInterface()->doAction(name);
        };
    };
    const std::pair<const char*, std::function<void(QToolButton*)>> ways[] = {
        {"toggle", accessible_action(QAccessibleActionInterface::toggleAction())},
        {"press", accessible_action(QAccessibleActionInterface::pressAction())},
        {"click", [](QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }},
    };
    // Pairs each command with a pointer to the settings field it flips, so one loop body can read
    // the right flag for any of them.
    const struct {
        int command;
        int32_t GameSettings::*flag;
    } cases[] = {
        {kCmdPause, &GameSettings::paused}, {kCmdPreview, &GameSettings::preview},
        {kCmdGhost, &GameSettings::ghost},  {kCmdAnimation, &GameSettings::animation},
        {kCmdSound, &GameSettings::beep},   {kCmdHighlight, &GameSettings::highlight_mode},
    };
    for (const auto& [way, work] : ways) {
        for (const auto& c : cases) {
            // The cast gives null if the action has no widget on the bar or one of another kind.
            auto* button = qobject_cast<QToolButton*>(
                frame.ToolBar()->widgetForAction(frame.Action(c.command)));
            ASSERT_NE(button, nullptr) << c.command;
            // Two rounds cover switching on and off, and leave the setting where it began for the
            // next way: paused goes 0, 1, 0.
            for (int round = 0; round < 2; ++round) {
                const int32_t before = GetGame().settings.*c.flag;
                work(button);
                EXPECT_NE(GetGame().settings.*c.flag, before) << way << " " << c.command;
                // The button, the action and the accessible state are all held against the
                // setting, since one of them could be flipped twice or not at all while the others
                // look right.
                const bool on = GetGame().settings.*c.flag != 0;
                EXPECT_EQ(button->isChecked(), on) << way << " " << c.command;
                EXPECT_EQ(frame.Action(c.command)->isChecked(), on) << way << " " << c.command;
                EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->state().checked, on);
            }
        }
    }
    // A dialog item opens its dialog; after Cancel its tick shows the setting again.
    bool opened = false;
    // Has to be in place before the button is worked: by the time the next check reads opened, the
    // dialog must have come and gone.
    ModalScript<QDialog> closer([&opened](QDialog& dialog) {
        opened = true;
        dialog.reject();
    });
    accessible_action(QAccessibleActionInterface::toggleAction())(
        qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(frame.Action(kCmdSpeed))));
    EXPECT_TRUE(opened);
    EXPECT_EQ(GetGame().settings.speedup, 1);
    EXPECT_TRUE(frame.Action(kCmdSpeed)->isChecked());
}

// Up alone would rotate the piece, so an unchanged piece shows that the key was taken before it
// got to the game.
TEST_F(FrameTest, ShiftUpPausesAndNeverReachesTheGame) {
    const Piece before = GetGame().boards[0].current;
    QTest::keyClick(frame.View(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(GetGame().settings.paused, 1);
    EXPECT_EQ(GetGame().boards[0].current, before);  // Up is the rotate key, yet nothing turned
    EXPECT_TRUE(frame.isMinimized());
    EXPECT_EQ(GetGame().boards[0].dirty, 0);  // the paused picture was drawn before it went
    // The second call brings the window back but does not resume play: paused stays 1.
    frame.OnMinimisePause();
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_EQ(GetGame().settings.paused, 1);
}

TEST_F(FrameTest, AltSpaceMakesThePieceAfterThePreviewAnI) {
    // Set to another kind first, so that the 1 read afterwards can only come from the key.
    GetGame().boards[0].third.kind = 0;
    QTest::keyClick(frame.View(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(GetGame().boards[0].third.kind, 1);
    // Space without Alt drops the piece and would have counted one here.
    EXPECT_EQ(GetGame().boards[0].pieces, 0);  // not a drop
    GetGame().boards[1].third.kind = 0;
    QTest::keyClick(frame.View(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(GetGame().boards[1].third.kind, 1);
}

TEST_F(FrameTest, CtrlNStartsANewGameAndOtherAcceleratorsAreSwallowed) {
    QTest::keyClick(frame.View(), Qt::Key_Space);
    // Without a landed piece the 0 expected after Ctrl+N would prove nothing.
    ASSERT_EQ(GetGame().boards[0].pieces, 1);
    QTest::keyClick(frame.View(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(GetGame().boards[0].pieces, 0);
    QTest::keyClick(frame.View(), Qt::Key_P, Qt::ControlModifier);  // Print, not the pause key
    EXPECT_EQ(GetGame().settings.paused, 0);
}

// The accelerators work whenever the frame gets the key, also while the window system has not
// made it the active window (without a window manager X gives the keys to the window under the
// pointer, and Qt's shortcuts fire only for the active one). Each works once and never reaches
// the game: Ctrl+P is no pause key, and Shift+Up turns no piece.
TEST_F(FrameTest, AcceleratorsWorkWhetherOrNotTheWindowIsActive) {
    // The active pass goes first, while the fixture's activation still holds; the second pass
    // takes it away with another window.
    for (const bool active : {true, false}) {
        // Lives for one pass only, so the other window is gone again before the frame is torn
        // down.
        std::unique_ptr<QWidget> other;
        if (!active) {
            other = std::make_unique<QWidget>();
            other->show();
            other->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
            // Confirms the premise of the second pass; with the frame still active it would merely
            // repeat the first.
            ASSERT_FALSE(frame.isActiveWindow());
        }
        QWidget* view = frame.View();
        QTest::keyClick(view, Qt::Key_Space);
        ASSERT_GT(GetGame().boards[0].pieces, 0) << active;
        QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(GetGame().boards[0].pieces, 0) << active;

        // Reset in both passes, because the first one leaves both kinds at 1 and the second would
        // then pass without the keys doing anything.
        GetGame().boards[0].third.kind = 0;
        GetGame().boards[1].third.kind = 0;
        QTest::keyClick(view, Qt::Key_Space, Qt::AltModifier);
        QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(GetGame().boards[0].third.kind, 1) << active;
        EXPECT_EQ(GetGame().boards[1].third.kind, 1) << active;
        EXPECT_EQ(GetGame().boards[0].pieces, 0) << active;  // not a drop

        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(GetGame().settings.paused, 0) << active;

        const Piece before = GetGame().boards[0].current;
        QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(GetGame().settings.paused, 1) << active;
        EXPECT_TRUE(frame.isMinimized()) << active;  // once: a second time would restore it
        EXPECT_EQ(GetGame().boards[0].current, before) << active;
        // Restores the window and clears the pause, so that the drop at the start of the next pass
        // lands a piece.
        frame.OnMinimisePause();
        GetGame().settings.paused = 0;
    }
}

TEST_F(FrameTest, WebsiteCommandOpensTheMakersPage) {
    frame.Action(kCmdWebsite)->trigger();
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_EQ(shell.addresses[0], QString::fromLatin1(kMakerWebAddress));
}

TEST(CommandLine, OnlyEmbeddingOrAutomationEndsTheStart) {
    // The word must match whole and carry a slash or a dash: /EmbeddingX and a bare Embedding do
    // not count.
    const std::pair<QStringList, bool> cases[] = {
        {{"stakka"}, false},
        {{"stakka", "/Embedding"}, true},
        {{"stakka", "-automation"}, true},
        {{"stakka", "game.stk"}, false},
        {{"stakka", "Embedding"}, false},
        {{"/Embedding"}, false},  // the program's own name is no option
        {{"stakka", "/EmbeddingX"}, false},
    };
    for (const auto& [arguments, embedded] : cases) {
        // The joined arguments name the failing case in the message.
        EXPECT_EQ(AsksForEmbeddedStart(arguments), embedded) << arguments.join(' ').toStdString();
    }
}

class AboutBoxTest : public ::testing::Test {
protected:
    // As in FrameTest, the comma operator runs TestApp() before the box is built. The folder ends
    // in a slash, and the page paths expected below begin with it.
    AboutBoxTest() : about((TestApp(), QStringLiteral("/games/stakka/")), shell) {}
    QPushButton* Button(int id) {
        // Buttons are found by object name, so id 1044 looks for button_1044; the result is null
        // if there is none.
        return about.findChild<QPushButton*>(QStringLiteral("button_%1").arg(id));
    }

    RecordingShell shell;
    AboutBox about;
};

TEST_F(AboutBoxTest, HelpButtonsOpenTheirPagesAndKeepTheBoxOpen) {
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About velmor Duofall32 v2.51"));
    about.show();
    const std::pair<int, const char*> pages[] = {{1044, "/games/stakka/help/help.html"},
                                                 {1045, "/games/stakka/help/licence.html"},
                                                 {1046, "/games/stakka/help/quillmark.html"}};
    for (const auto& [id, page] : pages) {
        ASSERT_NE(Button(id), nullptr) << id;
        Button(id)->click();
        // On Windows the slashes become backslashes; on other systems the path is unchanged.
        EXPECT_EQ(shell.files.back(), QDir::toNativeSeparators(QString::fromLatin1(page)));
    }
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutBoxTest, IsTwoHundredThirtyFourDialogUnitsWideWithNoTextCut) {
    about.show();
    // A horizontal dialog unit is a quarter of the average character width. With a width of 7 this
    // gives 234 * 7 / 4 = 409; dividing before multiplying would lose the remainder and give 406.
    EXPECT_EQ(about.width(), 234 * QFontMetrics(about.font()).averageCharWidth() / 4);
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        if (label->wordWrap()) {
            // A wrapped label needs more height the narrower it is, so its height is held against
            // what its actual width calls for.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString();
        }
    }
}

TEST_F(AboutBoxTest, OkOpensTheWebPageOnlyWhenThePromotionIsDeclined) {
    // The runner stands in for the promotion dialog and answers at once, so no modal loop starts
    // and both answers can be tried in one test.
    about.SetPromotionRunner([](QWidget*) { return static_cast<int>(QDialog::Accepted); });
    about.show();
    Button(1)->click();
    EXPECT_TRUE(shell.addresses.empty());
    EXPECT_FALSE(about.isVisible());
    about.SetPromotionRunner([](QWidget*) { return static_cast<int>(QDialog::Rejected); });
    // The first OK closed the box, so it is shown again for the second answer.
    about.show();
    Button(1)->click();
    // Exactly one address: the accepted round added none and the declined round added one.
    EXPECT_EQ(shell.addresses.size(), 1u);
}

TEST_F(AboutBoxTest, EscapeInTheRealPromotionDialogOpensTheWebPage) {
    about.show();
    // Queued before the click because the click does not return while the promotion is open; the
    // timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        QWidget* promotion = QApplication::activeModalWidget();
        ASSERT_NE(promotion, nullptr);
        EXPECT_TRUE(promotion->windowTitle().endsWith(QStringLiteral("...")));
        // Escape rejects a QDialog, so this takes the declined path with the real dialog instead
        // of a substitute runner.
        QTest::keyClick(promotion, Qt::Key_Escape);
    });
    Button(1)->click();
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_EQ(shell.addresses[0], QString::fromLatin1(kMakerWebAddress));
}

}  // namespace

STAKKA_QT_TEST_MAIN()
