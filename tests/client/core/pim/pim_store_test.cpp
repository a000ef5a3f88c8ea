// The folder store through its command line, over files that Python writes
// and reads as another program would: fields as read, the tie properties,
// the date rules of tasks and appointments, EntryIDs that would leave their
// folder, unreadable files and properties this layer does not know.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The result of one program run. Code stays negative when the program did not exit normally, so a
// crash can't be mistaken for an ordinary failure with code 1.
struct TKxpimRun {
    int Code = -1;
    std::string Out;
};

// Every run is a Prague session, so that times read into local time are known.
TKxpimRun Kxpim(const TempDir& dir, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The zone is set in the child's environment alone; the test process keeps its own.
    env.insert("TZ", "Europe/Prague");
    process.setProcessEnvironment(env);
    // The store's directory goes in front of the given arguments. They are passed as a list
    // without a shell, so JSON with quotes, spaces and accents needs no escaping.
    process.start(KX_KXPIM, QStringList{QString::fromStdString(dir.str())} + args);
    process.waitForFinished(-1);
    // Standard output is the one stream returned, so the tests that look for an error text expect
    // the program to print it there.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

// Only line ends are cut from the back, so trailing spaces in the output still count in a
// comparison.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// A failing script marks the test as failed but does not stop it; whatever was printed is still
// returned.
std::string RunPython(const std::string& script) {
    QProcess process;
    process.start("/usr/bin/python3", {"-c", QString::fromStdString(script)});
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return Trimmed(process.readAllStandardOutput().toStdString());
}

// A Python reader of one file's unfolded properties: prints NAME=VALUE lines
// of the item component for the names asked.
std::string PythonProps(const std::filesystem::path& file, const std::string& names) {
    // Unfolding joins a line break plus one space or tab, so "se" and " venty" become "seventy".
    // Parameters are dropped: TEL;TYPE=home:+420 999 prints TEL=+420 999. Matches come out in file
    // order, whatever the order of the names asked, and from every component. A group prefix stays
    // in the name, so item1.EMAIL is not found as EMAIL.
    return RunPython("import re\n"
                     "text = open(r'" + file.string() + "', encoding='utf-8').read()\n"
                     "text = re.sub(r'\\r?\\n[ \\t]', '', text)\n"
                     "out = []\n"
                     "for line in text.splitlines():\n"
                     "    name, _, value = line.partition(':')\n"
                     "    name = name.split(';')[0].upper()\n"
                     "    if name in '" + names + "'.split(','): out.append(name + '=' + value)\n"
                     "print('|'.join(out))\n");
}

// Reads the listing as one JSON object per line and keeps the program's order, which the tests
// index into. A non-zero exit code fails the test.
std::vector<QJsonObject> List(const TempDir& dir, const QString& kind) {
    const TKxpimRun run = Kxpim(dir, {"list", kind});
    EXPECT_EQ(run.Code, 0) << run.Out;
    std::vector<QJsonObject> rows;
    size_t pos = 0;
    while (pos < run.Out.size()) {
        size_t end = run.Out.find('\n', pos);
        // A last line without a line break ends at the end of the text.
        if (end == std::string::npos) end = run.Out.size();
        rows.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(run.Out.substr(pos, end - pos))).object());
        pos = end + 1;
    }
    return rows;
}

// Strings are returned as they are and everything else goes through toInt. A missing field
// therefore gives "0", not "", and a bool gives "0" for either value, which is why AllDayEvent is
// read with toBool instead.
std::string Field(const QJsonObject& row, const char* name) {
    const QJsonValue value = row.value(name);
    return value.isString() ? value.toString().toStdString() : std::to_string(value.toInt());
}

// A contact as another program writes it: folded lines, groups, a URI phone,
// properties this layer does not map, and a photo component it never reads.
void WriteForeignContact(const TempDir& dir, const std::string& uid, const std::string& extra = {}) {
    // The empty last element gives the file its final line break, and newline='' keeps Python from
    // changing the CRLF pairs. The extra text is pasted in as Python source, so it must be quoted
    // list elements, each followed by a comma. The UID differs from the file name on purpose of
    // telling the two apart in the results.
    RunPython("open(r'" + (dir.path() / "Contacts" / (uid + ".vcf")).string() +
              "', 'w', encoding='utf-8', newline='').write('\\r\\n'.join([\n"
              "  'BEGIN:VCARD', 'VERSION:4.0', 'UID:urn:uuid:foreign-" + uid + "',\n"
              "  'FN:Ing. Jana Nováková Ph.D.', 'N:Nováková;Jana;;Ing.;Ph.D.',\n"
              "  'ORG:Žluťoučký kůň\\\\, s.r.o.;Účtárna',\n"
              "  'item1.EMAIL;TYPE=work:jana@example.cz', 'EMAIL:druhy@example.cz',\n"
              "  'TEL;VALUE=uri;TYPE=\"work,voice\":tel:+420-111', 'TEL;TYPE=home:+420 999',\n"
              "  'TEL;TYPE=work,fax:+420 222', 'TEL;TYPE=cell:+420 333',\n"
              "  'ADR;TYPE=work:;Patro 2;Dlouhá 1;Praha;;110 00;Česko',\n"
              "  'BDAY:19750312', 'GENDER:F', 'CATEGORIES:Klienti, VIP',\n"
              "  'NOTE:a long note that another program folds over more than one line because it is longer than se',\n"
              "  ' venty-five octets',\n"
              "  'X-OTHER-APP;X-P=1:kept value', " + extra + "'END:VCARD', '']))\n");
}

// Runs the command-line program against a store of its own. GoogleTest builds a new fixture object
// for each test, so no test sees another's files.
class PimStoreKxpim : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders are made here because several tests write item files straight into them
        // before the program first runs.
        std::filesystem::create_directories(dir_.path() / "Contacts");
        std::filesystem::create_directories(dir_.path() / "Tasks");
        std::filesystem::create_directories(dir_.path() / "Calendar");
    }
    // The default extension fits tasks and appointments; contacts have to pass ".vcf".
    std::filesystem::path File(const char* folder, const std::string& id, const char* ext = ".ics") const {
        return dir_.path() / folder / (id + ext);
    }
    // Returns the id that the program prints for the new item, which is also the file's name
    // without its extension.
    std::string Add(const QString& kind, const QString& json) {
        const TKxpimRun run = Kxpim(dir_, {"add", kind, json});
        EXPECT_EQ(run.Code, 0) << run.Out;
        return Trimmed(run.Out);
    }
    TempDir dir_;
};

TEST_F(PimStoreKxpim, ReadsTheFieldsOfAContactWrittenByAnotherProgram) {
    WriteForeignContact(dir_, "c1");
    const std::vector<QJsonObject> rows = List(dir_, "contacts");
    ASSERT_EQ(rows.size(), 1u);
    // EntryID is the file name c1, not the UID inside. The first address is taken though it
    // carries a group prefix, the tel: of the URI phone is cut off, and the escaped comma in ORG
    // is read as a plain one. Key and LastSync show what a contact without tie properties gives.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"EntryID", "c1"},
        {"CompanyName", "Žluťoučký kůň, s.r.o."},
        {"Title", "Ing."},
        {"FirstName", "Jana"},
        {"LastName", "Nováková"},
        {"Suffix", "Ph.D."},
        {"Email1Address", "jana@example.cz"},
        {"BusinessTelephoneNumber", "+420-111"},
        {"BusinessFaxNumber", "+420 222"},
        {"MobileTelephoneNumber", "+420 333"},
        {"MailingAddressStreet", "Dlouhá 1"},
        {"MailingAddressCity", "Praha"},
        {"MailingAddressPostalCode", "110 00"},
        {"Birthday", "1975-03-12 00:00:00"},
        {"Gender", "1"},
        {"Categories", "Klienti, VIP"},
        {"Key", "0,0"},
        {"LastSync", ""},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(Field(rows[0], name), value) << name;
}

TEST_F(PimStoreKxpim, KeyPropertiesAreWrittenFoundAndRemoved) {
    // A second contact that sorts before b1 puts b1 at position 2, so the test can tell a position
    // from a mere "found".
    WriteForeignContact(dir_, "a0");
    WriteForeignContact(dir_, "b1");
    const auto file = File("Contacts", "b1", ".vcf");
    ASSERT_EQ(Kxpim(dir_, {"set-key", "contacts", "b1", "3,17"}).Code, 0);
    // The id comes before the solution here because the helper prints in file order.
    EXPECT_EQ(PythonProps(file, "X-KX-ITEMKEYSOL,X-KX-ITEMKEYID"), "X-KX-ITEMKEYID=17|X-KX-ITEMKEYSOL=3");
    // find prints a position that counts from 1, and -1 when no item has the key.
    EXPECT_EQ(Trimmed(Kxpim(dir_, {"find", "contacts", "3,17"}).Out), "2");
    EXPECT_EQ(Trimmed(Kxpim(dir_, {"find", "contacts", "3,18"}).Out), "-1");

    ASSERT_EQ(Kxpim(dir_, {"set-lastsync", "contacts", "b1", "2024-05-01 08:30:00"}).Code, 0);
    EXPECT_EQ(Field(List(dir_, "contacts")[1], "LastSync"), "2024-05-01 08:30:00");
    // A zero time and a zero key take the properties out of the file; they are not stored as
    // zeros, as the empty result below shows.
    ASSERT_EQ(Kxpim(dir_, {"set-lastsync", "contacts", "b1", "0"}).Code, 0);
    ASSERT_EQ(Kxpim(dir_, {"set-key", "contacts", "b1", "0,0"}).Code, 0);
    EXPECT_EQ(PythonProps(file, "X-KX-ITEMKEYSOL,X-KX-ITEMKEYID,X-KX-ITEMLASTSYNC"), "");
    const QJsonObject back = List(dir_, "contacts")[1];
    EXPECT_EQ(Field(back, "Key"), "0,0");
    EXPECT_EQ(Field(back, "LastSync"), "");
    EXPECT_EQ(Trimmed(Kxpim(dir_, {"find", "contacts", "3,17"}).Out), "-1");
}

TEST_F(PimStoreKxpim, AnItemWithOnlyTheIdReadsKeyZeroIdAndIsNeverFound) {
    // The solution property is left out, so the first half of the key reads as 0. Such a half key
    // is shown in the listing but find does not match it.
    WriteForeignContact(dir_, "c1", "'X-KX-ITEMKEYID:42', ");
    EXPECT_EQ(Field(List(dir_, "contacts")[0], "Key"), "0,42");
    EXPECT_EQ(Trimmed(Kxpim(dir_, {"find", "contacts", "0,42"}).Out), "-1");
}

TEST_F(PimStoreKxpim, UpdateKeepsWhatThisLayerDoesNotMap) {
    WriteForeignContact(dir_, "c1");
    const auto file = File("Contacts", "c1", ".vcf");
    // The update names a few fields. Mapped fields that it leaves out are emptied, so the street
    // and the postal code go while the city becomes Brno.
    ASSERT_EQ(Kxpim(dir_, {"update", "contacts", "c1",
                           R"({"FirstName":"Eva","LastName":"Malá","CompanyName":"Nová firma","Key":"3,17",)"
                           R"("MailingAddressCity":"Brno","BusinessTelephoneNumber":"+420 555"})"})
                  .Code,
              0);
    // Within one property the parts that are not mapped survive: the second part of ORG, and the
    // floor and country of ADR. The folded NOTE is compared after unfolding, so a new fold
    // position would not matter.
    EXPECT_EQ(PythonProps(file, "X-OTHER-APP,NOTE,UID,ORG,ADR"),
              "UID=urn:uuid:foreign-c1|ORG=Nová firma;Účtárna|ADR=;Patro 2;;Brno;;;Česko|"
              "NOTE=a long note that another program folds over more than one line because it is longer than "
              "seventy-five octets|X-OTHER-APP=kept value");
    // The home number stays, the work one is replaced in its URI form, the
    // second address stays beside the emptied first one.
    EXPECT_EQ(PythonProps(file, "TEL,EMAIL"), "EMAIL=druhy@example.cz|TEL=tel:+420 555|TEL=+420 999");
    const QJsonObject back = List(dir_, "contacts")[0];
    EXPECT_EQ(Field(back, "FirstName"), "Eva");
    EXPECT_EQ(Field(back, "MailingAddressCity"), "Brno");
    EXPECT_EQ(Field(back, "Key"), "3,17");
}

TEST_F(PimStoreKxpim, TaskDatesFollowTheStartDate) {
    // Empty dates write no property at all.
    const std::string none = Add("tasks", R"({"Subject":"Bez data","StartDate":"","DueDate":""})");
    EXPECT_EQ(PythonProps(File("Tasks", none), "DTSTART,DUE"), "");
    // A due date before the start is moved up to it: the 1st becomes the 10th. Both are written as
    // plain dates without a time.
    const std::string early =
        Add("tasks", R"({"Subject":"Dříve","StartDate":"2024-05-10 00:00:00","DueDate":"2024-05-01 00:00:00"})");
    EXPECT_EQ(PythonProps(File("Tasks", early), "DTSTART,DUE"), "DTSTART=20240510|DUE=20240510");
    // With a start and no due date, the due date takes the start's day.
    const std::string noDue = Add("tasks", R"({"Subject":"Bez termínu","StartDate":"2024-05-10 00:00:00"})");
    EXPECT_EQ(PythonProps(File("Tasks", noDue), "DTSTART,DUE"), "DTSTART=20240510|DUE=20240510");
    // A due date alone stands as given and brings no start with it.
    const std::string dueOnly = Add("tasks", R"({"Subject":"Jen termín","DueDate":"2024-06-01 00:00:00"})");
    EXPECT_EQ(PythonProps(File("Tasks", dueOnly), "DTSTART,DUE"), "DUE=20240601");
}

TEST_F(PimStoreKxpim, AppointmentEndingBeforeItsStartEndsAtTheStart) {
    // The end at 09:00 lies before the start at 10:00, so it is written as 10:00 and the
    // appointment has no length.
    const std::string id = Add(
        "appointments", R"({"Subject":"Porada","Start":"2024-05-01 10:00:00","End":"2024-05-01 09:00:00"})");
    EXPECT_EQ(PythonProps(File("Calendar", id), "DTSTART,DTEND"), "DTSTART=20240501T100000|DTEND=20240501T100000");
    const QJsonObject back = List(dir_, "appointments")[0];
    EXPECT_EQ(Field(back, "End"), "2024-05-01 10:00:00");
    // The id printed by add is the one the listing gives back, so callers can use it for later
    // commands.
    EXPECT_EQ(Field(back, "EntryID"), id);
}

TEST_F(PimStoreKxpim, UpdateKeepsTheComponentsOfACalendarFile) {
    // Two events share one UID: the main one, and a moved occurrence marked by RECURRENCE-ID. The
    // update has to reach the first and leave the second as it is.
    RunPython("open(r'" + File("Calendar", "e1").string() + "', 'w', newline='').write('\\r\\n'.join([\n"
              "  'BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Other//EN',\n"
              "  'BEGIN:VTIMEZONE', 'TZID:Europe/Prague', 'END:VTIMEZONE',\n"
              "  'BEGIN:VEVENT', 'UID:e1', 'SUMMARY:Old', 'DTSTART:20240501T100000', 'X-OTHER:keep',\n"
              "  'BEGIN:VALARM', 'ACTION:DISPLAY', 'TRIGGER:-PT30M', 'END:VALARM', 'END:VEVENT',\n"
              "  'BEGIN:VEVENT', 'UID:e1', 'RECURRENCE-ID:20240508T100000', 'SUMMARY:Moved', 'END:VEVENT',\n"
              "  'END:VCALENDAR', '']))\n");
    ASSERT_EQ(Kxpim(dir_, {"update", "appointments", "e1", R"({"Subject":"New","Start":"2024-05-02 11:00:00"})"}).Code,
              0);
    // The names asked include BEGIN, so the result also shows the order of the components and that
    // none was dropped or added.
    EXPECT_EQ(PythonProps(File("Calendar", "e1"), "BEGIN,SUMMARY,TZID,X-OTHER,TRIGGER,RECURRENCE-ID"),
              "BEGIN=VCALENDAR|BEGIN=VTIMEZONE|TZID=Europe/Prague|BEGIN=VEVENT|SUMMARY=New|X-OTHER=keep|BEGIN=VALARM|"
              "TRIGGER=-PT30M|BEGIN=VEVENT|RECURRENCE-ID=20240508T100000|SUMMARY=Moved");
    const QJsonObject back = List(dir_, "appointments")[0];
    EXPECT_EQ(Field(back, "Start"), "2024-05-02 11:00:00");
    // The alarm is stored relative to the start, so moving the start to 11:00 moves the reminder
    // to 10:30 without touching the alarm.
    EXPECT_EQ(Field(back, "ReminderTime"), "2024-05-02 10:30:00");
}

TEST_F(PimStoreKxpim, UtcTimesAreReadIntoLocalTime) {
    WriteFile(File("Calendar", "e1"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART:20240115T090000Z\r\n"
              "DTEND:20240115T100000\r\nSUMMARY:Zima\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const QJsonObject row = List(dir_, "appointments")[0];
    // Prague is one hour ahead of UTC in January, so 09:00Z reads as 10:00. The end has no Z and
    // is taken as local, which makes both equal.
    EXPECT_EQ(Field(row, "Start"), "2024-01-15 10:00:00");
    EXPECT_EQ(Field(row, "End"), "2024-01-15 10:00:00");
    // Fifteen minutes are counted back from the converted start, not from the 09:00 in the file.
    EXPECT_EQ(Field(row, "ReminderTime"), "2024-01-15 09:45:00");
}

// VTIMEZONE components as calendar programs write them: New York's rules
// under a name no zone database knows, London's last-Sunday rules, and a
// fixed zone that borrows a name the system knows otherwise.
constexpr const char* kZoneEast =
    "BEGIN:VTIMEZONE\r\nTZID:Kartex-East\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nDTSTART:20070311T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nDTSTART:20071104T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZNAME:EST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
// Here the standard part comes before the daylight part and the rules count Sundays from the
// month's end, so neither order nor direction may be assumed.
constexpr const char* kZoneWest =
    "BEGIN:VTIMEZONE\r\nTZID:Kartex-West\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nDTSTART:19961027T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nDTSTART:19810329T010000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// The zone has no offset from UTC all year, while the system's zone of that name is nine hours
// ahead. The result thus shows which of the two was used.
constexpr const char* kZoneFixedTokyo =
    "BEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0000\r\n"
    "DTSTART:19700101T000000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
// There are no rules inside, so the offset has to come from the system's zone of that name.
constexpr const char* kZoneNameOnly = "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nEND:VTIMEZONE\r\n";

// Both arguments are inserted as they are, so each must be empty or consist of complete lines
// ending in CRLF.
std::string CalendarFile(const std::string& zone, const std::string& times) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n" + zone +
           "BEGIN:VEVENT\r\nUID:e1\r\nSUMMARY:Porada\r\n" + times + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST_F(PimStoreKxpim, TimesOfEveryFormAreReadIntoPragueTime) {
    // One calendar text with the values expected from it; start and end are in Prague time, and
    // what names the case in a failure message.
    struct Case {
        const char* what;
        const char* zone;
        const char* times;
        const char* start;
        const char* end;
        bool allDay;
    };
    // In the first case 10:00 on 20 March is 14:00 UTC, as the file's zone already has summer
    // time, and 15:00 in Prague, which has not. In the second, Prague switches at 01:00 UTC: 00:30
    // UTC reads as 01:30, but 02:30 at +0100 is 01:30 UTC and reads as 03:30. The last case has no
    // DTEND, so its end stays empty.
    const Case cases[] = {
        {"the file's zone, winter and before Europe's summer time", kZoneEast,
         "DTSTART;TZID=Kartex-East:20240115T100000\r\nDTEND;TZID=Kartex-East:20240320T100000\r\n",
         "2024-01-15 16:00:00", "2024-03-20 15:00:00", false},
        {"the file's zone on the day both switch", kZoneWest,
         "DTSTART;TZID=Kartex-West:20240331T003000\r\nDTEND;TZID=Kartex-West:20240331T023000\r\n",
         "2024-03-31 01:30:00", "2024-03-31 03:30:00", false},
        {"the file's zone before the system's of that name", kZoneFixedTokyo,
         "DTSTART;TZID=Asia/Tokyo:20240115T100000\r\nDTEND;TZID=Asia/Tokyo:20240715T100000\r\n",
         "2024-01-15 11:00:00", "2024-07-15 12:00:00", false},
        {"the system's zone", "",
         "DTSTART;TZID=America/New_York:20240115T100000\r\nDTEND;TZID=\"America/New_York\":20240715T100000\r\n",
         "2024-01-15 16:00:00", "2024-07-15 16:00:00", false},
        {"a zone component without rules", kZoneNameOnly,
         "DTSTART;TZID=America/New_York:20240115T100000\r\nDTEND;TZID=America/New_York:20240115T110000\r\n",
         "2024-01-15 16:00:00", "2024-01-15 17:00:00", false},
        {"UTC", "", "DTSTART:20240115T090000Z\r\nDTEND:20240715T090000Z\r\n", "2024-01-15 10:00:00",
         "2024-07-15 11:00:00", false},
        {"local", "", "DTSTART:20240115T100000\r\nDTEND:20240115T110000\r\n", "2024-01-15 10:00:00",
         "2024-01-15 11:00:00", false},
        {"dates", "", "DTSTART;VALUE=DATE:20240115\r\nDTEND;VALUE=DATE:20240116\r\n", "2024-01-15 00:00:00",
         "2024-01-16 00:00:00", true},
        {"a zone nobody knows counts as local", "", "DTSTART;TZID=Nowhere/Else:20240115T100000\r\n",
         "2024-01-15 10:00:00", "", false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the listing must hold exactly one row.
        WriteFile(File("Calendar", "e1"), CalendarFile(c.zone, c.times));
        const std::vector<QJsonObject> rows = List(dir_, "appointments");
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(Field(rows[0], "Start"), c.start) << c.what;
        EXPECT_EQ(Field(rows[0], "End"), c.end) << c.what;
        EXPECT_EQ(rows[0].value("AllDayEvent").toBool(), c.allDay) << c.what;
    }
}

// The record as read, with one field changed, written back as the run does.
void UpdateField(const TempDir& dir, const QString& kind, const char* name, const QJsonValue& value) {
    // The whole record is read and sent back because an update empties mapped fields that are left
    // out. The first row is used, so the folder should hold a single item of the kind.
    QJsonObject row = List(dir, kind)[0];
    row[name] = value;
    const std::string json = QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
    // checks.
    ASSERT_EQ(Kxpim(dir, {"update", kind, row.value("EntryID").toString(), QString::fromStdString(json)}).Code, 0);
}

TEST_F(PimStoreKxpim, AnUpdateKeepsUnchangedTimesByteForByteAndChangedOnesInTheirForm) {
    const std::string start = "DTSTART;TZID=America/New_York:20240115T100000\r\n";
    // The lower-case name makes a rewritten line visible: it survives as long as the end is
    // unchanged and becomes DTEND once the end is edited.
    const std::string end = "dtend:20240115T160000Z\r\n";
    WriteFile(File("Calendar", "e1"), CalendarFile(kZoneNameOnly, start + end));
    UpdateField(dir_, "appointments", "Subject", "Nový předmět");
    std::string text = ReadFile(File("Calendar", "e1"));
    // The two lines are searched for as one block after a line break, so neither their bytes nor
    // their order may have changed.
    EXPECT_NE(text.find("\r\n" + start + end), std::string::npos) << text;
    EXPECT_NE(text.find("SUMMARY:Nový předmět\r\n"), std::string::npos) << text;

    // 17:00 in Prague is 16:00 UTC and 11:00 in New York, and the new start is written as the
    // latter with its TZID. The end at 18:30 becomes 17:30 UTC and keeps its Z.
    UpdateField(dir_, "appointments", "Start", "2024-01-15 17:00:00");
    UpdateField(dir_, "appointments", "End", "2024-01-15 18:30:00");
    text = ReadFile(File("Calendar", "e1"));
    EXPECT_NE(text.find("\r\nDTSTART;TZID=America/New_York:20240115T110000\r\nDTEND:20240115T173000Z\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Field(List(dir_, "appointments")[0], "Start"), "2024-01-15 17:00:00");

    // A task's times in the file's own zone alike.
    const std::string due = "DUE;TZID=Kartex-East:20240320T170000\r\n";
    WriteFile(File("Tasks", "t1"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + std::string(kZoneEast) +
                                       "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Úkol\r\n" + due +
                                       "COMPLETED:20240321T080000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // On 20 March the file's zone is four hours behind UTC and Prague one hour ahead, so 17:00
    // reads as 22:00.
    EXPECT_EQ(Field(List(dir_, "tasks")[0], "DueDate"), "2024-03-20 22:00:00");
    UpdateField(dir_, "tasks", "Subject", "Jiný úkol");
    text = ReadFile(File("Tasks", "t1"));
    EXPECT_NE(text.find("\r\n" + due + "COMPLETED:20240321T080000Z\r\n"), std::string::npos) << text;
    // One day later both offsets are the same, so 22:00 goes back to 17:00 and just the date
    // changes.
    UpdateField(dir_, "tasks", "DueDate", "2024-03-21 22:00:00");
    EXPECT_NE(ReadFile(File("Tasks", "t1")).find("\r\nDUE;TZID=Kartex-East:20240321T170000\r\n"), std::string::npos);
}

TEST_F(PimStoreKxpim, EntryIDsOutsideTheFolderOrNamingNoFileFail) {
    WriteForeignContact(dir_, "c1");
    // A complete card one level above the folder gives "../outside" a real file to hit, so the
    // refusal is not merely a missing file.
    WriteFile(dir_.path() / "outside.vcf", ReadFile(File("Contacts", "c1", ".vcf")));
    // The ids cover parent paths, both kinds of separator, the empty id, a name with no file, and
    // a real file named with its extension, which is not an id.
    for (const char* id : {"../outside", "..", "a/b", "a\\b", "", "missing", "c1.vcf"}) {
        const TKxpimRun run = Kxpim(dir_, {"delete", "contacts", id});
        // Code 1 is the program's own error exit; a crash would give -1 and fail here.
        EXPECT_EQ(run.Code, 1) << id;
        EXPECT_EQ(run.Out.rfind("error: ", 0), 0u) << id << run.Out;
    }
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "outside.vcf"));
    // The plain id still works, which also shows that none of the calls above removed c1.
    ASSERT_EQ(Kxpim(dir_, {"delete", "contacts", "c1"}).Code, 0);
    EXPECT_FALSE(std::filesystem::exists(File("Contacts", "c1", ".vcf")));
}

TEST_F(PimStoreKxpim, NewItemsGetGeneratedUidsNeverTheContents) {
    // The EntryID in the JSON is ignored for a new item, so a path placed there can't steer where
    // the file goes.
    const std::string a = Add("contacts", R"({"EntryID":"../../evil","LastName":"A"})");
    const std::string b = Add("contacts", R"({"LastName":"B"})");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find('/'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(File("Contacts", a, ".vcf")));
    // For items made here the UID inside the file equals the file name, unlike in contacts that
    // came from elsewhere.
    EXPECT_EQ(PythonProps(File("Contacts", a, ".vcf"), "UID"), "UID=" + a);
    // No temporary file is left beside the items.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path() / "Contacts")) ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(PimStoreKxpim, UnreadableFilesAreSkippedAndTheirUpdateGivesTheReason) {
    WriteForeignContact(dir_, "b1");
    // The card breaks off before its END line, while the next file has no card structure at all.
    // Both are passed over by the listing, which still exits with 0.
    WriteFile(File("Contacts", "a0", ".vcf"), "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Broken\r\n");
    WriteFile(File("Contacts", "c2", ".vcf"), "not a card at all");
    const std::vector<QJsonObject> rows = List(dir_, "contacts");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Field(rows[0], "EntryID"), "b1");
    const TKxpimRun run = Kxpim(dir_, {"update", "contacts", "a0", R"({"LastName":"X"})"});
    EXPECT_EQ(run.Code, 1);
    // The update names the cause, where the listing stayed silent about the file.
    EXPECT_NE(run.Out.find("END:VCARD is missing"), std::string::npos) << run.Out;
    // A refused update leaves the file's bytes as they were, so nothing is lost from an item that
    // could not be parsed.
    EXPECT_EQ(ReadFile(File("Contacts", "a0", ".vcf")), "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Broken\r\n");
}

TEST_F(PimStoreKxpim, SameComparesAsTheRecordsSay) {
    struct Case {
        const char* kind;
        const char* a;
        const char* b;
        const char* same;
    };
    // Appointments compare to the minute, so 10:00:59 equals 10:00:00 and 10:01:00 does not; tasks
    // compare by day. An End or DueDate on one side alone makes no difference. For contacts the
    // order counts: an empty company in the first record matches any in the second, but not the
    // reverse. Company and title ignore case, the last name does not.
    const Case cases[] = {
        {"appointments", R"({"Subject":"P","Start":"2024-05-01 10:00:00"})",
         R"({"Subject":"P","Start":"2024-05-01 10:00:59"})", "true"},
        {"appointments", R"({"Subject":"P","Start":"2024-05-01 10:00:00"})",
         R"({"Subject":"P","Start":"2024-05-01 10:01:00"})", "false"},
        {"appointments", R"({"Start":"2024-05-01 10:00:00","End":"2024-05-01 11:00:00"})",
         R"({"Start":"2024-05-01 10:00:00"})", "true"},
        {"tasks", R"({"StartDate":"2024-05-01 08:00:00"})", R"({"StartDate":"2024-05-01 17:30:00"})", "true"},
        {"tasks", R"({"StartDate":"2024-05-01 08:00:00"})", R"({"StartDate":"2024-05-02 08:00:00"})", "false"},
        {"tasks", R"({"DueDate":"2024-05-01 08:00:00"})", R"({"DueDate":""})", "true"},
        {"contacts", R"({"LastName":"N","CompanyName":""})", R"({"LastName":"N","CompanyName":"Firma"})", "true"},
        {"contacts", R"({"LastName":"N","CompanyName":"Firma"})", R"({"LastName":"N","CompanyName":""})", "false"},
        {"contacts", R"({"CompanyName":"ŽLUŤOUČKÝ","Title":"ING."})", R"({"CompanyName":"žluťoučký","Title":"Ing."})",
         "true"},
        {"contacts", R"({"LastName":"Nový"})", R"({"LastName":"nový"})", "false"},
    };
    // The first record is passed before the second, as the contact cases with an empty company
    // give different answers when swapped.
    for (const Case& c : cases)
        EXPECT_EQ(Trimmed(Kxpim(dir_, {"same", c.kind, c.a, c.b}).Out), c.same) << c.kind << " " << c.a << " " << c.b;
}

// ---- mail folders, through the layer itself ----

class PimStoreMail : public ::testing::Test {
protected:
    // The first mail has a comma inside a quoted name and a recipient whose name is just the
    // address; the second has no recipients at all. The nested folders serve the folder tree test.
    void SetUp() override {
        WriteFile(dir_.path() / "Inbox" / "001.eml",
                  "From: \"Jan Novák\" <jan@example.cz>\r\nTo: \"Eva, Malá\" <eva@example.cz>, "
                  "petr@example.cz <petr@example.cz>\r\nSubject: Nabídka\r\n"
                  "Date: Wed, 01 May 2024 10:00:00 +0000\r\nImportance: high\r\nStatus: O\r\n\r\nTělo\r\n");
        WriteFile(dir_.path() / "Inbox" / "002.eml", "From: a@example.cz\r\nSubject: Bez adresátů\r\n\r\n");
        std::filesystem::create_directories(dir_.path() / "Inbox" / "Archiv" / "2023");
        std::filesystem::create_directories(dir_.path() / "Inbox" / "Zakázky");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // rely on a connected store.
        ASSERT_TRUE(app_.Connect()) << app_.LastError();
    }
    // Declared before app_, whose initialiser reads its path; members are built in the order of
    // their declaration.
    TempDir dir_;
    TOutlookOLEApplication app_{std::make_unique<TPimFolderStore>(dir_.path())};
};

TEST_F(PimStoreMail, RecipientsAreJoinedWithEmptyNamesWhereNoNameDiffers) {
    ASSERT_EQ(app_.FolderItemCount("Inbox"), 2);
    // Mail positions count from 1. An EntryID here is the folder path plus the full file name,
    // while contact ids leave the extension off.
    TMailItem mail;
    ASSERT_TRUE(app_.GetMail("Inbox", 1, mail)) << app_.LastError();
    EXPECT_EQ(mail.EntryID, "Inbox/001.eml");
    EXPECT_EQ(mail.SenderAddress, "jan@example.cz");
    EXPECT_EQ(mail.SenderName, "Jan Novák");
    EXPECT_EQ(mail.RecipientAddresses, "eva@example.cz,petr@example.cz");
    // The second recipient's name equals the address, so its place is empty and the text ends with
    // the separator. The first comma belongs to the name itself.
    EXPECT_EQ(mail.RecipientNames, "Eva, Malá,");
    EXPECT_EQ(mail.Subject, "Nabídka");
    EXPECT_EQ(mail.Importance, 2);
    EXPECT_TRUE(mail.UnRead);
    EXPECT_EQ(mail.Body, "Tělo\r\n");
    // The same object is filled again, so the empty fields also show that the values of the first
    // mail were replaced. With no recipients there is no lone comma.
    ASSERT_TRUE(app_.GetMail("Inbox", 2, mail));
    EXPECT_EQ(mail.RecipientAddresses, "");
    EXPECT_EQ(mail.RecipientNames, "");
    // The folder has two mails, so position 3 fails and leaves a text in LastError.
    EXPECT_FALSE(app_.GetMail("Inbox", 3, mail));
    EXPECT_NE(app_.LastError().find("outside"), std::string::npos);
}

TEST_F(PimStoreMail, FolderTreeKeyAndCopy) {
    std::vector<std::string> lines;
    app_.ListFolders(kPimInbox, lines);
    // Each line is the folder's path, an equals sign and its name, indented by four spaces per
    // level: 2023 lies two levels down and gets eight. A parent comes before its children.
    EXPECT_EQ(lines, (std::vector<std::string>{"Inbox=Inbox", "Inbox/Archiv=    Archiv",
                                               "Inbox/Archiv/2023=        2023", "Inbox/Zakázky=    Zakázky"}));
    ASSERT_TRUE(app_.SetMailKey("Inbox/001.eml", {3, 17})) << app_.LastError();
    TMailItem mail;
    ASSERT_TRUE(app_.GetMail("Inbox", 1, mail));
    EXPECT_EQ(mail.Key, (TRPL_KEY{3, 17}));
    // Writing the key changes the mail's file, so the body is read again to show that it came
    // through intact.
    EXPECT_EQ(mail.Body, "Tělo\r\n");
    // An empty key clears the tie, and the mail then reads as having none.
    ASSERT_TRUE(app_.SetMailKey("Inbox/001.eml", {}));
    ASSERT_TRUE(app_.GetMail("Inbox", 1, mail));
    EXPECT_TRUE(mail.Key.IsEmpty());
    EXPECT_TRUE(app_.SaveMailAsMsg("Inbox/001.eml", (dir_ / "copy.eml").string()));
    // The copy is compared with the file as it stands after the key was set and cleared, not with
    // the text from SetUp.
    EXPECT_EQ(ReadFile(dir_ / "copy.eml"), ReadFile(dir_.path() / "Inbox" / "001.eml"));
    // An id that begins with a valid folder is still refused when its later parts climb out of the
    // store.
    EXPECT_FALSE(app_.SaveMailAsMsg("Inbox/../../etc/passwd", (dir_ / "x.eml").string()));
    EXPECT_FALSE(app_.SetMailKey("../Inbox/001.eml", {1, 1}));
}

TEST(PimStoreConnect, NotConnectedOrMissingFolder) {
    TempDir dir;
    TOutlookOLEApplication app(std::make_unique<TPimFolderStore>(dir.path() / "PimStore"));
    // Connect has not been called and the folder does not exist. Counting and finding answer -1
    // and adding answers false, yet LastError stays empty, so callers must test the result and not
    // the text.
    EXPECT_EQ(app.ContactCount(), -1);
    EXPECT_EQ(app.FindContact({1, 1}), -1);
    EXPECT_FALSE(app.AddTask({}));
    EXPECT_EQ(app.LastError(), "");
    // IsAvailable does look at the folder, and its failure is what first sets an error text.
    EXPECT_FALSE(app.IsAvailable());
    EXPECT_NE(app.LastError().find("does not exist"), std::string::npos);
    std::filesystem::create_directories(dir.path() / "PimStore");
    // The same object succeeds once the directory exists, so an earlier failure is not remembered.
    // The count is then 0, not -1, although there is no Contacts folder inside.
    EXPECT_TRUE(app.IsAvailable());
    EXPECT_EQ(app.ContactCount(), 0);
}

}  // namespace
}  // namespace kx
