#pragma once

#include <QSpinBox>

namespace ui {

// Spin box for grid appearance: a range walked in fixed steps ("Spasi (%)" 100..400 by 100).
class SpinBox : public QSpinBox {
    Q_OBJECT
public:
    SpinBox(int minimum, int maximum, int step, QWidget* parent = nullptr);
};

}  // namespace ui
