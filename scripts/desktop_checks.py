"""What the tests of real windows share: waiting for something to appear,
walking an accessible tree, counting checks, and stopping the processes a
test started (the program, the window manager, the X server)."""
import os
import subprocess
import time

TIME_LIMIT = 30.0  # seconds a window or an accessible may take to appear


def wait_for(what, find, limit=TIME_LIMIT):
    """Calls find until it gives something true and returns that; raises
    RuntimeError naming what was awaited when the time runs out."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    raise RuntimeError(f"gave up waiting for {what}")


def accessibility_environment(display):
    """The environment in which a Qt program on this display speaks over the
    accessibility bus; the display is this process's too, since the
    accessibility library may look for the bus on it."""
    os.environ["DISPLAY"] = display
    return dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                QT_ACCESSIBILITY="1")


def start_window_manager(environment):
    """Starts openbox on the environment's display and returns it once it
    manages windows (it announces itself on the root window): a window shown
    before would be placed again later, and what was read of its place go stale."""
    manager = subprocess.Popen(["openbox"], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def running():
        answer = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=environment,
                                capture_output=True, text=True, check=False)
        return "window id" in answer.stdout
    wait_for("the window manager", running)
    return manager


def accessible_application(name):
    """The application of this name on the accessibility bus; None while it
    is not there yet."""
    import pyatspi  # only once the display is set
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            return application
    return None


def descendants(accessible):
    """Every accessible below this one, depth first; children that vanish
    while the tree is walked are passed over."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


class Checks:
    """Checks counted as they pass, failures kept in words, so that one run
    reports every failure rather than the first."""

    def __init__(self):
        self.passed = 0
        self.failures = []

    def expect(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failures.append(what)

    def summary(self):
        """Prints every failure and the counts; the exit status to return."""
        for failure in self.failures:
            print(failure)
        print(f"{self.passed} passed, {len(self.failures)} failed")
        return 1 if self.failures else 0


def stop(*processes):
    """Ends the processes a test started, in order; None stands for one that
    never started."""
    for process in processes:
        if process is not None:
            process.terminate()
            process.wait()
