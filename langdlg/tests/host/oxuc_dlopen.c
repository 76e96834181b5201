/* A host program in C: opens the library with dlopen, binds its four
 * functions by name and calls them as a host does. Exits 0 when every check
 * holds; each failed check is named on stderr. */
#include "langdlg/oxuc.h"

#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

typedef int32_t (*LaunchDialogFn)(OXUC_HWND, const char*, const char*);
typedef int32_t (*GetStringTableFn)(const char*, const char*);
typedef int32_t (*GetGuidFn)(char*);
typedef int32_t (*GetAppVersionFn)(const char*, uint16_t*, uint16_t*, uint16_t*, uint16_t*);

static int failures = 0;

#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                              \
        }                                                                            \
    } while (0)

/* The library's random bytes come through here (the program exports it): a
 * system whose entropy pool is not yet ready, where only a call that waits
 * for it gets bytes. */
static int randomCalls = 0;
ssize_t getrandom(void* buf, size_t buflen, unsigned int flags) {
    ++randomCalls;
    if (flags & GRND_NONBLOCK) {
        errno = EAGAIN;
        return -1;
    }
    return (ssize_t)syscall(SYS_getrandom, buf, buflen, flags);
}

static int isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

static int registryForm(const unsigned char* g) {
    int i;
    if (g[0] != '{' || g[37] != '}' || g[38] != 0) return 0;
    for (i = 1; i < 37; ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (g[i] != '-') return 0;
        } else if (!isUpperHex((char)g[i])) {
            return 0;
        }
    }
    return 1;
}

static int writeBytes(const char* path, const char* bytes, size_t n) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    if (fwrite(bytes, 1, n, f) != n) {
        fclose(f);
        return 0;
    }
    return fclose(f) == 0;
}

static long readBytes(const char* path, char* out, long room) {
    FILE* f = fopen(path, "rb");
    long n;
    if (!f) return -1;
    n = (long)fread(out, 1, (size_t)room, f);
    fclose(f);
    return n;
}

static void testGuid(GetGuidFn getGuid) {
    unsigned char a[256], b[256];
    int i, untouched = 1;
    memset(a, 0xAA, sizeof a);
    memset(b, 0xAA, sizeof b);
    CHECK(getGuid((char*)a) == 0);
    CHECK(getGuid((char*)b) == 0);
    CHECK(randomCalls >= 2);
    CHECK(registryForm(a));
    CHECK(registryForm(b));
    for (i = 39; i < 256; ++i)
        if (a[i] != 0xAA || b[i] != 0xAA) untouched = 0;
    CHECK(untouched);
    CHECK(memcmp(a, b, 39) != 0);
}

static void testAppVersion(GetAppVersionFn getVersion) {
    uint16_t v[4] = {0, 0, 0, 0};
    uint16_t kept[4] = {11, 22, 33, 44};
    CHECK(getVersion(OXUC_FIXTURES "/version2517.dll", &v[0], &v[1], &v[2], &v[3]) == 0);
    CHECK(v[0] == 2 && v[1] == 5 && v[2] == 1 && v[3] == 7);
    CHECK(getVersion(OXUC_FIXTURES "/noversion.dll", &kept[0], &kept[1], &kept[2], &kept[3]) == -1);
    CHECK(getVersion(OXUC_FIXTURES "/missing.dll", &kept[0], &kept[1], &kept[2], &kept[3]) == -1);
    /* The library itself is no Windows file. */
    CHECK(getVersion(OXUC_LIBRARY_FILE, &kept[0], &kept[1], &kept[2], &kept[3]) == -1);
    /* A missing argument is refused, whichever it is. */
    CHECK(getVersion(NULL, &kept[0], &kept[1], &kept[2], &kept[3]) == -1);
    CHECK(getVersion(OXUC_FIXTURES "/version2517.dll", NULL, &kept[1], &kept[2], &kept[3]) == -1);
    CHECK(getVersion(OXUC_FIXTURES "/version2517.dll", &kept[0], &kept[1], &kept[2], NULL) == -1);
    CHECK(kept[0] == 11 && kept[1] == 22 && kept[2] == 33 && kept[3] == 44);
}

static void testStringTable(GetStringTableFn getTable) {
    /* "abc" / its translation "xy", then an untranslated entry. */
    static const char table[] =
        "\xFF\xFE"
        "a\0b\0c\0\r\0\n\0x\0y\0\r\0\n\0d\0\r\0\n\0\r\0\n\0";
    char out[256];
    long n;
    CHECK(writeBytes(OXUC_WORK_DIR "/table.txt", table, sizeof table - 1));
    CHECK(getTable(OXUC_WORK_DIR "/table.txt", OXUC_WORK_DIR "/export.txt") == 2);
    n = readBytes(OXUC_WORK_DIR "/export.txt", out, sizeof out);
    CHECK(n == (long)strlen("abc\r\n\\U+0078\\U+0079\r\nd\r\n\r\n"));
    CHECK(n > 0 && memcmp(out, "abc\r\n\\U+0078\\U+0079\r\nd\r\n\r\n", (size_t)n) == 0);
    /* The export cannot be created: a folder stands where it goes. */
    mkdir(OXUC_WORK_DIR "/folder.txt", 0755);
    CHECK(getTable(OXUC_WORK_DIR "/table.txt", OXUC_WORK_DIR "/folder.txt") == -1);
    CHECK(getTable(OXUC_WORK_DIR "/missing.txt", OXUC_WORK_DIR "/empty.txt") == 0);
}

/* Without a QApplication of the host: the library makes one for the call, and
 * the answer script types a translation and presses OK. */
static void testLaunchDialog(LaunchDialogFn launch) {
    static const char script[] = "dialog CoxucDlg\n  set EDTRANSLATION Datei\n  press PBOK\n";
    static const char expected[] =
        "\xFF\xFE"
        "F\0i\0l\0e\0\r\0\n\0D\0a\0t\0e\0i\0\r\0\n\0";
    char out[256];
    long n;
    CHECK(writeBytes(OXUC_WORK_DIR "/work.txt", "File\r\n1\r\n", 9));
    remove(OXUC_WORK_DIR "/dialogtable.txt");
    CHECK(writeBytes(OXUC_WORK_DIR "/answers.txt", script, sizeof script - 1));
    remove(OXUC_WORK_DIR "/answers.txt.log");
    /* Without a script the headless driver finds nobody to answer the dialog:
     * the failure stays inside the library, the host still gets 0 and the
     * table is not written. */
    unsetenv("TAMO_GUI_SCRIPT");
    CHECK(launch(0, OXUC_WORK_DIR "/work.txt", OXUC_WORK_DIR "/dialogtable.txt") == 0);
    CHECK(access(OXUC_WORK_DIR "/dialogtable.txt", F_OK) != 0);
    setenv("TAMO_GUI_SCRIPT", OXUC_WORK_DIR "/answers.txt", 1);
    CHECK(launch(0, OXUC_WORK_DIR "/work.txt", OXUC_WORK_DIR "/dialogtable.txt") == 0);
    n = readBytes(OXUC_WORK_DIR "/answers.txt.log", out, sizeof out - 1);
    CHECK(n > 0);
    out[n > 0 ? n : 0] = 0;
    CHECK(strcmp(out, "dialog\tCoxucDlg\ttamoCAD Double Byte Language Support\tIDD_OXUC_DIALOG\n") == 0);
    n = readBytes(OXUC_WORK_DIR "/dialogtable.txt", out, sizeof out);
    CHECK(n == (long)sizeof expected - 1);
    CHECK(n > 0 && memcmp(out, expected, (size_t)n) == 0);
    /* An owner id that names no window, and a second call. */
    CHECK(launch((OXUC_HWND)0x7FFFFFF0u, OXUC_WORK_DIR "/work.txt", OXUC_WORK_DIR "/dialogtable.txt") == 0);
    CHECK(launch(0, NULL, NULL) == 0);
}

int main(void) {
    void* lib;
    LaunchDialogFn launch;
    GetStringTableFn getTable;
    GetGuidFn getGuid;
    GetAppVersionFn getVersion;
    mkdir(OXUC_WORK_DIR, 0755);
    lib = dlopen(OXUC_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "cannot open %s: %s\n", OXUC_LIBRARY_FILE, dlerror());
        return 1;
    }
    launch = (LaunchDialogFn)dlsym(lib, "launchDialog");
    getTable = (GetStringTableFn)dlsym(lib, "getStringTable");
    getGuid = (GetGuidFn)dlsym(lib, "oxGetGUID");
    getVersion = (GetAppVersionFn)dlsym(lib, "oxGetAppVersion");
    CHECK(launch && getTable && getGuid && getVersion);
    if (failures) return 1;
    testGuid(getGuid);
    testAppVersion(getVersion);
    testStringTable(getTable);
    testLaunchDialog(launch);
    dlclose(lib);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        printf("all checks passed\n");
    return failures ? 1 : 0;
}
