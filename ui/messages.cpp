/*
 * Every message box is built by one helper: a modal QMessageBox titled with the application
 * display name, with button captions from the given pairs and the same button set as default and
 * escape. The helper returns the standard button that was clicked. The public functions only
 * choose the icon, the buttons and the default. setIndonesianTexts relabels a QFileDialog after
 * switching it to Qt's own dialog.
 */
#include "ui/messages.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <initializer_list>
#include <utility>

namespace ui {

namespace {

using Button = std::pair<QMessageBox::StandardButton, const char*>;

QMessageBox::StandardButton run(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                std::initializer_list<Button> buttons,
                                QMessageBox::StandardButton byDefault) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    parent);
    for (const auto& [which, caption] : buttons) {
        // The caption replaces the standard text; "&" marks the accelerator letter.
        box.addButton(which)->setText(QString::fromUtf8(caption));
    }
    box.setDefaultButton(byDefault);
    // Enter and Escape both give the answer that changes nothing, e.g. No for askYesNo.
    box.setEscapeButton(byDefault);
    box.exec();
    // The asking functions compare this with Yes or Ok, so any other result reads as false.
    return box.standardButton(box.clickedButton());
}

}  // namespace

void showMessage(QWidget* parent, const QString& text) {
    run(parent, QMessageBox::Information, text, {{QMessageBox::Ok, "OK"}}, QMessageBox::Ok);
}

void showError(QWidget* parent, const QString& text) {
    run(parent, QMessageBox::Warning, text, {{QMessageBox::Ok, "OK"}}, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& question) {
    return run(parent, QMessageBox::Question, question,
               {{QMessageBox::Yes, "&Ya"}, {QMessageBox::No, "&Tidak"}},
               QMessageBox::No) == QMessageBox::Yes;
}

bool askOkCancel(QWidget* parent, const QString& question) {
    return run(parent, QMessageBox::Question, question,
               {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Batal"}},
               QMessageBox::Cancel) == QMessageBox::Ok;
}

void setIndonesianTexts(QFileDialog& dialog) {
    // The labels apply only to Qt's widget-based dialog, so the native one is turned off first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Lihat di:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nama file:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Jenis file:"));
    // The accept caption depends on the accept mode, which must therefore be set before this call.
    dialog.setLabelText(QFileDialog::Accept, dialog.acceptMode() == QFileDialog::AcceptSave
                                                 ? QStringLiteral("&Simpan")
                                                 : QStringLiteral("&Buka"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Batal"));
}

}  // namespace ui
