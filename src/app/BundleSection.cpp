// The executable's own resource bundle section: a plain data section that is
// not loaded into memory and that `strip` keeps. The linker gives it this one
// byte, which holds no bundle; zentravo-brand appends the bundle to the file
// and points the section's header at it.
asm(".pushsection .zentravo_bundle,\"\",@progbits\n"
    ".byte 0\n"
    ".popsection\n");
