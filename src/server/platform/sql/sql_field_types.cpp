#include "server/platform/sql/sql_field_types.h"

#include "server/db/ib_xsqlvar.h"
#include "server/db/provider_abi.h"

namespace kx {

int SQLTypeToDataType(int sqlType, int length) {
    switch (sqlType) {
    case SQL_VARYING: return length == 0 || length >= 256 ? KX_DT_MEMO : KX_DT_STRING;
    case SQL_TEXT: return KX_DT_STRING;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_D_FLOAT:
    case SQL_QUAD: return KX_DT_FLOAT;
    case SQL_LONG: return KX_DT_INTEGER;
    case SQL_SHORT: return KX_DT_SMALLINT;
    case SQL_TIMESTAMP: return KX_DT_DATETIME;
    case SQL_BLOB: return KX_DT_BLOB;
    case SQL_ARRAY: return KX_DT_BLOB27;
    case SQL_TYPE_TIME: return KX_DT_TIME;
    case SQL_TYPE_DATE: return KX_DT_DATE;
    case SQL_INT64: return KX_DT_LARGEINT;
    default: return 0;
    }
}

int FieldDataType(const TIBXSQLVAR& field) {
    return SQLTypeToDataType(field.GetSQLType(), field.DeclaredSize());
}

TDataSetFieldType SQLTypeToXMLType(int sqlType, int length) {
    using T = TDataSetFieldType;
    switch (sqlType) {
    case SQL_VARYING: return length == 0 || length > 255 ? T::Text : T::String;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_D_FLOAT:
    case SQL_QUAD: return T::Float;
    case SQL_LONG:
    case SQL_SHORT:
    case SQL_INT64: return T::Integer;
    case SQL_TIMESTAMP: return T::DateTime;
    case SQL_BLOB: return T::Binary;
    case SQL_TYPE_TIME: return T::Time;
    case SQL_TYPE_DATE: return T::Date;
    default: return T::String;
    }
}

TDataSetFieldType ProviderTypeToXMLType(int dataType) {
    using T = TDataSetFieldType;
    switch (dataType) {
    case KX_DT_MEMO: return T::Text;
    case KX_DT_SMALLINT:
    case KX_DT_INTEGER:
    case KX_DT_WORD:
    case KX_DT_BOOLEAN:
    case KX_DT_AUTOINC:
    case KX_DT_LARGEINT: return T::Integer;
    case KX_DT_FLOAT:
    case KX_DT_CURRENCY: return T::Float;
    case KX_DT_DATE: return T::Date;
    case KX_DT_TIME: return T::Time;
    case KX_DT_DATETIME: return T::DateTime;
    case 12: case 13: case 15: case 17: case 18: case 19: case 20: case 21: case 30: case 31:
        return T::Binary;
    default: return T::String;  // 0, 1, 8, 22-24, 26-29, 32 and above
    }
}

TDataSetFieldType FieldXMLType(const TIBXSQLVAR& field) {
    return SQLTypeToXMLType(field.GetSQLType(), field.DeclaredSize());
}

}  // namespace kx
