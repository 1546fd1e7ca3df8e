/* Starts a program and reports, on one line of standard output,
 *   PID WINDOW MILLISECONDS T0 X Y
 * when its first top-level window is mapped (the moment xdotool's
 * --onlyvisible would find it), MILLISECONDS measured from just before
 * fork(), T0 that moment on CLOCK_MONOTONIC in seconds and X, Y the window's
 * place on the screen. With -c X,Y it
 * clicks client pixel (X, Y) of that window through XTEST the moment it is
 * mapped. It then reports every later change to the program's top-level
 * windows, one line each,
 *   MAP|UNMAP|DESTROY WINDOW MILLISECONDS
 * and exits with the program's status. The program runs in a session of its
 * own, so that the caller can end its whole process group, engine helpers
 * included, by its id. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double since(const struct timespec *t0)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)(t.tv_sec - t0->tv_sec) * 1e3 + (double)(t.tv_nsec - t0->tv_nsec) / 1e6;
}

static int exit_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

static void click(Display *dpy, int sx, int sy)
{
    XTestFakeMotionEvent(dpy, -1, sx, sy, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
}

int main(int argc, char **argv)
{
    int first = 1, click_x = -1, click_y = -1;
    if (argc > 2 && strcmp(argv[1], "-c") == 0) {
        if (sscanf(argv[2], "%d,%d", &click_x, &click_y) != 2) {
            fprintf(stderr, "xmapwait: -c wants X,Y\n");
            return 2;
        }
        first = 3;
    }
    if (argc <= first) {
        fprintf(stderr, "usage: %s [-c X,Y] PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xmapwait: cannot open display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    const int xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    struct timespec t0;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid < 0) {
        perror("xmapwait: fork");
        return 2;
    }
    if (pid == 0) {
        setsid();
        execvp(argv[first], argv + first);
        perror("xmapwait: exec");
        _exit(127);
    }

    int status = 0, mapped = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root && !ev.xmap.override_redirect) {
                if (!mapped) {
                    int x = 0, y = 0;
                    Window child;
                    XTranslateCoordinates(dpy, ev.xmap.window, root, 0, 0, &x, &y, &child);
                    if (click_x >= 0)
                        click(dpy, x + click_x, y + click_y);
                    printf("%d %lu %.3f %.6f %d %d\n", (int)pid, (unsigned long)ev.xmap.window,
                           since(&t0), (double)t0.tv_sec + (double)t0.tv_nsec / 1e9, x, y);
                    mapped = 1;
                } else {
                    printf("MAP %lu %.3f\n", (unsigned long)ev.xmap.window, since(&t0));
                }
                fflush(stdout);
            } else if (mapped && ev.type == UnmapNotify && ev.xunmap.event == root) {
                printf("UNMAP %lu %.3f\n", (unsigned long)ev.xunmap.window, since(&t0));
                fflush(stdout);
            } else if (mapped && ev.type == DestroyNotify && ev.xdestroywindow.event == root) {
                printf("DESTROY %lu %.3f\n", (unsigned long)ev.xdestroywindow.window, since(&t0));
                fflush(stdout);
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (!mapped) {
                fprintf(stderr, "xmapwait: %s ended before it showed a window\n", argv[first]);
                return 3;
            }
            XCloseDisplay(dpy);
            return exit_status(status);
        }
        struct pollfd p = {xfd, POLLIN, 0};
        poll(&p, 1, 20);
    }
}
