#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>
#include <memory>

#include "engine/game.h"
#include "engine/view/playfield_painter.h"
#include "net/ui/net_play.h"
#include "platform/gamepad/gamepads.h"
#include "engine/view/qt_game_ports.h"
#include "platform/ui/shell.h"

// Whether a command is available and whether its menu item shows a check mark.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// The playfield view: owns the one Game, draws it, feeds it keys and the 50 ms timer, and
// carries out the game's menu commands. The store and shell are borrowed; the store must
// outlive the view, because the Game writes every setting back when the view goes.
class CStakkaView : public QWidget, private QtGamePorts {
    Q_OBJECT

public:
    explicit CStakkaView(SettingsStore* store, Shell* shell, QWidget* parent = nullptr);
    ~CStakkaView() override;

    Game& GetGame() { return game_; }
    const Game& GetGame() const { return game_; }

    // The framework's first showing and every new document: reads the working directory
    // (once), (re)starts the timer and starts a game.
    void OnInitialUpdate();
    // A key-down message: key data is flags AND 0x1FF.
    void OnKeyDown(int vk, int repeat, int flags);
    // timer identifier 1123 ticks the game; others are ignored.
    void OnTimer(int timer_id);
    // A PadAction of pad 0 or 1: pad b plays board b, and Start is the pause key.
    void OnPadAction(int pad, int action);

    void OnCommand(int command);
    CommandState StateOf(int command) const;
    // The results of the backdrop choosers: the new path, then a rebuilt picture.
    void SetBackdropFile(const QString& path);
    void SetGameBackdropFile(const QString& path);

    // Redraws at once (GamePorts); reload also rebuilds the backdrop cache.
    void Repaint(bool reload) override;
    // The whole picture as the next paint shows it, composed now.
    const QImage& Render();

    const QString& WorkingDirectory() const { return working_directory_; }
    // A folder (ending in a separator) set before the view is first shown is kept instead of
    // the process's working directory: an installed game's pages are in its data folder.
    void SetWorkingDirectory(const QString& directory) {
        working_directory_ = directory;
        working_directory_read_ = true;
    }
    bool TimerRunning() const { return timer_.isActive(); }

    // Network play: "Start Server" and "Connect to Server".
    void OnStartServer();
    void OnConnectServer();
    CNetPlay& NetPlay() { return *net_play_; }
    CGamepads& Gamepads() { return *pads_; }

signals:
    // Something a check mark or a greyed item depends on may have changed.
    void CommandStatesChanged();
    // A text for the status bar (network play); an empty one ends the last.
    void StatusNotice(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Dialog hooks of the rules (GamePorts).
    bool PromptHighScoreName(int player, int rank, int score, int rows, int pieces,
                             std::string& name) override;
    void ShowHighScores() override;

    void ReadWorkingDirectory();
    void OnStart();
    void OnTwoPlayer();
    void OnGhost();
    // Toggles a shown aid, tells the peer and redraws the local boards.
    void ToggleSharedAid(int32_t& flag);
    void RedrawLocalBoards();

    Game game_;
    PlayfieldPainter painter_;
    Shell* shell_;
    QBasicTimer timer_;
    bool reload_pending_ = false;
    bool working_directory_read_ = false;
    QString working_directory_;
    std::unique_ptr<CGamepads> pads_;
    // Last, so it goes first: its endpoint threads are joined while the game still exists.
    std::unique_ptr<CNetPlay> net_play_;
};
