/*
 * Stands in for the outside world of a Game: calls going out are counted or stored, and answers
 * coming back are read from public fields that a test can set beforehand.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/game_ports.h"

// Records every outward call of a Game; the name prompt answers from a script.
class RecordingPorts : public GamePorts {
public:
    struct Prompt {
        int player;
        int rank;
        int score;
        int rows;
        int pieces;
    };

    // The conditional picks the counter itself, so a reload adds to `reloads` and leaves
    // `repaints` unchanged.
    void Repaint(bool reload) override { (reload ? reloads : repaints) += 1; }
    void Beep(BeepKind kind) override { beeps.push_back(kind); }
    bool PromptHighScoreName(int player, int rank, int score, int rows, int pieces,
                             std::string& name) override {
        prompts.push_back({player, rank, score, rows, pieces});
        // The name is filled in even when `confirm_name` is false and the prompt reports a
        // refusal.
        name = typed_name;
        return confirm_name;
    }
    void ShowHighScores() override { ++high_score_views; }
    int64_t NowSeconds() override { return now_seconds; }

    int repaints = 0;
    int reloads = 0;
    std::vector<BeepKind> beeps;
    std::vector<Prompt> prompts;
    int high_score_views = 0;
    // The clock stands still until a test changes this value.
    int64_t now_seconds = 12345;
    bool confirm_name = true;
    std::string typed_name = "Ada";
};
