// A whole dyeing result entered through the window's widgets under the offscreen platform:
// header fields, a new line, the machine, item and colour lists, pieces, lot, posting.
#include "prodenv.h"

#include "core/rights.h"
#include "db/dataset.h"
#include "production/hasilcelupfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/picklist.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Returns the first child of type T whose text() equals the given text exactly, ampersand included
// as in "&Baru", or nullptr.
template <typename T>
T* childWithText(QWidget* parent, const QString& text) {
    for (T* w : parent->findChildren<T*>()) {
        if (w->text() == text) {
            return w;
        }
    }
    return nullptr;
}

// Finds the first visible combo box that lists the item; hidden combos are skipped so one on
// another page cannot match.
QComboBox* comboWithItem(QWidget* parent, const QString& item) {
    for (QComboBox* c : parent->findChildren<QComboBox*>()) {
        if (c->isVisible() && c->findText(item) >= 0) {
            return c;
        }
    }
    return nullptr;
}

// Each test runs against the shared database with its own day, codes and reference. SetUp builds
// them, and they are removed both before and after the test, so leftovers of an interrupted run
// are cleared first.
class GuiDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One of 200 days from 1 May 2044, chosen by process id. For example, process 1234 gives
        // 1234 % 200 = 34, which is 4 June 2044. dropFixture deletes the 792 documents of this
        // day.
        day_ = QDate(2044, 5, 1).addDays(int(getpid() % 200));
        // The suffix from prodenv::uniqueNumber(3) goes into every code and into the reference, so
        // the rows below can be found and deleted by them.
        n_ = prodenv::uniqueNumber(3);
        group_ = QStringLiteral("G") + n_;
        machine_ = QStringLiteral("21-") + n_;
        softcone_ = QStringLiteral("10.") + n_;
        dyed_ = QStringLiteral("21.") + n_;
        reference_ = QStringLiteral("UJIGUI-") + n_;
        // Clears whatever an earlier run may have left under the same codes before inserting.
        dropFixture();
        // The two numbers come back in a saved line as QTY3 200 and QTY4 250 once this machine is
        // picked.
        prodenv::addGroupAndMachine({"21", machine_, group_, "MESIN UJI", 250, 200});
        db::Connection& c = prodenv::admin();
        // Two items in the test group, kinds 10 and 21, both with ratio 1.25, which turns pieces
        // into kilograms: 10 pieces give the 12,50 kg footer in EntersAWholeDyeingResult.
        for (const auto& [code, kind] :
             {std::pair{softcone_, QStringLiteral("10")}, std::pair{dyed_, QStringLiteral("21")}}) {
            c.run(QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                                 "kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) values (:i, :k, "
                                 "'BENANG UJI ' || :i, 'KG', '10', :g, 1.25, 1.25)"),
                  {{"i", {code}}, {"k", {kind}}, {"g", {group_}}});
        }
        // 40 softcone pieces handed into the dyeing process the day before.
        const qlonglong handover =
            c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                                    "kd_div, shift, grup, status) values ('794', :t, '0', '312', "
                                    "'1', 'A', 'MUTASI') returning ibukti"),
                     {{"t", {QDateTime(day_.addDays(-1), {8, 0}), db::ParamType::Date}}})
                .toLongLong();
        c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, "
                             "kd_sub_lokasi, kd_sub_lokasi2, rasio, qty2, qty7, qty1) values (:b, "
                             ":i, 'UJI', '10-00000', '21-10000', 1.25, 50, 40, 50)"),
              {{"b", {handover, db::ParamType::Integer}}, {"i", {softcone_}}});
        // The header is posted only after its line is in, and numbered from its own ibukti; for
        // example, ibukti 5012 gives no_nota U794-5012.
        c.run(QStringLiteral("update ivarto_db3.bukti set ispost = '1', no_nota = 'U794-' || "
                             "ibukti where ibukti = :b"),
              {{"b", {handover, db::ParamType::Integer}}});
    }
    // Runs after the test body even when it fails, removing the same rows as the start of SetUp.
    void TearDown() override { dropFixture(); }
    void dropFixture() {
        prodenv::deleteDocuments(QStringLiteral("792"), day_);
        const db::Params p{{"a", {softcone_}}, {"b", {dyed_}}};
        // The ledger rows go with the triggers on, so that the sums and totals follow them.
        prodenv::admin().run(
            QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item in (:a, :b)"), p);
        prodenv::unguarded([&](db::Connection& c) {
            c.run(QStringLiteral("delete from ivarto_db3.bukti where ibukti in (select ibukti "
                                 "from ivarto_db3.bukti_detail where kd_item in (:a, :b))"),
                  p);
            // Without the guards the lines do not follow their headers.
            c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where kd_item in (:a, :b)"),
                  p);
        });
        db::Connection& c = prodenv::admin();
        c.run(QStringLiteral("delete from ivarto_db3.realisasi_po where no_po = :p"),
              {{"p", {reference_}}});
        // The items name the test group in kd_sub_kel, so they go before the group and machine are
        // dropped.
        c.run(QStringLiteral("delete from ivarto_db3.item where kd_item in (:a, :b)"), p);
        prodenv::dropGroupAndMachine(machine_, group_);
    }

    // Opens the cell's list with F4 and chooses the row whose key field holds value.
    void pick(production::THasilCelupFrm& w, const QString& field, const QString& keyField,
              const QString& value) {
        // Works on the cell in the named field's column, on the line dataset's current row.
        ui::DataGrid* grid = w.lineGrid();
        const QModelIndex index =
            grid->model()->index(w.entryController().lines().currentRow(), grid->columnOf(field));
        ASSERT_TRUE(index.isValid()) << field.toStdString();
        // A closed list dialog leaves no active window offscreen: take the focus back.
        QApplication::setActiveWindow(&w);
        grid->setFocus();
        grid->setCurrentIndex(index);
        grid->edit(index);
        // The open editor has the focus; earlier ones may still await deletion.
        QWidget* focus = QApplication::focusWidget();
        // The pick-list editor is the parent of the focused widget; a null here means the cell has
        // no list.
        auto* editor = focus ? qobject_cast<ui::PickListEdit*>(focus->parentWidget()) : nullptr;
        ASSERT_NE(editor, nullptr) << field.toStdString();
        bool chosen = false;
        // The zero-delay timer fires in the first event loop that runs, which is the list dialog's
        // own while F4 is being handled. A dialog without the key field is rejected and chosen
        // stays false, so the check below fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->grid()->dataset()->fieldIndex(keyField) < 0) {
                if (dialog) {
                    dialog->reject();
                }
                return;
            }
            // On a match the row is made current and Return accepts it; otherwise the dialog is
            // rejected.
            const int row = prodenv::rowOf(dialog->grid()->dataset(), keyField, value);
            if (row >= 0) {
                dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(row, 0));
                chosen = true;
                QTest::keyClick(dialog, Qt::Key_Return);
            } else {
                dialog->reject();
            }
        });
        QTest::keyClick(editor, Qt::Key_F4);
        EXPECT_TRUE(chosen) << field.toStdString() << " has no row " << value.toStdString();
        grid->setCurrentIndex(grid->model()->index(index.row(), grid->columnOf("KD_ITEM2")));
    }

    // Types text into a cell and leaves it with Enter.
    void type(production::THasilCelupFrm& w, const QString& field, const QString& text) {
        ui::DataGrid* grid = w.lineGrid();
        const QModelIndex index =
            grid->model()->index(w.entryController().lines().currentRow(), grid->columnOf(field));
        QApplication::setActiveWindow(&w);
        grid->setFocus();
        grid->setCurrentIndex(index);
        grid->edit(index);
        QWidget* editor = QApplication::focusWidget();
        // A null focus, or the grid itself holding it, means no editor opened.
        ASSERT_TRUE(editor && editor != grid) << field.toStdString();
        // Selecting the current text makes the typed text replace it rather than add to it.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
            spin->selectAll();
        }
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the grid commits the editor once Return is handled
    }

    // Opens the window as the menu does with the clerk's own rights on the menu item (the
    // export right given when asked for).
    void openWindow(production::THasilCelupFrm& w, documents::Prompter* prompter,
                    bool exportRight = false) {
        // The input right is required for the menu item. Callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE because a fatal failure here only returns from the helper.
        const core::MenuRights rights =
            core::lookupRights(*w.entryController().dm().QMenuUser, "HasilPencelupan1");
        ASSERT_TRUE(rights.input);
        w.entryController().dm().inputRight = rights.input;
        w.entryController().dm().designRight = rights.design;
        // Export is granted when asked for, or when the menu rights already give it.
        w.entryController().dm().exportRight = exportRight || rights.exportData;
        w.setPrompter(prompter);
        // The "&" in the caption marks a mnemonic; the export test expects it to be gone from the
        // proposed file name.
        w.open(QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
               QStringLiteral("792. Hasil &Pencelupan"), {"21", "21", "21"});
        w.resize(1200, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        // Offscreen, window activation has to be set by hand and awaited before keys and clicks
        // reach the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // A new header typed on the entry page and saved by entering the line grid.
    void startDocument(production::THasilCelupFrm& w, prodenv::ScriptedPrompter& prompter) {
        w.showEntryPage();
        QWidget* page = w.pages()->currentWidget();
        // A header starts with the "&Baru" button; its fields are then set directly in the entry
        // controller rather than typed.
        QTest::mouseClick(childWithText<QPushButton>(page, "&Baru"), Qt::LeftButton);
        ASSERT_TRUE(w.entryController().hasHeader()) << prompter.messages.join("|").toStdString();
        w.entryController().setHeaderValue("TGL", QDateTime(day_, {8, 0}));
        w.entryController().setHeaderValue("NO_BUKTI", reference_);
        w.entryController().setHeaderValue("SHIFT", "2");
        w.entryController().setHeaderValue("GRUP", "C");
        // Moving the focus into the line grid saves the header. The events are processed so the
        // header is back in Browse state before lines begin.
        w.lineGrid()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(w.entryController().header().state(), db::DatasetState::Browse)
            << prompter.messages.join("|").toStdString();
    }

    // Looks up one of the grid's actions by text, as it appears in the context menu; nullptr when
    // none has that text.
    QAction* lineAction(production::THasilCelupFrm& w, const QString& text) {
        for (QAction* a : w.lineGrid()->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }

    // The test's day and the codes built from n_: item group, machine, softcone item, dyed item,
    // and the header reference typed into NO_BUKTI.
    QDate day_;
    QString n_, group_, machine_, softcone_, dyed_, reference_;
};

// Records the status tips a window sends up to its frame.
struct TipRecorder : QObject {
    QStringList tips;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StatusTip) {
            tips << static_cast<QStatusTipEvent*>(e)->tip();
        }
        return false;
    }
};

TEST_F(GuiDocumentTest, NewDocumentStartsEmptyAndAnUnknownNumberIsReported) {
    prodenv::Session session;
    prodenv::ScriptedPrompter prompter;
    // A posted document with 7 pieces, found by its number.
    const QString number = QStringLiteral("792UJI") + n_;
    db::Connection& c = prodenv::admin();
    // Inserted unposted and then posted with its number by the update below, as the setup does.
    const qlonglong ibukti =
        c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, kd_div, "
                                "shift, grup, status) values ('792', :t, '0', '312', '1', 'A', "
                                "'IN') returning ibukti"),
                 {{"t", {QDateTime(day_, {7, 0}), db::ParamType::Date}}})
            .toLongLong();
    // 7 pieces at ratio 1.25 make 8.75 kg, so QTY2 shows 7 once the search loads the document.
    c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, "
                         "rasio, qty2, qty1) values (:b, :i, '21-10000', 1.25, 7, 8.75)"),
          {{"b", {ibukti, db::ParamType::Integer}}, {"i", {dyed_}}});
    c.run(
        QStringLiteral("update ivarto_db3.bukti set ispost = '1', no_nota = :n where ibukti = :b"),
        {{"b", {ibukti, db::ParamType::Integer}}, {"n", {number}}});

    production::THasilCelupFrm w(session.dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(w, &prompter));
    w.showEntryPage();
    QWidget* page = w.pages()->currentWidget();
    auto* tgl = page->findChild<QDateTimeEdit*>();
    ASSERT_NE(tgl, nullptr);
    // No document yet: the date shows nothing rather than a made-up day.
    EXPECT_TRUE(tgl->text().trimmed().isEmpty()) << tgl->text().toStdString();

    auto* cari = page->findChild<QLineEdit*>(QStringLiteral("EditCari"));
    ASSERT_NE(cari, nullptr);
    // Typing a document number into the search box and pressing Return loads that document.
    QTest::keyClicks(cari, number);
    QTest::keyClick(cari, Qt::Key_Return);
    ASSERT_TRUE(w.entryController().hasHeader()) << prompter.messages.join("|").toStdString();
    EXPECT_EQ(w.lineGrid()->footer("QTY2"), "7");

    // A new header clears the footers, the search box and the lines, and the date field then shows
    // the header's TGL.
    QTest::mouseClick(childWithText<QPushButton>(page, "&Baru"), Qt::LeftButton);
    ASSERT_EQ(w.entryController().header().state(), db::DatasetState::Insert);
    EXPECT_TRUE(w.lineGrid()->footer("QTY2").isEmpty())
        << w.lineGrid()->footer("QTY2").toStdString();
    EXPECT_TRUE(w.lineGrid()->footer("QTY1").isEmpty())
        << w.lineGrid()->footer("QTY1").toStdString();
    EXPECT_TRUE(cari->text().isEmpty());
    EXPECT_EQ(w.entryController().lines().rowCount(), 0);
    EXPECT_EQ(tgl->date(), w.entryController().header().value("TGL").toDateTime().date());
    // A click on the day and two digits set the day, as in any date field.
    const QDate before = tgl->date();
    auto* tglText = tgl->findChild<QLineEdit*>();
    ASSERT_NE(tglText, nullptr);
    // A click 8 pixels from the left edge lands in the first section of the date text, which the
    // checks below take to be the day.
    QTest::mouseClick(tglText, Qt::LeftButton, {}, QPoint(8, tglText->height() / 2));
    QApplication::processEvents();
    // Types 15, or 16 when the day already is 15, so the date always changes.
    QTest::keyClicks(tgl, before.day() == 15 ? "16" : "15");
    EXPECT_EQ(tgl->date().day(), before.day() == 15 ? 16 : 15) << tgl->text().toStdString();
    EXPECT_EQ(tgl->date().month(), before.month());

    // A number that does not exist says so.
    prompter.messages.clear();
    cari->setText(QStringLiteral("792TIDAKADA") + n_);
    QTest::keyClick(cari, Qt::Key_Return);
    EXPECT_EQ(prompter.messages, QStringList{"Nota 792TIDAKADA" + n_ + " tidak ditemukan !"});
    // After a failed search no header is left, and the date field is blank again.
    EXPECT_FALSE(w.entryController().hasHeader());
    EXPECT_TRUE(tgl->text().trimmed().isEmpty());
    w.setPrompter(nullptr);
}

TEST_F(GuiDocumentTest, LinesStartFromTheEmptyLastRowTheKeysAndTheContextMenu) {
    prodenv::Session session;
    prodenv::ScriptedPrompter prompter;
    production::THasilCelupFrm w(session.dm());
    // Installed before openWindow so the tips sent while the window opens and the grid takes the
    // focus are kept.
    TipRecorder tips;
    w.installEventFilter(&tips);
    ASSERT_NO_FATAL_FAILURE(openWindow(w, &prompter));
    ASSERT_NO_FATAL_FAILURE(startDocument(w, prompter));
    ui::DataGrid* grid = w.lineGrid();
    db::Dataset& lines = w.entryController().lines();

    // The grid's keys are shown while it has the focus.
    ASSERT_FALSE(tips.tips.isEmpty());
    EXPECT_TRUE(tips.tips.last().contains("Ctrl+Del")) << tips.tips.last().toStdString();
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (const char* text : {"Tambah Baris", "Hapus Baris", "Daftar Pilihan"}) {
        EXPECT_NE(lineAction(w, text), nullptr) << text;
    }

    // An empty editable row after the (no) lines; a click on it starts a line.
    ASSERT_EQ(lines.rowCount(), 0);
    // The model shows one more row than the dataset: the empty append row.
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(grid->datasetModel()->isAppendRow(0));
    const QModelIndex empty = grid->model()->index(0, grid->columnOf("NO_BATCH"));
    EXPECT_TRUE(grid->model()->flags(empty) & Qt::ItemIsEditable);
    // A click in the append row's NO_BATCH cell starts the new line.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(empty).center());
    QApplication::processEvents();
    ASSERT_EQ(lines.state(), db::DatasetState::Insert) << prompter.messages.join("|").toStdString();
    EXPECT_EQ(grid->model()->rowCount(), 1);  // the new line, no empty row while inserting

    // "Hapus Baris" drops the new line; "Tambah Baris" starts one again.
    lineAction(w, "Hapus Baris")->trigger();
    EXPECT_EQ(lines.rowCount(), 0);
    lineAction(w, "Tambah Baris")->trigger();
    ASSERT_EQ(lines.state(), db::DatasetState::Insert);

    // F4 on a pick-list cell opens its list without editing the cell first.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(lines.currentRow(), grid->columnOf("KD_WARNA")));
    bool listed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        const int row = prodenv::rowOf(dialog->grid()->dataset(), "KD_WARNA", "W0002");
        listed = row >= 0;
        // std::max keeps the index valid when the colour is missing; listed is then false and the
        // check fails.
        dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(std::max(row, 0), 0));
        dialog->accept();
    });
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_TRUE(listed);
    EXPECT_EQ(lines.value("KD_WARNA").toString(), "W0002");
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();

    // After the line is saved the empty row is back after it; Tab from the last cell of the
    // line reaches it and starts the next line.
    pick(w, "NO_MESIN", "KD_SUB_LOKASI", machine_);
    pick(w, "KD_ITEM", "KD_ITEM", dyed_);
    type(w, "QTY2", "4");
    type(w, "KD_ITEM2", "LOT1");
    // Saving the line puts the dataset back in Browse state, and the append row reappears after
    // it, at model row 1.
    w.entryController().saveLine();
    QApplication::processEvents();
    ASSERT_EQ(lines.state(), db::DatasetState::Browse) << prompter.messages.join("|").toStdString();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_TRUE(grid->datasetModel()->isAppendRow(1));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("KD_ITEM2")));
    // Tab from KD_ITEM2, the last cell of the saved line, moves into the append row and starts a
    // second line, which lines already counts while inserting.
    QTest::keyClick(grid, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(lines.state(), db::DatasetState::Insert);
    EXPECT_EQ(lines.rowCount(), 2);
    // The unsaved second line is dropped again.
    lineAction(w, "Hapus Baris")->trigger();
    w.setPrompter(nullptr);
}

TEST_F(GuiDocumentTest, CodesTypedIntoPickListCellsMustBeInTheList) {
    prodenv::Session session;
    prodenv::ScriptedPrompter prompter;
    production::THasilCelupFrm w(session.dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(w, &prompter));
    ASSERT_NO_FATAL_FAILURE(startDocument(w, prompter));
    db::Dataset& lines = w.entryController().lines();
    // Insert on the line grid starts a line, as in the whole-entry test.
    QTest::keyClick(w.lineGrid(), Qt::Key_Insert);
    ASSERT_EQ(lines.state(), db::DatasetState::Insert);

    struct Case {
        const char* field;
        QString unknown;
        QString known;
        const char* copied;
        QVariant copiedValue;
    };
    // Each case names a field, a code not in its list, a listed code, and a field that the choice
    // fills. The machine copies 200 into QTY3, and the item copies its name, "BENANG UJI " plus
    // the code, into KETERANGAN. The colour typed in lower case is stored as W0002.
    const Case cases[] = {
        {"NO_MESIN", "XYZ-1", machine_, "QTY3", 200},
        {"KD_ITEM", "ZZ.999", dyed_, "KETERANGAN", "BENANG UJI " + dyed_},
        {"KD_WARNA", "QQ999", "w0002", "KD_WARNA", "W0002"},
    };
    for (const Case& k : cases) {
        prompter.messages.clear();
        type(w, k.field, k.unknown);
        // An unknown code is refused with one message and leaves the field null.
        EXPECT_EQ(prompter.messages, QStringList{"Kode " + k.unknown + " tidak ada di daftar !"})
            << k.field;
        EXPECT_TRUE(lines.value(k.field).isNull()) << k.field;
        prompter.messages.clear();
        type(w, k.field, k.known);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
        EXPECT_EQ(lines.value(k.copied).toString(), k.copiedValue.toString()) << k.field;
    }
    // Cancels the unsaved line so nothing is written.
    lines.cancel();
    w.setPrompter(nullptr);
}

TEST_F(GuiDocumentTest, ExportProposesTheNameAndTypeOfTheFormatWritten) {
    prodenv::Session session;
    production::THasilCelupFrm w(session.dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(w, nullptr, true));  // the real save dialog
    w.showBrowsePage();
    QList<QPushButton*> exports;
    for (QPushButton* b : w.pages()->currentWidget()->findChildren<QPushButton*>()) {
        if (b->text() == "&Export") {
            exports << b;
        }
    }
    // The browse page has two Export buttons, one whose tooltip names .xls and one that names
    // .xlk.
    ASSERT_EQ(exports.size(), 2);
    EXPECT_TRUE(exports[0]->toolTip().contains(".xls")) << exports[0]->toolTip().toStdString();
    EXPECT_TRUE(exports[1]->toolTip().contains(".xlk")) << exports[1]->toolTip().toStdString();

    QString filter, name;
    // The file dialog runs its own event loop during the click below. The timer reads the selected
    // filter and the proposed name there and rejects the dialog, so no file is written.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        filter = dialog->selectedNameFilter();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name = edit->text();
        }
        dialog->reject();
    });
    QTest::mouseClick(exports[0], Qt::LeftButton);
    EXPECT_EQ(filter, "Excel files (*.XLS)");
    // The proposed name starts with the caption upper-cased without its "&": "792. Hasil
    // &Pencelupan" gives "792. HASIL PENCELUPAN ".
    EXPECT_TRUE(name.startsWith("792. HASIL PENCELUPAN ")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".xls")) << name.toStdString();
}

TEST_F(GuiDocumentTest, EntersAWholeDyeingResult) {
    prodenv::Session session;
    prodenv::ScriptedPrompter prompter;
    production::THasilCelupFrm w(session.dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(w, &prompter));
    w.showEntryPage();
    QWidget* page = w.pages()->currentWidget();

    QCheckBox* posting = childWithText<QCheckBox>(page, "Posting");
    ASSERT_NE(posting, nullptr);
    auto* barcode = w.findChild<ui::BarcodeLabel*>();
    ASSERT_NE(barcode, nullptr);
    EXPECT_FALSE(posting->isEnabled()) << "no document yet";

    QTest::mouseClick(childWithText<QPushButton>(page, "&Baru"), Qt::LeftButton);
    ASSERT_TRUE(w.entryController().hasHeader()) << prompter.messages.join("|").toStdString();
    EXPECT_TRUE(posting->isEnabled());
    EXPECT_FALSE(posting->isChecked());
    // Until the document is posted, no number appears in the header band and the barcode is empty.
    EXPECT_TRUE(testenv::numberLabelTexts(w, "792").isEmpty());
    EXPECT_TRUE(barcode->text().isEmpty());
    QDateTimeEdit* tgl = nullptr;
    // The loop keeps the last date editor on the page as the TGL field.
    for (QDateTimeEdit* e : page->findChildren<QDateTimeEdit*>()) {
        tgl = e;
    }
    ASSERT_NE(tgl, nullptr);
    // The date is set on the widget directly, while NO_BUKTI and the combos get typed keys.
    tgl->setDateTime(QDateTime(day_, {8, 0}));
    auto* noBukti = page->findChild<ui::DbEdit*>(QStringLiteral("NO_BUKTI"));
    ASSERT_NE(noBukti, nullptr);
    QTest::keyClicks(noBukti, reference_);
    // The shift and group combos are found by an item each one lists; typing then picks the
    // matching item.
    QComboBox* shift = comboWithItem(page, "4");
    QComboBox* grup = comboWithItem(page, "G");
    ASSERT_TRUE(shift && grup);
    QTest::keyClicks(shift, "2");
    QTest::keyClicks(grup, "C");

    // Entering the line grid saves the header; Insert starts a line.
    w.lineGrid()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w.entryController().header().state(), db::DatasetState::Browse)
        << prompter.messages.join("|").toStdString();
    QTest::keyClick(w.lineGrid(), Qt::Key_Insert);
    ASSERT_EQ(w.entryController().lines().state(), db::DatasetState::Insert);
    // A saved, unposted header: the browse and SOP pages hide until it is posted.
    EXPECT_FALSE(w.pages()->isTabVisible(1));
    EXPECT_FALSE(w.pages()->isTabVisible(2));

    pick(w, "NO_MESIN", "KD_SUB_LOKASI", machine_);
    pick(w, "KD_ITEM", "KD_ITEM", dyed_);
    pick(w, "KD_WARNA", "KD_WARNA", "W0002");
    // 10 pieces at ratio 1.25 give 12.5 kg, shown as 12,50 in the QTY1 footer.
    type(w, "QTY2", "10");
    type(w, "KD_ITEM2", "LOT5");
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();

    QPushButton* simpan = childWithText<QPushButton>(page, "&Simpan");
    QTest::mouseClick(simpan, Qt::LeftButton);
    // The line saved: its sums under the grid; still unposted, unnumbered, pages hidden.
    EXPECT_EQ(w.lineGrid()->footer("QTY1"), QStringLiteral("12,50"));
    EXPECT_EQ(w.lineGrid()->footer("QTY2"), QStringLiteral("10"));
    EXPECT_FALSE(posting->isChecked());
    EXPECT_TRUE(testenv::numberLabelTexts(w, "792").isEmpty());
    EXPECT_FALSE(w.pages()->isTabVisible(1));
    // Ticking Posting and saving again posts the document.
    QTest::mouseClick(posting, Qt::LeftButton);
    QTest::mouseClick(simpan, Qt::LeftButton);
    // One short confirmation with the number.
    ASSERT_EQ(prompter.messages.size(), 1) << prompter.messages.join("|").toStdString();
    EXPECT_TRUE(prompter.messages[0].startsWith("Data sudah di-POSTING, No. Nota 792"))
        << prompter.messages[0].toStdString();
    // Posted: the number in the header band and as a barcode, the box ticked, the pages back.
    const QString number = w.entryController().header().value("NO_NOTA").toString();
    EXPECT_EQ(testenv::numberLabelTexts(w, "792"), QStringList{number});
    EXPECT_EQ(barcode->text(), number);
    EXPECT_TRUE(posting->isChecked());
    EXPECT_TRUE(w.pages()->isTabVisible(1));
    EXPECT_TRUE(w.pages()->isTabVisible(2));
    EXPECT_EQ(w.lineGrid()->footer("QTY1"), QStringLiteral("12,50"));

    // The saved header: posted, carrying the number the window shows, shift 2, group C and
    // division 312.
    const db::Result h = prodenv::admin().exec(
        QStringLiteral("select ispost, no_nota, shift, grup, kd_div, no_bukti from "
                       "ivarto_db3.bukti where kd_transaksi = '792' and no_bukti = :r"),
        {{"r", {reference_}}});
    ASSERT_EQ(h.rowCount(), 1);
    EXPECT_EQ(h.text(0, 0), "1");
    EXPECT_TRUE(h.text(0, 1).startsWith("792")) << h.text(0, 1).toStdString();
    EXPECT_EQ(h.text(0, 1), number);
    EXPECT_EQ(h.text(0, 2), "2");
    EXPECT_EQ(h.text(0, 3), "C");
    EXPECT_EQ(h.text(0, 4), "312");
    // The one saved line, with QTY3 200 and QTY4 250 copied from the machine and QTY1 = 10 × 1.25.
    const db::Result l = prodenv::admin().exec(
        QStringLiteral("select d.no_mesin, d.kd_item, d.kd_warna, d.qty2, d.qty1, d.kd_item2, "
                       "d.qty3, d.qty4 from ivarto_db3.bukti_detail d join ivarto_db3.bukti h "
                       "on h.ibukti = d.ibukti where h.no_bukti = :r"),
        {{"r", {reference_}}});
    ASSERT_EQ(l.rowCount(), 1);
    EXPECT_EQ(l.text(0, 0), machine_);
    EXPECT_EQ(l.text(0, 1), dyed_);
    EXPECT_EQ(l.text(0, 2), "W0002");
    EXPECT_DOUBLE_EQ(l.value(0, 3).toDouble(), 10);
    EXPECT_DOUBLE_EQ(l.value(0, 4).toDouble(), 12.5);
    EXPECT_EQ(l.text(0, 5), "LOT5");
    EXPECT_DOUBLE_EQ(l.value(0, 6).toDouble(), 200);
    EXPECT_DOUBLE_EQ(l.value(0, 7).toDouble(), 250);
    // Posting booked the dyed goods on the dyeing location.
    EXPECT_DOUBLE_EQ(prodenv::admin()
                         .scalar(QStringLiteral("select sum(qty_in2) from ivarto_db3.kartu_stok "
                                                "where kd_item = :i and kd_transaksi = '792'"),
                                 {{"i", {dyed_}}})
                         .toDouble(),
                     10);
    w.setPrompter(nullptr);
}

}  // namespace

namespace {

// A column moved on either grid is written to the layout file when the window closes and comes
// back in the next window of the kind; a window of another kind keeps its own layout.
TEST(GuiDocumentWindow, GridLayoutIsWrittenAtCloseAndRestoredAtOpen) {
    prodenv::Session session;
    prodenv::ScriptedPrompter prompter;
    // Opens a window of either class with the shared prompter; the generic parameter lets both
    // window types use it.
    const auto open = [&](auto& w, const char* key, const char* code, const char* caption) {
        w.setPrompter(&prompter);
        w.open(QString::fromLatin1(key), QString::fromLatin1(code), QString::fromLatin1(caption),
               {"21", "21", "21"});
        w.show();
    };
    // Lists the field names in the order grid->columns() gives them, which the asserts below show
    // follows the moved header sections.
    const auto fields = [](const ui::DataGrid* grid) {
        QStringList out;
        for (const ui::GridColumn& c : grid->columns()) {
            out << c.field;
        }
        return out;
    };
    QStringList browseOrder, lineOrder;
    {
        production::THasilCelupFrm w(session.dm());
        open(w, "HasilPencelupan1", "792", "792. Hasil Pencelupan");
        QHeaderView* browseHeader = w.browseGrid()->horizontalHeader();
        // moveSection takes visual positions, so the column's logical index is first turned into
        // its current visual index.
        browseHeader->moveSection(
            browseHeader->visualIndex(w.browseGrid()->columnOf(QStringLiteral("KETERANGAN"))), 0);
        QHeaderView* lineHeader = w.lineGrid()->horizontalHeader();
        lineHeader->moveSection(
            lineHeader->visualIndex(w.lineGrid()->columnOf(QStringLiteral("KD_ITEM2"))), 0);
        browseOrder = fields(w.browseGrid());
        lineOrder = fields(w.lineGrid());
        ASSERT_EQ(browseOrder.value(0), QStringLiteral("KETERANGAN"));
        ASSERT_EQ(lineOrder.value(0), QStringLiteral("KD_ITEM2"));
        // Closing writes both grids' layouts; the window is destroyed at the end of this block.
        EXPECT_TRUE(w.close());
        w.setPrompter(nullptr);
    }
    {
        production::THasilCelupFrm w(session.dm());
        open(w, "HasilPencelupan1", "792", "792. Hasil Pencelupan");
        // A new window of the same class gets both orders back.
        EXPECT_EQ(fields(w.browseGrid()), browseOrder);
        EXPECT_EQ(fields(w.lineGrid()), lineOrder);
        w.setPrompter(nullptr);
    }
    {
        production::THasilSoftConesFrm w(session.dm());
        open(w, "HasilMesin1", "791", "791. Hasil Mesin");
        // The softcone window keeps NO_NOTA first in its browse grid, unaffected by the layout
        // moved above.
        EXPECT_EQ(fields(w.browseGrid()).value(0), QStringLiteral("NO_NOTA"));
        w.setPrompter(nullptr);
    }
    // No message may have appeared in any of the three windows.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
}

// The softcone window keeps the month it was created in and ends a browse on its last row.
TEST(GuiSoftconeWindow, MonthPeriodAndLastRowAfterBrowse) {
    prodenv::Session session;
    prodenv::ScriptedPrompter prompter;
    const QDate today = QDate::currentDate();
    // Two lines of this month for the list, removed again; guards off for the test data.
    const QString lot = QStringLiteral("UJIBR-") + prodenv::uniqueNumber(5);
    prodenv::unguarded([&](db::Connection& c) {
        // One header dated 00:00:01 today with two lines, whose quantities 1 and 2 come from
        // generate_series. The lot in no_bukti and kd_item2 finds them again for the deletion
        // below.
        c.run(
            QStringLiteral("with h as (insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                           "kd_div, shift, grup, status, no_bukti) values ('791', :t, '1', "
                           "'311', '1', 'A', 'IN', :l) returning ibukti) insert into "
                           "ivarto_db3.bukti_detail (ibukti, kd_item, qty1, qty2, kd_item2) "
                           "select h.ibukti, '10.00001', g, g, :l from h, generate_series(1, 2) g"),
            {{"t", {QDateTime(today, {0, 0, 1}), db::ParamType::Date}}, {"l", {lot}}});
    });
    {
        production::THasilSoftConesFrm w(session.dm());
        w.setPrompter(&prompter);
        w.open(QStringLiteral("HasilMesin1"), QStringLiteral("791"),
               QStringLiteral("791. Hasil Mesin"), {"10", "10"});
        documents::BrowseController& browse = w.browseController();
        // The period runs from today to the last day of this month.
        EXPECT_EQ(browse.startDate(), today);
        EXPECT_EQ(browse.endDate(), QDate(today.year(), today.month(), today.daysInMonth()));
        // The browse asks its access reader for three values; this one returns fixed texts.
        browse.setAccessReader([] {
            return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                            QStringLiteral("0001")};
        });
        ASSERT_TRUE(browse.run()) << prompter.messages.join("|").toStdString();
        QApplication::processEvents();
        ASSERT_GE(browse.browse().rowCount(), 2);
        // After the browse, the last row is current.
        EXPECT_EQ(browse.browse().currentRow(), browse.browse().rowCount() - 1);
        // Kilograms to four decimals, pieces whole.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.]+,[0-9]{4}$"))
                        .match(browse.footer(QStringLiteral("QTY1")))
                        .hasMatch())
            << browse.footer(QStringLiteral("QTY1")).toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.]+$"))
                        .match(browse.footer(QStringLiteral("QTY2")))
                        .hasMatch())
            << browse.footer(QStringLiteral("QTY2")).toStdString();
        w.setPrompter(nullptr);
    }
    // The lines go before their header, found by the lot, with the guards off as for the insert.
    prodenv::unguarded([&](db::Connection& c) {
        c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where kd_item2 = :l"),
              {{"l", {lot}}});
        c.run(QStringLiteral("delete from ivarto_db3.bukti where kd_transaksi = '791' and "
                             "no_bukti = :l"),
              {{"l", {lot}}});
    });
}

}  // namespace
