// Column values of every kind read through the provider the connect string picks.
#include <cmath>
#include <string>

#include "db_fixture.h"
#include "server/db/ib_blob_stream.h"

namespace kx::test {
namespace {

// Adds nothing to DbFixture, which supplies db, query and Select; it only gives the suite its
// name.
class ColumnTypes : public DbFixture {};

TEST_F(ColumnTypes, EveryKindReadsBackAsIsqlWroteIt) {
    db.Run(R"(
create table T (
  I integer, B bigint, S varchar(100), D double precision, TS timestamp,
  BL blob sub_type 0, TX blob sub_type text, SM smallint, DT date, N numeric(15,2),
  C char(5));
insert into T values (-42, 9007199254740993, 'Příliš žluťoučký kůň', 2.5,
  '2023-04-05 06:07:08', x'00010203', 'Úpěl ďábelské ódy', 7, '2001-02-03', 1234.56, 'ab');
insert into T (I) values (1);
commit;)");
    // The order makes the full row (-42) come before the nearly empty one (1).
    Select("select * from T order by I");
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName("I").GetAsInteger(), -42);
    EXPECT_EQ(query.FieldByName("I").GetDataType(), KX_DT_INTEGER);
    // 2^53 + 1 is the first whole number a double cannot hold; a detour through one would give
    // 9007199254740992.
    EXPECT_EQ(query.FieldByName("B").GetAsInt64(), 9007199254740993LL);
    EXPECT_EQ(query.FieldByName("B").GetAsString(), "9007199254740993");
    EXPECT_EQ(query.FieldByName("B").GetSQLType(), 580);
    EXPECT_EQ(query.FieldByName("S").GetAsString(), "Příliš žluťoučký kůň");
    EXPECT_DOUBLE_EQ(query.FieldByName("D").GetAsDouble(), 2.5);
    EXPECT_EQ(query.FieldByName("D").GetAsString(), "2.5");
    EXPECT_EQ(query.FieldByName("TS").GetAsString(), "2023-04-05 06:07:08");
    EXPECT_EQ(query.FieldByName("TS").GetDataType(), KX_DT_DATETIME);
    // The length is given because the value starts with a NUL byte.
    EXPECT_EQ(query.FieldByName("BL").GetAsString(), std::string("\0\1\2\3", 4));
    EXPECT_EQ(query.FieldByName("TX").GetAsString(), "Úpěl ďábelské ódy");
    EXPECT_EQ(query.FieldByName("SM").GetAsInteger(), 7);
    EXPECT_EQ(query.FieldByName("DT").GetAsString(), "2001-02-03");
    // numeric(15,2) is stored as a scaled integer, 123456, so the getter has to apply the scale.
    EXPECT_DOUBLE_EQ(query.FieldByName("N").GetAsDouble(), 1234.56);
    // char(5) is padded with blanks: "ab" comes back with three of them, and only the trimming
    // getter drops them.
    EXPECT_EQ(query.FieldByName("C").GetAsString(), "ab   ");
    EXPECT_EQ(query.FieldByName("C").GetAsTrimString(), "ab");
    for (const char* name : {"I", "B", "S", "D", "TS", "BL", "TX"})
        EXPECT_FALSE(query.FieldByName(name).GetIsNull()) << name;

    query.Next();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName("I").GetAsInteger(), 1);
    // A null column reads as an empty text without an error, so only GetIsNull tells the two
    // apart.
    for (const char* name : {"B", "S", "D", "TS", "BL", "TX"}) {
        EXPECT_TRUE(query.FieldByName(name).GetIsNull()) << name;
        EXPECT_EQ(query.FieldByName(name).GetAsString(), "") << name;
    }
    // Stepping past the last row is what sets Eof; on the second row it was still false.
    query.Next();
    EXPECT_TRUE(query.Eof());
}

}  // namespace
}  // namespace kx::test
