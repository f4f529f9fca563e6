#pragma once

#include <QString>

class QWidget;

namespace ui {

// The program's message boxes, titled with the application's name. The questions default to
// the answer that changes nothing (No, Cancel).
void showMessage(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& question);
bool askOkCancel(QWidget* parent, const QString& question);

}  // namespace ui
