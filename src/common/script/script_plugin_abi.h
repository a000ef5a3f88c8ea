#ifndef KX_SCRIPT_PLUGIN_ABI_H
#define KX_SCRIPT_PLUGIN_ABI_H
/* The script engine as script plug-ins see it: the handle their PASS_
   exports receive, and the table of functions behind it. Plain C, so that
   a plug-in built with any compiler can use it; nothing but C types
   crosses. Texts are UTF-8. A later host only appends to the table and
   raises its size.

     bool PASS_CompImport(void* engine) {
         KxScriptEngineHandle* h = (KxScriptEngineHandle*)engine;
         return h->api->AddFunction(h, "function Twice(x: Integer): Integer;", Twice, NULL);
     }
*/
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One call of a plug-in function; valid until the function returns. */
typedef struct KxScriptCall KxScriptCall;
typedef struct KxScriptEngineHandle KxScriptEngineHandle;

typedef void (*KxScriptFunction)(KxScriptCall* call, void* user);

typedef struct KxScriptApi {
    uint32_t size;    /* sizeof the host's table */
    uint32_t version; /* 1 */
    /* Declares a routine by its declaration text ("function F(a: Integer): string;")
       for the compile under way; 1 when taken, 0 for an empty argument. A text
       the compiler refuses fails that compile with its message. */
    int (*AddFunction)(KxScriptEngineHandle* engine, const char* declaration, KxScriptFunction fn, void* user);
    int (*ArgCount)(const KxScriptCall* call);
    int64_t (*ArgInt)(const KxScriptCall* call, int index);   /* integers, enumerations, Boolean */
    double (*ArgFloat)(const KxScriptCall* call, int index);
    const char* (*ArgString)(const KxScriptCall* call, int index);  /* "" for other kinds */
    void (*ResultInt)(KxScriptCall* call, int64_t value);
    void (*ResultFloat)(KxScriptCall* call, double value);
    void (*ResultString)(KxScriptCall* call, const char* value);
    /* Makes the call raise an exception with the message once the function returns. */
    void (*Fail)(KxScriptCall* call, const char* message);
} KxScriptApi;

struct KxScriptEngineHandle {
    const KxScriptApi* api;
    void* host; /* the host's own; plug-ins leave it alone */
};

#ifdef __cplusplus
}
#endif

#endif
