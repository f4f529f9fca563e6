#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace format {

// Formats a value with a picture of up to three sections "positive;negative;zero".
// In a section: 0 = digit always shown, # = digit shown when significant, the first "." marks
// the decimal point, a "," anywhere switches on thousands grouping, "E+"/"E-" followed by 0s
// gives scientific notation, text in '...' or "..." and any other character are copied.
// The negative section shows the absolute value; a missing or empty negative or zero section
// falls back to the first one (then a minus is written in front). A value that rounds to zero
// uses the zero section. Rounding is half away from zero on the value's 15 significant digits.
// Decimal and group separators come from the locale.
QString formatNumber(double value, const QString& pattern, const QLocale& locale = QLocale());

// Reads a typed number: optional sign or enclosing parentheses, digits grouped by the locale's
// group separator in threes (grouping is optional), the locale's decimal separator. Returns
// nothing for anything else, so "0.12" is refused where the decimal separator is a comma.
std::optional<double> parseNumber(const QString& text, const QLocale& locale = QLocale());

// The shape of the section a non-negative value would use, for writers that hand the format on
// to other programs (spreadsheets).
struct NumberShape {
    bool grouping = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool scientific = false;
};
NumberShape numberShape(const QString& pattern);

// Each section of a picture: its shape and the literal text before and after its digits.
// A section without any digit placeholder (a zero shown as "-") has hasDigits false.
struct NumberSection {
    NumberShape shape;
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool empty = true;  // nothing between the semicolons: the first section stands in
};
std::vector<NumberSection> numberSections(const QString& pattern);

}  // namespace format
