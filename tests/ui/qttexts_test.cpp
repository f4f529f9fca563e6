// Qt's own dialogs and menus with the program's translator installed: what the user sees is
// Indonesian, and none of the English texts the table translates is left over.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <memory>

#include "ui/qttexts.h"

namespace {

// A caption without its accelerator mark and shortcut ("&Undo\tCtrl+Z" -> "Undo").
QString plain(QString text) {
    // A caption without a tab comes back whole; with a tab, only the part before the first one is
    // kept.
    text = text.section(QLatin1Char('\t'), 0, 0);
    // Every ampersand goes, so a doubled "&&", which Qt shows as one ampersand, disappears as
    // well.
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Every text of a widget tree the user can read: labels, buttons, group titles, actions
// (menus and tool buttons) with their tooltips, headers, window title.
QStringList visibleTexts(const QWidget& root) {
    QStringList texts{plain(root.windowTitle())};
    for (const auto* label : root.findChildren<QLabel*>()) texts << plain(label->text());
    // QAbstractButton covers push buttons, tool buttons, check boxes and radio buttons. A tool
    // button that shows only an icon still counts through its tooltip.
    for (const auto* button : root.findChildren<QAbstractButton*>())
        texts << plain(button->text()) << plain(button->toolTip());
    for (const auto* box : root.findChildren<QGroupBox*>()) texts << plain(box->title());
    for (const auto* action : root.findChildren<QAction*>())
        texts << plain(action->text()) << plain(action->toolTip());
    // Header captions come from the view's model, which a QTreeView need not have; the null check
    // in the loop condition skips such a view.
    for (const auto* view : root.findChildren<QTreeView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int c = 0; model != nullptr && c < model->columnCount(); ++c)
            texts << plain(model->headerData(c, Qt::Horizontal).toString());
    }
    // Widgets without a title or tooltip leave empty strings. They are dropped here so that they
    // never reach the comparisons or the failure output.
    texts.removeAll(QString());
    return texts;
}

// English texts of the translated table that a user of these dialogs would otherwise meet.
const QStringList kEnglish = {
    "Select Font",
    "Font",
    "Font style",
    "Size",
    "Effects",
    "Strikeout",
    "Underline",
    "Sample",
    "Writing System",
    "OK",
    "Cancel",
    "Look in:",
    "File name:",
    "Files of type:",
    "Open",
    "Save",
    "Save As",
    "Back",
    "Go back",
    "Forward",
    "Go forward",
    "Parent Directory",
    "Go to the parent directory",
    "Create New Folder",
    "Create a New Folder",
    "List View",
    "Change to list view mode",
    "Detail View",
    "Change to detail view mode",
    "Rename",
    "Delete",
    "Show hidden files",
    "New Folder",
    "Name",
    "Type",
    "Date Modified",
    "Undo",
    "Redo",
    "Cut",
    "Copy",
    "Paste",
    "Select All",
    "Yes",
    "No",
    "Close",
    "Show Details...",
};

// "OK" is the same word in both languages.
QStringList leftovers(const QStringList& texts) {
    QStringList english;
    for (const QString& t : texts) {
        // contains() compares whole strings, so a translated caption that merely includes an
        // English word is not reported.
        if (t != QLatin1String("OK") && kEnglish.contains(t))
            english << t;
    }
    return english;
}

class QtTextsTest : public ::testing::Test {
protected:
    // Every test installs the translator again, on top of the installs of earlier tests in the
    // same process; InstallsOnce counts the result.
    void SetUp() override { ui::QtTexts::install(); }
};

TEST_F(QtTextsTest, InstallsOnce) {
    ui::QtTexts::install();
    // After SetUp's call and this one, exactly one translator object may be a direct child of the
    // application, so a repeated install must reuse it.
    EXPECT_EQ(qApp->findChildren<ui::QtTexts*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    // Texts outside the table stay as Qt wrote them; shortcut names stay parseable.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Alt+Left"), QStringLiteral("Alt+Left"));
    // The accelerator mark is part of both the key and the translation, so the Alt shortcut
    // survives in the translated dialog.
    EXPECT_EQ(QCoreApplication::translate("QFontDialog", "&Font"), QStringLiteral("&Huruf"));
    // The disambiguation is part of the key.
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Type", "All other platforms"),
              QStringLiteral("Jenis"));
    // The same source text under another disambiguation is not in the table, so it comes back in
    // English.
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Type", "Match OS X Finder"),
              QStringLiteral("Type"));
}

TEST_F(QtTextsTest, FontDialogIsIndonesian) {
    QFontDialog dialog;
    // Qt's own widget dialog is forced so that its texts exist as child widgets that visibleTexts
    // can walk; a native dialog has no such children.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.show();
    const QStringList texts = visibleTexts(dialog);
    EXPECT_TRUE(leftovers(texts).isEmpty()) << leftovers(texts).join('|').toStdString();
    for (const char* shown : {"Pilih Huruf", "Huruf", "Gaya huruf", "Ukuran", "Efek", "Coret",
                              "Garis bawah", "Contoh", "Sistem tulisan", "OK", "Batal"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
}

TEST_F(QtTextsTest, FileDialogAndItsContextMenuAreIndonesian) {
    QTemporaryDir dir;
    // Both accept modes are shown because the accept button reads Open or Save by mode; the last
    // check of each pass looks for it.
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog(nullptr, QString(), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.show();
        QStringList texts = visibleTexts(dialog);
        // The list's context menu is built when it is asked for; its actions live on.
        auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        // The slot behind the signal shows the menu modally, so this zero timer fires inside the
        // menu's loop. It reads the actions and closes the menu, which lets the invoke below
        // return.
        QTimer::singleShot(0, [&texts] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* a : menu->actions()) texts << plain(a->text());
                menu->close();
            }
        });
        // Emitting the list's signal runs the dialog's own handler, as a right-click on the list
        // would.
        QMetaObject::invokeMethod(list, "customContextMenuRequested", Q_ARG(QPoint, QPoint(1, 1)));
        texts.removeAll(QString());
        EXPECT_TRUE(leftovers(texts).isEmpty()) << leftovers(texts).join('|').toStdString();
        for (const char* shown :
             {"Lihat di:", "Nama file:", "Jenis file:", "Kembali", "Maju", "Folder Induk",
              "Buat Folder Baru", "Tampilan Daftar", "Tampilan Rinci", "Nama", "Ukuran", "Batal",
              "Ganti Nama", "Hapus", "Tampilkan file tersembunyi", "Folder Baru"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
        EXPECT_TRUE(texts.contains(mode == QFileDialog::AcceptSave ? QStringLiteral("Simpan")
                                                                   : QStringLiteral("Buka")));
    }
}

TEST_F(QtTextsTest, EditContextMenuIsIndonesian) {
    QLineEdit edit(QStringLiteral("teks"));
    // The caller owns the menu that createStandardContextMenu returns; the unique_ptr deletes it
    // at the end of the test.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << plain(a->text());
    texts.removeAll(QString());
    EXPECT_TRUE(leftovers(texts).isEmpty()) << leftovers(texts).join('|').toStdString();
    // The captions are compared in order, so a reordered or extra action fails too; the
    // separators' empty texts were removed just above.
    EXPECT_EQ(texts, (QStringList{"Batalkan", "Ulangi", "Potong", "Salin", "Tempel", "Hapus",
                                  "Pilih Semua"}));
}

TEST_F(QtTextsTest, StandardButtonsAreIndonesian) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KALIMBO"), QStringLiteral("x"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel |
                        QMessageBox::Close);
    // A detailed text makes the box add its "Show Details..." button, expected below as "Tampilkan
    // Rincian...".
    box.setDetailedText(QStringLiteral("rincian"));
    box.show();
    const QStringList texts = visibleTexts(box);
    EXPECT_TRUE(leftovers(texts).isEmpty()) << leftovers(texts).join('|').toStdString();
    for (const char* shown : {"Ya", "Tidak", "OK", "Batal", "Tutup", "Tampilkan Rincian..."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;

    // Save and Discard are not among the message box's buttons, so a button box supplies them; its
    // buttons exist without being shown.
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Discard);
    EXPECT_EQ(plain(buttons.button(QDialogButtonBox::Save)->text()), QStringLiteral("Simpan"));
    EXPECT_EQ(plain(buttons.button(QDialogButtonBox::Discard)->text()), QStringLiteral("Buang"));
}

}  // namespace
