#pragma once

#include <QColor>

namespace ui {

// Colours are kept in the settings file as Windows colour values: 0x00BBGGRR.
QColor fromWinColor(int value);
int toWinColor(const QColor& color);

// Cell colours of a data grid: editable columns get one pair, read-only columns the other.
struct GridColors {
    QColor edit = fromWinColor(65535);
    QColor editFont = fromWinColor(0);
    QColor read = fromWinColor(15780518);
    QColor readFont = fromWinColor(128);

    static GridColors fromWin(int edit, int editFont, int read, int readFont);
};

// Colours of one cell chosen by a window (e.g. rows marked by a rights flag).
struct CellColors {
    QColor background;
    QColor foreground;
};

}  // namespace ui
