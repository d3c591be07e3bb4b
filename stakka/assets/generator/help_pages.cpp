/*
 * Builds the three HTML pages of the help from texts held in the code. One template wraps each
 * body in the same head and style, and the list at the end pairs every finished page with its file
 * name. The pages link to one another by those names, so texts and list must change together.
 */
#include "pictures.h"

namespace {

// Goes into the head of every page, so the pages need no separate style sheet. Like the bodies, it
// is a raw string: quotes and line breaks stand as typed, and the text must not contain a closing
// bracket followed directly by a double quote, which would end it.
const char* const kStyle = R"(<style>
body { font-family: sans-serif; background: #0c2a2e; color: #e8f0f0; margin: 2em 3em; }
h1 { color: #ffd84a; } h2 { color: #7fe0e0; border-bottom: 1px solid #2f6a70; }
table { border-collapse: collapse; } td, th { border: 1px solid #2f6a70; padding: 3px 10px; }
th { background: #17464c; } a { color: #9fe8ff; } kbd { background: #234; padding: 0 4px; }
</style>)";

// Title and body are inserted as they are, without escaping, so both must already be valid HTML; a
// bare ampersand or less-than sign in either would reach the browser as markup.
QString Page(const QString& title, const QString& body) {
    // One arg() call with three texts fills all the places in a single pass. In a chain of calls,
    // a percent sign followed by a digit in a text already inserted would be taken for another
    // place to fill.
    return QString(
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>%1</title>\n%2\n</head>\n<body>\n%3</body>\n</html>\n")
        .arg(title, kStyle, body);
}

// Fixed text: none of it is computed from the program's settings, so a change to the default keys,
// the port, the repeat rate or the scoring has to be entered here by hand. By the scoring rule as
// written, row 19 removed alone earns 10 x 19 x 2 = 380, while rows 16 to 19 together earn 10 x 70
// doubled four times, which is 11200. The version in the heading is repeated in the licence text
// and drawn into the product logo, so all three must agree.
const char* const kHelpBody = R"(<h1>velmor Duofall32 v2.51</h1>
<p>Steer the falling pieces of four blocks into the well, ten columns wide and twenty rows
deep. A row with no gap disappears and everything above it moves down. The game ends when
the stack reaches the top row of the well.</p>

<h2>Scoring</h2>
<p>A landed piece earns the row number of its lowest block (0 at the top, 19 at the bottom),
so pieces dropped deep score more. Each removed row is worth ten times its row number, and the
sum is doubled once for every row removed by the same landing: clearing four rows at once is
worth far more than four single rows.</p>

<h2>Keys</h2>
<table>
<tr><th>Action</th><th>Single game</th><th>Player 1 (left)</th><th>Player 2 (right)</th></tr>
<tr><td>Rotate</td><td><kbd>Up</kbd></td><td><kbd>W</kbd></td><td><kbd>Up</kbd></td></tr>
<tr><td>Down one row</td><td><kbd>Down</kbd></td><td><kbd>S</kbd></td><td><kbd>Down</kbd></td></tr>
<tr><td>Left</td><td><kbd>Left</kbd></td><td><kbd>A</kbd></td><td><kbd>Left</kbd></td></tr>
<tr><td>Right</td><td><kbd>Right</kbd></td><td><kbd>D</kbd></td><td><kbd>Right</kbd></td></tr>
<tr><td>Drop</td><td><kbd>Space</kbd></td><td><kbd>Space</kbd></td><td><kbd>Enter</kbd></td></tr>
</table>
<p>The arrow keys of the numeric keypad are different keys from the arrow block. Every key can
be changed with <b>Options &rarr; Keyboard...</b>. When both players share a key, it moves the
left player's piece.</p>
<p><kbd>P</kbd> pauses and resumes the game. <kbd>Shift</kbd>+<kbd>Up</kbd> pauses and
minimises the window at once (and restores it again). <kbd>Ctrl</kbd>+<kbd>N</kbd> starts a new
game.</p>

<h2>Gamepads</h2>
<p>Game controllers play as well as the keyboard; plug them in before the game or while it
runs, common pads need no setting up. The first pad plays the single game, and the left well
of a two-player game; the second pad plays the right well. Pads with player lights show
which well they play.</p>
<table>
<tr><th>Button</th><th>Action</th></tr>
<tr><td>D-pad or left stick, left / right</td><td>Left / Right</td></tr>
<tr><td>D-pad or left stick, down</td><td>Down one row</td></tr>
<tr><td>D-pad or left stick, up; <kbd>A</kbd></td><td>Rotate</td></tr>
<tr><td><kbd>B</kbd></td><td>Drop</td></tr>
<tr><td><kbd>Start</kbd></td><td>Pause and resume, as <kbd>P</kbd> does</td></tr>
</table>
<p>A direction held moves once, again after half a second and then 30 times a second, as a
held key does. A stick that rests or drifts a little moves nothing; push it about half
way.</p>

<h2>Game menu</h2>
<ul>
<li><b>Start</b> begins a new game; <b>Pause...</b> holds it.</li>
<li><b>Two Player</b> puts a second well beside the first: two players share one keyboard.
Clearing two or more rows at once pushes penalty rows with holes into the opponent's well.</li>
<li><b>Start Server</b> and <b>Connect to Server</b> play against another computer over the
network; <b>Network Settings</b> sets the address and the ports (5150 by default). The server's
settings are used when the game starts, and pausing on either side pauses both.</li>
</ul>

<h2>Aids and options</h2>
<ul>
<li><b>Preview Piece</b> shows the next piece in the box beside the well.</li>
<li><b>Line Up</b> marks the columns of the falling piece in the strip under the well.</li>
<li><b>Ghost Mode</b> outlines where the falling piece would land.</li>
<li><b>Animation</b> lets a dropped piece fall row by row instead of at once.</li>
<li><b>Highlight</b> shows completed rows for a moment before they go; levels need it.</li>
<li><b>Speed...</b>, <b>Level...</b> and <b>Penalty...</b> set the pace, the starting level with
its part-filled rows, and the holes in penalty rows.</li>
<li><b>File &rarr; Load Backdrop...</b> and <b>Load Game Backdrop...</b> pick your own pictures for
the window and the well.</li>
</ul>

<h2>High scores</h2>
<p>The ten best results are kept with the rows and pieces of each game, together with the wins
of both sides in two-player and network games. Every setting and record is kept for the next
run when the program ends normally.</p>
<p>See also the <a href="licence.html">licence</a> and the <a href="quillmark.html">Quillmark</a>.</p>
)";

const char* const kLicenceBody = R"(<h1>Licence</h1>
<p>velmor Duofall32 v2.51 is copyright &copy; Velmor Software. All rights reserved.</p>
<h2>Terms of use</h2>
<ol>
<li>You may install and play this program on any number of computers for your own,
non-commercial enjoyment, free of charge.</li>
<li>You may give unchanged copies of the complete program to others, as long as you charge
nothing for it and keep this licence with it.</li>
<li>You may not sell the program, include it in a commercial collection, or change, decompile or
take apart any part of it without the written permission of Velmor Software.</li>
<li>The program is provided as it is, without any warranty. Velmor Software is not liable for
any loss or damage that comes from using it.</li>
</ol>
<p>Questions about this licence: <a href="mailto:support@velmor.example">support@velmor.example</a></p>
<p><a href="help.html">Back to the help</a></p>
)";

// These points describe how the program behaves, for instance where settings are kept and when it
// uses the network, so a change in that behaviour has to be matched here.
const char* const kQuillmarkBody = R"(<h1>The Quillmark</h1>
<p>The quill on the About box is the Quillmark of Velmor Software. We put it on a program only
when it meets the promises below, and you can hold us to them.</p>
<ul>
<li><b>Plays at once.</b> No registration, no nagging screens, no time limit.</li>
<li><b>Stays out of your way.</b> Settings and scores are kept in your own user profile; the
program installs nothing else and sends nothing anywhere unless you start a network game.</li>
<li><b>Remembers your choices.</b> Keys, aids, speeds and backdrops come back as you left
them.</li>
<li><b>Answers letters.</b> Every message to
<a href="mailto:support@velmor.example">support@velmor.example</a> is read by a person.</li>
</ul>
<p><a href="help.html">Back to the help</a></p>
)";

}  // namespace

std::vector<HelpPage> HelpPages() {
    // The links in the bodies rely on these exact names: the help links to the other two pages,
    // and each of those links back to help.html. Renaming one here without its links leaves them
    // dead.
    return {
        {"help.html", Page("velmor Duofall32 help", kHelpBody)},
        {"licence.html", Page("velmor Duofall32 licence", kLicenceBody)},
        {"quillmark.html", Page("The Velmor Quillmark", kQuillmarkBody)},
    };
}
