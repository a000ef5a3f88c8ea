#pragma once
/* The exported entry points of the setup library (libSchemer.so), looked up
 * by name with dlsym. Texts are zero-terminated UTF-8 (the system's code
 * page); a null pointer counts as empty text. Folder arguments may end with
 * '/'. Line lists are lines separated by CR LF. No entry point raises. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Setup wizard, install mode: returns a setup result code (-1 when neither a
 * run nor a test completed). */
int32_t dbSetup(void* window, const char* connListFile, const char* serverFolder, const char* solutionFolder,
                const char* schemaFolder, int32_t unused);
/* Setup wizard, update-script mode. */
int32_t dbsSetup(void* window, const char* connListFile, const char* serverFolder, const char* logFolder,
                 const char* solutions, const char* templates);
/* Unattended setup of a list of databases (connection lines). */
bool insSetup(int32_t unused, const char* serverFolder, const char* solutionsBaseFolder, const char* schemaFolder,
              const char* logFolder, const char* solutions, const char* databases);
/* Two-call protocol: a first call with *size <= 0 does the work and stores
 * the length of the result; a second call with *size set copies at most that
 * many characters and a terminating zero into buffer (size + 1 bytes). */
bool EditConnStr(int32_t unused, char* buffer, int32_t* size);
bool getConnList(const char* connListFile, char* buffer, int32_t* size);
bool updateConnList(const char* connListFile, const char* lines);

#ifdef __cplusplus
}
#endif
