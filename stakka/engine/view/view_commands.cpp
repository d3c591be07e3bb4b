/*
 * Carries out menu commands on the game and its settings, and tells for a command id whether it is
 * enabled and ticked. OnCommand runs one action between two CommandStatesChanged signals, and
 * StateOf reads the settings those actions write, so asking it again after the second signal gives
 * the new state. Changes to the backdrop, the player count or a playing aid mark boards dirty
 * before calling Repaint, while server and client commands go straight to net_play_.
 */
#include <QDir>
#include <algorithm>

#include "engine/view/command_ids.h"
#include "engine/view/stakka_view.h"
#include "records/dialogs/backdrop_chooser.h"
#include "records/dialogs/keyboard_dialog.h"
#include "records/dialogs/option_dialogs.h"

namespace {

// Any nonzero flag counts as on, so 5 becomes 0 and 0 becomes 1.
int32_t Toggled(int32_t flag) {
    return flag != 0 ? 0 : 1;
}

}  // namespace

void CStakkaView::OnCommand(int command) {
    // A checkable item ticks itself when clicked; put the ticks right before a dialog opens.
    emit CommandStatesChanged();
    GameSettings& settings = game_.settings;
    switch (command) {
        case kCmdStart:
            OnStart();
            break;
        case kCmdPause:
            game_.TogglePause();
            break;
        case kCmdTwoPlayer:
            OnTwoPlayer();
            break;
        case kCmdStartServer:
            OnStartServer();
            break;
        case kCmdConnectServer:
            OnConnectServer();
            break;
        case kCmdPreview:
            ToggleSharedAid(settings.preview);
            break;
        case kCmdLineUp:
            ToggleSharedAid(settings.lineup);
            break;
        case kCmdGhost:
            OnGhost();
            break;
        // Unlike preview, line-up and ghost, the next three flags flip without SendSettings and
        // without a repaint from here.
        case kCmdAnimation:
            settings.animation = Toggled(settings.animation);
            break;
        case kCmdSound:
            settings.beep = Toggled(settings.beep);
            break;
        case kCmdHighlight:
            settings.highlight_mode = Toggled(settings.highlight_mode);
            break;
        case kCmdHighScores:
            ShowHighScores();
            break;
        case kCmdHelp:
            shell_->OpenFile(working_directory_ + QDir::toNativeSeparators("help/help.html"));
            break;
        case kCmdLoadBackdrop:
            // An empty path keeps the current backdrop and skips the repaint.
            if (const QString path = ChooseBackdropFile(this); !path.isEmpty()) {
                SetBackdropFile(path);
            }
            break;
        case kCmdLoadGameBackdrop:
            if (const QString path = ChooseBackdropFile(this); !path.isEmpty()) {
                SetGameBackdropFile(path);
            }
            break;
        case kCmdNetworkSettings:
            EditNetworkSettings(game_, this);
            break;
        case kCmdSpeed:
            EditGameSpeed(game_, this);
            break;
        case kCmdLevel:
            EditLevel(game_, this);
            break;
        case kCmdPenalty:
            EditPenalty(game_, this);
            break;
        case kCmdKeyboard:
            EditKeyboard(game_, this);
            break;
        default:
            break;
    }
    // The first signal went out before the action, so this one is needed to publish what the
    // action changed.
    emit CommandStatesChanged();
}

// The first value says whether the command is enabled, the second whether it is ticked.
CommandState CStakkaView::StateOf(int command) const {
    const GameSettings& settings = game_.settings;
    const bool connected = game_.net_connected != 0;
    switch (command) {
        case kCmdPause:
            return {true, settings.paused != 0};
        case kCmdTwoPlayer:
            return {!connected, settings.num_players == 2};
        case kCmdStartServer:
            return {true, game_.server_on != 0};
        case kCmdConnectServer:
            return {true, game_.client_on != 0};
        case kCmdNetworkSettings:
            return {!connected, false};
        case kCmdPreview:
            return {true, settings.preview != 0};
        case kCmdLineUp:
            return {true, settings.lineup != 0};
        case kCmdGhost:
            return {true, settings.ghost != 0};
        case kCmdAnimation:
            return {true, settings.animation != 0};
        case kCmdSound:
            return {true, settings.beep != 0};
        case kCmdHighlight:
            return {true, settings.highlight_mode != 0};
        // This command and the next two open dialogs, so their tick shows that the setting is
        // nonzero, not that a click toggled it.
        case kCmdSpeed:
            return {true, settings.speedup != 0};
        case kCmdLevel:
            return {true, settings.level_mode != 0};
        case kCmdPenalty:
            return {true, settings.penalty != 0};
        default:
            return {};
    }
}

void CStakkaView::SetBackdropFile(const QString& path) {
    game_.settings.background_image = path.toStdString();
    for (int b = 0; b < game_.ActiveBoards(); ++b) {
        game_.boards[b].dirty = 1;
    }
    Repaint(true);
}

void CStakkaView::SetGameBackdropFile(const QString& path) {
    game_.settings.game_image = path.toStdString();
    for (int b = 0; b < game_.ActiveBoards(); ++b) {
        game_.boards[b].dirty = 1;
    }
    Repaint(true);
}

void CStakkaView::OnStart() {
    game_.StartGame();
    Repaint(false);
}

void CStakkaView::OnTwoPlayer() {
    if (game_.net_connected != 0) {
        return;  // greyed: the network game decides the boards
    }
    // Any count other than 1 falls back to 1, so 2 gives 1 and only 1 gives 2.
    game_.settings.num_players = game_.settings.num_players == 1 ? 2 : 1;
    game_.NewGame();
    // Marks every board, not just the active ones, because the switch also changes whether the
    // second board is in play.
    for (Board& board : game_.boards) {
        board.dirty = 1;
    }
    Repaint(true);
}

void CStakkaView::OnGhost() {
    game_.settings.ghost = Toggled(game_.settings.ghost);
    game_.SendSettings(false);
    // Turning the ghost on computes it for each local board's current piece before the redraw;
    // turning it off needs only the redraw.
    if (game_.settings.ghost != 0) {
        for (int b = 0; b < std::clamp(game_.settings.num_players, 1, kBoards); ++b) {
            game_.boards[b].ComputeGhost(game_.boards[b].current);
        }
    }
    RedrawLocalBoards();
}

// The flag must be a field of the game's settings and is flipped first, since SendSettings is not
// given the new value.
void CStakkaView::ToggleSharedAid(int32_t& flag) {
    flag = Toggled(flag);
    game_.SendSettings(false);
    RedrawLocalBoards();
}

void CStakkaView::RedrawLocalBoards() {
    // The clamp keeps the index in range: a num_players of 0 still redraws board 0, and a count
    // above kBoards stops at kBoards.
    for (int b = 0; b < std::clamp(game_.settings.num_players, 1, kBoards); ++b) {
        game_.boards[b].dirty = 1;
    }
    Repaint(false);
}

void CStakkaView::OnStartServer() {
    net_play_->OnStartServer();
}

void CStakkaView::OnConnectServer() {
    net_play_->OnConnectServer();
}
