// One key press read straight from the terminal, for triples_10000.
#pragma once

/// Waits for one key on the controlling terminal (not standard input), without echo and
/// without Enter, then puts the terminal's settings back. The rest of a key that sends several
/// bytes (an arrow's ESC [ A, a function key, a UTF-8 character) is read and dropped, so
/// none of it reaches the shell.
///
/// Returns at once, leaving the terminal alone, when standard output is not a terminal (a pipe
/// or a file holds nothing on the screen, and a pager reading the pipe owns the keyboard) or
/// when there is no controlling terminal.
///
/// During the wait every signal whose default action stops or ends the process, and that is
/// neither ignored nor handled elsewhere, first puts the settings back. A stop (Ctrl-Z,
/// SIGTSTP, SIGTTIN, SIGTTOU) then stops the process; once continued it takes the settings
/// afresh, sets key mode again and goes on waiting. Any other such signal then ends the
/// process by that signal.
void wait_for_key();
