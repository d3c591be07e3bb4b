#pragma once

// Resource ids of stakka's dialogs and the ids of their controls. A control's id is also its
// Qt object name (ControlName), so a test or an accessibility tool can find it.
enum DialogId : int {
    kDialogNetworkSettings = 149,
    kDialogHighScores = 154,
    kDialogNewHighScore = 155,
    kDialogGameSpeed = 158,
    kDialogLevel = 161,
    kDialogPenalty = 165,
    kDialogKeyboard = 175,
};

// The standard buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// High Scores: per rank (row 0 is rank 1) the texts of name, score, rows and pieces.
inline constexpr int kHighScoreNameIds[] = {1008, 1009, 1010, 1011, 1012,
                                            1013, 1014, 1015, 1016, 1017};
inline constexpr int kHighScoreScoreIds[] = {1018, 1019, 1020, 1021, 1022,
                                             1023, 1024, 1025, 1026, 1027};
inline constexpr int kHighScoreRowsIds[] = {1028, 1038, 1039, 1040, 1041,
                                            1042, 1043, 1044, 1045, 1046};
inline constexpr int kHighScorePiecesIds[] = {1029, 1057, 1058, 1061, 1062,
                                              1063, 1064, 1065, 1066, 1067};
inline constexpr int kHighScoreDual1 = 1036;
inline constexpr int kHighScoreDual2 = 1037;
inline constexpr int kHighScoreNetworkWins = 1032;
inline constexpr int kHighScoreNetworkLoses = 1033;
inline constexpr int kClearEntriesButton = 1034;
inline constexpr int kClearTwoPlayerButton = 1047;
inline constexpr int kClearNetworkButton = 1035;
inline constexpr int kClearAllButton = 1031;

// New High Score.
inline constexpr int kNewScorePlayer = 1037;
inline constexpr int kNewScoreRank = 1033;
inline constexpr int kNewScoreScore = 1034;
inline constexpr int kNewScoreRows = 1035;
inline constexpr int kNewScorePieces = 1036;
inline constexpr int kNewScoreName = 1000;

// Game Speed.
inline constexpr int kSpeedInitialCombo = 1034;
inline constexpr int kSpeedFinalCombo = 1035;
inline constexpr int kSpeedPiecesEdit = 1000;
inline constexpr int kSpeedUseSpeedups = 1036;

// Level Configuration.
inline constexpr int kLevelStartCombo = 1037;
inline constexpr int kLevelRowsCombo = 1038;
inline constexpr int kLevelFreeCombo = 1039;
inline constexpr int kLevelResetCheck = 1040;
inline constexpr int kLevelUseLevels = 1041;

// Penalty Settings.
inline constexpr int kPenaltyUsePenalties = 1042;
inline constexpr int kPenaltyFreeCombo = 1043;

// TCP/IP configuration.
inline constexpr int kNetServerPortEdit = 1000;
inline constexpr int kNetClientPortEdit = 1001;
inline constexpr int kNetAddressEdit = 1006;

// Keyboard Configuration: the first field of each set; Left, Right, Rotate, Down, Drop follow.
inline constexpr int kKeysSingleFirst = 1000;
inline constexpr int kKeysPlayer1First = 1005;
inline constexpr int kKeysPlayer2First = 1010;
inline constexpr int kKeysOkButton = 1045;
