#include "sheet/ProblemText.h"

namespace kolvane {
namespace {

// The program names no columns and no runs on a command line: what it
// offers is what the user can do in the table or the window.
QString HintText(const InputProblem& problem) {
    switch (problem.hint) {
        case ProblemHint::ChooseColumn:
            return QStringLiteral("; rename one of them in the table");
        case ProblemHint::FewerRuns:
            return QStringLiteral("; choose fewer runs per world");
        case ProblemHint::ChooseWorksheet:
            return QStringLiteral("; choose one of them");
        case ProblemHint::ChooseEncoding:
        case ProblemHint::NameProfileColumn:
        case ProblemHint::ColumnNotFound:
        case ProblemHint::None:
        case ProblemHint::CarryCellsAsIs:
            return {};
    }
    return {};
}

}  // namespace

QString ProblemText(const InputProblem& problem) {
    return QString::fromStdString(ProblemWords(problem)) + HintText(problem);
}

}  // namespace kolvane
