#ifndef OX_C2_H
#define OX_C2_H
/*
 * ox_c2: the support library. Plain C functions bound by name: one DDE
 * conversation, program start, slide and metafile reading, window capture and
 * image conversion, file time and a point-in-polygon test.
 *
 * Texts are zero-terminated UTF-8 owned by the caller (DDE commands leave as
 * cp1252). No function throws; failures are reported by the results below.
 * All calls come from the user-interface thread.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OX_C2_API __attribute__((visibility("default")))

/* A window: a QWidget*, or null. */
typedef void* OXHWND;
/* A DDE conversation; 0 = none. */
typedef uint32_t OXHCONV;
/* A loaded metafile, owned by the caller once returned; release it with
 * oxDeleteEnhMetaFile. In C++ it is a tamo::image::Metafile*. */
typedef struct OXENHMETAFILE_* OXHENHMETAFILE;

/* Shows the command line in an "Info" box, then starts it (split into
 * arguments, no shell). Above 31 when started, else an error below 32. */
OX_C2_API int32_t oxWinExec(const char* commandLine, uint32_t showMode);

/* DDE client: one instance, one current conversation. */
OX_C2_API int32_t oxDDEStart(void);                                 /* 0, or an error code */
OX_C2_API OXHCONV oxDDENew(const char* service, const char* topic); /* 0 when no server */
OX_C2_API int32_t oxDDE(const char* command);                       /* 0, or -1 */
OX_C2_API int32_t oxDDEDelete(void);                                /* non-zero when disconnected */
OX_C2_API int32_t oxDDEStop(void);                                  /* non-zero when stopped */

/* Enhanced, old-style or placeable metafile; 0 after a message box. */
OX_C2_API OXHENHMETAFILE ReadEnhMetaFile(const char* fileName, OXHWND owner);
OX_C2_API void oxDeleteEnhMetaFile(OXHENHMETAFILE metafile);

/* Slide vectors into four arrays with room for `limit` entries each: their
 * number, limit + 1 when the slide holds more, -1 cannot open, -2 not a
 * slide, -3 wrong level, -4 bad record. */
OX_C2_API int32_t ReadSLD(int32_t* fromX, int32_t* fromY, int32_t* toX, int32_t* toY, int32_t limit,
                          const char* fileName);

/* Image functions (results 16-bit: 1 done, 0 source not loaded). */
OX_C2_API int16_t LLRegisterApp(void);
OX_C2_API int16_t LLUnRegisterApp(void);
OX_C2_API int16_t LLSaveScreenImage(OXHWND window, const char* fileName, int16_t width, int16_t height);
OX_C2_API int16_t LLImage2BMPMono(const char* sourceFile, const char* targetFile);
OX_C2_API int16_t LLImage2ClipBoard(OXHWND window, const char* imageFile);

/* Local time of the last change of the first file matching the name
 * (wildcards * and ?); month from 0, year since 1900 less 100 from 2000.
 * 1 when found, else 0 and the outputs untouched. */
OX_C2_API int16_t CGetFileDateTime(const char* fileName, int16_t* hour, int16_t* minute, int16_t* second, int16_t* day,
                                   int16_t* month, int16_t* year);

/* 1 when the point lies inside the closed polygon; points are texts "x,y[,z]"
 * or "x y [z]". */
OX_C2_API int16_t PointInRegion(const char* point, const char* const* polygon, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
