#ifndef OXUC_H
#define OXUC_H
/*
 * oxuc: the translation dialog library. Plain C functions bound by name; on
 * Windows they carry the ordinals given below.
 *
 * Paths are zero-terminated 8-bit texts owned by the caller. No function
 * throws; each answers the value documented here in every case.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OXUC_API __attribute__((visibility("default")))

/* A window: a window id (WId) of the caller's window, or 0. An id that names
 * no window of this process gives the dialog no parent. */
typedef uintptr_t OXUC_HWND;

/* Ordinal 2. Shows the editor of a work list (8-bit text, pairs of source
 * text and number) against the translation table file (UTF-16 with byte-order
 * mark); OK merges the entries into the translation table file. Uses the
 * running QApplication or makes one for the call. Answers 0. */
OXUC_API int32_t launchDialog(OXUC_HWND owner, const char* workListPath, const char* tablePath);

/* Ordinal 3. Writes the translation table file at tablePath as 8-bit text to
 * exportPath, each translation written as "\U+XXXX" per UTF-16 code unit.
 * Answers the number of entries (0 when the table cannot be read), or -1
 * when the export file cannot be written. */
OXUC_API int32_t getStringTable(const char* tablePath, const char* exportPath);

/* Ordinal 4. Writes a new GUID in registry form, "{XXXXXXXX-XXXX-XXXX-XXXX-
 * XXXXXXXXXXXX}", upper case, with its terminating zero: 39 bytes, nothing
 * beyond. An empty text when no random source can be had. The buffer must
 * hold 39 bytes. Answers 0. */
OXUC_API int32_t oxGetGUID(char* buffer);

/* Ordinal 5. The file version of a Windows program or library file (its
 * version resource): 0 and the four parts, or -1 with the outputs untouched. */
OXUC_API int32_t oxGetAppVersion(const char* fileName, uint16_t* major, uint16_t* minor, uint16_t* build,
                                 uint16_t* revision);

#ifdef __cplusplus
}
#endif

#endif /* OXUC_H */
