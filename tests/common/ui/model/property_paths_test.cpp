/*
 * Sets and reads properties of a small Qt form through dotted paths such as
 * grdList.Columns[2].Width, and checks the outcome on the widgets themselves. A path starts at the
 * form and steps through children, sub-objects like Font and indexed collections until its last
 * part names the property. Each test builds a fresh form, so no change carries over. The cases
 * also pin down which calls fail quietly and which throw, and with what text.
 */
#include "common/ui/model/property_paths.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/ui/model/component_model.h"

namespace kx {
namespace {

// The form must stay declared above the child pointers: members are built in order, and the
// children take the form or top as parent. The parents delete them, so nothing is freed here.
struct Window {
    Window() {
        form.setObjectName("frmEdit");
        top->setObjectName("pnlTop");
        save->setObjectName("btnSave");
        list->setObjectName("grdList");
        list->setColumnCount(4);
        notes->setObjectName("memNotes");
    }
    QWidget form;
    QWidget* top = new QWidget(&form);
    QPushButton* save = new QPushButton(top);
    QTreeWidget* list = new QTreeWidget(&form);
    QPlainTextEdit* notes = new QPlainTextEdit(&form);
};

TEST(PropertyPaths, SetByPath) {
    Window w;
    EXPECT_EQ(SetPropertyByPathStr(&w.form, "Caption", "Úpravy"), &w.form);
    EXPECT_EQ(w.form.windowTitle(), "Úpravy");
    WriteProperty(&w.form, "grdList.Columns[2].Width", 123);
    EXPECT_EQ(w.list->header()->sectionSize(2), 123);
    SetPropertyByPathStr(&w.form, "pnlTop.btnSave.Font.Size", "17");
    EXPECT_EQ(w.save->font().pointSize(), 17);
    // The CRLF becomes a plain line break, and the final break adds no empty third line.
    SetPropertyByPath(&w.form, "memNotes.Lines.Text", QString("a\r\nb\n"));
    EXPECT_EQ(w.notes->toPlainText(), "a\nb");
    EXPECT_THROW(SetPropertyByPath(&w.form, "memNotes.Lines.Count", 5), EComponentError);
    // For the setter a null root or an empty path is no error; it returns null.
    EXPECT_EQ(SetPropertyByPath(nullptr, "Caption", 1), nullptr);
    EXPECT_EQ(SetPropertyByPath(&w.form, "", 1), nullptr);
}

TEST(PropertyPaths, ErrorsNameThePartAndThePath) {
    Window w;
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"pnlTop.nothing.Caption", "Property nothing, pnlTop.nothing.Caption not found."},
        {"Items[1].Caption", "Collection property Items, Items[1].Caption not found."},
        {"pnlTop.Font[0].Size", "Collection property Font, pnlTop.Font[0].Size is not TCollection descendant."},
    };
    for (const auto& c : cases) {
        try {
            SetPropertyByPathStr(&w.form, c.path, "1");
            ADD_FAILURE() << c.path;
        } catch (const EComponentError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // An index that is no number fails as a conversion, while 9 parses but lies outside columns 0
    // to 3.
    EXPECT_THROW(SetPropertyByPathStr(&w.form, "grdList.Columns[x].Width", "1"), EConvertError);
    EXPECT_THROW(SetPropertyByPathStr(&w.form, "grdList.Columns[9].Width", "1"), EComponentError);
    std::string value;
    try {
        GetPropertyByPathEx(&w.form, "", value);
        ADD_FAILURE();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "Property Path \"\" not found.");
    }
}

TEST(PropertyPaths, ReadByPath) {
    Window w;
    w.save->setFocusPolicy(Qt::TabFocus);
    EXPECT_EQ(ReadProperty(&w.form, "pnlTop.btnSave.focusPolicy").toString(), "TabFocus");
    w.save->setText("Uložit");
    std::string value;
    // The button sits inside pnlTop, yet it is found from the form without naming the panel.
    GetPropertyByPath(&w.form, "btnSave.Caption", value);
    EXPECT_EQ(value, "Uložit");
    // A null root clears the value, which still held the caption from the read above.
    GetPropertyByPath(nullptr, "btnSave.Caption", value);
    EXPECT_EQ(value, "");
    EXPECT_FALSE(ReadProperty(&w.form, "").isValid());
    GetPropertyByPathEx(&w.form, "grdList.Columns.Count", value);
    EXPECT_EQ(value, "4");
}

}  // namespace
}  // namespace kx
