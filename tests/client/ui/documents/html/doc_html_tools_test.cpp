// The HTML frame's tool bars on the real engine: the drop-down buttons and
// their menus, the inert entries, the date and time typed in at the caret
// (the insertion becoming the button's), a change seen only by the editor's
// undo, and the buttons' pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "doc_html_fixture.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/page_scripts.h"
#include "client/ui/documents/html/html_table.h"
#include "common/language/language_manager.h"
#include "support/test_paths.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

using test::DocHtmlFrame;

QAction* Act(TfrmDocHtml& frame, const char* name) { return frame.findChild<QAction*>(name); }

// The caret, collapsed, after the first count characters of the element's text.
bool PutCaret(TfrmDocHtml& frame, const char* id, int count) {
    return PageScriptBool(frame.wbHtml,
                          QStringLiteral("(function(){const t=document.getElementById('%1').firstChild;"
                                         " const r=document.createRange(); r.setStart(t,%2); r.collapse(true);"
                                         " const s=getSelection(); s.removeAllRanges(); s.addRange(r); return true;})()")
                              .arg(id)
                              .arg(count));
}

TEST_F(DocHtmlFrame, TheDropDownsHoldTheirMenusAndTheInertEntriesStayDisabled) {
    const struct {
        const char *button, *menu, *first, *bar;
    } dropDowns[] = {
        {"tbInsert", "pumInsert", "acInsertDateTime", "tbMisc"},
        {"tbBorder", "pumBorder", "acBorderAll", "tbCommon"},
        {"tbInsertRow", "pumTableIns", "acInsertRow", "tbMisc"},
        {"tbClear", "pumTemplates", "acClear", "tbMisc"},
    };
    for (const auto& d : dropDowns) {
        SCOPED_TRACE(d.button);
        auto* button = frame.findChild<QToolButton*>(d.button);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->menu());
        EXPECT_EQ(button->menu()->objectName(), d.menu);
        EXPECT_EQ(button->defaultAction(), Act(frame, d.first));
        EXPECT_EQ(button->parentWidget()->objectName(), d.bar);
    }
    for (const char* inert : {"acFindNext", "acInsertRow", "acBorderNone", "acCellsMerge", "acSaveToFile",
                              "acSetOriginal", "acShowSpecialBorders"})
        EXPECT_FALSE(Act(frame, inert)->isEnabled()) << inert;
    EXPECT_FALSE(Act(frame, "acInsertSymbol")->isVisible());
    // Every button of the bars has a picture; the text stays its name.
    for (QToolBar* bar : {frame.tbText, frame.tbCommon, frame.tbMisc}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
    }
}

TEST_F(DocHtmlFrame, DateAndTimeGoInAtTheCaretAndBecomeTheInsertButtons) {
    const fs::path page = Write("x.htm", "<html><body><p id=t>AB</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    ASSERT_TRUE(PutCaret(frame, "t", 1));
    ASSERT_TRUE(frame.UpdateActions());
    ASSERT_TRUE(Act(frame, "acInsertDate")->isEnabled());
    int marks = 0;
    frame.OnSelfModified = [&] { ++marks; };
    Act(frame, "acInsertDate")->trigger();
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const std::string text = GetWebDocumentText(frame.wbHtml);
    EXPECT_NE(text.find("A" + date.toStdString() + "B"), std::string::npos) << text;
    EXPECT_EQ(marks, 1);
    auto* insert = frame.findChild<QToolButton*>("tbInsert");
    EXPECT_EQ(insert->defaultAction(), Act(frame, "acInsertDate"));
    // The separator is the button's next.
    Act(frame, "acInsertSeparator")->trigger();
    EXPECT_EQ(insert->defaultAction(), Act(frame, "acInsertSeparator"));
}

TEST_F(DocHtmlFrame, AChangeOnlyTheUndoKnowsMarksThePageUntilItIsSaved) {
    const fs::path page = Write("x.htm", "<html><body><p id=t>AB</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    ASSERT_TRUE(frame.UpdateActions());
    EXPECT_FALSE(frame.SelfModified());
    int marks = 0;
    frame.OnSelfModified = [&] { ++marks; };
    // A change the frame does not see: no key, no action of its own.
    ASSERT_TRUE(PutCaret(frame, "t", 2));
    ASSERT_TRUE(PageScriptBool(frame.wbHtml, "document.execCommand('insertText', false, 'C')"));
    // The frame learns it from the engine's undo state at its next refresh
    // (its own, while the script ran, or this one).
    EXPECT_TRUE(test::WaitUntil([&] { return frame.UpdateActions() && frame.SelfModified(); }));
    EXPECT_EQ(marks, 1);
    ASSERT_TRUE(frame.SaveToFile(page.string()));
    ASSERT_TRUE(frame.UpdateActions());
    EXPECT_FALSE(frame.SelfModified());  // the undo stays, the save counts
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    EXPECT_FALSE(frame.SelfModified());
    EXPECT_NE(GetWebDocumentText(frame.wbHtml).find("ABC"), std::string::npos);
    // Saved before any refresh saw the change: the save still counts.
    ASSERT_TRUE(PutCaret(frame, "t", 3));
    ASSERT_TRUE(PageScriptBool(frame.wbHtml, "document.execCommand('insertText', false, 'D')"));
    ASSERT_TRUE(frame.SaveToFile(page.string()));
    for (int refresh = 0; refresh < 3; ++refresh) {
        ASSERT_TRUE(frame.UpdateActions());
        EXPECT_FALSE(frame.SelfModified());
    }
}

TEST_F(DocHtmlFrame, AChangeTheUndoShowedFirstIsMarkedOnce) {
    const fs::path page = Write("x.htm", "<html><body><p id=t>AB</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    ASSERT_TRUE(frame.UpdateActions());
    int marks = 0;
    frame.OnSelfModified = [&] { ++marks; };
    ASSERT_TRUE(PutCaret(frame, "t", 2));
    ASSERT_TRUE(PageScriptBool(frame.wbHtml, "document.execCommand('insertText', false, 'C')"));
    EXPECT_TRUE(test::WaitUntil([&] { return frame.UpdateActions() && frame.SelfModified(); }));
    EXPECT_EQ(marks, 1);
    // An action of the frame's own on the page already marked marks it no
    // more (a refresh during a command had marked it twice).
    ASSERT_TRUE(test::SelectElement(*frame.wbHtml, "t"));
    ASSERT_TRUE(frame.UpdateActions());
    ASSERT_FALSE(frame.pumParaStyle->isEmpty());
    frame.pumParaStyle->actions().back()->trigger();
    EXPECT_TRUE(frame.SelfModified());
    EXPECT_EQ(marks, 1);
}

TEST_F(DocHtmlFrame, ACaptionTypedFasterThanThePageAnswersArrivesWhole) {
    const THtmlElementRef table = TableOnPage();
    ASSERT_TRUE(table);
    TfrmHtmlTable dialog(table);
    dialog.show();
    dialog.edCaption->setFocus();
    // The keys are all waiting before the first change reaches the page.
    const QString typed = QStringLiteral("Rozpocet opravy");
    for (const QChar c : typed) {
        QCoreApplication::postEvent(dialog.edCaption, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(dialog.edCaption, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
    }
    EXPECT_TRUE(test::WaitUntil([&] { return TableCaption(table) == typed.toStdString(); }))
        << TableCaption(table) << " / " << dialog.edCaption->text().toStdString();
}

TEST_F(DocHtmlFrame, TheButtonsAndMenusSpeakTheChosenLanguage) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    const struct {
        const char *file, *bold, *insertRow, *font;
    } languages[] = {{"english.xml", "Bold", "Insert row", "Font"}, {"czech.xml", "Tučně", "Vložit řádek", "Písmo"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.file);
        ASSERT_TRUE(LanguageManager().SetLanguage(l.file));
        frame.LanguageChanged();
        EXPECT_EQ(Act(frame, "acBold")->text().toStdString(), l.bold);
        EXPECT_EQ(Act(frame, "acInsertRow")->text().toStdString(), l.insertRow);
        EXPECT_EQ(frame.pumContext->findChild<QMenu*>("miFont")->title().toStdString(), l.font);
    }
    LanguageManager().ClearTexts();
}

}  // namespace
}  // namespace kx
