/*
 * Drives the program's dialogs the way a player would and checks what they leave in the game, the
 * high score table and the messages to the peer. The first tests cover the text-to-settings
 * functions without widgets, and the rest open real dialogs. A modal dialog blocks its caller, so
 * a ModalScript is set up before the call that opens it, and its function edits, checks and closes
 * the dialog from inside. Every such script has to close its dialog, or the call would not return,
 * and ran() then tells whether the dialog appeared at all.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doubles/direct_link.h"
#include "doubles/recording_link.h"
#include "engine/game.h"
#include "modal_script.h"
#include "qt_test_app.h"
#include "records/dialogs/backdrop_chooser.h"
#include "records/dialogs/dialog_ids.h"
#include "records/dialogs/game_over_dialogs.h"
#include "records/dialogs/high_score_dialogs.h"
#include "records/dialogs/key_names.h"
#include "records/dialogs/keyboard_dialog.h"
#include "records/dialogs/option_dialogs.h"
#include "records/dialogs/option_exchange.h"

namespace {

// Finds a control by the object name made from its id. W must be the widget's own class or a base
// of it, otherwise the control counts as missing and is reported with its id.
template <class W>
W* Control(QWidget& dialog, int id) {
    W* widget = dialog.findChild<W*>(ControlName(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// In an editable combo box this replaces the text without choosing from the list, so values that
// are not listed can be entered too.
void SetCombo(QWidget& dialog, int id, const char* text) {
    Control<QComboBox>(dialog, id)->setCurrentText(QString::fromLatin1(text));
}

QString ComboOf(QWidget& dialog, int id) {
    return Control<QComboBox>(dialog, id)->currentText();
}

// The same id scheme names labels and edit fields. The label is looked up directly and not through
// Control, because finding none is no failure here.
QString TextOf(QWidget& dialog, int id) {
    if (auto* label = dialog.findChild<QLabel*>(ControlName(id))) {
        return label->text();
    }
    return Control<QLineEdit>(dialog, id)->text();
}

// The object name carries the resource id, so a dialog opened under the wrong id is noticed even
// when its caption is right.
void ExpectCaption(const QWidget& dialog, int resource_id, const char* caption) {
    EXPECT_EQ(dialog.windowTitle(), caption);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dialog_%1").arg(resource_id));
}

void Click(QWidget& dialog, int id) {
    Control<QPushButton>(dialog, id)->click();
}

// A game that is connected to a peer whose sends are recorded.
struct ConnectedGame {
    // The link is put in the server's slot and the role set to match, so that changes of the
    // settings reach the recorder.
    ConnectedGame() {
        game.SetLink(kServerSendLink, &link);
        game.SetNetworkState(1, kRoleServer);
    }
    // Members are destroyed in reverse order, so the link goes before the game. Taking it out
    // first keeps the game from holding a pointer to a dead link.
    ~ConnectedGame() { game.SetLink(kServerSendLink, nullptr); }
    Game game;
    RecordingLink link;
};

// ---- Data exchange without widgets ----

TEST(ComboNumbers, LeadingNumberReadsLikeScanningADecimal) {
    // The number may be followed by anything, as in "12ab", but only spaces and one sign directly
    // before the digits may precede it, so "ms 500" and "- 5" give no value.
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"1000  ", 1000},   {"  300", 300},        {"-5", -5},
        {"+7", 7},          {"12ab", 12},          {"abc", std::nullopt},
        {"", std::nullopt}, {"- 5", std::nullopt}, {"ms 500", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
    }
    // A number too long for 32 bits stays out of every range instead of wrapping.
    EXPECT_GT(*LeadingNumber("99999999999999999999999"), int64_t{2147483647});
    // Cut to 32 bits, -4294967297 would become -1 and look like an ordinary small number.
    EXPECT_LT(*LeadingNumber("-4294967297"), int64_t{-2147483647});
    // List entries end in two spaces, which LeadingNumber skips when such a text is read back.
    EXPECT_EQ(ComboText(1000), "1000  ");
}

// Unlike the combo boxes, these fields take no trailing text: "20x" is refused, and only spaces
// around the number are allowed. 2147483648 is one more than a 32-bit value can hold and must be
// called out of range, not "not a number". A refused field has the value 0.
TEST(IntegerFields, WholeTextMustBeANumberInRange) {
    struct Case {
        const char* text;
        IntegerCheck check;
        int32_t value;
    };
    const Case cases[] = {
        {" 20 ", IntegerCheck::kValid, 20},    {"2147483647", IntegerCheck::kValid, 2147483647},
        {"20x", IntegerCheck::kNotANumber, 0}, {"", IntegerCheck::kNotANumber, 0},
        {"x", IntegerCheck::kNotANumber, 0},   {"0", IntegerCheck::kOutOfRange, 0},
        {"-3", IntegerCheck::kOutOfRange, 0},  {"2147483648", IntegerCheck::kOutOfRange, 0},
    };
    for (const Case& c : cases) {
        const IntegerField field = ParseIntegerField(c.text, 1, 2147483647);
        EXPECT_EQ(field.check, c.check) << c.text;
        EXPECT_EQ(field.value, c.value) << c.text;
    }
}

// A speed is the milliseconds divided by 50, less one, rounded down: 1000 gives 19, 975 gives 18
// and 125 gives 1. Texts without a number and values such as 50 or 1050 leave the old speed alone.
// The initial speed may not be below the final one: 300 and 500 give 5 and 9, and the 5 is raised
// to 9.
TEST(SpeedExchange, MillisecondsBecomeSpeedsWhenInRange) {
    struct Case {
        const char* initial;
        const char* final_speed;
        int32_t expect_initial;
        int32_t expect_final;
    };
    // Settings before: initial 15, final 3.
    const Case cases[] = {
        {"1000  ", "100  ", 19, 1}, {"975", "125", 18, 1}, {"50", "1050", 15, 3},
        {"abc", "", 15, 3},         {"300", "500", 9, 9},  {"-200", "150", 15, 2},
    };
    for (const Case& c : cases) {
        GameSettings settings;
        settings.speed_initial = 15;
        settings.speed_final = 3;
        // The last two values are the pieces per step and the speed-up switch, which are taken
        // even when both speeds are refused.
        ApplySpeedFields({c.initial, c.final_speed, 7, false}, settings);
        EXPECT_EQ(settings.speed_initial, c.expect_initial) << c.initial << " " << c.final_speed;
        EXPECT_EQ(settings.speed_final, c.expect_final) << c.initial << " " << c.final_speed;
        EXPECT_EQ(settings.speed_pieces, 7);
        EXPECT_EQ(settings.speedup, 0);
    }
}

// The way back is (speed + 1) * 50, so the default speeds 19 and 1 show as 1000 and 100, in the
// padded form of the list entries.
TEST(SpeedExchange, FieldsShowSpeedsAsMilliseconds) {
    GameSettings settings;
    settings.speed_pieces = 33;
    const SpeedFields fields = SpeedFieldsOf(settings);
    EXPECT_EQ(fields.initial, "1000  ");
    EXPECT_EQ(fields.final_speed, "100  ");
    EXPECT_EQ(fields.pieces, 33);
    EXPECT_TRUE(fields.speedup);
}

// The limits are 0 to 19 for the start level, 5 to 100 for the rows and 1 to 9 for the free
// blocks. Each value is judged alone, so the "x" in the last case does not stop the 50 and the 7
// beside it.
TEST(LevelExchange, EachComboIsTakenOnlyInsideItsRange) {
    struct Case {
        const char* start;
        const char* rows;
        const char* free_blocks;
        int32_t expect_start, expect_rows, expect_free;
    };
    // Settings before: start 4, rows 10, free 5.
    const Case cases[] = {
        {"0", "5", "1", 0, 5, 1},        {"19  ", "100  ", "9  ", 19, 100, 9},
        {"20", "3", "0", 4, 10, 5},      {"-1", "105", "10", 4, 10, 5},
        {"x", "50 rows", "7", 4, 50, 7},
    };
    for (const Case& c : cases) {
        GameSettings settings;
        // Only the start level needs setting, as 10 rows and 5 free blocks are the defaults.
        settings.level_start = 4;
        ApplyLevelFields({c.start, c.rows, c.free_blocks, true, true}, settings);
        EXPECT_EQ(settings.level_start, c.expect_start) << c.start;
        EXPECT_EQ(settings.level_rows, c.expect_rows) << c.rows;
        EXPECT_EQ(settings.level_free, c.expect_free) << c.free_blocks;
        // The check boxes count whatever the numbers were.
        EXPECT_EQ(settings.level_mode, 1);
        EXPECT_EQ(settings.level_reset, 1);
    }
}

// Outside 1 to 9 the default of 2 stays, while the switch is still taken and turns the penalties
// off.
TEST(PenaltyExchange, FreeBlocksFromOneToNine) {
    const std::pair<const char*, int32_t> cases[] = {
        {"1", 1}, {"9  ", 9}, {"0", 2}, {"10", 2}, {"", 2}};
    for (const auto& [text, expected] : cases) {
        GameSettings settings;
        ApplyPenaltyFields({text, false}, settings);
        EXPECT_EQ(settings.penalty_free, expected) << text;
        EXPECT_EQ(settings.penalty, 0);
    }
}

// The low eight bits are the scan code and 256 is the extended flag, which tells keys with the
// same code apart: 72 is the keypad's 8, and 72 + 256 = 328 is the arrow key. Higher bits are
// ignored, so 0x10148 also reads as 328. Codes without a name, -1 among them, give an empty text.
TEST(KeyNames, NamesFollowScanCodeAndExtendedFlag) {
    const std::pair<int32_t, const char*> cases[] = {
        {328, "Up"},           {72, "Num 8"},  {336, "Down"},   {80, "Num 2"},
        {331, "Left"},         {333, "Right"}, {28, "Enter"},   {284, "Num Enter"},
        {57, "Space"},         {17, "W"},      {30, "A"},       {0x1D, "Ctrl"},
        {0x11D, "Right Ctrl"}, {0x58, "F12"},  {0, ""},         {0x59, ""},
        {0x1FF, ""},           {-1, ""},       {0x10148, "Up"},
    };
    for (const auto& [data, name] : cases) {
        EXPECT_EQ(KeyNameOf(data), name) << data;
    }
}

// ---- Option dialogs ----

TEST(GameSpeedDialog, OkStoresTheFieldsAndSendsTheSettings) {
    ConnectedGame connected;
    GameSettings& settings = connected.game.settings;
    // The script first checks that the fields show the default settings, then changes all four and
    // confirms.
    ModalScript<GameSpeedDialog> script([](GameSpeedDialog& dialog) {
        ExpectCaption(dialog, kDialogGameSpeed, "Game Speed");
        EXPECT_EQ(ComboOf(dialog, kSpeedInitialCombo), "1000  ");
        EXPECT_EQ(ComboOf(dialog, kSpeedFinalCombo), "100  ");
        EXPECT_EQ(TextOf(dialog, kSpeedPiecesEdit), "20");
        EXPECT_TRUE(Control<QCheckBox>(dialog, kSpeedUseSpeedups)->isChecked());
        SetCombo(dialog, kSpeedInitialCombo, "300");
        SetCombo(dialog, kSpeedFinalCombo, "500");
        Control<QLineEdit>(dialog, kSpeedPiecesEdit)->setText("12");
        Control<QCheckBox>(dialog, kSpeedUseSpeedups)->setChecked(false);
        Click(dialog, kIdOk);
    });
    EXPECT_TRUE(EditGameSpeed(connected.game, nullptr));
    ASSERT_TRUE(script.ran());
    // 300 ms alone would be speed 5, but the initial speed is raised to the final one, 9.
    EXPECT_EQ(settings.speed_initial, 9);
    EXPECT_EQ(settings.speed_final, 9);
    EXPECT_EQ(settings.speed_pieces, 12);
    EXPECT_EQ(settings.speedup, 0);
    // One OK sends one message, even though four settings changed.
    ASSERT_EQ(connected.link.settings.size(), 1u);
    EXPECT_EQ(connected.link.settings[0].start, 0);
    // The message already carries the adjusted speed, so the settings must be stored before they
    // are sent.
    EXPECT_EQ(connected.link.settings[0].speed_initial, 9);
    EXPECT_EQ(connected.link.settings[0].speed_pieces, 12);
}

TEST(GameSpeedDialog, RefusesAPeriodThatIsNotAPositiveNumber) {
    ConnectedGame connected;
    const GameSettings before = connected.game.settings;
    std::vector<QString> messages;
    ModalScript<GameSpeedDialog> script([&messages](GameSpeedDialog& dialog) {
        // Replaces the way the dialog reports a bad field, so that the texts are collected here
        // and can be compared in order.
        dialog.SetFieldMessage(
            [&messages](QWidget*, const QString& text) { messages.push_back(text); });
        // A valid change beside the bad field. It must not reach the settings either, which the
        // comparison at the end proves.
        SetCombo(dialog, kSpeedInitialCombo, "500");
        auto* pieces = Control<QLineEdit>(dialog, kSpeedPiecesEdit);
        for (const char* text : {"abc", "0", "2147483648"}) {
            pieces->setText(text);
            Click(dialog, kIdOk);
            // A refused OK leaves the dialog open for another try.
            EXPECT_TRUE(dialog.isVisible()) << text;
        }
        // The rejected text is selected, so that the next key typed replaces it.
        EXPECT_TRUE(pieces->hasSelectedText());
        Click(dialog, kIdCancel);
    });
    EXPECT_FALSE(EditGameSpeed(connected.game, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(messages,
              (std::vector<QString>{"Please enter an integer.",
                                    "Please enter an integer between 1 and 2147483647.",
                                    "Please enter an integer between 1 and 2147483647."}));
    EXPECT_EQ(connected.game.settings, before);
    // Neither the three refused attempts nor the cancel may send anything to the peer.
    EXPECT_TRUE(connected.link.sent.empty());
}

// A combo value out of range is dropped without a message, in contrast to the pieces field of the
// speed dialog. OK still succeeds: the 3 leaves the rows at 10, while the start level 7 and both
// switches are stored.
TEST(LevelDialog, OutOfRangeRowsKeepTheirValueWhileTheChecksAreTaken) {
    ConnectedGame connected;
    GameSettings& settings = connected.game.settings;
    settings.level_start = 3;
    ModalScript<LevelDialog> script([](LevelDialog& dialog) {
        ExpectCaption(dialog, kDialogLevel, "Level Configuration");
        EXPECT_EQ(ComboOf(dialog, kLevelStartCombo), "3  ");
        EXPECT_EQ(ComboOf(dialog, kLevelRowsCombo), "10  ");
        EXPECT_EQ(ComboOf(dialog, kLevelFreeCombo), "5  ");
        EXPECT_EQ(Control<QComboBox>(dialog, kLevelRowsCombo)->count(), 20);
        SetCombo(dialog, kLevelRowsCombo, "3");
        SetCombo(dialog, kLevelStartCombo, "7");
        Control<QCheckBox>(dialog, kLevelUseLevels)->setChecked(true);
        Control<QCheckBox>(dialog, kLevelResetCheck)->setChecked(true);
        Click(dialog, kIdOk);
    });
    EXPECT_TRUE(EditLevel(connected.game, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(settings.level_rows, 10);
    EXPECT_EQ(settings.level_start, 7);
    EXPECT_EQ(settings.level_mode, 1);
    EXPECT_EQ(settings.level_reset, 1);
    // The settings are sent even though one field kept its old value.
    ASSERT_EQ(connected.link.settings.size(), 1u);
    EXPECT_EQ(connected.link.settings[0].level_mode, 1);
}

// Two games joined by a DirectLink show the whole way from the OK button to the peer's settings.
// Nothing runs between the dialog's return and the checks, so the peer must have been changed
// within the call itself.
TEST(PenaltyDialog, OkOnOneSideChangesThePeerAtOnce) {
    Game local;
    Game peer;
    DirectLink link(local, peer);
    local.SetLink(kServerSendLink, &link);
    local.SetNetworkState(1, kRoleServer);
    ModalScript<PenaltyDialog> script([](PenaltyDialog& dialog) {
        ExpectCaption(dialog, kDialogPenalty, "Penalty Settings");
        EXPECT_EQ(ComboOf(dialog, kPenaltyFreeCombo), "2  ");
        EXPECT_TRUE(Control<QCheckBox>(dialog, kPenaltyUsePenalties)->isChecked());
        SetCombo(dialog, kPenaltyFreeCombo, "6");
        Control<QCheckBox>(dialog, kPenaltyUsePenalties)->setChecked(false);
        Click(dialog, kIdOk);
    });
    EXPECT_TRUE(EditPenalty(local, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(local.settings.penalty_free, 6);
    EXPECT_EQ(peer.settings.penalty_free, 6);
    EXPECT_EQ(peer.settings.penalty, 0);
    // The link is destroyed before both games, so the game has to let go of it first.
    local.SetLink(kServerSendLink, nullptr);
}

// Cancel, Esc and the close box leave every setting as it was and send nothing.
TEST(OptionDialogs, OnlyOkChangesAnything) {
    // A QDialog can be dismissed in three ways that all mean cancel, and each runs against all
    // four option dialogs.
    const std::function<void(QDialog&)> dismissals[] = {
        [](QDialog& dialog) { Click(dialog, kIdCancel); },
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](QDialog& dialog) { dialog.close(); },
    };
    for (const auto& dismiss : dismissals) {
        ConnectedGame connected;
        const GameSettings before = connected.game.settings;
        // Takes the base class, so one function serves every dialog type. It changes each control
        // it can find, so that a dialog which stored anything on the way out would show up.
        auto edit_then = [&dismiss](QDialog& dialog) {
            for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
                combo->setCurrentText("5");
            }
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                box->toggle();
            }
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
                // An editable combo box has a QLineEdit inside it. Writing to that one would
                // overwrite the combo value set above.
                if (qobject_cast<QComboBox*>(edit->parent()) == nullptr) {
                    edit->setText("77");
                }
            }
            dismiss(dialog);
        };
        {
            // The braces end each script before the next one starts, so only one is waiting at a
            // time.
            ModalScript<GameSpeedDialog> script(edit_then);
            EXPECT_FALSE(EditGameSpeed(connected.game, nullptr));
            EXPECT_TRUE(script.ran());
        }
        {
            ModalScript<LevelDialog> script(edit_then);
            EXPECT_FALSE(EditLevel(connected.game, nullptr));
            EXPECT_TRUE(script.ran());
        }
        {
            ModalScript<PenaltyDialog> script(edit_then);
            EXPECT_FALSE(EditPenalty(connected.game, nullptr));
            EXPECT_TRUE(script.ran());
        }
        // The network settings do not open while connected, and the last script would then not
        // run.
        connected.game.SetNetworkState(0, kRoleServer);
        {
            ModalScript<NetworkSettingsDialog> script(edit_then);
            EXPECT_FALSE(EditNetworkSettings(connected.game, nullptr));
            EXPECT_TRUE(script.ran());
        }
        EXPECT_EQ(connected.game.settings, before);
        // Checked once for all the dialogs, since they share this game and its link.
        EXPECT_TRUE(connected.link.settings.empty());
    }
}

// Typed into an editable combo box, a prefix of a listed value stays what was typed: "100" is
// not taken as the list's "1000", "3" not as "30".
TEST(OptionDialogs, ATypedComboTextIsReadAsTyped) {
    // The function that opens the dialog, the combo box to type into, and a member pointer to the
    // setting it should change, so one loop covers all three dialogs.
    struct Case {
        bool (*edit)(Game&, QWidget*);
        int combo;
        const char* typed;
        int32_t GameSettings::*setting;
        int32_t expected;
    };
    const Case cases[] = {
        {EditGameSpeed, kSpeedFinalCombo, "100", &GameSettings::speed_final, 1},
        {EditGameSpeed, kSpeedInitialCombo, "50", &GameSettings::speed_initial, 19},  // refused
        {EditGameSpeed, kSpeedInitialCombo, "10", &GameSettings::speed_initial, 19},  // refused
        {EditLevel, kLevelRowsCombo, "3", &GameSettings::level_rows, 10},             // refused
        {EditLevel, kLevelRowsCombo, "2", &GameSettings::level_rows, 10},             // refused
        {EditLevel, kLevelStartCombo, "1", &GameSettings::level_start, 1},
        {EditPenalty, kPenaltyFreeCombo, "7", &GameSettings::penalty_free, 7},
    };
    for (const Case& c : cases) {
        // A fresh game for each case, so that a refused value is compared with the default and not
        // with an earlier result.
        Game game;
        // Asking for plain QDialog lets the same script serve whichever dialog the case opens.
        ModalScript<QDialog> script([&c](QDialog& dialog) {
            QLineEdit* edit = Control<QComboBox>(dialog, c.combo)->lineEdit();
            edit->setFocus();
            // With the old text selected, the first key replaces it instead of adding to it.
            edit->selectAll();
            // Real key events are needed here: setCurrentText would bypass the combo box's
            // completion, which is what could turn a typed prefix into a list entry.
            QTest::keyClicks(edit, c.typed);
            EXPECT_EQ(edit->text().toStdString(), c.typed);
            Click(dialog, kIdOk);
        });
        // Also true for the refused values: they are skipped without a message and OK still closes
        // the dialog.
        EXPECT_TRUE(c.edit(game, nullptr)) << c.typed;
        EXPECT_TRUE(script.ran());
        // If "100" were completed to "1000", the final speed would come out as 19 and not as 1.
        EXPECT_EQ(game.settings.*c.setting, c.expected) << c.combo << " typed " << c.typed;
    }
}

TEST(NetworkSettingsDialog, StoresAddressAndPortsAsEntered) {
    Game game;
    ModalScript<NetworkSettingsDialog> script([](NetworkSettingsDialog& dialog) {
        ExpectCaption(dialog, kDialogNetworkSettings, "TCP/IP Configuation");
        EXPECT_EQ(TextOf(dialog, kNetServerPortEdit), "5150");
        EXPECT_EQ(TextOf(dialog, kNetClientPortEdit), "5150");
        EXPECT_EQ(TextOf(dialog, kNetAddressEdit), "127.0.0.1");
        // The spaces around the number must be dropped before it is stored.
        Control<QLineEdit>(dialog, kNetServerPortEdit)->setText(" 6000 ");
        // Port 0 is the lower end of the allowed range and is stored like any other.
        Control<QLineEdit>(dialog, kNetClientPortEdit)->setText("0");
        // A host name is accepted as well as a numeric address and kept as text.
        Control<QLineEdit>(dialog, kNetAddressEdit)->setText("game-host.example");
        Click(dialog, kIdOk);
    });
    EXPECT_TRUE(EditNetworkSettings(game, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(game.settings.server_port, 6000);
    EXPECT_EQ(game.settings.client_port, 0);
    EXPECT_EQ(game.settings.client_address, "game-host.example");
}

TEST(NetworkSettingsDialog, RefusesPortsThatAreNotTcpPorts) {
    Game game;
    std::vector<QString> messages;
    ModalScript<NetworkSettingsDialog> script([&messages](NetworkSettingsDialog& dialog) {
        dialog.SetFieldMessage(
            [&messages](QWidget*, const QString& text) { messages.push_back(text); });
        // Valid by itself, but it has to be dropped along with the rest when the dialog is
        // cancelled.
        Control<QLineEdit>(dialog, kNetAddressEdit)->setText("10.0.0.2");
        // The two bad numbers lie on either side of 0 to 65535. Both are proper integers, so the
        // message must name the range.
        Control<QLineEdit>(dialog, kNetServerPortEdit)->setText("70000");
        Click(dialog, kIdOk);
        Control<QLineEdit>(dialog, kNetServerPortEdit)->setText("-1");
        Click(dialog, kIdOk);
        // With the server port corrected, the check goes on to the client port, whose text is not
        // a number and brings the other message.
        Control<QLineEdit>(dialog, kNetServerPortEdit)->setText("5151");
        Control<QLineEdit>(dialog, kNetClientPortEdit)->setText("port");
        Click(dialog, kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, kIdCancel);
    });
    EXPECT_FALSE(EditNetworkSettings(game, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(messages, (std::vector<QString>{"Please enter an integer between 0 and 65535.",
                                              "Please enter an integer between 0 and 65535.",
                                              "Please enter an integer."}));
    // Includes the server port 5151, which passed its own check but was never confirmed as a
    // whole.
    EXPECT_EQ(game.settings, GameSettings{});
}

TEST(NetworkSettingsDialog, DoesNotOpenWhileConnected) {
    ConnectedGame connected;
    // The script is only there for the case that the dialog does open: it then closes it, so the
    // test fails instead of hanging.
    ModalScript<NetworkSettingsDialog> script(
        [](NetworkSettingsDialog& dialog) { Click(dialog, kIdCancel); });
    EXPECT_FALSE(EditNetworkSettings(connected.game, nullptr));
    EXPECT_FALSE(script.ran());
}

// ---- Keyboard Configuration ----

KeyCaptureEdit* FieldOf(KeyboardDialog& dialog, int set, KeyAction action) {
    // Looks a capture field up by key set and action, and reports a missing one where it is asked
    // for.
    KeyCaptureEdit* field = dialog.Field(set, action);
    EXPECT_NE(field, nullptr);
    return field;
}

// The fifteen ids run through three key sets of five fields each. The single-player set has 1000
// to 1004, player 1 has 1005 to 1009 and player 2 has 1010 to 1014. That puts the unbound key at
// 1008 and the nameless one at 1010, and both show an empty text.
TEST(KeyboardDialog, ShowsTheNamesOfTheBoundKeys) {
    KeyTable keys;
    keys.sets[kKeySetPlayer1][kActionDown] = {0, 0};       // unbound
    keys.sets[kKeySetPlayer2][kActionLeft] = {200, 0x55};  // a key without a name
    KeyboardDialog dialog(keys);
    ExpectCaption(dialog, kDialogKeyboard, "Keyboard Configuration");
    const struct {
        int id;
        const char* name;
    } expected[] = {
        {1000, "Left"}, {1001, "Right"}, {1002, "Up"}, {1003, "Down"}, {1004, "Space"},
        {1005, "A"},    {1006, "D"},     {1007, "W"},  {1008, ""},     {1009, "Space"},
        {1010, ""},     {1011, "Right"}, {1012, "Up"}, {1013, "Down"}, {1014, "Enter"},
    };
    for (const auto& row : expected) {
        EXPECT_EQ(TextOf(dialog, row.id), row.name) << row.id;
    }
    // Unnamed keys keep their values through the dialog.
    EXPECT_EQ(dialog.Keys().sets, keys.sets);
}

TEST(KeyboardDialog, CapturesPressedKeysAsCodeAndData) {
    // With parentheses in place of the braces, this line would declare a function.
    KeyboardDialog dialog{KeyTable{}};
    dialog.show();
    dialog.activateWindow();
    // Qt gives keyboard focus to a widget only in the active window, so setFocus and CurrentField
    // mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    KeyCaptureEdit* field = FieldOf(dialog, kKeySetPlayer1, kActionRotate);
    field->setFocus();
    ASSERT_EQ(dialog.CurrentField(), field);
    // A binding is a key code with the scan code data, extended flag included. With an X keycode
    // the data follows from it: 25 for W gives 17, and 104 for the keypad's Enter gives 28 + 256 =
    // 284. Without one, the Qt key and the keypad modifier have to lead to the same result, which
    // is why several keys appear twice.
    struct Case {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        unsigned native_scan_code;  // the X keycode, 0 when the platform gives none
        KeyBinding expected;
        const char* name;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 111, {38, 328}, "Up"},
        {Qt::Key_Up, Qt::NoModifier, 0, {38, 328}, "Up"},
        {Qt::Key_Up, Qt::KeypadModifier, 0, {38, 72}, "Num 8"},  // keypad with Num Lock off
        {Qt::Key_Space, Qt::NoModifier, 65, {32, 57}, "Space"},
        {Qt::Key_W, Qt::NoModifier, 25, {87, 17}, "W"},
        {Qt::Key_Shift, Qt::ShiftModifier, 0, {16, 42}, "Shift"},
        // Keys that share a code with another are told apart by the extended flag.
        {Qt::Key_Return, Qt::NoModifier, 36, {13, 28}, "Enter"},
        {Qt::Key_Return, Qt::NoModifier, 0, {13, 28}, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, 104, {13, 284}, "Num Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, {13, 284}, "Num Enter"},
        {Qt::Key_Left, Qt::NoModifier, 113, {37, 331}, "Left"},
        {Qt::Key_Left, Qt::KeypadModifier, 83, {37, 75}, "Num 4"},
        {Qt::Key_Home, Qt::NoModifier, 110, {36, 327}, "Home"},
        {Qt::Key_Insert, Qt::NoModifier, 118, {45, 338}, "Insert"},
        {Qt::Key_Insert, Qt::KeypadModifier, 90, {45, 82}, "Num 0"},
        {Qt::Key_Slash, Qt::KeypadModifier, 106, {111, 309}, "Num /"},
        {Qt::Key_Control, Qt::ControlModifier, 105, {17, 285}, "Right Ctrl"},
        {Qt::Key_Control, Qt::ControlModifier, 37, {17, 29}, "Ctrl"},
    };
    for (const Case& c : cases) {
        // Built by hand because QTest::keyClick offers no way to pass a native scan code.
        QKeyEvent press(QEvent::KeyPress, c.qt_key, c.modifiers, c.native_scan_code, 0, 0);
        // Delivered at once and straight to the field, and each case overwrites the binding the
        // one before left there.
        QApplication::sendEvent(field, &press);
        EXPECT_EQ(field->Key(), c.expected) << c.name << " " << c.native_scan_code;
        EXPECT_EQ(field->text().toStdString(), c.name) << c.native_scan_code;
        // Matters most for the Enter rows, which in an ordinary dialog would press the default
        // button.
        EXPECT_TRUE(dialog.isVisible()) << c.name;
    }
    // A typed character leaves only the key's name behind.
    QTest::keyClick(field, Qt::Key_A);
    // The field is a line edit, which by itself would have added an "a" to the text.
    EXPECT_EQ(field->text(), "A");
    EXPECT_EQ(field->Key(), (KeyBinding{65, 30}));
    // Keys reflects the fields as they are now, with no OK needed.
    EXPECT_EQ(dialog.Keys().sets[kKeySetPlayer1][kActionRotate], (KeyBinding{65, 30}));
}

// Enter is a key one can bind, so it may confirm the dialog only when the OK button itself has the
// focus.
TEST(KeyboardDialog, EnterGoesIntoTheLastFocusedFieldAndKeepsTheDialogOpen) {
    Game game;
    ModalScript<KeyboardDialog> script([](KeyboardDialog& dialog) {
        KeyCaptureEdit* drop = FieldOf(dialog, kKeySetSingle, kActionDrop);
        drop->setFocus();
        QTest::keyClick(drop, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // The main Enter key has code 13 and data 28. The keypad's Enter below has the same code
        // and differs only by the extended flag, 28 + 256 = 284.
        EXPECT_EQ(drop->Key(), (KeyBinding{13, 28}));
        EXPECT_EQ(drop->text(), "Enter");
        // The keypad's Enter too is taken by the dialog, which keeps its extended flag.
        KeyCaptureEdit* left = FieldOf(dialog, kKeySetPlayer2, kActionLeft);
        left->setFocus();
        QTest::keyClick(left, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(dialog.isVisible());
        // Capturing Enter must not move the focus on either.
        EXPECT_EQ(dialog.CurrentField(), left);
        EXPECT_EQ(left->Key(), (KeyBinding{13, 284}));
        // Enter on the focused OK button presses it.
        auto* ok = Control<QPushButton>(dialog, kKeysOkButton);
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        // Here the same key closes the dialog, because a button has the focus and not a capture
        // field.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(EditKeyboard(game, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(game.keys.sets[kKeySetSingle][kActionDrop], (KeyBinding{13, 28}));
    EXPECT_EQ(game.keys.sets[kKeySetPlayer2][kActionLeft], (KeyBinding{13, 284}));
    // The spare set was not edited and must come through the dialog with its default keys.
    EXPECT_EQ(game.keys.sets[kKeySetSpare], KeyTable{}.sets[kKeySetSpare]);
}

// Tab and Esc keep their usual meaning in the dialog and cannot be bound. The Z captured first is
// a real change, so the final comparison proves that Esc throws away edits already made.
TEST(KeyboardDialog, TabMovesOnAndEscCancelsWithoutCapturing) {
    Game game;
    const KeyTable before = game.keys;
    ModalScript<KeyboardDialog> script([](KeyboardDialog& dialog) {
        KeyCaptureEdit* left = FieldOf(dialog, kKeySetSingle, kActionLeft);
        left->setFocus();
        QTest::keyClick(left, Qt::Key_Z);
        QTest::keyClick(left, Qt::Key_Tab);
        // Still Z after Tab was pressed in the same field, so Tab went to the focus handling.
        EXPECT_EQ(left->Key(), (KeyBinding{'Z', 0x2C}));
        EXPECT_EQ(dialog.CurrentField(), FieldOf(dialog, kKeySetSingle, kActionRight));
        // Sent to the field that now has the focus, the place where a capture would happen if Esc
        // were not left out.
        QTest::keyClick(dialog.CurrentField(), Qt::Key_Escape);
    });
    EXPECT_FALSE(EditKeyboard(game, nullptr));
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(game.keys.sets, before.sets);
}

// ---- High scores ----

// Ports whose name prompt is the real dialog.
class DialogPorts : public GamePorts {
public:
    bool PromptHighScoreName(int player, int rank, int score, int rows, int pieces,
                             std::string& name) override {
        return AskHighScoreName(nullptr, player, rank, score, rows, pieces, name);
    }
};

// Lets the dialog take keys at once instead of after its guard time.
void PassKeyGuard(NewHighScoreDialog& dialog) {
    // Shared, because the dialog keeps the clock function after this helper has returned.
    auto now = std::make_shared<std::chrono::milliseconds>(0);
    dialog.SetClock([now] { return *now; });
    *now += NewHighScoreDialog::kKeyGuard;
}

TEST(NewHighScoreDialog, ShowsTheResultAndFeedsTheTypedNameIntoTheTable) {
    DialogPorts ports;
    Game game(nullptr, &ports);
    // One better score in the table makes the 150 points rank second, stored at index 1.
    game.high_scores.entries[0] = {500, 9, 40, "Best"};
    ModalScript<NewHighScoreDialog> script([](NewHighScoreDialog& dialog) {
        ExpectCaption(dialog, kDialogNewHighScore, "New High Score!");
        const std::pair<int, const char*> shown[] = {{kNewScorePlayer, "2"},  {kNewScoreRank, "2"},
                                                     {kNewScoreScore, "150"}, {kNewScoreRows, "3"},
                                                     {kNewScorePieces, "21"}, {kNewScoreName, ""}};
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(TextOf(dialog, id), text) << id;
        }
        PassKeyGuard(dialog);
        auto* name = Control<QLineEdit>(dialog, kNewScoreName);
        // The tags must arrive in the table as typed, without being taken for markup.
        QTest::keyClicks(name, "<b>Zo");
        // The accented letter checks that the name passes between Qt's text and the table's UTF-8
        // string unharmed.
        name->insert(QString::fromUtf8("ë</b>"));
        // Sent to the dialog and not the field: its default button confirms.
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // The result says that an entry was offered, it is not the rank, which is 2 here.
    EXPECT_EQ(game.NewHighScore(2, 150, 3, 21), 1);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(game.high_scores.entries[0].name, "Best");
    EXPECT_EQ(game.high_scores.entries[1], (HighScoreEntry{150, 3, 21, "<b>Zoë</b>"}));
    EXPECT_EQ(game.high_scores.entries[2].name, kBlankName);
}

// Keys still held or mashed from the game when the dialog opens neither type a name nor
// confirm or cancel it; after half a second the dialog takes keys as before.
TEST(NewHighScoreDialog, IgnoresTheKeysOfItsFirstHalfSecondAndTheRepeatsOfKeysHeldThen) {
    // The test moves this clock by hand. It starts away from zero, so the guard must be measured
    // from the opening and not from the clock's own start.
    std::chrono::milliseconds now{5000};
    NewHighScoreDialog dialog(2, 1, 500, 3, 20);
    dialog.SetClock([&now] { return now; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = Control<QLineEdit>(dialog, kNewScoreName);
    ASSERT_TRUE(name->hasFocus());
    // Covers each way a stray key could do harm: typing text, moving the cursor, confirming with
    // either Enter, cancelling, and pressing a button by its mnemonic.
    const auto mash = [&dialog, name] {
        QTest::keyClicks(name, " wasd");
        QTest::keyClick(name, Qt::Key_Left);
        QTest::keyClick(name, Qt::Key_Return);  // player 2's drop key, and the default button
        QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(name, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);  // the OK button's mnemonic
    };
    mash();
    // One millisecond before the end of the guard time the keys are still refused.
    now += NewHighScoreDialog::kKeyGuard - std::chrono::milliseconds(1);
    EXPECT_FALSE(dialog.AcceptsKeys());
    mash();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(name->text(), "");

    now += std::chrono::milliseconds(1);
    // The guard ends exactly at kKeyGuard, so the limit itself already counts as open.
    ASSERT_TRUE(dialog.AcceptsKeys());
    // The space bar, held since the game, goes on repeating.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    // The repeat flag is set and the first press came during the guard time, so the repeats are
    // dropped even now that new keys are accepted.
    QApplication::sendEvent(name, &held);
    EXPECT_EQ(name->text(), "");
    QTest::keyClicks(name, "Zo");
    // Pressed and not clicked, so that E is still down when its repeat arrives. Its first press
    // was accepted, so the repeat types a second "e".
    QTest::keyPress(name, Qt::Key_E);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e", true);
    QApplication::sendEvent(name, &repeat);  // a key of its own repeats as it should
    QTest::keyRelease(name, Qt::Key_E);
    // Accepting other keys in between must not let the old space through.
    QApplication::sendEvent(name, &held);
    EXPECT_EQ(name->text(), "Zoee");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), "Zoee");
}

// Runs on the dialog's built-in clock, to show that the guard ends without a test clock. The wait
// returns as soon as keys are accepted, so the 30 seconds are only a limit for slow machines.
TEST(NewHighScoreDialog, TakesKeysOnItsOwnClockHalfASecondAfterOpening) {
    NewHighScoreDialog dialog(1, 1, 100, 1, 5);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.AcceptsKeys(); }, 30000));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(Control<QLineEdit>(dialog, kNewScoreName), "Ada");
    EXPECT_EQ(dialog.Name(), "Ada");
}

// A cancelled entry still returns 1, so the result alone does not show whether the table changed.
// The key guard plays no part here, as the text is set directly and the button is clicked by call.
TEST(NewHighScoreDialog, CancelLeavesTheTableButStillCountsAsOffered) {
    DialogPorts ports;
    Game game(nullptr, &ports);
    const HighScoreTable before = game.high_scores;
    ModalScript<NewHighScoreDialog> script([](NewHighScoreDialog& dialog) {
        Control<QLineEdit>(dialog, kNewScoreName)->setText("Nobody");
        Click(dialog, kIdCancel);
    });
    EXPECT_EQ(game.NewHighScore(1, 80, 1, 5), 1);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(game.high_scores, before);
}

// Scores fall by 100 per row, from 1000 in row 0 to 100 in row 9, so it is easy to see which row a
// score would take.
HighScoreTable TableFrom1000To100() {
    HighScoreTable table;
    for (int row = 0; row < kHighScoreRows; ++row) {
        table.entries[row] = {1000 - 100 * row, row, row, "Row " + std::to_string(row)};
    }
    return table;
}

// Player 1's 150 beats the 100 in row 9 but not the 200 in row 8, so it gets rank 10. Player 2's
// 120 would also have beaten the 100, but when its turn comes row 9 holds 150, and no dialog may
// open. The rank therefore has to be worked out when the queued call runs, not when it is queued.
TEST(GameOverDialogs, RunAfterTheEndingEventWithRanksOfTheTableAsItIsThen) {
    QWidget owner;
    new QObject(&owner);  // the queue must not take another child for itself
    // The queued calls work on this table later, so it has to outlive them.
    HighScoreTable table = TableFrom1000To100();
    // Both beat row 9 now; once player 1 has taken it, player 2 no longer ranks.
    QueueHighScoreEntry(&owner, table, 1, 150, 4, 30);
    QueueHighScoreEntry(&owner, table, 2, 120, 3, 25);
    QueueHighScoresDialog(&owner, table);
    EXPECT_EQ(table, TableFrom1000To100());  // nothing runs inside the ending event
    ModalScript<NewHighScoreDialog> entries(
        [](NewHighScoreDialog& dialog) {
            EXPECT_EQ(TextOf(dialog, kNewScorePlayer), "1");
            EXPECT_EQ(TextOf(dialog, kNewScoreRank), "10");
            Control<QLineEdit>(dialog, kNewScoreName)->setText("First");
            Click(dialog, kIdOk);
        },
        true);
    // Finding "First" in the last row shows that the table dialog opens after the name was
    // entered.
    ModalScript<HighScoresDialog> shown([](HighScoresDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, kHighScoreNameIds[9]), "First");
        Click(dialog, kIdOk);
    });
    // The queued calls run from the event loop, which only turns while this waits.
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown.ran(); }, 5000));
    // A second run would mean that player 2 had been asked as well.
    EXPECT_EQ(entries.runs(), 1);
    EXPECT_EQ(table.entries[9], (HighScoreEntry{150, 4, 30, "First"}));
    EXPECT_EQ(table.entries[8].score, 200);
}

// The calls are tied to their owner. When it is destroyed before the event loop turns, they must
// vanish with it, so that no dialog opens for a window that is gone.
TEST(GameOverDialogs, AreDroppedWhenTheirOwnerGoes) {
    HighScoreTable table;
    auto owner = std::make_unique<QObject>();
    QueueHighScoreEntry(owner.get(), table, 1, 500, 1, 1);
    QueueHighScoresDialog(owner.get(), table);
    owner.reset();
    // Accepts whatever dialog might still appear and rejects it, so that a failure shows in ran()
    // and does not block.
    ModalScript<QDialog> any([](QDialog& dialog) { dialog.reject(); });
    // Gives the event loop time to deliver anything that is still queued.
    QTest::qWait(20);
    EXPECT_FALSE(any.ran());
    EXPECT_EQ(table, HighScoreTable{});
}

// Four filled rows, from 1000 points down to 700, over six blank ones. The four counters all
// differ and none is zero, so mixed-up fields and cleared ones can be told apart.
HighScoreTable SampleTable() {
    HighScoreTable table;
    for (int row = 0; row < 4; ++row) {
        std::string name = "P";
        name += std::to_string(row);  // not "P" + ...: GCC 12 misreads that as overlapping
        table.entries[row] = {1000 - 100 * row, 10 + row, 50 + row, name};
    }
    table.dual_1 = 3;
    table.dual_2 = 4;
    table.network_wins = 5;
    table.network_loses = 6;
    return table;
}

TEST(HighScoresDialog, ShowsEveryRowAndCounter) {
    HighScoreTable table = SampleTable();
    HighScoresDialog dialog(table);
    ExpectCaption(dialog, kDialogHighScores, "High Scores");
    EXPECT_EQ(TextOf(dialog, kHighScoreNameIds[0]), "P0");
    // Row 3 holds 1000 - 300 = 700 points, 13 rows and 53 pieces, three different numbers that
    // would expose swapped columns.
    EXPECT_EQ(TextOf(dialog, kHighScoreScoreIds[3]), "700");
    EXPECT_EQ(TextOf(dialog, kHighScoreRowsIds[3]), "13");
    EXPECT_EQ(TextOf(dialog, kHighScorePiecesIds[3]), "53");
    // Rows without an entry show the blank name and zeros instead of staying empty.
    for (int row = 4; row < kHighScoreRows; ++row) {
        EXPECT_EQ(TextOf(dialog, kHighScoreNameIds[row]), kBlankName) << row;
        EXPECT_EQ(TextOf(dialog, kHighScorePiecesIds[row]), "0") << row;
    }
    const std::pair<int, const char*> counters[] = {{kHighScoreDual1, "3"},
                                                    {kHighScoreDual2, "4"},
                                                    {kHighScoreNetworkWins, "5"},
                                                    {kHighScoreNetworkLoses, "6"}};
    for (const auto& [id, text] : counters) {
        EXPECT_EQ(TextOf(dialog, id), text) << id;
    }
}

// Names are free text, so they may hold tags, line breaks or hundreds of letters. None of this may
// change how the dialog is drawn.
TEST(HighScoresDialog, StoredNamesShowAsPlainTextOnOneLine) {
    HighScoreTable table;
    table.entries[0].name = "<img src=x>";
    table.entries[1].name = std::string(500, 'W') + "\nsecond line";
    HighScoresDialog dialog(table);
    auto* markup = Control<QLabel>(dialog, kHighScoreNameIds[0]);
    // By default a QLabel guesses the format and would take this text for rich text.
    EXPECT_EQ(markup->textFormat(), Qt::PlainText);
    EXPECT_EQ(markup->text(), "<img src=x>");
    auto* long_name = Control<QLabel>(dialog, kHighScoreNameIds[1]);
    EXPECT_FALSE(long_name->text().contains('\n'));
    // The shown name is cut short, and the full one stays available in the tool tip.
    EXPECT_LT(long_name->text().size(), 200);
    EXPECT_TRUE(long_name->toolTip().endsWith("second line"));
    // Uncut, 500 wide letters would stretch the dialog far past this width.
    EXPECT_LT(dialog.sizeHint().width(), 1000);
}

// Each button must clear its own part and leave the other two alone, and only the last clears all
// three. The table is changed by the click itself, with no OK, and the texts on screen must follow
// at once.
TEST(HighScoresDialog, ClearButtonsActAtOnceOnTableAndTexts) {
    struct Case {
        int button;
        bool rows_cleared, two_player_cleared, network_cleared;
    };
    const Case cases[] = {
        {kClearEntriesButton, true, false, false},
        {kClearTwoPlayerButton, false, true, false},
        {kClearNetworkButton, false, false, true},
        {kClearAllButton, true, true, true},
    };
    for (const Case& c : cases) {
        HighScoreTable table = SampleTable();
        HighScoresDialog dialog(table);
        Click(dialog, c.button);
        // Comparing two truth values checks both directions: the row is blank when it should be,
        // and kept when it should not.
        EXPECT_EQ(table.entries[0] == HighScoreEntry{}, c.rows_cleared) << c.button;
        EXPECT_EQ(TextOf(dialog, kHighScoreNameIds[0]) == kBlankName, c.rows_cleared);
        EXPECT_EQ(TextOf(dialog, kHighScoreScoreIds[0]) == "0", c.rows_cleared);
        EXPECT_EQ(table.dual_1 == 0 && table.dual_2 == 0, c.two_player_cleared) << c.button;
        EXPECT_EQ(TextOf(dialog, kHighScoreDual2) == "0", c.two_player_cleared);
        EXPECT_EQ(table.network_wins == 0 && table.network_loses == 0, c.network_cleared);
        EXPECT_EQ(TextOf(dialog, kHighScoreNetworkWins) == "0", c.network_cleared);
    }
}

// The clear buttons have already done their work when OK is pressed, so OK has nothing to store.
TEST(HighScoresDialog, OkOnlyCloses) {
    HighScoreTable table = SampleTable();
    ModalScript<HighScoresDialog> script([](HighScoresDialog& dialog) { Click(dialog, kIdOk); });
    ShowHighScoresDialog(nullptr, table);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(table, SampleTable());
}

// ---- Backdrop chooser ----

TEST(BackdropChooser, OffersBitmapsThenAllFiles) {
    // The chooser is only built here and not shown, which is enough to read its setup.
    std::unique_ptr<QFileDialog> chooser = MakeBackdropChooser(nullptr);
    // The order counts: Qt preselects the first filter, so bitmaps are what the player sees at
    // first.
    EXPECT_EQ(chooser->nameFilters(), (QStringList{"Bitmap Files (*.bmp)", "All Files (*.*)"}));
    EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptOpen);
}

TEST(BackdropChooser, ReturnsTheFullPathOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sky.bmp");
    // An empty file is enough, as the chooser only asks that it exists.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    {
        ModalScript<QFileDialog> script([&path](QFileDialog& chooser) {
            // Typed into the file name box, as a user would.
            auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
            // This is the object name Qt's own file dialog gives its name box. A native system
            // dialog has no such child, so the chooser has to be Qt's own here.
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // QFileDialog makes accept protected, but it is public in QDialog, and the virtual
            // call still reaches the file dialog's version.
            static_cast<QDialog&>(chooser).accept();  // as the Open button does
        });
        EXPECT_EQ(ChooseBackdropFile(nullptr), QFileInfo(path).absoluteFilePath());
        EXPECT_TRUE(script.ran());
    }
    {
        ModalScript<QFileDialog> script([](QFileDialog& chooser) { chooser.reject(); });
        // Cancelling gives an empty string, which callers can tell from a chosen path.
        EXPECT_EQ(ChooseBackdropFile(nullptr), QString());
        EXPECT_TRUE(script.ran());
    }
}

}  // namespace

// Widgets need a QApplication before the first one is built, which the stock main of gtest does
// not create.
STAKKA_QT_TEST_MAIN()
