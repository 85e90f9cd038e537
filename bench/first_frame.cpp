// Starts a program and reports, in milliseconds from the start, when its
// window is first mapped and when it first shows a painted frame: the first
// look at the window's pixels in which more than half of them are no longer
// the black of an empty screen (run under an X server whose root is black,
// e.g. Xvfb -br). The window is looked at about every half millisecond.
//
//   brisko-first-frame PROGRAM [ARGS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The viewable top-level window whose _NET_WM_PID is `pid`, or 0.
Window FindWindow(Display* d, Window w, pid_t pid, Atom pidAtom) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
            data) {
            const bool match = n == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
            XFree(data);
            if (match) return w;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(d, children[i], pid, pidAtom);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: brisko-first-frame PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "brisko-first-frame: no X display\n");
        return 2;
    }
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    Window w = 0;
    double mapped = -1, painted = -1;
    while (Ms(t0) < 20000 && painted < 0) {
        if (!w) {
            w = FindWindow(d, DefaultRootWindow(d), pid, pidAtom);
            if (w) mapped = Ms(t0);
        }
        if (w) {
            XWindowAttributes a;
            XGetWindowAttributes(d, w, &a);
            if (XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                        AllPlanes, ZPixmap)) {
                long lit = 0;
                for (int y = 0; y < a.height; y += 4)
                    for (int x = 0; x < a.width; x += 4) lit += (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
                const long looked = ((a.height + 3) / 4) * static_cast<long>((a.width + 3) / 4);
                XDestroyImage(img);
                if (2 * lit > looked) painted = Ms(t0);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    if (painted < 0) {
        std::printf("no painted frame within 20 s\n");
        return 1;
    }
    std::printf("mapped %.1f ms, first painted frame %.1f ms\n", mapped, painted);
    return 0;
}
