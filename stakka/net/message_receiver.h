#pragma once
// What a decoded message does to the receiving game; the codec calls one of these per
// complete message, in arrival order, on the user-interface thread.

#include "net/wire_format.h"

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual void OnBoardMessage(const wire::BoardMessage& message) = 0;
    virtual void OnPieceMessage(const wire::PieceMessage& message) = 0;
    virtual void OnPenaltyMessage(const wire::PenaltyMessage& message) = 0;
    virtual void OnStatsMessage(const wire::StatsMessage& message) = 0;
    virtual void OnSettingsMessage(const wire::SettingsMessage& message) = 0;
};
