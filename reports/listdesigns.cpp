/*
 * Connects a window's grid to the report list designer. gridListColumns turns grid columns into
 * printable list columns. SavedListDesign loads a design from a settings section, lets an editor
 * change a copy and writes the result back. renderDesignedList lays out the design over a dataset
 * for the preview.
 */
#include "reports/listdesigns.h"

#include <QDialog>

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/outputcontroller.h"
#include "documents/prompter.h"
#include "report/designdialog.h"

namespace reports {

namespace {
// Every window's design is stored under this one key, told apart by section.
const QString kDesignKey = QStringLiteral("ListDesign");
}

QList<report::ListColumn> gridListColumns(const db::Dataset& dataset,
                                          const ui::GridColumns& columns) {
    QList<report::ListColumn> out;
    // Columns whose field the dataset lacks are dropped. A field with a display pattern is printed
    // as a figure: width 22 and right-aligned; any other field gets width 50 and left alignment.
    // Titles swap '~' for a space, so "Gudang~Benang Grey" prints as "Gudang Benang Grey".
    for (const ui::GridColumn& c : columns) {
        const int f = dataset.fieldIndex(c.field);
        if (f < 0)
            continue;
        const QString pattern = dataset.fields().at(f).displayPattern;
        out << report::listColumn(
            c.field, QString(c.title).replace(QLatin1Char('~'), QLatin1Char(' ')),
            pattern.isEmpty() ? 50.0 : 22.0,
            pattern.isEmpty() ? report::Align::Left : report::Align::Right, pattern);
    }
    return out;
}

bool editListDesignInDialog(report::ListDesign& design, QWidget* parent) {
    report::ListDesignDialog dialog(design, parent);
    return dialog.exec() == QDialog::Accepted;
}

SavedListDesign::SavedListDesign(TDMFrm* dm, QString section, QList<report::ListColumn> defaults)
    : dm_(dm), section_(std::move(section)), design_(std::move(defaults)) {
    if (dm_) {
        // Only a stored value is loaded; without dm, or with no entry, the defaults stand.
        if (const auto saved = dm_->settings().value(section_, kDesignKey))
            design_.load(*saved);
    }
}

bool SavedListDesign::edit(const ListDesignEditor& editor, QWidget* parent,
                           documents::Prompter& prompter) {
    // The editor works on a copy, so a cancelled edit leaves design_ unchanged.
    report::ListDesign edited = design_;
    if (!(editor ? editor(edited, parent) : editListDesignInDialog(edited, parent)))
        return false;
    design_ = edited;
    // The accepted edit is kept even when the write fails. A message is shown only if
    // settingsWriteFailure gives one.
    if (dm_ && !dm_->settings().writeString(section_, kDesignKey, design_.save())) {
        if (const auto message = dm_->settingsWriteFailure(dm_->settings().path()))
            prompter.inform(*message);
    }
    return true;
}

report::RenderedReport renderDesignedList(TDMFrm* dm, const db::Dataset& dataset,
                                          const QList<report::ListColumn>& columns,
                                          const QString& startText, const QString& endText) {
    report::ListReportSpec spec;
    QString kindName;
    // With no active item-kind query or no current row, kindName stays empty and the title is just
    // "MUTASI STOK ".
    if (dm && dm->QJnsItem->isActive() && dm->QJnsItem->currentRow() >= 0)
        kindName = dm->QJnsItem->value(QStringLiteral("JNS_BRG")).toString();
    spec.title = QStringLiteral("MUTASI STOK ") + kindName;
    spec.period = startText + QStringLiteral(" SD ") + endText;
    if (dm) {
        const core::CompanyRecord& c = dm->company();
        spec.company = {c.perusahaan, c.alamat1, c.telepon1};
        // Reopened so that the stamp is fetched again for this print.
        dm->QTime->close();
        dm->QTime->open();
        spec.printStamp = dm->QTime->value(QStringLiteral("VUSER_CETAK")).toString();
    }
    spec.columns = columns;
    spec.page = report::PageSetup::a4(true);
    // source lives on this stack frame and is used only by the layout call below, which finishes
    // before the function returns. An inactive dataset gives no row source.
    documents::DatasetSource source(&dataset);
    spec.rows = dataset.isActive() ? &source : nullptr;
    return report::Engine().layout(report::buildListReport(spec), spec.rows);
}

}  // namespace reports
