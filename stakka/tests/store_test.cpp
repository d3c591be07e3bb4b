#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "engine/game.h"
#include "platform/store/qt_settings_store.h"

namespace {

// Every test points the user scope at a fresh folder, never at the real settings.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }

    QString FilePath() const { return QtSettingsStore().FileName(); }

    QTemporaryDir dir;
};

TEST_F(StoreTest, FirstRunWritesAllKeysWithDefaultsInTheirSections) {
    {
        QtSettingsStore store;
        Game game(&store, nullptr);
    }
    ASSERT_TRUE(FilePath().startsWith(dir.path()));
    QSettings raw(FilePath(), QSettings::IniFormat);
    raw.beginGroup("Settings");
    EXPECT_EQ(raw.childKeys().size(), 54);
    EXPECT_EQ(raw.value("client_address").toString(), "127.0.0.1");
    EXPECT_EQ(raw.value("player2_drop_data").toInt(), 28);
    raw.endGroup();
    raw.beginGroup("HighScores");
    EXPECT_EQ(raw.childKeys().size(), 44);
    EXPECT_EQ(raw.value("name_7").toString(), kBlankName);
    raw.endGroup();
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Integers are plain numbers, not typed or quoted values.
    EXPECT_TRUE(text.contains("\nspeed_initial=19\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nscore_10=0\n"));
}

TEST_F(StoreTest, EveryKeySurvivesAnExitAndARestart) {
    {
        QtSettingsStore store;
        Game game(&store, nullptr);
        GameSettings& s = game.settings;
        s = {1,
             0,
             0,
             1,
             1,
             0,
             0,
             0,
             2,
             6001,
             6002,
             "game-host.example.net",
             15,
             4,
             33,
             1,
             1,
             7,
             25,
             3,
             8,
             0,
             "/home/u/back drop, 1.bmp",
             "C:/odd;path=#1.bmp"};
        game.keys.sets[kKeySetPlayer1][kActionRotate] = {0, 0};
        game.keys.sets[kKeySetSingle][kActionDrop] = {13, 284};
        for (int row = 0; row < kHighScoreRows; ++row) {
            game.high_scores.entries[row] = {900 - row, row + 1, row + 2,
                                             "n=" + std::to_string(row) + ", \"x\""};
        }
        game.high_scores.entries[9].name = "";
        game.high_scores.network_wins = 1;
        game.high_scores.network_loses = 2;
        game.high_scores.dual_1 = 3;
        game.high_scores.dual_2 = 4;
    }
    QtSettingsStore store;
    Game game(&store, nullptr);
    const GameSettings& s = game.settings;
    const GameSettings expected{1,
                                0,
                                0,
                                1,
                                1,
                                0,
                                0,
                                0,
                                2,
                                6001,
                                6002,
                                "game-host.example.net",
                                15,
                                4,
                                33,
                                1,
                                1,
                                7,
                                25,
                                3,
                                8,
                                0,
                                "/home/u/back drop, 1.bmp",
                                "C:/odd;path=#1.bmp"};
    const int32_t GameSettings::*numbers[] = {
        &GameSettings::paused,      &GameSettings::preview,      &GameSettings::lineup,
        &GameSettings::ghost,       &GameSettings::animation,    &GameSettings::speedup,
        &GameSettings::beep,        &GameSettings::penalty,      &GameSettings::num_players,
        &GameSettings::client_port, &GameSettings::server_port,  &GameSettings::speed_initial,
        &GameSettings::speed_final, &GameSettings::speed_pieces, &GameSettings::level_mode,
        &GameSettings::level_reset, &GameSettings::level_free,   &GameSettings::level_rows,
        &GameSettings::level_start, &GameSettings::penalty_free, &GameSettings::highlight_mode,
    };
    for (auto field : numbers) {
        EXPECT_EQ(s.*field, expected.*field);
    }
    EXPECT_EQ(s.client_address, "game-host.example.net");
    EXPECT_EQ(s.background_image, "/home/u/back drop, 1.bmp");
    EXPECT_EQ(s.game_image, "C:/odd;path=#1.bmp");
    KeyTable keys;
    keys.sets[kKeySetPlayer1][kActionRotate] = {0, 0};
    keys.sets[kKeySetSingle][kActionDrop] = {13, 284};
    EXPECT_EQ(game.keys.sets, keys.sets);
    for (int row = 0; row < 9; ++row) {
        const HighScoreEntry& entry = game.high_scores.entries[row];
        EXPECT_EQ(entry.name, "n=" + std::to_string(row) + ", \"x\"");
        EXPECT_EQ(entry.score, 900 - row);
        EXPECT_EQ(entry.rows, row + 1);
        EXPECT_EQ(entry.pieces, row + 2);
    }
    EXPECT_EQ(game.high_scores.entries[9].name, "");
    EXPECT_EQ(game.high_scores.network_wins, 1);
    EXPECT_EQ(game.high_scores.network_loses, 2);
    EXPECT_EQ(game.high_scores.dual_1, 3);
    EXPECT_EQ(game.high_scores.dual_2, 4);
}

TEST_F(StoreTest, HandEditedValuesNeverReachTheGameOutOfRange) {
    {
        QSettings raw(FilePath(), QSettings::IniFormat);
        raw.setValue("Settings/speed_initial", "fast");
        raw.setValue("Settings/num_players", 7);
        raw.setValue("Settings/level_rows", 0);
        raw.setValue("Settings/speed_pieces", "-3");
        raw.setValue("Settings/client_address", "10.0.0.7");
        raw.setValue("HighScores/score_1", "99999999999");
    }
    QtSettingsStore store;
    Game game(&store, nullptr);
    EXPECT_EQ(game.settings.speed_initial, 19);
    EXPECT_EQ(game.settings.num_players, 1);
    EXPECT_EQ(game.settings.level_rows, 5);
    EXPECT_EQ(game.settings.speed_pieces, 1);
    EXPECT_EQ(game.settings.client_address, "10.0.0.7");
    EXPECT_EQ(game.high_scores.entries[0].score, 0);  // beyond 32 bits reads as missing
    game.NewGame();
    for (int tick = 0; tick < 50; ++tick) {
        game.Tick();
    }
}

}  // namespace
