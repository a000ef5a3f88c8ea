// Properties of images, list views, tree views, the virtual tree and the
// string grid.
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/model/component_pictures.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

bool IsListView(const QObject* o) { return IsStoredClass(o, {"TListView"}); }
bool IsTreeView(const QObject* o) { return IsStoredClass(o, {"TTreeView"}); }
bool IsVirtualTree(const QObject* o) { return Is<TVirtualStringTree>(o); }
bool IsGrid(const QObject* o) { return Is<QTableWidget>(o); }

int Count(const TComponentValue& v, int most) { return static_cast<int>(std::clamp<int64_t>(IntOf(v), 0, most)); }

// The header of a list view from its stored columns: captions and widths.
void SetListColumns(QObject* o, const TComponentValue& v, TReadContext&) {
    if (v.kind != TComponentValue::Collection) throw EConvertError("columns are not a collection");
    auto* view = static_cast<QTreeWidget*>(o);
    QStringList captions;
    std::vector<int> widths;
    for (const auto& item : v.items) {
        QString caption;
        int width = 50;
        for (const auto& p : item) {
            if (SameTextAscii(p.Name, "Caption") && p.Value.kind == TComponentValue::String) caption = QStringOf(p.Value);
            if (SameTextAscii(p.Name, "Width") && p.Value.kind == TComponentValue::Integer)
                width = static_cast<int>(std::clamp<int64_t>(p.Value.integer, 0, 10000));
        }
        captions << caption;
        widths.push_back(width);
    }
    view->setColumnCount(std::max(1, static_cast<int>(captions.size())));
    view->setHeaderLabels(captions);
    for (size_t i = 0; i < widths.size(); ++i) view->setColumnWidth(static_cast<int>(i), widths[i]);
}

void SetViewStyle(QObject* o, const TComponentValue& v, TReadContext&) {
    const int kind = EnumOf(v, {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    static_cast<QTreeWidget*>(o)->setHeaderHidden(kind != 3);
}

void SetImageFlag(QObject* o, const TComponentValue& v, bool TVclImage::*flag) {
    static_cast<TVclImage*>(o)->*flag = BoolOf(v);
    static_cast<TVclImage*>(o)->update();
}

// The header columns of the virtual tree: their texts and widths.
void SetTreeColumns(QObject* o, const TComponentValue& v, TReadContext&) {
    if (v.kind != TComponentValue::Collection) throw EConvertError("columns are not a collection");
    auto* tree = static_cast<TVirtualStringTree*>(o);
    for (const auto& item : v.items) {
        std::string caption;
        int width = 50;
        for (const auto& p : item) {
            if ((SameTextAscii(p.Name, "Text") || SameTextAscii(p.Name, "WideText")) &&
                p.Value.kind == TComponentValue::String)
                caption = p.Value.text;
            if (SameTextAscii(p.Name, "Width") && p.Value.kind == TComponentValue::Integer)
                width = static_cast<int>(std::clamp<int64_t>(p.Value.integer, 0, 10000));
        }
        tree->AddColumn(caption, width);
    }
}

}  // namespace

void AddViewProperties(TPropertyMaps& m) {
    // Pictures are shown decoded and written back in their stored bytes.
    m.push_back(Kept("Picture.Data", Is<TVclImage>, [](QObject* o, const TComponentValue& v, TReadContext& ctx) {
        const TStoredPicture picture = ReadPictureData(BinaryOf(v));
        if (!picture.Note.empty()) ctx.Note(o, "picture not shown: " + picture.Note);
        static_cast<TVclImage*>(o)->SetPicture(QPixmap::fromImage(picture.Image));
    }));
    m.push_back(Kept("Stretch", Is<TVclImage>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        SetImageFlag(o, v, &TVclImage::Stretch);
    }));
    m.push_back(Kept("Center", Is<TVclImage>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        SetImageFlag(o, v, &TVclImage::Center);
    }));
    m.push_back(Kept("Proportional", Is<TVclImage>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        SetImageFlag(o, v, &TVclImage::Proportional);
    }));
    m.push_back(Kept("Transparent", Is<TVclImage>, CheckBool));

    m.push_back(Kept("Columns", IsListView, SetListColumns));
    m.push_back(Kept("ViewStyle", IsListView, SetViewStyle));
    m.push_back(Kept("RowSelect", IsListView, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QTreeWidget*>(o)->setSelectionBehavior(BoolOf(v) ? QAbstractItemView::SelectRows
                                                                     : QAbstractItemView::SelectItems);
    }));
    m.push_back(Kept("HideSelection", [](const QObject* o) { return IsListView(o) || IsTreeView(o); }, CheckBool));
    m.push_back(Kept("Checkboxes", IsListView, CheckBool));
    m.push_back(Kept("GridLines", IsListView, CheckBool));
    m.push_back(Kept("ReadOnly", [](const QObject* o) { return IsListView(o) || IsTreeView(o); }, CheckBool));
    m.push_back(Kept("SmallImages", IsListView));
    m.push_back(Kept("LargeImages", IsListView));
    m.push_back(Kept("Indent", IsTreeView, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QTreeWidget*>(o)->setIndentation(Count(v, 1000));
    }));
    m.push_back(Kept("Images", IsTreeView));

    m.push_back(Kept("Header.Columns", IsVirtualTree, SetTreeColumns));
    m.push_back(Kept("Header.Options", IsVirtualTree, [](QObject* o, const TComponentValue& v, TReadContext&) {
        bool visible = false;
        for (const std::string& item : SetOf(v)) visible = visible || SameTextAscii(item, "hoVisible");
        static_cast<TVirtualStringTree*>(o)->header()->setVisible(visible);
    }));
    m.push_back(Kept("Header.*", IsVirtualTree));
    m.push_back(Kept("TreeOptions.*", IsVirtualTree));
    m.push_back(Kept("DefaultNodeHeight", IsVirtualTree, CheckInt));

    m.push_back({"ColCount", IsGrid,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     static_cast<QTableWidget*>(o)->setColumnCount(Count(v, 10000));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return IntValue(static_cast<const QTableWidget*>(o)->columnCount());
                 }});
    m.push_back({"RowCount", IsGrid,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     static_cast<QTableWidget*>(o)->setRowCount(Count(v, 1000000));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return IntValue(static_cast<const QTableWidget*>(o)->rowCount());
                 }});
    m.push_back(Kept("FixedCols", IsGrid, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QTableWidget*>(o)->verticalHeader()->setVisible(Count(v, 10000) > 0);
    }));
    m.push_back(Kept("FixedRows", IsGrid, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QTableWidget*>(o)->horizontalHeader()->setVisible(Count(v, 10000) > 0);
    }));
    m.push_back(Kept("DefaultColWidth", IsGrid, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QTableWidget*>(o)->horizontalHeader()->setDefaultSectionSize(Count(v, 10000));
    }));
    m.push_back(Kept("DefaultRowHeight", IsGrid, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QTableWidget*>(o)->verticalHeader()->setDefaultSectionSize(Count(v, 10000));
    }));
    m.push_back(Kept("Options", IsGrid, [](QObject*, const TComponentValue& v, TReadContext&) { SetOf(v); }));
    m.push_back(Kept("ColWidths", IsGrid));
}

}  // namespace kx
