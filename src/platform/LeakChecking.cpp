// Keeps the leak checker's eyes on our own code. Only sanitized builds have any of this.
#ifdef __SANITIZE_ADDRESS__

/// Fontconfig links its patterns by offsets, which the checker cannot follow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:_dri.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

/// An unloaded GPU driver leaves its tables behind, with no name on them to suppress. So it stays loaded.
extern "C" int dlclose(void*) noexcept {
    return 0;
}

#endif
