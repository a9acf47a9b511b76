// The graphics driver these tests load keeps a few kilobytes it never frees (a ten-line SDL
// program does the same), which the leak checker of sanitizer builds would report at exit. Leak
// detection is off for this test program alone; address and undefined-behaviour checks stay on.
// Without a sanitizer nothing calls this.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
