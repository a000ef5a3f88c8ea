// Forms generated for a class from the real KxSrv4's newFormInfo on a
// schemer database: the controls and mappings of each property and
// relation, a document's own page, the saved template read by xmllint and
// opened by the user form window without errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/designer/generation/ufd_component_tree.h"
#include "client/ui/designer/generation/ufd_form_generation.h"
#include "client/ui/solution_session.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/files/folders.h"
#include "common/text/param_list.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

using test::WaitUntil;

// Inserts two classes into a server database, asks the server to describe them and generates forms
// from the answers. Describe fetches and parses one description, GenerateClassForm fills a
// component tree and returns its buffer, and Mappings flattens that buffer into text that can be
// compared. Class 50 has one property for each special case plus a relation, while class 51 has
// two plain properties and no relation. The expected component names and keys in the tests come
// from these rows, so a change to the SQL has to be followed there.
const char* kOrderClass =
    "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 50, 'Zakázka', 2);\n"
    "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 51, 'Poznámka', 2);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-11, 'Název', 0);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-12, 'Počet', 1);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-13, 'Termín', 3);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-14, 'Smlouva', 10);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-15, 'Kód', 13, 'EAN_13');\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-16, 'Období', 0, 2);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-17, 'Číslo', 0);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-18, 'Cislo', 0);\n"
    "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-21, 'Zákazník', 0);\n"
    "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 50, -21);\n";

// Builds the links between classes and properties, kept apart from kOrderClass because they follow
// a simple run of ids. They refer to rows of kOrderClass and are therefore appended after it.
std::string ClassProps() {
    std::string sql;
    // Runs from -11 down to -18 inclusive, which gives class 50 the eight properties that the
    // elegant form test counts.
    for (int id = -11; id >= -18; --id)
        sql += "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 50, " + std::to_string(id) + ");\n";
    // Class 51 shares two properties with class 50, so the same names, data_Nazev for example,
    // appear in both generated forms.
    for (int id : {-11, -12})
        sql += "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 51, " + std::to_string(id) + ");\n";
    return sql;
}

class FormDesignerGenerationOnServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        // The built-in form templates travel in the installation's Forms folder.
        std::filesystem::create_directories(roots.root() / "Forms");
        for (const char* name : {"NEW_SIMPLE_FORM.dfm", "NEW_ELEGANT_FORM.dfm"})
            std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/Forms" / name,
                                       roots.root() / "Forms" / name);
        InitClientFolders();
        RegisterClientComponentClasses();
        // Start reports trouble through fatal assertions, which by themselves would only leave
        // Start; the wrapper makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(Start(std::string(kOrderClass) + ClassProps()));
    }
    // The class's description as the server gives it.
    TClassDescription Describe(int classId) {
        // The recorder stands on the session's connection as a receiver, keeping streams and
        // commands in separate lists. A description arrives as a stream.
        test::Recorder recorder;
        recorder.SetConnection(&rec);
        recorder.SendCommand("getNewFormInfo", ParamsTextBuilder().Key("ckey", 1, classId).Text());
        // Waits for either kind of answer, so that a command sent in place of the stream ends the
        // wait at once and is printed by the check below.
        EXPECT_TRUE(WaitUntil([&] { return !recorder.streams.empty() || !recorder.commands.empty(); }))
            << server.ReadLog();
        // The recorder is local to this method, so it is taken off the connection before it goes
        // out of scope.
        recorder.SetConnection(nullptr);
        TClassDescription description;
        EXPECT_FALSE(recorder.streams.empty()) << ::testing::PrintToString(recorder.commands);
        // EXPECT lets the method go on after a failure, so the list is tested again before
        // front(); an empty description is then returned.
        if (!recorder.streams.empty()) EXPECT_TRUE(ReadClassDescription(4, recorder.streams.front(), description));
        return description;
    }
    // component -> "SOURCE.FIELD key part"
    std::map<std::string, std::string> Mappings(const TBuffer& buffer) {
        // Keyed by component name, so a second mapping of the same component would replace the
        // first. Names are read through FComponent, which means the component tree must still be
        // alive when this is called.
        std::map<std::string, std::string> out;
        for (int i = 0; i < buffer.MappingCount(); ++i) {
            const TMapping* m = buffer.Mappings(i);
            // The data part is appended only when there is one: property -16 gives "PROPERTY.VALUE
            // -16 data_to", relation -21 gives "RELATION.TARGET -21" with no trailing space.
            out[m->FComponent->Name] = m->FSourceObject + "." + m->FSourceField + " " + std::to_string(m->FKey.ID) +
                                       (m->FDataPart.empty() ? "" : " " + m->FDataPart);
        }
        return out;
    }
    test::TestFolderRoots roots;
};

TEST_F(FormDesignerGenerationOnServer, AnElegantFormMapsEveryPropertyAndRelation) {
    const TClassDescription description = Describe(50);
    ASSERT_EQ(description.Class.Name, "Zakázka");
    ASSERT_EQ(description.Properties.size(), 8u);
    // Declared before the buffer so that it is destroyed after it, as the buffer's mappings refer
    // to components.
    TComponentText form;
    auto buffer = GenerateClassForm(description, gfsElegant, false, form);
    const auto mappings = Mappings(*buffer);
    struct TCase {
        const char* Component;
        const char* Mapping;
    };
    // Some sources feed two controls. The barcode property -15 has data_Kod and data_Kod1 with the
    // same mapping, the period -16 splits into data and data_to, and the relation has both an edit
    // and a button. The object's own name and note carry key 0.
    for (const TCase& c : {TCase{"data_Nazev", "PROPERTY.VALUE -11 data"}, TCase{"data_Pocet", "PROPERTY.VALUE -12 data"},
                           TCase{"data_Termin", "PROPERTY.VALUE -13 data"}, TCase{"data_Smlouva", "PROPERTY.VALUE -14 data"},
                           TCase{"data_Kod", "PROPERTY.VALUE -15 data"}, TCase{"data_Kod1", "PROPERTY.VALUE -15 data"},
                           TCase{"data_Obdobi", "PROPERTY.VALUE -16 data"},
                           TCase{"datato_Obdobi", "PROPERTY.VALUE -16 data_to"},
                           TCase{"ed_Zakaznik", "RELATION.TARGET -21"}, TCase{"bt_Zakaznik", "RELATION.TARGET -21"},
                           TCase{"edtObjectName", "OBJECT.NAME 0"}, TCase{"mmObjectNote", "OBJECT.NOTE 0"}}) {
        // Fatal, because at() on a missing name would throw and hide which component was absent.
        ASSERT_TRUE(mappings.count(c.Component)) << c.Component;
        EXPECT_EQ(mappings.at(c.Component), c.Mapping) << c.Component;
    }
    // Equal plain names: the second in the server's order gets "1".
    std::set<std::string> equal = {mappings.at("data_Cislo"), mappings.at("data_Cislo1")};
    // Číslo and Cislo both become Cislo once the accents are dropped. Comparing sets leaves open
    // which of -17 and -18 received the suffix, since that depends on the order in the server's
    // answer.
    EXPECT_EQ(equal, (std::set<std::string>{"PROPERTY.VALUE -17 data", "PROPERTY.VALUE -18 data"}));
    EXPECT_EQ(FindComponent(form, "data_Kod")->ClassName, "TBarcode");
    // The second control of the barcode sits 80 below the top of the first, so a barcode at Top
    // 100 puts data_Kod1 at 180.
    EXPECT_EQ(IntProperty(*FindComponent(form, "data_Kod1"), "Top"),
              IntProperty(*FindComponent(form, "data_Kod"), "Top") + 60 + 8 + 12);
    // The barcode names its companion control in Hint, with a dollar sign in front. The reference
    // has to follow the name actually given, here the one with the suffix 1.
    EXPECT_EQ(FindComponent(form, "data_Kod")->FindProperty("Hint")->Value.text, "$data_Kod1");
    // The document has a page of its own with the image of its kind.
    TComponentText* page = FindComponent(form, "s_Smlouva");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->ClassName, "TTabSheet");
    EXPECT_EQ(IntProperty(*page, "ImageIndex"), 73);
    EXPECT_TRUE(FindComponent(form, "tsRelations"));
    // The third argument of GenerateClassForm was false, so the system information page is left
    // out; the next test passes true and finds it.
    EXPECT_FALSE(FindComponent(form, "tsSysInfo"));
    EXPECT_EQ(FindComponent(form, "btnOK")->FindProperty("OnClick")->Value.text, "PostChanges");

    const std::string saved = buffer->SaveToStream();
    const std::string file = (roots.root() / "generated.ifm").string();
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before xmllint opens it.
    std::ofstream(file, std::ios::binary) << saved;
    // Zero means xmllint was found and could parse the file. The quotes keep a path with spaces in
    // one argument.
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);

    TfrmUFDForm window;
    std::vector<std::string> errors;
    // Set before the form is opened, so that lines reported by OpenForm and by LoadFormFromStream
    // are both collected.
    window.OnErrorLine = [&](const std::string& line) { errors.push_back(line); };
    window.OpenForm(nullptr, {1, 42}, {}, "Zakázka", true, "U", "generated", "CZ");
    window.LoadFormFromStream("location=generated", saved);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // An empty error list alone would also fit a form that built nothing, so one generated control
    // is looked up in the window.
    EXPECT_TRUE(window.findChild<QObject*>("data_Obdobi"));
}

TEST_F(FormDesignerGenerationOnServer, ASimpleFormOfAClassWithoutRelationsStacksItsGroups) {
    const TClassDescription description = Describe(51);
    ASSERT_TRUE(description.Relations.empty());
    TComponentText elegant;
    // The returned buffer is dropped, as only the component tree filled through the last argument
    // is examined.
    GenerateClassForm(description, gfsElegant, true, elegant);
    EXPECT_FALSE(FindComponent(elegant, "tsRelations"));
    EXPECT_TRUE(FindComponent(elegant, "tsSysInfo"));

    TComponentText form;
    auto buffer = GenerateClassForm(description, gfsSimple, false, form);
    const TComponentText& note = *FindComponent(form, "mmObjectNote");
    const TComponentText& first = *FindComponent(form, "lb_Nazev");
    const TComponentText& data = *FindComponent(form, "data_Nazev");
    const TComponentText& second = *FindComponent(form, "lb_Pocet");
    // The groups leave no gap: with the note at Top 40 and Height 60, the first label starts at
    // 100, and the second label starts where the first data control ends.
    EXPECT_EQ(IntProperty(first, "Top"), IntProperty(note, "Top") + IntProperty(note, "Height"));
    EXPECT_EQ(IntProperty(second, "Top"), IntProperty(data, "Top") + IntProperty(data, "Height"));
    EXPECT_EQ(buffer->Header().GetSpecialKind(), "OBJFORM");
    EXPECT_EQ(buffer->GetClassKey(), (TRPL_KEY{1, 51}));
}

}  // namespace
}  // namespace kx
