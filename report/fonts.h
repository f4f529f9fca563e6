#pragma once

#include <QFont>

#include "report/reportdef.h"

class QPaintDevice;

namespace report {

// Text is measured at the resolution of the PDF output so layout and print agree.
constexpr int kMeasureDpi = 300;

QFont toQFont(const FontSpec& spec);
QPaintDevice* measureDevice();

}  // namespace report
