// The data box records: change flags through the published properties,
// deep copies of attachments, the checks before sending and the account row.
#include <gtest/gtest.h>

#include <cstring>

#include "common/files/password_form.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/vx_binding.h"

namespace mailvault {
namespace {

// A value of the property's kind that differs from a new record's.
TPropertyValue OtherValue(TPropertyKind kind) {
    // The type returned has to be the one the property's getter gives for that kind, as the two
    // values are later compared directly. The default branch serves the remaining kinds, which
    // hold whole numbers.
    switch (kind) {
    case TPropertyKind::Text:
        return std::string("x");
    case TPropertyKind::Boolean:
        return true;
    case TPropertyKind::DateTime:
        return 46000.5;
    default:
        return int64_t{3};
    }
}

// Works through the property table and checks get, set and flags together. flagOf translates a
// property's index into the index of the flag it should raise.
template <typename T>
void ExpectEachSetterRaisesItsOwnFlag(size_t (*flagOf)(size_t)) {
    const auto& props = T::Properties();
    for (size_t i = 0; i < props.size(); ++i) {
        // A new record for each property, so that a flag raised by an earlier one cannot be
        // mistaken for this one's.
        T r;
        props[i].set(r, props[i].get(r));  // the same value: nothing changes
        EXPECT_FALSE(r.Modified) << props[i].name;
        props[i].set(r, OtherValue(props[i].kind));
        EXPECT_TRUE(r.Modified) << props[i].name;
        // Looks at all the flags and not just the expected one, so a setter that raises a
        // neighbour's flag as well is caught.
        for (size_t f = 0; f < T::kFlagCount; ++f)
            EXPECT_EQ(r.Changed[f], f == flagOf(i)) << props[i].name << " flag " << f;
        EXPECT_EQ(props[i].get(r), OtherValue(props[i].kind)) << props[i].name;
    }
}

TEST(MailvaultRecords, EachPublishedPropertyRaisesItsOwnFlagOnlyOnChange) {
    EXPECT_EQ(TVXContact::Properties().size(), 27u);
    EXPECT_EQ(TVXMessage::Properties().size(), 31u);
    ExpectEachSetterRaisesItsOwnFlag<TVXContact>([](size_t i) { return i; });
    // For messages the first 30 properties share their index with their flag. The last one, i =
    // 30, is the exception and raises kTypeFlag.
    ExpectEachSetterRaisesItsOwnFlag<TVXMessage>([](size_t i) { return i < 30 ? i : TVXMessage::kTypeFlag; });
}

TEST(MailvaultRecords, SettingBackLeavesTheFlagRaised) {
    TVXMessage m;
    m.Set_dmID("1");
    m.Set_dmID("1");
    // The text is back at its first value, but the flag stays up: it says that a setter changed
    // something, not that the record differs from its start.
    m.Set_dmID("");
    EXPECT_TRUE(m.Changed[0]);
    EXPECT_EQ(m.dmID(), "");
    TVXMessage fresh;
    EXPECT_FALSE(fresh.Sent);
    EXPECT_EQ(fresh.ObjectKey, TRecordKey{});
}

// The result borrows its pointers from the two arguments. They must outlive it and must not grow
// in the meantime, which is why they come in as references to the caller's variables.
TVXFile MakeFile(std::u16string& descr, std::string& bytes) {
    // The empty braces set the fields not filled here to zero, so dmXMLContent is a null pointer.
    TVXFile f{};
    f.dmFileDescr = descr.data();
    f.dmEncodedContent = reinterpret_cast<uint8_t*>(bytes.data());
    f.dmEncodedContentLen = static_cast<int32_t>(bytes.size());
    f.dmFileMetaType = vx_enclosure;
    return f;
}

TEST(MailvaultRecords, AttachmentsAndEventsCompareByContent) {
    std::u16string descr = u"a.txt";
    // The zero byte in the middle shows that contents are taken by their length and not up to a
    // terminator.
    std::string bytes("a\0b", 3);
    TVXFile files[1] = {MakeFile(descr, bytes)};
    TVXDmMessage dm{};
    dm.dmFiles = files;
    dm.dmFilesLen = 1;
    TVXMessage m;
    m.AssignFromDmMessage(dm);
    ASSERT_EQ(m.Files.size(), 1u);
    EXPECT_EQ(m.Files[0].EncodedContent, bytes);
    // The message holds its own copy.
    bytes[0] = 'z';
    EXPECT_EQ(m.Files[0].EncodedContent[0], 'a');
    // Lowers the flags and then restores the first byte, so the second assignment brings exactly
    // what the message already holds.
    m.Changed = {};
    bytes[0] = 'a';
    m.AssignFromDmMessage(dm);
    EXPECT_TRUE(m.Changed[TVXMessage::kFilesFlag]);  // raised in every case

    std::u16string text = u"Dodáno";
    TVXEvent events[1] = {{45000.25, text.data()}};
    TVXDelivery d{};
    d.dmEvents = events;
    d.dmEventsLen = 1;
    m.AssignFromDelivery(d);
    EXPECT_TRUE(m.Changed[TVXMessage::kEventsFlag]);
    m.Changed = {};
    // Unlike attachments, events are compared with those held, so assigning the same ones again
    // leaves their flag down.
    m.AssignFromDelivery(d);
    EXPECT_FALSE(m.Changed[TVXMessage::kEventsFlag]);
    EXPECT_EQ(m.Events[0].Descr, "Dodáno");
}

TEST(MailvaultRecords, ExportFilesDeepCopiesAndRefusesTooMany) {
    std::u16string descr = u"b.pdf";
    std::string bytes = "%PDF";
    TVXMessage m;
    m.AddFile(MakeFile(descr, bytes));
    TVXFile* out = nullptr;
    uint16_t count = 0;
    m.ExportFiles(out, count);
    ASSERT_EQ(count, 1);
    // The exported pointer differs from the source buffer, so what is released below is the
    // export's own memory.
    EXPECT_NE(out[0].dmEncodedContent, reinterpret_cast<uint8_t*>(bytes.data()));
    EXPECT_EQ(std::memcmp(out[0].dmEncodedContent, "%PDF", 4), 0);
    EXPECT_EQ(std::u16string(out[0].dmFileDescr), u"b.pdf");
    // An empty text is exported as a null pointer, not as an empty string.
    EXPECT_EQ(out[0].dmXMLContent, nullptr);
    // Each export needs this call, with the count it returned. It also sets the pointer to null,
    // so the variable can be used for the next export.
    ReleaseExportedFiles(out, count);
    EXPECT_EQ(out, nullptr);

    // The count handed out is a 16-bit number, in which 65536 would wrap to 0. The export
    // therefore throws instead of reporting no files; the recipients below follow the same rule.
    m.Files.resize(65536);
    EXPECT_THROW(m.ExportFiles(out, count), kx::EKxError);
    m.Recipients.resize(65536);
    TVXRecipient* recipients = nullptr;
    EXPECT_THROW(m.ExportRecipients(recipients, count), kx::EKxError);
}

TEST(MailvaultRecords, ReplaceAndRemoveFiles) {
    std::u16string a = u"a", b = u"b";
    std::string x = "x", y = "y";
    TVXMessage m;
    EXPECT_EQ(m.AddFile(MakeFile(a, x)), 0u);
    EXPECT_EQ(m.AddFile(MakeFile(b, y)), 1u);
    m.ReplaceFile(0, MakeFile(b, x));
    EXPECT_EQ(m.Files[0].FileDescr, u"b");
    // Removal closes the gap: the second attachment moves to index 0. Indexes kept from AddFile
    // are no longer valid after it.
    EXPECT_TRUE(m.RemoveFile(0));
    ASSERT_EQ(m.Files.size(), 1u);
    EXPECT_EQ(m.Files[0].EncodedContent, "y");
    // One attachment is left, so index 5 is out of range and throws.
    EXPECT_THROW(m.RemoveFile(5), kx::EKxError);
}

TEST(MailvaultRecords, CheckBeforeSend) {
    std::u16string named = u"named.txt", empty = u"";
    std::string some = "data", none;
    // The first case shows that the check does not stop at the first fault but gathers all of
    // them. The last one is a complete message and expects no lines.
    struct Case {
        const char* recipient;
        std::vector<TVXFile> files;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}, {"Není vyplněno ID příjemce.", "Datová zpráva neobsahuje alespoň jednu přílohu."}},
        {"box1", {MakeFile(named, none)}, {"Příloha 'named.txt' je prázdná."}},
        {"box1", {MakeFile(named, some), MakeFile(empty, some)}, {"Příloha č.1 nemá jméno souboru."}},
        {"box1", {MakeFile(named, some)}, {}},
    };
    for (const Case& c : cases) {
        TVXMessage m;
        m.Set_dbIDRecipient(c.recipient);
        for (const TVXFile& f : c.files)
            m.AddFile(f);
        // Starts with a leftover line to show that the list is replaced, even when the message has
        // no faults.
        std::vector<std::string> lines = {"old"};
        EXPECT_EQ(m.CheckBeforeSend(&lines), c.lines.empty());
        EXPECT_EQ(lines, c.lines);
    }
    // Without a list the lines go to the plug-in's handler.
    static std::vector<std::string> shown;
    // The list is static because the handler is a lambda without captures and could not reach a
    // local variable.
    SetSendErrorsHandler([](const std::vector<std::string>& l) { shown = l; });
    TVXMessage m;
    EXPECT_FALSE(m.CheckBeforeSend(nullptr));
    EXPECT_EQ(shown.size(), 2u);
    // Takes the handler away again, as it is set for the whole process and would otherwise still
    // be called in later tests.
    SetSendErrorsHandler(nullptr);
}

TEST(MailvaultRecords, CopyFromCopiesValuesNotFlagsSentOrRecipients) {
    std::u16string a = u"a";
    std::string x = "x";
    TVXMessage source;
    source.Set_dmAnnotation("Předmět");
    source.Set_dmDeliveryTime(45001.5);
    source.AddFile(MakeFile(a, x));
    source.Events.push_back({1.0, "e"});
    source.ObjectKey = {488, 12};
    source.Sent = true;
    source.Recipients.push_back({"r", "", 0, ""});
    TVXMessage target;
    // The target gets a recipient of its own, so the check at the end can tell whether the copy
    // left the list alone or replaced it.
    target.Recipients.push_back({"mine", "", 0, ""});
    target.CopyFrom(source);
    EXPECT_EQ(target.dmAnnotation(), "Předmět");
    EXPECT_EQ(target.dmDeliveryTime(), 45001.5);
    // The values arrive without passing for edits: a copied record counts as unchanged, although
    // its texts, dates and attachments are new.
    EXPECT_FALSE(target.Modified);
    EXPECT_FALSE(target.Changed[14]);
    EXPECT_EQ(target.Files, source.Files);
    EXPECT_EQ(target.Events, source.Events);
    EXPECT_EQ(target.ObjectKey, (TRecordKey{488, 12}));
    EXPECT_FALSE(target.Sent);
    ASSERT_EQ(target.Recipients.size(), 1u);
    EXPECT_EQ(target.Recipients[0].dbIDRecipient, "mine");
}

TEST(MailvaultRecords, OwnerInfoRoundTripAndEnvelopeWidening) {
    TVXContact c;
    c.Set_dbID("abc1234");
    c.Set_firmName("Žlutý kůň");
    c.Set_dbType(vxOVM);
    c.Set_biDate(30000);
    c.Set_dbOpenAddressing(true);
    // Starts with all pointers null, so no stray address stands in a field before the texts are
    // assigned.
    TVXOwnerInfo info{};
    c.AssignToOwnerInfo(info);
    TVXContact back;
    back.AssignFromOwnerInfo(info);
    // The texts in the structure are allocated by AssignToOwnerInfo and have to be released by the
    // caller. The checks on back come after this, so they also show that it holds its own copies.
    ReleaseOwnerInfoTexts(info);
    EXPECT_EQ(info.dbId, nullptr);
    EXPECT_EQ(back.firmName(), "Žlutý kůň");
    EXPECT_EQ(back.dbType(), vxOVM);
    EXPECT_EQ(back.biDate(), 30000);
    EXPECT_TRUE(back.dbOpenAddressing());
    EXPECT_FALSE(back.Changed[26]);  // IsSearchMailvault has no field of its own

    TVXMessage m;
    // A negative year shows that the sign survives the move to the envelope's field; read as
    // unsigned it would become a large positive number.
    m.Set_dmLegalTitleYear(-5);
    m.Set_dbIDRecipient("r1");
    TVXMessageEnvelopeSub sub{};
    // The message has no value for dmOVM. Setting it beforehand shows that the assignment leaves
    // such a field as the caller filled it.
    sub.dmOVM = 1;
    m.AssignToEnvelopeSub(sub);
    EXPECT_EQ(sub.dmLegalTitleYear, -5);
    EXPECT_EQ(sub.dmOVM, 1);
    EXPECT_EQ(std::u16string(sub.dbIDRecipient), u"r1");
    ReleaseEnvelopeSubTexts(sub);
}

TEST(MailvaultRecords, AccountFromRowLaterPasswordWins) {
    const std::string crypt = kx::ScrambleText("tajne");
    // Both password columns write the same field, in the order they stand in the row. An empty
    // PASS_CRYPT counts too: in the third case it clears the plain password read before it.
    struct Case {
        std::string row;
        std::string password;
    } cases[] = {
        {"<PASS>plain</PASS><PASS_CRYPT>" + crypt + "</PASS_CRYPT>", "tajne"},
        {"<PASS_CRYPT>" + crypt + "</PASS_CRYPT><PASS>plain</PASS>", "plain"},
        {"<PASS>plain</PASS><PASS_CRYPT></PASS_CRYPT>", ""},
    };
    for (const Case& c : cases) {
        // The object number is no number here and reads as 0 without failing the row, and the
        // column OTHER, which the account does not know, is passed over.
        kx::XmlDocument doc = kx::XmlDocument::LoadMemory(
            "<R><SOL_ID>488</SOL_ID><OBJECT_ID>x7</OBJECT_ID><NAME>Účet</NAME><MAILVAULT>box9</MAILVAULT>"
            "<UNAME>user</UNAME>" + c.row + "<OTHER>1</OTHER></R>");
        TDBMailvault a;
        a.ReadFromRow(doc.root());
        EXPECT_EQ(a.Password, c.password) << c.row;
        EXPECT_EQ(a.ObjectKey, (TRecordKey{488, 0}));
        EXPECT_EQ(a.ObjectName, "Účet");
        EXPECT_EQ(a.dbID, "box9");
        EXPECT_EQ(a.UserName, "user");
    }
    TDBMailvault a;
    a.Password = "tajne";
    // Scrambling the same text twice gives the same result, so the scrambled forms can be compared
    // directly.
    EXPECT_EQ(a.PasswordCrypt(), crypt);
}

}  // namespace
}  // namespace mailvault
