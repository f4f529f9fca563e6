/*
 * Exercises the smaller master lists (divisions, transaction types, item kinds and colours)
 * through their data classes and framed windows, plus the helper that escapes text for a LIKE
 * search. Rows a test adds are removed by a Cleanup whose destructor runs its statements with the
 * bound code, so they go even when an assertion ends the test early. The window tests call
 * handlers such as BtnRefreshClick directly and collect messages through setInform or a scripted
 * prompter instead of dialogs. Several tests rely on rows already present, such as transaction
 * code '792' and existing divisions and locations.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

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
#include "ui/spinbox.h"

namespace {

// Removes what a test made, whatever happened in it.
struct Cleanup {
    db::Connection& conn;
    // Run in order, each with :c bound to code, so dependent rows must be listed before the rows
    // they refer to.
    QStringList sql;
    QString code;
    ~Cleanup() {
        for (const QString& s : sql) {
            // Each statement is tried on its own, so one failure is reported and the rest still
            // run; an exception escaping the destructor would terminate instead.
            try {
                conn.run(s, {{QStringLiteral("c"), db::Param(code)}});
            } catch (const std::exception& e) {
                ADD_FAILURE() << "cleanup: " << e.what();
            }
        }
    }
};

// A code of `length` characters no other test uses now.
QString uniqueCode(int length) {
    // Takes the last length characters of a unique name in upper case; a name shorter than length
    // gives a shorter code.
    const QString name = testenv::uniqueName("");
    return name.right(length).toUpper();
}

using mastertest::errorOf;

// Runs a single-value query with :c bound to code and returns the value as a count.
qlonglong count(db::Connection& c, const char* sql, const QString& code) {
    return c.scalar(QString::fromLatin1(sql), {{QStringLiteral("c"), db::Param(code)}})
        .toLongLong();
}

// The child code is "C" plus the root's last four characters, so it changes with the root. The
// Cleanup deletes the root's documents, then the divisions whose parent is the root, then the root
// itself.
TEST(Divisions, DuplicateCodeIsNamedAndTheTreeHoldsThroughTheInputList) {
    auto conn = testenv::connect();
    const QString root = uniqueCode(5);
    const QString child = QStringLiteral("C") + root.right(4);
    Cleanup cleanup{*conn,
                    {QStringLiteral("delete from ivarto_db3.bukti where kd_div = :c"),
                     QStringLiteral("delete from ivarto_db3.divisi where kd_parent = :c"),
                     QStringLiteral("delete from ivarto_db3.divisi where kd_div = :c")},
                    root};
    master::DivisiData data(conn.get());
    data.showInput();
    // Appends, fills and posts one division; a refused post throws, and errorOf turns that into
    // the message text.
    auto add = [&](const QString& code, const QString& parent) {
        data.QMaster->append();
        data.QMaster->setValue(QStringLiteral("KD_DIV"), code);
        if (!parent.isEmpty())
            data.QMaster->setValue(QStringLiteral("KD_PARENT"), parent);
        data.QMaster->setValue(QStringLiteral("NAMA_DIVISI"), QStringLiteral("UJI ") + code);
        data.QMaster->post();
    };
    add(root, {});
    add(child, root);

    struct Case {
        QString code;
        QString parent;
        QString message;
    };
    // Two refusals: a code that already exists, and a parent that is not in the division list.
    const Case refused[] = {
        {root, {}, QStringLiteral("Kode divisi %1 sudah ada !").arg(root)},
        {QStringLiteral("Z") + root.right(4), QStringLiteral("#NONE"),
         QStringLiteral("Parent #NONE tidak ada di daftar divisi !")},
    };
    for (const Case& c : refused) {
        const QString error = errorOf([&] { add(c.code, c.parent); });
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        // Cancel drops the refused row so the next case starts again from a fresh append.
        data.QMaster->cancel();
    }
    // A loop through the input list is refused and the row stays in edit.
    const int row = data.QMaster->locate({QStringLiteral("KD_DIV")}, {root});
    ASSERT_GE(row, 0);
    data.QMaster->setCurrentRow(row);
    // Giving the root its own child as parent would close the loop root, child, root; the post is
    // refused and the row stays in Edit.
    data.QMaster->setValue(QStringLiteral("KD_PARENT"), child);
    EXPECT_TRUE(errorOf([&] { data.QMaster->post(); }).contains(QStringLiteral("lingkaran")));
    EXPECT_EQ(data.QMaster->state(), db::DatasetState::Edit);
    data.QMaster->cancel();

    // LVL follows the parent; the browse view indents the child.
    data.refresh();
    const int shown = data.QBrowse->locate({QStringLiteral("KD_DIV")}, {child});
    ASSERT_GE(shown, 0);
    // LVL counts the levels below the top, so the root's child has 1, and its LNAMA_DIVISI begins
    // with three spaces before the name.
    EXPECT_EQ(data.QBrowse->value(shown, QStringLiteral("LVL")).toInt(), 1);
    EXPECT_TRUE(data.QBrowse->value(shown, QStringLiteral("LNAMA_DIVISI"))
                    .toString()
                    .startsWith(QStringLiteral("   UJI")));

    // The printed list: title, the indented names and the page footer.
    const auto printed =
        master::renderDivisiList(*data.QBrowse, QStringLiteral("MASTER DIVISI"), QString());
    ASSERT_TRUE(printed.has_value());
    QStringList texts;
    for (int p = 0; p < printed->pageCount(); ++p) texts << printed->pageTexts(p);
    EXPECT_TRUE(texts.contains(QStringLiteral("MASTER DIVISI")));
    EXPECT_TRUE(texts.contains(child));
    // Each page carries exactly one "Hal : " footer.
    EXPECT_TRUE(texts.filter(QStringLiteral("Hal : ")).size() == printed->pageCount());

    // A division that a document uses stays, and the message counts the documents.
    conn->run(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div) "
                             "values ('792', localtimestamp(0), :c)"),
              {{QStringLiteral("c"), db::Param(child)}});
    data.showInput();
    data.QMaster->setCurrentRow(data.QMaster->locate({QStringLiteral("KD_DIV")}, {child}));
    const QString error = errorOf([&] { data.QMaster->remove(); });
    EXPECT_TRUE(error.contains(QStringLiteral("Kode divisi %1 dipakai oleh 1 dokumen").arg(child)))
        << error.toStdString();
    EXPECT_EQ(count(*conn, "select count(*) from ivarto_db3.divisi where kd_div = :c", child), 1);
    // The document was made for the child, while the Cleanup deletes only the root's documents, so
    // it is removed here.
    conn->run(QStringLiteral("delete from ivarto_db3.bukti where kd_div = :c"),
              {{QStringLiteral("c"), db::Param(child)}});
}

// Relies on transaction type '792' existing and being used by documents.
TEST(TransactionTypes, InputPageFollowsTheSearchBoxAndDuplicatesAreNamed) {
    auto conn = testenv::connect();
    master::TransaksiData data(conn.get());
    data.refresh();
    data.QBrowse->setCurrentRow(
        data.QBrowse->locate({QStringLiteral("KD_TRANSAKSI")}, {QStringLiteral("792")}));
    // "0" finds nothing; an empty box takes the browse row's code.
    EXPECT_EQ(data.showInput(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(data.QMaster->rowCount(), 0);
    EXPECT_EQ(data.showInput(QString()), QStringLiteral("792"));
    ASSERT_EQ(data.QMaster->rowCount(), 1);
    EXPECT_FALSE(data.QMaster->value(QStringLiteral("NAMA_TRANSAKSI")).toString().isEmpty());

    data.QMaster->append();
    data.QMaster->setValue(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("792"));
    data.QMaster->setValue(QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("KEMBAR"));
    const QString error = errorOf([&] { data.QMaster->post(); });
    EXPECT_TRUE(error.contains(QStringLiteral("Kode transaksi 792 sudah ada !")))
        << error.toStdString();
    // Cancel drops the refused duplicate before the input page is reloaded.
    data.QMaster->cancel();
    // 792 is used by documents: it is not deleted.
    data.showInput(QStringLiteral("792"));
    EXPECT_TRUE(errorOf([&] { data.QMaster->remove(); }).contains(QStringLiteral("dipakai oleh")));
    EXPECT_EQ(count(*conn, "select count(*) from ivarto_db3.transaksi where kd_transaksi = :c",
                    QStringLiteral("792")),
              1);
}

// Adds a kind with a unique six-character code, then expects the list to hold only codes 10, 21,
// 22 and 30 and to be read-only, so the added kind never appears.
TEST(ItemKinds, OnlyTheFourStationsAreListed) {
    auto conn = testenv::connect();
    const QString other = uniqueCode(6);
    Cleanup cleanup{
        *conn, {QStringLiteral("delete from ivarto_db3.jns_item where kd_jns_item = :c")}, other};
    conn->run(QStringLiteral("insert into ivarto_db3.jns_item (kd_jns_item, jns_brg) values "
                             "(:c, 'UJI LAIN')"),
              {{QStringLiteral("c"), db::Param(other)}});
    master::JnsBarangData data(conn.get());
    data.open();
    QStringList codes;
    for (int r = 0; r < data.QMaster->rowCount(); ++r)
        codes << data.QMaster->value(r, QStringLiteral("KD_JNS_ITEM")).toString();
    EXPECT_FALSE(codes.isEmpty());
    for (const QString& c : codes)
        EXPECT_TRUE(QStringList({"10", "21", "22", "30"}).contains(c)) << c.toStdString();
    EXPECT_TRUE(data.QMaster->isReadOnly());
}

// Backslash, % and _ each get a backslash in front, and the result is wrapped in %: "50%_a\"
// becomes "%50\%\_a\\%". An empty text gives "%%", which matches any value.
TEST(ContainsPattern, WildcardsAreLiteral) {
    EXPECT_EQ(master::containsPattern(QStringLiteral("50%_a\\")),
              QStringLiteral("%50\\%\\_a\\\\%"));
    EXPECT_EQ(master::containsPattern(QString()), QStringLiteral("%%"));
}

TEST(ColourWindow, EditSaveCycleAndHostileFilter) {
    auto conn = testenv::connect();
    const QString tag = uniqueCode(4);
    const QString plain = QStringLiteral("P") + tag;
    const QString hostile = QStringLiteral("H") + tag;
    Cleanup cleanup{*conn,
                    {QStringLiteral("delete from ivarto_db3.warna_baru where kd_warna in "
                                    "('P' || :c, 'H' || :c)")},
                    tag};
    // Two colours whose names differ only where the filter's wildcards would match.
    conn->run(QStringLiteral("insert into ivarto_db3.warna_baru (kd_warna, warna, isfixed) values "
                             "('P' || :c, 'UJI ' || :c || ' 50X O''NEIL', '1'), "
                             "('H' || :c, 'UJI ' || :c || ' 50% O''NEIL', '1')"),
              {{QStringLiteral("c"), db::Param(tag)}});

    master::TDaftarWarnaFrm window(conn.get());
    QStringList told;
    window.setInform([&](const QString& m) { told << m; });
    window.show();
    db::Dataset* ds = window.data()->Qmaster;
    ASSERT_TRUE(ds->isActive());
    EXPECT_TRUE(ds->isReadOnly());

    struct Case {
        QString text;
        QStringList codes;
    };
    // "50%" finds only the name with a real percent sign; "50_" finds nothing because _ is not a
    // wildcard; text with quotes and or '1'='1 is searched as plain text and finds nothing; " 50"
    // finds both, hostile first.
    const Case filters[] = {
        {tag + QStringLiteral(" 50%"), {hostile}},
        {tag + QStringLiteral(" 50_"), {}},
        {QStringLiteral("O'NEIL' or '1'='1"), {}},
        {tag + QStringLiteral(" 50"), {hostile, plain}},
    };
    for (const Case& c : filters) {
        window.searchBox()->setText(c.text);
        window.BtnFilterClick();
        QStringList found;
        for (int r = 0; r < ds->rowCount(); ++r)
            found << ds->value(r, QStringLiteral("KD_WARNA")).toString();
        EXPECT_EQ(found, c.codes) << c.text.toStdString();
    }
    EXPECT_TRUE(told.isEmpty());

    // Edit: a change enables saving; browse mode waits for it; saving stamps and commits.
    window.BtnEditingClick();
    EXPECT_TRUE(window.isEditing());
    ds->setCurrentRow(ds->locate({QStringLiteral("KD_WARNA")}, {plain}));
    ds->setValue(QStringLiteral("JNS_WARNA"), QStringLiteral("TUA"));
    EXPECT_TRUE(window.saveEnabled());
    window.BtnBrowseClick();
    EXPECT_EQ(told, QStringList{master::WarnaData::saveFirstMessage()});
    EXPECT_TRUE(window.isEditing());
    window.BtnFilterClick();
    EXPECT_EQ(told.last(), master::WarnaData::filterBlockedMessage());
    // Saving ends editing, disables the save button and stamps opr_insert, which the count below
    // checks together with the new JNS_WARNA.
    window.BtnSimpanClick();
    EXPECT_FALSE(window.saveEnabled());
    EXPECT_FALSE(window.isEditing());
    EXPECT_EQ(count(*conn,
                    "select count(*) from ivarto_db3.warna_baru where kd_warna = :c "
                    "and jns_warna = 'TUA' and opr_insert is not null",
                    plain),
              1);

    // Title clicks: ascending first, then each click flips.
    window.wwDBGrid1TitleButtonClick(QStringLiteral("KD_WARNA"));
    EXPECT_EQ(ds->value(0, QStringLiteral("KD_WARNA")).toString(), hostile);
    window.wwDBGrid1TitleButtonClick(QStringLiteral("KD_WARNA"));
    EXPECT_EQ(ds->value(0, QStringLiteral("KD_WARNA")).toString(), plain);
    told.clear();
    window.wwDBGrid1TitleButtonClick(QStringLiteral("NO_SUCH"));
    EXPECT_EQ(told, QStringList{master::WarnaData::orderRefusal(QStringLiteral("NO_SUCH"))});
    window.close();
}

}  // namespace

namespace {

// The search box starts at "0", so the first visit to the input page is empty; only after
// returning to browse and back does it take the browse row's '792', which the LBarcode label then
// shows.
TEST(FramedWindows, TransactionInputPageStartsAtCodeZeroThenFollowsTheBrowseRow) {
    auto conn = testenv::connect();
    // The window title is the caption with its '&' removed.
    master::TJenisTransaksiFrm window(conn.get(), QStringLiteral("Jenis-jenis &Transaksi/ Bukti"));
    QStringList told;
    window.setInform([&](const QString& m) { told << m; });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Jenis-jenis Transaksi/ Bukti"));
    window.BtnRefreshClick();
    db::Dataset* browse = window.data()->QBrowse;
    browse->setCurrentRow(
        browse->locate({QStringLiteral("KD_TRANSAKSI")}, {QStringLiteral("792")}));
    auto* pages = window.frame()->pages;
    pages->setCurrentIndex(ui::AdminFrame::kInputPage);
    EXPECT_EQ(window.data()->QMaster->rowCount(), 0);  // the box still held "0"
    pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
    pages->setCurrentIndex(ui::AdminFrame::kInputPage);
    ASSERT_EQ(window.data()->QMaster->rowCount(), 1);
    EXPECT_EQ(window.data()->QMaster->value(QStringLiteral("KD_TRANSAKSI")).toString(),
              QStringLiteral("792"));
    auto* barcode = window.findChild<ui::BarcodeLabel*>(QStringLiteral("LBarcode"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->text(), QStringLiteral("792"));
    EXPECT_TRUE(told.isEmpty());
}

// The division input page loads every division, so it holds as many rows as the browse list, and
// those rows can be edited.
TEST(FramedWindows, DivisionWindowListsTheTreeAndEditsEveryDivision) {
    auto conn = testenv::connect();
    master::TOrganisasiFrm window(conn.get(), QStringLiteral("&Divisi"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Master Divisi"));
    window.BtnRefreshClick();
    EXPECT_GT(window.data()->QBrowse->rowCount(), 0);
    window.frame()->pages->setCurrentIndex(ui::AdminFrame::kInputPage);
    EXPECT_EQ(window.data()->QMaster->rowCount(), window.data()->QBrowse->rowCount());
    EXPECT_FALSE(window.data()->QMaster->isReadOnly());
}

}  // namespace

namespace {

// BtnCariClick puts the browse list in Search state; a criterion on KD_SUB_LOKASI followed by
// BtnOkeClick leaves only that row, and refreshing lists the whole station again.
TEST(FramedWindows, SearchModeListsWhatTheSearchRowSays) {
    auto conn = testenv::connect();
    master::TOrganisasiLokasiFrm window(conn.get(), QStringLiteral("&21. Lokasi/ Proses/ Mesin"));
    EXPECT_EQ(window.frame()->pages->tabText(2), QStringLiteral("SOP"));
    window.BtnRefreshClick();
    db::Dataset* browse = window.data()->QBrowse;
    ASSERT_GT(browse->rowCount(), 1);
    // Row 1 is searched for, and the list had more than one row, so the narrowing to a single row
    // is visible.
    const QString code = browse->value(1, QStringLiteral("KD_SUB_LOKASI")).toString();
    window.BtnCariClick();
    EXPECT_EQ(browse->state(), db::DatasetState::Search);
    browse->setCriterion(QStringLiteral("KD_SUB_LOKASI"), code);
    window.BtnOkeClick();
    EXPECT_EQ(browse->state(), db::DatasetState::Browse);
    ASSERT_EQ(browse->rowCount(), 1);
    EXPECT_EQ(browse->value(0, QStringLiteral("KD_SUB_LOKASI")).toString(), code);
    // "&Ok" lists the station again.
    window.BtnRefreshClick();
    EXPECT_GT(browse->rowCount(), 1);
}

// Before refreshing the table is not open and export shows only a message. After refreshing, the
// proposed name is the header "DIVISI" plus " .html", and the file carries the header in a size-4
// font and the first division's code.
TEST(FramedWindows, DivisionExportWritesTheBrowseListUnderTheHeader) {
    auto conn = testenv::connect();
    master::TOrganisasiFrm window(conn.get(), QStringLiteral("&Divisi"));
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.BtnExportClick();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Tabel belum di-OPEN !")});
    window.BtnRefreshClick();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("divisi.html"));
    prompter.fileNames = {file};
    prompter.answers = {false};
    window.BtnExportClick();
    EXPECT_EQ(prompter.lastProposed, QStringLiteral("DIVISI .html"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<font size=4>DIVISI</font>")));
    EXPECT_TRUE(
        html.contains(window.data()->QBrowse->value(0, QStringLiteral("KD_DIV")).toString()));
}

// The first window is destroyed at the end of its block after writing row height 250 and font size
// 11 as it closes; a second window built afterwards must read both back.
TEST(FramedWindows, GridFontAndRowHeightAreWrittenAtClosingAndReadAtOpening) {
    testenv::Session session;
    auto conn = testenv::connect();
    {
        master::TOrganisasiFrm window(conn.get(), QStringLiteral("&Divisi"));
        window.frame()->browseRowHeight->setValue(250);
        window.frame()->browseFontSize->setValue(11);
        EXPECT_TRUE(window.close());
    }
    master::TOrganisasiFrm again(conn.get(), QStringLiteral("&Divisi"));
    EXPECT_EQ(again.browseGrid()->rowHeightPercent(), 250);
    EXPECT_EQ(again.frame()->browseRowHeight->value(), 250);
    EXPECT_EQ(again.browseGrid()->font().pointSize(), 11);
}

}  // namespace
