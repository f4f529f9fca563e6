/*
 * GUI tests that drive each transfer document window through its real widgets, from a new document
 * to printed pages. A test may first seed stock with postDocument, then open a window on a
 * document code and its station codes. enterAndPost then enters and posts one line, stockAt checks
 * how the stock view moved, and prints renders the window's document report and the day's list
 * report so their first pages can be searched. SetUp creates the test's own items and grants
 * rights on the session's data module, and TearDown drops the items again. prints must follow
 * enterAndPost, because it reports the document the window is showing.
 */
#include "testline.h"
#include "transferenv.h"

#include "core/dispatch.h"
#include "db/dataset.h"
#include "documents/outputcontroller.h"
#include "report/output.h"
#include "transfers/maklonfrm.h"
#include "transfers/permintaankoreksicelupfrm.h"
#include "transfers/permintaankoreksifrm.h"
#include "transfers/pindahlokasi2frm.h"
#include "transfers/pindahlokasifrm.h"
#include "transfers/transferwindows.h"
#include "ui/datagrid.h"
#include "ui/picklist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using transferenv::postDocument;

// Returns the first push button below root whose text matches exactly and which lies inside page,
// so buttons with the same label on other pages are passed over; returns nullptr when nothing
// matches.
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
    // The pick list is a modal dialog with its own event loop, so the choice is queued with a
    // zero-delay timer that fires inside that loop. It must be queued before the drop-down is
    // requested; the ASSERT inside the lambda only leaves the lambda.
    QTimer::singleShot(0, [field, value] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        db::Dataset* list = dialog->grid()->dataset();
        // The first row whose field reads as value is made current and accepted. When no row
        // matches, the failure is recorded and the dialog rejected, so the modal loop still ends.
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

// The first page of a report as the clerk sees it; saved as PNG into $KALIMBO_PRINT_DIR when set.
QString firstPage(const report::RenderedReport& r, const QString& name) {
    // EXPECT rather than ASSERT: an empty report records a failure and yields empty text, so the
    // caller's contains checks fail as well.
    EXPECT_GE(r.pageCount(), 1) << name.toStdString();
    if (r.pageCount() == 0) {
        return {};
    }
    const QString dir = qEnvironmentVariable("KALIMBO_PRINT_DIR");
    if (!dir.isEmpty()) {
        constexpr double kDpi = 100;
        // Millimetres become pixels at kDpi dots per inch. For example, a 210 mm wide page gives
        // 210 / 25.4 × 100 = 826.8, truncated to 826 pixels.
        QImage image(int(r.page.widthMm / 25.4 * kDpi), int(r.page.heightMm / 25.4 * kDpi),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        report::paintPage(r, 0, painter, kDpi, kDpi);
        painter.end();
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // Page 0's text items are joined with spaces, so callers test with contains rather than exact
    // equality.
    return r.pageTexts(0).join(QLatin1Char(' '));
}

class TransfersWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own items, so that tests running in parallel processes do not share
        // stock. The rights let the windows enter, export and design.
        items_ = transferenv::createItems(0.25);
        TDMFrm& dm = session_.dm();
        dm.inputRight = true;
        dm.exportRight = true;
        dm.designRight = true;
    }
    // gtest runs TearDown after failed assertions too, so the items and every document naming them
    // are removed even when a test fails.
    void TearDown() override { transferenv::dropItems(items_); }
    // Seed documents are dated at hour 6 and entered ones at hour 8, so the seed comes first on
    // the same day.
    QDateTime day(int hour) const { return QDateTime(transferenv::testDay(), QTime(hour, 0)); }

    // Enters one document through the window: "&Baru", date, shift and group, the kind when
    // given, a line through Insert with the item picked from its list and `cells` typed, then
    // "Posting" and "&Simpan". True when the document ends posted.
    bool enterAndPost(documents::DocumentWindow& window, const QString& kind, const QString& item,
                      const std::vector<std::pair<QString, QVariant>>& cells) {
        // The prompter is set before the window shows, so any question it asks is answered by
        // script and its messages are kept for failure output.
        window.setPrompter(&prompter_);
        window.show();
        QApplication::setActiveWindow(&window);
        // The key clicks and the modal pick list need this window to be the active one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.showEntryPage();
        QWidget* page = window.pages()->currentWidget();
        QTest::mouseClick(buttonNamed(&window, "&Baru", page), Qt::LeftButton);
        if (!window.entryController().hasHeader()) {
            return false;
        }
        page->findChild<QDateTimeEdit*>()->setDateTime(day(8));
        // Combos are recognised by their items. One holding "4" but not "A" is set to "2". One
        // holding "G" is set to "B". One holding kind is set to it when a kind is given. The order
        // matters: a combo holding both "4" and "G" takes the first branch.
        for (QComboBox* c : page->findChildren<QComboBox*>()) {
            QString text;
            if (c->findText("4") >= 0 && c->findText("A") < 0) {
                text = "2";
            } else if (c->findText("G") >= 0) {
                text = "B";
            } else if (!kind.isEmpty() && c->findText(kind) >= 0) {
                text = kind;
            } else if (c->findText("KOREKSI1") >= 0 || c->findText("CELUP") >= 0) {
                continue;
            }
            if (!text.isEmpty()) {
                c->setCurrentText(text);
                // setCurrentText does not emit textActivated, which Qt sends only on a user's
                // choice, so it is emitted by hand to run the window's handlers.
                emit c->textActivated(text);
            }
        }
        if (window.entryController().header().value("KD_DIV").toString().isEmpty()) {
            // Division "311" is used only when the combos left the header without one.
            window.entryController().setHeaderValue("KD_DIV", "311");
        }
        ui::DataGrid* grid = window.lineGrid();
        grid->setFocus();
        // Insert in the line grid appends a line; anything but exactly one line means entry
        // failed.
        QTest::keyClick(grid, Qt::Key_Insert);
        if (window.entryController().lines().rowCount() != 1) {
            return false;
        }
        const QModelIndex index = grid->model()->index(0, grid->columnOf("KD_ITEM"));
        grid->setCurrentIndex(index);
        grid->edit(index);
        // Opening the editor on KD_ITEM creates a PickListEdit; last() takes the newest in case
        // older editors still linger.
        const auto editors = grid->findChildren<ui::PickListEdit*>();
        if (editors.isEmpty()) {
            return false;
        }
        chooseWhenShown("KD_ITEM", item);
        emit editors.last()->dropDownRequested();
        // Moving the current cell off the item column closes its editor. Flushing deferred
        // deletions removes that editor before cells are written straight to the model.
        grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("KD_ITEM2")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& [field, value] : cells) {
            // Cells go through the model's setData, and each must be accepted.
            EXPECT_TRUE(
                grid->model()->setData(grid->model()->index(0, grid->columnOf(field)), value))
                << field.toStdString();
        }
        for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
            if (box->text() == "Posting") {
                box->click();
            }
        }
        QTest::mouseClick(buttonNamed(&window, "&Simpan", page), Qt::LeftButton);
        return window.entryController().isPosted();
    }
    QString messages() const { return prompter_.messages.join(" | "); }
    // The document report of the shown document and the list report of its day.
    std::pair<QString, QString> prints(documents::DocumentWindow& window, const QString& name) {
        documents::BrowseController& browse = window.browseController();
        // A fixed access reading stands in for the one the browse would otherwise obtain. The date
        // range is limited to the test day so that the list holds this day's documents.
        browse.setAccessReader([] {
            return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                            QStringLiteral("0001")};
        });
        browse.setStartDate(day(0).date());
        browse.setEndDate(day(0).date());
        EXPECT_TRUE(browse.run()) << messages().toStdString();
        documents::OutputController output(window.definition(), session_.dm(), prompter_, browse,
                                           window.entryController());
        // listReport may return nothing; the list text is then empty and any contains check on it
        // fails.
        const auto list = output.listReport(window.windowTitle());
        return {firstPage(output.documentReport(true), name + QStringLiteral("-document")),
                list ? firstPage(*list, name + QStringLiteral("-list")) : QString()};
    }

    testenv::Session session_;
    transferenv::ScriptedPrompter prompter_;
    transferenv::Items items_;
};

TEST_F(TransfersWindowTest, SoftconeHandover) {
    // The seed puts 10 kg and 40 pieces of softcone at 10-00000. The hand-over of 8 pieces is
    // expected to land 2 kg at 21-10000, which is 10 × 8 / 40.
    postDocument("791", day(6), {},
                 {line({{"kd_item", items_.softcone},
                        {"kd_sub_lokasi", "10-00000"},
                        {"qty1", 10},
                        {"qty2", 40}})});
    transfers::TPindahLokasiFrm window(session_.dm());
    window.open("PindahLokasi32", "794", "794. Serah Terima Hasil Softcones", {"10", "10"});
    ASSERT_TRUE(enterAndPost(window, {}, items_.softcone, {{"QTY7", 8}, {"KD_ITEM2", "LOT-G"}}))
        << messages().toStdString();
    EXPECT_EQ(transferenv::stockAt(items_.softcone, "21-10000"), std::make_pair(2.0, 8.0));
    const auto [document, list] = prints(window, "794");
    EXPECT_TRUE(document.contains("Telah diterima barang-barang berikut :"))
        << document.toStdString();
    EXPECT_TRUE(list.contains("NAMA BARANG")) << list.toStdString();
}

TEST_F(TransfersWindowTest, DryingHandover) {
    // The seed holds 30 kg and 12 pieces. Handing over 6 pieces is expected to leave 30 − 30 × 6 /
    // 12 = 15 kg and 6 pieces at 22-00000.
    postDocument("793", day(6), {{"jenis", "-"}},
                 {line({{"kd_item", items_.dried},
                        {"kd_sub_lokasi", "22-00000"},
                        {"kd_warna", "W0001"},
                        {"no_batch", "B1"},
                        {"qty1", 30},
                        {"qty2", 12}})});
    transfers::TPindahLokasi2Frm window(session_.dm());
    window.open("PindahLokasi3", "796", "796. Serah Terima Hasil Pengeringan", {"22", "22"});
    ASSERT_TRUE(enterAndPost(window, {}, items_.dried, {{"QTY7", 6}})) << messages().toStdString();
    EXPECT_EQ(transferenv::stockAt(items_.dried, "22-00000"), std::make_pair(15.0, 6.0));
    const auto [document, list] = prints(window, "796");
    EXPECT_TRUE(document.contains("Telah diserahkan barang-barang berikut :"))
        << document.toStdString();
    EXPECT_TRUE(document.contains("PCS")) << document.toStdString();
    EXPECT_TRUE(list.contains("SERAH TERIMA KE GUDANG WARNA")) << list.toStdString();
    EXPECT_TRUE(list.contains("Mengetahui,")) << list.toStdString();
    EXPECT_TRUE(list.contains("Adm Dyeing")) << list.toStdString();
}

TEST_F(TransfersWindowTest, SoftconeCorrection) {
    // Nothing is seeded, so after the KOREKSI2_IN correction of 2.5 kg and 10 pieces, 10-00000 is
    // expected to hold exactly those amounts.
    transfers::TPermintaanKoreksiFrm window(session_.dm(), transfers::kHasilProses);
    window.open("KoreksiHSC", "799", "799. Koreksi Hasil Proses", {"HASIL_PROSES", "10", "10"});
    ASSERT_TRUE(enterAndPost(window, "KOREKSI2_IN", items_.softcone,
                             {{"QTY4", 2.5}, {"QTY5", 10}, {"KD_ITEM2", "LOT-G"}}))
        << messages().toStdString();
    EXPECT_EQ(transferenv::stockAt(items_.softcone, "10-00000"), std::make_pair(2.5, 10.0));
    const auto [document, list] = prints(window, "799");
    EXPECT_TRUE(document.contains("Selisih")) << document.toStdString();
    EXPECT_TRUE(list.contains("SELISIH")) << list.toStdString();
    // "&Print Mitra": the partner handover of the same document.
    documents::OutputController output(window.definition(), session_.dm(), prompter_,
                                       window.browseController(), window.entryController());
    report::DocumentReportSpec mitra = output.documentSpec(true);
    // The partner print starts from the normal document spec, which the definition then rewrites
    // before it is rendered on its own.
    window.definition().secondPrint(mitra, window.entryController());
    const QString page =
        firstPage(documents::OutputController::render(mitra), QStringLiteral("799-mitra"));
    EXPECT_TRUE(page.contains("MUTASI HASIL SOFTCONE")) << page.toStdString();
    EXPECT_TRUE(page.contains("Qty (Kg)")) << page.toStdString();
}

TEST_F(TransfersWindowTest, DyeingCorrection) {
    // Seeded 30 kg and 12 pieces, corrected by −5 and −2, should leave 25 kg and 10 pieces.
    postDocument("792", day(6), {{"jenis", "-"}},
                 {line({{"kd_item", items_.dyed},
                        {"kd_sub_lokasi", "21-00000"},
                        {"kd_warna", "W0001"},
                        {"no_batch", "B1"},
                        {"qty1", 30},
                        {"qty2", 12}})});
    transfers::TPermintaanKoreksiCelupFrm window(session_.dm());
    window.open("Koreksi2", "804", "804. Koreksi", {"21", "21"});
    ASSERT_TRUE(enterAndPost(window, "KOREKSI2", items_.dyed,
                             {{"QTY4", -5}, {"QTY5", -2}, {"KD_ITEM2", "LOT-G"}}))
        << messages().toStdString();
    EXPECT_EQ(transferenv::stockAt(items_.dyed, "21-00000"), std::make_pair(25.0, 10.0));
    const auto [document, list] = prints(window, "804");
    // Stock after less stock before: 25 - 30.
    EXPECT_TRUE(document.contains("(5)")) << document.toStdString();
}

TEST_F(TransfersWindowTest, TollDispatch) {
    transfers::TSJMaklonFrm window(session_.dm());
    window.open("N797SJMaklon1", "797", "797. Surat Jalan Maklon", {"21", "21"});
    // Nothing is seeded, and the expected 1 kg for 4 pieces matches 4 × 0.25, the figure passed to
    // createItems.
    ASSERT_TRUE(enterAndPost(window, "CELUP", items_.dyed, {{"KD_WARNA", "W0001"}, {"QTY7", 4}}))
        << messages().toStdString();
    EXPECT_EQ(transferenv::stockAt(items_.dyed, "40-10000"), std::make_pair(1.0, 4.0));
    const auto [document, list] = prints(window, "797");
    EXPECT_TRUE(document.contains("CELUP")) << document.toStdString();
    EXPECT_TRUE(list.contains("SURAT JALAN MAKLON")) << list.toStdString();
}

TEST_F(TransfersWindowTest, OneSoftconeCorrectionWindowAtATime) {
    // Every callback given to the dispatcher is a stub: the first answers true for any key, the
    // other two do nothing.
    core::Dispatcher dispatcher(
        {[](const QString&) { return true; }, [](const QString&) {}, [](const QString&) {}});
    transfers::registerOpeners(dispatcher);
    // Counts visible top-level correction windows, whichever menu key opened them.
    auto windows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            n += qobject_cast<transfers::TPermintaanKoreksiFrm*>(w) != nullptr && w->isVisible();
        }
        return n;
    };
    EXPECT_EQ(dispatcher.dispatch("Koreksi1"), core::Dispatcher::Outcome::Opened);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(dispatcher.dispatch("KoreksiHSC"), core::Dispatcher::Outcome::Opened);
    // Dispatching the other correction key, then the first one again, still leaves one window,
    // which carries the title of the last key.
    EXPECT_EQ(dispatcher.dispatch("Koreksi1"), core::Dispatcher::Outcome::Opened);
    EXPECT_EQ(windows(), 1);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* k = qobject_cast<transfers::TPermintaanKoreksiFrm*>(w)) {
            EXPECT_EQ(k->entryController().headerPanelText(), "799. KOREKSI DALAM PROSES SOFTCONE");
            // askNothingOnClose keeps the close from asking a scripted question. Flushing deferred
            // deletions afterwards makes sure the closed window is gone before the next dispatch.
            k->askNothingOnClose();
            k->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dispatcher.dispatch("KoreksiHSC"), core::Dispatcher::Outcome::Opened);
    EXPECT_EQ(windows(), 1);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* k = qobject_cast<transfers::TPermintaanKoreksiFrm*>(w)) {
            EXPECT_EQ(k->entryController().headerPanelText(), "799. KOREKSI HASIL PROSES SOFTCONE");
            k->askNothingOnClose();
            k->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
