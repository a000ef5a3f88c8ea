#pragma once
/* The exports of a server plug-in: a shared library (*.so) whose .kxver
   section holds SRV_PLUGIN=yes, found in PlugIns/ of the all-users data
   folder. Texts are UTF-8 and NUL-terminated; texts the plug-in gives back
   go through the server's kx_set_text callback, so the server owns them.
   The context is one pointer-sized value that the server keeps per
   connection and never reads; the plug-in keeps its state behind it.
   Connection parameters are "Name=Value" lines separated by LF. Results:
   1 yes, 0 no. No C++ exception may leave an export. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the text of target (replace 1) or appends to it (replace 0). */
typedef void (*kx_set_text)(void* target, const char* text, size_t length, int replace);

/* One command name per call of add. */
typedef void (*kx_srv_getCommandList)(void* list, kx_set_text add);
typedef int (*kx_srv_setOptions)(intptr_t* context, const char* params);
/* transaction: the connection's transaction (opaque), or NULL to detach;
   params NULL when detaching. */
typedef int (*kx_srv_setConnection)(intptr_t* context, void* transaction, const char* params, void* error,
                                    kx_set_text setText);
/* data NULL without a request stream; replyName holds the command. */
typedef int (*kx_srv_processCommand)(intptr_t* context, const char* command, const char* params,
                                     const char* data, size_t dataLength, void* replyName, void* replyText,
                                     void* resultStream, kx_set_text setText);

#ifdef __cplusplus
}
#endif
