/*
 * Converts between QColor and integers that pack red in the lowest byte, then green, then blue.
 */
#include "ui/gridcolors.h"

namespace ui {

QColor fromWinColor(int value) {
    // E.g. 0x332211 gives red 0x11, green 0x22, blue 0x33.
    const auto v = static_cast<unsigned>(value);
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu),
                  static_cast<int>((v >> 16) & 0xFFu));
}

int toWinColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

GridColors GridColors::fromWin(int edit, int editFont, int read, int readFont) {
    return {fromWinColor(edit), fromWinColor(editFont), fromWinColor(read), fromWinColor(readFont)};
}

}  // namespace ui
