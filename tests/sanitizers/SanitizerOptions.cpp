// Settings the sanitizers read at start-up, built into the sanitizer build's
// programs only. Options given in the environment still win.

extern "C" {
// Any finding ends the run with an error, so a test cannot pass over it.
const char *__asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=1";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char *__lsan_default_options()
{
    return "print_suppressions=0";
}
}

// Libraries are never unloaded in this build: a library unloaded before the
// leak check (Mesa's driver, which Qt's Wayland plug-in unloads at exit)
// leaves its leaks at addresses of no known module, which no suppression
// can name. Kept loaded, they are found by the library's name.
extern "C" int dlclose(void *)
{
    return 0;
}
