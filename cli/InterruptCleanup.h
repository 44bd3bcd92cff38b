#pragma once

#include "report/AtomicFileWriter.h"

#include <signal.h>

#include <memory>
#include <optional>
#include <string>

namespace kolvane {

// While one exists, an interrupt (SIGINT), a request to end (SIGTERM) or a
// lost terminal (SIGHUP) removes the given temporary file and ends the
// program with status 128 + the signal's number, so no half-written file is
// left behind and the file it was to replace stays as it was. Outside its
// life the signals do what they always do.
class InterruptCleanup {
public:
    // Holds the three signals back while it lives, so a file can be made and
    // its cleanup armed with no moment in between in which a signal would
    // leave the file behind.
    class SignalsHeld {
    public:
        SignalsHeld();
        ~SignalsHeld();
        SignalsHeld(const SignalsHeld&) = delete;
        SignalsHeld& operator=(const SignalsHeld&) = delete;

    private:
        sigset_t previous_{};
    };

    explicit InterruptCleanup(const std::string& temporaryPath);
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;
};

// An output file's temporary file, removed when the program is interrupted
// while it exists; the signals are held back while it is being made.
class InterruptGuard final : public TemporaryFileGuard {
public:
    void BeforeMaking() override { held_.emplace(); }
    void Watch(const std::string& path) override {
        if (!path.empty()) cleanup_ = std::make_unique<InterruptCleanup>(path);
        held_.reset();
    }
    void Release() override { cleanup_.reset(); }

private:
    std::optional<InterruptCleanup::SignalsHeld> held_;
    std::unique_ptr<InterruptCleanup> cleanup_;
};

}  // namespace kolvane
