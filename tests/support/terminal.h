// What a test sees of a child's pseudo-terminal: its settings, the keys nobody has read, and the
// text the child wrote as the terminal shows it.
#pragma once

#include <termios.h>

#include <string>

#include "process.h"

namespace support {

/// `text` as a terminal's output processing passes it on: each newline becomes CR LF.
std::string as_on_terminal(const std::string& text);

/// The child's terminal settings now.
termios settings(const Child& child);

/// Whether the terminal is in key mode: no echo and no line editing.
bool in_key_mode(const Child& child);

/// The keyboard's bytes that nobody has read (what the shell would read next), taken from the
/// terminal's input queue, and the count the terminal gave for them (FIONREAD) beforehand.
struct Queued {
    int counted = -1;
    std::string bytes;
};
Queued queued_on_terminal(const Child& child);

/// Types `keys` on the child's keyboard. False if they did not all go in.
bool type_keys(const Child& child, const std::string& keys);

}  // namespace support
