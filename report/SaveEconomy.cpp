#include "report/SaveEconomy.h"

#include "report/FormatReport.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <locale>
#include <stdexcept>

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

SaveResult Failure(const QString& path, const QString& reason) {
    return {SaveResult::Status::Failed, path, QStringLiteral("Could not save the economy to %1: %2").arg(path, reason)};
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

SaveResult SaveEconomy(const QString& reportText, SaveFileDialog& dialog) {
    const std::optional<QString> chosen = dialog.AskSaveFileName(kEconomyFileFilter);
    if (!chosen || chosen->isEmpty()) {
        return {SaveResult::Status::Cancelled, {}, {}};
    }
    const QString& path = *chosen;

    // The new content goes to a temporary file beside the target and only
    // replaces it once fully written, so a full disk or a failing write can
    // never leave a cut-off report where the user's earlier file was. In a
    // folder the user may not write, where no temporary file can be made, a
    // file the user may write is written in place instead.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(path, file.errorString());
    }
    const QByteArray bytes = EconomyFileBytes(reportText);
    errno = 0;
    const qint64 written = file.write(bytes);
    const int writeErrno = errno;
    if (written != bytes.size()) {
        // A write cut short (file size limit, disk filling up) is no error
        // to Qt, only a short count; the system's errno says why.
        QString reason = file.errorString();
        if (file.error() == QFileDevice::NoError) {
            reason = writeErrno != 0 ? QString::fromLocal8Bit(std::strerror(writeErrno))
                                     : QStringLiteral("only %1 of %2 bytes could be written")
                                           .arg(std::max<qint64>(written, 0))
                                           .arg(bytes.size());
        }
        file.cancelWriting();
        return Failure(path, reason);
    }
    if (!file.commit()) {
        return Failure(path, file.errorString());
    }
    return {SaveResult::Status::Saved, path, {}};
}

}  // namespace kolvane
