// trisum_pairs' default text, built from its description rather than by the program's code.
#pragma once

#include <string>

namespace expected {

/// The run's text: the one pair of 99604, T(323) + T(307), shown as 631 and 16; the gap; 13
/// rows of T(j) + T(k) cells, each right-aligned in three columns and followed by two blanks,
/// the zero cell blank; three newlines in front of every row.
inline std::string pairs_text() {
    std::string text = "\nsolution  1 :  631  16";
    text += "\n\n";
    for (int j = 0; j <= 12; ++j) {
        text += "\n\n\n";
        for (int k = 0; k <= 14; ++k) {
            const int value = j * (j + 1) / 2 + k * (k + 1) / 2;
            const std::string digits = value == 0 ? "" : std::to_string(value);
            text += std::string(3 - digits.size(), ' ') + digits + "  ";
        }
    }
    return text;
}

}  // namespace expected
