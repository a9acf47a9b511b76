/* Preloaded into the game or the floor by tools/floor_pair.py: notes when the first frame is
 * presented and how long each frame keeps the main thread busy (present to present, less the
 * time it sleeps), so both programs are measured by the same clock without changing either.
 * Writes to the file named by PRESENT_STAMP at exit; frames before PRESENT_SKIP (default 60)
 * are left out of the busy figure (the start and its first rasterising). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_FRAMES 100000 /* ~28 minutes at 60 fps; later frames are not kept */

static long long first_present = -1, last_present = -1, slept = 0;
static int frame_count = 0;
static double busy_ms[MAX_FRAMES];
static pthread_t main_thread;
#define EARLY 16 /* the first presents, each noted */
static long long early[EARLY];
static int early_count = 0;

static long long now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = NULL;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent"); /* POSIX: a symbol is a function */
    const long long t = now_ns();
    if (early_count < EARLY) early[early_count++] = t;
    if (first_present < 0) {
        first_present = t;
        main_thread = pthread_self();
    } else if (frame_count < MAX_FRAMES) {
        busy_ms[frame_count++] = (double)(t - last_present - slept) / 1e6;
    }
    last_present = t;
    slept = 0;
    real(renderer);
}

static int on_main(void) { return first_present >= 0 && pthread_equal(pthread_self(), main_thread); }

int nanosleep(const struct timespec* req, struct timespec* rem) {
    static int (*real)(const struct timespec*, struct timespec*) = NULL;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "nanosleep");
    const long long t = now_ns();
    const int rc = real(req, rem);
    if (on_main()) slept += now_ns() - t;
    return rc;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* req, struct timespec* rem) {
    static int (*real)(clockid_t, int, const struct timespec*, struct timespec*) = NULL;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "clock_nanosleep");
    const long long t = now_ns();
    const int rc = real(clock, flags, req, rem);
    if (on_main()) slept += now_ns() - t;
    return rc;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("PRESENT_STAMP");
    if (!path || first_present < 0) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    const char* skipText = getenv("PRESENT_SKIP");
    int skip = skipText ? atoi(skipText) : 60;
    if (skip < 0) skip = 0;
    fprintf(f, "first_present_ns %lld\nframes %d\n", first_present, frame_count + 1);
    fprintf(f, "presents_ns");
    for (int i = 0; i < early_count; ++i) fprintf(f, "%c%lld", i ? ',' : ' ', early[i]);
    fprintf(f, "\n");
    if (frame_count > skip) {
        qsort(busy_ms + skip, (size_t)(frame_count - skip), sizeof(double), by_value);
        fprintf(f, "busy_median_ms %.3f\n", busy_ms[skip + (frame_count - skip) / 2]);
    }
    fclose(f);
}
