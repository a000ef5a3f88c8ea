// The daemon's record information commands through the real KxSrv4 on both
// database generations: object keys by path (names bound, also with an
// apostrophe), class details, and the keys of deleted objects as 8-byte
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records_server_fixture.h"

namespace kx {
namespace {

using test::Ask;
using test::FramePayload;

class RecordInfoCommands : public test::RecordsServer {
protected:
    // The request text of a path by generation.
    std::string PathParams(const std::string& path) const {
        return v4 ? "SOL_ID=1,\"path=" + path + "\"" : path;
    }
    static std::string Key32(int64_t db, int64_t id) {
        std::string bytes;
        for (int64_t v : {db, id})
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((static_cast<uint32_t>(static_cast<int32_t>(v)) >> shift) & 0xFF);
        return bytes;
    }
};

TEST_P(RecordInfoCommands, AnObjectIsFoundByThePathOfItsNames) {
    const std::string a = NewObject("a");
    const std::string b = NewObject("b", a);
    const std::string c = NewObject("c", b);
    const std::string quoted = NewObject("O'Brien", a);
    const std::string gone = NewObject("gone", a);
    ASSERT_EQ(Ask(admin, "1 deleteObject \"key=1," + gone + "\""), "1 objectDeleted \"key=1," + gone + "\"");
    const struct {
        std::string path, key;
    } cases[] = {
        {"a\\b\\c", "1," + c},       {"a\\b", "1," + b},      {"a", "1," + a},
        {"a\\O'Brien", "1," + quoted}, {"a\\x", "NULL,NULL"}, {"b", "NULL,NULL"},
        {"a\\gone", "NULL,NULL"},      {"c", "NULL,NULL"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(Ask(admin, "2 getObjectKeyByPath " + PathParams(one.path)), "2 objectKeyByPath " + one.key)
            << one.path;
    if (v4) {
        EXPECT_EQ(Ask(admin, "3 getObjectKeyByPath \"path=a\\b\\c\""), "3 commandFail Undefined SOL_ID");
        EXPECT_EQ(Ask(admin, "4 getObjectKeyByPath SOL_ID=x,path=a"),
                  "4 commandFail 'x' is not a valid integer value");
    }
}

TEST_P(RecordInfoCommands, AClassIsDescribedByItsNameAndIcon) {
    const std::string icon = v4 ? "IconDB=0,IconID=" : "IconDB=,IconID=";
    EXPECT_EQ(Ask(admin, "1 GetClassDetail ClassDB=" + classKey.substr(0, classKey.find(',')) +
                             ",ClassID=" + classKey.substr(classKey.find(',') + 1)),
              "1 ClassDetail ClassDB=1,ClassID=" + classKey.substr(classKey.find(',') + 1) +
                  ",ClassName=Person," + icon);
    EXPECT_EQ(Ask(admin, "2 GetClassDetail ClassDB=1,ClassID=99999"), "2 commandFail Class not found");
    EXPECT_EQ(Ask(admin, "3 GetClassDetail ClassDB=1"), "3 commandFail '' is not a valid integer value");
}

TEST_P(RecordInfoCommands, DeletedObjectsComeAsEightBytesEach) {
    const std::string params = v4 ? " SOL_ID=1" : "";
    EXPECT_EQ(Ask(admin, "1 getDeletedObjectsBinary" + params), "1 deletedObjectsBinary none");
    const std::string kept = NewObject("kept");
    std::vector<std::string> deleted = {NewObject("one"), NewObject("two")};
    for (const std::string& id : deleted)
        ASSERT_EQ(Ask(admin, "2 deleteObject \"key=1," + id + "\""), "2 objectDeleted \"key=1," + id + "\"");
    const std::string header = Ask(admin, "3 getDeletedObjectsBinary" + params);
    ASSERT_NE(header.find(" deletedObjectsBinary"), std::string::npos) << header;
    const std::string payload = FramePayload(admin, header);
    ASSERT_EQ(payload.size(), 16u);
    const std::string first = Key32(1, std::stoll(deleted[0])), second = Key32(1, std::stoll(deleted[1]));
    EXPECT_TRUE(payload == first + second || payload == second + first);
    EXPECT_EQ(payload.find(Key32(1, std::stoll(kept))), std::string::npos);
    if (v4) EXPECT_EQ(Ask(admin, "4 getDeletedObjectsBinary SOL_ID=20"), "4 deletedObjectsBinary none");
}

INSTANTIATE_TEST_SUITE_P(Generations, RecordInfoCommands,
                         ::testing::Values(test::SchemaGeneration::V4, test::SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
