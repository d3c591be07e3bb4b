/*
 * Holds the window's menu bar, tool bar and command texts as constant tables and hands out views
 * of them. Command numbers tie the tables together: a menu item or button carries one, and
 * StringsOf turns it into the prompt and tool tip. The tables have static storage, so the spans
 * and string views stay valid for the whole run and need no copying.
 */
#include "engine/view/menu_resource.h"

#include <array>

#include "engine/view/command_ids.h"

namespace {

// An ampersand marks the letter that picks the entry from the keyboard, x in "E&xit".
constexpr auto kFileMenu = std::to_array<MenuItem>({
    {kCmdLoadBackdrop, "Load Backdrop..."},
    {kCmdLoadGameBackdrop, "Load Game Backdrop..."},
    {0, {}},
    {kCmdExit, "E&xit"},
});
constexpr auto kViewMenu = std::to_array<MenuItem>({
    {kCmdViewToolbar, "Toolbar", true},
});
// The third value alone makes an item checkable, whatever the dots in its text suggest: "Pause..."
// can show a check mark, "Network Settings" cannot.
constexpr auto kGameMenu = std::to_array<MenuItem>({
    {kCmdStart, "Start"},
    {kCmdPause, "Pause...", true},
    {kCmdTwoPlayer, "Two Player", true},
    {0, {}},
    {kCmdStartServer, "Start Server", true},
    {kCmdConnectServer, "Connect to Server", true},
    {kCmdNetworkSettings, "Network Settings"},
});
constexpr auto kAidsMenu = std::to_array<MenuItem>({
    {kCmdPreview, "Preview Piece", true},
    {kCmdLineUp, "Line Up", true},
    {kCmdGhost, "Ghost Mode", true},
});
constexpr auto kOptionsMenu = std::to_array<MenuItem>({
    {kCmdAnimation, "Animation", true},
    {kCmdSound, "Sound", true},
    {kCmdHighlight, "Highlight", true},
    {0, {}},
    {kCmdSpeed, "Speed...", true},
    {kCmdLevel, "Level...", true},
    {kCmdPenalty, "Penalty...", true},
    {kCmdKeyboard, "Keyboard..."},
    {0, {}},
    {kCmdHighScores, "High Scores"},
});
constexpr auto kHelpMenu = std::to_array<MenuItem>({
    {kCmdHelp, "Help..."},
    {kCmdAbout, "&About velmor Duofall32..."},
    {0, {}},
    {kCmdWebsite, "WWW Velmor Software"},
});

// Each Menu keeps only a span into an array above, so those arrays must come first and stay at
// namespace scope.
constexpr auto kMenus = std::to_array<Menu>({
    {"&File", kFileMenu},
    {"&View", kViewMenu},
    {"&Game", kGameMenu},
    {"&Aids", kAidsMenu},
    {"&Options", kOptionsMenu},
    {"&Help", kHelpMenu},
});

struct StringRow {
    int command;
    CommandStrings strings;
};

// Has a row for every command in the menus; the tool bar uses a subset of those, so its buttons
// find their tips here too. A new command needs its own row.
constexpr auto kStrings = std::to_array<StringRow>({
    {kCmdLoadBackdrop, {"Modify the current backdrop", "Load Backdrop"}},
    {kCmdLoadGameBackdrop, {"Modify the current game backdrop", "Load Game Backdrop"}},
    {kCmdExit, {"Quit the application; prompts to save documents", "Exit"}},
    {kCmdViewToolbar, {"Show or hide the toolbar", "Toggle ToolBar"}},
    {kCmdStart, {"Start game", "Start"}},
    {kCmdPause, {"Pause game", "Pause"}},
    {kCmdTwoPlayer, {"Two player mode", "Two Player"}},
    {kCmdStartServer, {"Start Server (Server Mode)", "Start Server"}},
    {kCmdConnectServer, {"Connect to Server (Client Mode)", "Connect to Server"}},
    {kCmdNetworkSettings, {"Change Network Configuration", "Network Settings"}},
    {kCmdPreview, {"Piece Preview", "Preview Piece"}},
    {kCmdLineUp, {"Lineup Aid", "Line Up"}},
    {kCmdGhost, {"Ghost Mode ON/OFF", "Ghost Mode"}},
    {kCmdAnimation, {"Animations ON/OFF", "Animation"}},
    {kCmdSound, {"Sound ON/OFF", "Sound"}},
    {kCmdHighlight, {"Highlight Mode ON/OFF", "Highlight"}},
    {kCmdSpeed, {"Game Speed", "Speed"}},
    {kCmdLevel, {"Game Level", "Level"}},
    {kCmdPenalty, {"Penalty Mode ON/OFF", "Penalty"}},
    {kCmdKeyboard, {"Modify key configuration", "Keyboard"}},
    {kCmdHighScores, {"View High Scores", "High Scores"}},
    {kCmdHelp, {"velmor Duofall32 help", "Help"}},
    {kCmdAbout, {"Display program information, version number and copyright", "About"}},
    {kCmdWebsite, {"Visit Velmor Software on the World Wide Web.", "Velmor Software"}},
});

// Zero can mark a separator because no CommandId has that value.
constexpr auto kToolBar = std::to_array<int>({
    kCmdStart,
    kCmdPause,
    0,
    kCmdPreview,
    kCmdLineUp,
    kCmdGhost,
    0,
    kCmdAnimation,
    kCmdPenalty,
    kCmdSpeed,
    kCmdLevel,
    kCmdHighlight,
    kCmdSound,
    0,
    kCmdTwoPlayer,
    0,
    kCmdStartServer,
    kCmdConnectServer,
    kCmdNetworkSettings,
    0,
    kCmdHighScores,
    0,
    kCmdLoadBackdrop,
    kCmdLoadGameBackdrop,
    kCmdKeyboard,
    0,
    kCmdHelp,
});

}  // namespace

std::span<const Menu> MainMenu() {
    return kMenus;
}

// Returns at the first match, so a second row for the same command would never be seen. kCmdStart
// gives "Start game" and "Start"; kCmdSpecialPiece0 has no row and gives two empty texts.
CommandStrings StringsOf(int command) {
    for (const StringRow& row : kStrings) {
        if (row.command == command) {
            return row.strings;
        }
    }
    return {};
}

std::span<const int> ToolBarButtons() {
    return kToolBar;
}
