// SPDX-License-Identifier: GPL-3.0-or-later
// A library planted where no program may take one from. Once loaded, under
// whatever name, it appends its own path to the file that
// SONAVIK_TEST_LOAD_MARKER names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void announceLoad(void)
{
    const char* marker = getenv("SONAVIK_TEST_LOAD_MARKER");
    Dl_info self;
    if (!marker || !dladdr((void*)&announceLoad, &self))
        return;
    FILE* file = fopen(marker, "a");
    if (!file)
        return;
    fprintf(file, "%s\n", self.dli_fname);
    fclose(file);
}
