/* The connection-list exports of libSchemer.so as a C host uses them:
 * dlopen, dlsym, the two-call protocol and the file they write. */
#include <dlfcn.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Loads the shared library at run time, looks up its two exported functions by name and drives
   them against connection files in a fresh temporary directory. The three test groups call the
   library through the same pair of function pointers, which main fills in first. The first two
   groups share one file, so the second also shows an update replacing the list the first one left.
   A failed check is printed and counted, the run goes on, and the exit status is 1 if the count is
   not zero. */
typedef bool (*get_conn_list_fn)(const char*, char*, int32_t*);
typedef bool (*update_conn_list_fn)(const char*, const char*);

static int failures = 0;
static get_conn_list_fn get_conn_list;
static update_conn_list_fn update_conn_list;

/* It does not leave the calling function, so code after a failed check still runs; that is why
   later checks repeat the test for NULL, as in "got && strcmp(...)". The do/while wrapper makes it
   a single statement that is usable after an if. */
#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                      \
        }                                                                    \
    } while (0)

/* The result points into one static buffer that the next call overwrites, so finish with one text
   before reading another file. At most 65535 bytes are kept, which leaves room for the closing
   zero. */
static char* read_file(const char* name) {
    FILE* f = fopen(name, "rb");
    if (!f) return NULL;
    static char text[65536];
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = 0;
    return text;
}

static void write_file(const char* name, const char* text) {
    FILE* f = fopen(name, "wb");
    fputs(text, f);
    fclose(f);
}

/* Matches do not overlap, because the search resumes after the whole match. A NULL text counts as
   0. The searched word must not be empty: the step would be zero and the loop would not end. */
static int count(const char* text, const char* what) {
    int n = 0;
    for (const char* p = text; p && (p = strstr(p, what)) != NULL; p += strlen(what)) ++n;
    return n;
}

/* The whole list through both calls; NULL when the first call failed. */
static const char* list(const char* file) {
    static char buffer[65536];
    int32_t size = 0;
    if (!get_conn_list(file, NULL, &size)) return NULL;
    /* The reported size leaves out the closing zero, so it must stay below the buffer size, not
       just equal it. */
    CHECK(size >= 0 && size < (int32_t)sizeof buffer);
    /* With no zero byte left in the buffer, the strlen check passes only if the library itself put
       the terminator exactly at the reported size. */
    memset(buffer, 'x', sizeof buffer);
    CHECK(get_conn_list(file, buffer, &size));
    CHECK(strlen(buffer) == (size_t)size);
    return buffer;
}

static void round_trips(const char* file) {
    /* Each line comes back as it went in (server and port travel inside the
     * database name). */
    static const char* const lines[] = {
        "DB1:SMP=SYSDBA/tajne:DBADMIN@srv/3050:C:\\data\\db1.fdb",
        "DB2=U:R@S:D",
        "DB3=SYSDBA/x@/var/db/db3.fdb",
        "DB4:TEST=A/b@host:/srv/db4.fdb",
    };
    char text[4096] = "";
    for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
        strcat(text, lines[i]);
        strcat(text, "\r\n");
    }
    CHECK(update_conn_list(file, text));
    const char* got = list(file);
    CHECK(got && strcmp(got, text) == 0);
    if (got && strcmp(got, text) != 0) fprintf(stderr, "got:\n%s\nwanted:\n%s\n", got, text);

    struct stat st;
    CHECK(stat(file, &st) == 0 && (st.st_mode & 0777) == 0600);
    const char* stored = read_file(file);
    CHECK(stored && strstr(stored, "tajne") == NULL); /* scrambled */
    CHECK(stored && strstr(stored, "windows-1250") != NULL);
}

static void two_calls(const char* file) {
    CHECK(update_conn_list(file, "AB=U/P@/x.fdb\r\n"));
    const char* wanted = "AB=U/P@/x.fdb\r\n";
    int32_t size = 0;
    CHECK(get_conn_list(file, NULL, &size));
    /* The text is 13 characters plus CR and LF, so the size is 15. The short call below passes 14:
       it must deliver 14 characters, up to the CR, and a zero at index 14. The buffer therefore
       needs one byte more than the size passed. */
    CHECK(size == (int32_t)strlen(wanted));
    char buffer[64];
    memset(buffer, 'x', sizeof buffer);
    /* A separate variable keeps the full size intact for the last call. */
    int32_t shorter = size - 1;
    CHECK(!get_conn_list(file, buffer, &shorter)); /* one byte short: cut */
    CHECK(strncmp(buffer, wanted, (size_t)size - 1) == 0 && buffer[size - 1] == 0);
    CHECK(get_conn_list(file, buffer, &size));
    CHECK(strcmp(buffer, wanted) == 0);
}

static void edge_cases(const char* dir) {
    char file[512];
    snprintf(file, sizeof file, "%s/edges.xml", dir);
    /* A lower-case alias is another entry; neither is removed. */
    CHECK(update_conn_list(file, "DB1=U/P@/a.fdb\r\n"));
    CHECK(update_conn_list(file, "DB1=U/P@/a.fdb\r\ndb1=U/P@/b.fdb\r\n"));
    CHECK(count(read_file(file), "<DATABASE") == 2);
    /* An empty list removes every database. */
    CHECK(update_conn_list(file, ""));
    CHECK(count(read_file(file), "<DATABASE") == 0);
    /* Another server's CONNECTION only: false, file untouched. */
    const char* other =
        "<?xml version=\"1.0\"?>\n<CONNECTIONS><CONNECTION server=\"far\"><DATABASE alias=\"X\" name=\"/x\"/>"
        "</CONNECTION></CONNECTIONS>\n";
    write_file(file, other);
    CHECK(!update_conn_list(file, "DB1=U/P@/a.fdb"));
    CHECK(strcmp(read_file(file), other) == 0);
    /* An entry without a database name is not listed. */
    write_file(file,
               "<?xml version=\"1.0\"?>\n<CONNECTIONS><CONNECTION server=\"localhost\">"
               "<DATABASE alias=\"e\" name=\"\"/><DATABASE alias=\"f\" name=\"/f.fdb\"/></CONNECTION></CONNECTIONS>\n");
    const char* got = list(file);
    /* The stored alias "f" is listed as "F", and without a user in the file the line has no user
       part before the path. */
    CHECK(got && strcmp(got, "F=/f.fdb\r\n") == 0);
    /* A file that cannot be read: false, size 0; writing starts afresh. */
    snprintf(file, sizeof file, "%s/missing.xml", dir);
    int32_t size = 5;
    size = 0;
    CHECK(!get_conn_list(file, NULL, &size) && size == 0);
    /* The last line may lack its line end; the list returns it with CR LF added. */
    CHECK(update_conn_list(file, "N=U/P@/n.fdb"));
    got = list(file);
    CHECK(got && strcmp(got, "N=U/P@/n.fdb\r\n") == 0);
    /* The entry named no port, so this one comes from the newly created file's defaults. */
    CHECK(strstr(read_file(file), "port=\"4050\"") != NULL);
}

int main(void) {
    void* library = dlopen(SCHEMER_LIBRARY, RTLD_NOW);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    get_conn_list = (get_conn_list_fn)dlsym(library, "getConnList");
    update_conn_list = (update_conn_list_fn)dlsym(library, "updateConnList");
    if (!get_conn_list || !update_conn_list) return 1;
    /* It has to be a writable array, since mkdtemp replaces the X characters in place. */
    char dir[] = "/tmp/schemer-exports-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    char file[512];
    snprintf(file, sizeof file, "%s/conn_srv.xml", dir);
    round_trips(file);
    two_calls(file);
    edge_cases(dir);
    char command[600];
    snprintf(command, sizeof command, "rm -rf '%s'", dir);
    if (system(command) != 0) fprintf(stderr, "cannot remove %s\n", dir);
    dlclose(library);
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
