#include "delivery/SaveEconomy.h"

#include "report/FormatReport.h"

#include <QFile>
#include <QLocale>

#include <array>
#include <cwchar>
#include <locale>
#include <stdexcept>
#include <string_view>

namespace kolvane {
namespace {

// The locale of the environment, as the C library would take it; the C
// locale when that one is not installed.
std::locale EnvironmentLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

// The text in the locale's character set, one character at a time, so that
// a character the set cannot hold becomes '?' and the rest is kept.
QByteArray ToCodePage(const QString& text, const std::locale& locale) {
    using Conversion = std::codecvt<wchar_t, char, std::mbstate_t>;
    const auto& conversion = std::use_facet<Conversion>(locale);
    QByteArray bytes;
    bytes.reserve(text.size());
    std::array<char, 16> encoded{};  // more than any character set's longest character
    for (const char32_t character : text.toUcs4()) {
        const auto wide = static_cast<wchar_t>(character);
        std::mbstate_t state{};
        const wchar_t* wideNext = nullptr;
        char* encodedEnd = nullptr;
        const auto result = conversion.out(state, &wide, &wide + 1, wideNext, encoded.data(),
                                           encoded.data() + encoded.size(), encodedEnd);
        if (result == Conversion::ok) {
            bytes.append(encoded.data(), encodedEnd - encoded.data());
        } else {
            bytes.append('?');
        }
    }
    return bytes;
}

// What became of the earlier file when it had to be written in place and
// the write failed part-way: the user must not believe it was kept.
QString EarlierFileCut(const OutputError::CutInPlace& cut, const QString& what) {
    const QString held = cut.bytes == 0 ? QStringLiteral("it is now empty")
                                        : QStringLiteral("it now holds only the first %1 bytes of %2")
                                              .arg(QLocale().toString(static_cast<qulonglong>(cut.bytes)), what);
    return QStringLiteral(
               "The earlier file was not kept: its folder takes no new files, so it was overwritten in place, "
               "and %1.")
        .arg(held);
}

}  // namespace

QByteArray EconomyFileBytes(const QString& reportText, const std::locale& locale) {
    QByteArray bytes = ToCodePage(reportText, locale);
    bytes.append(kReportLineBreak.data(), static_cast<qsizetype>(kReportLineBreak.size()));
    return bytes;
}

QByteArray EconomyFileBytes(const QString& reportText) {
    return EconomyFileBytes(reportText, EnvironmentLocale());
}

SaveResult SaveFile(const QString& path, const QByteArray& bytes, const QString& what) {
    QString cut;  // writing bytes throws nothing but OutputError
    return SaveStreamed(
        path, what,
        [&](ByteSink& file) {
            file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        },
        cut);
}

SaveResult SaveStreamed(const QString& path, const QString& what, const std::function<void(ByteSink&)>& write,
                        QString& earlierFileCut, TemporaryFileGuard* guard) {
    // The new content goes to a temporary file beside the target and only
    // replaces it once written, synced and closed, so a full disk or a
    // failing write can never leave a cut-off file where the user's earlier
    // one was. A device or named pipe is written in place, never replaced; a
    // pipe that nobody reads is refused rather than waited on.
    AtomicWriteOptions options;
    options.inPlaceInClosedFolder = true;
    options.waitForPipeReader = false;
    options.guard = guard;
    try {
        AtomicFileWriter file(QFile::encodeName(path).toStdString(), options);
        try {
            write(file);
        } catch (const OutputError&) {
            throw;
        } catch (...) {
            if (const auto cut = file.EarlierFileCut()) earlierFileCut = EarlierFileCut(*cut, what);
            throw;
        }
        file.Commit();
    } catch (const OutputError& error) {
        QString message = QStringLiteral("Could not save %1 to %2: %3.")
                              .arg(what, path, QString::fromLocal8Bit(error.Reason().c_str()));
        if (const auto& cut = error.EarlierFileCut()) message += QLatin1Char(' ') + EarlierFileCut(*cut, what);
        return {SaveResult::Status::Failed, path, message};
    }
    return {SaveResult::Status::Saved, path, {}};
}

SaveResult SaveEconomy(const QString& reportText, SaveFileDialog& dialog) {
    const std::optional<QString> chosen = dialog.AskSaveFileName(kEconomyFileFilter);
    if (!chosen || chosen->isEmpty()) {
        return {SaveResult::Status::Cancelled, {}, {}};
    }
    return SaveFile(*chosen, EconomyFileBytes(reportText), QStringLiteral("the economy"));
}

}  // namespace kolvane
