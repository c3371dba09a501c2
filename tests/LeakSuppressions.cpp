// Linked into every test program.
// Leak checking of the sanitizer build: fontconfig, which Qt reads the system's font
// configuration with, loses a few bytes while parsing it, once per process. That is
// none of ours; everything else is still checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    // A Qt library that a plug-in pulls in allocates in its static initialisation and is
    // unloaded with the plug-in, so the block looks lost; it is allocated under _dl_init.
    return "leak:libfontconfig.so\n"
           "leak:_dl_init\n";
}
#endif
