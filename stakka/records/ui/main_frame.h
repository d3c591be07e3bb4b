#pragma once

#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <map>

#include "engine/view/stakka_view.h"
#include "platform/ui/shell.h"

class QAction;

// The program's icon in every size it is drawn in.
QIcon ApplicationIcon();

// The main window: fixed size, menu bar, tool bar, one-pane status bar, the playfield view,
// and the frame-level commands. The store and shell are borrowed.
class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(SettingsStore* store, Shell& shell, QWidget* parent = nullptr);

    // Starts the first game, shows the window and runs the event loop until the program ends;
    // returns the loop's result.
    int Run();

    CStakkaView* View() const { return view_; }
    QToolBar* ToolBar() const { return tool_bar_; }
    // The action of a menu, tool-bar or accelerator command; nullptr for an unknown one.
    QAction* Action(int command) const;

    void OnCommand(int command);
    // Whether a command is available and ticked, the tool bar's own item included.
    CommandState StateOf(int command) const;
    // Brings every check mark and greyed item up to date with the game.
    void UpdateCommandStates();

    // Shift+Up: restores a minimised window, otherwise pauses (telling the peer) and minimises.
    void OnMinimisePause();
    void OnAbout();
    // A network notice in the status bar in place of "Ready"; an empty text brings it back.
    void ShowStatusNotice(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccelerators();
    QAction* AddCommand(int command, const QString& text, bool checkable);
    // Keeps the outer size, frame included, at 580 x 428.
    void FitOuterSize();

    Shell& shell_;
    CStakkaView* view_;
    QToolBar* tool_bar_ = nullptr;
    QLabel* ready_ = nullptr;
    std::map<int, QAction*> actions_;
};
