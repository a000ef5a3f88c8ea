// The click events grid on the buffer frame's "Events" page: what it sets
// reaches the live control, so the form written from the surface keeps it,
// and a direct script comes and goes with its node in the code tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/grids/grid_driving.h"
#include "client/ui/designer/grids/ufd_event_grid.h"
#include "client/ui/designer/grids/ufd_event_rows.h"
#include "common/templates/forms/form_template.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

const char* kEventsDefinition =
    "object Card: TForm\r\n"
    "  object lblTotal: TLabel\r\n    Left = 8\r\n    Top = 8\r\n  end\r\n"
    "  object memNote: TMemo\r\n    Left = 8\r\n    Top = 40\r\n  end\r\n"
    "  object Button1: TButton\r\n    Left = 8\r\n    Top = 136\r\n    OnClick = DirectScript\r\n  end\r\n"
    "end\r\n";

std::string EventsStoredForm() {
    return StoredFormOf(kEventsDefinition,
                        "<EVENTS><BUTTON1 event=\"onclick\" command=\"PascalScript\" alias=\"\">"
                        "<![CDATA[ShowMessage('x');]]></BUTTON1></EVENTS>");
}

struct TEventsFrame : TBufferFrame {
    TEventsFrame() : TBufferFrame(EventsStoredForm()) {}
    TEventGrid& Grid() const { return *Frame->vstEvents; }
    void Select(const char* name) const {
        Frame->Designer()->Select(Find(name), true);
        QApplication::processEvents();
    }
    // The saved template read back, as the server stores it.
    std::unique_ptr<TUserFormTemplate> Saved() const {
        auto saved = std::make_unique<TUserFormTemplate>();
        saved->LoadFromStream(Frame->SaveTemplate());
        return saved;
    }
    std::string SavedDefinitionOf(const char* control) const {
        std::string main;
        Saved()->GetFormDefinition(main);
        const size_t at = main.find(std::string("object ") + control);
        return at == std::string::npos ? std::string() : main.substr(at, main.find("end", at) - at);
    }
    // The stored event entry of a control; null when none.
    bool SavedEntry(const char* tag) const {
        const XmlNode events = Saved()->Root().child("EVENTS");
        return events && events.child(tag);
    }
    int EventScriptNodes() const {
        return int(Frame->CategoryNode(5)->Children.size());
    }
};

TEST(FormDesignerEvents, AChosenActionIsWrittenFromTheLiveControl) {
    struct TCase {
        const char* Control;
        int Entry;  // of the action list: 0 none, 1..9 the actions
        const char* Handler;  // in the saved definition, "" for none
    };
    for (const TCase& c : {TCase{"lblTotal", 1, "OnClick = PostChanges"}, TCase{"lblTotal", 6, "OnClick = ResetFields"},
                           TCase{"Button1", 2, "OnClick = CloseWindow"}, TCase{"Button1", 0, ""}}) {
        TEventsFrame f;
        f.Select(c.Control);
        ASSERT_EQ(f.Grid().RowKinds().front(), erAction) << c.Control;
        test::ChooseInGrid(f.Grid(), erAction, c.Entry);
        EXPECT_TRUE(f.Frame->IsModified());
        // Moving another control rewrites the stored form from the surface.
        f.Frame->SyncStoredForm();
        const std::string definition = f.SavedDefinitionOf(c.Control);
        if (*c.Handler) EXPECT_NE(definition.find(c.Handler), std::string::npos) << c.Control << " " << definition;
        else EXPECT_EQ(definition.find("OnClick"), std::string::npos) << definition;
    }
}

TEST(FormDesignerEvents, APlugInFunctionIsStoredWithItsParameters) {
    TEventsFrame f;
    f.Select("lblTotal");
    test::ChooseInGrid(f.Grid(), erAction, 8);
    test::TypeInGrid(f.Grid(), erPlugInFunction, "stockpad.Order");
    test::TypeInGrid(f.Grid(), erParams, "a, b");
    const auto saved = f.Saved();
    const XmlNode entry = saved->Root().child("EVENTS").child("LBLTOTAL");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry.attr("command"), "stockpad.Order");
    EXPECT_NE(f.SavedDefinitionOf("lblTotal").find("OnClick = PlugInFunction"), std::string::npos);
    // Selected again, the grid shows what was stored.
    f.Select("memNote");
    EXPECT_TRUE(f.Grid().RowKinds().empty());
    f.Select("lblTotal");
    EXPECT_EQ(f.Grid().ValueText(erPlugInFunction), "stockpad.Order");
    EXPECT_EQ(f.Grid().ValueText(erParams), "a, b");
}

TEST(FormDesignerEvents, ADirectScriptComesAndGoesWithItsNode) {
    TEventsFrame f;
    ASSERT_EQ(f.EventScriptNodes(), 1);
    f.Select("lblTotal");
    test::ChooseInGrid(f.Grid(), erAction, 9);
    auto* button = qobject_cast<QPushButton*>(f.Grid().Editor(erDirectScript));
    ASSERT_TRUE(button);
    button->click();
    QApplication::processEvents();
    ASSERT_EQ(f.EventScriptNodes(), 2);
    ASSERT_NE(f.Frame->CurrentCodeNode(), nullptr);
    EXPECT_EQ(f.Frame->vstCodes->Text(f.Frame->CurrentCodeNode(), 0), "lblTotal");
    f.Frame->seEditor->setText("ShowMessage('total');");
    f.Frame->CommitCode(false);
    const auto saved = f.Saved();
    const XmlNode entry = saved->Root().child("EVENTS").child("LBLTOTAL");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry.text(), "ShowMessage('total');");
    // The button's direct script switched to "save" loses its node and its code.
    f.Select("Button1");
    test::ChooseInGrid(f.Grid(), erAction, 1);
    EXPECT_EQ(f.EventScriptNodes(), 1);
    EXPECT_FALSE(f.SavedEntry("BUTTON1"));
}

TEST(FormDesignerEvents, ADeletedControlTakesItsEntryAlong) {
    TEventsFrame f;
    f.Select("Button1");
    ASSERT_NE(f.Grid().CurrentEventData(), nullptr);
    f.Frame->Designer()->DeleteSelection();
    QApplication::processEvents();
    EXPECT_EQ(f.Grid().CurrentEventData(), nullptr);
    EXPECT_FALSE(f.SavedEntry("BUTTON1"));
}

}  // namespace
}  // namespace kx
