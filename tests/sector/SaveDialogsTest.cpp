// The sector window's save dialogs as a user meets them: the real file
// dialog, a name typed and Enter, the question before a file is replaced.
#include "sector/HistogramView.h"
#include "sector/SectorWindow.h"
#include "sector/SortProxy.h"
#include "sector/WorldDetails.h"
#include "tests/sector/SectorTestSupport.h"
#include "tests/support/ModalAnswers.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

namespace kolvane {
namespace {

using testing::AnswerModalsInTurn;
using testing::CancelDialog;
using testing::Press;
using testing::ReadFile;
using testing::TypeName;

// The question about replacing a file, checked to name the file that the
// save would write, then answered.
std::function<void(QWidget*)> AskedAbout(const QString& fileName, QMessageBox::StandardButton answer,
                                         QStringList* asked) {
    return [fileName, answer, asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box != nullptr, "expected the question before replacing a file");
        asked->append(box->text());
        QVERIFY2(box->text().contains(fileName), qPrintable(box->text()));
        Press(answer)(modal);
    };
}

// Accepts the sheet's options as offered.
void AcceptOptions(QWidget* modal) {
    auto* buttons = modal->findChild<QDialogButtonBox*>();
    QVERIFY2(buttons != nullptr, "expected the sheet's options");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

class SaveDialogsTest : public testing::WindowTest {
    Q_OBJECT

private:
    // A window with the real dialogs, showing the test table.
    std::unique_ptr<SectorWindow> OpenWindow() {
        return WindowTest::OpenWindow(testing::kSubsector, QStringLiteral("subsector.csv"), true);
    }

private slots:
    void initTestCase() { Prepare(); }

    // "exist" typed where exist.csv is: the question names exist.csv, the
    // file the save would write. No goes back to the dialog and keeps the
    // file; Yes replaces it.
    void asksBeforeReplacingTheFileWithItsExtension() {
        auto window = OpenWindow();
        const QString existing = Path(QStringLiteral("exist.csv"));
        testing::WriteFile(existing, "an earlier table\n");
        QStringList asked;
        const auto turns =
            AnswerModalsInTurn([&] { window->Action(QStringLiteral("saveAs")).trigger(); },
                               {TypeName(Path(QStringLiteral("exist"))),
                                AskedAbout(QStringLiteral("exist.csv"), QMessageBox::No, &asked), CancelDialog});
        QCOMPARE(turns, std::size_t{3});
        QCOMPARE(ReadFile(existing), QByteArray("an earlier table\n"));

        AnswerModalsInTurn([&] { window->Action(QStringLiteral("saveAs")).trigger(); },
                           {TypeName(Path(QStringLiteral("exist"))),
                            AskedAbout(QStringLiteral("exist.csv"), QMessageBox::Yes, &asked)});
        QVERIFY(ReadFile(existing).startsWith("Hex,Name,Profile,Codes,Starport,Remarks,dice,"));
        QCOMPARE(asked.size(), 2);
    }

    // The sheet's PDF and the pictures: the same question for the name with
    // the extension the save gives it.
    void asksForTheSheetAndThePicturesToo() {
        auto window = OpenWindow();
        const QString pdf = Path(QStringLiteral("sheetx.pdf"));
        testing::WriteFile(pdf, "an earlier sheet");
        QStringList asked;
        const auto sheetTurns =
            AnswerModalsInTurn([&] { window->Action(QStringLiteral("exportSheet")).trigger(); },
                               {AcceptOptions, TypeName(Path(QStringLiteral("sheetx"))),
                                AskedAbout(QStringLiteral("sheetx.pdf"), QMessageBox::No, &asked), CancelDialog});
        QCOMPARE(sheetTurns, std::size_t{4});
        QCOMPARE(ReadFile(pdf), QByteArray("an earlier sheet"));

        window->Table().setCurrentIndex(window->Proxy().index(0, 0));
        QTRY_VERIFY(window->Details().Histogram().HasPicture());
        const QString png = Path(QStringLiteral("picture.png"));
        testing::WriteFile(png, "an earlier picture");
        AnswerModalsInTurn([&] { window->Action(QStringLiteral("savePicture")).trigger(); },
                           {TypeName(Path(QStringLiteral("picture"))),
                            AskedAbout(QStringLiteral("picture.png"), QMessageBox::Yes, &asked)});
        QVERIFY(ReadFile(png).startsWith("\x89PNG"));
        QCOMPARE(asked.size(), 2);
    }

    // A name typed with another table's extension than the filter chosen is
    // written in the format its extension names: x.tsv is TSV, not x.tsv.csv.
    void theExtensionTypedChoosesTheFormat() {
        auto window = OpenWindow();
        AnswerModalsInTurn([&] { window->Action(QStringLiteral("saveAs")).trigger(); },
                           {TypeName(Path(QStringLiteral("x.tsv")))});
        QVERIFY(!QFile::exists(Path(QStringLiteral("x.tsv.csv"))));
        const QByteArray saved = ReadFile(Path(QStringLiteral("x.tsv")));
        QVERIFY2(saved.startsWith("Hex\tName\tProfile\tCodes\tStarport\tRemarks\tdice\t"), saved.left(80).constData());
    }
};

}  // namespace
}  // namespace kolvane

QTEST_MAIN(kolvane::SaveDialogsTest)
#include "SaveDialogsTest.moc"
