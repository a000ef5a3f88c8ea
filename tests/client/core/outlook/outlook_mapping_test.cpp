// The mapping classes' stored text: class keys, field mappings, the company
// flag, moving classes between solutions, and rows of server answers.
#include <gtest/gtest.h>

#include "client/core/outlook/outlook_mapping.h"
#include "client/core/records/client_records.h"
#include "common/records/object_records.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Checks how mapping classes and objects turn into stored lines, key texts and shared records and
// back. A class is loaded from name=value lines: its key line decides whether it is accepted, and
// the field lines carry property ids. The same key form serves objects, which are also read from
// the rows of an XML answer. Most cases pin what happens with missing, malformed or zero input.
TEST(OutlookMappingText, MailSubjectMappingValues) {
    struct Case {
        const char* value;
        int id;
    };
    // The id is the number after the comma, or the whole text without one: "9,12" gives 12 and "7"
    // gives 7. Text that is no number gives 0, meaning unmapped, and the class still loads.
    const Case cases[] = {{"0,7", 7}, {"7", 7}, {"", 0}, {"abc", 0}, {"0,x", 0}, {"9,12", 12}};
    for (const Case& c : cases) {
        TClassMailDB cls;
        ASSERT_TRUE(cls.LoadFromStrings({"ClassKey=3;-10", std::string("Subject=") + c.value}));
        EXPECT_EQ(cls.GetProperty(0)->PropertyID, c.id) << c.value;
    }
}

TEST(OutlookMappingText, ClassesWithoutAClassKeyAreNotLoaded) {
    // A missing key, an empty key and a class part of 0 are all refused, and the field checked
    // below stays unmapped.
    for (const TNameValueLines& lines : {TNameValueLines{"Subject=0,7"}, TNameValueLines{"ClassKey=", "Subject=0,7"},
                                         TNameValueLines{"ClassKey=3;0", "Subject=0,7"}}) {
        TClassTaskDB cls;
        EXPECT_FALSE(cls.LoadFromStrings(lines));
        EXPECT_EQ(cls.GetProperty(7)->PropertyID, 0);
    }
    TClassTaskDB alone;
    // One number alone is the class, with solution 0.
    ASSERT_TRUE(alone.LoadFromStrings({"ClassKey=15"}));
    EXPECT_EQ(alone.GetKey(), (TRPL_KEY{0, 15}));
}

TEST(OutlookMappingText, SavedClassesLoadBackTheSame) {
    TClassContactDB contact;
    contact.SolID = 2;
    contact.ClassID = -20;
    contact.GetProperty(3)->PropertyID = -7;
    contact.GetProperty(16)->PropertyID = 44;
    contact.IsCompany = true;
    TNameValueLines lines;
    ASSERT_TRUE(contact.SaveToStrings(lines));
    // One key line, 17 fields and the company flag make 19, so field i stands at line i + 1: field
    // 3 is lines[4].
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines.front(), "ClassKey=2;-20");
    EXPECT_EQ(lines[1], "CompanyName=0,0");
    EXPECT_EQ(lines[4], "LastName=0,-7");
    EXPECT_EQ(lines.back(), "IsCompany=1");
    TClassContactDB back;
    ASSERT_TRUE(back.LoadFromStrings(lines));
    EXPECT_TRUE(back.IsCompany);
    for (int i = 0; i < back.PropertyCount(); ++i)
        EXPECT_EQ(back.GetProperty(i)->PropertyID, contact.GetProperty(i)->PropertyID) << i;
    // No saved line is left over for this property; its id comes from the class itself.
    EXPECT_EQ(back.StreetNumberProperty.PropertyID, -52);

    lines.pop_back();  // without "IsCompany" the flag is unset
    TClassContactDB person;
    ASSERT_TRUE(person.LoadFromStrings(lines));
    EXPECT_FALSE(person.IsCompany);

    // Unmapped fields are still written, as "0,0", and only the contact class adds a company line.
    TClassAppointmentDB empty;
    empty.ClassID = 5;
    TNameValueLines emptyLines;
    empty.SaveToStrings(emptyLines);
    EXPECT_EQ(emptyLines, (TNameValueLines{"ClassKey=0;5", "Subject=0,0", "StartTime=0,0", "EndTime=0,0",
                                           "BusyStatus=0,0", "Importance=0,0", "Categories=0,0", "Location=0,0",
                                           "Body=0,0"}));
}

TEST(OutlookMappingText, FieldCountsAndOutOfRangeIndexes) {
    TClassDB base;
    TClassMailDB mail;
    TClassInboxDB inbox;
    TClassTaskDB task;
    TClassAppointmentDB appointment;
    TClassContactDB contact;
    // Valid indexes run from 0 to count - 1; both neighbours give null instead of failing. Create
    // is called through the base pointer and must still yield the derived class's field count.
    const std::pair<TClassDB*, int> classes[] = {{&base, 0}, {&mail, 8}, {&inbox, 8}, {&task, 9}, {&appointment, 8},
                                                 {&contact, 17}};
    for (const auto& [cls, count] : classes) {
        EXPECT_EQ(cls->PropertyCount(), count);
        EXPECT_EQ(cls->GetProperty(-1), nullptr);
        EXPECT_EQ(cls->GetProperty(count), nullptr);
        EXPECT_EQ(cls->ImageIndex, -1);
        EXPECT_EQ(cls->Create()->PropertyCount(), count);
    }
}

TEST(OutlookMappingKeys, KeyTextsAndSolutions) {
    TObjectDB location;
    location.SetKeyText("15");
    EXPECT_EQ(location.GetKey(), (TRPL_KEY{0, 15}));
    // A part that is no number becomes 0 without spoiling the other part.
    location.SetKeyText("3;word");
    EXPECT_EQ(location.GetKey(), (TRPL_KEY{3, 0}));
    location.SetKeyText("4;-9");
    EXPECT_EQ(location.GetKeyText(), "4;-9");

    struct Case {
        int sol;
        bool other;
        int after;
    };
    // The call may change the class, so SolID is read after it. Asked with 5, solution 2 is not
    // foreign and turns into 5, 7 is foreign and kept, and 0 is not foreign and stays 0.
    for (const Case& c : {Case{2, false, 5}, Case{7, true, 7}, Case{0, false, 0}, Case{5, false, 5}}) {
        TClassTaskDB cls;
        cls.SolID = c.sol;
        cls.ClassID = 1;
        EXPECT_EQ(cls.IsOfOtherSolution(5), c.other) << c.sol;
        EXPECT_EQ(cls.SolID, c.after) << c.sol;
    }
}

TEST(OutlookMappingRows, RowsAndSharedRecords) {
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<DATASET><R><CLASS_NAME>Osoba</CLASS_NAME><OBJECT_ID>12</OBJECT_ID><SOL_ID>3</SOL_ID><NAME>Jan</NAME>"
        "<CSOL_ID>0</CSOL_ID><CLASS_ID>-5</CLASS_ID><ICON_ID>x</ICON_ID><OTHER>1</OTHER></R>"
        "<R><PROPERTY_ID>-7</PROPERTY_ID><NAME>Příjmení</NAME><KIND>1</KIND><SPECIAL_KIND>2</SPECIAL_KIND></R>"
        "<R><SOL_ID>3</SOL_ID><OBJECT_ID>0</OBJECT_ID></R></DATASET>");
    const std::vector<XmlNode> rows = doc.root().children("R");
    TObjectDB object;
    ASSERT_TRUE(object.LoadFromRow(rows[0]));
    // The key takes SOL_ID 3, not the class's CSOL_ID 0. The unreadable ICON_ID counts as 0.
    EXPECT_EQ(object.GetKey(), (TRPL_KEY{3, 12}));
    EXPECT_EQ(object.ClassName, "Osoba");
    EXPECT_EQ(object.ClassID, -5);
    EXPECT_EQ(object.IconID, 0);
    TObjectDB none;
    // An object id of 0 makes the row no object.
    EXPECT_FALSE(none.LoadFromRow(rows[2]));
    TPropertyDB property;
    ASSERT_TRUE(property.LoadFromRow(rows[1]));
    EXPECT_EQ(property.Name, "Příjmení");
    EXPECT_EQ(property.SpecialKind, 2);
    EXPECT_EQ(property.GetMappingText(), "0,-7");
    EXPECT_FALSE(property.SaveToRow(rows[1]));

    TObjectData data;
    ASSERT_TRUE(object.AssignTo(data));
    EXPECT_EQ(data.IconKey, (TRPL_KEY{0, 0}));
    TObjectDB copy;
    ASSERT_TRUE(copy.AssignFrom(data));
    EXPECT_EQ(copy.GetKeyText(), "3;12");
    // Clear resets the key and class name but leaves the icon.
    copy.IconID = 4;
    copy.Clear();
    EXPECT_EQ(copy.GetKey(), (TRPL_KEY{0, 0}));
    EXPECT_EQ(copy.ClassName, "");
    EXPECT_EQ(copy.IconID, 4);

    TClassData classData;
    classData.Key = {2, -20};
    classData.IconKey = {9, 33};
    classData.Name = "Firma";
    TClassContactDB cls;
    ASSERT_TRUE(cls.AssignFrom(classData));
    // Only the icon's id is taken over; its solution 9 is dropped.
    EXPECT_EQ(cls.IconID, 33);
    EXPECT_TRUE(cls.HasKey({2, -20}));
    // Solution 0 is compared like any other and does not match every solution.
    EXPECT_FALSE(cls.HasKey({0, -20}));
}

}  // namespace
}  // namespace kx
