#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "records/dialogs/dialog_widgets.h"
#include "records/dialogs/option_exchange.h"

class Game;

// "Game Speed": both speeds in milliseconds, the speedup period and the speedup switch.
class GameSpeedDialog final : public IntegerExchangeDialog {
    Q_OBJECT

public:
    explicit GameSpeedDialog(const SpeedFields& fields, QWidget* parent = nullptr);
    // The values at OK; only meaningful after the dialog was accepted.
    SpeedFields Fields() const;
    void accept() override;

private:
    QComboBox* initial_;
    QComboBox* final_;
    QLineEdit* pieces_;
    QCheckBox* speedup_;
    int32_t accepted_pieces_ = kSpeedPiecesMin;
};

// "Level Configuration".
class LevelDialog final : public QDialog {
    Q_OBJECT

public:
    explicit LevelDialog(const LevelFields& fields, QWidget* parent = nullptr);
    LevelFields Fields() const;

private:
    QComboBox* start_;
    QComboBox* rows_;
    QComboBox* free_;
    QCheckBox* reset_;
    QCheckBox* use_levels_;
};

// "Penalty Settings".
class PenaltyDialog final : public QDialog {
    Q_OBJECT

public:
    explicit PenaltyDialog(const PenaltyFields& fields, QWidget* parent = nullptr);
    PenaltyFields Fields() const;

private:
    QComboBox* free_;
    QCheckBox* use_penalties_;
};

// "TCP/IP Configuation": the server's listening port, the client's server address and port.
class NetworkSettingsDialog final : public IntegerExchangeDialog {
    Q_OBJECT

public:
    explicit NetworkSettingsDialog(const NetworkFields& fields, QWidget* parent = nullptr);
    // The values at OK; only meaningful after the dialog was accepted.
    NetworkFields Fields() const { return accepted_; }
    void accept() override;

private:
    QLineEdit* server_port_;
    QLineEdit* address_;
    QLineEdit* client_port_;
    NetworkFields accepted_;
};

// The Options and Game menus' dialogs: each starts from the game's settings, runs modally and
// changes them only on OK. The speed, level and penalty dialogs then send the settings to the
// peer. Each returns whether the user confirmed.
bool EditGameSpeed(Game& game, QWidget* parent);
bool EditLevel(Game& game, QWidget* parent);
bool EditPenalty(Game& game, QWidget* parent);
// Does nothing while a network game is connected: the connection uses these values.
bool EditNetworkSettings(Game& game, QWidget* parent);
