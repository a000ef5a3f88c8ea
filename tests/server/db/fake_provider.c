/* A provider that opens nothing, for the loading and checking rules. */
#include <string.h>

#include "server/db/provider_abi.h"

#define EXPORT __attribute__((visibility("default")))

static char last_error[256];

EXPORT intptr_t get_library_info(kx_db_handle h, int32_t code) {
    (void)h;
    if (code == KX_INFO_PROVIDER_KIND) return 'f' | ('b' << 8) | ('i' << 16) | ('b' << 24);
    if (code == KX_INFO_BLOCK_SIZE) return KX_VALUE_BLOCK_MIN_SIZE;
    return 0;
}
EXPORT int32_t datetime_to_sql_format(double v, char* b, int32_t s) { (void)v; (void)b; (void)s; return 0; }
EXPORT int32_t open_database(kx_db_handle* h, const char* c) {
    if (!c) { *h = 0; return 1; }
    *h = 7;
#ifdef KX_FAKE_WARNING_OPEN
    strcpy(last_error, "connected, but not quite");
#endif
    return 1;
}
EXPORT int32_t create_database(kx_db_handle* h, const char* c) { return open_database(h, c); }
EXPORT int32_t start_transaction(kx_db_handle h) { (void)h; return 1; }
EXPORT int32_t commit(kx_db_handle h) { (void)h; return 1; }
EXPORT int32_t rollback(kx_db_handle h) { (void)h; return 1; }
EXPORT int32_t fetch_params(kx_db_handle h, const char* s, kx_param_callback c, void* u) { (void)h; (void)s; (void)c; (void)u; return 1; }
EXPORT const kx_field_list* open_table(kx_db_handle h, const char* n, const char* s, kx_param_callback c, void* u) { (void)h; (void)n; (void)s; (void)c; (void)u; return 0; }
EXPORT int32_t close_table(kx_db_handle h, const char* n) { (void)h; (void)n; return 1; }
EXPORT int32_t table_next(kx_db_handle h, const char* n) { (void)h; (void)n; return 0; }
EXPORT int32_t table_eof(kx_db_handle h, const char* n) { (void)h; (void)n; return 1; }
EXPORT int32_t get_field_attrib(kx_db_handle h, const char* n, const char* f) { (void)h; (void)n; (void)f; return 0; }
EXPORT const void* get_field_value(kx_db_handle h, const char* n, const char* f) { (void)h; (void)n; (void)f; return 0; }
EXPORT const void* get_blob_value(kx_db_handle h, const char* n, const char* f, int32_t* s) { (void)h; (void)n; (void)f; *s = 0; return 0; }
EXPORT int32_t close_blob_field(kx_db_handle h, const char* n, const char* f) { (void)h; (void)n; (void)f; return 1; }
EXPORT int32_t exec_sql(kx_db_handle h, const char* s, kx_param_callback c, void* u) { (void)h; (void)s; (void)c; (void)u; return 0; }
#ifndef KX_FAKE_NO_EXEC_PROC
EXPORT int32_t exec_proc(kx_db_handle h, const char* s, kx_param_callback c, void* u) { (void)h; (void)s; (void)c; (void)u; return 0; }
#endif
EXPORT int32_t manage_user(kx_db_handle h, int32_t a, const char* p) { (void)h; (void)a; (void)p; return 1; }
EXPORT const char* get_last_db_error(kx_db_handle h) { (void)h; return last_error; }
EXPORT void clear_last_db_error(kx_db_handle h) { (void)h; last_error[0] = 0; }
EXPORT void release_block(const void* b) { (void)b; }
