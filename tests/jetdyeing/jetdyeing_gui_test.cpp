/*
 * Drives the order (810) and result (811) windows through their widgets rather than through the
 * controller alone. enterAndPost clicks Baru, fills the header widgets and combos, and inserts a
 * line. It then opens the construction cell's drop-down, lets chooseWhenShown pick the row from
 * the modal pick list, types the remaining cells, ticks Posting and clicks Simpan. The test checks
 * what each window shows after posting and, through jdenv::Window, that the result left 40 of the
 * 120 ordered metres in the result list.
 */
#include "jdenv.h"

#include "db/dataset.h"
#include "jetdyeing/jetdyeingfrms.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/picklist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Compares the button text exactly, mnemonic ampersand included, so callers pass "&Baru". The
// first match in findChildren order wins, and nullptr means there is none.
QPushButton* buttonNamed(QWidget* page, const QString& text) {
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

// Chooses the row with these values in the pick list the next drop-down shows.
void chooseWhenShown(const std::vector<std::pair<QString, QString>>& values) {
    // A zero-delay timer fires once control reaches an event loop, here the modal dialog's own
    // loop started by the drop-down request, so the dialog is the active modal widget when it
    // runs. values is captured by copy because the call returns before the lambda runs.
    QTimer::singleShot(0, [values] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        // ASSERT_NE inside the lambda only leaves the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        db::Dataset* list = dialog->grid()->dataset();
        for (int r = 0; r < list->rowCount(); ++r) {
            bool all = true;
            for (const auto& [field, value] : values) {
                // A row qualifies only when every field/value pair matches; the first such row is
                // made current and accepted.
                all = all && list->value(r, field).toString() == value;
            }
            if (all) {
                dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(r, 0));
                dialog->accept();
                return;
            }
        }
        // Only the first requested value names the missing row in the failure message.
        ADD_FAILURE() << "no row " << values.front().second.toStdString();
        dialog->reject();
    });
}

// Header, one line picked from the construction list and typed, "Posting", "Simpan": the number.
template <class Window>
QString enterAndPost(Window& window, jdenv::ScriptedPrompter& prompter, const QDateTime& tgl,
                     const std::vector<std::pair<QString, QString>>& row,
                     const std::vector<std::pair<QString, QVariant>>& typed,
                     const QString& screenshot) {
    // The window has to be shown and active before its entry page and widgets are driven.
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.showEntryPage();
    QWidget* page = window.pages()->currentWidget();
    QTest::mouseClick(buttonNamed(page, "&Baru"), Qt::LeftButton);
    EXPECT_TRUE(window.entryController().hasHeader()) << prompter.messages.join("|").toStdString();
    page->findChild<QDateTimeEdit*>()->setDateTime(tgl);
    QTest::keyClicks(page->findChild<ui::DbEdit*>("NO_BUKTI"), "GUI-JD");
    window.entryController().setHeaderValue("KD_DIV", "220");
    // NO_RESEP gets FINISHING, a combo offering "4" gets "3", one offering "F" gets "C", and any
    // other combo is left alone. setCurrentText does not emit textActivated, so it is emitted by
    // hand to run the handlers a user's choice would.
    for (QComboBox* c : page->findChildren<QComboBox*>()) {
        const QString value = c->objectName() == "NO_RESEP" ? "FINISHING"
                              : c->findText("4") >= 0       ? "3"
                              : c->findText("F") >= 0       ? "C"
                                                            : QString();
        if (!value.isEmpty()) {
            c->setCurrentText(value);
            emit c->textActivated(value);
        }
    }
    ui::DataGrid* grid = window.lineGrid();
    grid->setFocus();
    // Insert adds a line, and the expectation checks that the controller now holds exactly one.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(window.entryController().lines().rowCount(), 1)
        << prompter.messages.join("|").toStdString();
    const QModelIndex code = grid->model()->index(0, grid->columnOf("KD_KONSTRUKSI"));
    grid->setCurrentIndex(code);
    // Editing the construction cell creates a PickListEdit; the last one found is taken as the
    // editor just opened.
    grid->edit(code);
    const auto editors = grid->findChildren<ui::PickListEdit*>();
    EXPECT_FALSE(editors.isEmpty());
    if (editors.isEmpty()) {
        return {};
    }
    // The timer is armed before the drop-down request, because it answers the modal dialog that
    // request opens.
    chooseWhenShown(row);
    emit editors.last()->dropDownRequested();
    // Moving to SATUAN ends the construction edit. The posted DeferredDelete events then destroy
    // the closed editor before the remaining cells are written.
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("SATUAN")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Typed values go through the grid's model as a cell edit would, and each failure is reported
    // with its field and the messages so far.
    for (const auto& [field, value] : typed) {
        EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, grid->columnOf(field)), value))
            << field.toStdString() << ": " << prompter.messages.join("|").toStdString();
    }
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (box->text() == "Posting") {
            box->click();
        }
    }
    QTest::mouseClick(buttonNamed(page, "&Simpan"), Qt::LeftButton);
    EXPECT_TRUE(window.entryController().isPosted()) << prompter.messages.join("|").toStdString();
    // A screenshot is saved only when KALIMBO_SCREENSHOT_DIR is set.
    if (const char* dir = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        window.resize(1100, 640);
        window.grab().save(QString::fromLocal8Bit(dir) + "/" + screenshot + ".png");
    }
    // NO_NOTA is read even when posting failed; the caller then checks its prefix.
    return window.entryController().header().value("NO_NOTA").toString();
}

// The clerk receives an order (810) and books a result (811) against it through the windows.
TEST(JetDyeingWindows, OrderAndResultEnteredAndPostedThroughTheWidgets) {
    jdenv::Fixture fixture(7);
    jdenv::Session session;
    TDMFrm& dm = session.dm();
    // The session's rights are set directly: input and export on, design off.
    dm.inputRight = true;
    dm.exportRight = true;
    dm.designRight = false;
    jdenv::ScriptedPrompter prompter;
    const QDateTime tgl(fixture.day, {9, 0});
    QString order;
    {
        jetdyeing::TOrderJetDyeingFrm window(dm);
        window.setPrompter(&prompter);
        window.open("erimaKain1", "810", "810. Terima Order", {"22", "810. Terima Order"});
        EXPECT_EQ(window.windowTitle(), QStringLiteral("810. TERIMA ORDER"));
        // The fixed header caption, the totals under the browse list, print and close only.
        EXPECT_FALSE(window.findChildren<QLabel*>().isEmpty());
        bool caption = false;
        for (QLabel* l : window.findChildren<QLabel*>()) {
            caption = caption || l->text() == "810. Terima Order Jet Dyeing";
        }
        EXPECT_TRUE(caption);
        EXPECT_NE(window.findChild<QLabel*>("LTotal0"), nullptr);
        order =
            enterAndPost(window, prompter, tgl, {{"KD_KONSTRUKSI", fixture.metre}},
                         {{"QTY2", 120.0}, {"NO_ORDER", fixture.order1}}, "jetdyeing_810_entry");
        EXPECT_TRUE(order.startsWith("810-")) << order.toStdString();
        // The footer sums QTY2 and shows it with a decimal comma: 120 appears as "120,00".
        EXPECT_EQ(window.lineGrid()->footer("QTY2"), QStringLiteral("120,00"));
        EXPECT_EQ(window.findChild<ui::BarcodeLabel*>()->text(), order);
        window.close();
    }
    {
        jetdyeing::THasilJetDyeingFrm window(dm);
        window.setPrompter(&prompter);
        window.open("HasilJetDyeing1", "811", "811. Hasil Jet Dyeing",
                    {"22", "811. Hasil Jet Dyeing"});
        // One prompter serves both windows, so it is cleared here and the messages reported for
        // the result come from the result alone.
        prompter.messages.clear();
        const QString result =
            enterAndPost(window, prompter, tgl.addSecs(3600),
                         {{"KD_KONSTRUKSI", fixture.metre}, {"NO_ORDER", fixture.order1}},
                         {{"QTY4", 80.0}, {"KD_WARNA", "W0001"}}, "jetdyeing_811_entry");
        EXPECT_TRUE(result.startsWith("811-")) << result.toStdString();
        EXPECT_EQ(window.entryController().lines().value("NO_ORDER").toString(), fixture.order1);
        EXPECT_EQ(window.entryController().lines().value("WARNA").toString(), "PUTIH");
        window.close();
    }
    // 120 ordered minus 80 dyed leaves 40 offered in the result list.
    jdenv::Window results(dm, "811");
    EXPECT_EQ(results.listed({fixture.metre, fixture.order1, 0, {}}), 40.0);
}

}  // namespace
