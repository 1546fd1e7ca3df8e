/* Counts the frames a window shows on the screen: it reads a rectangle of
 * the window's pixels every 2 ms (MIT-SHM) and keeps the moment each time
 * they change. Optionally it drives the scrolling itself through XTEST, at
 * 60 steps a second, on a connection of its own:
 *   xframes WINDOW X Y W H SECONDS [wheel PX,PY | drag PX,PY0,PY1 | drawn]
 * (X Y W H client pixels of the rectangle; PX,PY the pointer's client
 * place for the wheel; for drag the scroll bar's thumb is pressed at
 * PX,PY0 and dragged to PY1 and back, over and over; with drawn it stops
 * at the first frame whose rectangle is less than half blank: a page's
 * first rows on the screen).
 * It prints one line per frame shown,
 *   F MILLISECONDS SHARPNESS BLANK
 * MILLISECONDS since the first sample, SHARPNESS the mean difference of
 * horizontally neighbouring pixels (text drawn from low-resolution tiles
 * reads lower), BLANK the share of the rectangle's 8-pixel bands that are
 * one colour (tiles not yet drawn), and a last line
 *   S SAMPLES SECONDS T0
 * T0 the first sample's moment on CLOCK_MONOTONIC in seconds.
 * The first sample is frame 0: the picture before anything moved. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleep_until(double ms)
{
    struct timespec t;
    t.tv_sec = (time_t)(ms / 1e3);
    t.tv_nsec = (long)((ms - (double)t.tv_sec * 1e3) * 1e6);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
}

static uint64_t hash_of(const uint32_t *p, size_t n)
{
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i] & 0xffffffu;
        h *= 1099511628211ULL;
    }
    return h;
}

static int grey(uint32_t p)
{
    return (int)(((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10;
}

static void measure(const uint32_t *p, int w, int h, int stride, double *sharp, double *blank)
{
    double sum = 0;
    int bands = 0, flat = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t *row = p + (size_t)y * (size_t)stride;
        for (int x = 1; x < w; ++x) {
            int d = grey(row[x]) - grey(row[x - 1]);
            sum += d < 0 ? -d : d;
        }
    }
    for (int y = 0; y + 8 <= h; y += 8) {
        ++bands;
        const uint32_t first = p[(size_t)y * (size_t)stride] & 0xffffffu;
        int same = 1;
        for (int yy = y; yy < y + 8 && same; ++yy)
            for (int x = 0; x < w; ++x)
                if ((p[(size_t)yy * (size_t)stride + (size_t)x] & 0xffffffu) != first) {
                    same = 0;
                    break;
                }
        flat += same;
    }
    *sharp = sum / ((double)h * (w - 1));
    *blank = bands ? (double)flat / bands : 0;
}

int main(int argc, char **argv)
{
    if (argc < 7) {
        fprintf(stderr, "usage: xframes WINDOW X Y W H SECONDS [wheel PX,PY | drag PX,PY0,PY1]\n");
        return 2;
    }
    Window win = (Window)strtoul(argv[1], NULL, 0);
    int rx = atoi(argv[2]), ry = atoi(argv[3]), rw = atoi(argv[4]), rh = atoi(argv[5]);
    double seconds = atof(argv[6]);
    int mode = 0, px = 0, py0 = 0, py1 = 0;
    if (argc >= 9 && strcmp(argv[7], "wheel") == 0 && sscanf(argv[8], "%d,%d", &px, &py0) == 2)
        mode = 1;
    else if (argc >= 9 && strcmp(argv[7], "drag") == 0
             && sscanf(argv[8], "%d,%d,%d", &px, &py0, &py1) == 3)
        mode = 2;
    else if (argc >= 8 && strcmp(argv[7], "drawn") == 0)
        mode = 3;
    else if (argc > 7) {
        fprintf(stderr, "xframes: unknown way of scrolling\n");
        return 2;
    }

    Display *dpy = XOpenDisplay(NULL);
    Display *input = XOpenDisplay(NULL);
    if (!dpy || !input || !XShmQueryExtension(dpy)) {
        fprintf(stderr, "xframes: no display or no MIT-SHM\n");
        return 1;
    }
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy, win, &attr)) {
        fprintf(stderr, "xframes: no such window\n");
        return 1;
    }
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &sx, &sy, &child);

    XShmSegmentInfo shm;
    XImage *img = XShmCreateImage(dpy, attr.visual, (unsigned)attr.depth, ZPixmap, NULL, &shm,
                                  (unsigned)rw, (unsigned)rh);
    shm.shmid =
        shmget(IPC_PRIVATE, (size_t)img->bytes_per_line * (size_t)img->height, IPC_CREAT | 0600);
    shm.shmaddr = img->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(dpy, &shm);
    XSync(dpy, False);
    shmctl(shm.shmid, IPC_RMID, NULL);
    const int stride = img->bytes_per_line / 4;

    // Frames are kept as they come and measured at the end, so that the
    // sampling stays at its pace.
    size_t cap = 4096, frames = 0;
    double *times = malloc(cap * sizeof *times);
    uint32_t **pics = malloc(cap * sizeof *pics);
    const size_t picsize = (size_t)img->bytes_per_line * (size_t)rh;

    uint64_t last = 0;
    long samples = 0;
    const double t0 = now_ms();
    double next_input = t0, t = t0;
    int step = 0, dragdir = 1, dragy = py0;
    if (mode == 2) {
        XTestFakeMotionEvent(input, -1, sx + px, sy + py0, CurrentTime);
        XTestFakeButtonEvent(input, 1, True, CurrentTime);
        XFlush(input);
    }
    while ((t = now_ms()) - t0 < seconds * 1e3) {
        if ((mode == 1 || mode == 2) && t >= next_input) {
            if (mode == 1) {
                XTestFakeMotionEvent(input, -1, sx + px, sy + py0, CurrentTime);
                XTestFakeButtonEvent(input, 5, True, CurrentTime);
                XTestFakeButtonEvent(input, 5, False, CurrentTime);
            } else {
                dragy += dragdir * 4;
                if (dragy >= py1 || dragy <= py0)
                    dragdir = -dragdir;
                XTestFakeMotionEvent(input, -1, sx + px, sy + dragy, CurrentTime);
            }
            XFlush(input);
            ++step;
            next_input = t0 + step * (1000.0 / 60.0);
        }
        if (!XShmGetImage(dpy, win, img, rx, ry, AllPlanes))
            break;
        ++samples;
        uint64_t h =
            hash_of((const uint32_t *)(const void *)img->data, (size_t)stride * (size_t)rh);
        if (samples == 1 || h != last) {
            if (frames == cap) {
                cap *= 2;
                times = realloc(times, cap * sizeof *times);
                pics = realloc(pics, cap * sizeof *pics);
            }
            times[frames] = now_ms() - t0;
            pics[frames] = malloc(picsize);
            memcpy(pics[frames], img->data, picsize);
            ++frames;
            last = h;
            if (mode == 3) {
                double sharp, blank;
                measure(pics[frames - 1], rw, rh, stride, &sharp, &blank);
                if (blank < 0.5)
                    break;
            }
        }
        sleep_until(t + 2.0);
    }
    const double took = now_ms() - t0;
    if (mode == 2) {
        XTestFakeButtonEvent(input, 1, False, CurrentTime);
        XFlush(input);
    }
    for (size_t i = 0; i < frames; ++i) {
        double sharp, blank;
        measure(pics[i], rw, rh, stride, &sharp, &blank);
        printf("F %.2f %.3f %.3f\n", times[i], sharp, blank);
        free(pics[i]);
    }
    printf("S %ld %.3f %.6f\n", samples, took / 1e3, t0 / 1e3);
    XShmDetach(dpy, &shm);
    XCloseDisplay(input);
    XCloseDisplay(dpy);
    return 0;
}
