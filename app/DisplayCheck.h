#pragma once

#include <memory>

class QApplication;

namespace kolvane {

// Creates the application object, which opens the display. Without a usable
// display the toolkit would abort with a message about reinstalling; instead
// one line on stderr says what is missing and the program exits with
// status 1. The toolkit's own messages while it starts are held back and
// shown once it has started.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);

}  // namespace kolvane
