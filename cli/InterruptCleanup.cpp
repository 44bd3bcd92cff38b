#include "cli/InterruptCleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace kolvane {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: a fixed buffer and a lock-free flag, nothing
// that allocates.
char temporaryPath[PATH_MAX];
std::atomic<bool> armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RemoveAndExit(int signal) {
    if (armed.load()) ::unlink(temporaryPath);
    ::_exit(128 + signal);
}

sigset_t HandledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kSignals) sigaddset(&signals, signal);
    return signals;
}

}  // namespace

InterruptCleanup::SignalsHeld::SignalsHeld() {
    const sigset_t signals = HandledSignals();
    ::sigprocmask(SIG_BLOCK, &signals, &previous_);
}

InterruptCleanup::SignalsHeld::~SignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

InterruptCleanup::InterruptCleanup(const std::string& path) {
    if (path.size() >= sizeof temporaryPath) throw std::length_error("temporary file name too long");
    std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
    armed.store(true);
    struct sigaction action {};
    action.sa_handler = RemoveAndExit;
    sigemptyset(&action.sa_mask);
    // One signal handled at a time: a second while the first removes the file waits.
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kSignals) {
        // A signal the program was started to ignore (nohup) stays ignored.
        struct sigaction previous {};
        ::sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }
}

InterruptCleanup::~InterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if (current.sa_handler == RemoveAndExit) ::sigaction(signal, &action, nullptr);
    }
    armed.store(false);
}

}  // namespace kolvane
