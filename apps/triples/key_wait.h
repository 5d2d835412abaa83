// One key press read straight from the terminal, for triples_10000.
#pragma once

/// Waits for one key on the controlling terminal (not standard input), without echo and
/// without Enter, and puts the terminal's settings back afterwards, also when SIGINT, SIGTERM,
/// SIGHUP or SIGQUIT ends the wait (the process then ends by that signal). Returns at once
/// when there is no controlling terminal.
void wait_for_key();
