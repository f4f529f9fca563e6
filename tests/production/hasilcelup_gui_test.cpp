#include "docenv.h"
#include "production/hasilcelupfrm.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/picklist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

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
    QTimer::singleShot(0, [field, value] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        db::Dataset* list = dialog->grid()->dataset();
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->value(r, field).toString() == value) {
                dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(r, 0));
                dialog->accept();
                return;
            }
        }
        ADD_FAILURE() << "no row " << value.toStdString();
        dialog->reject();
    });
}

// The clerk enters one dyeing result through the window: header, machine, item, colour,
// pieces and lot in the line grid, then ticks "Posting" and saves.
TEST(HasilCelupWindow, EntersAWholeDocumentThroughTheWidgets) {
    docenv::Session session;
    const QDate day(2044, 2, 3);
    const QString reference = QStringLiteral("GUI-%1").arg(getpid());
    docenv::deleteDocuments("792", QDateTime(day, {0, 0}), QDateTime(day, {23, 59, 59}));
    const auto fixture = docenv::createDyeingFixture(QDateTime({2024, 1, 2}, {8, 0}), 40);
    docenv::ScriptedPrompter prompter;
    TDMFrm& dm = session.dm();
    dm.inputRight = true;
    dm.exportRight = true;
    dm.designRight = true;
    {
        production::THasilCelupFrm window(dm);
        window.setPrompter(&prompter);
        window.open("HasilPencelupan1", "792", "792. Hasil Pence&lupan", {"21", "21", "21"});
        EXPECT_EQ(window.windowTitle(), QStringLiteral("792. HASIL PENCELUPAN"));
        window.show();
        QApplication::setActiveWindow(&window);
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
        // Enter moves on to the next header field.
        noBukti->setFocus();
        QTest::keyClick(noBukti, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), noBukti);
        QList<QComboBox*> combos = page->findChildren<QComboBox*>();
        for (QComboBox* c : combos) {
            if (c->findText("4") >= 0 && c->findText("A") < 0) {
                c->setCurrentText("2");
                emit c->textActivated("2");
            } else if (c->findText("G") >= 0) {
                c->setCurrentText("B");
                emit c->textActivated("B");
            }
        }

        ui::DataGrid* grid = window.lineGrid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        ASSERT_EQ(window.entryController().lines().rowCount(), 1)
            << prompter.messages.join("|").toStdString();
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
        ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, grid->columnOf("QTY2")), 8));
        ASSERT_TRUE(
            grid->model()->setData(grid->model()->index(0, grid->columnOf("KD_ITEM2")), "LOT-G"));
        for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
            if (box->text() == "Posting") {
                box->click();
            }
        }
        QTest::mouseClick(buttonNamed(&window, "&Simpan", page), Qt::LeftButton);
        EXPECT_TRUE(window.entryController().isPosted());
        // Posting says so once, with the number it gave.
        EXPECT_EQ(prompter.messages,
                  QStringList{"Data sudah di-POSTING, No. Nota " +
                              window.entryController().header().value("NO_NOTA").toString()});
        EXPECT_EQ(window.entryController().lineFooter("QTY1"), QStringLiteral("10,00"));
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
    EXPECT_EQ(r.text(0, 11), day.toString("dd/MM/yy"));
    EXPECT_EQ(r.text(0, 12), "21-00000");
    docenv::deleteDocuments("792", QDateTime(day, {0, 0}), QDateTime(day, {23, 59, 59}));
    docenv::admin().run("delete from ivarto_db3.realisasi_po where no_po = :p",
                        {{"p", {reference}}});
    docenv::dropDyeingFixture(fixture);
}

}  // namespace
