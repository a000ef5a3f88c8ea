// The header's further members for scripts: its font and images, options,
// states and style, the columns' options, removing the columns, and the
// columns saved to and loaded from streams (a line per column: width,
// position, hidden, caption).
#include <QHeaderView>

#include <optional>

#include "client/ui/scripting/bindings/graphics_binding.h"
#include "client/ui/scripting/bindings/memory_stream_binding.h"
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// Adds the header's looks, options and streams for scripts. Option sets are partly live: bits the
// Qt header can carry out are read from it and written to it, while the whole set is also kept so
// that the other bits read back. Columns are saved as text, with a fixed first line, a count and
// one line per column; loading parses all of it before the tree is touched. The numbers in this
// enumeration are places in TVTHeaderOption as DeclareHeaderTypes lists it, so the two must change
// together.
enum THeaderOption : int { hoColumnResize = 1, hoDrag = 3, hoHotTrack = 4, hoShowSortGlyphs = 9, hoVisible = 10 };
// Places in TVTColumnOption counted from 0: coAllowClick is 0, coResizable 5 and coVisible 7.
enum TColumnOption : int { coResizable = 5, coVisible = 7 };
// Bits 0 to 7 are set, so coAutoSpring and the options after it are off until a script sets them.
constexpr unsigned kColumnDefaults = 0xFF;  // coAllowClick to coVisible
// Compared byte for byte on loading, so any change here makes streams saved earlier unreadable.
// The line break is part of it, and the count follows directly.
constexpr const char* kHeaderMagic = "KXHEADER 1\n";

// ScriptHeader has already refused a header without a tree, so the pointer is not null here.
TVirtualStringTree& TreeOf(TScriptCall& c) { return *ScriptHeader(c).Treeview(); }

// ---- streams of columns ----------------------------------------------------

std::string ColumnLine(TVirtualStringTree& t, int col) {
    QHeaderView* h = t.header();
    // Percent encoding keeps tabs and line breaks in a caption from splitting the line: a tab is
    // written as %09 and a line break as %0A.
    const QByteArray caption = t.model()->headerData(col, Qt::Horizontal).toString().toUtf8().toPercentEncoding();
    // A shown column 120 wide at the first position with the caption Name gives the fields 120, 0,
    // 0 and Name, parted by tabs. Equals compares columns by this same text, so a new field would
    // count there too.
    return std::to_string(t.ColumnWidth(col)) + "\t" + std::to_string(h->visualIndex(col)) + "\t" +
           (h->isSectionHidden(col) ? "1" : "0") + "\t" + caption.toStdString() + "\n";
}

// One parsed line. Position is the visual one, and Caption is already decoded.
struct TColumnLine {
    int Width = 0, Position = 0;
    bool Hidden = false;
    std::string Caption;
};

// The next line of the stream as a column; none for a line of another form.
std::optional<TColumnLine> ReadColumnLine(const std::string& bytes, size_t& pos) {
    // The start is held to the size of the bytes, so a position past the end finds no line. A last
    // line without its line break is not accepted either.
    const size_t end = bytes.find('\n', std::min(pos, bytes.size()));
    if (end == std::string::npos) return std::nullopt;
    const QList<QByteArray> parts = QByteArray::fromStdString(bytes.substr(pos, end - pos)).split('\t');
    bool okWidth = false, okPos = false;
    TColumnLine line;
    // An empty caption still passes, because split keeps the empty fourth part. The hidden flag
    // must be exactly 0 or 1.
    if (parts.size() != 4 || (parts[2] != "0" && parts[2] != "1")) return std::nullopt;
    line.Width = parts[0].toInt(&okWidth);
    line.Position = parts[1].toInt(&okPos);
    // The flags are false for text that is no number and for numbers too large for an int.
    if (!okWidth || !okPos || line.Width < 0 || line.Position < 0) return std::nullopt;
    line.Hidden = parts[2] == "1";
    line.Caption = QByteArray::fromPercentEncoding(parts[3]).toStdString();
    // Moved only for a good line, to just after its line break, so the next call reads the next
    // column.
    pos = end + 1;
    return line;
}

void ApplyColumn(TVirtualStringTree& t, int col, const TColumnLine& line) {
    QHeaderView* h = t.header();
    t.SetColumnCaption(col, line.Caption);
    h->resizeSection(col, line.Width);
    h->setSectionHidden(col, line.Hidden);
    // The position is held to the last column: a line saved at position 7 goes to 3 in a tree of
    // four. This matters when a single column is loaded into a tree with fewer columns.
    h->moveSection(h->visualIndex(col), std::min(line.Position, t.ColumnCount() - 1));
}

// Never returns; the callers depend on that when they use the parsed line right after their check.
[[noreturn]] void BadStream(TScriptCall& c) {
    c.Run().Fail(LangConst("ERR_SCRIPT_TREESTREAM", "Strom nelze načíst, data nemají správný tvar."));
}

void SaveColumns(TScriptCall& c, size_t streamArg) {
    TVirtualStringTree& t = TreeOf(c);
    // The count tells the reader where the columns end, so other data can follow them in the same
    // stream.
    std::string bytes = kHeaderMagic + std::to_string(t.ColumnCount()) + "\n";
    for (int col = 0; col < t.ColumnCount(); ++col) bytes += ColumnLine(t, col);
    StreamWrite(ScriptStream(c, streamArg), bytes);
}

// Bad bytes leave the columns as they were.
void LoadColumns(TScriptCall& c, size_t streamArg) {
    TVirtualStringTree& t = TreeOf(c);
    TScriptMemoryStream& s = ScriptStream(c, streamArg);
    // Reading goes on with a copy, and the stream's own position moves only at the end, so a
    // failed load leaves it where it was.
    size_t pos = s.Position;
    const std::string magic = kHeaderMagic;
    // Compare throws when its start lies beyond the string, hence the bound. A stream that is too
    // short simply compares as different.
    if (s.Bytes.compare(std::min(pos, s.Bytes.size()), magic.size(), magic) != 0) BadStream(c);
    pos += magic.size();
    const size_t end = s.Bytes.find('\n', pos);
    bool ok = false;
    // Without a line break there is no count, and ok stays false.
    const int count = end == std::string::npos ? -1 : QByteArray::fromStdString(s.Bytes.substr(pos, end - pos)).toInt(&ok);
    // The limit keeps a damaged count from creating masses of columns; 1000 is still accepted. A
    // count of 0 is valid and leaves the tree without columns.
    if (!ok || count < 0 || count > 1000) BadStream(c);
    pos = end + 1;
    std::vector<TColumnLine> lines;
    for (int i = 0; i < count; ++i) {
        std::optional<TColumnLine> line = ReadColumnLine(s.Bytes, pos);
        if (!line) BadStream(c);
        lines.push_back(*line);
    }
    // Nothing below rejects data any more, so the old columns can go only now.
    t.ClearColumns();
    for (const TColumnLine& line : lines) t.AddColumn(line.Caption, line.Width);
    // A second pass, since a position can be applied only when all columns exist. While the first
    // column stood alone, a saved position of 3 would be cut to 0.
    for (size_t i = 0; i < lines.size(); ++i) ApplyColumn(t, static_cast<int>(i), lines[i]);
    s.Position = pos;
}

// ---- the header -------------------------------------------------------------

std::bitset<256> HeaderOptions(TVTHeader& h) {
    // Starts from the kept set and then overwrites five bits with the header's real state, which
    // can change without a script writing Options.
    std::bitset<256> bits = KeptBits(h, "kxHeaderOptions");
    // The first section speaks for all. An empty header has no section to ask and counts as
    // resizable.
    bits.set(hoColumnResize, h.count() == 0 || h.sectionResizeMode(0) != QHeaderView::Fixed);
    bits.set(hoDrag, h.sectionsMovable());
    bits.set(hoHotTrack, h.highlightSections());
    bits.set(hoShowSortGlyphs, h.isSortIndicatorShown());
    bits.set(hoVisible, !h.isHidden());
    return bits;
}

void SetHeaderOptions(TVTHeader& h, const std::bitset<256>& bits) {
    // The whole set is kept, so options without a counterpart here, such as hoShowHint, still read
    // back as written.
    KeepBits(h, "kxHeaderOptions", bits);
    // Sets the mode of all sections at once, replacing one given to a single column.
    h.setSectionResizeMode(bits.test(hoColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    h.setSectionsMovable(bits.test(hoDrag));
    h.setHighlightSections(bits.test(hoHotTrack));
    h.setSortIndicatorShown(bits.test(hoShowSortGlyphs));
    h.setVisible(bits.test(hoVisible));
}

void DeclareHeaderLooks(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TVTHeader";
    unit.Property(
        cls, "Font", "TFont", A::ReadWrite, [&engine](TScriptCall& c) { c.Result() = WidgetPartValue(engine, c, ScriptHeader(c), "TFont"); },
        [](TScriptCall& c) {
            // Takes over the font of the widget that the given TFont belongs to. A font of its own
            // ends the use of the parent's, so the flag is cleared as well.
            ScriptHeader(c).setFont(WidgetOfPart(c, 1, "TFont").font());
            ScriptHeader(c).setProperty("kxParentFont", false);
        });
    // With the parent's font the header shows the tree's.
    unit.Property(
        cls, "ParentFont", "Boolean", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptHeader(c).property("kxParentFont").toBool()); },
        [](TScriptCall& c) {
            ScriptHeader(c).setProperty("kxParentFont", c.Arg(1).i != 0);
            // The tree's font is taken at the moment of writing True; writing False leaves the
            // current font in place.
            if (c.Arg(1).i) ScriptHeader(c).setFont(TreeOf(c).font());
        });
    unit.Property(
        cls, "Images", "TCustomImageList", A::ReadWrite,
        [&engine](TScriptCall& c) {
            // Held by a QPointer, so the property reads as null once the image list is destroyed.
            // The header does not own the list.
            QObject* images = ScriptHeader(c).property("kxImages").value<QPointer<QObject>>().data();
            c.Result() = ClassedValue(engine, *c.Run().objects, images, "TCustomImageList");
        },
        [](TScriptCall& c) { ScriptHeader(c).setProperty("kxImages", QVariant::fromValue(QPointer<QObject>(ScriptHostAs<QObject>(c.Arg(1))))); });
    unit.Property(
        cls, "Options", "TVTHeaderOptions", A::ReadWrite, [](TScriptCall& c) { c.Result() = SetValue(HeaderOptions(ScriptHeader(c))); },
        [](TScriptCall& c) { SetHeaderOptions(ScriptHeader(c), SetBits(c.Arg(1))); });
    // No drag, sizing or loading lasts beyond a call of the script.
    unit.Property(cls, "States", "THeaderStates", A::ReadOnly, [](TScriptCall& c) {
        // The result is not needed, but the call still raises the error for an object that is no
        // header.
        ScriptHeader(c);
        c.Result() = SetValue({});
    });
    unit.Property(
        cls, "Style", "TVTHeaderStyle", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHeader(c).property("kxHeaderStyle").toInt()); },
        [](TScriptCall& c) {
            // The style is kept as a number for scripts to read back, followed by a repaint.
            ScriptHeader(c).setProperty("kxHeaderStyle", static_cast<int>(c.Arg(1).i));
            ScriptHeader(c).viewport()->update();
        });
    // Repaints the whole header, whichever column is given.
    unit.Method(cls, "Procedure Invalidate( Column : TVirtualTreeColumn; ExpandToRight : Boolean)",
                [](TScriptCall& c) { ScriptHeader(c).viewport()->update(); });
    unit.Method(cls, "Procedure SaveToStream( const Stream : TStream)", [](TScriptCall& c) { SaveColumns(c, 1); });
    unit.Method(cls, "Procedure LoadFromStream( const Stream : TStream)", [](TScriptCall& c) { LoadColumns(c, 1); });
}

void DeclareColumnsMore(TScriptBinding& unit) {
    const char* cls = "TVirtualTreeColumns";
    unit.Method(cls, "Procedure Clear", [](TScriptCall& c) { TreeOf(c).ClearColumns(); });
    unit.Method(cls, "Function ColumnFromPosition( P : TPoint; Relative : Boolean) : TColumnIndex", [](TScriptCall& c) {
        TVirtualStringTree& t = TreeOf(c);
        const QPoint p = PointOf(c.Arg(1));
        // Qt expects a coordinate of the visible part and adds the scroll offset itself. A point
        // that is not relative counts from the start of the content, so the offset comes off
        // first: scrolled by 100, x 130 is passed as 30 and found at 130 again.
        const int x = c.Arg(2).i ? p.x() : p.x() - t.header()->offset();
        c.Result() = TScriptValue::Int(t.ColumnCount() ? t.header()->logicalIndexAt(x) : -1);
    });
    unit.Method(cls, "Function Equals( OtherColumns : TVirtualTreeColumns) : Boolean", [](TScriptCall& c) {
        auto* other = qobject_cast<TVTHeader*>(ScriptHostAs<QObject>(c.Arg(1)));
        TVirtualStringTree& t = TreeOf(c);
        // Collections are equal when they have as many columns and each gives the same saved line:
        // width, position, hidden state and caption. Hints, options and other settings do not
        // count.
        bool same = other && other->Treeview() && other->Treeview()->ColumnCount() == t.ColumnCount();
        for (int col = 0; same && col < t.ColumnCount(); ++col) same = ColumnLine(t, col) == ColumnLine(*other->Treeview(), col);
        c.Result() = TScriptValue::Bool(same);
    });
    unit.Method(cls, "Procedure SaveToStream( const Stream : TStream)", [](TScriptCall& c) { SaveColumns(c, 1); });
    // Version is accepted but not looked at, since the first line of the stream identifies the
    // format.
    unit.Method(cls, "Procedure LoadFromStream( const Stream : TStream; Version : Integer)", [](TScriptCall& c) { LoadColumns(c, 1); });
}

void DeclareColumnMore(TScriptBinding& unit) {
    const char* cls = "TVirtualTreeColumn";
    unit.Property(
        cls, "Options", "TVTColumnOptions", A::ReadWrite,
        [](TScriptCall& c) {
            TTreeColumnRef& col = ScriptTreeColumn(c);
            // The key is a temporary that lives until the end of this statement, so its constData
            // pointer must not be stored. Without a kept set the defaults apply.
            std::bitset<256> bits = KeptBits(*col.View, TreeColumnKey(col, "Options").constData(), kColumnDefaults);
            // Visibility and resizing come from the header, so a column hidden by loading a stream
            // is reported correctly.
            bits.set(coVisible, !col.View->header()->isSectionHidden(col.Index));
            bits.set(coResizable, col.View->header()->sectionResizeMode(col.Index) != QHeaderView::Fixed);
            c.Result() = SetValue(bits);
        },
        [](TScriptCall& c) {
            TTreeColumnRef& col = ScriptTreeColumn(c);
            const std::bitset<256> bits = SetBits(c.Arg(1));
            // Keeps all the bits, then carries out the two that the header view knows.
            KeepBits(*col.View, TreeColumnKey(col, "Options").constData(), bits);
            col.View->header()->setSectionHidden(col.Index, !bits.test(coVisible));
            col.View->header()->setSectionResizeMode(col.Index, bits.test(coResizable) ? QHeaderView::Interactive : QHeaderView::Fixed);
        });
    unit.Method(cls, "Procedure RestoreLastWidth", [](TScriptCall& c) {
        TTreeColumnRef& col = ScriptTreeColumn(c);
        const QVariant last = col.View->property(TreeColumnKey(col, "LastWidth"));
        // Does nothing before the first write to Width. A column changed from 100 to 150 goes back
        // to 100, and a second call gives 100 again because restoring does not update the kept
        // width.
        if (last.isValid()) col.View->header()->resizeSection(col.Index, last.toInt());
    });
    // The column takes its tree's reading order and colour when its options say so; it paints from the tree.
    for (const char* name : {"Procedure ParentBiDiModeChanged", "Procedure ParentColorChanged"})
        unit.Method(cls, name, [](TScriptCall& c) { ScriptTreeColumn(c).View->viewport()->update(); });
    unit.Method(cls, "Function UseRightToLeftReading : Boolean", [](TScriptCall& c) {
        TTreeColumnRef& col = ScriptTreeColumn(c);
        // Any mode other than bdLeftToRight, which is 0, counts as right to left; a mode never set
        // reads as 0.
        c.Result() = TScriptValue::Bool(col.View->property(TreeColumnKey(col, "BiDiMode")).toInt() != 0);
    });
    unit.Method(cls, "Procedure SaveToStream( const Stream : TStream)", [](TScriptCall& c) {
        TTreeColumnRef& col = ScriptTreeColumn(c);
        // Writes the bare line, without the first line and count that the header's own loading
        // demands.
        StreamWrite(ScriptStream(c, 1), ColumnLine(*col.View, col.Index));
    });
    unit.Method(cls, "Procedure LoadFromStream( const Stream : TStream; Version : Integer)", [](TScriptCall& c) {
        TTreeColumnRef& col = ScriptTreeColumn(c);
        TScriptMemoryStream& s = ScriptStream(c, 1);
        size_t pos = s.Position;
        const std::optional<TColumnLine> line = ReadColumnLine(s.Bytes, pos);
        if (!line) BadStream(c);
        ApplyColumn(*col.View, col.Index, *line);
        // Moving on only after success lets columns saved one after another be loaded in the same
        // order.
        s.Position = pos;
    });
}

}  // namespace

// The order of names gives each its number. Option sets and stored settings hold those numbers, so
// a name inserted in the middle would shift the meaning of all that follow, including the
// constants at the top.
void DeclareHeaderTypes(TScriptBinding& unit) {
    unit.Type("TBiDiMode = ( bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly )");
    unit.Type("TVTColumnOption = ( coAllowClick, coDraggable, coEnabled, coParentBidiMode, coParentColor, coResizable, "
              "coShowDropMark, coVisible, coAutoSpring, coFixed, coSmartResize, coAllowFocus )");
    unit.Type("TVTColumnOptions = set of TVTColumnOption");
    unit.Type("TVirtualTreeColumnStyle = ( vsText, vsOwnerDraw )");
    unit.Type("TVTHeaderColumnLayout = ( blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom )");
    unit.Type("TVTHeaderStyle = ( hsThickButtons, hsFlatButtons, hsPlates, hsXPStyle )");
    unit.Type("TVTHeaderOption = ( hoAutoResize, hoColumnResize, hoDblClickResize, hoDrag, hoHotTrack, hoOwnerDraw, "
              "hoRestrictDrag, hoShowHint, hoShowImages, hoShowSortGlyphs, hoVisible, hoAutoSpring, hoFullRepaintOnResize, "
              "hoDisableAnimatedResize, hoHeightResize, hoHeightDblClickResize )");
    unit.Type("TVTHeaderOptions = set of TVTHeaderOption");
    unit.Type("THeaderState = ( hsAutoSizing, hsDragging, hsDragPending, hsLoading, hsTracking, hsTrackPending, "
              "hsHeightTracking, hsHeightTrackPending )");
    unit.Type("THeaderStates = set of THeaderState");
}

// Only adds members; the classes themselves are declared earlier, in DeclareTreeHeader.
void DeclareHeaderMore(TScriptBinding& unit, TScriptEngine& engine) {
    DeclareHeaderLooks(unit, engine);
    DeclareColumnsMore(unit);
    DeclareColumnMore(unit);
}

}  // namespace kx
