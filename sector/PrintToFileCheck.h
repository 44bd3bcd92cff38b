#pragma once

#include <QObject>

class QDialog;
class QPrintPreviewDialog;

namespace kolvane {

// Keeps the print dialog that a print preview opens from writing to a named
// pipe or a socket with "Print to File": the toolkit's dialog tries the file
// by opening it, which waits, with the window frozen, for a program to read
// a pipe. Such a name is refused with a message, and the dialog stays open
// for another; any other name goes on as the dialog would go on.
class PrintToFileCheck final : public QObject {
public:
    explicit PrintToFileCheck(QPrintPreviewDialog& preview);

    // Whether the dialog may go on with the file its "Print to File" names;
    // says why not when it may not.
    static bool MayPrintTo(QDialog& printDialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Guard(QDialog& printDialog);
};

}  // namespace kolvane
