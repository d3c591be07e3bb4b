#include "records/dialogs/game_over_dialogs.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

#include "records/dialogs/high_score_dialogs.h"

namespace {

// The owner as the dialogs' parent when it is a widget, so they are centred on its window.
QWidget* ParentOf(QObject* owner) {
    return qobject_cast<QWidget*>(owner);
}

// The owner's queue of game-over steps. The steps run one after the other from a single
// queued call: a modal dialog runs its own event loop, which would otherwise start the next
// step while the current one is still open.
class GameOverQueue final : public QObject {
public:
    explicit GameOverQueue(QObject* owner) : QObject(owner) { setObjectName(kName); }

    static GameOverQueue& Of(QObject* owner) {
        auto* queue = dynamic_cast<GameOverQueue*>(
            owner->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
        return queue != nullptr ? *queue : *new GameOverQueue(owner);
    }

    void Add(std::function<void()> step) {
        steps_.push_back(std::move(step));
        if (!scheduled_ && !running_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] { Run(); });
        }
    }

private:
    static constexpr const char* kName = "game_over_queue";

    void Run() {
        scheduled_ = false;
        running_ = true;
        const QPointer<GameOverQueue> alive(this);
        while (alive && !steps_.empty()) {
            const std::function<void()> step = std::move(steps_.front());
            steps_.pop_front();
            step();
        }
        if (alive) {
            running_ = false;
        }
    }

    std::deque<std::function<void()>> steps_;
    bool scheduled_ = false;
    bool running_ = false;
};

}  // namespace

void QueueHighScoreEntry(QObject* owner, HighScoreTable& table, int player, int score, int rows,
                         int pieces) {
    GameOverQueue::Of(owner).Add([owner, &table, player, score, rows, pieces] {
        const int rank = table.FindRank(score);
        if (rank < 0) {
            return;
        }
        std::string name;
        if (AskHighScoreName(ParentOf(owner), player, rank + 1, score, rows, pieces, name)) {
            table.Insert(rank, HighScoreEntry{score, rows, pieces, name});
        }
    });
}

void QueueHighScoresDialog(QObject* owner, HighScoreTable& table) {
    GameOverQueue::Of(owner).Add([owner, &table] { ShowHighScoresDialog(ParentOf(owner), table); });
}
