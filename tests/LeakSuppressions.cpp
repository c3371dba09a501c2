// Linked into every test program.
// Leak checking of the sanitizer build: fontconfig, which Qt reads the system's font
// configuration with, loses a few bytes while parsing it, once per process. That is
// none of ours; everything else is still checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
