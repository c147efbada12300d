// Text for a terminal: control characters shown, never obeyed.

#include "core/terminaltext.h"

#include <gtest/gtest.h>

namespace cablecalc {
namespace {

TEST(EscapeControls, ShowsControlCharactersAndKeepsTheRest) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"Pump A", "Pump A"},
        {"line\nnext\tcolumn", "line\nnext\tcolumn"},
        {"\x1b]0;pwned\a", "^[]0;pwned^G"},  // a window title sequence
        {"a\r\nb", "a^M\nb"},
        {std::string("nul\0here", 8), "nul^@here"},
        {"del\x7f", "del^?"},
        {"csi\xc2\x9b"
         "2J",
         "csiM-^[2J"},                                                               // U+009B, the C1 form of ESC [
        {"\xc2\x80 \xc2\x9f", "M-^@ M-^_"},                                          // the C1 range's ends
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac", "caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac"},  // é, no-break space, €
        {"\xc2", "\xc2"},                                                            // a lone lead byte is no control
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(escapeControls(c.text), c.shown);
    }
}

}  // namespace
}  // namespace cablecalc
