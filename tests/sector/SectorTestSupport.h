#pragma once

#include "sector/SectorDocument.h"
#include "sector/SectorWindow.h"
#include "sector/WorldTableView.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

namespace kolvane::testing {

// Answers the window's file questions from a script.
class ScriptedChooser final : public FileChooser {
public:
    std::deque<QString> tables;
    std::deque<std::pair<QString, TableFormat>> saves;
    std::deque<QString> pictures;
    std::deque<QString> sheets;
    std::deque<UnsavedEdits> editAnswers;
    int editQuestions = 0;
    std::deque<RecoveryAnswer> recoveryAnswers;
    int recoveryQuestions = 0;
    std::size_t recoveredEdits = 0;
    // How to read a file: each question answered by the next answer, an
    // empty one cancelling; with none left, by the option offered first,
    // as Enter takes it. What was offered is kept.
    std::deque<std::optional<QString>> worksheetAnswers;
    std::deque<std::optional<char>> separatorAnswers;
    std::deque<std::optional<TextEncoding>> encodingAnswers;
    int worksheetQuestions = 0, separatorQuestions = 0, encodingQuestions = 0;
    QStringList offeredSheets;
    std::optional<TextEncoding> offeredEncoding;
    QString why;

    std::optional<QString> ChooseTable(const QString&) override { return Next(tables); }
    std::optional<std::pair<QString, TableFormat>> ChooseSaveAs(const QString&) override { return Next(saves); }
    std::optional<QString> ChoosePicture(const QString&, const QString&) override { return Next(pictures); }
    std::optional<QString> ChooseSheetPdf(const QString&) override { return Next(sheets); }
    UnsavedEdits AskAboutEdits(const QString&) override {
        ++editQuestions;
        return Next(editAnswers).value_or(UnsavedEdits::Keep);
    }
    RecoveryAnswer AskAboutRecovery(const QString&, std::size_t edits, const QDateTime&, bool) override {
        ++recoveryQuestions;
        recoveredEdits = edits;
        return Next(recoveryAnswers).value_or(RecoveryAnswer::Discard);
    }

    std::optional<QString> ChooseWorksheet(const QString&, const QStringList& sheets, const QString& reason) override {
        ++worksheetQuestions;
        offeredSheets = sheets;
        why = reason;
        return Next(worksheetAnswers).value_or(sheets.value(0));
    }
    std::optional<char> ChooseSeparator(const QString&, const QString& reason) override {
        ++separatorQuestions;
        why = reason;
        return Next(separatorAnswers).value_or(kTableSeparators.front());
    }
    std::optional<TextEncoding> ChooseEncoding(const QString&, TextEncoding likely, const QString& reason) override {
        ++encodingQuestions;
        offeredEncoding = likely;
        why = reason;
        return Next(encodingAnswers).value_or(likely);
    }

private:
    template <typename T>
    static std::optional<T> Next(std::deque<T>& answers) {
        if (answers.empty()) return std::nullopt;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Writes a file whole, as a spreadsheet program saves it (a new file renamed over the old).
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Waits until every economy of the window is shown.
inline bool WaitShown(SectorWindow& window, QSignalSpy& shown, int count = 1) {
    for (int i = 0; i < 200 && shown.count() < count; ++i) shown.wait(100);
    return shown.count() >= count && !window.IsBusy();
}

// A window shown with a table written to `path` and rolled with `seed`, its
// file questions answered by the chooser `chooser` is pointed at (its
// answers scripted first by `script`), or with the real dialogs when
// `chooser` is null.
inline std::unique_ptr<SectorWindow> OpenedWindow(const QString& path, const QByteArray& bytes, std::uint64_t seed,
                                                  ScriptedChooser** chooser,
                                                  const std::function<void(ScriptedChooser&)>& script = {}) {
    std::unique_ptr<ScriptedChooser> answers;
    if (chooser != nullptr) {
        answers = std::make_unique<ScriptedChooser>();
        if (script) script(*answers);
        *chooser = answers.get();
    }
    auto window = std::make_unique<SectorWindow>(NumberSeparators::English(), std::move(answers));
    window->show();
    WriteFile(path, bytes);
    QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
    window->OpenFile(path, seed);
    if (!WaitShown(*window, shown)) qFatal("the table was never shown");
    return window;
}

// Four worlds and two bad rows, with quoted cells, blanks and a non-ASCII name.
inline const QByteArray kSubsector =
    "Hex,Name,Profile,Codes,Starport,Remarks\r\n"
    "0101,Regina,766A500,\"Ag,Ri\",A,capital\r\n"
    "0102,Efate,76XA500,,B,bad digit\r\n"
    "0910,Boughene,8A7C934,In,\"A,B\",notes\r\n"
    "0104,Ålborg,5435322,Po,C,\"quoted, \"\"cell\"\"\"\r\n"
    "0105,Mora,5435862,Po,C,\r\n"
    "010,Jewell,A000000,,D,last\r\n";

// F2 on a cell of the table, and `text` typed over what it holds, as a user
// edits; the editor, still open, for what the test does next (Enter commits).
inline QLineEdit* StartTyping(WorldTableView& table, const QModelIndex& cell, const QString& text) {
    table.setCurrentIndex(cell);
    QTest::keyClick(&table, Qt::Key_F2);
    auto* editor = table.findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    if (editor == nullptr) return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

// The same, committed with Enter.
inline bool TypeIntoCell(WorldTableView& table, const QModelIndex& cell, const QString& text) {
    QLineEdit* editor = StartTyping(table, cell, text);
    if (editor == nullptr) return false;
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

// The seed the sector window's tests roll with.
inline constexpr std::uint64_t kTestSeed = 1105;

// What the sector window's tests start from: a folder of their own, and a
// window over a table written there, active with the focus in its table.
class WindowTest : public QObject {
protected:
    QTemporaryDir folder_;
    ScriptedChooser* chooser_ = nullptr;

    // For the test's initTestCase: settings of the test's own, and the folder.
    void Prepare() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(folder_.isValid());
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    // The table (the subsector by default) rolled with the test seed; its
    // file questions answered by chooser_ (scripted first by `script`), or
    // by the real dialogs.
    std::unique_ptr<SectorWindow> OpenWindow(const QByteArray& bytes = kSubsector,
                                             const QString& name = QStringLiteral("subsector.csv"),
                                             bool realDialogs = false,
                                             const std::function<void(ScriptedChooser&)>& script = {}) {
        auto window = OpenedWindow(Path(name), bytes, kTestSeed, realDialogs ? nullptr : &chooser_, script);
        QApplication::setActiveWindow(window.get());
        window->Table().setFocus();
        return window;
    }
};

}  // namespace kolvane::testing
