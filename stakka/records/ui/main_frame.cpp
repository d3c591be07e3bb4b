#include "records/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "engine/view/command_ids.h"
#include "engine/view/menu_resource.h"
#include "records/ui/about_box.h"
#include "records/ui/app_info.h"

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The accelerators besides the three game commands: the framework's standard bindings. They
// are taken here so they never reach the game as keys; the game keeps no document, so Open,
// Save, Print and the edit commands do nothing.
struct Accelerator {
    int command;
    QKeyCombination key;
};

const Accelerator kAccelerators[] = {
    {kCmdSpecialPiece0, Qt::ALT | Qt::Key_Space},
    {kCmdSpecialPiece1, Qt::CTRL | Qt::Key_Return},
    {kCmdSpecialPiece1, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)},
    {kCmdMinimisePause, Qt::SHIFT | Qt::Key_Up},
    {kCmdFileNew, Qt::CTRL | Qt::Key_N},
    {kCmdFileOpen, Qt::CTRL | Qt::Key_O},
    {kCmdFileSave, Qt::CTRL | Qt::Key_S},
    {kCmdFilePrint, Qt::CTRL | Qt::Key_P},
    {kCmdEditCopy, Qt::CTRL | Qt::Key_C},
    {kCmdEditCopy, Qt::CTRL | Qt::Key_Insert},
    {kCmdEditCut, Qt::CTRL | Qt::Key_X},
    {kCmdEditCut, Qt::SHIFT | Qt::Key_Delete},
    {kCmdEditPaste, Qt::CTRL | Qt::Key_V},
    {kCmdEditPaste, Qt::SHIFT | Qt::Key_Insert},
    {kCmdEditUndo, Qt::CTRL | Qt::Key_Z},
    {kCmdEditUndo, Qt::ALT | Qt::Key_Backspace},
    {kCmdNextPane, QKeyCombination(Qt::Key_F6)},
    {kCmdPrevPane, Qt::SHIFT | Qt::Key_F6},
};

// The accelerator command of a key press, if it is one.
std::optional<int> AcceleratorOf(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (const Accelerator& accelerator : kAccelerators) {
        if (pressed == QKeySequence(accelerator.key)) {
            return accelerator.command;
        }
    }
    return std::nullopt;
}

}  // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/stakka/bitmaps/icon_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

CMainFrame::CMainFrame(SettingsStore* store, Shell& shell, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      shell_(shell),
      view_(new CStakkaView(store, &shell, this)) {
    setWindowTitle(QString::asprintf(kWindowTitleFormat, kVersion));
    setWindowIcon(ApplicationIcon());
    setFixedSize(kFrameWidth, kFrameHeight);
    setCentralWidget(view_);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateAccelerators();
    connect(view_, &CStakkaView::CommandStatesChanged, this, &CMainFrame::UpdateCommandStates);
    connect(view_, &CStakkaView::StatusNotice, this, &CMainFrame::ShowStatusNotice);
    view_->setFocus();
    UpdateCommandStates();
}

int CMainFrame::Run() {
    view_->OnInitialUpdate();
    show();
    view_->Repaint(false);
    return QApplication::exec();
}

QAction* CMainFrame::AddCommand(int command, const QString& text, bool checkable) {
    auto* action = new QAction(text, this);
    const CommandStrings strings = StringsOf(command);
    action->setStatusTip(Text(strings.prompt));
    action->setToolTip(Text(strings.tooltip));
    action->setCheckable(checkable);
    const QString icon = QStringLiteral(":/stakka/toolbar/%1.png").arg(command);
    if (QFile::exists(icon)) {
        action->setIcon(QIcon(icon));
        action->setIconVisibleInMenu(false);
    }
    if (checkable) {
        // A tick that no longer matches the game is a request for the command, whoever
        // moved it: a click, a menu or an accessibility "toggle" on the tool-bar button (which
        // toggles without a trigger). Ticks set from the game always match.
        connect(action, &QAction::toggled, this, [this, command](bool checked) {
            if (checked != StateOf(command).checked) {
                OnCommand(command);
            }
        });
    } else {
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    actions_[command] = action;
    return action;
}

void CMainFrame::CreateActions() {
    for (const Menu& menu : MainMenu()) {
        for (const MenuItem& item : menu.items) {
            if (item.command != 0) {
                AddCommand(item.command, Text(item.text), item.checkable);
            }
        }
    }
}

void CMainFrame::CreateMenus() {
    for (const Menu& menu : MainMenu()) {
        QMenu* qmenu = menuBar()->addMenu(Text(menu.title));
        for (const MenuItem& item : menu.items) {
            if (item.command == 0) {
                qmenu->addSeparator();
            } else {
                qmenu->addAction(actions_.at(item.command));
            }
        }
        connect(qmenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
}

void CMainFrame::CreateToolBar() {
    tool_bar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    tool_bar_->setObjectName(QStringLiteral("toolbar_128"));
    tool_bar_->setIconSize(QSize(16, 15));
    tool_bar_->setAllowedAreas(Qt::AllToolBarAreas);
    tool_bar_->setMovable(true);
    for (int command : ToolBarButtons()) {
        if (command == 0) {
            tool_bar_->addSeparator();
        } else {
            tool_bar_->addAction(actions_.at(command));
        }
    }
    addToolBar(Qt::TopToolBarArea, tool_bar_);
    connect(tool_bar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandStates);
}

void CMainFrame::CreateStatusBar() {
    ready_ = new QLabel(QStringLiteral("Ready"), this);
    statusBar()->addWidget(ready_, 1);
    statusBar()->setSizeGripEnabled(false);
}

void CMainFrame::CreateAccelerators() {
    for (const Accelerator& accelerator : kAccelerators) {
        QAction*& action = actions_[accelerator.command];
        if (action == nullptr) {
            action = new QAction(this);
            const int command = accelerator.command;
            connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
            addAction(action);
        }
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(accelerator.key));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Qt fires shortcuts only in the active window, but the window system can give keys to a
    // window it has not activated (without a window manager, the one under the pointer). Those
    // keys reach the view; the frame takes the accelerators among them before the game does.
    view_->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        if (const std::optional<int> command = AcceleratorOf(*static_cast<QKeyEvent*>(event))) {
            OnCommand(*command);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* CMainFrame::Action(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::OnCommand(int command) {
    Game& game = view_->GetGame();
    switch (command) {
        case kCmdExit:
            close();
            break;
        case kCmdViewToolbar:
            tool_bar_->setVisible(!tool_bar_->isVisible());
            break;
        case kCmdAbout:
            OnAbout();
            break;
        case kCmdWebsite:
            OpenMakerWebPage(shell_);
            break;
        case kCmdSpecialPiece0:
            game.SpecialPiece(0);
            break;
        case kCmdSpecialPiece1:
            game.SpecialPiece(1);
            break;
        case kCmdMinimisePause:
            OnMinimisePause();
            break;
        case kCmdFileNew:
            view_->OnInitialUpdate();
            break;
        case kCmdFileOpen:
        case kCmdFileSave:
        case kCmdFilePrint:
        case kCmdEditCopy:
        case kCmdEditCut:
        case kCmdEditPaste:
        case kCmdEditUndo:
        case kCmdNextPane:
        case kCmdPrevPane:
            break;
        default:
            view_->OnCommand(command);
            break;
    }
    UpdateCommandStates();
}

CommandState CMainFrame::StateOf(int command) const {
    CommandState state = view_->StateOf(command);
    if (command == kCmdViewToolbar) {
        state.checked = tool_bar_ != nullptr && tool_bar_->isVisible();
    }
    return state;
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [command, action] : actions_) {
        const CommandState state = StateOf(command);
        if (action->isEnabled() != state.enabled) {
            action->setEnabled(state.enabled);
        }
        if (action->isCheckable() && action->isChecked() != state.checked) {
            action->setChecked(state.checked);
        }
    }
}

void CMainFrame::OnMinimisePause() {
    if (isMinimized()) {
        showNormal();  // the game stays paused
        return;
    }
    Game& game = view_->GetGame();
    game.settings.paused = 1;
    game.SendSettings(false);
    for (int b = 0; b < std::clamp(game.settings.num_players, 1, kBoards); ++b) {
        game.boards[b].dirty = 1;
    }
    // The caption shows even where the window cannot be minimised (no window manager).
    view_->Repaint(false);
    showMinimized();
}

void CMainFrame::ShowStatusNotice(const QString& text) {
    // In the place of "Ready" rather than as a passing message: a status tip covers it only
    // while the pointer is on a menu item or button, and the player may look only later.
    ready_->setText(text.isEmpty() ? QStringLiteral("Ready") : text);
}

void CMainFrame::OnAbout() {
    AboutBox about(view_->WorkingDirectory(), shell_, this);
    about.exec();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitOuterSize();
    // Without a window manager nothing enforces the fixed size hint: put the size back.
    if (size() != minimumSize() && !isMinimized()) {
        QTimer::singleShot(0, this, [this] { resize(minimumSize()); });
    }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FitOuterSize();
}

void CMainFrame::FitOuterSize() {
    // The fixed size includes the window manager's frame, whose size is known only once the
    // window has been framed.
    const QWindow* window = windowHandle();
    if (window == nullptr || isMinimized()) {
        return;
    }
    const QMargins frame = window->frameMargins();
    const QSize inner(kFrameWidth - frame.left() - frame.right(),
                      kFrameHeight - frame.top() - frame.bottom());
    if (inner.width() > 0 && inner.height() > 0 && inner != minimumSize()) {
        setFixedSize(inner);
    }
}
