#include "server/platform/base_platform.h"

#include <charconv>
#include <ostream>

#include "common/expr/expression_evaluation.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "server/db/ib_blob_stream.h"
#include "server/db/provider_abi.h"
#include "server/platform/sql/sql_field_types.h"

namespace kx {

TBasePlatform::TBasePlatform() = default;

TBasePlatform::~TBasePlatform() {
    HistoryTransaction.reset();
    HistoryDatabase.reset();
}

TIBTransaction* TBasePlatform::GetHistoryTransaction() { return HistoryTransaction.get(); }

std::string TBasePlatform::EvaluateExpression(std::string_view text, bool keepText, TExprEvaluator* parser,
                                              TExprEvaluator* reportParser) {
    return kx::EvaluateExpression(parser ? *parser : ExpressionParser, reportParser ? *reportParser : ReportParser,
                                  text, keepText);
}

bool TBasePlatform::EvaluateCondition(std::string_view text, TExprEvaluator* parser,
                                      TExprEvaluator* reportParser) {
    return kx::EvaluateCondition(parser ? *parser : ExpressionParser, reportParser ? *reportParser : ReportParser,
                                 text);
}

void TBasePlatform::WriteShortText(std::ostream& stream, std::string_view text) {
    text = text.substr(0, 255);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TBasePlatform::WriteFieldXML(std::ostream& stream, std::string_view elementName,
                                  TIBXSQLVAR& field) {
    const TDataSetFieldType type = ProviderTypeToXMLType(field.GetDataType());
    stream << '<' << elementName << " type=\"" << DataSetTypeName(type) << '"';
    if (field.GetIsNull()) {
        stream << " isNull=\"1\" />";
        return;
    }
    stream << "><![CDATA[";
    TIBDSBlobStream blob;
    blob.SetField(&field);
    const std::string bytes = blob.ToString();
    if (type == TDataSetFieldType::Text)
        stream << StrToCharRefs(bytes);
    else if (!bytes.empty())  // a text blob as its windows-1250 bytes, the document's code page
        stream << (field.DeclaredType() == KX_DT_MEMO ? EncodeCp1250Base64(bytes) : EncodeBase64(bytes));
    stream << "]]></" << elementName << '>';
}

void TBasePlatform::ReadKeyElement(std::string_view dbPath, std::string_view idPath,
                                   const XmlNode& element, TRPL_KEY& key) {
    key = {};
    auto half = [&element](std::string_view path) -> int64_t {
        XmlNode node = element.selectOne(path);
        if (!node) return 0;
        std::string text = node.text();
        size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos) return 0;
        int64_t value = 0;
        const char* end = text.data() + text.find_last_not_of(" \t\r\n") + 1;
        auto r = std::from_chars(text.data() + start, end, value);
        return r.ec == std::errc() && r.ptr == end ? value : 0;
    };
    key.DbID = half(dbPath);
    key.ID = half(idPath);
}

}  // namespace kx
