// The journal line of an answered pooled request: sequence; sizes in and
// out; the three durations; the command and its parameters with every
// password value hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/runtime/pool/conn_pool.h"

namespace kx {
namespace {

TEST(RequestLogText, NamesSizesDurationsAndTheCommandWithPasswordsHidden) {
    const struct {
        const char* name;
        const char* command;
        const char* params;
        const char* replyText;
        const char* data;  // nullptr: none
        TLogTimes times;
        const char* line;
    } cases[] = {
        {"a select", "sqlSelect", "select 1 from rdb$database", "", nullptr, {100, 103, 110, 150, 151, 155},
         "7;-3;3-40-4;sqlSelect select 1 from rdb$database"},
        {"data in, times not all set", "uploadFile", "a.txt", "", "12345", {100, 0, 110, 150, 0, 0},
         "7;5-3;0-40-0;uploadFile a.txt"},
        {"passwords hidden", "login", "username=A,PassWord=secret,x=1,password=\"b\"", "", nullptr, {},
         "7;-3;0-0-0;login username=A,PassWord=***,x=1,password=***\"b\""},
        {"a sheet names its reply's text", "getObjectsSheet", "raw", "sheet 5", nullptr, {},
         "7;-3;0-0-0;getObjectsSheet sheet 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TConnRequest request;
        request.Sequence = 7;
        request.Command = c.command;
        request.Params = c.params;
        request.ReplyText = c.replyText;
        if (c.data) request.Data = std::make_shared<const std::string>(c.data);
        request.ResultStream = "abc";
        request.Times = c.times;
        EXPECT_EQ(GetRequestLogText(request), c.line);
    }
}

}  // namespace
}  // namespace kx
