// Properties of panels, bevels, scroll boxes and page controls.
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// An unchecked cast: it holds because the entries that use it are registered with Is<TVclPanel>.
TVclPanel* Panel(QObject* o) { return static_cast<TVclPanel*>(o); }

// EnumOf gives the position of the name in the list, so the list must keep the order of TBevelCut.
TBevelCut CutOf(const TComponentValue& v) {
    return static_cast<TBevelCut>(EnumOf(v, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
}

// The page control and position of a tab sheet.
QTabWidget* PagesOf(QObject* page, int& index) {
    // The search climbs because a QTabWidget keeps its pages in an inner stacked widget and so is
    // not their direct parent. The nearest tab widget ends the search, even when the object is not
    // one of its pages.
    for (QObject* p = page->parent(); p; p = p->parent())
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            index = tabs->indexOf(static_cast<QWidget*>(page));
            // indexOf gives -1 for a widget that is inside a page but is not a page itself;
            // callers then get null and must not use index.
            return index >= 0 ? tabs : nullptr;
        }
    return nullptr;
}


void SetActivePage(QObject* o, const TComponentValue& v, TReadContext& ctx) {
    auto* page = qobject_cast<QWidget*>(FindComponent(ctx.Root, IdentOf(v)));
    auto* tabs = static_cast<QTabWidget*>(o);
    // The name is looked up in the whole form, so it can find a control that is no page of this
    // tab widget. Both that and a missing name are refused, and the current page stays as it was.
    if (!page || tabs->indexOf(page) < 0) throw EConvertError("no page named '" + v.text + "'");
    tabs->setCurrentWidget(page);
}

// Serves both scroll bars: horizontal picks the bar, part the property. A part other than the two
// below changes nothing on the box.
void SetScrollBar(QObject* o, const TComponentValue& v, TReadContext&, bool horizontal, std::string_view part) {
    auto* box = static_cast<TVclScrollBox*>(o);
    if (SameTextAscii(part, "Margin")) {
        // The clamp works on the 64-bit value before the cast to int, so a huge number cannot
        // wrap: 40000 becomes 32767 and -5 becomes 0.
        const int margin = static_cast<int>(std::clamp<int64_t>(IntOf(v), 0, 32767));
        (horizontal ? box->HorzMargin : box->VertMargin) = margin;
        box->UpdateRange();
    } else if (SameTextAscii(part, "Visible")) {
        // True means shown when needed, not shown at all times.
        const auto policy = BoolOf(v) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        horizontal ? box->setHorizontalScrollBarPolicy(policy) : box->setVerticalScrollBarPolicy(policy);
    }
}

// "HorzScrollBar.Margin" and its kin: the part after the dot.
TPropertyMap ScrollBarPart(const char* name, bool horizontal, const char* part) {
    // The lambda keeps the pointer part, not a copy of its text, so callers must pass string
    // literals or other text that outlives the map.
    return Kept(name, Is<TVclScrollBox>, [horizontal, part](QObject* o, const TComponentValue& v, TReadContext& ctx) {
        SetScrollBar(o, v, ctx, horizontal, part);
    });
}

}  // namespace

void AddContainerProperties(TPropertyMaps& m) {
    m.push_back(Kept("BevelInner", Is<TVclPanel>,
                     [](QObject* o, const TComponentValue& v, TReadContext&) { Panel(o)->BevelInner = CutOf(v); }));
    m.push_back(Kept("BevelOuter", Is<TVclPanel>,
                     [](QObject* o, const TComponentValue& v, TReadContext&) { Panel(o)->BevelOuter = CutOf(v); }));
    m.push_back(Kept("BevelWidth", Is<TVclPanel>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // At least 1, unlike BorderWidth below, which may be 0.
        Panel(o)->BevelWidth = static_cast<int>(std::clamp<int64_t>(IntOf(v), 1, 100));
    }));
    m.push_back(Kept("BorderWidth", Is<TVclPanel>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        Panel(o)->BorderWidth = static_cast<int>(std::clamp<int64_t>(IntOf(v), 0, 1000));
    }));
    m.push_back(Kept("Alignment", Is<TVclPanel>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // Indexed by EnumOf, so this table and the list of names must stay in the same order;
        // taCenter is position 2 and gives AlignHCenter.
        static const Qt::Alignment kinds[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        Panel(o)->CaptionAlignment = kinds[EnumOf(v, {"taLeftJustify", "taRightJustify", "taCenter"})];
    }));
    m.push_back(Kept("BorderStyle", [](const QObject* o) { return Is<TVclPanel>(o) || Is<TVclScrollBox>(o); }));
    m.push_back(Kept("FullRepaint", Is<TVclPanel>));
    m.push_back(Kept("Shape", Is<TVclBevel>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<TVclBevel*>(o)->Shape = static_cast<TVclBevel::TShape>(
            EnumOf(v, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}));
    }));
    // "Style" is registered twice, here for bevels and below for tab widgets; the class test tells
    // the two apart.
    m.push_back(Kept("Style", Is<TVclBevel>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<TVclBevel*>(o)->Raised = EnumOf(v, {"bsLowered", "bsRaised"}) == 1;
    }));
    m.push_back(ScrollBarPart("HorzScrollBar.Margin", true, "Margin"));
    m.push_back(ScrollBarPart("VertScrollBar.Margin", false, "Margin"));
    m.push_back(ScrollBarPart("HorzScrollBar.Visible", true, "Visible"));
    m.push_back(ScrollBarPart("VertScrollBar.Visible", false, "Visible"));
    // The wildcards come after the exact names, so a search that takes the first match still
    // reaches the Margin and Visible setters. Like other entries without a setter, they change
    // nothing on the widget.
    m.push_back(Kept("HorzScrollBar.*", Is<TVclScrollBox>));
    m.push_back(Kept("VertScrollBar.*", Is<TVclScrollBox>));
    TPropertyMap active = Kept("ActivePage", Is<QTabWidget>, SetActivePage);
    // SetActivePage throws when the page cannot be found, so it needs the pages to exist first.
    // Reference marks entries whose value names another component.
    active.Reference = true;
    m.push_back(active);
    m.push_back(Kept("TabPosition", Is<QTabWidget>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static const QTabWidget::TabPosition kinds[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                        QTabWidget::East};
        static_cast<QTabWidget*>(o)->setTabPosition(kinds[EnumOf(v, {"tpTop", "tpBottom", "tpLeft", "tpRight"})]);
    }));
    m.push_back(Kept("MultiLine", Is<QTabWidget>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // QTabWidget has no rows of tabs; the nearest match is to do without the scroll buttons,
        // hence the negation.
        static_cast<QTabWidget*>(o)->setUsesScrollButtons(!BoolOf(v));
    }));
    m.push_back(Kept("RaggedRight", Is<QTabWidget>, CheckBool));
    m.push_back(Kept("HotTrack", Is<QTabWidget>, CheckBool));
    m.push_back(Kept("Style", Is<QTabWidget>));
    TPropertyMap images = Kept("Images", Is<QTabWidget>);
    images.Reference = true;
    m.push_back(images);
    m.push_back(Kept("ImageIndex", IsPage, CheckInt));
    m.push_back(Kept("PageIndex", IsPage, CheckInt));
    m.push_back({"TabVisible", IsPage,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     // PagesOf writes index only once it has met a tab widget, so it starts at an
                     // invalid value. A page outside any tab widget is left alone here, and the
                     // reader below gives no value for it.
                     int index = -1;
                     if (QTabWidget* tabs = PagesOf(o, index)) tabs->setTabVisible(index, BoolOf(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     int index = -1;
                     if (QTabWidget* tabs = PagesOf(const_cast<QObject*>(o), index))
                         return BoolValue(tabs->isTabVisible(index));
                     return std::nullopt;
                 }});
    // A page starts at its stored geometry, so its controls anchor to the
    // size it was designed at; then the page control places it, and the
    // stored values are written back as they were.
    for (int part = 0; part < 4; ++part) {
        static const char* const names[] = {"Left", "Top", "Width", "Height"};
        // The general geometry entries refuse what IsPlacedByQt accepts, so an object never
        // matches both sets.
        m.push_back(Kept(names[part], IsPlacedByQt, [part](QObject* o, const TComponentValue& v, TReadContext&) {
            auto* page = static_cast<QWidget*>(o);
            QRect g = page->geometry();
            // Left and Top may be negative, Width and Height may not: -10 stays -10 for part 0 but
            // becomes 0 for part 2.
            const int n = static_cast<int>(std::clamp<int64_t>(IntOf(v), part < 2 ? -32768 : 0, 32767));
            // moveLeft and moveTop keep the size, where setLeft and setTop would stretch the
            // rectangle. Since the other three values come from the current geometry, the four
            // properties can be read in any order.
            if (part == 0) g.moveLeft(n);
            if (part == 1) g.moveTop(n);
            if (part == 2) g.setWidth(n);
            if (part == 3) g.setHeight(n);
            page->setGeometry(g);
        }));
    }
}

}  // namespace kx
