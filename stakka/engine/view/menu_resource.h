#pragma once

#include <span>
#include <string_view>

// The menu bar of the window (resource 128) as data: menus, items, separators, and the
// string table's status-bar prompt and tool tip of each command.
struct MenuItem {
    int command = 0;  // 0: a separator
    std::string_view text;
    bool checkable = false;
};

struct Menu {
    std::string_view title;
    std::span<const MenuItem> items;
};

std::span<const Menu> MainMenu();

struct CommandStrings {
    std::string_view prompt;
    std::string_view tooltip;
};
// The prompt and tool tip of a command; empty texts for an unknown one.
CommandStrings StringsOf(int command);

// The tool-bar buttons in order; 0 marks a separator.
std::span<const int> ToolBarButtons();
