/*
 * Tests the conversion between Qt colours and Windows colour integers, which hold red in the low
 * byte, then green, then blue. It also checks the default and converted colours of ui::GridColors.
 */
#include <gtest/gtest.h>

#include "ui/gridcolors.h"

namespace {

TEST(GridColors, WindowsColourValuesAreBlueGreenRed) {
    const struct {
        int value;
        QColor color;
    } cases[] = {
        {65535, QColor(255, 255, 0)},       // yellow
        {0, QColor(0, 0, 0)},               // black
        {15780518, QColor(166, 202, 240)},  // light sky blue
        {128, QColor(128, 0, 0)},           // maroon
        {0xFF0000, QColor(0, 0, 255)},      // blue
        {0x00FF00, QColor(0, 255, 0)},
    };
    for (const auto& c : cases) {
        // Each case is checked both ways. For example 15780518 is 0xF0CAA6: red 0xA6 = 166, green
        // 0xCA = 202 and blue 0xF0 = 240, and that colour must give back the same integer.
        EXPECT_EQ(ui::fromWinColor(c.value), c.color) << c.value;
        EXPECT_EQ(ui::toWinColor(c.color), c.value) << c.value;
    }
}

TEST(GridColors, DefaultsAreTheGridDefaultSection) {
    const ui::GridColors d;
    EXPECT_EQ(d.edit, QColor(255, 255, 0));
    EXPECT_EQ(d.editFont, QColor(0, 0, 0));
    EXPECT_EQ(d.read, QColor(166, 202, 240));
    EXPECT_EQ(d.readFont, QColor(128, 0, 0));
    const ui::GridColors w = ui::GridColors::fromWin(255, 0xFFFFFF, 0xC0C0C0, 0xFF);
    EXPECT_EQ(w.edit, QColor(255, 0, 0));
    EXPECT_EQ(w.editFont, QColor(255, 255, 255));
    EXPECT_EQ(w.read, QColor(192, 192, 192));
    EXPECT_EQ(w.readFont, QColor(255, 0, 0));
}

}  // namespace
