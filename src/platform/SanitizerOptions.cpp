// The address and leak checkers' settings, read as each program starts. The checkers read them only from the
// program itself, not from a library that it loads, so every program that links the rules compiles this file on
// its own. Only sanitized builds have it.
#ifdef __SANITIZE_ADDRESS__

/// The checker's record of each thread's dynamically loaded thread-local storage is not always sound: now and
/// then the game's thread held one that began at an unmapped address, 96 GB long, for the compiler library that
/// the software GPU loads, and the leak check at the program's end faulted as it read it ("Tracer caught signal
/// 11"). Without those records the leak check reads no such storage as holding pointers: it can only report more.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

/// The suppressed leaks (see LeakChecking.cpp) are known: their list is not printed at each program's end.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

#endif
