#pragma once

#include <QObject>

#include "records/high_scores.h"

// The game-over dialogs, run once the event that ended the game has been handled: a modal
// dialog opened in the middle of a landing would let timer ticks and network messages run the
// rules again before that landing is complete. Steps run in the order queued and are dropped
// when `owner` is destroyed; `table` must live as long as `owner`.

// The name entry of a result: shown only if the score still ranks when it runs (a player 2
// result ranks on the table as player 1's entry left it), and taken in on OK.
void QueueHighScoreEntry(QObject* owner, HighScoreTable& table, int player, int score, int rows,
                         int pieces);
// The High Scores dialog, after the entries queued before it.
void QueueHighScoresDialog(QObject* owner, HighScoreTable& table);
