#pragma once

// Small pieces the master windows share.

#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QWidget;

namespace db {
class Dataset;
}

namespace master {

// The printing user of the session's time record, re-read first; empty without one.
QString printStamp();
// A '1'/'0' column shown as a check box.
QCheckBox* boundCheckBox(const QString& text, db::Dataset* ds, const QString& field,
                         QWidget* parent);
// A memo column in a multi-line box.
QPlainTextEdit* boundTextBox(db::Dataset* ds, const QString& field, QWidget* parent);

}  // namespace master
