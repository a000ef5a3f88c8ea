// The preview of link-label and file-link rows: a linked local file in the
// read-only frame of its kind, a local page in the page frame, web links
// in an empty page frame (nothing is fetched), mail and refused links none.
#include <gtest/gtest.h>

#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <memory>

#include <Qsci/qsciscintilla.h>

#include "client/ui/documents/doc_cmm.h"
#include "client/ui/documents/doc_text.h"
#include "client/ui/objects/grid/sys_edit_link_preview.h"
#include "common/records/object_records.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

enum class Shown { None, EmptyPage, Page, Text };

Shown WhatShows(QWidget* frame) {
    if (!frame) return Shown::None;
    if (auto* page = qobject_cast<TfrmDocCmm*>(frame))
        return page->wbHtml->toPlainText().contains("Ceník") ? Shown::Page : Shown::EmptyPage;
    if (auto* text = qobject_cast<TfrmDocText*>(frame)) {
        EXPECT_TRUE(text->ReadOnly());
        EXPECT_EQ(text->seDocument->text().toStdString(), "poznamka\n");
        return Shown::Text;
    }
    return Shown::None;
}

TEST(SysEditValues, ALinkRowPreviewsTheLinkedFileOrPageAndNeverTheWeb) {
    test::TempDir dir;
    const std::string page = (dir.path() / "cenik.html").string(), note = (dir.path() / "note.txt").string(),
                      script = (dir.path() / "run.sh").string();
    std::ofstream(page) << "<html><body><p>Ceník</p></body></html>";
    std::ofstream(note) << "poznamka\n";
    std::ofstream(script) << "#!/bin/sh\n";
    const struct {
        int kind;
        std::string data;
        Shown shown;
    } cases[] = {
        {11, "https://example.org/", Shown::EmptyPage},
        {11, "www.example.org", Shown::EmptyPage},
        {11, "eva@example.org", Shown::None},
        {11, "mailto:eva@example.org", Shown::None},
        {11, "javascript:alert(1)", Shown::None},
        {11, page, Shown::Page},
        {11, "file://" + page, Shown::Page},
        {11, note, Shown::EmptyPage},  // a link label shows pages only
        {12, note, Shown::Text},
        {12, page, Shown::Page},
        {12, script, Shown::None},  // a program is never opened, nor shown
        {12, (dir.path() / "gone.txt").string(), Shown::EmptyPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        TObjPropData value;
        value.Kind = static_cast<int16_t>(c.kind);
        value.Data = c.data;
        ASSERT_TRUE(HasLinkPreview(value));
        QWidget parent;
        std::unique_ptr<QWidget> frame(CreateLinkPreviewFrame(&parent, value));
        EXPECT_EQ(WhatShows(frame.get()), c.shown);
    }
    TObjPropData text;
    EXPECT_FALSE(HasLinkPreview(text));
}

}  // namespace
}  // namespace kx
