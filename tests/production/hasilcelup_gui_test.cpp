/*
 * Drives THasilCelupFrm for transaction 792 through its real widgets: mouse clicks, key presses,
 * and pick-list dialogs answered by a queued timer. The first window creates a header and a line,
 * ticks Posting and saves. A second window finds the document through the browse page and opens it
 * with a double click. Direct SQL then checks the stored header and line. Finally the documents of
 * the day, the realisasi_po row keyed by the reference and the dyeing fixture are removed.
 */
#include "docenv.h"
#include "production/hasilcelupfrm.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/picklist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Takes the first button whose text matches exactly, mnemonic '&' included, and which lies inside
// page, so a button of the same text elsewhere in the window is not taken. Returns nullptr when no
// button matches.
QPushButton* buttonNamed(QWidget* root, const QString& text, QWidget* page) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text && page->isAncestorOf(b)) {
            return b;
        }
    }
    return nullptr;
}

// Chooses the row whose `field` is `value` in the pick list the next drop-down shows.
void chooseWhenShown(const QString& field, const QString& value) {
    // A zero-delay single shot runs once events are processed, which happens inside the modal
    // pick-list loop. It must therefore be queued before the drop-down is requested.
    QTimer::singleShot(0, [field, value] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        // ASSERT_NE here returns only from the lambda, not from the test.
        ASSERT_NE(dialog, nullptr);
        db::Dataset* list = dialog->grid()->dataset();
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->value(r, field).toString() == value) {
                dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(r, 0));
                dialog->accept();
                return;
            }
        }
        // Rejecting the dialog when no row matches ends its modal loop, so the test reports the
        // failure instead of hanging.
        ADD_FAILURE() << "no row " << value.toStdString();
        dialog->reject();
    });
}

// The clerk enters one dyeing result through the window: header, machine, item, colour,
// pieces and lot in the line grid, then ticks "Posting" and saves.
TEST(HasilCelupWindow, EntersAWholeDocumentThroughTheWidgets) {
    docenv::Session session;
    // Every 792 document of this day is deleted first, so the browse page later finds exactly the
    // one entered here.
    const QDate day(2044, 2, 3);
    // The process id keeps the reference apart from that of any other run at the same time.
    const QString reference = QStringLiteral("GUI-%1").arg(getpid());
    docenv::deleteDocuments("792", QDateTime(day, {0, 0}), QDateTime(day, {23, 59, 59}));
    const auto fixture = docenv::createDyeingFixture(QDateTime({2024, 1, 2}, {8, 0}), 40);
    docenv::ScriptedPrompter prompter;
    QString number;
    TDMFrm& dm = session.dm();
    // The three rights are set on the shared data module before either window is built.
    dm.inputRight = true;
    dm.exportRight = true;
    dm.designRight = true;
    {
        production::THasilCelupFrm window(dm);
        window.setPrompter(&prompter);
        window.open("HasilPencelupan1", "792", "792. Hasil Pence&lupan", {"21", "21", "21"});
        // The title is the caption upper-cased, with the '&' mnemonic removed.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("792. HASIL PENCELUPAN"));
        window.show();
        QApplication::setActiveWindow(&window);
        // The window must be active for the focus check and the key clicks to reach its widgets.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.showEntryPage();
        QWidget* page = window.pages()->currentWidget();

        QTest::mouseClick(buttonNamed(&window, "&Baru", page), Qt::LeftButton);
        ASSERT_TRUE(window.entryController().hasHeader())
            << prompter.messages.join("|").toStdString();
        page->findChild<QDateTimeEdit*>()->setDateTime(QDateTime(day, {9, 30}));
        auto* noBukti = page->findChild<ui::DbEdit*>("NO_BUKTI");
        ASSERT_NE(noBukti, nullptr);
        QTest::keyClicks(noBukti, reference);
        QComboBox* shift = nullptr;
        QComboBox* group = nullptr;
        for (QComboBox* c : page->findChildren<QComboBox*>()) {
            // The shift box is the one listing "4" but not "A", and the group box is one listing
            // "G".
            if (c->findText("4") >= 0 && c->findText("A") < 0) {
                shift = c;
            } else if (c->findText("G") >= 0) {
                group = c;
            }
        }
        ASSERT_TRUE(shift && group);
        // Enter moves on to the next header field: the shift.
        noBukti->setFocus();
        QTest::keyClick(noBukti, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), shift);
        shift->setCurrentText("2");
        // setCurrentText does not emit textActivated, so it is emitted by hand to run the window's
        // handlers as a user choice would.
        emit shift->textActivated("2");
        group->setCurrentText("B");
        emit group->textActivated("B");

        QCheckBox* posting = nullptr;
        for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
            if (box->text() == "Posting") {
                posting = box;
            }
        }
        ASSERT_NE(posting, nullptr);
        EXPECT_FALSE(posting->isChecked());
        EXPECT_TRUE(posting->isEnabled());
        EXPECT_TRUE(testenv::numberLabelTexts(window, "792").isEmpty())
            << "no number before posting";

        ui::DataGrid* grid = window.lineGrid();
        grid->setFocus();
        // Insert in the line grid adds a line, and before that it saves the header unposted.
        QTest::keyClick(grid, Qt::Key_Insert);
        // The header was saved unposted: only the entry page shows until it is posted.
        EXPECT_FALSE(window.pages()->isTabVisible(1));
        EXPECT_FALSE(window.pages()->isTabVisible(2));
        ASSERT_EQ(window.entryController().lines().rowCount(), 1)
            << prompter.messages.join("|").toStdString();
        // Opens the cell's picker, queues the choice, then requests the drop-down. Moving to
        // NO_BATCH closes the editor. Flushing deferred deletes destroys that editor, so the next
        // pick's last() finds the new one.
        auto pick = [&](const QString& field, const QString& listField, const QString& value) {
            const QModelIndex index = grid->model()->index(0, grid->columnOf(field));
            grid->setCurrentIndex(index);
            grid->edit(index);
            const auto editors = grid->findChildren<ui::PickListEdit*>();
            ASSERT_FALSE(editors.isEmpty()) << field.toStdString();
            ui::PickListEdit* editor = editors.last();
            chooseWhenShown(listField, value);
            emit editor->dropDownRequested();
            grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("NO_BATCH")));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        pick("NO_MESIN", "KD_SUB_LOKASI", fixture.machine);
        pick("KD_ITEM", "KD_ITEM", fixture.dyedItem);
        pick("KD_WARNA", "KD_WARNA", "W0002");
        // QTY2 and the lot are set through the model, without an editor.
        ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, grid->columnOf("QTY2")), 8));
        ASSERT_TRUE(
            grid->model()->setData(grid->model()->index(0, grid->columnOf("KD_ITEM2")), "LOT-G"));
        posting->click();
        QTest::mouseClick(buttonNamed(&window, "&Simpan", page), Qt::LeftButton);
        EXPECT_TRUE(window.entryController().isPosted());
        // What the clerk sees: the number in blue and as a barcode, the ticked box, the pages
        // back, the sums under the lines.
        number = docenv::admin()
                     .scalar(QStringLiteral("select no_nota from ivarto_db3.bukti where no_bukti "
                                            "= :p and kd_transaksi = '792'"),
                             {{"p", {reference}}})
                     .toString();
        EXPECT_EQ(testenv::numberLabelTexts(window, "792"), QStringList{number});
        ASSERT_NE(window.findChild<ui::BarcodeLabel*>(), nullptr);
        EXPECT_EQ(window.findChild<ui::BarcodeLabel*>()->text(), number);
        EXPECT_TRUE(posting->isChecked());
        EXPECT_TRUE(window.pages()->isTabVisible(1));
        EXPECT_TRUE(window.pages()->isTabVisible(2));
        // The QTY1 footer shows two decimals with a comma, while QTY2 shows a whole number.
        EXPECT_EQ(grid->footer("QTY1"), QStringLiteral("10,00"));
        EXPECT_EQ(grid->footer("QTY2"), QStringLiteral("8"));
        // Posting says so once, with the number it gave.
        EXPECT_EQ(prompter.messages, QStringList{"Data sudah di-POSTING, No. Nota " + number});
        prompter.messages.clear();
        // Pictures of both pages for a look by eye, when asked for.
        if (const char* dir = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
            window.resize(1200, 700);
            window.grab().save(QString::fromLocal8Bit(dir) + "/hasilcelup_entry.png");
            window.showBrowsePage();
            window.browseController().setStartDate(day);
            window.browseController().run();
            window.browseGrid()->reload();
            window.grab().save(QString::fromLocal8Bit(dir) + "/hasilcelup_browse.png");
        }
        window.close();
    }
    {
        // Another window finds it through the browse page: the period, "Oke", a double click.
        production::THasilCelupFrm window(dm);
        window.setPrompter(&prompter);
        window.open("HasilPencelupan1", "792", "792. Hasil Pence&lupan", {"21", "21", "21"});
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTabBar* tabs = window.pages()->tabBar();
        // Clicking tab 1 at the centre of its rectangle opens the browse page the way a user
        // would.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_EQ(window.pages()->currentIndex(), 1);
        QWidget* browsePage = window.pages()->currentWidget();
        window.browseController().setStartDate(day);
        window.browseController().setEndDate(day);
        // "Oke" runs the query for the period of this one day.
        QTest::mouseClick(buttonNamed(&window, "Oke", browsePage), Qt::LeftButton);
        ui::DataGrid* list = window.browseGrid();
        ASSERT_EQ(list->dataset()->rowCount(), 1) << prompter.messages.join("|").toStdString();
        EXPECT_EQ(list->footer("QTY2"), QStringLiteral("8"));
        EXPECT_TRUE(testenv::numberLabelTexts(window, "792").isEmpty());

        const QModelIndex cell = list->model()->index(0, list->columnOf("NO_NOTA"));
        ASSERT_EQ(list->model()->data(cell).toString(), number);
        // A double click is a click and a second press in quick succession.
        const QPoint at = list->visualRect(cell).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(window.pages()->currentIndex(), 0) << "the double click shows the document";
        EXPECT_EQ(testenv::numberLabelTexts(window, "792"), QStringList{number});
        EXPECT_EQ(window.findChild<ui::BarcodeLabel*>()->text(), number);
        EXPECT_EQ(window.entryController().lines().rowCount(), 1);
        EXPECT_EQ(window.lineGrid()->footer("QTY1"), QStringLiteral("10,00"));
        // Opening the document puts its number into the EditCari search box.
        EXPECT_EQ(window.findChild<QLineEdit*>("EditCari")->text(), number);
        for (QCheckBox* box : window.pages()->currentWidget()->findChildren<QCheckBox*>()) {
            if (box->text() == "Posting") {
                EXPECT_TRUE(box->isChecked());
            }
        }
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
        window.close();
    }
    // The columns are read by position in the order of the select list: 0 is no_nota and 12 is
    // kd_sub_lokasi.
    const db::Result r = docenv::admin().exec(
        QStringLiteral("select h.no_nota, h.ispost, h.shift, h.grup, h.kd_div, d.no_mesin, "
                       "d.kd_item, d.kd_warna, d.qty2, d.qty1, d.kd_item2, d.no_batch, "
                       "d.kd_sub_lokasi from ivarto_db3.bukti h join ivarto_db3.bukti_detail d "
                       "on d.ibukti = h.ibukti where h.no_bukti = :p and h.kd_transaksi = '792'"),
        {{"p", {reference}}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_TRUE(r.text(0, 0).startsWith("792-"));
    EXPECT_EQ(r.text(0, 1), "1");
    EXPECT_EQ(r.text(0, 2), "2");
    EXPECT_EQ(r.text(0, 3), "B");
    EXPECT_EQ(r.text(0, 4), "312");
    EXPECT_EQ(r.text(0, 5), fixture.machine);
    EXPECT_EQ(r.text(0, 6), fixture.dyedItem);
    EXPECT_EQ(r.text(0, 7), "W0002");
    EXPECT_EQ(r.value(0, 8).toDouble(), 8.0);
    EXPECT_EQ(r.value(0, 9).toDouble(), 10.0);
    EXPECT_EQ(r.text(0, 10), "LOT-G");
    // NO_BATCH was never typed; it holds the document date as dd/MM/yy.
    EXPECT_EQ(r.text(0, 11), day.toString("dd/MM/yy"));
    EXPECT_EQ(r.text(0, 12), "21-00000");
    docenv::deleteDocuments("792", QDateTime(day, {0, 0}), QDateTime(day, {23, 59, 59}));
    // The realisasi_po row keyed by the reference is removed along with the documents.
    docenv::admin().run("delete from ivarto_db3.realisasi_po where no_po = :p",
                        {{"p", {reference}}});
    docenv::dropDyeingFixture(fixture);
}

}  // namespace
