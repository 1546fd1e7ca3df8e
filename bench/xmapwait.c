/* Starts a program and reports, on one line of standard output,
 *   PID WINDOW MILLISECONDS
 * when its first top-level window is mapped (the moment xdotool's
 * --onlyvisible would find it), measured from just before fork().
 * It then waits for the program and exits with its status. The program runs
 * in a session of its own, so that the caller can end its whole process
 * group, engine helpers included, by its id. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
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

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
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
        execvp(argv[1], argv + 1);
        perror("xmapwait: exec");
        _exit(127);
    }

    int status = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root && !ev.xmap.override_redirect) {
                printf("%d %lu %.3f\n", (int)pid, (unsigned long)ev.xmap.window, since(&t0));
                fflush(stdout);
                XCloseDisplay(dpy);
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
                return exit_status(status);
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "xmapwait: %s ended before it showed a window\n", argv[1]);
            return 3;
        }
        struct pollfd p = {xfd, POLLIN, 0};
        poll(&p, 1, 20);
    }
}
