/*
 * A dialog with one table row per column of a ListDesign, showing its print check, field name,
 * title and width. The user edits these cells, reorders rows with the up and down buttons or
 * reloads the defaults. All of this stays in the widgets until accept calls apply. apply rebuilds
 * the layout on a reset copy in the table's row order and writes it back to the referenced design
 * only when every row passes; otherwise a warning shows and the dialog stays open.
 */
#include "report/designdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// The indices of the table's columns; ColumnCount is the number of them.
enum Col { Visible, Field, Title, Width, ColumnCount };

}  // namespace

ListDesignDialog::ListDesignDialog(ListDesign& design, QWidget* parent)
    : QDialog(parent), design_(design), table_(new QTableWidget(this)) {
    setWindowTitle(QStringLiteral("Design"));
    table_->setColumnCount(ColumnCount);
    table_->setHorizontalHeaderLabels({QStringLiteral("Cetak"), QStringLiteral("Kolom"),
                                       QStringLiteral("Judul"), QStringLiteral("Lebar (mm)")});
    table_->horizontalHeader()->setSectionResizeMode(Title, QHeaderView::Stretch);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setVisible(false);

    auto* up = new QPushButton(QStringLiteral("Naik"), this);
    auto* down = new QPushButton(QStringLiteral("Turun"), this);
    auto* reset = new QPushButton(QStringLiteral("Default"), this);
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(reset, &QPushButton::clicked, this, &ListDesignDialog::restoreDefaults);
    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addWidget(reset);
    side->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Batal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ListDesignDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ListDesignDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(table_, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    resize(560, 420);
    fill(design_.columns());
}

void ListDesignDialog::fill(const QList<ListColumn>& columns) {
    table_->setRowCount(static_cast<int>(columns.size()));
    for (int r = 0; r < columns.size(); ++r) {
        const ListColumn& c = columns[r];
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        // The field name rides in the check item's UserRole, and apply identifies the row's column
        // by it. The Field cell itself has no editable flag.
        check->setData(Qt::UserRole, c.field);
        table_->setItem(r, Visible, check);
        auto* field = new QTableWidgetItem(c.field);
        field->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(r, Field, field);
        table_->setItem(r, Title, new QTableWidgetItem(c.title));
        // The width is shown in the user's locale with one decimal.
        table_->setItem(r, Width, new QTableWidgetItem(QLocale().toString(c.widthMm, 'f', 1)));
    }
}

void ListDesignDialog::moveCurrent(int delta) {
    const int from = table_->currentRow();
    const int to = from + delta;
    // With no current row, or a move past either end, nothing happens.
    if (from < 0 || to < 0 || to >= table_->rowCount())
        return;
    for (int c = 0; c < ColumnCount; ++c) {
        // takeItem detaches an item without deleting it. Swapping every cell moves the whole row,
        // including the UserRole field name.
        QTableWidgetItem* a = table_->takeItem(from, c);
        QTableWidgetItem* b = table_->takeItem(to, c);
        table_->setItem(from, c, b);
        table_->setItem(to, c, a);
    }
    // The cursor follows the moved row, so repeated presses keep moving the same column.
    table_->setCurrentCell(to, table_->currentColumn() < 0 ? 0 : table_->currentColumn());
}

void ListDesignDialog::restoreDefaults() {
    // The defaults come from a reset copy and reach only the table; design_ is unchanged until
    // accept.
    ListDesign fresh = design_;
    fresh.reset();
    fill(fresh.columns());
}

QString ListDesignDialog::apply() {
    // Build the new layout on a copy so a bad value leaves the design untouched.
    ListDesign edited = design_;
    // Starting from the reset order, each row's field is looked up and moved to position r, so the
    // row order of the table becomes the column order of the design.
    edited.reset();
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QString field = table_->item(r, Visible)->data(Qt::UserRole).toString();
        int index = -1;
        // With no break, the last column whose field matches is the one taken.
        for (int i = 0; i < edited.count(); ++i)
            if (edited.columns()[i].field == field)
                index = i;
        if (index < 0)
            return QStringLiteral("Kolom tidak ada !");
        QString err = edited.move(index, r - index);
        if (!err.isEmpty())
            return err;
        bool ok = false;
        const QString widthText = table_->item(r, Width)->text().trimmed();
        // A width typed in the user's locale is parsed first; only when that fails is the C
        // locale, with a point as decimal separator, tried.
        double width = QLocale().toDouble(widthText, &ok);
        if (!ok)
            width = QLocale::c().toDouble(widthText, &ok);
        if (!ok)
            return QStringLiteral("Lebar kolom %1 harus berupa angka !").arg(field);
        err = edited.setWidth(r, width);
        if (!err.isEmpty())
            return err;
        edited.setTitle(r, table_->item(r, Title)->text());
        edited.setVisible(r, table_->item(r, Visible)->checkState() == Qt::Checked);
    }
    // This line is reached only when every row passed. design_ is a reference, so the caller's
    // design changes here.
    design_ = edited;
    return {};
}

void ListDesignDialog::accept() {
    const QString err = apply();
    if (!err.isEmpty()) {
        // On a bad value the dialog stays open with the user's edits intact.
        QMessageBox::warning(this, windowTitle(), err);
        return;
    }
    QDialog::accept();
}

}  // namespace report
