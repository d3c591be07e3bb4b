#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "records/high_scores.h"

// "New High Score!": shows the player, rank and figures of a result and asks for a name.
// It opens at a top-out, while the players may still be pressing game keys: for its first
// half second it ignores every key, and later the repeats of a key held since then, so that
// neither fills the name nor confirms or cancels the dialog.
class NewHighScoreDialog final : public QDialog {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds kKeyGuard{500};

    NewHighScoreDialog(int player, int rank, int score, int rows, int pieces,
                       QWidget* parent = nullptr);
    // The name as typed (UTF-8); an empty name stays empty.
    std::string Name() const;

    // Whether the guard time since the dialog opened has passed.
    bool AcceptsKeys() const;
    // For tests: the clock the guard is measured on; the guard starts again on it now.
    void SetClock(Clock clock);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a key event must not reach the dialog's controls.
    bool Ignores(const QKeyEvent& key);

    QLineEdit* name_;
    Clock clock_;
    std::chrono::milliseconds opened_at_{0};
    // Keys pressed after the guard and not yet released: only their repeats count.
    std::set<int> keys_down_;
};

// Names longer than this cannot be typed; the table keeps whatever the store holds.
inline constexpr int kMaxNameLength = 40;

// "High Scores": the ten rows and the four win counters of `table`, with buttons that clear
// parts of it at once (no question asked) and show the result. OK only closes.
class HighScoresDialog final : public QDialog {
    Q_OBJECT

public:
    explicit HighScoresDialog(HighScoreTable& table, QWidget* parent = nullptr);
    // Rewrites every text from the table.
    void Refresh();

private:
    QWidget* CreateTable();
    QWidget* CreateCounters();
    struct Counter {
        QString text;
        int id;
        QLabel** label;
    };
    QGroupBox* CounterGroup(const QString& title, const Counter& first, const Counter& second,
                            int clear_id, void (HighScoresDialog::*clear)());
    // A button that runs `clear` on the table and then shows the table again.
    QPushButton* ClearButton(const QString& text, int id, QWidget* parent,
                             void (HighScoresDialog::*clear)());
    void ClearEntries();
    void ClearTwoPlayer();
    void ClearNetwork();
    void ClearAll();

    HighScoreTable& table_;
    struct RowLabels {
        QLabel* name;
        QLabel* score;
        QLabel* rows;
        QLabel* pieces;
    };
    std::array<RowLabels, kHighScoreRows> rows_{};
    QLabel* dual_1_ = nullptr;
    QLabel* dual_2_ = nullptr;
    QLabel* network_wins_ = nullptr;
    QLabel* network_loses_ = nullptr;
    int name_width_ = 0;
};

// The name prompt of a qualifying result (rank 1..10): true on OK with the typed name.
bool AskHighScoreName(QWidget* parent, int player, int rank, int score, int rows, int pieces,
                      std::string& name);
// The modal High Scores dialog on `table`.
void ShowHighScoresDialog(QWidget* parent, HighScoreTable& table);
