// The bookmarks window on a real session of KxSrv4: dropped objects become
// bookmarks in the session's bookmark file, categories are added, renamed
// and deleted (with a question when they hold bookmarks), bookmarks move
// between them; the list is written as a report, printed through a report
// template and exported; reminders are stored on the server; the list is
// searched by typing, sorted and hinted.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "client/core/caches/bookmark_list.h"
#include "client/core/net/oms_request.h"
#include "client/core/records/client_records.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/bookmarks/bookmarks_window.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/reminders/object_reminder.h"
#include "client/ui/shortcuts/input_memo.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "preview_fixture.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::SchemaGeneration;

// The window as the main window sees it: the requests it hands over.
class TRecordingBookmarks : public TfrmBookmarks {
public:
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
        requests.push_back(std::move(request));
        return 0;
    }
    std::vector<std::unique_ptr<TOMS_Request>> requests;
};

class BookmarksWindowServer : public test::PreviewServer {
protected:
    BookmarksWindowServer() { activeSolution = 1; }
    void SetUp() override {
        PreviewServer::SetUp();
        if (HasFatalFailure()) return;
        session = list.FindByConnection(&rec, true);
        window = std::make_unique<TRecordingBookmarks>();
        window->AskDelete = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        window->show();
        window->SetConnection(&rec);
    }
    void TearDown() override {
        window.reset();
        OutlookSyncWizard() = nullptr;
        PreviewServer::TearDown();
    }
    static TObjectData Object(int id, const std::string& cls, const std::string& name) {
        TObjectData data;
        data.Key = {1, id};
        data.ClassKey = {1, 1};
        data.ClassName = cls;
        data.Name = name;
        return data;
    }
    PVirtualNode Node(const std::string& caption) const {
        for (PVirtualNode n = window->vstList->GetFirst(); n; n = window->vstList->GetNextSibling(n))
            if (window->vstList->Text(n, 0) == caption) return n;
        return nullptr;
    }
    std::string Focused() const {
        PVirtualNode n = window->vstList->FocusedNode();
        return n ? window->vstList->Text(n, 0) : std::string();
    }
    QVariant Hint(const std::string& caption, int column) const {
        QAbstractItemModel* model = window->vstList->model();
        return model->data(model->index(int(Node(caption)->Index), column), Qt::ToolTipRole);
    }
    void SelectOnly(std::initializer_list<const char*> captions) {
        // Focusing a row selects it alone, so the focus comes first.
        window->vstList->SetFocusedNode(Node(*captions.begin()));
        window->vstList->clearSelection();
        for (const char* caption : captions) window->vstList->SetSelected(Node(caption), true);
    }
    // Three bookmarks; Eva's note has two lines.
    void DropThree() {
        window->DropObjects(&rec, {Object(-5, "Person", "Eva"), Object(-6, "Employee", "Jan"),
                                   Object(-7, "Person", "Adam")});
        window->vstList->SetFocusedNode(Node("Person Eva"));
        window->SetNote("radek 1\nradek 2");
    }

    TKartexOpenDatabase* session = nullptr;
    std::unique_ptr<TRecordingBookmarks> window;
    std::vector<std::string> questions;
    bool answer = false;
};

TEST_P(BookmarksWindowServer, DroppedObjectsAreWrittenToTheBookmarkFile) {
    EXPECT_FALSE(window->tsCathegory->isVisible());
    EXPECT_FALSE(window->N7->isVisible());
    EXPECT_EQ(window->vstList->EmptyText.toStdString(), LangConst("LS_EMPTY"));
    window->DropObjects(&rec, {Object(-5, "Person", "Eva <b>B.</b>"), Object(-6, "Employee", "Jan")});
    ASSERT_EQ(window->vstList->TotalCount(), 2u);
    EXPECT_EQ(Focused(), "Person Eva B.");
    session->SaveFileCaches();
    const std::string file = TBookmarkList::GetFileName(rec, 1, session->DesktopFolder());
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(test::XmllintXPath(file, "name(/*)"), "BOOKMARKS");
    EXPECT_EQ(test::XmllintXPath(file, "count(/BOOKMARKS/B)"), "2");
    EXPECT_EQ(test::XmllintXPath(file, "string(/BOOKMARKS/B[@caption='Employee Jan']/@rid)"), "-6");
    for (const char* attribute : {"rdb", "rid", "cdb", "cid", "idb", "iid", "caption"})
        EXPECT_EQ(test::XmllintXPath(file, std::string("count(/BOOKMARKS/B[@") + attribute + "])"), "2") << attribute;
}

TEST_P(BookmarksWindowServer, ObjectsDraggedInBecomeBookmarksAndTheListDragsItsOwn) {
    QWidget* viewport = window->vstList->viewport();
    auto enters = [viewport](const TRecordsMimeData& records) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &records, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        return enter.isAccepted();
    };
    TRecordsMimeData root(106);
    root.Objects = {TObjectData{}};
    EXPECT_FALSE(enters(root));
    TRecordsMimeData sheet(110);
    sheet.Objects = {Object(-5, "Person", "Eva")};
    EXPECT_FALSE(enters(sheet));
    TRecordsMimeData tree(106);
    tree.Connection = &rec;
    tree.Objects = {Object(-5, "Person", "Eva"), Object(-6, "Employee", "Jan")};
    EXPECT_TRUE(enters(tree));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &tree, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(window->vstList->TotalCount(), 2u);
    EXPECT_EQ(session->Bookmarks.Bookmarks().size(), 2u);
    // The list's own drag carries its selection and is not taken back.
    SelectOnly({"Employee Jan"});
    std::unique_ptr<TRecordsMimeData> own(window->DragRecords());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->SourceTag, 107);
    EXPECT_EQ(own->Connection, &rec);
    ASSERT_EQ(own->Objects.size(), 1u);
    EXPECT_EQ(own->Objects[0].Key.ID, -6);
    EXPECT_FALSE(enters(*own));
}

TEST_P(BookmarksWindowServer, ADropFromAnotherConnectionSwitchesToItFirst) {
    TConnectionRec other;
    ASSERT_TRUE(LoginAnother(other)) << ui.AllConsole();
    window->DropObjects(&rec, {Object(-5, "Person", "Eva")});
    TRecordsMimeData tree(106);
    tree.Connection = &other;
    tree.Objects = {Object(-6, "Employee", "Jan")};
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &tree, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->vstList->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &tree, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->vstList->viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    EXPECT_EQ(window->GetConnection(), &other);
    TKartexOpenDatabase* second = list.FindByConnection(&other, true);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, session);
    EXPECT_GE(second->Bookmarks.IndexOf({1, -6}), 0);
    EXPECT_LT(session->Bookmarks.IndexOf({1, -6}), 0);
    EXPECT_EQ(window->vstList->TotalCount(), second->Bookmarks.Bookmarks().size());
    window->SetConnection(nullptr);
    list.RemoveSession(&other);
}

TEST_P(BookmarksWindowServer, CategoriesAreAddedRenamedAndDeleted) {
    window->DropObjects(&rec, {Object(-5, "Person", "Eva")});
    window->AddCathegory("Prace");
    ASSERT_TRUE(window->tsCathegory->isVisible());
    EXPECT_EQ(window->tsCathegory->count(), 2);
    EXPECT_EQ(window->tsCathegory->tabText(window->tsCathegory->currentIndex()), "Prace");
    EXPECT_EQ(window->VisibleCount(), 0);
    EXPECT_FALSE(window->acDataToReport->isEnabled());
    EXPECT_TRUE(window->acEditCat->isEnabled());
    window->RenameCathegory("Ukoly");
    EXPECT_EQ(window->tsCathegory->tabText(window->tsCathegory->currentIndex()), "Ukoly");
    const int newId = window->CurrentCathegoryId();
    // The default category can be neither renamed nor deleted.
    for (int i = 0; i < window->tsCathegory->count(); ++i)
        if (window->tsCathegory->tabData(i).toInt() == 0) window->tsCathegory->setCurrentIndex(i);
    EXPECT_FALSE(window->acEditCat->isEnabled());
    EXPECT_FALSE(window->acDelCat->isEnabled());
    EXPECT_EQ(window->VisibleCount(), 1);
    EXPECT_TRUE(window->acDataToReport->isEnabled());
    // Moving the bookmark to the new category, and to the current one (nothing).
    SelectOnly({"Person Eva"});
    window->CathegoryClick(0);
    window->CathegoryClick(newId);
    EXPECT_EQ(window->CurrentCathegoryId(), newId);
    EXPECT_EQ(window->VisibleCount(), 1);
    EXPECT_EQ(session->Bookmarks.Bookmarks()[0].Cathegory, newId);
    // Deleting a category that holds bookmarks asks first.
    answer = false;
    EXPECT_FALSE(window->DeleteCathegory());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("Ukoly"), std::string::npos);
    EXPECT_EQ(session->Bookmarks.Categories().size(), 2u);
    answer = true;
    EXPECT_TRUE(window->DeleteCathegory());
    EXPECT_EQ(session->Bookmarks.Categories().size(), 1u);
    EXPECT_TRUE(session->Bookmarks.Bookmarks().empty());
    EXPECT_FALSE(window->tsCathegory->isVisible());
    EXPECT_EQ(window->vstList->TotalCount(), 0u);
}

TEST_P(BookmarksWindowServer, BookmarkRefreshEventsReloadTheList) {
    session->Bookmarks.Add(Object(-5, "Person", "Eva"), 0);
    struct Case {
        int kind;
        uint32_t rows;
    };
    for (const Case& c : {Case{5, 0}, Case{kRefreshBookmarkAdded, 1}}) {
        TRefreshEvent event;
        event.Key.Kind = c.kind;
        int status = 0;
        window->DoRefreshEvent(event, 1, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(window->vstList->TotalCount(), c.rows) << c.kind;
    }
}

TEST_P(BookmarksWindowServer, NotesShowOnOneLineAndBookmarksAreRemoved) {
    window->SetNote("radek 1\nradek 2");
    window->DropObjects(&rec, {Object(-5, "Person", "Eva")});
    window->SetNote("radek 1\nradek 2");
    EXPECT_EQ(window->vstList->Text(Node("Person Eva"), 1), "radek 1 radek 2");
    EXPECT_EQ(session->Bookmarks.Bookmarks()[0].Note, "radek 1\nradek 2");
    SelectOnly({"Person Eva"});
    window->RemoveSelected();
    EXPECT_TRUE(session->Bookmarks.Bookmarks().empty());
    EXPECT_EQ(window->vstList->TotalCount(), 0u);
}

TEST_P(BookmarksWindowServer, TheNoteDialogCutsALongCaptionAndStoresTheNote) {
    const std::string name = "Velmi dlouhy nazev objektu, ktery se nevejde";
    window->DropObjects(&rec, {Object(-5, "Person", name)});
    std::string label, hint;
    test::OnModal([&](QWidget* modal) {
        auto* memo = qobject_cast<TfrmInputMemo*>(modal);
        ASSERT_NE(memo, nullptr);
        label = memo->lbPage->text().toStdString();
        hint = memo->lbPageHint->text().toStdString();
        memo->edInput->setPlainText("prvni\ndruha");
        memo->sbOK->click();
    });
    ASSERT_TRUE(window->acBNote->isEnabled());
    window->acBNote->trigger();
    EXPECT_EQ(label, ("Person " + name).substr(0, 40) + " ...");
    EXPECT_EQ(hint, LangConst("IN_BOOK_NOTE"));
    EXPECT_EQ(session->Bookmarks.Bookmarks()[0].Note, "prvni\ndruha");
    EXPECT_EQ(window->vstList->Text(window->vstList->GetFirst(), 1), "prvni druha");
}

TEST_P(BookmarksWindowServer, TheReportHoldsTheShownCategoryWithNoteBreaks) {
    DropThree();
    window->SetListStyle(1);
    std::vector<std::string> shown;
    window->OnShowReport = [&](const std::string& file, TConnectionRec* connection) {
        shown.push_back(file);
        EXPECT_EQ(connection, &rec);
    };
    // All three while there are no tabs.
    std::string file = window->DataToReport();
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(shown, std::vector<std::string>{file});
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(file).parent_path(), ClientFolders().ReportsFolder));
    EXPECT_EQ(test::XmllintXPath(file, "name(/*)"), "TREE_GRID");
    EXPECT_EQ(test::XmllintXPath(file, "count(//NODE)"), "3");
    EXPECT_EQ(test::XmllintXPath(file, "string(//NODE[C[1]='Person Eva']/C[2])"), "radek 1<br/>radek 2");
    EXPECT_EQ(test::XmllintXPath(file, "count(//@dummy)"), "0");
    // The list shows the note on one line again.
    EXPECT_EQ(window->vstList->Text(Node("Person Eva"), 1), "radek 1 radek 2");
    // With tabs: only the current category, named in the title.
    window->vstList->clearSelection();
    window->AddCathegory("Prace");
    window->tsCathegory->setCurrentIndex(window->tsCathegory->count() - 1);  // the default one
    SelectOnly({"Person Adam"});
    const int work = window->tsCathegory->tabData(0).toInt();
    window->CathegoryClick(work);
    ASSERT_EQ(window->VisibleCount(), 1);
    file = window->DataToReport();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("Záložky - Prace"), std::string::npos) << file;
    EXPECT_EQ(test::XmllintXPath(file, "count(//NODE)"), "1");
    EXPECT_EQ(test::XmllintXPath(file, "string(//NODE/C[1])"), "Person Adam");
}

TEST_P(BookmarksWindowServer, PrintingHandsTheShownRowsKeysToTheMainWindow) {
    DropThree();
    SelectOnly({"Person Eva"});
    std::vector<QRect> rects;
    bool choose = false;
    window->SelectTemplate = [&](TConnectionRec* connection, const QRect& rect, TTemplateStorage& storage,
                                 TTemplateHeader&) {
        EXPECT_EQ(connection, &rec);
        rects.push_back(rect);
        storage.Location = "Reports/Seznam.rpt";
        storage.User = "PREVIEW";
        return choose;
    };
    // A cancelled choice hands nothing over.
    window->PrintVisible();
    EXPECT_TRUE(window->requests.empty());
    // From the tool bar's menu the picker opens below the button.
    choose = true;
    emit window->pumPrint->aboutToShow();
    window->acPrint->trigger();
    ASSERT_EQ(window->requests.size(), 1u);
    const TOMS_Request& request = *window->requests[0];
    EXPECT_EQ(request.GetName(), "system.showReport");
    // Every shown row, not only the selected one, in list order.
    EXPECT_EQ(request.GetParam("enum_obj"), "\"1,-6\",\"1,-7\",\"1,-5\"");
    EXPECT_EQ(request.GetParam("tmplLocation"), "Reports/Seznam.rpt");
    EXPECT_EQ(request.GetParam("tmplUserName"), "PREVIEW");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].topLeft(), window->tbPrint->mapToGlobal(QPoint(0, window->tbPrint->height())));
    EXPECT_EQ(rects[1].size(), QSize(250, 300));
}

TEST_P(BookmarksWindowServer, TheExportWriterFollowsTheExtension) {
    DropThree();
    const std::filesystem::path folder = std::filesystem::path(ClientFolders().ReportsFolder) / "export";
    std::filesystem::create_directories(folder);
    auto head = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string text(64, '\0');
        in.read(text.data(), 64);
        text.resize(size_t(in.gcount()));
        return text;
    };
    enum Kind { Dataset, Text, Dbf };
    struct Case {
        const char* name;
        Kind kind;
    };
    for (const Case& c : {Case{"list.xml", Dataset}, Case{"list.txt", Dataset}, Case{"list.csv", Text},
                          Case{"list.dbf", Dbf}}) {
        const std::filesystem::path file = folder / c.name;
        window->ExportToFile(file);
        ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
        const std::string start = head(file);
        if (c.kind == Text) {
            EXPECT_EQ(start.substr(0, 9), "DATASET\r\n") << start;
        } else if (c.kind == Dbf) {
            ASSERT_FALSE(start.empty());
            // dBase III or IV, with or without a memo file.
            const uint8_t version = uint8_t(start[0]);
            EXPECT_TRUE(version == 0x03 || version == 0x83 || version == 0x8B) << int(version);
        } else {
            EXPECT_EQ(test::XmllintXPath(file, "name(/*)"), "DATASET") << c.name;
            EXPECT_EQ(test::XmllintXPath(file, "count(/DATASET/R)"), "3") << c.name;
            EXPECT_EQ(test::XmllintXPath(file, "string(/DATASET/R[NAME='Person Eva']/NOTE)"), "radek 1\nradek 2");
        }
    }
    // Only the selected rows when several are selected.
    SelectOnly({"Person Eva", "Person Adam"});
    window->ExportToFile(folder / "two.xml");
    EXPECT_EQ(test::XmllintXPath(folder / "two.xml", "count(/DATASET/R)"), "2");
    // The save dialog proposes the window's title text and offers the three formats.
    QString title, proposed;
    QStringList filters;
    const std::filesystem::path chosen = folder / "chosen.csv";
    test::OnModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(QString::fromStdString(chosen.string()));
        static_cast<QDialog*>(dialog)->accept();  // the save button
    });
    window->acExport->trigger();
    EXPECT_EQ(title, window->acExport->text().remove('&'));
    EXPECT_EQ(QFileInfo(proposed).completeBaseName(), "Záložky") << proposed.toStdString();
    EXPECT_EQ(filters.filter("*.xml").size(), 1) << filters.join("|").toStdString();
    EXPECT_EQ(filters.filter("*.csv").size(), 1);
    EXPECT_EQ(filters.filter("*.dbf").size(), 1);
    EXPECT_EQ(head(chosen).substr(0, 9), "DATASET\r\n");
}

TEST_P(BookmarksWindowServer, AReminderIsStoredForTheFocusedBookmark) {
    DropThree();
    window->vstList->SetFocusedNode(Node("Employee Jan"));
    int calls = 0;
    window->OnReminder = [&](TConnectionRec* connection, const TObjectData& record, QDate date,
                             const std::string& text) {
        ++calls;
        EXPECT_EQ(date, QDate::currentDate());
        EXPECT_EQ(text, "Employee Jan");
        test::ClickOnModal("sbOK");
        EXPECT_TRUE(NewObjectReminder(connection, record, date, text, window.get()));
    };
    ASSERT_TRUE(window->acReminder->isEnabled());
    window->acReminder->trigger();
    EXPECT_EQ(calls, 1);
    std::string command;
    EXPECT_TRUE(test::WaitUntil([&] {
        command = IsqlValue("select CMD from MESSAGES where SUBJECT = 'Employee Jan'");
        return command != "<no row>";
    })) << sent.size() << " lines sent";
    EXPECT_EQ(command, "showObject 1,-6");
    EXPECT_EQ(IsqlValue("select CMD_OBJECT_ID from MESSAGES where SUBJECT = 'Employee Jan'"), "-6");
}

TEST_P(BookmarksWindowServer, EnterGoesToTheObjectAndTypingFindsABookmark) {
    DropThree();
    std::vector<TRPL_KEY> shown;
    window->OnShowObject = [&](TConnectionRec*, const TObjectData& record) { shown.push_back(record.Key); };
    window->vstList->setFocus();
    window->vstList->SetFocusedNode(Node("Person Adam"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window->vstList, &enter);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].ID, -7);
    // A typed letter searches on from the focused row, round to the top.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
    QCoreApplication::sendEvent(window->vstList, &letter);
    EXPECT_EQ(Focused(), "Employee Jan");
    window->vstList->SetFocusedNode(Node("Person Adam"));
    struct Case {
        const char* typed;
        bool found;
        const char* focused;
    };
    for (const Case& c : {Case{"person e", true, "Person Eva"}, Case{"EMP", true, "Employee Jan"},
                          Case{"Person", true, "Person Adam"}, Case{"x", false, "Person Adam"}})
        EXPECT_EQ(window->vstList->IncrementalSearch(c.typed), c.found) << c.typed;
    EXPECT_EQ(Focused(), "Person Adam");
    // Hidden rows are not found.
    window->AddCathegory("Prace");
    EXPECT_FALSE(window->vstList->IncrementalSearch("Person"));
}

TEST_P(BookmarksWindowServer, HintsFollowTheListStyleAndHeaderClicksSort) {
    DropThree();
    struct Case {
        int style;
        const char* caption;
        int column;
        const char* hint;
    };
    for (const Case& c : {Case{0, "Person Eva", 0, "radek 1\nradek 2"}, Case{0, "Person Adam", 0, "Person Adam"},
                          Case{1, "Person Eva", 0, "Person Eva"}, Case{1, "Person Eva", 1, "radek 1\nradek 2"}}) {
        window->SetListStyle(c.style);
        EXPECT_EQ(Hint(c.caption, c.column).toString().toStdString(), c.hint) << c.style << c.caption << c.column;
    }
    auto order = [this] {
        std::string text;
        for (PVirtualNode n = window->vstList->GetFirst(); n; n = window->vstList->GetNextSibling(n))
            text += window->vstList->Text(n, 0) + ";";
        return text;
    };
    EXPECT_EQ(order(), "Employee Jan;Person Adam;Person Eva;");
    window->SortBy(0);
    EXPECT_EQ(order(), "Person Eva;Person Adam;Employee Jan;");
    window->SortBy(1);  // by note, still descending: the one with a note first
    EXPECT_EQ(window->vstList->Text(window->vstList->GetFirst(), 0), "Person Eva");
}

TEST_P(BookmarksWindowServer, OutlookSyncTakesTheSelectedBookmarks) {
    DropThree();
    std::vector<TRPL_KEY> keys, classes;
    OutlookSyncWizard() = [&](TConnectionRec* connection, const std::vector<TRPL_KEY>& k,
                              const std::vector<TRPL_KEY>& c, const QRect& rect) {
        EXPECT_EQ(connection, &rec);
        EXPECT_TRUE(rect.isNull());
        keys = k;
        classes = c;
        return true;
    };
    SelectOnly({"Person Eva", "Employee Jan"});
    window->acOutlookSync->trigger();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].ID, 1);
    // Without Outlook on the computer the menu never shows the action.
    ASSERT_FALSE(OutlookAvailable);
    window->ListPopup();
    EXPECT_FALSE(window->acOutlookSync->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Generations, BookmarksWindowServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
