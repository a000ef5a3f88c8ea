#pragma once
// A class tree whose preview pane records what the tree asks it to show,
// in place of the program's preview frame.
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/framework/preview_pane.h"

namespace kx::test {

// The pane the program's preview frame would be: what the tree asks it to show.
class TRecordingPane : public IPreviewPane {
public:
    explicit TRecordingPane(QWidget* parent) : widget(new QWidget(parent)) {}
    QWidget* PaneWidget() override { return widget; }
    void ShowObjectPreview(const TPreviewTarget* target) override { ++objectPreviews; }
    void ClearPreview() override { ++cleared; }
    void ShowPageFile(const std::string& fileName) override { files.push_back(fileName); }
    void ShowPageHtml(const std::string& html) override { pages.push_back(html); }
    void SetPaneConnection(TConnectionRec* c, int) override { connection = c; }
    bool PaneBusy() const override { return false; }
    QWidget* widget;
    std::vector<std::string> files, pages;
    int cleared = 0, objectPreviews = 0;
    TConnectionRec* connection = nullptr;
};

// A tree whose preview pane records what it is asked to show.
struct TTreeWithPane {
    std::unique_ptr<TRecordingPane> owned;  // outlives the tree, which owns the pane's widget
    TRecordingPane* pane = nullptr;
    std::unique_ptr<TfrmClasses> tree;
    TTreeWithPane() {
        SetPreviewPaneMaker([this](QWidget* parent, bool) -> IPreviewPane* {
            owned = std::make_unique<TRecordingPane>(parent);
            return pane = owned.get();
        });
        tree = std::make_unique<TfrmClasses>();
        SetPreviewPaneMaker(nullptr);
    }
};

}  // namespace kx::test
