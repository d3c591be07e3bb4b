/*
 * Holds the player's instructions in two forms and writes both to disk: a short list of lines for
 * a screen, and a full HTML page kept as one string constant. gameInfoLines assembles the short
 * form afresh on each call, passing its tables through addBlock so that their columns survive
 * centring. writeTexts joins those same lines into gameinfo.txt and passes the page on as
 * help.htm. The scores, speeds and times quoted in both texts are plain words, not values read
 * from the rules.
 */
#include "texts.h"

#include <algorithm>

#include "files.h"

namespace {

// Pads every line of a block to the block's widest line, so that lines centred one by one
// still line up as columns.
void addBlock(std::vector<std::string>& lines, std::vector<std::string> block) {
    // The first pass only measures, because no line can be padded before the longest is known. In
    // the block of keys the longest line is the one for P and ESCAPE with 35 characters, so the 25
    // of the DOWN line get 10 spaces more. Sizes count bytes, which equal characters only while
    // the texts stay plain ASCII. An empty block adds nothing.
    size_t width = 0;
    for (const std::string& line : block) {
        width = std::max(width, line.size());
    }
    for (std::string& line : block) {
        // This can only lengthen a line, since width is the maximum over the block, so no text is
        // cut off.
        line.resize(width, ' ');
        lines.push_back(line);
    }
}

// The raw string ends at the first closing bracket directly followed by a double quote, so the
// page must not contain that pair. Its figures repeat constants of progress.cpp and have to change
// together with them, such as 5 points for a landing and 90 seconds for a level. The bonus times
// are one second above their constants: the rules wait for more than 15 whole seconds, hence 16,
// and more than 10, hence 11.
const char kHelpPage[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>2001 Kubrola - Help</title>
<style>
body { font-family: "DejaVu Sans", Verdana, sans-serif; background: #0b1430; color: #dfe6ff;
       max-width: 46em; margin: 2em auto; padding: 0 1.5em; line-height: 1.5; }
h1 { color: #ffd35c; letter-spacing: 0.08em; border-bottom: 2px solid #3a5bb8; padding-bottom: 0.3em; }
h2 { color: #8fd0ff; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.6em 0; }
th, td { border: 1px solid #33477e; padding: 0.3em 0.8em; text-align: left; vertical-align: top; }
th { background: #1b2a5c; color: #ffd35c; }
kbd { background: #1b2a5c; border: 1px solid #5870b8; border-radius: 4px; padding: 0 0.35em;
      font-family: "DejaVu Sans Mono", monospace; }
code { color: #b8f0a8; }
.note { color: #a9b6dc; font-size: 0.92em; }
</style>
</head>
<body>
<h1>2001 Kubrola</h1>
<p>Kubrola is a falling-block puzzle in three dimensions. Pieces of four cubes drop into a glass
well twelve cubes wide and twenty cubes deep. Steer and turn them so that they fill whole rows:
a full row flies out of the well and everything above it sinks down. The game ends when a new
piece finds no room at the top of the well.</p>

<h2>Getting started</h2>
<p>The main menu offers <b>New game</b>, <b>High scores</b>, <b>Game info</b> and <b>Exit</b>.
Move between the entries with <kbd>Up</kbd> and <kbd>Down</kbd> and choose with
<kbd>Enter</kbd>; two spinning cubes mark the current entry. <kbd>Escape</kbd> jumps to
<b>Exit</b>. After <b>New game</b> pick one of the three game modes the same way.</p>

<h2>Keys during play</h2>
<table>
<tr><th>Key</th><th>Effect</th></tr>
<tr><td><kbd>Left</kbd> / <kbd>Right</kbd></td><td>Move the piece one column; hold the key to keep moving.</td></tr>
<tr><td><kbd>Up</kbd>, <kbd>Keypad 5</kbd></td><td>Turn the piece a quarter turn. Next to a wall the piece turns about another of its cubes, so it still turns where it can.</td></tr>
<tr><td><kbd>Down</kbd> (held)</td><td>Let the piece fall fast.</td></tr>
<tr><td><kbd>Space</kbd></td><td>Drop the piece: it falls at full speed until it lands.</td></tr>
<tr><td><kbd>P</kbd>, <kbd>Escape</kbd></td><td>Pause. On the pause screen <kbd>Enter</kbd> resumes and <kbd>Escape</kbd> abandons the game (it is not recorded).</td></tr>
</table>

<h2>Gamepad</h2>
<p>A game controller plays as well as the keyboard: plug it in before the game starts or at
any moment while it runs. Common pads need no setting up.</p>
<table>
<tr><th>Button</th><th>In the menus</th><th>During play</th></tr>
<tr><td>D-pad or left stick, up / down</td><td>Move the marker</td><td>Up turns the piece; down (held) lets it fall fast</td></tr>
<tr><td>D-pad or left stick, left / right</td><td>&mdash;</td><td>Move the piece one column; hold to keep moving</td></tr>
<tr><td><kbd>A</kbd></td><td>Choose, as <kbd>Enter</kbd> does</td><td>Turn the piece</td></tr>
<tr><td><kbd>B</kbd></td><td>&mdash;</td><td>Drop the piece</td></tr>
<tr><td><kbd>Start</kbd></td><td>Back, as <kbd>Escape</kbd> does</td><td>Pause. On the pause screen <kbd>A</kbd> resumes and <kbd>Start</kbd> abandons the game.</td></tr>
</table>
<p class="note">A stick that rests or drifts a little does nothing; push it about half way. A
name for the high-score table is typed on the keyboard; <kbd>A</kbd> confirms it.</p>

<h2>Game modes</h2>
<table>
<tr><th>Mode</th><th>Speed</th><th>Bonuses</th></tr>
<tr><td>Classic</td><td>1 step a second at level 1, one more each level</td><td>none</td></tr>
<tr><td>Original</td><td>2 steps a second at level 1, two more each level</td><td>yes</td></tr>
<tr><td>Crazy</td><td>3 steps a second at level 1, three more each level</td><td>yes</td></tr>
</table>
<p>A new level begins every 90 seconds of playing time. Each mode keeps its own table of the
ten best scores.</p>

<h2>Scoring</h2>
<table>
<tr><th>Event</th><th>Points</th></tr>
<tr><td>A piece lands</td><td>5</td></tr>
<tr><td>1 / 2 / 3 / 4 rows cleared at once</td><td>100 / 250 / 400 / 600</td></tr>
<tr><td>A level completed</td><td>50 &times; the level just completed</td></tr>
<tr><td>Gold star picked up</td><td>500</td></tr>
</table>

<h2>Bonuses</h2>
<p>In the Original and Crazy modes two bonus objects turn up now and then in a free cell of the
well, spinning slowly; each one stays for about eleven seconds. Steer the falling piece through
the cell to pick it up.</p>
<ul>
<li><b>Gold star</b> &mdash; 500 extra points. It may appear every 16 seconds or so.</li>
<li><b>Bomb</b> &mdash; blows away every cube in the well at once. It is much rarer.</li>
</ul>

<h2>After the game</h2>
<p>When the game is over, wait a moment and press any key. If your score earns a place in the
table of its mode, type your name (letters, digits and spaces, up to 16 characters;
<kbd>Backspace</kbd> deletes) and confirm with <kbd>Enter</kbd>. On the high-score screen
<kbd>Up</kbd> and <kbd>Down</kbd> switch between the tables of the three modes.</p>

<h2>Options menu</h2>
<table>
<tr><th>Entry</th><th>Effect</th></tr>
<tr><td>Change video mode...</td><td>Choose the display adapter, the renderer and a window or a fullscreen mode.</td></tr>
<tr><td>Dynamic/static background</td><td>Switch between the moving backdrop and a still picture.</td></tr>
<tr><td>Music on/off</td><td>Switch the music on or off. Sound effects always play.</td></tr>
<tr><td><kbd>Alt</kbd>+<kbd>Enter</kbd></td><td>Switch between window and fullscreen.</td></tr>
<tr><td>Help</td><td>Opens this page.</td></tr>
</table>

<h2>Files</h2>
<table>
<tr><th>File</th><th>Contents</th></tr>
<tr><td><code>scores.dat</code></td><td>The high-score tables, written after each name entry.</td></tr>
<tr><td><code>options.dat</code></td><td>The two options: background (1 = moving) and music (1 = on).</td></tr>
<tr><td><code>gameinfo.txt</code></td><td>The text of the Game info screen; edit it freely.</td></tr>
<tr><td><code>Graphics</code></td><td>Pictures and 3D models. The game needs every one of them to start.</td></tr>
<tr><td><code>Sound</code></td><td>Sound effects and music. Missing files only make the game quieter.</td></tr>
</table>
<p class="note">An installed game keeps <code>scores.dat</code> and <code>options.dat</code> in
<code>~/.local/share/kubrola</code> (<code>$XDG_DATA_HOME/kubrola</code> when that is set), and
its other files in its data folder, such as <code>/usr/share/kubrola</code>. Started from its
build folder, it keeps all of them beside the program.</p>
<p class="note">Deleting <code>scores.dat</code> empties the tables; deleting
<code>options.dat</code> brings back the default options.</p>
</body>
</html>
)";

}  // namespace

// The result has 19 lines, the empty ones included. Nothing here checks the panel's limits, so an
// added or longer line has to be measured against them by hand.
std::vector<std::string> gameInfoLines() {
    // The screen's title picture names it; the first line stays empty so the text starts
    // clear of the panel's frame.
    std::vector<std::string> lines{
        "",
        "Steer the falling pieces into the well and",
        "fill whole rows of 12 cubes to clear them.",
        "The game ends when a new piece cannot enter.",
        "",
    };
    // The second column starts after 14 characters, set by hand with spaces; addBlock evens out
    // only the right-hand ends.
    addBlock(lines, {"LEFT, RIGHT   move the piece", "UP, KEYPAD 5  turn the piece",
                     "DOWN          speed it up", "SPACE         drop it at once",
                     "P, ESCAPE     pause (ENTER resumes)"});
    lines.push_back("");
    // These are the speeds of level 1. baseFallSpeed multiplies them by the level, so Crazy at
    // level 3 makes 9 steps a second.
    addBlock(lines, {"CLASSIC   1 step a second, no bonuses", "ORIGINAL  2 steps a second, bonuses",
                     "CRAZY     3 steps a second, bonuses"});
    lines.push_back("");
    // As a block of its own this pair is padded to 32 characters, not to the 37 of the modes
    // above.
    addBlock(lines, {"GOLD STAR  500 extra points", "BOMB       clears the whole well"});
    // The last two lines have no columns, so they go in without padding.
    lines.push_back("1 row 100, 2 rows 250, 3 rows 400, 4 rows 600");
    lines.push_back("Every 90 seconds a new level speeds you up.");
    return lines;
}

bool writeTexts(const std::string& folder) {
    std::string info;
    // Each line gets its own line end, the last one too. The trailing spaces from addBlock also go
    // into the file, so its columns still line up when the lines are centred again.
    for (const std::string& line : gameInfoLines()) {
        info += line + "\r\n";
    }
    const bool infoWritten = writeFile(folder + "/gameinfo.txt", info);
    // The write stands to the left of && so that help.htm is attempted even when gameinfo.txt has
    // failed; the other order would skip it.
    return writeFile(folder + "/help.htm", kHelpPage) && infoWritten;
}
