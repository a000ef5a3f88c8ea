// libVX.so against the loopback SOAP fake: the request bodies, the login and
// proxy credentials on the wire, the endpoints of VX.ini, the failures of
// the transport and the time-out, and the SOAP-to-record rules.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "vx/soap_fake.h"
#include "vx/vx_test_install.h"

namespace kx::test {
namespace {

using mailvault::FreeResultArray;

// XPath matches on the namespace address and not on the prefix, so these prefixes need not be the
// ones the library writes. An element in another namespace is not found: string() then gives an
// empty text and count() gives 0.
const kx::XmlNamespaces kNs = {{"s", "http://schemas.xmlsoap.org/soap/envelope/"},
                               {"v", "https://ws1.mailvault.example/v20"},
                               {"xsi", "http://www.w3.org/2001/XMLSchema-instance"}};

// GoogleTest makes a new fixture object for each test, so each test has its own install. A fake
// declared in a test body is destroyed before the fixture, and with it before the library is
// unloaded.
class VXSoap : public ::testing::Test {
protected:
    // VX.ini with all three endpoints at the fake, then the login.
    void Start(TSoapFake& fake, const std::string& extraIni = {}, const std::string& user = "u1",
               const std::string& password = "p1") {
        // The port is checked before any address is built from it. ASSERT macros return without a
        // value, so this helper has to be void.
        ASSERT_GT(fake.Port(), 0);
        // The extra text follows the fake's own, so a bare key such as "Timeout=2" belongs to the
        // section that text leaves open. The file is written before Load, so the settings are
        // there whenever the library reads them.
        install.WriteIni(fake.ConnectIni() + extraIni);
        install.Load();
        // Named strings keep the characters alive for the whole call, as only raw pointers are
        // passed on.
        std::u16string u = W(user), p = W(password);
        install.binding.SetUserAndPass(u.c_str(), p.c_str());
    }
    // Drops blank nodes and brings the XML to canonical form, so that indentation and attribute
    // order do not count in a comparison. Prefixes, texts and element order still do.
    static std::string C14N(const std::string& xml) {
        TempDir dir;
        WriteFile(dir / "doc.xml", xml);
        return RunProcess({"xmllint", "--noblanks", "--c14n", (dir / "doc.xml").string()}).output;
    }
    // Parses the recorded body anew for each question. Results of other XPath types come back as
    // text too, so a count is compared with "2" and a boolean with "true".
    static std::string At(const TFakeRequest& r, const std::string& xpath) {
        return kx::XmlDocument::LoadMemory(r.body).evalString(xpath, kNs);
    }

    TVXTestInstall install;
};

TEST_F(VXSoap, FindMailvaultBodyAndTwoOwners) {
    TSoapFake fake;
    Start(fake);
    // The ampersand makes the golden comparison cover escaping too. The strings are not const
    // because the record fields take pointers to mutable characters.
    std::u16string firm = u"ABC & syn", city = u"Brno";
    TVXFindDBInput in{};
    in.dbOwnerInfo.dbType = vxPO;
    in.dbOwnerInfo.firmName = firm.data();
    in.dbOwnerInfo.adCity = city.data();
    in.dbOwnerInfo.dbState = 1;
    TVXFindDBOutput out{};
    install.binding.FindMailvault(in, out);
    // An ASSERT, since the lines below index the array and must not run when it is shorter.
    ASSERT_EQ(out.dbResultsLen, 2);
    EXPECT_EQ(U(out.dbResults[0].dbId), "abc1234");
    EXPECT_EQ(U(out.dbResults[1].firmName), "Xyz Trading");
    EXPECT_EQ(out.dbResults[1].dbType, vxPO);
    EXPECT_EQ(out.dbResults[0].dbOpenAddressing, 1);
    EXPECT_EQ(out.dbResults[0].biDate, 0);  // nil: left as set
    EXPECT_EQ(U(out.dbStatus.dbStatusCode), "0000");
    // The array of a successful answer belongs to the caller, who has to free it once the last
    // field has been read.
    FreeResultArray(out.dbResults);

    std::vector<TFakeRequest> requests = fake.Requests();
    // One request in all: loading the library and setting the login sent nothing to the fake.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/VX/df");
    // The header value is a pair of quotes with nothing between them. SOAP 1.1 requires the header
    // even when it names no action.
    EXPECT_EQ(requests[0].headers["SOAPAction"], "\"\"");
    std::string golden = ReadFile(std::filesystem::path(KX_SOURCE_DIR) / "tests/vx/golden/find_mailvault.xml");
    EXPECT_EQ(C14N(requests[0].body), C14N(golden));
}

TEST_F(VXSoap, RequestCarriesBasicAuthOfTheLoginAndANewLoginReplacesIt) {
    TSoapFake fake;
    // The password holds a colon on purpose. In Basic credentials only the first colon separates,
    // so "alice:s3cr:et" still means user alice with password "s3cr:et".
    Start(fake, {}, "alice", "s3cr:et");
    EXPECT_EQ(install.binding.DummyOperation(u"ping"), 0);
    // The login changes on the loaded module, without a reload, and the next request has to carry
    // it.
    install.binding.SetUserAndPass(u"bob", u"pw");
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    std::vector<TFakeRequest> requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers["Authorization"], "Basic " + kx::EncodeBase64("alice:s3cr:et"));
    EXPECT_EQ(requests[1].headers["Authorization"], "Basic " + kx::EncodeBase64("bob:pw"));
    EXPECT_EQ(At(requests[0], "string(/s:Envelope/s:Body/v:DummyOperation)"), "ping");
}

TEST_F(VXSoap, NewLoginStartsOneFreshConnection) {
    TSoapFake fake;
    Start(fake);
    // Two calls before the change of login and two after it give pairs to compare: equal peers
    // mean a reused connection, different ones a new connection.
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    install.binding.SetUserAndPass(u"u2", u"p2");
    install.binding.SetUserAndPass(u"u3", u"p3");
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    std::vector<TFakeRequest> r = fake.Requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].peer, r[1].peer);  // one login: one connection
    EXPECT_NE(r[2].peer, r[1].peer);  // nothing of the old login is reused
    EXPECT_EQ(r[3].peer, r[2].peer);  // two logins in a row: one fresh start
    EXPECT_EQ(r[3].headers["Authorization"], "Basic " + kx::EncodeBase64("u3:p3"));
}

TEST_F(VXSoap, TrainingLoginInOtherLetterCaseGoesOnline) {
    TSoapFake fake;
    // The login differs from the training one only in letter case, so the comparison has to be
    // exact. The request must reach the fake with the letters as they were given.
    Start(fake, {}, "QZVK", "qzvk");
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].headers["Authorization"], "Basic " + kx::EncodeBase64("QZVK:qzvk"));
}

TEST_F(VXSoap, FailuresGiveTheirCodesAndDataOperationsRaise) {
    // Each case names the mode of the fake, the code DummyOperation returns and a part of the text
    // that the data operation raises.
    struct Case {
        const char* mode;
        int32_t code;
        const char* text;
    } cases[] = {{"401", 1, "401"},
                 {"fault", 3, "Fake fault"},
                 {"malformed", 3, "XML document SOAP answer is not well-formed: line 1: "}};
    for (const Case& c : cases) {
        // Each case has its own library and fake, so no connection or login of the case before is
        // left over. The fixture's install is not loaded here.
        TVXTestInstall local;
        TSoapFake fake(c.mode);
        local.WriteIni("[Connect]\nInfo=" + fake.Url("/VX/dx") + "\nOperations=" + fake.Url("/VX/dz") + "\n");
        local.Load();
        local.binding.SetUserAndPass(u"u", u"p");
        // DummyOperation reports a failure by its return value, while ConfirmDelivery below raises
        // the same kind of failure as an exception.
        EXPECT_EQ(local.binding.DummyOperation(u""), c.code) << c.mode;
        TVXConfirmDeliveryOutput out{};
        try {
            local.binding.ConfirmDelivery(u"5", out);
            // ADD_FAILURE only records the failure and throws nothing, so the loop goes on to the
            // remaining modes.
            ADD_FAILURE() << c.mode << ": no error";
        } catch (const mailvault::EVXCallError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        // The output was zeroed before the call, so a null pointer here shows that the failed call
        // left the status unset.
        EXPECT_EQ(out.dmStatus.dmStatusCode, nullptr);
    }
}

TEST_F(VXSoap, UnknownCertificateAuthorityFailsTheTransport) {
    TempDir dir;
    // A self-signed certificate made on the spot is in no trust store. The test needs the openssl
    // program on the path.
    ProcessResult made = RunProcess({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                     "-subj", "/CN=127.0.0.1", "-keyout", (dir / "key.pem").string(), "-out",
                                     (dir / "cert.pem").string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    TSoapFake fake("ok", (dir / "cert.pem").string(), (dir / "key.pem").string());
    ASSERT_GT(fake.Port(), 0);
    install.WriteIni("[Connect]\nOperations=" + fake.Url("/VX/dz", "https") + "\n");
    install.Load();
    install.binding.SetUserAndPass(u"u", u"p");
    // The same code as for the 401 answer and the time-out.
    EXPECT_EQ(install.binding.DummyOperation(u""), 1);
    // The handshake fails before any HTTP is sent, so the fake records no request and the login
    // does not leave the library.
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(VXSoap, OnlyInfoSetSendsOnlyTheInformationOperationsToIt) {
    TSoapFake fake;
    ASSERT_GT(fake.Port(), 0);
    // The other two services keep their default endpoints, which are not
    // reachable from here; the time-out bounds the wait.
    install.WriteIni("[Connect]\nInfo=" + fake.Url("/VX/dx") + "\nTimeout=3\n");
    install.Load();
    install.binding.SetUserAndPass(u"u", u"p");
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    install.binding.GetListOfReceivedMessages(in, out);
    // The fake's list has three records, so the information endpoint of the ini file was really
    // used.
    EXPECT_EQ(out.dmRecordsLen, 3);
    FreeResultArray(out.dmRecords);
    // Only a failure is expected, not a certain code, because the way an unreachable host fails
    // depends on the network.
    EXPECT_NE(install.binding.DummyOperation(u""), 0);
    TVXFindDBInput find{};
    TVXFindDBOutput found{};
    EXPECT_THROW(install.binding.FindMailvault(find, found), mailvault::EVXCallError);
    std::vector<TFakeRequest> requests = fake.Requests();
    // The two failed calls must not turn up here: a service without an entry does not fall back to
    // the Info address.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/VX/dx");
}

TEST_F(VXSoap, ProxyUserReachesTheProxy) {
    TSoapFake proxy;
    ASSERT_GT(proxy.Port(), 0);
    ScopedEnv httpProxy("http_proxy", proxy.Url(""));
    // Both spellings are cleared, so that a setting of the machine cannot exempt the host and lead
    // the request past the proxy.
    ScopedEnv noProxy("no_proxy", std::nullopt);
    ScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
    // The host does not have to resolve, since the proxy receives the whole address and the fake
    // answers in its place.
    install.WriteIni("[Connect]\nOperations=http://mailvault.test/VX/dz\n[Proxy]\nUserName=pu\nPassword=pp\n");
    install.Load();
    install.binding.SetUserAndPass(u"u", u"p");
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    std::vector<TFakeRequest> requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A plain HTTP request to a proxy carries the full address in its request line, not just the
    // path. This shows that the request went through the proxy.
    EXPECT_EQ(requests[0].path, "http://mailvault.test/VX/dz");
    // The proxy login comes from the ini file and is separate from the service login u and p.
    EXPECT_EQ(requests[0].headers["Proxy-Authorization"], "Basic " + kx::EncodeBase64("pu:pp"));
}

// Without VX.ini every service goes to its default endpoint, with no proxy
// login. The proxy of the environment (the fake) sees where each request
// would tunnel to and refuses it, so no outside host is contacted.
TEST_F(VXSoap, NoVXIniMeansTheDefaultEndpointsAndNoProxyLogin) {
    TSoapFake proxy;
    ASSERT_GT(proxy.Port(), 0);
    // The default endpoints use HTTPS, so it is the https variable that counts here, unlike in the
    // test above.
    ScopedEnv httpsProxy("https_proxy", proxy.Url(""));
    ScopedEnv httpsProxyUpper("HTTPS_PROXY", std::nullopt);
    ScopedEnv noProxy("no_proxy", std::nullopt);
    ScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
    // No WriteIni before this, so the plug-in folder holds no VX.ini.
    install.Load();
    install.binding.SetUserAndPass(u"u", u"p");
    TVXFindDBInput find{};
    TVXFindDBOutput found{};
    EXPECT_THROW(install.binding.FindMailvault(find, found), mailvault::EVXCallError);  // search
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    EXPECT_THROW(install.binding.GetListOfReceivedMessages(in, out), mailvault::EVXCallError);  // information
    EXPECT_EQ(install.binding.DummyOperation(u""), 1);  // operations
    std::vector<TFakeRequest> requests = proxy.Requests();
    // One request for each of the three services, so a refused tunnel is not tried again.
    ASSERT_EQ(requests.size(), 3u);
    for (TFakeRequest& r : requests) {
        // For HTTPS the proxy is asked for a tunnel to host and port, so the path stays unknown to
        // it.
        EXPECT_EQ(r.path, "ws1.mailvault.example:443");
        // Looked up with count(), because operator[] would add the missing header.
        EXPECT_EQ(r.headers.count("Proxy-Authorization"), 0u);
    }
}

TEST_F(VXSoap, SilentServiceEndsWithinTheTimeout) {
    TSoapFake fake("silent");
    Start(fake, "Timeout=2\n");
    // The steady clock is not moved by changes of the system time, so the measured span holds.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(install.binding.DummyOperation(u""), 1);
    // The limit is the time-out of 2 seconds plus 2 seconds of slack for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // A data operation raises the time-out as a transport failure.
    started = std::chrono::steady_clock::now();
    TVXConfirmDeliveryOutput out{};
    EXPECT_THROW(install.binding.ConfirmDelivery(u"1", out), mailvault::EVXCallError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(VXSoap, ACallTheServiceHoldsIsBrokenOffFromAnotherThread) {
    // The second argument names the operations whose answer the fake holds back until Release().
    TSoapFake fake("ok", std::vector<std::string>{"ConfirmDelivery"});
    // At 60 seconds the time-out lies well beyond the 30 seconds the breaker waits at most, so it
    // is the cancelling that ends the call.
    Start(fake, "Timeout=60\n");
    std::thread breaker([&] {
        // Once the request is with the service, the waiting side breaks it off.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Cancelling too early would find no call under way, so the thread polls until the fake
        // has seen the request. The deadline keeps it from waiting forever if none comes.
        while (fake.Requests().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(install.binding.CancelCall());
    });
    TVXConfirmDeliveryOutput out{};
    try {
        install.binding.ConfirmDelivery(u"1", out);
        ADD_FAILURE() << "the held call was not broken off";
    } catch (const mailvault::EVXCallError& e) {
        EXPECT_STREQ(e.what(), "The request was cancelled.");
    }
    // Both ways out of the try block lead here. A std::thread destroyed while still joinable ends
    // the program.
    breaker.join();
    // The break-off does not reach the next call.
    fake.Release();
    TVXConfirmDeliveryOutput next{};
    EXPECT_NO_THROW(install.binding.ConfirmDelivery(u"1", next));
    EXPECT_EQ(U(next.dmStatus.dmStatusCode), "0000");
    // The cancelled request and the new one; the library did not send the cancelled one again.
    EXPECT_EQ(fake.Requests().size(), 2u);
}

TEST_F(VXSoap, ListInputsOnTheWire) {
    // The offset 4294967297 is 2^32 + 1 and goes out as 1, its low 32 bits. A unit of -1 stands
    // for no unit and gives an empty nil element, while 0 is a real value and is written as "0".
    struct Case {
        int64_t unit;
        int64_t offset;
        const char* fromNil;
        const char* unitText;
        const char* unitNil;
        const char* offsetText;
    } cases[] = {
        {0, 0, "true", "0", "false", "0"},
        {-1, 4294967297LL, "true", "", "true", "1"},
        {12, 7, "true", "12", "false", "7"},
    };
    TSoapFake fake;
    Start(fake);
    for (const Case& c : cases) {
        TVXListOfReceivedInput in{};
        in.dmRecipientOrgUnitNum = c.unit;
        in.dmOffset = c.offset;
        TVXListOfMessOutput out{};
        install.binding.GetListOfReceivedMessages(in, out);
        ASSERT_EQ(out.dmRecordsLen, 3);
        // The ordinals and the dmType attribute come from the answer.
        EXPECT_EQ(out.dmRecords[0].dmOrdinal, 5);
        EXPECT_EQ(out.dmRecords[2].dmOrdinal, 7);
        EXPECT_EQ(U(out.dmRecords[0].dmType), "V");
        EXPECT_EQ(out.dmRecords[0].dmAttachmentSize, 12);
        EXPECT_EQ(out.dmRecords[0].dmAcceptanceTime, 0);
        EXPECT_NE(out.dmRecords[0].dmDeliveryTime, 0);
        // Freed in each round, as the next one starts with a new, empty output.
        FreeResultArray(out.dmRecords);
        const TFakeRequest last = fake.Requests().back();
        const std::string op = "/s:Envelope/s:Body/v:GetListOfReceivedMessages/";
        // The time was left at 0, which goes out as a nil element. string() of a missing attribute
        // would be empty, so "true" also proves that the attribute is there.
        EXPECT_EQ(At(last, "string(" + op + "v:dmFromTime/@xsi:nil)"), c.fromNil);
        EXPECT_EQ(At(last, "string(" + op + "v:dmToTime/@xsi:nil)"), c.fromNil);
        EXPECT_EQ(At(last, "string(" + op + "v:dmRecipientOrgUnitNum)"), c.unitText);
        // boolean() of a node set tells whether the attribute exists at all, so "false" means that
        // it was not written.
        EXPECT_EQ(At(last, "boolean(" + op + "v:dmRecipientOrgUnitNum/@xsi:nil)"), c.unitNil);
        EXPECT_EQ(At(last, "string(" + op + "v:dmOffset)"), c.offsetText);
        // The filter was not set, yet its element must still be in the body.
        EXPECT_EQ(At(last, "count(" + op + "v:dmStatusFilter)"), "1");
        EXPECT_EQ(At(last, "string(" + op + "v:dmLimit)"), "0");
    }
}

TEST_F(VXSoap, CheckMailvaultWritesItsOptionalElementsAndReadsABadStateAs1) {
    TSoapFake fake;
    Start(fake);
    std::u16string box = u"abc1234";
    TVXCheckDBInput in{};
    in.dbId = box.data();
    TVXCheckDBOutput out{};
    install.binding.CheckMailvault(in, out);
    EXPECT_EQ(out.dbState, 1);
    const TFakeRequest r = fake.Requests().back();
    EXPECT_EQ(At(r, "string(//v:CheckMailvault/v:dbApproved)"), "false");
    // The reference number stays null in the input, but its element is written all the same. The
    // approval, left at 0, goes out as "false".
    EXPECT_EQ(At(r, "count(//v:CheckMailvault/v:dbExternRefNumber)"), "1");
    EXPECT_EQ(At(r, "string(//v:CheckMailvault/v:dbID)"), "abc1234");
}

TEST_F(VXSoap, NewMessageFilesOnTheWire) {
    TSoapFake fake;
    Start(fake);
    std::u16string mime = u"application/pdf", descr = u"a.pdf", empty = u"";
    std::string content = "%PDF";
    // Zeroed, so that what the test does not set is null or 0. The second file has no content,
    // description or identifier.
    TVXFile files[2] = {};
    files[0].dmMimeType = mime.data();
    files[0].dmFileDescr = descr.data();
    files[0].dmFileMetaType = vx_main;
    files[0].dmEncodedContent = reinterpret_cast<uint8_t*>(content.data());
    // The content goes by its length and needs no terminator.
    files[0].dmEncodedContentLen = static_cast<int32_t>(content.size());
    files[1].dmMimeType = empty.data();
    files[1].dmFileMetaType = vx_enclosure;
    TVXMessageCreateInput in{};
    in.dmFiles = files;
    in.dmFilesLen = 2;
    // The low 32 bits of 2^32 + 2026 are 2026, which is the year expected in the envelope below.
    in.dmEnvelope.dmLegalTitleYear = 4294967296LL + 2026;
    TVXMessageCreateOutput out{};
    install.binding.CreateMessage(in, out);
    EXPECT_EQ(U(out.dmStatus.dmStatusCode), "0000");
    const TFakeRequest r = fake.Requests().back();
    const std::string f = "//v:CreateMessage/v:dmFiles/v:dmFile";
    EXPECT_EQ(At(r, "count(" + f + ")"), "2");
    EXPECT_EQ(At(r, "string(" + f + "[1]/@dmMimeType)"), "application/pdf");
    EXPECT_EQ(At(r, "string(" + f + "[1]/v:dmEncodedContent)"), kx::EncodeBase64(content));
    EXPECT_EQ(At(r, "string(" + f + "[2]/@dmFileMetaType)"), "enclosure");
    // The attribute is written even for a null pointer, whereas a file without content gets no
    // child element at all.
    EXPECT_EQ(At(r, "count(" + f + "[2]/@dmFileGuid)"), "1");
    EXPECT_EQ(At(r, "count(" + f + "[2]/*)"), "0");
    EXPECT_EQ(At(r, "string(//v:dmEnvelope/v:dmLegalTitleYear)"), "2026");
    EXPECT_EQ(At(r, "string(//v:dmEnvelope/v:dmOVM)"), "false");
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// Runs the vxcall program as a child process, so this process never loads the library and install
// serves only for its folders and files.
TEST(VXSoapVxcall, TwoOwnersAndTheLoginOnTheWire) {
    TVXTestInstall install;
    TSoapFake fake;
    ASSERT_GT(fake.Port(), 0);
    // Copied by hand because Load() would also bind the library here. The child is given no --lib
    // and so takes the copy in the plug-in folder.
    std::filesystem::copy_file(KX_VX_SO, install.PlugIns() / "libVX.so");
    install.WriteIni("[Connect]\nMailvault=" + fake.Url("/VX/df") + "\nOperations=" + fake.Url("/VX/dz") + "\n");
    ProcessResult r = RunProcess({std::string(KX_BINARY_DIR) + "/bin/vxcall", "--user", "U", "--password", "P",
                                  "FindMailvault", "dbOwnerInfo.firmName=ABC", "dbOwnerInfo.dbType=PO"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Matches three lines in one piece, which fixes their order as well: the login check, the
    // operation's heading, then the length of the array.
    EXPECT_NE(r.output.find("DummyOperation=0\n== FindMailvault\ndbResultsLen=2\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("dbResults[1].firmName=Xyz Trading\n"), std::string::npos) << r.output;
    std::vector<TFakeRequest> requests = fake.Requests();
    // The first request is the DummyOperation that vxcall sends after the login, the second is
    // FindMailvault.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].headers["Authorization"], "Basic " + kx::EncodeBase64("U:P"));
}

}  // namespace
}  // namespace kx::test
