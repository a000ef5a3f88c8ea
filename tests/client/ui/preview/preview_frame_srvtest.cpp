// The preview frame against the real KxSrv4: the preview request of an
// object, its container unpacked into the reports folder and shown, the
// previews list with the fall-back after a failed preview, the default
// previews and the upload queue.
#include <gtest/gtest.h>

#include <QListWidget>

#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/ui/browser/kx_web_browser.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "client/core/records/client_records.h"
#include "common/records/object_records.h"
#include "preview_fixture.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Tests wait for this title to learn that the card is shown, whatever location it was uploaded
// under.
const std::string kCard =
    "<html><head><title>Karta</title></head><body><p id=\"t\">Karel</p></body></html>";

// Puts a shown, embedded frame on the fixture's connection, with object 1508 of solution 2 as its
// subject. The list of user previews is process-wide and is emptied before and after each test,
// since a leftover default would change the location the next test's first request asks for.
class PreviewFrameServer : public test::PreviewServer {
protected:
    void SetUp() override {
        PreviewServer::SetUp();
        if (HasFatalFailure()) return;
        UserObjectPreviews().clear();
        host = test::NewFrameHost(frame);
        frame->SetEmbedded(true);
        frame->SetConnection(&rec);
        object.Key = {2, 1508};
        object.ClassKey = {1, 1};
        object.Name = "Karel";
    }
    void TearDown() override {
        // The host takes the frame with it while the connection and the open databases are still
        // in place; the base TearDown comes after.
        host.reset();
        UserObjectPreviews().clear();
        PreviewServer::TearDown();
    }
    // Kind 1 is shown with an object and no class; the class previews below use kind 8 the other
    // way round. The target points to the object member, which outlives the frame.
    void ShowObject() {
        const TPreviewTarget target{1, &object, nullptr};
        frame->ShowObjectPreview(&target);
    }
    std::string Lang() const { return LanguageManager().GetLangID(); }

    std::unique_ptr<QWidget> host;
    TfrmPreviewFrame* frame = nullptr;
    TObjectData object;
};

TEST_P(PreviewFrameServer, ObjectPreviewIsRequestedUnpackedAndShown) {
    UploadReport("Karta", "OBJPREVIEW_" + Lang() + "_1_1", kCard);
    // The folder's name is made of the target's kind, the solution and the object: 1, 2 and 1508.
    // A stale file is put there beforehand to show that unpacking replaces it.
    const std::string folder = ClientFolders().ReportsFolder + "PREVIEW_1_2_1508";
    std::filesystem::create_directories(folder);
    test::WriteFile(folder + "/Karta.htm", "stale");
    ShowObject();
    ASSERT_TRUE(WaitUntil([&] { return frame->wbPreview->title() == "Karta"; })) << ui.AllConsole();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "getObjectPreview \"langid=" + Lang() +
                           "\",\"location=\",extension=rpt,\"user=\",SOL_ID=2,\"OBJECT_ID=1508\"");
    EXPECT_EQ(SentOf("getAllObjectPreviews"),
              std::vector<std::string>{"getAllObjectPreviews \"langid=" + Lang() +
                                       "\",\"OBJECTS_DB=2\",\"OBJECTS_ID=1508\""});
    // An earlier preview of the same object is overwritten.
    EXPECT_EQ(test::ReadTextFile(folder + "/Karta.htm"), kCard);
    EXPECT_EQ(frame->wbPreview->url().toLocalFile().toStdString(), folder + "/Karta.htm");
    // The one listed preview is the one shown: marked, and the list stays hidden.
    ASSERT_TRUE(WaitUntil([&] { return frame->GetPreviewCount() == 1; }));
    // The request named no location, so the frame can know this name only from what the server
    // returned.
    EXPECT_EQ(frame->GetLocation(), "Karta");
    EXPECT_TRUE(frame->Previews[0].Shown);
    EXPECT_FALSE(frame->pPreviewList->isVisible());
}

TEST_P(PreviewFrameServer, FailedDefaultPreviewFallsBackToTheFirstListedTemplate) {
    UploadReport("Zkratka", "OBJPREVIEW_" + Lang() + "_1_1", kCard);
    UploadReport("Obecna", "OBJPREVIEW_" + Lang(), "<html><head><title>Obecna</title></head></html>");
    // A default for this class that names a template nobody uploaded. The first request asks for
    // it and fails, which sets off the fall-back to the list.
    UserObjectPreviews().push_back({Lang(), {1, 1}, "Chybi", ""});
    ShowObject();
    // Only Zkratka holds the card, so this title already tells that the fall-back took it and not
    // Obecna.
    ASSERT_TRUE(WaitUntil([&] { return frame->wbPreview->title() == "Karta"; })) << ui.AllConsole();
    const std::vector<std::string> previews = SentOf("getObjectPreview");
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_NE(previews[0].find("\"location=Chybi\""), std::string::npos) << previews[0];
    // The first template of the reply (the class's own, ranked first).
    EXPECT_NE(previews[1].find("\"location=Zkratka\""), std::string::npos) << previews[1];
    ASSERT_EQ(frame->GetPreviewCount(), 2);
    // Sorted by name; positions give locations.
    EXPECT_EQ(frame->GetPreviewLocation(0), "Obecna");
    EXPECT_EQ(frame->GetPreviewLocation(1), "Zkratka");
    // With two previews, position 2 is one past the end and gives an empty location.
    EXPECT_EQ(frame->GetPreviewLocation(2), "");
    // Two previews make the list visible, while a single one that is already shown keeps it
    // hidden.
    EXPECT_TRUE(frame->pPreviewList->isVisible());
}

// A database without preview templates: every object and class shows a
// plain note, no error; a template the user chose that is gone is one.
TEST_P(PreviewFrameServer, WithoutAnyPreviewTemplateThePreviewIsAPlainNoteNoError) {
    const std::string note =
        LangConst("STR_NOPREVIEWTEMPLATE", "Pro tento záznam není k dispozici žádná šablona náhledu.");
    const std::string error = LangConst("STR_ERROR", "Chyba");
    const auto shows = [&](const std::string& text) {
        return WaitUntil([&] { return test::PageText(*frame).find(text) != std::string::npos; });
    };
    ShowObject();
    // Both conditions are needed: the list must have been asked for and the preview must have
    // failed before the final note can be expected.
    ASSERT_TRUE(WaitUntil([&] { return !SentOf("getAllObjectPreviews").empty() && frame->PreviewFailed; }))
        << ui.AllConsole();
    ASSERT_TRUE(shows(note)) << test::PageText(*frame);
    // Lets late events run, so that an error text arriving after the note would still be seen by
    // the check.
    test::DrainEvents();
    EXPECT_EQ(test::PageText(*frame).find(error), std::string::npos) << test::PageText(*frame);
    EXPECT_EQ(frame->GetPreviewCount(), 0);
    EXPECT_FALSE(frame->pPreviewList->isVisible());

    // The user's template that is gone.
    frame->ShowTemplate("Smazana");
    ASSERT_TRUE(shows(error + " " + LangConst("MT_TEMPLATENOTFOUND", "Šablona nenalezena.")))
        << test::PageText(*frame);

    TClassData person;
    person.Key = {1, 1};
    const TPreviewTarget target{8, nullptr, &person};
    frame->ShowObjectPreview(&target);
    // The page still shows the error of the missing template at this point, so waiting for the
    // note proves that the class preview has replaced it.
    ASSERT_TRUE(shows(note)) << test::PageText(*frame);
    EXPECT_EQ(test::PageText(*frame).find(error), std::string::npos) << test::PageText(*frame);
}

TEST_P(PreviewFrameServer, ChosenPreviewBecomesTheClassDefaultInThePreviewsFile) {
    const std::string longName = "Vlastni";
    UploadReport(longName, "OBJPREVIEW_" + Lang() + "_1_1", kCard);
    UploadReport("Obecna", "OBJPREVIEW_" + Lang(), "<html><head><title>Obecna</title></head></html>");
    ShowObject();
    ASSERT_TRUE(WaitUntil([&] { return frame->GetPreviewCount() == 2; })) << ui.AllConsole();
    // The position is looked up by name, so the test does not depend on the order of the list.
    // Sorted by name, Obecna is 0 and Vlastni is 1.
    const int index = frame->GetPreviewLocation(0) == longName ? 0 : 1;
    frame->ChoosePreview(index, true);
    // Choosing adds one entry for the class of the object shown, and the saved line below gives
    // its form: language, class key and location, as in CZ:1,1=Vlastni, ended by CR LF.
    ASSERT_EQ(UserObjectPreviews().size(), 1u);
    EXPECT_EQ(UserObjectPreviews()[0].Location, longName);
    const test::TempDir dir;
    const std::string file = dir.str() + "/_Previews_.ini";
    SaveUserObjectPreviews(UserObjectPreviews(), file);
    EXPECT_EQ(test::ReadTextFile(file), Lang() + ":1,1=" + longName + "\r\n");
    // The first request came from ShowObject without a location; the second is the one the choice
    // caused.
    ASSERT_TRUE(WaitUntil([&] { return SentOf("getObjectPreview").size() == 2; }));
    EXPECT_NE(SentOf("getObjectPreview")[1].find("location=" + longName), std::string::npos);
}

TEST_P(PreviewFrameServer, UploadsGoOneAfterAnotherAndTheListReloadsOnce) {
    UploadReport("Karta", "OBJPREVIEW_" + Lang() + "_1_1", kCard);
    ShowObject();
    ASSERT_TRUE(WaitUntil([&] { return frame->GetPreviewCount() == 1; })) << ui.AllConsole();
    const test::TempDir dir;
    std::vector<std::string> files;
    // The second one's name is longer than the server keeps: it fails.
    const std::string tooLong(70, 'D');
    for (const std::string& name : {std::string("Prvni"), tooLong, std::string("Treti")}) {
        const std::string file = dir.str() + "/" + name + ".rpt";
        test::WriteFile(file, "<?xml version=\"1.0\"?><REPORT name=\"" + name + "\" special=\"OBJPREVIEW_" +
                                  Lang() + "_1_1\"><MAIN kind=\"html\"><![CDATA[x]]></MAIN></REPORT>");
        files.push_back(file);
    }
    std::vector<std::string> failures;
    frame->OnUploadFailed = [&](const std::string& text) { failures.push_back(text); };
    // Cleared after the list has loaded, so the record holds only what the uploads cause.
    sent.clear();
    frame->UploadTemplateFiles(files);
    // Karta, Prvni and Treti make three; the failed upload adds nothing.
    ASSERT_TRUE(WaitUntil([&] { return frame->GetPreviewCount() == 3; })) << ui.AllConsole();
    // A second reload of the list would come late, so the events are drained before the lines are
    // compared.
    test::DrainEvents();
    std::vector<std::string> names;
    for (const std::string& line : sent) names.push_back(line.substr(0, line.find(' ')));
    // The whole sequence is compared: one list request after the last upload, not one after each.
    EXPECT_EQ(names, (std::vector<std::string>{"uploadTemplate", "uploadTemplate", "uploadTemplate",
                                               "getAllObjectPreviews"}));
    EXPECT_EQ(sent[0], "uploadTemplate \"location=Prvni\",\"user=\",attr=0,SOL_ID=2");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("truncation"), std::string::npos) << failures[0];
    // Looks for a backslash followed by the letter n: line breaks in the server's text must not
    // reach the user in their escaped form.
    EXPECT_EQ(failures[0].find("\\n"), std::string::npos) << failures[0];
}

TEST_P(PreviewFrameServer, AClassPreviewAsksForTheClassAndListsNothing) {
    TClassData person;
    person.Key = {1, 1};
    const TPreviewTarget target{8, nullptr, &person};
    frame->ShowObjectPreview(&target);
    // No template was uploaded for the class, so the frame ends with a message and not with a
    // page.
    ASSERT_TRUE(WaitUntil([&] { return frame->MessageShown && !sent.empty(); }));
    test::DrainEvents();
    // SOL_ID is 1, from the class key, although solution 2 is active. Comparing the whole record
    // also shows that no list was requested.
    EXPECT_EQ(sent, std::vector<std::string>{"getClassPreview \"langid=" + Lang() + "\",\"SOL_ID=1\",\"CLASS_ID=1\""});
    EXPECT_EQ(frame->Current.Kind, 8);
    EXPECT_FALSE(frame->pPreviewList->isVisible());
}

TEST_P(PreviewFrameServer, TheProgressPageNamesTheChosenTemplateInBold) {
    // The list is filled by hand, without a request to the server, so that the template's name can
    // hold markup.
    frame->Current.Kind = 0;
    TTemplateItem item;
    item.Header.Name = "Karta <i>x</i>";
    frame->Previews = {{item, false}};
    frame->ChoosePreview(0, true);
    ASSERT_TRUE(WaitUntil([&] { return test::PageHtml(*frame).find("<b>") != std::string::npos; }));
    // The bold tags belong to the page, while those inside the name arrive as &lt;i&gt; and are
    // shown as text.
    EXPECT_NE(test::PageHtml(*frame).find("<b>Karta &lt;i&gt;x&lt;/i&gt;</b>"), std::string::npos)
        << test::PageHtml(*frame);
}

TEST_P(PreviewFrameServer, UserFormsDriveTheFrameByKeyAndByItsLocationProperty) {
    UploadReport("Karta", "OBJPREVIEW_" + Lang() + "_1_1", kCard);
    UploadReport("Jina", "OBJPREVIEW_" + Lang() + "_1_1", "<html><head><title>Jina</title></head></html>");
    // Made without a parent, so the test owns this frame and it is gone before TearDown runs.
    auto form = std::make_unique<TfrmPreviewFrame>(nullptr, nullptr);
    form->resize(400, 300);
    form->show();
    form->SetupForUserForm(&rec, {2, 1508});
    // Both templates are registered for the same class, so either of them may be the one the
    // server picks.
    ASSERT_TRUE(WaitUntil([&] { return form->wbPreview->title() == "Jina" || form->wbPreview->title() == "Karta"; }))
        << ui.AllConsole();
    sent.clear();
    form->setProperty("Location", "Jina");
    // The title may have been Jina from the start, so the wait also needs a line in sent to prove
    // a new request.
    ASSERT_TRUE(WaitUntil([&] { return form->wbPreview->title() == "Jina" && !sent.empty(); }));
    EXPECT_EQ(sent[0], "getObjectPreview \"langid=" + Lang() +
                           "\",\"location=Jina\",extension=rpt,\"user=\",SOL_ID=2,\"OBJECT_ID=1508\"");
    EXPECT_EQ(form->property("Location").toString(), "Jina");
    // The same key again reloads the template shown.
    sent.clear();
    // The key does not change, yet a request has to follow, and it keeps the location set through
    // the property.
    form->SetupForUserForm(&rec, {2, 1508});
    ASSERT_TRUE(WaitUntil([&] { return !sent.empty(); }));
    EXPECT_NE(sent[0].find("\"location=Jina\""), std::string::npos) << sent[0];
}

TEST_P(PreviewFrameServer, ServerFailureTextShowsEscapedWithoutScripts) {
    TPrcResponse fail;
    fail.Event = "commandFail";
    fail.Params = "<script>document.title='hacked'</script><b>bold</b>";
    // The failure is handed straight to the frame, so its text is under the test's control.
    frame->ProcessCommand(fail);
    // PageText gives the visible text. The tags can be found in it only when they were escaped; as
    // real markup the page would read just "bold".
    ASSERT_TRUE(WaitUntil([&] { return test::PageText(*frame).find("<b>bold</b>") != std::string::npos; }));
    EXPECT_NE(test::PageText(*frame).find("<script>"), std::string::npos);
    // Had the script run, it would have changed the title.
    EXPECT_NE(frame->wbPreview->title(), "hacked");
}

// Without this line the TEST_P cases above would not run; they are run for V4 only.
INSTANTIATE_TEST_SUITE_P(Generations, PreviewFrameServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
