#pragma once

#include <QDialog>

#include "report/listdesign.h"

class QTableWidget;

namespace report {

// Edits a list report's layout: which columns print, their order, titles and widths.
// The design is changed only when the dialog is accepted with valid values.
class ListDesignDialog : public QDialog {
    Q_OBJECT
public:
    ListDesignDialog(ListDesign& design, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    // Moves the current row; the buttons call these.
    void moveCurrent(int delta);
    void restoreDefaults();

    // Checks the table and writes it into the design; an error message if a value is bad.
    QString apply();

public slots:
    void accept() override;

private:
    void fill(const QList<ListColumn>& columns);

    ListDesign& design_;
    QTableWidget* table_;
};

}  // namespace report
