// File names made from typed texts: always one valid name, the extension kept.

#include "core/filename.h"

#include <gtest/gtest.h>

namespace cablecalc {
namespace {

TEST(FileNameFromText, AlwaysOneValidNameWithItsExtension) {
    const std::string e = "\xc3\xa9";  // é, two bytes
    const struct {
        const char* what;
        std::string text, name;
    } cases[] = {
        {"plain", "Pump house", "Pump house.pdf"},
        {"blanks around", "  Pump  ", "Pump.pdf"},
        {"double quotes, read as a list by the dialog", "Pump \"A\"", "Pump _A_.pdf"},
        {"a quote mid-name", "Main 2\" duct", "Main 2_ duct.pdf"},
        {"folders and masks", "a/b*c?d", "a_b_c_d.pdf"},
        {"control characters", "\x1b]0;x\a\r\n\t", "_]0;x____.pdf"},
        {"hidden", "..rc", "rc.pdf"},
        {"nothing left", "  ...  ", "sheet.pdf"},
        {"empty", "", "sheet.pdf"},
        {"UTF-8 kept", "Caf" + e, "Caf" + e + ".pdf"},
        {"300 characters cut to fit", std::string(300, 'x'), std::string(251, 'x') + ".pdf"},
        {"32767 characters keep the extension", std::string(32767, 'x'), std::string(251, 'x') + ".pdf"},
        // 250 bytes, then é would end at byte 252: cut before it, never inside.
        {"cut at a character boundary", std::string(250, 'x') + e + "yy", std::string(250, 'x') + ".pdf"},
        {"cut leaves no trailing blank", std::string(250, 'x') + "  z", std::string(250, 'x') + ".pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = fileNameFromText(c.text, ".pdf", "sheet");
        EXPECT_EQ(name, c.name);
        EXPECT_LE(name.size(), MaxFileNameBytes);
    }
}

}  // namespace
}  // namespace cablecalc
