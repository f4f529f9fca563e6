/*
 * Integration tests against a live database for the unpost workflow, where a clerk files a
 * request, an approver executes it and the server clears the posted flag. The tests also cover the
 * single-document unpost dialog, the confirmation keyword, the year-start run and the lock date.
 * Sessions under different accounts live in nested scopes, so one account's session ends before
 * the next begins. Each window gets a ScriptedPrompter that records its messages and answers text
 * prompts from a queue. postHandover creates posted documents through the clerk's connection.
 * ispost and runsOf2021 check results through the admin connection, so the checks do not depend on
 * the session under test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "control/awaltahun.h"
#include "control/controlwindows.h"
#include "control/unpost.h"
#include "core/dmfrm.h"
#include "core/settings.h"
#include "db/dataset.h"
#include "db/error.h"
#include "tests/support/docsupport.h"
#include "tests/support/testenv.h"
#include "ui/datagrid.h"

namespace {

QString text(const QVariant& v) {
    return v.toString();
}

// A posted handover of the clerk's, dated on a day of its own, and its number.
struct PostedHandover {
    QString noNota;
    // Stays 0 until the insert returns the new key.
    qlonglong ibukti = 0;
};

// Inserts the header and reads back its key, adds one detail line, posts the document in a
// separate update, then reads back the number. The insert never supplies no_nota, so the number
// returned is whatever the database assigned.
PostedHandover postHandover(db::Connection& clerk, const QString& mark) {
    // A day far after the lock date, different for each mark so that tests never meet.
    const int day = 1 + static_cast<int>(qHash(mark) % 27);
    PostedHandover h;
    h.ibukti =
        clerk
            .scalar(QStringLiteral(
                        "insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, "
                        "grup, keterangan) values ('794', make_timestamp(2033, 2, :d::int, 9, "
                        "0, 0), '311', '1', 'A', :k) returning ibukti"),
                    {{QStringLiteral("d"), db::Param(QVariant(day), db::ParamType::Integer)},
                     {QStringLiteral("k"), db::Param(QVariant(mark))}})
            .toLongLong();
    const db::Params id{
        {QStringLiteral("i"), db::Param(QVariant(h.ibukti), db::ParamType::Integer)}};
    clerk.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, "
                             "kd_sub_lokasi2, qty2, qty7) values (:i, '10.00001', '10-00000', "
                             "'21-10000', 2.2, 2)"),
              id);
    // Posting happens only after the detail line exists.
    clerk.run(QStringLiteral("update ivarto_db3.bukti set ispost = '1' where ibukti = :i"), id);
    h.noNota = text(
        clerk.scalar(QStringLiteral("select no_nota from ivarto_db3.bukti where ibukti = :i"), id));
    return h;
}

// Reads through the admin connection, so the flag is seen regardless of which account's session is
// open.
QString ispost(qlonglong ibukti) {
    return text(testenv::admin().scalar(
        QStringLiteral("select ispost from ivarto_db3.bukti where ibukti = :i"),
        {{QStringLiteral("i"), db::Param(QVariant(ibukti), db::ParamType::Integer)}}));
}

// The record dialog answering with fixed texts; counts its calls.
struct Answer {
    // A null noNota leaves the number the dialog passes in unchanged; any other value, even
    // spaces, replaces it.
    QString noNota;
    QString memo;
    int calls = 0;
    bool accept = true;
    // The lambda captures this, so calls and the texts are read from this object at each call. It
    // returns accept, which no test here sets to false.
    control::RecordDialog dialog() {
        return [this](QWidget*, const QString&, bool, int, QString& nota, QString& memoText) {
            ++calls;
            if (!noNota.isNull())
                nota = noNota;
            memoText = memo;
            return accept;
        };
    }
};

int rowOfTicket(const db::Dataset& ds, const QString& noNota) {
    // Returns the row index, or a negative value when no row has that number, as the assertions on
    // it expect.
    return ds.locate({QStringLiteral("NO_NOTA")}, {noNota});
}

TEST(UnpostRoad, ClerkFilesApproverExecutesTheServerUnposts) {
    const QString mark = testenv::uniqueName("UNPOST-GUI-");
    PostedHandover doc;
    // The reason carries the unique mark, so the remark checked at the end can only come from this
    // test.
    QString reason = QStringLiteral("salah qty ") + mark;
    {
        testenv::Session clerk(QStringLiteral("budi"));
        doc = postHandover(clerk.dm().OS->connection(), mark);
        ASSERT_FALSE(doc.noNota.isEmpty());

        control::TPermintaanUnpostFrm window;
        testenv::ScriptedPrompter prompter;
        window.setPrompter(&prompter);
        // The number is padded with spaces; the row lookup below uses the bare number, so the
        // request must be stored trimmed.
        Answer answer{QStringLiteral("  ") + doc.noNota + QStringLiteral(" "), reason};
        window.setRecordDialog(answer.dialog());
        window.show();
        ASSERT_TRUE(window.data()->QMaster->isActive())
            << prompter.messages.join('\n').toStdString();
        // The window opens on a single-day range, which is why the new request shows without
        // changing the dates.
        EXPECT_EQ(window.startDate()->date(), window.endDate()->date());
        window.kindBox()->setCurrentText(QStringLiteral("CELUP"));
        window.BtnFilterClick();
        window.BtnAddClick();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        const db::Dataset& ds = *window.data()->QMaster;
        const int row = rowOfTicket(ds, doc.noNota);
        ASSERT_GE(row, 0) << "the filed request shows in today's list, its number trimmed";
        EXPECT_EQ(text(ds.value(row, QStringLiteral("STATUS"))), QStringLiteral("BARU"));
        EXPECT_EQ(text(ds.value(row, QStringLiteral("OPR_INSERT"))), QStringLiteral("budi"));
        EXPECT_EQ(text(ds.value(row, QStringLiteral("JENIS"))), QStringLiteral("CELUP"));

        // The ticket form prints the current request with the requester's signature.
        window.data()->QMaster->setCurrentRow(row);
        // With the finance box checked, the ticket is expected to carry the finance signature
        // line.
        window.financeBox()->setChecked(true);
        const QStringList ticket = window.renderPrint().pageTexts(0);
        for (const QString& expected :
             {QStringLiteral("PERMINTAAN UNPOST BUKTI"), QStringLiteral("Kode : 000"), doc.noNota,
              reason, QStringLiteral("Dept.Head F&A"), QStringLiteral("Mengetahui,"),
              clerk.dm().company().perusahaan})
            EXPECT_TRUE(ticket.contains(expected)) << expected.toStdString();

        // A clerk's attempt to execute is refused by the server, with its reason.
        control::TDaftarUnpostFrm exec;
        testenv::ScriptedPrompter execPrompter;
        exec.setPrompter(&execPrompter);
        // A null number means the execution dialog supplies only the message.
        Answer message{QString(), QStringLiteral("boleh")};
        exec.setRecordDialog(message.dialog());
        exec.show();
        const int execRow = rowOfTicket(*exec.data()->QMaster, doc.noNota);
        ASSERT_GE(execRow, 0);
        exec.data()->QMaster->setCurrentRow(execRow);
        // The refusal comes from the server, and the posted flag stays "1".
        exec.BtnUnpostClick();
        EXPECT_EQ(
            execPrompter.messages,
            QStringList{QStringLiteral("Maaf, hanya approver yang boleh mengeksekusi UNPOST !")});
        EXPECT_EQ(ispost(doc.ibukti), QStringLiteral("1"));
    }
    {
        testenv::Session approver(QStringLiteral("spv"));
        control::TDaftarUnpostFrm exec;
        testenv::ScriptedPrompter prompter;
        exec.setPrompter(&prompter);
        Answer message{QString(), QStringLiteral("boleh, salah ketik")};
        exec.setRecordDialog(message.dialog());
        exec.show();
        db::Dataset& ds = *exec.data()->QMaster;
        int row = rowOfTicket(ds, doc.noNota);
        ASSERT_GE(row, 0);
        // The remark is null until a request is executed.
        EXPECT_FALSE(ds.value(row, QStringLiteral("KETERANGAN")).isValid())
            << "no message yet: no remark";
        ds.setCurrentRow(row);
        exec.BtnUnpostClick();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        // The row is looked up again after the click, because executing may reload the list.
        row = rowOfTicket(ds, doc.noNota);
        ASSERT_GE(row, 0);
        EXPECT_EQ(text(ds.value(row, QStringLiteral("STATUS"))), QStringLiteral("SUKSES"));
        EXPECT_EQ(text(ds.value(row, QStringLiteral("OPR_UPDATE"))), QStringLiteral("spv"));
        // The remark becomes the request's reason joined to the approver's message by "-->".
        EXPECT_EQ(text(ds.value(row, QStringLiteral("KETERANGAN"))),
                  reason + QStringLiteral("-->boleh, salah ketik"));
        EXPECT_EQ(ispost(doc.ibukti), QStringLiteral("0")) << "the server unposted the document";

        // Done is done.
        ds.setCurrentRow(row);
        // A second click on an executed request gives doneMessage without opening the dialog, so
        // the call count stays 1.
        exec.BtnUnpostClick();
        EXPECT_EQ(prompter.messages.value(0), control::UnpostRequests::doneMessage());
        EXPECT_EQ(message.calls, 1) << "no dialog for a request already carried out";
    }
}

TEST(UnpostRoad, RequestForAnUnknownNumberStaysOkWithTheServersReason) {
    // The number is built from a prefix and the last 5 characters of a unique name, so no document
    // has it.
    const QString nota = QStringLiteral("794-9901-") + testenv::uniqueName("").right(5);
    {
        testenv::Session clerk(QStringLiteral("budi"));
        control::UnpostRequests data(&clerk.dm().OS->connection(),
                                     control::UnpostRequests::Mode::Request);
        const QDate today = QDate::currentDate();
        // The fourth argument is the search text; the request-mode filter leaves it null and
        // narrows by kind.
        data.filter(today.addDays(-1), today.addDays(1), QStringLiteral("MAKLON"), QString(),
                    QStringLiteral("JENIS"));
        data.add(QStringLiteral("MAKLON"), nota, QStringLiteral("tidak ada"),
                 QStringLiteral("budi"));
        EXPECT_GE(rowOfTicket(*data.QMaster, nota), 0);
        // The request list refuses edits in place.
        EXPECT_THROW(data.QMaster->edit(), db::CheckFailed);
    }
    testenv::Session approver(QStringLiteral("spv"));
    control::UnpostRequests data(&approver.dm().OS->connection(),
                                 control::UnpostRequests::Mode::Execute);
    const QDate today = QDate::currentDate();
    data.filter(today.addDays(-1), today.addDays(1), QString(), nota, QStringLiteral("JENIS"));
    ASSERT_EQ(data.QMaster->rowCount(), 1) << "the search text finds the one request";
    data.QMaster->first();
    // execute returns a value only when the server refuses, and that value is the server's text.
    const std::optional<QString> refusal =
        data.execute(QStringLiteral("coba"), QStringLiteral("spv"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, QStringLiteral("NO.NOTA : %1 tidak ditemukan !").arg(nota));
    // After a refusal the request reads "OK", not "SUKSES".
    EXPECT_EQ(text(data.QMaster->value(QStringLiteral("STATUS"))), QStringLiteral("OK"));
    EXPECT_THROW(data.QMaster->insert(), db::CheckFailed) << "the execution list files nothing";
}

TEST(UnpostRoad, FilterOrderAndCounter) {
    testenv::Session clerk(QStringLiteral("budi"));
    control::TPermintaanUnpostFrm window;
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    // A text found in no column, quotes and wildcards included, shows an empty list.
    window.searchBox()->setText(QStringLiteral("x' or '1'='1 %_"));
    window.BtnFilterClick();
    ASSERT_TRUE(window.data()->QMaster->isActive());
    EXPECT_EQ(window.data()->QMaster->rowCount(), 0);
    // The counter reads "Data ke <row> dari <count> data", and both numbers are 0 for an empty
    // list.
    EXPECT_EQ(window.counter()->text(), QStringLiteral("Data ke 0 dari 0 data"));
    // A stored column orders; an unknown one is refused with its name.
    window.wwDBGrid1TitleButtonClick(QStringLiteral("NO_NOTA"));
    EXPECT_TRUE(prompter.messages.isEmpty());
    window.wwDBGrid1TitleButtonClick(QStringLiteral("KETERANGAN"));
    EXPECT_EQ(prompter.messages,
              QStringList{control::UnpostRequests::orderRefusal(QStringLiteral("KETERANGAN"))});
}

TEST(UnpostNota, ApproverUnpostsWithReasonClerkIsRefused) {
    const QString mark = testenv::uniqueName("UNPOST-NOTA-");
    PostedHandover doc;
    {
        testenv::Session clerk(QStringLiteral("budi"));
        doc = postHandover(clerk.dm().OS->connection(), mark);
        control::TUnpostNotaDlg dialog;
        testenv::ScriptedPrompter prompter;
        dialog.setPrompter(&prompter);
        dialog.show();
        EXPECT_TRUE(dialog.numberBox()->isEnabled()) << "Tambah is pressed on showing";
        // A number of only spaces counts as empty and gives emptyNumberMessage before any database
        // call.
        dialog.numberBox()->setText(QStringLiteral("   "));
        dialog.BtnUnpostClick();
        EXPECT_EQ(prompter.messages.value(0), control::UnpostNota::emptyNumberMessage());
        dialog.numberBox()->setText(doc.noNota);
        dialog.BtnUnpostClick();
        EXPECT_EQ(prompter.messages.value(1),
                  QStringLiteral("Maaf, Anda tidak berhak melakukan UNPOST !"));
        // After the clerk's refusal the inputs stay enabled, so the same dialog can be used again.
        EXPECT_TRUE(dialog.unpostButton()->isEnabled()) << "the inputs stay for another try";
        EXPECT_EQ(ispost(doc.ibukti), QStringLiteral("1"));
    }
    testenv::Session approver(QStringLiteral("spv"));
    control::TUnpostNotaDlg dialog;
    testenv::ScriptedPrompter prompter;
    dialog.setPrompter(&prompter);
    dialog.show();
    // The padded number is trimmed; the success message shows it without spaces.
    dialog.numberBox()->setText(QStringLiteral(" ") + doc.noNota + QStringLiteral(" "));
    dialog.reasonBox()->setText(QStringLiteral("salah tanggal"));
    dialog.BtnUnpostClick();
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("UnPost NO.NOTA : %1 SUKSES...").arg(doc.noNota)});
    // A successful unpost disables the button.
    EXPECT_FALSE(dialog.unpostButton()->isEnabled());
    EXPECT_EQ(ispost(doc.ibukti), QStringLiteral("0"));
    const db::Dataset& log = *dialog.data()->QLog;
    const int row = log.locate({QStringLiteral("NO_NOTA")}, {doc.noNota});
    ASSERT_GE(row, 0);
    EXPECT_EQ(text(log.value(row, QStringLiteral("ALASAN"))), QStringLiteral("salah tanggal"));
    EXPECT_EQ(text(log.value(row, QStringLiteral("STATUS"))), QStringLiteral("SUKSES"));
    // The log holds the operator in upper case, though the session account is lower case.
    EXPECT_EQ(text(log.value(row, QStringLiteral("OPR_INSERT"))), QStringLiteral("SPV"));
}

TEST(Keyword, InstallationSettingWithTheDefault) {
    QTemporaryDir dir;
    core::IniFile ini(dir.filePath(QStringLiteral("x-instalasi.ini")));
    // The INI file does not exist, so the default is returned. Writing KataKunci in section "Kunci
    // Transaksi" replaces it.
    EXPECT_EQ(control::confirmationKeyword(ini), QStringLiteral("zutamf"));
    ini.writeString(QStringLiteral("Kunci Transaksi"), QStringLiteral("KataKunci"),
                    QStringLiteral("lain"));
    EXPECT_EQ(control::confirmationKeyword(ini), QStringLiteral("lain"));
}

// The year start of a year no other test reads, removed again at the end.
struct YearCleanup {
    // Runs even when an assertion fails, removing the test year's rows from all three tables so
    // the next run starts clean.
    ~YearCleanup() {
        testenv::admin().run(
            QStringLiteral("delete from ivarto_db3.item_saldo_gw where tahun = '2021';"
                           "delete from ivarto_db3.item_saldo_dyeing where tahun = '2021';"
                           "delete from ivarto_db3.proses_awal_tahun where tahun = 2021"));
    }
};

// Counts the year-start runs for the test year through the admin connection.
int runsOf2021() {
    return testenv::admin()
        .scalar(
            QStringLiteral("select count(*) from ivarto_db3.proses_awal_tahun where tahun = 2021"))
        .toInt();
}

TEST(KunciTransaksi, YearStartAsksTheKeywordAndShowsEachGroup) {
    // Declared first, so it is destroyed last, after the window and the session are gone.
    YearCleanup cleanup;
    testenv::Session admin(QStringLiteral("admin"));
    control::TProsesAwalTahunFrm window;
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.setKeyword(QStringLiteral("zutamf"));
    window.show();

    // With no year entered, the click stops at emptyYearMessage and asks for no keyword.
    window.BtnProsesClick();
    EXPECT_EQ(prompter.messages.value(0), control::ProsesAwalTahun::emptyYearMessage());

    window.yearBox()->setEditText(QStringLiteral("2021"));
    window.groupBox(QStringLiteral("GW0"))->setChecked(true);
    window.groupBox(QStringLiteral("SOFTCONE1"))->setChecked(true);
    // The queued answer differs from the keyword only in case and is refused, so the comparison is
    // case-sensitive.
    prompter.texts << QStringLiteral("ZUTAMF");
    window.BtnProsesClick();
    EXPECT_EQ(prompter.messages.value(1), control::ProsesAwalTahun::wrongKeywordMessage());
    // Each text prompt is recorded as title, label and default text joined by '|', with an empty
    // default here.
    EXPECT_EQ(prompter.textPrompts.value(0), QStringLiteral("Input Required|Masukan kata kunci:|"));
    EXPECT_EQ(runsOf2021(), 0) << "a wrong keyword changes nothing";

    prompter.texts << QStringLiteral("zutamf");
    window.BtnProsesClick();
    // Still 2 messages, so a successful run adds none.
    EXPECT_EQ(prompter.messages.size(), 2) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(window.statusLabel(QStringLiteral("GW0"))->text(), QStringLiteral("Sukses"));
    EXPECT_EQ(window.statusLabel(QStringLiteral("SOFTCONE1"))->text(), QStringLiteral("Sukses"));
    // Status labels of unchecked groups are hidden.
    EXPECT_FALSE(window.statusLabel(QStringLiteral("SOFTCONE0"))->isVisibleTo(&window));
    // The flags are concatenated in a fixed column order. "0100001" has a 1 only for softcone1 and
    // gw0, the two checked groups.
    EXPECT_EQ(text(testenv::admin().scalar(QStringLiteral(
                  "select softcone0||softcone1||celup0||celup1||pengering0||pengering1||gw0 "
                  "from ivarto_db3.proses_awal_tahun where tahun = 2021"))),
              QStringLiteral("0100001"));
    const db::Dataset& runs = *window.data()->QProses;
    ASSERT_GT(runs.rowCount(), 0);
    // Runs are listed newest first, so row 0 is the run just made.
    EXPECT_EQ(runs.value(0, QStringLiteral("TAHUN")).toInt(), 2021) << "the newest run first";
}

TEST(KunciTransaksi, OnlyTheAdministratorMovesTheLockDate) {
    // Read by the admin connection before the test, so the end can prove the lock date did not
    // move.
    const QVariant before =
        testenv::admin().scalar(QStringLiteral("select transaksi from ivarto_db3.tutup_buku"));
    {
        testenv::Session clerk(QStringLiteral("budi"));
        control::TProsesAwalTahunFrm window;
        testenv::ScriptedPrompter prompter;
        window.setPrompter(&prompter);
        window.setKeyword(QStringLiteral("zutamf"));
        window.show();
        // Page index 1 holds the lock-date editor.
        window.pages()->setCurrentIndex(1);
        window.BtnEditingClick();
        EXPECT_TRUE(window.saveButton()->isEnabled());
        window.data()->QKunci->setValue(QStringLiteral("TRANSAKSI"),
                                        before.toDateTime().addDays(1));
        // With no keyword queued, the prompt's answer does not match and the save is refused
        // before reaching the database.
        window.BtnSimpanClick();
        EXPECT_EQ(prompter.messages.value(0), control::ProsesAwalTahun::wrongKeywordMessage())
            << "no keyword typed";
        EXPECT_TRUE(window.data()->lockPending()) << "the edit stays pending";
        prompter.texts << QStringLiteral("zutamf");
        // The keyword now matches, but the clerk account is refused by role, and the save button
        // stays enabled.
        window.BtnSimpanClick();
        EXPECT_EQ(
            prompter.messages.value(1),
            QStringLiteral("Maaf, hanya administrator yang boleh mengubah kunci transaksi !"));
        EXPECT_TRUE(window.saveButton()->isEnabled()) << "a refused save can be tried again";
        // BtnCariClick drops the pending edit and disables save.
        window.BtnCariClick();
        EXPECT_FALSE(window.data()->lockPending());
        EXPECT_FALSE(window.saveButton()->isEnabled());
    }
    EXPECT_EQ(
        testenv::admin().scalar(QStringLiteral("select transaksi from ivarto_db3.tutup_buku")),
        before);
    // The administrator saves (the same date, so that other tests keep their lock).
    testenv::Session admin(QStringLiteral("admin"));
    control::TProsesAwalTahunFrm window;
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.setKeyword(QStringLiteral("zutamf"));
    window.show();
    window.pages()->setCurrentIndex(1);
    window.BtnEditingClick();
    // The same date is saved back, so the run changes only OPR_UPDATE.
    window.data()->QKunci->setValue(QStringLiteral("TRANSAKSI"), before);
    prompter.texts << QStringLiteral("zutamf");
    window.BtnSimpanClick();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_FALSE(window.saveButton()->isEnabled());
    // The saved row records the administrator account as its last updater.
    EXPECT_EQ(text(window.data()->QKunci->value(QStringLiteral("OPR_UPDATE"))),
              QStringLiteral("admin"));
}

}  // namespace
