#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

namespace kolvane::testing {
namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QString err;
};

// The environment, in a locale when one is named.
QProcessEnvironment InLocale(const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty()) environment.insert("LC_ALL", locale);
    return environment;
}

// kolvane as a script runs it: no display at all, and a platform asked for
// that would need one, so only the sheet's own offscreen platform can work.
void StartKolvane(QProcess& process, const QStringList& arguments, const QString& locale = {}) {
    QProcessEnvironment environment = InLocale(locale);
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KOLVANE), arguments);
}

Outcome Finished(QProcess& process, int milliseconds = 120000) {
    if (!process.waitForFinished(milliseconds)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

Outcome Kolvane(const QStringList& arguments, const QString& locale = {}) {
    QProcess process;
    StartKolvane(process, arguments, locale);
    return Finished(process);
}

QByteArray Cli(const QStringList& arguments, const QString& locale = {}) {
    QProcess process;
    process.setProcessEnvironment(InLocale(locale));
    process.start(QStringLiteral(KOLVANE_CLI), arguments);
    return process.waitForFinished(60000) ? process.readAllStandardOutput() : QByteArray();
}

// kolvane's own lines on standard error, without what the toolkit may say.
QStringList OwnLines(const QString& err) {
    QStringList own;
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("kolvane: "))) own << line;
    }
    return own;
}

// The lines that say what went wrong, without the notes on rows left out.
QStringList Complaints(const QString& err) {
    QStringList complaints;
    for (const QString& line : OwnLines(err)) {
        if (!line.startsWith(QStringLiteral("kolvane: left out of the sheet: "))) complaints << line;
    }
    return complaints;
}

class SheetCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(WriteAll(Path("spinward.csv"), SampleTable(8)));
    }
    QString Path(const QString& name) const { return folder_.filePath(name); }
    void ExpectTheEconomiesOfKolvaneCli(const QString& locale);

    QTemporaryDir folder_;
};

// The sheet of a table has the economies kolvane-cli gives the same file and
// seed: each world's report line for line, in the numbers of the locale
// (the C library's, and German's decimal comma), and its dice.
TEST_F(SheetCommandTest, GivesTheEconomiesOfKolvaneCliWithoutADisplay) {
    for (const QString& locale : {QString(), QStringLiteral("de_DE.UTF-8")}) {
        SCOPED_TRACE(locale.toStdString());
        ExpectTheEconomiesOfKolvaneCli(locale);
    }
}

void SheetCommandTest::ExpectTheEconomiesOfKolvaneCli(const QString& locale) {
    const Outcome run =
        Kolvane({"--sheet", Path("spinward.csv"), "--seed", "1105", "--output", Path("sheet.pdf")}, locale);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(OwnLines(run.err), QStringList{"kolvane: left out of the sheet: Row 7: world 'Efate', column 'Profile': "
                                             "profile '76XA500': law level 'X' is not one of 0-A"});
    // The blocks stand side by side: each page read a column at a time.
    const ReadBack sheet = ReadBack::OfColumns(Path("sheet.pdf"));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();

    // kolvane-cli skips the row without a world too, with --keep-going.
    const QStringList common = {"--input", Path("spinward.csv"), "--seed", "1105", "--keep-going"};
    const QStringList reports = QString::fromUtf8(Cli(common, locale)).split(QStringLiteral("ECONOMIC EXTENSIONS"));
    const QList<QByteArray> json = Cli(common + QStringList{"--format", "json"}).split('\n');
    // German writes a decimal comma: the comparison below is of the locale's numbers.
    if (!locale.isEmpty()) {
        EXPECT_TRUE(reports.join("").contains(QRegularExpression(QStringLiteral("\\d,\\d+ RU"))));
    }
    ASSERT_EQ(reports.size(), 9);  // what comes before the first report, then eight
    LinePlace at{1, 0};
    for (qsizetype world = 0; world < 8; ++world) {
        const QJsonObject record = QJsonDocument::fromJson(json[world]).object();
        const QString name = record["name"].isNull()
                                 ? record["profile"].toString()
                                 : record["name"].toString() + " (" + record["profile"].toString() + ")";
        const auto title = FindLine(sheet, at, [&](const QString& line) { return line == name; });
        ASSERT_TRUE(title) << name.toStdString();
        const QStringList& page = sheet.pages[static_cast<std::size_t>(title->page - 1)];
        const QJsonArray dice = record["dice"].toArray();
        EXPECT_TRUE(
            page.value(title->line + 2).startsWith(QStringLiteral("Dice drawn: Resources %1 (").arg(dice[0].toInt())));
        EXPECT_TRUE(page.value(title->line + 2).contains(QStringLiteral("Infrastructure %1 (").arg(dice[1].toInt())));
        at = *title;
        QStringList lines = NonBlankSimplified(("ECONOMIC EXTENSIONS" + reports[world + 1]).split('\n'));
        // The next world's "=== NAME ===" line follows its report.
        if (!lines.isEmpty() && lines.back().startsWith(QStringLiteral("==="))) lines.removeLast();
        ASSERT_EQ(lines.size(), 20) << lines.join('|').toStdString();
        // The report down to its last figure in the world's block; its closing lines once, at the sheet's end.
        const QStringList credits = lines.mid(lines.indexOf(QStringLiteral("Created using 'Orbilon Kolvane (V1)'")));
        ASSERT_EQ(credits.size(), 5);
        const ReadBack whole = ReadBack::Of(Path("sheet.pdf"));
        const QString lastPage = whole.pages.back().join('\n');
        for (const QString& credit : credits) EXPECT_TRUE(lastPage.contains(credit)) << credit.toStdString();
        lines = lines.mid(0, lines.size() - credits.size());
        for (const QString& expected : lines) {
            const auto found = FindLine(sheet, at, [&](const QString& line) { return line == expected; });
            ASSERT_TRUE(found) << name.toStdString() << ": " << expected.toStdString();
            EXPECT_EQ(found->page, title->page);
            at = {found->page, found->line + 1};
        }
    }
}

TEST_F(SheetCommandTest, WritesTheHandoutOnTheChosenPaper) {
    const struct {
        QStringList arguments;
        double width;
        double height;
        bool dice;
    } cases[] = {
        {{"--handout", "--paper", "letter"}, 612, 792, false},
        {{"--paper=a4", "--histograms", "--chart", "--explain"}, 595, 842, true},
    };
    for (const auto& c : cases) {
        const Outcome run = Kolvane(
            QStringList{"--sheet", Path("spinward.csv"), "--seed", "7", "--output", Path("out.pdf")} + c.arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const ReadBack sheet = ReadBack::Of(Path("out.pdf"));
        ASSERT_FALSE(sheet.sizes.isEmpty());
        EXPECT_NEAR(sheet.sizes.front().width, c.width, 1);
        EXPECT_NEAR(sheet.sizes.front().height, c.height, 1);
        QString all;
        for (const QStringList& page : sheet.pages) all += page.join('\n');
        EXPECT_EQ(all.contains(QStringLiteral("Dice drawn")), c.dice) << c.arguments.join(' ').toStdString();
    }
}

// The map is on the first page by default when the table has a place
// column, kept off by --no-map, drawn from a column named by --hex-column;
// --columns chooses the table's columns in their order. Each is read back
// from the PDF as pdftotext reads it.
TEST_F(SheetCommandTest, ChoosesTheMapAndTheColumns) {
    // The same worlds with their places under a heading only --hex-column finds.
    QByteArray renamed = SampleTable(8);
    renamed.replace("Hex,Name,", "Sector Hex,Name,");
    ASSERT_TRUE(WriteAll(Path("renamed.csv"), renamed));
    const QString mapTitle = QStringLiteral("The worlds at their places (column '%1')");
    const struct {
        QString table;
        QStringList arguments;
        QString map;  // the map's title on page 1, empty for none
        QString header;
    } cases[] = {
        {"spinward.csv", {}, mapTitle.arg("Hex"), "Hex Name Profile Codes Starport Res. Lab. Infra. Cult."},
        {"spinward.csv", {"--map"}, mapTitle.arg("Hex"), "Hex Name Profile"},
        {"spinward.csv", {"--no-map"}, {}, "Hex Name Profile"},
        {"spinward.csv",
         {"--columns", "Name, hex,finalGrossWorldProduct,dice"},
         mapTitle.arg("Hex"),
         "Name Hex Final GWP (RU) Dice"},
        {"spinward.csv",
         {"--handout", "--columns=Starport,name,TradeBalanceLabel,dice"},
         mapTitle.arg("Hex"),
         "Starport Name Trade balance"},
        {"renamed.csv", {}, {}, "Sector Hex Name Profile"},
        {"renamed.csv",
         {"--hex-column", "sector hex", "--columns", "Name,Sector Hex"},
         mapTitle.arg("Sector Hex"),
         "Name Sector Hex"},
    };
    for (const auto& c : cases) {
        const QString what = c.table + ' ' + c.arguments.join(' ');
        const Outcome run =
            Kolvane(QStringList{"--sheet", Path(c.table), "--seed", "7", "--output", Path("out.pdf")} + c.arguments);
        ASSERT_EQ(run.status, 0) << what.toStdString() << "\n" << run.err.toStdString();
        const ReadBack sheet = ReadBack::Of(Path("out.pdf"));
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        QString all;
        for (const QStringList& page : sheet.pages) all += page.join('\n') + '\n';
        if (c.map.isEmpty()) {
            EXPECT_FALSE(all.contains(QStringLiteral("The worlds at their places"))) << what.toStdString();
        } else {
            EXPECT_TRUE(sheet.pages.front().contains(c.map)) << what.toStdString();
        }
        // The table's heading row, where the table starts.
        const auto header = FindLine(sheet, {1, 0}, [&](const QString& line) { return line.startsWith(c.header); });
        ASSERT_TRUE(header) << what.toStdString() << " has no row headed " << c.header.toStdString();
        const QString& line = sheet.pages[static_cast<std::size_t>(header->page - 1)][header->line];
        if (c.arguments.contains(QStringLiteral("--handout"))) {
            EXPECT_EQ(line, c.header) << "the dice are the referee's alone";
        }
        // The worlds under it, by the columns chosen: a row starts with the first column's cell.
        const QString first = c.header.startsWith(QStringLiteral("Name"))       ? QStringLiteral("World 004")
                              : c.header.startsWith(QStringLiteral("Starport")) ? QStringLiteral("B Ålborg")
                                                                                : QStringLiteral("0104 World 004");
        EXPECT_TRUE(FindLine(sheet, *header, [&](const QString& row) { return row.startsWith(first); }))
            << what.toStdString() << " has no row starting " << first.toStdString();
    }
}

// Without --seed a seed is picked and told, so the sheet can be made again.
TEST_F(SheetCommandTest, TellsTheSeedItPicked) {
    const Outcome run = Kolvane({"--sheet", Path("spinward.csv"), "--output", "-"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("%PDF-"));
    const QStringList own = OwnLines(run.err);
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(own.front().startsWith(QStringLiteral("kolvane: the sheet's seed is "))) << own.front().toStdString();
}

// A workbook's sheet, by default the first or the one named, and a text in
// the encoding given: the sheet names their worlds as the spreadsheet shows
// them, as kolvane-cli reads the same file.
TEST_F(SheetCommandTest, MakesTheSheetOfAWorkbookOrAnotherEncoding) {
    const QString spreadsheets = QStringLiteral(KOLVANE_SPREADSHEETS) + '/';
    const struct {
        QStringList arguments;
        QStringList titles;
    } cases[] = {
        {{"--sheet", spreadsheets + "subsector-calc-de.xlsx"},
         {"R\u00e9gina (8A7C934)", "Vland (0833833)", "Haven (766E200)", "Ruie (0000000)"}},
        {{"--sheet", spreadsheets + "subsector-calc.ods", "--worksheet", "Trailing"}, {"Efate (766A500)"}},
        {{"--sheet", spreadsheets + "subsector-calc-1252.csv", "--encoding", "windows-1252"},
         {"R\u00e9gina (8A7C934)", "Vland (0833833)", "Haven (766E200)", "Ruie (0000000)"}},
    };
    for (const auto& c : cases) {
        const QString what = c.arguments.join(' ');
        const Outcome run = Kolvane(c.arguments + QStringList{"--seed", "5", "--output", Path("book.pdf")});
        ASSERT_EQ(run.status, 0) << what.toStdString() << "\n" << run.err.toStdString();
        // The world blocks flow side by side: read column by column.
        const ReadBack sheet = ReadBack::OfColumns(Path("book.pdf"));
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        for (const QString& title : c.titles) {
            const auto found =
                FindLine(sheet, LinePlace{1, 0}, [&](const QString& line) { return line.trimmed() == title; });
            EXPECT_TRUE(found) << what.toStdString() << ": " << title.toStdString();
        }
    }
    const Outcome missing =
        Kolvane({"--sheet", spreadsheets + "subsector-calc.xlsx", "--worksheet", "Core", "--output", Path("book.pdf")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(Complaints(missing.err),
              QStringList{"kolvane: " + spreadsheets +
                          "subsector-calc.xlsx: it has no sheet named 'Core'; its sheets are 'Spinward', 'Trailing'; "
                          "choose one of them"});
    const Outcome old = Kolvane({"--sheet", spreadsheets + "subsector-calc.xls", "--output", Path("book.pdf")});
    EXPECT_EQ(old.status, 2);
    ASSERT_EQ(Complaints(old.err).size(), 1);
    EXPECT_TRUE(Complaints(old.err).front().contains("it is an Excel 97-2003 workbook (.xls), which is not read"));
}

// Mistakes are told in one line, with status 2 for bad input and 1 for an
// output that cannot be written, and an earlier file is left as it was.
TEST_F(SheetCommandTest, SaysWhatIsWrongInOneLine) {
    ASSERT_TRUE(WriteAll(Path("noprofile.csv"), "Name,Codes\nRegina,Ag\n"));
    ASSERT_TRUE(WriteAll(Path("empty.csv"), "Name,Profile\n"));
    ASSERT_TRUE(WriteAll(Path("noplaces.csv"), "Name,Profile\nRegina,766A500\n"));
    ASSERT_TRUE(WriteAll(Path("twoplaces.csv"), "Hex,Location,Name,Profile\n0101,0202,Regina,766A500\n"));
    ASSERT_TRUE(WriteAll(Path("earlier.pdf"), "an earlier file"));
    const QString table = Path("spinward.csv");
    const QString out = Path("earlier.pdf");
    const struct {
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {{"--sheet", Path("missing.csv"), "--output", out}, 2, "cannot read"},
        {{"--sheet", Path("noprofile.csv"), "--output", out}, 2, "profile"},
        {{"--sheet", Path("empty.csv"), "--output", out}, 2, "holds no world to put on a sheet"},
        {{"--sheet", table, "--seed", "12x", "--output", out}, 2, "the seed '12x' is not a whole number"},
        {{"--sheet", table, "--paper", "a3", "--output", out}, 2, "the paper 'a3' is not a4 or letter"},
        {{"--sheet", table, "--cout", "--output", out}, 2, "unknown option '--cout'"},
        {{"--shet", table, "--output", out}, 2, "unknown option '--shet'; did you mean '--sheet'?"},
        {{"--sheet", table, "--output", out, table}, 2, "--sheet makes the sheet of one table"},
        {{"--sheet", table}, 2, "--sheet needs a file to write"},
        {{"--sheet", "--output", out}, 2, "--sheet needs a value"},
        {{"--sheet", table, "--handout", "--explain", "--output", out}, 2, "--explain is for the referee's sheet"},
        {{"--sheet", table, "--output", table}, 2, "would be written over its own table"},
        {{"--sheet", table, "--columns", "Hex,Gravity", "--output", out}, 2, "the sheet has no column 'Gravity'"},
        {{"--sheet", table, "--columns", "Hex,,Name", "--output", out}, 2, "--columns needs a column's name"},
        {{"--sheet", table, "--hex-column", "Place", "--output", out}, 2, "the header has no column 'Place'"},
        {{"--sheet", Path("noplaces.csv"), "--map", "--output", out},
         2,
         "the table has no place column (headed \"hex\", \"location\", \"loc\" or \"position\") for the map; "
         "name it with --hex-column, or leave the map out with --no-map"},
        {{"--sheet", Path("twoplaces.csv"), "--map", "--output", out},
         2,
         "two place columns, 'Hex' and 'Location'; name the one to use with --hex-column"},
        {{"--sheet", table, "--map", "--no-map", "--output", out}, 2, "--map and --no-map ask for opposite things"},
        {{"--sheet", table, "--no-map", "--hex-column", "Hex", "--output", out}, 2, "--no-map leaves the map out"},
        {{table, "--columns", "Hex"}, 2, "--columns is for a sheet: kolvane --sheet TABLE --columns"},
        {{table, "--no-map"}, 2, "--no-map is for a sheet"},
        {{"--sheet", table, "--seed", "1", "--output", Path("no/such/folder/sheet.pdf")},
         1,
         "could not save the sheet"},
    };
    for (const auto& c : cases) {
        const Outcome run = Kolvane(c.arguments);
        const QString what = c.arguments.join(' ');
        EXPECT_EQ(run.status, c.status) << what.toStdString() << "\n" << run.err.toStdString();
        const QStringList own = Complaints(run.err);
        ASSERT_EQ(own.size(), 1) << what.toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(own.front().contains(c.message)) << what.toStdString() << "\n" << own.front().toStdString();
        EXPECT_EQ(ReadAll(out), "an earlier file") << what.toStdString();
    }
    EXPECT_EQ(ReadAll(table), SampleTable(8));
}

// The hidden temporary files the sheet is written to before it replaces its file.
QStringList TemporaryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*.pdf.*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// An interruption while the sheet is written (INT, TERM, HUP) removes its
// temporary file, keeps the earlier file and ends with 128 + the signal, as
// kolvane-cli does.
TEST_F(SheetCommandTest, AnInterruptionWhileWritingLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteAll(Path("big.csv"), SampleTable(3000)));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(WriteAll(Path("sheet.pdf"), "an earlier file"));
        QProcess process;
        StartKolvane(process, {"--sheet", Path("big.csv"), "--seed", "1", "--output", Path("sheet.pdf")});
        ASSERT_TRUE(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (TemporaryFiles(folder_.path()).isEmpty() && process.state() == QProcess::Running &&
               waited.elapsed() < 120000) {
            QThread::msleep(2);
        }
        ASSERT_EQ(TemporaryFiles(folder_.path()).size(), 1) << "the sheet was not being written";
        ::kill(static_cast<pid_t>(process.processId()), signal);
        const Outcome run = Finished(process);
        EXPECT_EQ(run.status, 128 + signal) << run.err.toStdString();
        EXPECT_EQ(TemporaryFiles(folder_.path()), QStringList());
        EXPECT_EQ(ReadAll(Path("sheet.pdf")), "an earlier file");
    }
}

// AddressSanitizer reserves terabytes of address space for itself, so a
// sanitized build cannot run under an address-space limit at all.
#if !defined(__SANITIZE_ADDRESS__)

// kolvane --sheet with its address space limited, as `prlimit --as` would.
Outcome KolvaneWithin(const QStringList& arguments, rlim_t addressSpace) {
    QProcess process;
    process.setChildProcessModifier([addressSpace] {
        const rlimit limit{addressSpace, addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    StartKolvane(process, arguments);
    return Finished(process, 900000);
}

// The sheet is painted into its file a page at a time and each world's
// block is made when its page is: a sheet of 100,000 worlds (some 17,000
// pages, with the map of their hexes on the first) is made within 1 GB of
// address space, where a sheet held whole died for want of memory. Where memory does run out, that is said in one line
// with status 1, never an abort, with the earlier file kept and no temporary file left.
TEST_F(SheetCommandTest, AHundredThousandWorldsFitInBoundedMemory) {
    constexpr rlim_t kMegabyte = 1024 * 1024;
    ASSERT_TRUE(WriteAll(Path("sector.csv"), SampleTable(100000)));
    ASSERT_TRUE(WriteAll(Path("sheet.pdf"), "an earlier file"));
    const QStringList arguments = {"--sheet", Path("sector.csv"), "--seed", "1", "--output", Path("sheet.pdf")};

    const Outcome starved = KolvaneWithin(arguments, 250 * kMegabyte);
    EXPECT_EQ(starved.status, 1) << starved.err.toStdString();
    EXPECT_EQ(Complaints(starved.err),
              QStringList{"kolvane: there is not enough memory to make the sheet of " + Path("sector.csv")});
    EXPECT_EQ(ReadAll(Path("sheet.pdf")), "an earlier file");
    EXPECT_EQ(TemporaryFiles(folder_.path()), QStringList());

    const Outcome made = KolvaneWithin(arguments, 1024 * kMegabyte);
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(TemporaryFiles(folder_.path()), QStringList());
    // The last world's block is on one of the last two pages (the credits may stand alone on the last).
    QProcess info;
    info.start("pdfinfo", {Path("sheet.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    const int count = pages.captured(1).toInt();
    EXPECT_GT(count, 10000);
    const QStringList last = TextIn(Path("sheet.pdf"), count - 1, QRectF(0, 0, 1000, 1000)) +
                             TextIn(Path("sheet.pdf"), count, QRectF(0, 0, 1000, 1000));
    EXPECT_TRUE(last.join('\n').contains(QStringLiteral("World 100000 ("))) << last.join('\n').toStdString();
}

#endif

}  // namespace
}  // namespace kolvane::testing
