/*
 * Runs the type mapping functions over tables of sample types and compares each answer with the
 * expected one. SQL types are mapped to provider kinds and to dataset types, provider types are
 * mapped to dataset types, and the last test chains two mappings. The tests share no state, and a
 * mismatch prints the source type number, which finds the failing row of the table.
 */
#include "server/platform/sql/sql_field_types.h"

#include <gtest/gtest.h>

#include "server/db/ib_xsqlvar.h"
#include "server/db/provider_abi.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

// Type 448 appears at three lengths because its kind depends on them: 255 is still a string, while
// 256 and 0 give a memo. Type 452 stays a string even at 300. Types without a mapping, such as
// 32764, give kind 0.
TEST(SqlFieldTypes, FieldKindsOfSqlTypes) {
    const struct {
        int sqlType, length, kind;
    } cases[] = {
        {448, 0, KX_DT_MEMO},    {448, 256, KX_DT_MEMO},  {448, 255, KX_DT_STRING}, {452, 300, KX_DT_STRING},
        {480, 8, KX_DT_FLOAT},   {482, 4, KX_DT_FLOAT},   {530, 8, KX_DT_FLOAT},    {550, 8, KX_DT_FLOAT},
        {496, 4, KX_DT_INTEGER}, {500, 2, KX_DT_SMALLINT}, {510, 8, KX_DT_DATETIME}, {520, 8, KX_DT_BLOB},
        {540, 8, KX_DT_BLOB27},  {560, 8, KX_DT_TIME},    {570, 8, KX_DT_DATE},     {580, 8, KX_DT_LARGEINT},
        {0, 4, 0},               {32764, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SQLTypeToDataType(c.sqlType, c.length), c.kind) << c.sqlType;
}

// This mapping is coarser than the one to kinds. 496, 500 and 580 have kinds of their own above
// but share Integer here, and 540, a blob kind above, lands on String just as the unknown type 0
// does.
TEST(SqlFieldTypes, DataSetTypesOfSqlTypes) {
    const struct {
        int sqlType, length;
        T type;
    } cases[] = {
        {448, 0, T::Text},      {448, 256, T::Text},    {448, 255, T::String},  {452, 10, T::String},
        {480, 8, T::Float},     {482, 4, T::Float},     {530, 8, T::Float},     {550, 8, T::Float},
        {496, 4, T::Integer},   {500, 2, T::Integer},   {580, 8, T::Integer},   {510, 8, T::DateTime},
        {520, 8, T::Binary},    {560, 8, T::Time},      {570, 8, T::Date},      {540, 8, T::String},
        {0, 0, T::String},
    };
    for (const auto& c : cases) EXPECT_EQ(SQLTypeToXMLType(c.sqlType, c.length), c.type) << c.sqlType;
}

TEST(SqlFieldTypes, DataSetTypesOfProviderTypes) {
    const struct {
        int dataType;
        T type;
    } cases[] = {
        {16, T::Text},    {2, T::Integer},  {3, T::Integer},   {4, T::Integer}, {5, T::Integer},
        {14, T::Integer}, {25, T::Integer}, {6, T::Float},     {7, T::Float},   {9, T::Date},
        {10, T::Time},    {11, T::DateTime}, {0, T::String},   {1, T::String},  {8, T::String},
        {22, T::String},  {27, T::String},  {32, T::String},   {40, T::String}, {12, T::Binary},
        {15, T::Binary},  {17, T::Binary},  {18, T::Binary},   {21, T::Binary}, {30, T::Binary},
        {31, T::Binary},
    };
    for (const auto& c : cases) EXPECT_EQ(ProviderTypeToXMLType(c.dataType), c.type) << c.dataType;
}

TEST(SqlFieldTypes, StatementValuesMapThroughTheirSqlType) {
    // Provider types reach the DATASET through their SQL type: strings stay
    // strings, every blob kind (memo included) is binary, booleans strings.
    const struct {
        int dataType;
        T type;
    } cases[] = {
        {KX_DT_STRING, T::String},   {KX_DT_INTEGER, T::Integer}, {KX_DT_LARGEINT, T::Integer},
        {KX_DT_FLOAT, T::Float},     {KX_DT_DATE, T::Date},       {KX_DT_TIME, T::Time},
        {KX_DT_DATETIME, T::DateTime}, {KX_DT_BLOB, T::Binary},   {KX_DT_MEMO, T::Binary},
        {KX_DT_BOOLEAN, T::String},  {KX_DT_BCD, T::String},
    };
    // A fixed length of 8 serves here because it is neither 0 nor above 255, the lengths at which
    // 448 would turn into Text.
    for (const auto& c : cases)
        EXPECT_EQ(SQLTypeToXMLType(ProviderTypeToSQLType(c.dataType), 8), c.type) << c.dataType;
}

}  // namespace
}  // namespace kx
