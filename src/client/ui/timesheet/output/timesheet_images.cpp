// The pictures of the window: the session's small icons and the state icons
// for the planners' items, and the data-definition tree's kinds.
#include "client/core/session/open_databases.h"
#include "client/ui/connections/image_list.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/picture_icons.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/templates/template_kinds.h"
#include "common/ui/planners/sp_base_planner.h"

namespace kx {

namespace {

std::vector<QPixmap> TimeSheetPixmaps(const std::vector<QIcon>& icons) {
    std::vector<QPixmap> pixmaps;
    pixmaps.reserve(icons.size());
    for (const QIcon& icon : icons) pixmaps.push_back(icon.pixmap(16, 16));
    return pixmaps;
}

std::vector<QIcon> TimeSheetImageList(const TImageList& list) {
    std::vector<QIcon> icons;
    for (int i = 0; i < list.Count(); ++i) icons.push_back(list.Image(i));
    return icons;
}

// Image index of a definition kind: roots 0 and 1, statements 2, forms 4,
// insert definitions 7 and 8, the other statements 3.
int DataItemImageIndex(int kind) {
    switch (kind) {
        case 0: return 0;
        case 6: return 1;
        case 1:
        case 7: return 2;
        case 5:
        case 13: return 4;
        case 4: return 7;
        case 12: return 8;
        default: return 3;
    }
}

// The pictures behind those indexes: folders for the roots, the template
// pictures of queries and forms, the action pictures of editing and adding.
std::vector<QIcon> DataItemImages() {
    TImageList templates(16), actions(16), greyed(16);
    FillTemplateImages(templates);
    FillActionImages(actions, greyed);
    constexpr int kEditImage = 23, kAddImage = 20;
    return {templates.Image(0),      templates.Image(0), templates.Image(tkQuery), actions.Image(kEditImage),
            templates.Image(tkForm), QIcon(),            QIcon(),                  actions.Image(kAddImage),
            actions.Image(kAddImage)};
}

}  // namespace

void TfrmTimeSheet::AssignImages() {
    std::vector<QPixmap> icons;
    if (OpenDatabase) icons = TimeSheetPixmaps(PictureIcons(OpenDatabase->GetSmallImages()));
    TImageList stateList(16);
    FillStateImages(stateList);
    const std::vector<QPixmap> states = TimeSheetPixmaps(TimeSheetImageList(stateList));
    for (int page = tpDay; page <= tpTimeLine; ++page) {
        PlannerOfPage(page)->Images = icons;
        PlannerOfPage(page)->StateImages = states;
    }
}

void TfrmTimeSheet::BindDataItemImages() {
    ilDataItems = DataItemImages();
    TVirtualStringTree* tree = Editors->vstDataDef;
    tree->OnGetCellData = [this, data = tree->OnGetCellData](PVirtualNode node, int column, int role) -> QVariant {
        if (role == Qt::DecorationRole && column <= 0)
            if (const TTSDataItem* item = TTimeSheetEditors::DataItemOf(node))
                return ilDataItems[size_t(DataItemImageIndex(item->Kind))];
        return data ? data(node, column, role) : QVariant();
    };
}

}  // namespace kx
