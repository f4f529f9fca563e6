/*
 * Implements Prompter with modal Qt dialogs over the parent window given at construction.
 * Messages, warnings and yes/no or OK/cancel questions go to the ui helpers, while text entry, the
 * save-file choice and opening a file are built here from Qt classes.
 */
#include "documents/prompter.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QUrl>

#include "ui/messages.h"

namespace documents {

void DialogPrompter::inform(const QString& message) {
    ui::showMessage(parent_, message);
}

void DialogPrompter::warn(const QString& message) {
    ui::showError(parent_, message);
}

bool DialogPrompter::askYesNo(const QString& question) {
    return ui::askYesNo(parent_, question);
}

bool DialogPrompter::askOkCancel(const QString& question) {
    return ui::askOkCancel(parent_, question);
}

std::optional<QString> DialogPrompter::askText(const QString& title, const QString& label,
                                               const QString& initial) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Batal"));
    // Rejecting the dialog by its Batal button, Escape or closing it gives nullopt, which is
    // distinct from an accepted empty line.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

QString DialogPrompter::askSaveFileName(const QString& proposed, const QStringList& filters,
                                        const QString& selected, const QString& defaultSuffix) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    ui::setIndonesianTexts(dialog);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposed);
    // A cancelled dialog and an accepted one with no file both return an empty string, which is
    // how callers tell a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

bool DialogPrompter::openFile(const QString& path) {
    // False when no program could be started for the file's type.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace documents
