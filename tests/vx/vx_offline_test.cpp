// The offline store of the training login qzvk: the login codes, the sample
// store's answers and the store's edge cases, through the bound library.
#include <gtest/gtest.h>

#include <cstring>

#include "common/text/base64.h"
#include "common/text/date_time.h"
#include "support/fb_test_db.h"
#include "vx/vx_test_install.h"

namespace kx::test {
namespace {

using mailvault::FreeResultArray;

// Each test gets its own installation, so messages created or marked in one store do not show in
// another test.
class VXOffline : public ::testing::Test {
protected:
    // The store has to be in place before the login, because the login reads it; a missing one
    // gives code 2. A null argument means the sample store.
    void Start(const std::string* store = nullptr) {
        if (store)
            install.WriteStore(*store);
        else
            install.InstallSampleStore();
        install.Load();
        // A fatal assertion leaves only this function, so a test goes on after a failed login.
        ASSERT_EQ(install.Login("qzvk", "qzvk"), 0);
    }
    std::vector<std::string> ReceivedIds() {
        TVXListOfReceivedInput in{};
        TVXListOfMessOutput out{};
        install.binding.GetListOfReceivedMessages(in, out);
        std::vector<std::string> ids;
        for (int i = 0; i < out.dmRecordsLen; ++i)
            ids.push_back(U(out.dmRecords[i].dmId));
        FreeResultArray(out.dmRecords);
        return ids;
    }
    // Creates a message with a recipient and nothing else, and returns the id the store gave it.
    std::string CreateMessage() {
        TVXMessageCreateInput in{};
        // The record takes a pointer to writable text, so the string needs a variable that
        // outlives the call.
        std::u16string recipient = u"abc1234";
        in.dmEnvelope.dbIDRecipient = recipient.data();
        TVXMessageCreateOutput out{};
        install.binding.CreateMessage(in, out);
        return U(out.dmId);
    }
    // The owners a search finds, by firm or last name.
    std::vector<std::string> Find(TVXOwnerInfo criteria) {
        // Passes the criteria as the input's first member. Fields left zero are no criteria.
        TVXFindDBInput in{criteria};
        TVXFindDBOutput out{};
        install.binding.FindMailvault(in, out);
        // A search that finds nothing still succeeds with this code; only the count and the null
        // array tell.
        EXPECT_EQ(U(out.dbStatus.dbStatusCode), "0000");
        std::vector<std::string> ids;
        // The ids are copied into strings of the test's own, since the library's strings hold only
        // until the next call.
        for (int i = 0; i < out.dbResultsLen; ++i)
            ids.push_back(U(out.dbResults[i].dbId));
        if (out.dbResultsLen == 0) {
            EXPECT_EQ(out.dbResults, nullptr);
        }
        // The result array belongs to the caller, and passing null after an empty search is
        // allowed.
        FreeResultArray(out.dbResults);
        return ids;
    }

    TVXTestInstall install;
};

TEST_F(VXOffline, LoginCodes) {
    install.InstallSampleStore();
    install.Load();
    // The store exists here, so code 1 comes from the wrong password alone.
    EXPECT_EQ(install.Login("qzvk", "x"), 1);
    EXPECT_EQ(install.Login("qzvk", "qzvk"), 0);
    // The same login that just gave 0 now gives 2, which shows that each login looks for the store
    // file again.
    std::filesystem::remove(install.Store());
    EXPECT_EQ(install.Login("qzvk", "qzvk"), 2);
}

TEST_F(VXOffline, ReceivedListNumbersFromZero) {
    Start();
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    install.binding.GetListOfReceivedMessages(in, out);
    // Stops the test on a wrong count, before the loop reads beyond the array.
    ASSERT_EQ(out.dmRecordsLen, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out.dmRecords[i].dmOrdinal, i);
    EXPECT_EQ(U(out.dmRecords[0].dmId), "38");
    EXPECT_EQ(U(out.dmRecords[0].dmSender), "ABC Trading s.r.o.");
    EXPECT_EQ(out.dmRecords[0].dmMessageStatus, 4);
    // Dates are ISO 8601 as stored, local time.
    EXPECT_DOUBLE_EQ(out.dmRecords[0].dmDeliveryTime, kx::EncodeDate(2026, 3, 2) + kx::EncodeTime(9, 15, 0, 0));
    EXPECT_EQ(U(out.dmStatus.dmStatusCode), "0000");
    FreeResultArray(out.dmRecords);
}

TEST_F(VXOffline, CreateMessageCountsOnFromLastDmID) {
    Start();
    // The sample store's last id is 41, so the first new message is 42 and the second 43. The
    // counter is shared by received and sent messages.
    EXPECT_EQ(CreateMessage(), "42");
    EXPECT_EQ(CreateMessage(), "43");
    TVXListOfSentInput in{};
    TVXListOfMessOutput out{};
    install.binding.GetListOfSentMessages(in, out);
    // One sent message comes with the sample store and two were just created; new ones go to the
    // end, so index 2 is message 43.
    ASSERT_EQ(out.dmRecordsLen, 3);
    EXPECT_EQ(U(out.dmRecords[2].dmId), "43");
    EXPECT_EQ(U(out.dmRecords[2].dbIDRecipient), "abc1234");
    FreeResultArray(out.dmRecords);
}

TEST_F(VXOffline, MarkedMessageShowsStatus7AndSentOnesStayAsTheyAre) {
    Start();
    TVXMarkMessOutput mark{};
    install.binding.MarkMessageAsDownloaded(u"38", mark);
    EXPECT_EQ(U(mark.dmStatus.dmStatusCode), "0000");
    TVXMessEnvelDownOutput env{};
    // The envelope is fetched by a separate call, so the status 7 comes from the store and not
    // from the answer to the marking.
    install.binding.MessageEnvelopeDownload(u"38", env);
    EXPECT_EQ(env.dmReturnedMessageEnvelope.dmMessageStatus, 7);
    EXPECT_EQ(U(env.dmReturnedMessageEnvelope.dmDm.dmAnnotation), "Objednávka č. 17");

    TVXMarkMessOutput sent{};
    // Message 41 is a sent one. Marking it reports success all the same, but its status stays 6.
    install.binding.MarkMessageAsDownloaded(u"41", sent);
    EXPECT_EQ(U(sent.dmStatus.dmStatusCode), "0000");
    TVXDeliveryMessageOutput delivery{};
    install.binding.GetDeliveryInfo(u"41", delivery);
    EXPECT_EQ(delivery.dmDelivery.dmMessageStatus, 6);
}

// A field that a contact lacks does not rule it out; only a present field that fails to match
// does. The type has to match as well, which is why a4 and a5 appear in neither search by type.
TEST_F(VXOffline, Search) {
    const std::string store = R"(<S><Contacts>
      <Contact><dbID>a1</dbID><dbType>PFO</dbType><firmName>ABC Trading</firmName></Contact>
      <Contact><dbID>a2</dbID><dbType>PFO</dbType><pnLastName>Novák</pnLastName></Contact>
      <Contact><dbID>a3</dbID><dbType>PFO</dbType><firmName>Xyz Trading</firmName></Contact>
      <Contact><dbID>a4</dbID><dbType>PO</dbType><firmName>ABC Trading</firmName></Contact>
      <Contact><dbID>a5</dbID><dbType>FO</dbType><pnFirstName>Eva</pnFirstName>
               <pnLastNameAtBirth>Malá</pnLastNameAtBirth><biDate>no date</biDate></Contact>
    </Contacts></S>)";
    Start(&store);
    std::u16string abc = u"abc", none = u"zz9", a5 = u"a5", nov = u"NOV";
    TVXOwnerInfo byFirm{};
    byFirm.dbType = vxPFO;
    byFirm.firmName = abc.data();
    // a1 matches "abc" without regard to case, a2 has no firm name and so stays in, and a3 drops
    // out because its firm is "Xyz Trading".
    EXPECT_EQ(Find(byFirm), (std::vector<std::string>{"a1", "a2"}));
    TVXOwnerInfo byName{};
    byName.dbType = vxPFO;
    // Reduced to the letters a to z, "Novák" becomes "novk", which still begins with "nov". a1 and
    // a3 have no last name and stay in.
    byName.pnLastName = nov.data();
    // "NOV" matches "Novák" by its letters a to z.
    EXPECT_EQ(Find(byName), (std::vector<std::string>{"a1", "a2", "a3"}));
    // An id that no contact has gives an empty list, not an error.
    TVXOwnerInfo byMissingId{};
    byMissingId.dbId = none.data();
    EXPECT_TRUE(Find(byMissingId).empty());

    // Calls the library directly, because Find returns ids only and this check needs the other
    // fields of the record.
    TVXFindDBInput in{};
    in.dbOwnerInfo.dbId = a5.data();
    TVXFindDBOutput out{};
    install.binding.FindMailvault(in, out);
    ASSERT_EQ(out.dbResultsLen, 1);
    EXPECT_EQ(U(out.dbResults[0].pnLastNameAtBirth), "Malá");
    EXPECT_EQ(U(out.dbResults[0].pnFirstName), "Eva");
    EXPECT_EQ(out.dbResults[0].dbType, vxFO);
    // Text that is no date leaves the field as the caller set it.
    EXPECT_EQ(out.dbResults[0].biDate, 0);
    FreeResultArray(out.dbResults);
}

// Contents carry 32-bit counts: one beyond a 16-bit count reads back whole.
TEST_F(VXOffline, FileContentOfAllByteValuesReadsBack) {
    // 65536 is the first size that 16 bits cannot hold: cut to 16 bits it would read as 0. 256
    // covers each byte value once.
    for (int size : {256, 65536}) {
        std::string bytes;
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(i % 256));
        // The store holds one received message with one file, and the content goes in as Base64
        // broken into lines, so the reader has to skip the line breaks.
        const std::string store = "<S><Messages lastDmID='1'><Message inout='in'><dmID>1</dmID><dmFiles><dmFile>"
                                  "<dmEncodedContent>" + kx::EncodeBase64Lines(bytes) + "</dmEncodedContent>"
                                  "<dmFileMetaType>2</dmFileMetaType><dmFileDescr>all.bin</dmFileDescr>"
                                  "</dmFile></dmFiles><dmDeliveryTime>2026-01-02T03:04:05Z</dmDeliveryTime>"
                                  "</Message></Messages></S>";
        install.WriteStore(store);
        // The library is loaded on the first pass only. On the second, the new login is what
        // brings in the rewritten store.
        if (!install.binding.Loaded())
            install.Load();
        ASSERT_EQ(install.Login("qzvk", "qzvk"), 0);
        TVXMessDownOutput out{};
        install.binding.MessageDownload(u"1", out);
        ASSERT_EQ(out.dmReturnedMessage.dmDm.dmFilesLen, 1) << size;
        TVXFile& f = out.dmReturnedMessage.dmDm.dmFiles[0];
        // Fatal, because the comparison below reads as many bytes as were put in.
        ASSERT_EQ(f.dmEncodedContentLen, size);
        EXPECT_EQ(std::memcmp(f.dmEncodedContent, bytes.data(), bytes.size()), 0) << size;
        // The 2 in the store's dmFileMetaType arrives as this enumeration value.
        EXPECT_EQ(f.dmFileMetaType, vx_signature);
        EXPECT_EQ(U(f.dmFileDescr), "all.bin");
        // The file has only encoded content; the pointer for the other kind stays null.
        EXPECT_EQ(f.dmXMLContent, nullptr);
        EXPECT_NE(out.dmReturnedMessage.dmDeliveryTime, 0);
        // The content goes before the array, since f refers to an element inside that array.
        FreeResultArray(f.dmEncodedContent);
        FreeResultArray(out.dmReturnedMessage.dmDm.dmFiles);
    }
}

TEST_F(VXOffline, MalformedStoreIsEmptyAndBadBooleanRaises) {
    const std::string broken = "<S><Contacts>";
    // The text ends before its elements are closed. Start still expects login code 0, so a store
    // that cannot be parsed counts as an empty one and not as a missing one.
    Start(&broken);
    // With no criteria set the search would return any contact there is, so an empty result means
    // the store holds none.
    TVXOwnerInfo any{};
    EXPECT_TRUE(Find(any).empty());

    const std::string badBool = "<S><Contacts><Contact><dbID>b</dbID><dbEffectiveOVM>maybe</dbEffectiveOVM>"
                                "</Contact></Contacts></S>";
    install.WriteStore(badBool);
    // The bad value does not disturb the login; it surfaces when the contact is turned into a
    // record.
    ASSERT_EQ(install.Login("qzvk", "qzvk"), 0);
    std::u16string b = u"b";
    TVXFindDBInput in{};
    in.dbOwnerInfo.dbId = b.data();
    TVXFindDBOutput out{};
    EXPECT_THROW(install.binding.FindMailvault(in, out), mailvault::EVXCallError);
}

TEST_F(VXOffline, ListLongerThanItsCountCanCarryRaises) {
    // 65535 is the largest count 16 bits can carry. One entry more would wrap to 0 and look like
    // an empty answer, so the call has to raise.
    for (int n : {65535, 65536}) {
        std::string store = "<S><Contacts>";
        for (int i = 0; i < n; ++i)
            store += "<Contact><dbType>FO</dbType></Contact>";
        store += "</Contacts></S>";
        install.WriteStore(store);
        if (!install.binding.Loaded())
            install.Load();
        ASSERT_EQ(install.Login("qzvk", "qzvk"), 0);
        // Empty criteria match each contact, so the whole store becomes the answer.
        TVXFindDBInput in{};
        TVXFindDBOutput out{};
        if (n == 65535) {
            install.binding.FindMailvault(in, out);
            EXPECT_EQ(out.dbResultsLen, 65535);
            FreeResultArray(out.dbResults);
        } else {
            EXPECT_THROW(install.binding.FindMailvault(in, out), mailvault::EVXCallError);
            // The failed call leaves the count at the 0 it was given, so there is no array to
            // free.
            EXPECT_EQ(out.dbResultsLen, 0);
        }
    }
}

TEST_F(VXOffline, StringsStayValidUntilTheNextCall) {
    Start();
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    install.binding.GetListOfReceivedMessages(in, out);
    ASSERT_EQ(out.dmRecordsLen, 3);
    // The texts are read after the call has returned and before any other call to the library, the
    // span in which its pointers hold.
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i)
        seen.push_back(U(out.dmRecords[i].dmAnnotation));
    EXPECT_EQ(seen, (std::vector<std::string>{"Objednávka č. 17", "Faktura 2026/11", "Dotaz"}));
    // Frees the array of records only; the strings its fields point to are not the caller's to
    // free.
    FreeResultArray(out.dmRecords);
}

TEST_F(VXOffline, BeforeTheStoreIsLoadedAnswersLeaveOutputsAlone) {
    install.InstallSampleStore();
    install.Load();
    std::u16string u = u"qzvk";
    // Hands over the credentials without the fixture's usual Login, so the calls below meet a
    // library whose store has not been read.
    install.binding.SetUserAndPass(u.c_str(), u.c_str());
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    install.binding.GetListOfReceivedMessages(in, out);
    // The output was zeroed above. The null status code is what tells this from an empty list,
    // which would carry "0000".
    EXPECT_EQ(out.dmRecordsLen, 0);
    EXPECT_EQ(out.dmStatus.dmStatusCode, nullptr);
    TVXMarkMessOutput mark{};
    install.binding.MarkMessageAsDownloaded(u"38", mark);
    // Unlike the list, marking does fill in a status here, an error code in place of "0000".
    EXPECT_EQ(U(mark.dmStatus.dmStatusCode), "0012");
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// vxcall, the command-line caller, against an installation in a temporary
// folder (the program folder's environment names it).
class VXOfflineVxcall : public ::testing::Test {
protected:
    // The library is only copied into place. It is not loaded into the test's process, because
    // vxcall loads it in its own.
    VXOfflineVxcall() {
        std::filesystem::copy_file(KX_VX_SO, install.PlugIns() / "libVX.so");
    }
    // Takes the arguments by value so that it can put the program's path in front of them.
    ProcessResult Vxcall(std::vector<std::string> args) {
        args.insert(args.begin(), std::string(KX_BINARY_DIR) + "/bin/vxcall");
        return RunProcess(args);
    }
    TVXTestInstall install;
};

TEST_F(VXOfflineVxcall, SampleStoreAnswers) {
    install.InstallSampleStore();
    // "--" ends one operation and starts the next, and all run in one process in the order given.
    // The order matters: the second message gets 43 after 42, and message 39 shows status 7
    // because the marking comes before its envelope is read.
    ProcessResult r = Vxcall({"--user", "qzvk", "--password", "qzvk", "GetListOfReceivedMessages", "--",
                              "CreateMessage", "dmEnvelope.dbIDRecipient=abc1234", "--", "CreateMessage", "--",
                              "MarkMessageAsDownloaded", "dmId=39", "--", "MessageEnvelopeDownload", "dmId=39"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Each text is searched for on its own, so the output may hold other lines between them.
    for (const char* line :
         {"DummyOperation=0\n== GetListOfReceivedMessages\ndmRecordsLen=3\n", "dmRecords[0].dmOrdinal=0\n",
          "dmRecords[1].dmOrdinal=1\n", "dmRecords[2].dmOrdinal=2\n", "== CreateMessage\ndmId=42\n",
          "== CreateMessage\ndmId=43\n", "dmReturnedMessageEnvelope.dmMessageStatus=7\n"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << " in\n" << r.output;
}

// A refused login is an answer, not a failure: vxcall prints the code and exits with 0. Exit code
// 1 is for what it cannot carry out, such as an unknown operation or field.
TEST_F(VXOfflineVxcall, LoginCodesAndErrors) {
    struct Case {
        bool store;
        std::vector<std::string> args;
        int exitCode;
        const char* output;
    } cases[] = {
        {true, {"--user", "qzvk", "--password", "x"}, 0, "DummyOperation=1\n"},
        {false, {"--user", "qzvk", "--password", "qzvk"}, 0, "DummyOperation=2\n"},
        {true, {"--user", "qzvk", "--password", "qzvk", "Nothing"}, 1, "error: Unknown operation Nothing."},
        {true, {"--user", "qzvk", "--password", "qzvk", "CreateMessage", "dmEnvelope.nope=1"}, 1,
         "error: Unknown field 'nope'."},
    };
    for (const Case& c : cases) {
        // The cases share one installation, so each starts by removing the store the case before
        // may have left.
        std::filesystem::remove(install.Store());
        if (c.store)
            install.InstallSampleStore();
        ProcessResult r = Vxcall(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    }
    // The path given with --lib names a file that does not exist, so the loading fails before the
    // made-up login can matter.
    ProcessResult missing = Vxcall({"--lib", (install.PlugIns() / "none.so").string(), "--user", "a", "--password", "b"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output.rfind("error: WINERR_", 0), 0u) << missing.output;
}

}  // namespace
}  // namespace kx::test
