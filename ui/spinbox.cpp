/*
 * A QSpinBox set to a range and step, starting at the minimum, unaccelerated.
 */
#include "ui/spinbox.h"

namespace ui {

SpinBox::SpinBox(int minimum, int maximum, int step, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setSingleStep(step);
    setValue(minimum);
    setAccelerated(false);
}

}  // namespace ui
