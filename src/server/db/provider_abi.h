#pragma once
// The C interface between the server and a database provider library.
//
// A provider is a shared library loaded at run time (dlopen) and bound by
// export name. Everything that crosses it is plain C: zero-terminated 8-bit
// texts (UTF-8: the provider attaches with the UTF8 connection character set,
// so the database's own character set is converted by the database client),
// 32-bit integers, native pointers, and blocks of memory that the provider
// hands out. Records keep the field order of the interface with natural
// alignment on the native platform.
//
// Ownership of blocks:
//  - field list blocks (open_table) stay the provider's while the cursor is open;
//  - field value blocks (get_field_value) stay the provider's until the next
//    get_field_value for the same field, a cursor move or close_table;
//  - blob blocks (get_blob_value) and user list blocks (get_library_info code 7)
//    pass to the caller, who hands them back with release_block.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

// Opaque database handle; 0 is "no database".
typedef intptr_t kx_db_handle;

// Provider data type codes (field lists, parameter descriptors, values).
enum {
    KX_DT_STRING = 1,
    KX_DT_SMALLINT = 2,
    KX_DT_INTEGER = 3,
    KX_DT_WORD = 4,
    KX_DT_BOOLEAN = 5,
    KX_DT_FLOAT = 6,
    KX_DT_CURRENCY = 7,
    KX_DT_BCD = 8,
    KX_DT_DATE = 9,
    KX_DT_TIME = 10,
    KX_DT_DATETIME = 11,
    KX_DT_AUTOINC = 14,
    KX_DT_BLOB = 15,
    KX_DT_MEMO = 16,
    KX_DT_GRAPHIC = 17,
    KX_DT_LARGEINT = 25,  // 64-bit integer, carried at KX_VALUE_INT64_OFFSET
    KX_DT_BLOB27 = 27
};

// The SQL type code (the XSQLVAR numbering, nullable bit clear) that both
// sides of the interface report for a provider data type; 0 for none.
static inline int32_t kx_provider_type_to_sql_type(int data_type) {
    switch (data_type) {
        case KX_DT_STRING: return 452;
        case KX_DT_SMALLINT: case KX_DT_INTEGER: case KX_DT_WORD: return 496;
        case KX_DT_FLOAT: case KX_DT_CURRENCY: return 482;
        case KX_DT_DATE: return 570;
        case KX_DT_TIME: return 560;
        case KX_DT_DATETIME: return 510;
        case KX_DT_BLOB: case KX_DT_MEMO: case KX_DT_GRAPHIC: case KX_DT_BLOB27: return 520;
        case KX_DT_LARGEINT: return 580;
        default: return 0;
    }
}

// get_library_info codes.
enum {
    KX_INFO_BLOCK_SIZE = 0,
    KX_INFO_ODS_VERSION = 2,    // major * 65535 + minor
    KX_INFO_PROVIDER_KIND = 3,  // four characters, low byte first ("fbib")
    KX_INFO_CONNECTED = 6,
    KX_INFO_USER_LIST = 7,      // pointer to a user list block, 0 = none
    KX_INFO_IN_TRANSACTION = 8
};

// manage_user actions.
enum { KX_USER_ADD = 1, KX_USER_CHANGE = 2, KX_USER_DELETE = 3 };

// get_field_attrib: a value is NULL when both of these bits are set.
#define KX_FIELD_ATTRIB_NULL 3

// One entry of a field list block.
typedef struct kx_field_entry {
    char name[32];      // zero-terminated, at most 31 characters, may be empty
    uint8_t data_type;  // KX_DT_*
    uint8_t padding[3];
    int32_t size;       // size of the value in bytes
    int32_t flags;      // not interpreted by the server
} kx_field_entry;

// Field list block: count, then count entries.
typedef struct kx_field_list {
    int32_t count;
    kx_field_entry fields[1];  // really [count]
} kx_field_list;

// Field value block. Little-endian words at fixed offsets:
//   0  uint32 length: 0 = no value; bytes of a string; size of a blob
//   4  char[] string value, zero-terminated, `length` bytes long (the block
//      grows with the value: a long string arrives whole)
//   4  int32  value of the integer kinds (2-5, 14)
//   8  double value of the float and date-time kinds (6-11)
//   8  int64  value of KX_DT_LARGEINT
#define KX_VALUE_LENGTH_OFFSET 0
#define KX_VALUE_TEXT_OFFSET 4
#define KX_VALUE_INT_OFFSET 4
#define KX_VALUE_DOUBLE_OFFSET 8
#define KX_VALUE_INT64_OFFSET 8
// The least size of a value block (every block is at least this long).
#define KX_VALUE_TEXT_CAPACITY 11253
#define KX_VALUE_BLOCK_MIN_SIZE (KX_VALUE_TEXT_OFFSET + KX_VALUE_TEXT_CAPACITY)

static inline uint32_t kx_value_length(const void* block) {
    uint32_t v;
    memcpy(&v, (const char*)block + KX_VALUE_LENGTH_OFFSET, sizeof v);
    return v;
}
static inline const char* kx_value_text(const void* block) {
    return (const char*)block + KX_VALUE_TEXT_OFFSET;
}
static inline int32_t kx_value_int(const void* block) {
    int32_t v;
    memcpy(&v, (const char*)block + KX_VALUE_INT_OFFSET, sizeof v);
    return v;
}
static inline double kx_value_double(const void* block) {
    double v;
    memcpy(&v, (const char*)block + KX_VALUE_DOUBLE_OFFSET, sizeof v);
    return v;
}
static inline int64_t kx_value_int64(const void* block) {
    int64_t v;
    memcpy(&v, (const char*)block + KX_VALUE_INT64_OFFSET, sizeof v);
    return v;
}

// A name slot of the parameter descriptor.
typedef struct kx_param_name {
    int16_t length;
    char name[32];  // zero-terminated
} kx_param_name;

// Parameter descriptor: the record that the two callbacks exchange.
typedef struct kx_param_descriptor {
    int16_t data_type;   // KX_DT_* (low 7 bits significant)
    int16_t attributes;  // low 7 bits significant
    int32_t sql_type;    // InterBase SQL type code
    int32_t size;        // bytes of the value; 0 = no value (NULL)
    void* data;          // size bytes followed by at least two zero bytes
    int32_t reserved;    // 0
    kx_param_name names[4];  // the name, and three copies of it
} kx_param_descriptor;

// Callbacks from the provider into the server: (user data, reserved, descriptor);
// result -1 for true, 0 for false.
typedef int32_t (*kx_param_callback)(void* user_data, intptr_t reserved,
                                     kx_param_descriptor* descriptor);

// The exports, as function types.
typedef intptr_t (*kx_get_library_info_fn)(kx_db_handle handle, int32_t code);
typedef int32_t (*kx_datetime_to_sql_format_fn)(double value, char* buffer, int32_t size);
typedef int32_t (*kx_open_database_fn)(kx_db_handle* handle, const char* connect);
typedef int32_t (*kx_create_database_fn)(kx_db_handle* handle, const char* connect);
// start_transaction, commit, rollback; and the optional start_read_transaction:
// a transaction that only reads (read-only, read-committed), which the
// provider may keep open between uses, ended by commit or rollback like any.
typedef int32_t (*kx_transaction_fn)(kx_db_handle handle);
typedef int32_t (*kx_fetch_params_fn)(kx_db_handle handle, const char* sql,
                                      kx_param_callback callback, void* user_data);
typedef const kx_field_list* (*kx_open_table_fn)(kx_db_handle handle, const char* cursor,
                                                 const char* sql, kx_param_callback callback,
                                                 void* user_data);
typedef int32_t (*kx_cursor_fn)(kx_db_handle handle, const char* cursor);
typedef int32_t (*kx_get_field_attrib_fn)(kx_db_handle handle, const char* cursor,
                                          const char* field);
typedef const void* (*kx_get_field_value_fn)(kx_db_handle handle, const char* cursor,
                                             const char* field);
typedef const void* (*kx_get_blob_value_fn)(kx_db_handle handle, const char* cursor,
                                            const char* field, int32_t* size);
typedef int32_t (*kx_close_blob_field_fn)(kx_db_handle handle, const char* cursor,
                                          const char* field);
typedef int32_t (*kx_exec_sql_fn)(kx_db_handle handle, const char* sql,
                                  kx_param_callback callback, void* user_data);
typedef int32_t (*kx_exec_proc_fn)(kx_db_handle handle, const char* procedure,
                                   kx_param_callback callback, void* user_data);
typedef int32_t (*kx_change_db_password_fn)(kx_db_handle handle, const char* user,
                                            const char* password);
typedef int32_t (*kx_manage_user_fn)(kx_db_handle handle, int32_t action, const char* params);
typedef const char* (*kx_get_last_db_error_fn)(kx_db_handle handle);
typedef void (*kx_clear_last_db_error_fn)(kx_db_handle handle);
typedef void (*kx_release_block_fn)(const void* block);

#ifdef __cplusplus
}
#endif
