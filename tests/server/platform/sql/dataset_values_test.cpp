// Values between statement variables and DATASET elements, on parameter
// variables (they hold values without a database).
#include <gtest/gtest.h>

#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "server/db/ib_xsqlvar.h"
#include "server/db/provider_abi.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/sql_field_types.h"
#include "server/platform/sql/sql_record_routines.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

class DataSetValues : public ::testing::Test {
protected:
    TIBXSQLVAR& Var(int dataType = KX_DT_STRING) {
        return *vars_.AddXSQLVAR("P" + std::to_string(vars_.GetCount()), dataType, 8, 0);
    }
    std::string Text(TIBXSQLVAR& v) {
        std::string buffer;
        return std::string(FieldDataSetValue(v, FieldXMLType(v), buffer));
    }
    // Sets a fresh parameter from the element in <R>...</R>.
    TIBXSQLVAR& FromXml(const std::string& element, int dataType = KX_DT_STRING) {
        doc_ = XmlDocument::LoadMemory("<R>" + element + "</R>");
        TIBXSQLVAR& v = Var(dataType);
        SetParamFromXML(doc_.root().child(), v);
        return v;
    }

    TIBXSQLDA vars_;
    XmlDocument doc_;
};

TEST_F(DataSetValues, WireTextsOfValues) {
    TIBXSQLVAR& f = Var();
    f.SetAsDouble(1234.5);
    EXPECT_EQ(Text(f), "1234.5");
    f.SetAsDateTime(45351.0);  // 2024-02-29, no time of day
    EXPECT_EQ(Text(f), "2024-02-29");
    f.SetAsDateTime(0.75);  // a time without a date
    EXPECT_EQ(Text(f), "18:00:00");
    f.SetAsDateTime(45351.5);
    EXPECT_EQ(Text(f), "2024-02-29 12:00:00");
    f.SetAsInt64(int64_t{1} << 40);  // keys beyond 32 bits stay exact
    EXPECT_EQ(Text(f), "1099511627776");
    f.SetAsString("line one\nline two\n  ");  // CHAR padding goes, line feeds stay
    EXPECT_EQ(Text(f), "line one\nline two\n");
    const std::string bytes("\x00\x01 data \x00  ", 11);
    f.SetAsBinary(bytes);
    EXPECT_EQ(FieldXMLType(f), T::Binary);
    EXPECT_EQ(Text(f), bytes);
}

TEST_F(DataSetValues, BooleansAreWrittenTrueOrFalse) {
    TIBXSQLVAR& f = *vars_.AddXSQLVAR("B", KX_DT_BOOLEAN, 2, 0);
    f.AllocData(4);  // a boolean as the provider delivers it: an integer value
    *reinterpret_cast<int32_t*>(const_cast<char*>(f.GetData())) = 1;
    std::string buffer;
    EXPECT_EQ(FieldDataSetValue(f, T::String, buffer), "true");
    *reinterpret_cast<int32_t*>(const_cast<char*>(f.GetData())) = 0;
    EXPECT_EQ(FieldDataSetValue(f, T::String, buffer), "false");
}

TEST_F(DataSetValues, ParametersFromColumnElements) {
    EXPECT_TRUE(FromXml("<A type=\"string\" isNull=\"1\">text anyway</A>").GetIsNull());
    EXPECT_TRUE(FromXml("<A type=\"text\" isNull=\"1\"><![CDATA[text anyway]]></A>").GetIsNull());
    EXPECT_TRUE(FromXml("<A>no type attribute</A>").GetIsNull());
    EXPECT_TRUE(FromXml("<A type=\"string\"></A>").GetIsNull());  // empty text binds as NULL

    TIBXSQLVAR& s = FromXml("<A type=\"string\">Příliš žluťoučký \r\n</A>");
    EXPECT_EQ(s.GetAsString(), "Příliš žluťoučký");
    TIBXSQLVAR& t = FromXml("<A type=\"text\"><![CDATA[a <b>\n]]><![CDATA[c]]></A>");
    EXPECT_EQ(t.GetAsString(), "a <b>\nc");
    TIBXSQLVAR& i = FromXml("<A type=\"integer\">42 </A>");
    EXPECT_EQ(i.GetAsString(), "42");
    TIBXSQLVAR& f = FromXml("<A type=\"float\">-12.25</A>");
    EXPECT_EQ(f.GetDataType(), KX_DT_FLOAT);
    EXPECT_DOUBLE_EQ(f.GetAsDouble(), -12.25);
    TIBXSQLVAR& d = FromXml("<A type=\"datetime\">2024-02-29 12:00:00</A>");
    EXPECT_EQ(d.GetDataType(), KX_DT_DATETIME);
    EXPECT_DOUBLE_EQ(d.GetAsDateTime(), 45351.5);
    TIBXSQLVAR& tm = FromXml("<A type=\"time\">06:00:00</A>");
    EXPECT_DOUBLE_EQ(tm.GetAsDateTime(), 0.25);
    EXPECT_DOUBLE_EQ(FromXml("<A type=\"date\">1899-12-29</A>").GetAsDateTime(), -1.0);
    EXPECT_DOUBLE_EQ(FromXml("<A type=\"date\">2024-02-30</A>").GetAsDateTime(), 0.0);  // impossible date

    const std::string bytes("\x00\xFF tail  \x00", 9);
    TIBXSQLVAR& b = FromXml("<A type=\"binary\"><![CDATA[" + EncodeBase64(bytes) + "]]></A>", KX_DT_BLOB);
    EXPECT_EQ(b.GetDataType(), KX_DT_BLOB);
    EXPECT_EQ(std::string(b.GetData(), static_cast<size_t>(b.GetSize())), bytes);
    EXPECT_THROW(FromXml("<A type=\"binary\"><![CDATA[not base64!]]></A>", KX_DT_BLOB), EConvertError);
}

TEST(SqlRecordRoutines, SplitServerPath) {
    const struct {
        const char *name, *server, *path;
    } cases[] = {
        {"C:\\data\\kartex.fdb", "localhost", "C:\\data\\kartex.fdb"},
        {"srv:C:\\data\\kartex.fdb", "srv", "C:\\data\\kartex.fdb"},
        {"/var/lib/kartex.fdb", "localhost", "/var/lib/kartex.fdb"},
        {"host:/var/lib/k.fdb", "localhost", "host:/var/lib/k.fdb"},  // one colon only
    };
    for (const auto& c : cases) {
        std::string server, path;
        SplitServerPath(c.name, server, path);
        EXPECT_EQ(server, c.server) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
    }
}

}  // namespace
}  // namespace kx
