/*
 * Exercises the item master through master::ItemData and the TOrganisasiItemFrm window against a
 * live database connection. Most database tests build a Station, a throwaway item kind with two
 * groups, add rows through it and rely on its destructor to delete them again from the most
 * dependent table upward. startItem drives an ItemData through the input page to an unsaved new
 * row, and the code tests then post it with a scripted askCode callback that sees each proposal.
 * The print tests render PDFs and read the barcodes back with the external pdftoppm and zbarimg
 * tools, and skip themselves when those tools are absent.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "master/itemmaster.h"
#include "master/masterwindows.h"
#include "report/output.h"
#include "tests/master/mastertest.h"
#include "tests/support/docsupport.h"
#include "tests/support/testenv.h"
#include "ui/adminframe.h"

namespace {

using mastertest::errorOf;

// Binds the single named parameter :c that every station query uses; Station::params wraps it with
// the station's own code.
db::Params code(const QString& c) {
    return {{QStringLiteral("c"), db::Param(c)}};
}

// A station of its own with two groups, so that proposals and races do not meet other tests;
// everything it made goes at the end. Its code is Code 39 printable.
struct Station {
    // The window takes its station from the caption's first two characters; other tests use
    // longer codes of their own.
    explicit Station(db::Connection& c, const QString& fixedCode = {})
        : conn(c),
          code(fixedCode.isEmpty()
                   ? QStringLiteral("T") + testenv::uniqueName("").remove(QLatin1Char('_')).right(5)
                   : fixedCode) {
        // With no fixed code the station code is "T" plus the last five characters of a unique
        // name with its underscores removed, at most six characters. The kind row goes in before
        // the groups that name it.
        conn.run(QStringLiteral("insert into ivarto_db3.jns_item (kd_jns_item, jns_brg) "
                                "values (:c, 'UJI')"),
                 params());
        // Two groups of this kind, so a test can move a new item from group '10' to group '20' and
        // watch the rules that depend on the group.
        conn.run(QStringLiteral("insert into ivarto_db3.kelompok (kd_kel, nama_kelompok, "
                                "kd_jns_item) values ('10', 'BENANG', :c), ('20', 'LAIN', :c)"),
                 params());
    }
    // Deletes from the most dependent rows to the least: document lines and item details, matched
    // by the prefix "<code>.", then items, then groups, then the kind itself.
    ~Station() {
        for (const char* sql : {"delete from ivarto_db3.bukti_detail where kd_item like :c || '.%'",
                                "delete from ivarto_db3.item_detail where kd_item like :c || '.%'",
                                "delete from ivarto_db3.item where kd_jns_item = :c",
                                "delete from ivarto_db3.kelompok where kd_jns_item = :c",
                                "delete from ivarto_db3.jns_item where kd_jns_item = :c"}) {
            // Each statement is tried on its own, so one failure is reported through ADD_FAILURE
            // and the remaining deletes still run; letting it escape the destructor would
            // terminate the program instead.
            try {
                conn.run(QString::fromLatin1(sql), params());
            } catch (const std::exception& e) {
                ADD_FAILURE() << "cleanup: " << e.what();
            }
        }
    }
    db::Params params() const { return ::code(code); }
    // Adds the item "<code>.<number>" in group '10', subgroup 'CD20' and unit 'KG', the same
    // choices startItem makes. The number is used as given, so "9X" makes a code of another form.
    void addItem(const QString& number, const QString& name = QStringLiteral("UJI")) const {
        conn.run(QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                                "kd_satuan, kd_kel, kd_sub_kel) values (:i, :c, :n, 'KG', '10', "
                                "'CD20')"),
                 {{QStringLiteral("i"), db::Param(code + QLatin1Char('.') + number)},
                  {QStringLiteral("c"), db::Param(code)},
                  {QStringLiteral("n"), db::Param(name)}});
    }
    // Held by reference, so the connection must outlive the Station; the tests declare the
    // connection first, which destroys it last.
    db::Connection& conn;
    QString code;
};

// A new item typed into the input page up to its first save.
void startItem(master::ItemData& data, const QString& name) {
    // '#NONE' matches no item code, so the input page opens empty and append starts a fresh row.
    data.showInput(QStringLiteral("#NONE"));
    data.QMaster->append();
    // Closing and reopening reloads the group list, so the groups this test's Station just
    // inserted are present when '10' is located.
    data.QKelompok->close();
    data.QKelompok->open();
    data.chooseKelompok(data.QKelompok->locate({QStringLiteral("KD_KEL")}, {QStringLiteral("10")}));
    // The subgroup list is reopened only after the group is chosen, and only then searched for
    // 'CD20'.
    data.reopenSubKelompok();
    data.chooseSubKelompok(
        data.QSubKelompok->locate({QStringLiteral("KD_SUB_KEL")}, {QStringLiteral("CD20")}));
    data.QSatuan->open();
    data.chooseSatuan(data.QSatuan->locate({QStringLiteral("KD_SATUAN")}, {QStringLiteral("KG")}));
    data.QMaster->setValue(QStringLiteral("NAMA_ITEM"), name);
}

// With no item yet the proposal is 00001. Afterwards it is the highest five-digit number plus one:
// 00003 and 00041 give 00042, while "9X" is ignored.
TEST(ItemCodes, ProposalFollowsTheHighestWellFormedCodeOfTheStation) {
    auto conn = testenv::connect();
    Station st(*conn);
    master::ItemData data(conn.get(), st.code);
    EXPECT_EQ(data.proposeCode(), st.code + QStringLiteral(".00001"));
    st.addItem(QStringLiteral("00003"));
    st.addItem(QStringLiteral("00041"));
    st.addItem(QStringLiteral("9X"));  // of another form: not counted
    EXPECT_EQ(data.proposeCode(), st.code + QStringLiteral(".00042"));
}

// The askCode callback is asked on each post of a new row. Returning no value aborts the post and
// leaves the row in Insert; the second post is offered the same proposal 00001 and saves under the
// 00007 the callback returns instead.
TEST(ItemCodes, FirstSaveAsksTheCodeAndCancelKeepsTheRowInInsert) {
    auto conn = testenv::connect();
    Station st(*conn);
    master::ItemData data(conn.get(), st.code);
    QStringList proposals;
    std::optional<QString> answer;
    data.setAskCode([&](const QString& p) {
        proposals << p;
        return answer;
    });
    startItem(data, QStringLiteral("BENANG BARU"));
    EXPECT_TRUE(errorOf([&] { data.QMaster->post(); }).contains(QStringLiteral("aborted")));
    EXPECT_EQ(data.QMaster->state(), db::DatasetState::Insert);
    answer = st.code + QStringLiteral(".00007");  // the user changed the proposal
    // KD_ITEM is cleared before posting again; the check below expects the callback to have been
    // asked twice, both times with 00001.
    data.QMaster->setValue(QStringLiteral("KD_ITEM"), QVariant());
    data.QMaster->post();
    EXPECT_EQ(proposals, QStringList(2, st.code + QStringLiteral(".00001")));
    EXPECT_EQ(data.QMaster->value(QStringLiteral("KD_ITEM")).toString(),
              st.code + QStringLiteral(".00007"));
    // DISKRIPSI is rebuilt as in description(): the group name BENANG, the subgroup's label, the
    // typed name and the unit's label, joined by single spaces.
    EXPECT_EQ(conn->scalar(QStringLiteral("select kd_sub_kel || '|' || diskripsi from "
                                          "ivarto_db3.item where kd_item = :c || '.00007'"),
                           st.params())
                  .toString(),
              QStringLiteral("CD20|BENANG COTTON CARDED 20S BENANG BARU KILOGRAM"));
}

// Two connections on one station stand for two clerks. While the first clerk's prompt still shows
// 00042, its callback posts the second clerk's row, which takes 00042, so the first save must end
// with 00043 rather than a duplicate.
TEST(ItemCodes, TwoClerksSavingAtOnceBothGetACode) {
    auto conn = testenv::connect();
    auto other = testenv::connect();
    Station st(*conn);
    master::ItemData first(conn.get(), st.code);
    master::ItemData second(other.get(), st.code);
    st.addItem(QStringLiteral("00041"));
    const QString proposed = st.code + QStringLiteral(".00042");

    // The second clerk saves while the first still looks at the same proposal.
    first.setAskCode([&](const QString& p) -> std::optional<QString> {
        EXPECT_EQ(p, proposed);
        // The nested post runs inside the first clerk's prompt, between the proposal and the first
        // save.
        second.QMaster->post();
        return p;
    });
    second.setAskCode([](const QString& p) { return std::optional<QString>(p); });
    startItem(first, QStringLiteral("PERTAMA"));
    startItem(second, QStringLiteral("KEDUA"));
    first.QMaster->post();
    EXPECT_EQ(second.QMaster->value(QStringLiteral("KD_ITEM")).toString(), proposed);
    EXPECT_EQ(first.QMaster->value(QStringLiteral("KD_ITEM")).toString(),
              st.code + QStringLiteral(".00043"));

    // A code typed by hand that another save took is refused, named, and stays in insert.
    first.setAskCode([&](const QString&) { return std::optional<QString>(proposed); });
    startItem(first, QStringLiteral("KETIGA"));
    const QString error = errorOf([&] { first.QMaster->post(); });
    EXPECT_TRUE(error.contains(QStringLiteral("Kode barang %1 sudah ada !").arg(proposed)))
        << error.toStdString();
    EXPECT_EQ(first.QMaster->state(), db::DatasetState::Insert);
    // Three items on the station: the 00041 added directly and the two saves; the refused third
    // added nothing.
    EXPECT_EQ(conn->scalar(QStringLiteral("select count(*) from ivarto_db3.item where "
                                          "kd_jns_item = :c"),
                           st.params())
                  .toInt(),
              3);
}

// The labels carry their own trailing spaces; the name goes after the first three labels and one
// space follows it before the last label. So the first case gives "BENANG TC 45S SENDIRI TC 45
// MERAH KILOGRAM", empty labels give "POLOS ", and an empty name leaves two spaces in "BENANG
// CONES".
TEST(ItemRules, DescriptionIsRebuiltFromItsParts) {
    struct Case {
        master::ItemData::Labels labels;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("BENANG "), QStringLiteral("TC 45S "), QStringLiteral("SENDIRI "),
          QStringLiteral("KILOGRAM")},
         QStringLiteral("TC 45 MERAH"),
         QStringLiteral("BENANG TC 45S SENDIRI TC 45 MERAH KILOGRAM")},
        {{}, QStringLiteral("POLOS"), QStringLiteral("POLOS ")},
        {{QStringLiteral("BENANG "), {}, {}, QStringLiteral("CONES")},
         QString(),
         QStringLiteral("BENANG  CONES")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(master::ItemData::description(c.labels, c.name), c.expected)
            << c.expected.toStdString();
}

// The second ratio is zero for group "10" and equals the first ratio otherwise. An empty group and
// "100", which only begins with "10", keep the ratio, so the rule matches the whole group code.
TEST(ItemRules, SecondRatioFollowsTheGroup) {
    struct Case {
        QString kdKel;
        QVariant rasio;
        QVariant expected;
    };
    const Case cases[] = {{QStringLiteral("10"), 1.25, 0},
                          {QStringLiteral("20"), 1.25, 1.25},
                          {QString(), 0.5, 0.5},
                          {QStringLiteral("100"), 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(master::ItemData::secondRatio(c.kdKel, c.rasio), c.expected)
            << c.kdKel.toStdString();
}

// Group 10 forces RASIO2 to zero. Switching to group 20 empties the subgroup, lets RASIO2 follow
// RASIO, and rebuilds DISKRIPSI without a subgroup label, giving "LAIN B KILOGRAM".
TEST(ItemRules, EditsFollowTheRulesAndAnotherGroupEmptiesTheSubgroup) {
    auto conn = testenv::connect();
    Station st(*conn);
    master::ItemData data(conn.get(), st.code);
    startItem(data, QStringLiteral("A"));
    db::Dataset* m = data.QMaster;
    m->setValue(QStringLiteral("RASIO"), 1.25);
    EXPECT_EQ(m->value(QStringLiteral("RASIO2")).toDouble(), 0.0);  // group "10"
    data.chooseKelompok(data.QKelompok->locate({QStringLiteral("KD_KEL")}, {QStringLiteral("20")}));
    EXPECT_TRUE(data.subKelompokText().isEmpty());
    EXPECT_TRUE(data.labels().subKelompok.isEmpty());
    m->setValue(QStringLiteral("RASIO"), 1.5);
    EXPECT_EQ(m->value(QStringLiteral("RASIO2")).toDouble(), 1.5);
    m->setValue(QStringLiteral("NAMA_ITEM"), QStringLiteral("B"));
    EXPECT_EQ(m->value(QStringLiteral("DISKRIPSI")).toString(), QStringLiteral("LAIN B KILOGRAM"));
    data.setAskCode([](const QString& p) { return std::optional<QString>(p); });
    // The subgroup of the former group went with it: the save names what is missing.
    EXPECT_TRUE(
        errorOf([&] { m->post(); }).contains(QStringLiteral("Kolom Sub Kelompok harus diisi")));
    // Cancel drops the unsaved row, so nothing of it is left for the Station destructor.
    m->cancel();
}

TEST(ItemRules, UsedItemIsNotDeletedAndTheMessageCountsDocuments) {
    auto conn = testenv::connect();
    Station st(*conn);
    st.addItem(QStringLiteral("00001"));
    // Adds a document header and one line for the item in a single statement; the CTE passes the
    // generated ibukti on to the line.
    conn->run(
        QStringLiteral("with h as (insert into ivarto_db3.bukti (kd_transaksi, tgl) values ('792', "
                       "localtimestamp(0)) returning ibukti) insert into ivarto_db3.bukti_detail "
                       "(ibukti, kd_item) select ibukti, :c || '.00001' from h"),
        st.params());
    master::ItemData data(conn.get(), st.code);
    data.showInput(st.code + QStringLiteral(".00001"));
    ASSERT_EQ(data.QMaster->rowCount(), 1);
    const QString error = errorOf([&] { data.QMaster->remove(); });
    EXPECT_TRUE(
        error.contains(QStringLiteral("Kode barang %1.00001 dipakai oleh 1 dokumen").arg(st.code)))
        << error.toStdString();
    EXPECT_EQ(conn->scalar(QStringLiteral("select count(*) from ivarto_db3.item where "
                                          "kd_item = :c || '.00001'"),
                           st.params())
                  .toInt(),
              1);
    // The headers are found through their detail lines, so this must run before the Station
    // destructor deletes those lines; the destructor never deletes from bukti.
    conn->run(QStringLiteral("delete from ivarto_db3.bukti where ibukti in (select ibukti from "
                             "ivarto_db3.bukti_detail where kd_item = :c || '.00001')"),
              st.params());
}

// Uses station '00' and its item 00.00001 instead of a Station, so it depends on that data
// existing; its two recipe components belong to station 30 and still show their names.
TEST(ItemInput, ComponentsOfAnotherStationShowTheirNames) {
    auto conn = testenv::connect();
    master::ItemData data(conn.get(), QStringLiteral("00"));
    EXPECT_EQ(data.showInput(QStringLiteral("00.00001")), QStringLiteral("00.00001"));
    EXPECT_TRUE(data.recipeEnabled());
    EXPECT_EQ(data.labels().satuan, QStringLiteral("POTONG"));
    ASSERT_EQ(data.QDetail->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(data.QDetail->value(r, QStringLiteral("KD_ITEM2"))
                        .toString()
                        .startsWith(QStringLiteral("30.")));
        EXPECT_FALSE(data.QDetail->value(r, QStringLiteral("NAMA_BARANG")).toString().isEmpty());
    }
}

// The codes zbarimg reads from the PNG pages of a PDF, in page order.
QStringList decodedCodes(const QString& pdf, const QString& dir) {
    // Renders each page at 200 dpi to page*.png files in dir, then reads each file with zbarimg,
    // whose --raw output gives one decoded code per line. Each wait is capped at 60 seconds, and a
    // failed run shows only as fewer codes.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf,
                  QDir(dir).filePath(QStringLiteral("page"))});
    render.waitForFinished(60000);
    QStringList pages = QDir(dir).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    QStringList codes;
    for (const QString& page : pages) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("--quiet"), QStringLiteral("--raw"), QDir(dir).filePath(page)});
        zbar.waitForFinished(60000);
        const QString out = QString::fromUtf8(zbar.readAllStandardOutput());
        codes << out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return codes;
}

// Five items, 00001 to 00005, are printed as labels and decoded; the codes are sorted before
// comparing, so only the set of codes is checked. Then a sheet for the third item must carry only
// that item's code.
TEST(ItemPrints, LabelsAndTheItemSheetDecodeToTheItemCodes) {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm missing";
    auto conn = testenv::connect();
    Station st(*conn);
    QStringList expected;
    for (int n = 1; n <= 5; ++n) {
        // Pads n with zeros to five digits: 3 becomes "00003".
        const QString number = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        st.addItem(number, QStringLiteral("BENANG UJI %1").arg(n));
        expected << st.code + QLatin1Char('.') + number;
    }
    master::ItemData data(conn.get(), st.code);
    data.orderBy(QStringLiteral("KD_ITEM"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const auto labels = data.renderLabels(QStringLiteral("MASTER UJI"), QStringLiteral("budi"));
    ASSERT_TRUE(labels.has_value());
    const QString labelPdf = dir.filePath(QStringLiteral("label.pdf"));
    ASSERT_TRUE(report::writePdf(*labels, labelPdf));
    QStringList codes = decodedCodes(labelPdf, dir.filePath(QString()));
    // Sorted to compare against the ascending list of expected codes.
    codes.sort();
    EXPECT_EQ(codes, expected);
    // Running numbers and the names beside the bars.
    const QStringList texts = labels->pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("BENANG UJI 3")));

    // The item sheet: one Code 39 per shown item.
    data.showInput(expected.at(2));
    const auto sheet = data.renderSheet(QStringLiteral("MASTER UJI"), QString());
    ASSERT_TRUE(sheet.has_value());
    QTemporaryDir sheetDir;
    const QString sheetPdf = sheetDir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(report::writePdf(*sheet, sheetPdf));
    EXPECT_EQ(decodedCodes(sheetPdf, sheetDir.path()), QStringList{expected.at(2)});
}

// Uses the fixed code 'Q9' because the window takes its station from the caption's first two
// characters after '&'; the title drops the '&' and begins with "Master ".
TEST(ItemWindow, CreatesAnItemFindsItInTheBrowseAndPrintsItsLabel) {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg missing";
    auto conn = testenv::connect();
    Station st(*conn, QStringLiteral("Q9"));
    master::TOrganisasiItemFrm window(conn.get(),
                                      QStringLiteral("&") + st.code + QStringLiteral(". WIP Uji"));
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    QStringList told;
    window.setInform([&](const QString& m) { told << m; });
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Master ") + st.code + QStringLiteral(". WIP Uji"));
    EXPECT_EQ(window.frame()->pages->currentIndex(), ui::AdminFrame::kBrowsePage);
    EXPECT_EQ(window.frame()->pages->tabText(2), QStringLiteral("SOP"));

    // Input page with no item: insert, choose from the lists, save with the proposed code.
    window.searchBox()->setText(QStringLiteral("#NONE"));
    window.frame()->pages->setCurrentIndex(ui::AdminFrame::kInputPage);
    master::ItemData* data = window.data();
    data->QMaster->append();
    // The pick callback tries the keys '10', 'CD20' and 'KG' in that order against every field of
    // the offered list and returns the first matching row, so one callback serves all the lists
    // picked from below; -1 means nothing matched.
    window.setPickRow([](db::Dataset* list) {
        for (const char* key : {"10", "CD20", "KG"}) {
            for (const QString& f : list->fieldNames()) {
                const int row = list->locate({f}, {QString::fromLatin1(key)});
                if (row >= 0)
                    return row;
            }
        }
        return -1;
    });
    // Picks from lists 0, 1 and 3; the checks below confirm that group 10 and subgroup CD20 were
    // set without any message.
    for (int which : {0, 1, 3}) window.pickFrom(which);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(data->QMaster->value(QStringLiteral("KD_KEL")).toString(), QStringLiteral("10"));
    EXPECT_EQ(data->subKelompokText(), QStringLiteral("CD20"));
    data->QMaster->setValue(QStringLiteral("NAMA_ITEM"), QStringLiteral("BENANG JENDELA"));
    // The scripted prompter answers the code question with 00001; exactly one text prompt shows
    // the post asked only once.
    prompter.texts = {st.code + QStringLiteral(".00001")};
    data->QMaster->post();
    EXPECT_EQ(prompter.textPrompts.size(), 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();

    window.frame()->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
    window.BtnRefreshClick();
    db::Dataset* browse = data->QBrowse;
    ASSERT_EQ(browse->rowCount(), 1);
    EXPECT_EQ(browse->value(0, QStringLiteral("NAMA_ITEM")).toString(),
              QStringLiteral("BENANG JENDELA"));
    // With the barcode box checked renderBrowse gives labels whose bars decode to the item code;
    // unchecked it gives a printed list.
    window.barcodeBox()->setChecked(true);
    const auto labels = window.renderBrowse();
    ASSERT_TRUE(labels.has_value());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    ASSERT_TRUE(report::writePdf(*labels, pdf));
    EXPECT_EQ(decodedCodes(pdf, dir.path()), QStringList{st.code + QStringLiteral(".00001")});
    window.barcodeBox()->setChecked(false);
    const auto list = window.renderBrowse();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->pageTexts(0).contains(QStringLiteral("NAMA ITEM 6")));

    // The export of the browse list, proposed under the header text.
    prompter.fileNames = {dir.filePath(QStringLiteral("item.html"))};
    prompter.answers = {false};
    window.BtnExportClick();
    EXPECT_EQ(prompter.lastProposed, st.code + QStringLiteral(". WIP UJI .html"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("item.html"))));
    window.close();
}

}  // namespace
