// Items, documents, numbering and the saving script of the operative
// store: stock figures follow every item, generators number the documents,
// and the script that kxstockpad prints is the one the golden file holds.
#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <sstream>

#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad/model/stockpad_report_data.h"
#include "plugins/stockpad/model/stockpad_save_data.h"
#include "plugins/stockpad/model/stockpad_save_script.h"
#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"
#include "common/xml/xml_utils.h"
#include "support/temp_dir.h"

namespace kx::stockpad {
namespace {

// Binary mode, so that comparisons with the golden file and with the output of xsltproc are exact
// to the byte.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A material with just the two figures the accounting works on; it has no id and belongs to no
// holder unless a test adds it to one.
std::unique_ptr<TMaterial> MaterialOf(long double quantity, long double price) {
    auto material = std::make_unique<TMaterial>();
    material->Quantity = quantity;
    material->Price = price;
    return material;
}

TEST(StockpadMovementsAccounting, ItemsMoveQuantitiesAndAveragePrices) {
    // Income: destination only.
    auto store = MaterialOf(10, 3);
    {
        // The inner block ends the item's life before the checks after it, which look at what its
        // destructor gives back.
        TMovement income;
        income.SetDestination(store.get());
        // The new price is the weighted average: (10*3 + 10*5) / 20 = 4.
        income.SetQuantityAndPrice(10, 5);
        EXPECT_EQ(store->Quantity, 20);
        EXPECT_EQ(store->Price, 4);
        // Setting figures replaces the earlier ones, it does not add to them. The 10 at 5 are
        // taken out again: (20*4 - 10*5) / 10 = 3.
        income.SetQuantityAndPrice(0, 0);
        EXPECT_EQ(store->Quantity, 10);
        EXPECT_EQ(store->Price, 3);
        income.SetQuantityAndPrice(4, 1);
    }
    EXPECT_EQ(store->Quantity, 10) << "a freed item gives back what it moved";
    EXPECT_EQ(store->Price, 3);

    // Transfer: both; raising 2 to 5 takes 3 more from the source.
    auto source = MaterialOf(20, 7), destination = MaterialOf(0, 0);
    // Declared after the materials, so it is destroyed before them; its destructor still writes to
    // both.
    TMovement transfer;
    transfer.SetSource(source.get());
    transfer.SetDestination(destination.get());
    transfer.SetQuantityAndPrice(2, 7);
    // The 2 are given back before 5 are taken, so the source ends at 20 - 5 = 15 and not at 13.
    transfer.SetQuantityAndPrice(5, 7);
    EXPECT_EQ(source->Quantity, 15);
    EXPECT_EQ(source->Price, 7) << "a source's price never changes";
    EXPECT_EQ(destination->Quantity, 5);
    EXPECT_EQ(destination->Price, 7);

    // A destination that comes to 0 is left at price 0, no division by zero.
    auto owing = MaterialOf(-5, 2);
    // -5 and 5 make 0, where no average can be formed. Taking the 5 at 3 out again gives (0 - 15)
    // / -5 = 3, so the price afterwards is the item's 3 and not the 2 it had at first.
    TMovement back;
    back.SetDestination(owing.get());
    back.SetQuantityAndPrice(5, 3);
    EXPECT_EQ(owing->Quantity, 0);
    EXPECT_EQ(owing->Price, 0);
    back.SetQuantityAndPrice(0, 0);
    EXPECT_EQ(owing->Quantity, -5);
    EXPECT_EQ(owing->Price, 3);

    // A destination set after the quantity gets it at once, price unchanged.
    auto late = MaterialOf(1, 9);
    TMovement item;
    item.SetQuantityAndPrice(4, 2);
    // With the quantity already set, the 4 are added at once, 1 + 4 = 5, but no average is formed
    // and the price stays 9.
    item.SetDestination(late.get());
    EXPECT_EQ(late->Quantity, 5);
    EXPECT_EQ(late->Price, 9);
    // A destination can be set once; a second call is refused even for the same material, or the
    // quantity would be added twice.
    EXPECT_THROW(item.SetDestination(late.get()), std::logic_error);
}

TEST(StockpadMovementsAccounting, DistributionLowersTheStoreUntilTheDocumentGoes) {
    TStockpadDM manager(kModeDistribution, kStockpadSolutionID);
    TStore* store = static_cast<TStore*>(manager.Sources.Add(std::make_unique<TStore>()));
    TCustomer* customer = static_cast<TCustomer*>(manager.Destinations.Add(std::make_unique<TCustomer>()));
    TMaterial* material = store->AddMaterial(MaterialOf(10, 3));
    TMoveable* document = manager.GetMoveableFor(store, customer);
    // The pair identifies the document: asking again returns the existing one instead of making a
    // second.
    EXPECT_EQ(manager.GetMoveableFor(store, customer), document);
    document->GetMovement(material, nullptr)->SetQuantityAndPrice(4, 3);
    // Items are found again by their materials in the same way, so one material has one item in
    // the document.
    EXPECT_EQ(document->GetMovement(material, nullptr), document->GetMovementAt(0));
    EXPECT_EQ(material->Quantity, 6);
    EXPECT_EQ(material->Price, 3);
    // The order of the arguments counts. In a distribution the source must be a store, and a
    // customer in its place raises std::bad_cast.
    EXPECT_THROW(manager.GetMoveableFor(customer, store), std::bad_cast);
    // Removing the document frees its items, and each gives back what it moved: 6 + 4 = 10. The
    // document pointer must not be used afterwards.
    manager.RemoveMoveable(document);
    EXPECT_EQ(manager.MoveableCount(), 0);
    EXPECT_EQ(material->Quantity, 10);
}

TEST(StockpadMovementsNumbers, FormatNumberFillsOnItsSide) {
    // The side zleva, in either letter case, fills on the left: 12 in width 4 becomes 0012. The
    // other sides here, the empty one included, fill on the right and give 1200. A number longer
    // than the width stays whole. The pad text is repeated once for each missing digit, so 7 in
    // width 5 with ab gets four times ab. Prefix and suffix do not count towards the width.
    struct Case {
        std::string side;
        int32_t width, value;
        std::string pad, expected;
    } cases[] = {
        {"zleva", 4, 12, "0", "P0012/2"}, {"", 4, 12, "0", "P1200/2"},   {"ZLEVA", 4, 12, "0", "P0012/2"},
        {"zprava", 4, 12, "0", "P1200/2"}, {"zleva", 2, 12345, "0", "P12345/2"}, {"zleva", 5, 7, "ab", "Pabababab7/2"},
    };
    for (const Case& c : cases) {
        TGenerator generator;
        generator.Prefix = "P";
        generator.Suffix = "/2";
        generator.Side = c.side;
        generator.Width = c.width;
        generator.Value = c.value;
        generator.PadChar = c.pad;
        EXPECT_EQ(generator.FormatNumber(), c.expected) << c.side << " " << c.value;
    }
}

TEST(StockpadMovementsNumbers, GeneratorNumbersDocumentsAndTheScriptWritesItsCounter) {
    TStockpadDM manager(kModeIncoming, kStockpadSolutionID);
    TGenerator* a = manager.Generators.Add(std::make_unique<TGenerator>());
    TGenerator* b = manager.Generators.Add(std::make_unique<TGenerator>());
    // StartValue must match Value, as it is the number the generator goes back to when another one
    // is selected.
    a->Value = a->StartValue = 7;
    a->LoadedValue = "7";
    a->ValuePropID = 55;
    b->Value = b->StartValue = 100;
    std::vector<TMoveable*> documents;
    // A new supplier and store in each round make three different pairs and so three documents.
    for (int i = 0; i < 3; ++i) {
        TSupplier* supplier = static_cast<TSupplier*>(manager.Sources.Add(std::make_unique<TSupplier>()));
        TStore* store = static_cast<TStore*>(manager.Destinations.Add(std::make_unique<TStore>()));
        documents.push_back(manager.GetMoveableFor(supplier, store));
    }
    EXPECT_EQ(documents[0]->Number, "");
    // Selecting numbers the documents that already exist, in their order. The counter is raised
    // before each use, so 7 gives 8, 9 and 10.
    manager.SelectGenerator(a);
    EXPECT_EQ(documents[0]->Number, "8");
    EXPECT_EQ(documents[1]->Number, "9");
    EXPECT_EQ(documents[2]->Name, "č. 10");
    EXPECT_TRUE(a->Selected);
    const std::string script = WriteNodeXMLToStream(BuildSaveScript(manager, 46000).root());
    // The script writes the last number used, 10, next to the loaded value, so that the server can
    // refuse the write when the counter has moved meanwhile.
    EXPECT_NE(script.find("<SET_VALUE value=\"55\"><EXTENSION>10</EXTENSION><LOADED column=\"EXTENSION\""),
              std::string::npos)
        << script;
    // Documents without items still get made, numbered and related.
    const XmlDocument built = BuildSaveScript(manager, 46000);
    EXPECT_EQ(built.select("/OBJECT_WRITES/NEW_OBJECT[@var='MOVEABLE_ID']").size(), 3u);
    // Two links for each of the three documents, one to the supplier and one to the store.
    EXPECT_EQ(built.select("/OBJECT_WRITES/LINK[@from='$MOVEABLE_ID']").size(), 6u);
    EXPECT_EQ(built.select("/OBJECT_WRITES/SET_VALUE[@object='$MOVEABLE_ID' and @property='-2']/DATA[.='10']").size(),
              1u);

    // The generator left behind returns to its StartValue, and the documents are numbered again
    // from the new one: 101, 102, 103. Switching back and forth therefore uses up no numbers.
    manager.SelectGenerator(b);
    EXPECT_EQ(a->Value, 7);
    EXPECT_FALSE(a->Selected);
    EXPECT_EQ(documents[2]->Number, "103");
    manager.SelectGenerator(a);
    EXPECT_EQ(documents[0]->Number, "8");
    EXPECT_EQ(b->Value, 100);
}

TEST(StockpadMovementsNumbers, LocationPlacesEveryDocument) {
    TStockpadDM manager(kModeTransfer, kStockpadSolutionID);
    TStore* one = static_cast<TStore*>(manager.Sources.Add(std::make_unique<TStore>()));
    TStore* two = static_cast<TStore*>(manager.Sources.Add(std::make_unique<TStore>()));
    // In a transfer the destinations refer to stores that the source list owns, so the same object
    // serves on both sides and its stock exists once.
    manager.Destinations.AddReference(one);
    manager.Destinations.AddReference(two);
    TMoveable* document = manager.GetMoveableFor(one, two);
    auto location = std::make_unique<TObjectDB>();
    location->ObjectID = 77;
    // Reaches the documents that already exist; those made later take over the same parent, as the
    // next check shows.
    manager.SetLocation(std::move(location));
    EXPECT_EQ(document->ParentID, 77);
    EXPECT_EQ(manager.GetMoveableFor(two, one)->ParentID, 77);
    // Taking the location away sets the parent back to 0 and leaves no id of the freed object
    // behind.
    manager.SetLocation(nullptr);
    EXPECT_EQ(document->ParentID, 0);
}

// The -1 differs from both codes the program returns, so a crash cannot pass for a success or for
// a reported error.
struct TProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the built program as a separate process, so that its exit code and both output streams are
// tested as a user gets them.
TProgramRun RunKxStockpad(const QStringList& args) {
    QProcess process;
    process.start(KX_KXSTOCKPAD, args);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST(StockpadMovementsScript, KxStockpadPrintsTheGoldenScript) {
    const std::string dir = std::string(KX_STOCKPAD_TEST_DIR) + "/data/";
    const TProgramRun run = RunKxStockpad({"script", QString::fromStdString(dir + "income_save.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ReadFile(dir + "income_save.golden.xml"));
    // Materials once each, the new one by its place among them; its name
    // only as a parameter.
    EXPECT_NE(run.out.find("NEW_MATERIAL3_ID"), std::string::npos);
    // The number in the variable is the material's place among all those written. The first is
    // already in the database and needs no variable, so the new one in third place is
    // NEW_MATERIAL3_ID.
    EXPECT_EQ(run.out.find("NEW_MATERIAL1_ID"), std::string::npos);
    // The first and the last match are the same, so the figure of 701 is written once although two
    // items change it. A second write would compare the loaded value with a figure the script
    // itself had just changed.
    EXPECT_EQ(run.out.find("object=\"701\" property=\"-17\""), run.out.rfind("object=\"701\" property=\"-17\""));
}

TEST(StockpadMovementsScript, KxStockpadRefusesBadFiles) {
    kx::test::TempDir temp;
    const std::string file = temp.str() + "/bad.json";
    // Each text fails at a different check of ReadScriptInput: the JSON syntax, the range of the
    // mode, the time, and the root that must be an object.
    for (const std::string text : {"{", "{\"mode\":4}", "{\"mode\":1,\"time\":\"x\"}", "[]"}) {
        std::ofstream(file) << text;
        const TProgramRun run = RunKxStockpad({"script", QString::fromStdString(file)});
        EXPECT_EQ(run.exitCode, 1) << text;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        // The program prints the script only once it is built completely, so a refused file leaves
        // nothing on stdout.
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(StockpadMovementsScript, NamesReachTheWritesOnlyAsElementText) {
    const std::string dir = std::string(KX_STOCKPAD_TEST_DIR) + "/data/";
    test::TScriptInput input = test::ReadScriptInput(ReadFile(dir + "income_save.json"));
    const XmlDocument script = BuildSaveScript(*input.Manager, input.Time);
    // The same awkward name as in the sample file; the search for it below finds nothing if the
    // two differ.
    const std::string name = "Matice 'A' 5% ]]> $SOL_ID";
    bool asText = false;
    for (const XmlNode& write : script.root().children()) {
        // No attribute, which the server reads as ids and variables, carries it.
        for (const auto& [attribute, value] : write.attributes())
            EXPECT_EQ(value.find("Matice"), std::string::npos) << attribute << "=" << value;
        for (const XmlNode& text : write.children("NAME")) asText = asText || text.text() == name;
    }
    EXPECT_TRUE(asText);
    // The saved bytes read back to the same name.
    std::string bytes;
    SaveXMLDocumentToStream(script, bytes);
    const XmlDocument back = LoadXMLDocumentFromStream(bytes);
    // The XPath text is put in double quotes because the name itself contains single ones, and
    // XPath has no escape for them.
    EXPECT_FALSE(back.select("//NEW_OBJECT/NAME[.=\"" + name + "\"]").empty());
}

TEST(StockpadMovementsReports, ReportDataIsValidXmlAndTransformsAsXsltproc) {
    const std::string dir = std::string(KX_STOCKPAD_TEST_DIR) + "/data/";
    test::TScriptInput input = test::ReadScriptInput(ReadFile(dir + "income_save.json"));
    input.Manager->UserName = "Jana Nová";
    XmlDocument summary = NewReportDataDocument(input.Manager->UserName, input.Time);
    // Rows of the same kind gather under one INCOMING element, which the next two checks count.
    for (TMoveable* document : input.Manager->Moveables) ASSERT_TRUE(AppendReportRow(summary, *document));
    ASSERT_EQ(summary.root().children("INCOMING").size(), 1u);
    EXPECT_EQ(summary.select("/COMPLEX_QUERY_RESULT/INCOMING/R").size(), 2u);
    // DEST shows the material as it stands after all items, 25 pieces, and not after the first
    // item alone.
    EXPECT_EQ(summary.select("//INCOMING/R[1]/MOVEMENT/R[1]/DEST/R/QUANTITY")[0].text(), "25");
    // The value of the item by itself: 10 pieces at 5.
    EXPECT_EQ(summary.select("//INCOMING/R[1]/MOVEMENT/R[1]/PRICE_ALL")[0].text(), "50");
    // The leading space belongs to the name in the sample and must survive in the report data.
    EXPECT_EQ(summary.select("//INCOMING/R[2]/SUPPLIER/R/NAME")[0].text(), " Dodavatel B");
    kx::test::TempDir temp;
    const std::string data = temp.str() + "/report.xml", html = temp.str() + "/report.html";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // xmllint opens it.
    std::ofstream(data, std::ios::binary) << ReportDataText(summary);
    QProcess lint;
    lint.start("xmllint", {"--noout", QString::fromStdString(data)});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    const std::string sheet = dir + "report.xsl";
    QProcess xsltproc;
    // An independent XSLT processor makes the expected page from the same data and style sheet, so
    // no golden HTML has to be kept.
    xsltproc.start("xsltproc", {"-o", QString::fromStdString(html), QString::fromStdString(sheet),
                                QString::fromStdString(data)});
    ASSERT_TRUE(xsltproc.waitForFinished(30000));
    ASSERT_EQ(xsltproc.exitCode(), 0) << xsltproc.readAllStandardError().toStdString();
    const std::string ours = TransformReportFiles(data, sheet);
    // Compared byte for byte, so differences in encoding, indentation or the closing newline fail
    // as well.
    EXPECT_EQ(ours, ReadFile(html));
    EXPECT_NE(ours.find("Matice"), std::string::npos);
    // A missing style sheet raises an error instead of giving an empty page, which a save could
    // otherwise store as a document.
    EXPECT_THROW(TransformReportFiles(data, temp.str() + "/missing.xsl"), std::runtime_error);
}

}  // namespace
}  // namespace kx::stockpad
