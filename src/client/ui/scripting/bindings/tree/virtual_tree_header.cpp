// The tree's header with its columns, and the option classes, as scripts
// see them: the header and the column collection are the tree's header
// view; a column is alive while the tree has it.
#include <QHeaderView>
#include <QPointer>

#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// Shows the tree's header, its columns and its option classes to scripts. The header and the
// column collection are one header view under two script classes, while a single column is a
// reference made of a tree and an index. Calls first resolve their object through ScriptHeader or
// ScriptTreeColumn and then work on the Qt header directly. Indexes are logical and stay with a
// column, positions are visual and change when columns are moved. Column settings kept only for
// scripts are dynamic properties of the tree, keyed by setting name and column index.
TVirtualStringTree& TreeOf(TScriptCall& c) { return *ScriptHeader(c).Treeview(); }

// Handed to ColumnRefValue as a function rather than a number, so the count is taken from the tree
// at the time it is called.
int TreeColumns(const TVirtualStringTree& tree) { return tree.ColumnCount(); }

// Takes a logical index from 0 to the count less one; with three columns, 3 already raises the
// script's list index error.
TScriptValue ColumnValue(TScriptCall& c, TVirtualStringTree& tree, int index) {
    if (index < 0 || index >= tree.ColumnCount()) ScriptListIndexError(c, index);
    return ColumnRefValue(*c.Run().objects, tree, index, TreeColumns);
}

// The range is tested first, so that -1 or a column no longer there gives false without asking the
// header about it.
bool ColumnShown(TVirtualStringTree& t, int col) { return col >= 0 && col < t.ColumnCount() && !t.header()->isSectionHidden(col); }

// The column next to col in position order (forward or back); -1 (NoColumn) at the end.
int StepColumn(TVirtualStringTree& t, int col, int step, bool visibleOnly) {
    QHeaderView* h = t.header();
    // Walks visual positions and turns each back into a logical index. With columns 2, 0, 1 from
    // left to right, a step forward from column 0 goes from position 1 to 2 and gives 1, a step
    // back gives 2. Hidden columns keep their position, so the walk passes over them when only
    // visible ones are wanted.
    for (int pos = h->visualIndex(col) + step; pos >= 0 && pos < t.ColumnCount(); pos += step) {
        const int logical = h->logicalIndex(pos);
        if (!visibleOnly || ColumnShown(t, logical)) return logical;
    }
    return -1;
}

// Searches inwards from the left or the right end. With three columns and first false, the
// positions tried are 2, 1, 0. The answer is -1 when there are no columns or all are hidden.
int EdgeColumn(TVirtualStringTree& t, bool first) {
    for (int i = 0; i < t.ColumnCount(); ++i) {
        const int logical = t.header()->logicalIndex(first ? i : t.ColumnCount() - 1 - i);
        if (ColumnShown(t, logical)) return logical;
    }
    return -1;
}

// The column's members, in two groups: those that act on the header view at once, and at the end a
// table of values that are only stored for the script to read back.
void DeclareColumn(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TVirtualTreeColumn";
    unit.Property(
        cls, "Text", "String", A::ReadWrite,
        [](TScriptCall& c) {
            TTreeColumnRef& col = ScriptTreeColumn(c);
            c.Result() = TScriptValue::Str(col.View->model()->headerData(col.Index, Qt::Horizontal).toString().toStdString());
        },
        [](TScriptCall& c) { ScriptTreeColumn(c).View->SetColumnCaption(ScriptTreeColumn(c).Index, c.Arg(1).s); });
    unit.Property(
        cls, "Width", "Integer", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTreeColumn(c).View->ColumnWidth(ScriptTreeColumn(c).Index)); },
        [](TScriptCall& c) {
            TTreeColumnRef& col = ScriptTreeColumn(c);
            int width = static_cast<int>(c.Arg(1).i);
            const QVariant min = col.View->property(TreeColumnKey(col, "MinWidth")), max = col.View->property(TreeColumnKey(col, "MaxWidth"));
            // The lower bound is applied before the upper, so the upper wins when they conflict:
            // with MinWidth 80 and MaxWidth 60, a request for 50 becomes 80 and then 60. A bound
            // never set does not limit, nor does a MaxWidth of 0 or less.
            if (min.isValid()) width = std::max(width, min.toInt());
            if (max.isValid() && max.toInt() > 0) width = std::min(width, max.toInt());
            // RestoreLastWidth goes back to this value, so it has to be taken before the section
            // is resized.
            col.View->setProperty(TreeColumnKey(col, "LastWidth"), col.View->ColumnWidth(col.Index));
            col.View->header()->resizeSection(col.Index, width);
        });
    unit.Property(
        cls, "Position", "TColumnPosition", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTreeColumn(c).View->header()->visualIndex(ScriptTreeColumn(c).Index)); },
        [](TScriptCall& c) {
            TTreeColumnRef& col = ScriptTreeColumn(c);
            // Clamped as a 64-bit number before it is narrowed: with four columns, 10 becomes 3
            // and -5 becomes 0.
            const int to = static_cast<int>(std::clamp<int64_t>(c.Arg(1).i, 0, col.View->ColumnCount() - 1));
            // Both arguments of moveSection are visual positions, so the column's logical index is
            // translated first.
            col.View->header()->moveSection(col.View->header()->visualIndex(col.Index), to);
        });
    // Measured from the start of the header's content; scrolling the tree sideways does not change
    // it.
    unit.Property(cls, "Left", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTreeColumn(c).View->header()->sectionPosition(ScriptTreeColumn(c).Index)); });
    unit.Property(cls, "Index", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTreeColumn(c).Index); });
    // The collection is the header object itself, only given to the script under the collection's
    // class.
    unit.Property(cls, "Owner", "TVirtualTreeColumns", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, ScriptTreeColumn(c).View->Header(), "TVirtualTreeColumns"); });
    unit.Method(cls, "Function GetRect : TRect", [](TScriptCall& c) {
        TTreeColumnRef& col = ScriptTreeColumn(c);
        QHeaderView* h = col.View->header();
        // In the header's content coordinates, as Left is, with the full height of the header.
        c.Result() = RectValue(QRect(h->sectionPosition(col.Index), 0, h->sectionSize(col.Index), h->height()));
    });
    unit.Method(cls, "Function Equals( OtherColumn : TVirtualTreeColumn) : Boolean", [](TScriptCall& c) {
        TTreeColumnRef& col = ScriptTreeColumn(c);
        auto* other = ScriptHostAs<TTreeColumnRef>(c.Arg(1));
        // Compares tree and index rather than the reference objects, since two values can stand
        // for the same column. A value that is no column gives False and no error.
        c.Result() = TScriptValue::Bool(other && other->View == col.View && other->Index == col.Index);
    });
    // Kept with the column for scripts: the hint, tag, width bounds, alignment, image, spaces and looks.
    for (const auto& [name, type] : {std::pair{"Hint", "String"}, {"Tag", "Integer"}, {"MinWidth", "Integer"},
                                     {"MaxWidth", "Integer"}, {"Alignment", "TAlignment"}, {"ImageIndex", "TImageIndex"},
                                     {"Margin", "Integer"}, {"Spacing", "Integer"}, {"BiDiMode", "TBiDiMode"},
                                     {"Color", "TColor"}, {"Layout", "TVTHeaderColumnLayout"}, {"Style", "TVirtualTreeColumnStyle"}}) {
        // Only String settings are kept as text; the others, enumerations and colours included,
        // are kept as whole numbers.
        const bool text = std::string(type) == "String";
        unit.Property(
            cls, name, type, A::ReadWrite,
            [name, text](TScriptCall& c) {
                // A setting never written reads as an empty string or 0, because an invalid
                // QVariant converts to those.
                const QVariant v = ScriptTreeColumn(c).View->property(TreeColumnKey(ScriptTreeColumn(c), name));
                c.Result() = text ? TScriptValue::Str(v.toString().toStdString()) : TScriptValue::Int(v.toLongLong());
            },
            [name, text](TScriptCall& c) {
                const TScriptValue& v = c.Arg(1);
                // Storing a value does not act on the header: a new MinWidth, for one, takes
                // effect with the next write to Width.
                ScriptTreeColumn(c).View->setProperty(TreeColumnKey(ScriptTreeColumn(c), name),
                                            text ? QVariant(QString::fromStdString(v.s)) : QVariant(static_cast<qlonglong>(v.i)));
            });
    }
}

// The column collection. Its methods take and give logical column indexes, with -1 for no column,
// except where a name speaks of a position.
void DeclareColumns(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TVirtualTreeColumns";
    unit.Method(cls, "Function Add : TVirtualTreeColumn", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        t.AddColumn({}, 50);
        // Takes the new column to be the last logical one, which is where it must be for the
        // script to get the column it has just added.
        c.Result() = ColumnValue(c, t, t.ColumnCount() - 1);
    });
    unit.Property(cls, "Count", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(TreeOf(c).ColumnCount()); });
    // The index follows the object itself in the arguments, hence Arg(1). A wrong index ends in
    // the error raised by ColumnValue.
    unit.Property(cls, "Items", "TVirtualTreeColumn TColumnIndex", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = ColumnValue(c, TreeOf(c), static_cast<int>(c.Arg(1).i)); });
    // Lets a script index the collection itself instead of naming Items.
    unit.DefaultProperty(cls, "Items");
    unit.Property(cls, "Header", "TVTHeader", A::ReadOnly, [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, &ScriptHeader(c), "TVTHeader"); });
    // No clicked or tracked column is reported: both answer -1 at any time.
    for (const char* name : {"ClickIndex", "TrackIndex"})
        unit.Property(cls, name, "TColumnIndex", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(-1); });
    unit.Method(cls, "Function IsValidColumn( Column : TColumnIndex) : Boolean", [](TScriptCall& c) {
        // Compared without narrowing to int; 4294967296 would otherwise turn into 0 and pass as a
        // valid column.
        c.Result() = TScriptValue::Bool(c.Arg(1).i >= 0 && c.Arg(1).i < TreeOf(c).ColumnCount());
    });
    unit.Method(cls, "Function TotalWidth : Integer", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        int width = 0;
        // Hidden columns add nothing to the sum.
        for (int i = 0; i < t.ColumnCount(); ++i) width += ColumnShown(t, i) ? t.ColumnWidth(i) : 0;
        c.Result() = TScriptValue::Int(width);
    });
    unit.Method(cls, "Function GetFirstVisibleColumn : TColumnIndex", [](TScriptCall& c) { c.Result() = TScriptValue::Int(EdgeColumn(TreeOf(c), true)); });
    unit.Method(cls, "Function GetLastVisibleColumn : TColumnIndex", [](TScriptCall& c) { c.Result() = TScriptValue::Int(EdgeColumn(TreeOf(c), false)); });
    // One table makes four methods that differ only in direction and in whether hidden columns are
    // passed over.
    for (const auto& [name, step, visible] : {std::tuple{"GetNextColumn", 1, false}, {"GetPreviousColumn", -1, false},
                                              {"GetNextVisibleColumn", 1, true}, {"GetPreviousVisibleColumn", -1, true}}) {
        // Step and visible are captured by value, because the method is called long after this
        // loop has ended.
        unit.Method(cls, std::string("Function ") + name + "( Column : TColumnIndex) : TColumnIndex", [step, visible](TScriptCall& c) {
            TVirtualStringTree& t = TreeOf(c);
            const int col = static_cast<int>(c.Arg(1).i);
            // An invalid column has to be caught here. Its visual index would be -1, and a step
            // forward from there would wrongly start at position 0.
            c.Result() = TScriptValue::Int(col < 0 || col >= t.ColumnCount() ? -1 : StepColumn(t, col, step, visible));
        });
    }
    unit.Method(cls, "Function ColumnFromPosition2( PositionIndex : TColumnPosition) : TColumnIndex", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        const int64_t pos = c.Arg(1).i;
        // A position outside the header gives -2, unlike the -1 that the searches for a column
        // give when they find none.
        c.Result() = TScriptValue::Int(pos < 0 || pos >= t.ColumnCount() ? -2 : t.header()->logicalIndex(static_cast<int>(pos)));
    });
    unit.Method(cls, "Function GetVisibleColumns : TColumnsArray", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        auto box = std::make_shared<TScriptBox>();
        // Goes by position, so the array holds the shown columns from left to right, as column
        // objects and not as indexes.
        for (int pos = 0; pos < t.ColumnCount(); ++pos) {
            const int col = t.header()->logicalIndex(pos);
            if (ColumnShown(t, col)) box->items.push_back(ColumnValue(c, t, col));
        }
        c.Result() = TScriptValue::Boxed(TScriptValueKind::Array, std::move(box));
    });
    unit.Method(cls, "Procedure AnimatedResize( Column : TColumnIndex; NewWidth : Integer)", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        // Unlike the methods that answer -1, this one raises an error for a wrong column.
        if (c.Arg(1).i < 0 || c.Arg(1).i >= t.ColumnCount()) ScriptListIndexError(c, c.Arg(1).i);
        // The new width is set in one step, and a negative one counts as 0.
        t.header()->resizeSection(static_cast<int>(c.Arg(1).i), static_cast<int>(std::max<int64_t>(0, c.Arg(2).i)));
    });
    unit.Method(cls, "Procedure GetColumnBounds( Column : TColumnIndex; var Left, Right : Integer)", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        // A negative column is treated as column 0.
        const int col = static_cast<int>(std::max<int64_t>(0, c.Arg(1).i));
        const int left = t.header()->sectionPosition(col);
        // The var parameters are returned by writing to the arguments. For a section that starts
        // at 120 and is 80 wide, Left is 120 and Right 200, the first pixel after the column.
        c.Arg(2) = TScriptValue::Int(left);
        c.Arg(3) = TScriptValue::Int(left + t.header()->sectionSize(col));
    });
}

// The header's basic members; DeclareHeaderMore adds those for fonts, options and streams to the
// same class.
void DeclareHeaderMembers(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TVTHeader";
    unit.Property(cls, "Columns", "TVirtualTreeColumns", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, &ScriptHeader(c), "TVirtualTreeColumns"); });
    unit.Property(cls, "Treeview", "TBaseVirtualTree", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, &TreeOf(c), "TVirtualStringTree"); });
    // Follows from the number of columns and so cannot be set.
    unit.Property(cls, "UseColumns", "Boolean", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(TreeOf(c).ColumnCount() > 0); });
    // The height is set as a fixed one, so layout does not alter it; a negative value counts as 0.
    unit.Property(
        cls, "Height", "Cardinal", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHeader(c).height()); },
        [](TScriptCall& c) { ScriptHeader(c).setFixedHeight(static_cast<int>(std::max<int64_t>(0, c.Arg(1).i))); });
    unit.Property(
        cls, "Background", "TColor", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHeader(c).Background); },
        [](TScriptCall& c) {
            ScriptHeader(c).Background = static_cast<TColor>(c.Arg(1).i);
            // Background is a plain field, so a repaint has to be asked for. The sections are
            // painted on the viewport, not on the header widget itself.
            ScriptHeader(c).viewport()->update();
        });
    // Qt uses -1 for a tree drawn in whatever column comes first; the script sees that as column
    // 0.
    unit.Property(
        cls, "MainColumn", "TColumnIndex", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(std::max(0, TreeOf(c).treePosition())); },
        [](TScriptCall& c) { TreeOf(c).setTreePosition(static_cast<int>(c.Arg(1).i)); });
    unit.Property(
        cls, "SortColumn", "TColumnIndex", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHeader(c).isSortIndicatorShown() ? ScriptHeader(c).sortIndicatorSection() : -1); },
        [](TScriptCall& c) {
            // No sort column is expressed by hiding the sort arrow, and the getter answers -1
            // while it is hidden. Choosing a column keeps the current direction.
            ScriptHeader(c).setSortIndicatorShown(c.Arg(1).i >= 0);
            ScriptHeader(c).setSortIndicator(static_cast<int>(c.Arg(1).i), ScriptHeader(c).sortIndicatorOrder());
        });
    unit.Property(
        cls, "SortDirection", "TSortDirection", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHeader(c).sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0); },
        [](TScriptCall& c) {
            // Changes only the direction: 0 is ascending, any other number descending.
            ScriptHeader(c).setSortIndicator(ScriptHeader(c).sortIndicatorSection(), c.Arg(1).i ? Qt::DescendingOrder : Qt::AscendingOrder);
        });
    unit.Property(
        cls, "AutoSizeIndex", "TColumnIndex", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHeader(c).property("kxAutoSizeIndex").isValid() ? ScriptHeader(c).property("kxAutoSizeIndex").toInt() : -1); },
        [](TScriptCall& c) {
            TVTHeader& h = ScriptHeader(c);
            const int col = static_cast<int>(c.Arg(1).i);
            // Kept as written, so an index with no column behind it still reads back although it
            // stretches nothing.
            h.setProperty("kxAutoSizeIndex", col);
            // Only the chosen column should stretch, so earlier ones go back to manual sizing
            // first. Writing -1 therefore just ends the stretching.
            for (int i = 0; i < TreeOf(c).ColumnCount(); ++i)
                if (h.sectionResizeMode(i) == QHeaderView::Stretch) h.setSectionResizeMode(i, QHeaderView::Interactive);
            if (col >= 0 && col < TreeOf(c).ColumnCount()) h.setSectionResizeMode(col, QHeaderView::Stretch);
        });
    unit.Method(cls, "Function InHeader( P : TPoint) : Boolean", [](TScriptCall& c) {
        // The point is taken in the header widget's own coordinates, with 0, 0 at its top left
        // corner.
        c.Result() = TScriptValue::Bool(ScriptHeader(c).rect().contains(PointOf(c.Arg(1))));
    });
    unit.Method(cls, "Procedure AutoFitColumns( Animated : Boolean)", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        // The columns are fitted at once, whatever Animated says.
        for (int i = 0; i < t.ColumnCount(); ++i) t.resizeColumnToContents(i);
    });
    // Scripts can call it, but it changes nothing.
    unit.Method(cls, "Procedure RestoreColumns", [](TScriptCall&) {});
    // A value that is not a menu reaches SetPopupMenu as null.
    unit.Property(
        cls, "PopupMenu", "TPopupMenu", A::ReadWrite,
        [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, PopupMenuOf(ScriptHeader(c)), "TPOPUPMENU"); },
        [](TScriptCall& c) { SetPopupMenu(ScriptHeader(c), qobject_cast<QMenu*>(ScriptHostAs<QObject>(c.Arg(1)))); });
}

// Each class is declared after the one it derives from. Owner leads from an options value back to
// the tree it is a part of.
void DeclareOptions(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Class("TCustomVirtualTreeOptions");
    unit.Property("TCustomVirtualTreeOptions", "Owner", "TBaseVirtualTree", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, &TreeOfPart(c, "TCustomVirtualTreeOptions"), "TVirtualStringTree");
    });
    unit.Class("TVirtualTreeOptions", "TCustomVirtualTreeOptions");
    unit.Class("TCustomStringTreeOptions", "TCustomVirtualTreeOptions");
    unit.Class("TStringTreeOptions", "TCustomStringTreeOptions");
}

}  // namespace

// Serves both TVTHeader and TVirtualTreeColumns, which share one object. The check for a tree
// matters, as TreeOf dereferences Treeview without asking again.
TVTHeader& ScriptHeader(TScriptCall& c) {
    auto* h = qobject_cast<TVTHeader*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!h || !h->Treeview()) ScriptNotA(c, "TVTHeader");
    return *h;
}

TTreeColumnRef& ScriptTreeColumn(TScriptCall& c) { return ColumnRef<TVirtualStringTree>(c, "TVirtualTreeColumn"); }

// The setting LastWidth of column 2 gets the key kxColumnLastWidth2. The logical index keeps a
// setting with its column when columns are moved. All readers and writers of a setting must build
// the key here, or they would miss each other's values.
QByteArray TreeColumnKey(const TTreeColumnRef& col, const char* name) {
    return QByteArray("kxColumn") + name + QByteArray::number(col.Index);
}

// The classes come first, because the array type and the members below name them. The enumerations
// from DeclareHeaderTypes are likewise in place before the column properties that use them.
void DeclareTreeHeader(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Type("TColumnPosition = Cardinal");
    unit.Class("TVirtualTreeColumns");
    unit.Class("TVTHeader");
    unit.Class("TVirtualTreeColumn");
    unit.Type("TColumnsArray = array of TVirtualTreeColumn");
    DeclareHeaderTypes(unit);
    DeclareColumn(unit, engine);
    DeclareColumns(unit, engine);
    DeclareHeaderMembers(unit, engine);
    DeclareHeaderMore(unit, engine);
    DeclareOptions(unit, engine);
    DeclareTreeClasses(unit, engine);
    DeclareTreeColors(unit, engine);
}

// The members of the string tree class itself that reach these classes.
void DeclareStringTreeParts(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Property("TVirtualStringTree", "Header", "TVTHeader", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, ScriptTree(c).Header(), "TVTHeader"); });
    // Writing a whole options object is accepted, so that scripts which assign one run on; the
    // setter only resolves the tree.
    unit.Property(
        "TVirtualStringTree", "TreeOptions", "TStringTreeOptions", A::ReadWrite,
        [&engine](TScriptCall& c) { c.Result() = TreePartValue(engine, c, ScriptTree(c), "TStringTreeOptions"); },
        // The option classes have no members of their own: nothing to take over.
        [](TScriptCall& c) { ScriptTree(c); });
    unit.Property("TVirtualStringTree", "Colors", "TVTColors", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = TreePartValue(engine, c, ScriptTree(c), "TVTColors"); });
    unit.Property("TVirtualStringTree", "ScrollBarOptions", "TScrollBarOptions", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = TreePartValue(engine, c, ScriptTree(c), "TScrollBarOptions"); });
}

}  // namespace kx
