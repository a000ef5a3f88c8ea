/* A stand-in for the legal-information add-in: it answers that its viewer
   runs and writes each request (the text as UTF-16 code units in hex, then
   the kind) as one line to the file that LEXORRA_TEST_OUT names. */
#include <stdio.h>
#include <stdlib.h>

int isLinkRunning(void) { return 1; }

int parseDelphi(const unsigned short* text, const char* kind) {
    const char* out = getenv("LEXORRA_TEST_OUT");
    FILE* f = out ? fopen(out, "a") : NULL;
    if (!f) return 0;
    for (; *text; ++text) fprintf(f, "%04x", *text);
    fprintf(f, " %s\n", kind);
    fclose(f);
    return 1;
}
