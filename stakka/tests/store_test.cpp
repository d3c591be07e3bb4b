#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "doubles/sample_records.h"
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
    const SampleRecords sample;
    {
        QtSettingsStore store;
        Game game(&store, nullptr);
        game.settings = sample.settings;
        game.keys = sample.keys;
        game.high_scores = sample.scores;
    }
    QtSettingsStore store;
    Game game(&store, nullptr);
    ExpectSameRecords(game.settings, game.keys, game.high_scores, sample);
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
