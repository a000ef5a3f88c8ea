#pragma once
// Kinds and DATASET types of result fields, from their InterBase SQL type
// codes or their provider data type codes.
#include "common/records/dataset_writer.h"

namespace kx {

class TIBXSQLVAR;

// InterBase/Firebird SQL type codes.
enum TSQLTypeCode : int {
    SQL_VARYING = 448,
    SQL_TEXT = 452,
    SQL_DOUBLE = 480,
    SQL_FLOAT = 482,
    SQL_LONG = 496,
    SQL_SHORT = 500,
    SQL_TIMESTAMP = 510,
    SQL_BLOB = 520,
    SQL_D_FLOAT = 530,
    SQL_ARRAY = 540,
    SQL_QUAD = 550,
    SQL_TYPE_TIME = 560,
    SQL_TYPE_DATE = 570,
    SQL_INT64 = 580,
};

// Field kind (a provider data type code) of an SQL type: 448 gives memo (16)
// when length is 0 or at least 256, else string (1); 0 for codes without one.
int SQLTypeToDataType(int sqlType, int length);
// SQLTypeToDataType of the field's SQL type and declared size.
int FieldDataType(const TIBXSQLVAR& field);

// DATASET type of an SQL type (448 long: text; unknown codes: string).
TDataSetFieldType SQLTypeToXMLType(int sqlType, int length);
// DATASET type of a provider data type (16 text; unknown codes: binary).
TDataSetFieldType ProviderTypeToXMLType(int dataType);
// The DATASET type of a result field.
TDataSetFieldType FieldXMLType(const TIBXSQLVAR& field);

}  // namespace kx
