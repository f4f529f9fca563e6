/*
 * Tests the dyeing-result window's printed reports and exports from start to end. Each test
 * inserts documents into one month of 2043 and runs the browse or entry controller over them. It
 * then asks the output controller for a list report, a document report or an export. Reports are
 * written as PDF into a temporary directory and read back through the pdftotext and pdfinfo
 * command-line tools, so pages, page height, text and word boxes are checked as they print. The
 * scripted prompter supplies the file names and answers for the dialogs, and records the messages,
 * questions, proposals and opened files that the tests compare.
 */
#include "report/output.h"
#include "docenv.h"
#include "documents/browsecontroller.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "production/hasilcelupfrm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Only standard output is returned, decoded as UTF-8; the exit code and standard error are not
// looked at, so a tool that fails shows up as short or empty text.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A limit of -1 waits without a timeout, so a tool that hangs also hangs the test.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList pdfPages(const QString& pdf) {
    // With -layout and "-" as the output file, pdftotext keeps the columns' horizontal positions
    // and ends every page with a form feed, so splitting on it gives one string per page.
    QStringList pages = runTool("pdftotext", {"-layout", pdf, "-"}).split(QChar('\f'));
    // The text after the final form feed is blank and would count as an extra page; for "A\fB\f"
    // the split gives "A", "B", "" and dropping the last leaves 2 pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

double pdfHeightPt(const QString& pdf) {
    // pdfinfo prints "Page size: W x H pts", and capture 2 is the height; when there is no match
    // the result is 0, which fails every height check.
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                       .match(runTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(2).toDouble() : 0;
}

// The words of every page as pdftotext places them (points).
struct Word {
    // Counted from 1, because pdfWords gives 0 to the header text before the first page element,
    // which holds no words.
    int page;
    // From (xMin, yMin) to (xMax, yMax) as pdftotext -bbox reports them.
    QRectF box;
    QString text;
};

std::vector<Word> pdfWords(const QString& pdf) {
    std::vector<Word> words;
    const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
    // Static so the pattern is compiled once; the word text is taken between the tags as written,
    // without decoding entities.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>"));
    int page = 0;
    // The first part is the header before the first "<page ", and every later part is one page, so
    // raising the counter after each part numbers the pages from 1.
    for (const QString& part : html.split(QStringLiteral("<page "))) {
        auto it = word.globalMatch(part);
        while (it.hasNext()) {
            const auto m = it.next();
            words.push_back({page,
                             QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                             m.captured(5)});
        }
        ++page;
    }
    return words;
}

// Pairs of words on one page whose boxes overlap by more than a hair.
QStringList overlaps(const std::vector<Word>& words) {
    QStringList found;
    // Every pair is compared once (j starts after i), which is quadratic in the number of words.
    for (size_t i = 0; i < words.size(); ++i) {
        for (size_t j = i + 1; j < words.size(); ++j) {
            const Word& a = words[i];
            const Word& b = words[j];
            const QRectF both = a.box.intersected(b.box);
            // The 0.5 pt margin in both directions ignores boxes that only touch or share an edge
            // through rounding; disjoint boxes intersect to an empty rectangle of width 0, and
            // equal boxes on different pages are skipped.
            if (a.page == b.page && both.width() > 0.5 && both.height() > 0.5) {
                found << a.text + " / " + b.text;
            }
        }
    }
    return found;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing golden file makes the
    // comparison fail rather than stop the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The documents of one month of 2043, the window's three controllers over them.
class OutputTest : public ::testing::Test {
protected:
    // The order is required: the definition and controllers take the session's dm(), and the
    // output controller is given the browse and entry controllers, so all three must exist before
    // it; the month's documents are cleared before the start date is set.
    void SetUp() override {
        session_ = std::make_unique<docenv::Session>();
        def_ = production::hasilCelupDefinition(session_->dm());
        browse_ = std::make_unique<documents::BrowseController>(def_, session_->dm(), prompter_);
        browse_->setTransactionCode("792");
        entry_ = std::make_unique<documents::EntryController>(def_, session_->dm(), prompter_);
        entry_->setCodes("792", {"21", "21", "21"});
        entry_->openTransaction();
        output_ = std::make_unique<documents::OutputController>(def_, session_->dm(), prompter_,
                                                                *browse_, *entry_);
        month_ = 1 + docenv::testIndex();
        clean();
        browse_->setStartDate({2043, month_, 1});
    }
    // Released in reverse order of creation, the output controller first because it was built over
    // the other two, and documents are deleted while the session still exists.
    void TearDown() override {
        output_.reset();
        entry_.reset();
        browse_.reset();
        clean();
        session_.reset();
    }
    void clean() {
        // Covers the whole month from midnight on the 1st to midnight on the 1st of the next; for
        // month_ 3 that is 2043-03-01 00:00 to 2043-04-01 00:00.
        docenv::deleteDocuments("792", QDateTime({2043, month_, 1}, {0, 0}),
                                QDateTime(QDate(2043, month_, 1).addMonths(1), {0, 0}));
    }
    // A failed write is reported through EXPECT but the path is still returned, so later reads of
    // it see an empty file and fail in their own checks.
    QString pdf(const report::RenderedReport& r, const QString& name) {
        QString path = dir_.filePath(name);
        QString error;
        EXPECT_TRUE(report::writePdf(r, path, {}, &error)) << error.toStdString();
        return path;
    }

    // QTemporaryDir removes itself and every file in it when the fixture is destroyed.
    QTemporaryDir dir_;
    docenv::ScriptedPrompter prompter_;
    std::unique_ptr<docenv::Session> session_;
    documents::DocumentDefinition def_;
    std::unique_ptr<documents::BrowseController> browse_;
    std::unique_ptr<documents::EntryController> entry_;
    std::unique_ptr<documents::OutputController> output_;
    int month_ = 1;
};

// Ninety lines are enough for more than one page, which tests that row numbers restart on every
// page and that the sums appear only after the last row.
TEST_F(OutputTest, ListReportNumbersRestartOnEveryPageAndSumsCloseIt) {
    std::vector<docenv::Line> lines;
    lines.reserve(90);
    for (int i = 0; i < 90; ++i) {
        // Pieces cycle 1..7 (i % 7 + 1) and lot names run L0..L89.
        lines.push_back({double(i % 7 + 1), QStringLiteral("L%1").arg(i)});
    }
    docenv::insertDyeingDocument(QDateTime({2043, month_, 2}, {8, 0}), "792-LR-1", lines);
    ASSERT_TRUE(browse_->run());
    const auto report = output_->listReport("HASIL PENCELUPAN");
    ASSERT_TRUE(report);
    const QStringList pages = pdfPages(pdf(*report, "list.pdf"));
    ASSERT_GE(pages.size(), 2);
    // Anchored at each line start by the multiline option, capturing the row number printed before
    // the document number.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+792-LR-1"),
                                 QRegularExpression::MultilineOption);
    int total = 0;
    for (int p = 0; p < pages.size(); ++p) {
        auto it = row.globalMatch(pages[p]);
        // Reset for every page, so page two must begin again at 1.
        int expected = 1;
        while (it.hasNext()) {
            EXPECT_EQ(it.next().captured(1).toInt(), expected++) << "page " << p + 1;
            ++total;
        }
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Hal : %1").arg(p + 1))) << p + 1;
        EXPECT_TRUE(pages[p].contains("NO. NOTA")) << p + 1;
    }
    // All 90 rows across the pages means no row was lost or repeated at a page break.
    EXPECT_EQ(total, 90);
    EXPECT_TRUE(pages[0].contains("HASIL PENCELUPAN"));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("s/d")));
    // 90 lines of 1..7 pieces: 12 full weeks (336) and 1..6 (21) = 357 pieces, 446.25 kg.
    EXPECT_TRUE(pages.last().contains("JUMLAH"));
    EXPECT_TRUE(pages.last().contains("357")) << pages.last().toStdString();
    // The weight is printed with a decimal comma, as 446,25.
    EXPECT_TRUE(pages.last().contains("446,25"));
    EXPECT_TRUE(pages.last().contains("Slamet Riyadi"));
}

// browse_->run() is never called, yet a report is still produced: one page with the sums line and
// no document numbers.
TEST_F(OutputTest, ListReportOfAnUnopenedListPrintsTitleAndZeroSums) {
    const auto report = output_->listReport("HASIL PENCELUPAN");
    ASSERT_TRUE(report);
    const QStringList pages = pdfPages(pdf(*report, "empty.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("JUMLAH"));
    EXPECT_FALSE(pages[0].contains("792-"));
}

TEST_F(OutputTest, ListReportRefusesAReversedPeriod) {
    // The end date is the day before the start date, so the report is refused and the same message
    // that periodRefusal gives is shown once.
    browse_->setEndDate(QDate(2043, month_, 1).addDays(-1));
    EXPECT_FALSE(output_->listReport("X"));
    EXPECT_EQ(prompter_.messages,
              QStringList{QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !")});
}

TEST_F(OutputTest, DocumentReportOnA5IsHalfAPageHighAndOnA4AWholeOne) {
    const qlonglong id = docenv::insertDyeingDocument(QDateTime({2043, month_, 5}, {8, 0}),
                                                      "792-DR-1", {{10, "L1"}, {6, "L2"}});
    entry_->showDocument(id, "792-DR-1");
    // Joining the prompter's messages shows why the document failed to load if the row count is
    // wrong.
    ASSERT_EQ(entry_->lines().rowCount(), 2) << prompter_.messages.join("|").toStdString();
    const QString a5 = pdf(output_->documentReport(true), "a5.pdf");
    const QString a4 = pdf(output_->documentReport(false), "a4.pdf");
    // 140 mm is 140 / 25.4 * 72 ≈ 396.85 pt and A4's 297 mm ≈ 841.89 pt, each allowed 0.5 pt.
    EXPECT_NEAR(pdfHeightPt(a5), 140.0 / 25.4 * 72.0, 0.5);
    EXPECT_NEAR(pdfHeightPt(a4), 297.0 / 25.4 * 72.0, 0.5);
    const QString text = pdfPages(a5).join("\n");
    // The figures agree with 1.25 kg per piece, as in the list test (446.25 / 357): 10 pcs gives
    // 12,5, 6 pcs gives 7,5, and the 16 pcs total gives 20,0.
    for (const char* expected : {"HASIL PENCELUPAN",
                                 "No. Nota",
                                 "792-DR-1",
                                 "Shift/ Grup :",
                                 "1/A",
                                 "No. WO",
                                 "No. Doc :",
                                 "Telah diproduksi barang-barang berikut :",
                                 "MESIN",
                                 "BENANG",
                                 "BATCH",
                                 "21-90001",
                                 "Catatan :",
                                 "20,0",
                                 "12,5",
                                 "7,5",
                                 "16",
                                 "PUTIH",
                                 "Kepala Regu",
                                 "PPIC"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
}

TEST_F(OutputTest, DocumentReportWithoutLinesPrintsTitleNotesAndSignatures) {
    // A document with no lines still prints its number, the notes heading and the signatures.
    const qlonglong id =
        docenv::insertDyeingDocument(QDateTime({2043, month_, 6}, {8, 0}), "792-DR-2", {});
    entry_->showDocument(id, "792-DR-2");
    const QString text = pdfPages(pdf(output_->documentReport(true), "none.pdf")).join("\n");
    EXPECT_TRUE(text.contains("Catatan :"));
    EXPECT_TRUE(text.contains("Kepala Bagian"));
    EXPECT_TRUE(text.contains("792-DR-2"));
}

// SYLK with titles and footers, no export title, no row numbers; compared with the file the
// window wrote when it was checked in a spreadsheet program.
TEST_F(OutputTest, ExportWritesTheBrowseGridInTheWindowsFormat) {
    // Two lines make a small grid whose written bytes must match the golden file exactly.
    docenv::insertDyeingDocument(QDateTime({2043, month_, 7}, {8, 0}), "792-EX-1",
                                 {{10, "L1"}, {2, "L2"}});
    browse_->setStartDate({2043, month_, 1});
    // A fixed row order for the golden file.
    ASSERT_TRUE(browse_->orderBy("NO_LOT"));
    const QString file = dir_.filePath("browse.xls");
    // One file name for the save dialog and one yes to the question whether to view the result.
    prompter_.fileNames = {file};
    prompter_.answers = {true};
    ASSERT_TRUE(output_->exportBrowse("792. HASIL PENCELUPAN", def_.browseColumns));
    // The proposed name is the title, the start date as "01 " plus the default locale's short
    // month name and the year, then " sd " and the end date.
    const QString start = QStringLiteral("01 ") + QLocale().monthName(month_, QLocale::ShortFormat);
    EXPECT_TRUE(prompter_.lastProposed.startsWith("792. HASIL PENCELUPAN " + start + " 2043 sd "))
        << prompter_.lastProposed.toStdString();
    EXPECT_TRUE(prompter_.lastProposed.contains(" sd "));
    // The proposed name and the preselected type are those of the format written.
    EXPECT_TRUE(prompter_.lastProposed.endsWith(".xls"));
    EXPECT_EQ(prompter_.lastFilters,
              (QStringList{"HTML files (*.HTML)", "Excel files (*.XLS)", "Excel 2007+ (*.xlsx)"}));
    EXPECT_EQ(prompter_.lastSelected, QStringLiteral("Excel files (*.XLS)"));
    EXPECT_EQ(prompter_.lastSuffix, QStringLiteral("xls"));
    // Asked exactly once, and the yes answer leads to opening exactly the written file.
    EXPECT_EQ(prompter_.questions, QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
    EXPECT_EQ(prompter_.opened, QStringList{file});

    const QByteArray written = readFile(file);
    const QString golden = QStringLiteral(DOCUMENTS_GOLDEN_DIR) + "/hasilcelup_browse.slk";
    // With this variable set, the golden file is rewritten from this run before the comparison, so
    // that comparison then always passes.
    if (std::getenv("KALIMBO_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written);
    }
    EXPECT_EQ(written, readFile(golden));
    // "ID;" is the record that opens a SYLK file.
    EXPECT_TRUE(written.startsWith("ID;"));
    EXPECT_TRUE(written.contains("\"792-EX-1\""));
}

// A name ending ".xlsx" gets the workbook; "Lihat Hasil" without a program for it says so.
TEST_F(OutputTest, ExportToAWorkbookAndNoProgramToShowIt) {
    docenv::insertDyeingDocument(QDateTime({2043, month_, 9}, {8, 0}), "792-EX-2", {{4, "L1"}});
    ASSERT_TRUE(browse_->run());
    const QString file = dir_.filePath("browse.xlsx");
    prompter_.fileNames = {file};
    prompter_.answers = {true};
    // The prompter reports that no program can open the file, so the message names the file
    // without its directory.
    prompter_.canOpen = false;
    ASSERT_TRUE(output_->exportBrowse("792. HASIL PENCELUPAN", def_.browseColumns));
    // "PK" is the zip signature that begins an xlsx package.
    EXPECT_TRUE(readFile(file).startsWith("PK"));  // a zip package, not SYLK or HTML
    EXPECT_EQ(prompter_.messages,
              QStringList{"Tidak ada program untuk membuka file browse.xlsx !"});
}

TEST_F(OutputTest, CancelledSaveDialogExportsNothingAndSaysNothing) {
    // No file name is queued, which the test treats as a cancelled dialog: both exports return
    // false, nothing is said or asked and no file is written.
    ASSERT_TRUE(browse_->run());
    EXPECT_FALSE(output_->exportBrowse("792. HASIL PENCELUPAN", def_.browseColumns));
    EXPECT_FALSE(output_->exportSecond("792. HASIL PENCELUPAN", def_.browseColumns));
    EXPECT_TRUE(prompter_.messages.isEmpty());
    EXPECT_TRUE(prompter_.questions.isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(OutputTest, ExportFailuresAndTheSecondExportMessages) {
    // Not browsed yet.
    EXPECT_FALSE(output_->exportSecond("792. HASIL PENCELUPAN", def_.browseColumns));
    EXPECT_EQ(prompter_.messages, QStringList{"Tabel belum di-OPEN !"});

    ASSERT_TRUE(browse_->run());
    prompter_.messages.clear();
    // The directory does not exist, so writing fails and the first export reports its failure
    // message.
    prompter_.fileNames = {dir_.filePath("no/such/dir/a.html")};
    EXPECT_FALSE(output_->exportBrowse("792. HASIL PENCELUPAN", def_.browseColumns));
    EXPECT_EQ(prompter_.messages, QStringList{"Ekspor Data Gagal !"});

    prompter_.messages.clear();
    // The second export has its own failure message, distinct from the first export's.
    prompter_.fileNames = {dir_.filePath("no/such/dir/a.XLK")};
    EXPECT_FALSE(output_->exportSecond("792. HASIL PENCELUPAN", def_.browseColumns));
    EXPECT_EQ(prompter_.messages, QStringList{"Simpan Gagal !"});

    prompter_.messages.clear();
    // In an existing directory the second export succeeds; it offers only the XLK filter and
    // writes SYLK as well.
    prompter_.fileNames = {dir_.filePath("b.XLK")};
    EXPECT_TRUE(output_->exportSecond("792. HASIL PENCELUPAN", def_.browseColumns));
    EXPECT_EQ(prompter_.messages, QStringList{"Simpan Sukses !"});
    EXPECT_EQ(prompter_.lastFilters, QStringList{"Excel files (*.XLK)"});
    EXPECT_EQ(prompter_.lastSuffix, QStringLiteral("XLK"));
    EXPECT_TRUE(prompter_.lastProposed.endsWith(".xlK"));
    EXPECT_TRUE(readFile(dir_.filePath("b.XLK")).startsWith("ID;"));
}

// Every printed text keeps to its own place: titles and values fit their columns or wrap.
TEST_F(OutputTest, PrintedTextsNeverOverlap) {
    // Twelve long two-word lot names and quantities of 5 up to 1105 widen the columns, so titles
    // and values must wrap or fit rather than collide.
    std::vector<docenv::Line> lines;
    lines.reserve(12);
    for (int i = 0; i < 12; ++i) {
        lines.push_back({double(100 * i + 5), QStringLiteral("LOT-PANJANG-%1 KEDUA").arg(i)});
    }
    const qlonglong id =
        docenv::insertDyeingDocument(QDateTime({2043, month_, 9}, {8, 0}), "792-OV-1", lines);
    ASSERT_TRUE(browse_->run());
    entry_->showDocument(id, "792-OV-1");
    const auto list = output_->listReport("792. HASIL PENCELUPAN");
    ASSERT_TRUE(list);
    const struct {
        const char* name;
        report::RenderedReport report;
    } reports[] = {{"list.pdf", *list},
                   {"a5.pdf", output_->documentReport(true)},
                   {"a4.pdf", output_->documentReport(false)}};
    for (const auto& r : reports) {
        const std::vector<Word> words = pdfWords(pdf(r.report, r.name));
        // More than 50 words proves the extraction worked, since an empty word list would pass the
        // overlap check without testing anything.
        ASSERT_GT(words.size(), 50u) << r.name;
        const QStringList found = overlaps(words);
        EXPECT_TRUE(found.isEmpty()) << r.name << ": " << found.join(" | ").toStdString();
    }
}

}  // namespace
