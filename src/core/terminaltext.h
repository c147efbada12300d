#pragma once
// Text bound for a terminal: what a user typed is shown, never obeyed. A control
// character (an escape sequence that would retitle the window or move the cursor, a
// carriage return that would overwrite a line) is written out in caret notation
// instead, as `cat -v` shows it.

#include <string>
#include <string_view>

namespace cablecalc {

// `text` with every control character but the line feed and the tab escaped: ESC as
// "^[", DEL as "^?", and a C1 control (U+0080 to U+009F in UTF-8) as "M-" and the
// caret form of its low seven bits ("M-^[" for U+009B). Other bytes stay as they are.
std::string escapeControls(std::string_view text);

}  // namespace cablecalc
