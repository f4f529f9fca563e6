#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace ui {

// The program's message boxes, titled with the application's name, with Indonesian buttons
// ("Ya"/"Tidak", "OK"/"Batal"). The questions default to the answer that changes nothing.
void showMessage(QWidget* parent, const QString& text);
// A refused operation or a server error: the same box with the warning icon.
void showError(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& question);
bool askOkCancel(QWidget* parent, const QString& question);

// The texts of a file dialog in Indonesian (Qt has no translation of its own for them here).
void setIndonesianTexts(QFileDialog& dialog);

}  // namespace ui
