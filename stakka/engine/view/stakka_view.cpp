/*
 * Connects the game to Qt. Key presses, gamepad actions and ticks, from the timer or a posted
 * kMsgTick, are turned into calls on the one Game. A picture is requested through Repaint, which
 * leads to paintEvent, then Render and the painter. OnInitialUpdate must run before the view's own
 * timer ticks, as the constructor does not start it. CommandStatesChanged is emitted after input
 * and ticks so that menus and buttons can follow.
 */
#include "engine/view/stakka_view.h"

#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QTimerEvent>
#include <iterator>

#include "engine/view/command_ids.h"
#include "platform/ui/user_message.h"
#include "platform/ui/win_keys.h"
#include "records/dialogs/game_over_dialogs.h"

namespace {

constexpr int kKeyDataMask = 0x1FF;
// A pad's actions by PadAction, in the key table's order.
constexpr KeyAction kPadKeyActions[] = {kActionRotate, kActionDown, kActionLeft, kActionRight,
                                        kActionDrop};

}  // namespace

CStakkaView::CStakkaView(SettingsStore* store, Shell* shell, QWidget* parent)
    : QWidget(parent), game_(store, this), shell_(shell) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel comes from the off-screen picture, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    // Takes a reference to game_, which as a member is already built when this body runs.
    net_play_ = std::make_unique<CNetPlay>(game_);
    connect(net_play_.get(), &CNetPlay::NetworkStateChanged, this,
            &CStakkaView::CommandStatesChanged);
    connect(net_play_.get(), &CNetPlay::DataApplied, this, [this] { Repaint(false); });
    connect(net_play_.get(), &CNetPlay::StatusNotice, this, &CStakkaView::StatusNotice);
    pads_ = std::make_unique<CGamepads>();
    connect(pads_.get(), &CGamepads::Action, this, &CStakkaView::OnPadAction);
}

CStakkaView::~CStakkaView() {
    timer_.stop();
    game_.SetPorts(nullptr);  // the Game outlives this object's ports part while it saves
}

void CStakkaView::OnInitialUpdate() {
    if (!working_directory_read_) {
        ReadWorkingDirectory();
    }
    timer_.start(kViewTimerMs, this);
    OnStart();
}

void CStakkaView::ReadWorkingDirectory() {
    // Set before the attempt, so a failure warns once and is not tried again for the next
    // document.
    working_directory_read_ = true;
    working_directory_ = QDir::currentPath();
    if (working_directory_.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("stakka"),
                             QStringLiteral("Could not get the current working directory"));
        return;
    }
    working_directory_ = QDir::toNativeSeparators(working_directory_);
    // "/home/x" becomes "/home/x/", while the root "/" already ends in a separator and is left
    // alone. File names can then be appended directly.
    if (!working_directory_.endsWith(QDir::separator())) {
        working_directory_ += QDir::separator();
    }
}

void CStakkaView::OnKeyDown(int vk, int repeat, int flags) {
    (void)repeat;  // every repeated press moves again, as the key-down messages do
    // Only the low nine bits reach the game: flags of 0xC14D arrive as 0x14D.
    if (game_.HandleKey(flags & kKeyDataMask, vk)) {
        Repaint(false);
    }
    emit CommandStatesChanged();
}

void CStakkaView::OnPadAction(int pad, int action) {
    // Pause takes the path of a real P key press, whichever pad sent it, so it follows the
    // keyboard's rules. It is handled before the range test because it has no entry in
    // kPadKeyActions.
    if (action == kPadPause) {
        const WinKeyPress p = WinKeyFromQt(Qt::Key_P, Qt::NoModifier, 0);
        OnKeyDown(p.vk, 1, p.data);
        return;
    }
    if (action < 0 || action >= static_cast<int>(std::size(kPadKeyActions))) {
        return;
    }
    // As a key press: nothing while no game runs or while paused.
    if (game_.IsRunning() && game_.PlayerAction(pad, kPadKeyActions[action])) {
        Repaint(false);
    }
    emit CommandStatesChanged();
}

void CStakkaView::OnTimer(int timer_id) {
    if (timer_id != kViewTimerId) {
        return;
    }
    game_.Tick();
    emit CommandStatesChanged();
}

void CStakkaView::Repaint(bool reload) {
    // A reload asked for while the view is hidden or minimised is remembered, and a later
    // Repaint(false) does not cancel it. The next Render carries it out.
    reload_pending_ = reload_pending_ || reload;
    if (isVisible() && !window()->isMinimized()) {
        repaint();
    }
}

// Takes the pending reload and clears it, so one request rebuilds the cache once. The reference
// points into painter_ and holds the new picture only until the next render.
const QImage& CStakkaView::Render() {
    const bool reload = reload_pending_;
    reload_pending_ = false;
    return painter_.Paint(game_, size(), reload);
}

void CStakkaView::paintEvent(QPaintEvent* event) {
    (void)event;
    const QImage& frame = Render();
    QPainter painter(this);
    painter.drawImage(0, 0, frame);
}

void CStakkaView::keyPressEvent(QKeyEvent* event) {
    const WinKeyPress key = WinKeyFromQt(event->key(), event->modifiers(), event->nativeScanCode());
    // Keys with no vk and system keys go to QWidget, whose default handling lets the parent widget
    // have them.
    if (key.vk == 0 || IsSystemKey(event->key(), event->modifiers())) {
        QWidget::keyPressEvent(event);
        return;
    }
    OnKeyDown(key.vk, event->count(), key.data);
}

void CStakkaView::timerEvent(QTimerEvent* event) {
    // Qt assigns its timer ids at run time, so the id is matched here and passed on as the fixed
    // kViewTimerId that OnTimer expects.
    if (event->timerId() == timer_.timerId()) {
        OnTimer(kViewTimerId);
        return;
    }
    QWidget::timerEvent(event);
}

// Tab has to be caught here because QWidget::event would use it to move the focus before
// keyPressEvent saw it. Returning true marks an event as handled.
bool CStakkaView::event(QEvent* event) {
    if (UserMessageOf(event) == kMsgTick) {
        OnTimer(kViewTimerId);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab is a game key like any other here, not a focus move.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

// Answers false and leaves name untouched, since the dialog is only queued and no name exists yet
// when this returns.
bool CStakkaView::PromptHighScoreName(int player, int rank, int score, int rows, int pieces,
                                      std::string& name) {
    // The entry runs once this event is handled, on the table as it is then.
    (void)rank, (void)name;
    QueueHighScoreEntry(this, game_.high_scores, player, score, rows, pieces);
    return false;
}

void CStakkaView::ShowHighScores() {
    QueueHighScoresDialog(this, game_.high_scores);
}
