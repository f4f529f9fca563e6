/*
 * Tests of the sub-location master against a live database. Rows are added through the input
 * dataset QMaster of master::LokasiData and then read back in several ways: through the station's
 * browse list, through a clerk session's shared QMesin dataset, with direct SQL, and through the
 * TOrganisasiLokasiFrm window, its printout and its export. Every test first builds a Machine,
 * whose code starts with the station. When the Machine is destroyed, it deletes the documents
 * whose detail lines name that code and then the sub_lokasi row. The documents go first, because a
 * machine named by a document is refused deletion.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/dmfrm.h"
#include "core/rightswindow.h"
#include "db/dataset.h"
#include "db/error.h"
#include "master/masterlists.h"
#include "master/masterwindows.h"
#include "tests/master/mastertest.h"
#include "tests/support/docsupport.h"
#include "tests/support/testenv.h"
#include "ui/adminframe.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"

namespace {

using mastertest::errorOf;

// A machine code of a station no other test uses now, removed with its documents at the end.
struct Machine {
    db::Connection& conn;
    QString code;
    // The code is the station, a dash and the last eight characters of a fresh unique name. For
    // station "21" it is "21-" followed by those eight characters, eleven in all.
    Machine(db::Connection& c, const QString& station)
        : conn(c), code(station + QLatin1Char('-') + testenv::uniqueName("").right(8)) {}
    // Cleanup errors become test failures instead of leaving the destructor, since a throw while a
    // failed assertion is unwinding the stack would terminate the run.
    ~Machine() {
        const db::Params p{{QStringLiteral("c"), db::Param(code)}};
        try {
            // Headers are matched through their detail lines, so a document is removed only when
            // one of its lines names this machine.
            conn.run(
                QStringLiteral("delete from ivarto_db3.bukti b using ivarto_db3.bukti_detail d "
                               "where d.ibukti = b.ibukti and d.no_mesin = :c"),
                p);
            conn.run(QStringLiteral("delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = :c"),
                     p);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cleanup: " << e.what();
        }
    }
    // The name is spliced into the SQL text rather than bound, so callers may pass an expression:
    // "count(*)" returns 1 while the row still exists.
    QVariant column(const char* name) const {
        return conn.scalar(QStringLiteral("select %1 from ivarto_db3.sub_lokasi "
                                          "where kd_sub_lokasi = :c")
                               .arg(QLatin1String(name)),
                           {{QStringLiteral("c"), db::Param(code)}});
    }
};

// The machine columns the production windows read, as typed into the input grid.
struct MachineValues {
    QString benang;
    double kps;
    int jml;
    double eff;
};

// Fills and posts one MESIN row in the input grid. post reports a refusal by throwing, which
// callers catch through errorOf, and the appended row is left in the grid.
void addMachine(master::LokasiData& data, const QString& code, const MachineValues& v) {
    data.showInput(QStringLiteral("#NONE"));
    data.QMaster->append();
    data.QMaster->setValue(QStringLiteral("KD_SUB_LOKASI"), code);
    data.QMaster->setValue(QStringLiteral("JNS_LOKASI"), QStringLiteral("MESIN"));
    data.QMaster->setValue(QStringLiteral("KD_BENANG"), v.benang);
    // SPESIFIKASI carries the code, so each test machine has its own text.
    data.QMaster->setValue(QStringLiteral("SPESIFIKASI"), QStringLiteral("UJI ") + code);
    data.QMaster->setValue(QStringLiteral("KPS"), v.kps);
    data.QMaster->setValue(QStringLiteral("SATUAN"), QStringLiteral("KG"));
    data.QMaster->setValue(QStringLiteral("EFF"), v.eff);
    data.QMaster->setValue(QStringLiteral("JML"), v.jml);
    data.QMaster->post();
}

// A new row takes the station given to LokasiData as its KD_LOKASI and starts with JNS_LOKASI set
// to LOKASI.
TEST(SubLocations, NewRowBelongsToTheStationAndStartsAsLokasi) {
    auto conn = testenv::connect();
    Machine place(*conn, QStringLiteral("22"));
    master::LokasiData data(conn.get(), QStringLiteral("22"));
    EXPECT_EQ(data.showInput(QString()), QString());  // no browse row: an empty input grid
    EXPECT_EQ(data.QMaster->rowCount(), 0);
    data.QMaster->append();
    EXPECT_EQ(data.QMaster->value(QStringLiteral("KD_LOKASI")).toString(), QStringLiteral("22"));
    EXPECT_EQ(data.QMaster->value(QStringLiteral("JNS_LOKASI")).toString(),
              QStringLiteral("LOKASI"));
    // The code is required, and the message names it.
    EXPECT_TRUE(errorOf([&] { data.QMaster->post(); }).contains(QStringLiteral("LOKASI/ MESIN")));
    // The failed post left the row in the grid, so setting the code and posting again saves that
    // same row.
    data.QMaster->setValue(QStringLiteral("KD_SUB_LOKASI"), place.code);
    data.QMaster->post();
    // These values are read with SQL rather than from the dataset, so they show what was actually
    // stored.
    EXPECT_EQ(place.column("jns_lokasi").toString(), QStringLiteral("LOKASI"));
    EXPECT_EQ(place.column("kd_lokasi").toString(), QStringLiteral("22"));
}

TEST(SubLocations, MachineFieldsReachTheProductionListAndDuplicatesAreNamed) {
    auto conn = testenv::connect();
    Machine machine(*conn, QStringLiteral("21"));
    // The lowest sub_kelompok code of group '10' gives KD_BENANG a value that exists. The
    // assertion stops the test when there is none.
    const QString benang =
        conn->scalar(QStringLiteral("select min(kd_sub_kel) from ivarto_db3.sub_kelompok "
                                    "where kd_kel = '10'"))
            .toString();
    ASSERT_FALSE(benang.isEmpty());
    master::LokasiData data(conn.get(), QStringLiteral("21"));
    // KPS and EFF are not whole numbers, so the reads below check that fractions survive the round
    // trip.
    const MachineValues typed{benang, 612.5, 24, 0.85};
    addMachine(data, machine.code, typed);

    // The browse list of the station shows it; another station's list does not.
    data.refresh();
    // locate returns a negative row when the code is absent, which the check on the other station
    // relies on.
    const int row = data.QBrowse->locate({QStringLiteral("KD_SUB_LOKASI")}, {machine.code});
    ASSERT_GE(row, 0);
    data.QBrowse->setCurrentRow(row);
    EXPECT_EQ(data.showInput(QString()), machine.code);  // the browse row's code fills the box
    ASSERT_EQ(data.QMaster->rowCount(), 1);
    // A LokasiData for station "10" must not list a machine of station "21".
    master::LokasiData other(conn.get(), QStringLiteral("10"));
    other.refresh();
    EXPECT_LT(other.QBrowse->locate({QStringLiteral("KD_SUB_LOKASI")}, {machine.code}), 0);

    // A clerk's shared machine list reads what was typed.
    {
        // The clerk session is scoped, so it ends before the duplicate checks below.
        testenv::Session clerk;
        db::Dataset* mesin = clerk.dm().QMesin;
        // The shared dataset may have been read before the machine existed. Closing and reopening
        // it reads the list again.
        mesin->close();
        mesin->open();
        const int m = mesin->locate({QStringLiteral("KD_SUB_LOKASI")}, {machine.code});
        ASSERT_GE(m, 0);
        EXPECT_EQ(mesin->value(m, QStringLiteral("KD_LOKASI")).toString(), QStringLiteral("21"));
        EXPECT_EQ(mesin->value(m, QStringLiteral("KD_BENANG")).toString(), typed.benang);
        EXPECT_DOUBLE_EQ(mesin->value(m, QStringLiteral("KPS")).toDouble(), typed.kps);
        EXPECT_EQ(mesin->value(m, QStringLiteral("JML")).toInt(), typed.jml);
        EXPECT_DOUBLE_EQ(mesin->value(m, QStringLiteral("EFF")).toDouble(), typed.eff);
        EXPECT_EQ(mesin->value(m, QStringLiteral("SATUAN")).toString(), QStringLiteral("KG"));
    }

    // The same code again, from the same or another station, is named and stays in the grid.
    for (const QString& station : {QStringLiteral("21"), QStringLiteral("22")}) {
        master::LokasiData again(conn.get(), station);
        const QString error = errorOf([&] { addMachine(again, machine.code, typed); });
        EXPECT_TRUE(
            error.contains(QStringLiteral("Kode lokasi/ mesin %1 sudah ada !").arg(machine.code)))
            << error.toStdString();
        // After the refusal the typed row stays in Insert state, so it is not lost. cancel then
        // drops it.
        EXPECT_EQ(again.QMaster->state(), db::DatasetState::Insert);
        again.QMaster->cancel();
    }
    // The first row still belongs to station "21", so neither refused attempt changed it.
    EXPECT_EQ(machine.column("kd_lokasi").toString(), QStringLiteral("21"));
}

TEST(SubLocations, UsedMachineStaysAndClerksChangeNothing) {
    auto conn = testenv::connect();
    Machine machine(*conn, QStringLiteral("21"));
    master::LokasiData data(conn.get(), QStringLiteral("21"));
    // An empty QString leaves KD_BENANG without a value. The count is 4, which is checked again
    // after the clerk's attempt.
    addMachine(data, machine.code, {QString(), 100, 4, 1});

    // A clerk reads the machine but cannot change its count.
    {
        testenv::Session clerk;
        // The clerk's LokasiData runs on the session connection, so the database itself refuses
        // the update with "permission denied".
        master::LokasiData mine(core::sessionConnection(), QStringLiteral("21"));
        mine.showInput(machine.code);
        ASSERT_EQ(mine.QMaster->rowCount(), 1);
        mine.QMaster->setValue(QStringLiteral("JML"), 99);
        const QString refused = errorOf([&] { mine.QMaster->post(); });
        EXPECT_TRUE(refused.contains(QStringLiteral("permission denied"))) << refused.toStdString();
        mine.QMaster->cancel();
    }
    EXPECT_EQ(machine.column("jml").toInt(), 4);

    // A document line names the machine: deleting it is refused with the count.
    conn->run(QStringLiteral("with h as (insert into ivarto_db3.bukti (kd_transaksi, tgl) values "
                             "('792', localtimestamp(0)) returning ibukti) "
                             "insert into ivarto_db3.bukti_detail (ibukti, no_mesin) "
                             "select ibukti, :c from h"),
              {{QStringLiteral("c"), db::Param(machine.code)}});
    data.showInput(machine.code);
    ASSERT_EQ(data.QMaster->rowCount(), 1);
    const QString error = errorOf([&] { data.QMaster->remove(); });
    EXPECT_TRUE(error.contains(
        QStringLiteral("Kode lokasi/ mesin %1 dipakai oleh 1 dokumen").arg(machine.code)))
        << error.toStdString();
    // The refused remove left the row in place: count(*) is still 1.
    EXPECT_EQ(machine.column("count(*)").toInt(), 1);
}

// The window takes the station from the digits before the first dot of its caption, so every
// browse row below must be in station "21".
TEST(SubLocationWindow, OpensOnTheStationOfItsCaption) {
    auto conn = testenv::connect();
    Machine machine(*conn, QStringLiteral("21"));
    master::LokasiData seed(conn.get(), QStringLiteral("21"));
    addMachine(seed, machine.code, {QString(), 300, 6, 1});

    master::TOrganisasiLokasiFrm window(conn.get(),
                                        QStringLiteral("21. Lokasi/ Proses/ Mesin di  Pencelupan"));
    QStringList told;
    window.setInform([&](const QString& m) { told << m; });
    window.show();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Master 21. Lokasi/ Proses/ Mesin di  Pencelupan"));
    // The window opens on the browse page, and its list is filled by BtnRefreshClick.
    EXPECT_EQ(window.frame()->pages->currentIndex(), ui::AdminFrame::kBrowsePage);
    window.BtnRefreshClick();
    db::Dataset* browse = window.data()->QBrowse;
    ASSERT_GT(browse->rowCount(), 0);
    for (int r = 0; r < browse->rowCount(); ++r)
        EXPECT_EQ(browse->value(r, QStringLiteral("KD_LOKASI")).toString(), QStringLiteral("21"));
    EXPECT_EQ(window.browseGrid()->columns().first().title, QStringLiteral("JENIS"));

    // The input page takes the browse row's code; Enter in the search box shows the typed
    // machine; leaving the page clears the box.
    window.frame()->pages->setCurrentIndex(ui::AdminFrame::kInputPage);
    EXPECT_EQ(window.searchBox()->text(),
              browse->value(QStringLiteral("KD_SUB_LOKASI")).toString());
    window.searchBox()->setText(machine.code);
    // Return in the search box loads the typed code rather than the browse row.
    QTest::keyClick(window.searchBox(), Qt::Key_Return);
    ASSERT_EQ(window.data()->QMaster->rowCount(), 1);
    auto* barcode = window.findChild<ui::BarcodeLabel*>(QStringLiteral("LBarcode"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->text(), machine.code);
    // Going back to the browse page empties the search box.
    window.frame()->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
    EXPECT_TRUE(window.searchBox()->text().isEmpty());

    // The printout is built from the browse dataset. Both the title and the machine code must
    // appear in the page texts.
    const auto printed = master::renderLokasiList(*browse, QStringLiteral("MASTER 21"), QString());
    ASSERT_TRUE(printed.has_value());
    QStringList texts;
    for (int p = 0; p < printed->pageCount(); ++p) texts << printed->pageTexts(p);
    EXPECT_TRUE(texts.contains(QStringLiteral("MASTER 21")));
    EXPECT_TRUE(texts.contains(machine.code));
    // Messages sent to setInform are collected in told, and none is expected.
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
    window.close();
}

// "&Export" writes the browse list as a spreadsheet of the station, whatever the export right;
// a list not yet read and a file that cannot be written are told.
TEST(SubLocationWindow, ExportWritesTheStationsListToAnXlkFile) {
    auto conn = testenv::connect();
    Machine machine(*conn, QStringLiteral("10"));
    master::LokasiData seed(conn.get(), QStringLiteral("10"));
    addMachine(seed, machine.code, {QString(), 150, 2, 1});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    master::TOrganisasiLokasiFrm window(conn.get(),
                                        QStringLiteral("10. Lokasi/ Proses/ Mesin di SoftCone"));
    QStringList told;
    window.setInform([&](const QString& m) { told << m; });
    // The scripted prompter answers the file dialogs and records the messages, proposals, filters
    // and suffixes it was given.
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("BtnExport"));
    ASSERT_NE(button, nullptr);

    // No refresh has run yet, so the export stops with the not-open message.
    button->click();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Tabel belum di-OPEN !")});

    window.BtnRefreshClick();
    const QString file = dir.filePath(QStringLiteral("mesin.XLK"));
    // The two names are used by the next two exports in turn. The second one lies in a directory
    // that does not exist, so writing it fails.
    prompter.fileNames = {file, dir.filePath(QStringLiteral("no/such/dir/x.XLK"))};
    button->click();
    // The proposed file name is "Master " followed by the station.
    EXPECT_EQ(prompter.lastProposed, QStringLiteral("Master 10"));
    EXPECT_EQ(prompter.lastFilters, QStringList{QStringLiteral("Excel files (*.XLK)")});
    EXPECT_EQ(prompter.lastSuffix, QStringLiteral("XLK"));
    EXPECT_EQ(prompter.messages.last(), master::LokasiData::saveDoneMessage());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is SYLK text, whose first record begins with "ID;".
    const QByteArray sylk = written.readAll();
    EXPECT_TRUE(sylk.startsWith("ID;")) << sylk.left(20).toStdString();
    EXPECT_TRUE(sylk.contains(machine.code.toLatin1()));
    EXPECT_TRUE(sylk.contains("Master 10"));
    EXPECT_TRUE(sylk.contains("KHUSUS MESIN/ PROSES"));

    // This second export gets the path in the missing directory and reports saveFailedMessage.
    button->click();
    EXPECT_EQ(prompter.messages.last(), master::LokasiData::saveFailedMessage());
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
