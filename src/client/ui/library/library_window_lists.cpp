// The wizard's lists over the library model: filling, the link lists of the
// focused owner, check clicks through the rules and the model's states shown.
#include <QApplication>
#include <QCheckBox>
#include <QTreeWidget>

#include "client/ui/library/library_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// index is the entry's position in its model vector, not its row; ItemChanged and SyncChecks read
// it back. The item is already in the list while it is set up, so a caller must hold syncing_ or
// the changes count as clicks.
QTreeWidgetItem* LibListItem(QTreeWidgetItem* parent, QTreeWidget* list, const std::string& text, int index) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(list);
    item->setText(0, QString::fromStdString(text));
    item->setData(0, Qt::UserRole, index);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// A tree list in display order, each entry under its parent's item.
template <typename T>
void LibFillTree(QTreeWidget* list, const std::vector<TLibItem<T>>& items, const std::vector<int>& order,
                 const std::function<std::string(const TLibItem<T>&)>& caption) {
    // Parents have to precede their children in order: a parent not made yet is still null, and
    // its child would land at the top level. With order 2, 0 and items[0].Parent 2, entry 0 goes
    // under entry 2.
    std::vector<QTreeWidgetItem*> made(items.size(), nullptr);
    for (int i : order) {
        const int parent = items[i].Parent;
        made[i] = LibListItem(parent >= 0 ? made[parent] : nullptr, list, caption(items[i]), i);
    }
    list->expandAll();
}

// FillLists names T explicitly, as it cannot be deduced from a function pointer or lambda passed
// for a std::function.
template <typename T>
void LibFillFlat(QTreeWidget* list, const std::vector<TLibItem<T>>& items,
                 const std::function<std::string(const TLibItem<T>&)>& caption) {
    for (size_t i = 0; i < items.size(); ++i) LibListItem(nullptr, list, caption(items[i]), static_cast<int>(i));
}

template <typename T>
std::string LibName(const TLibItem<T>& item) { return item.Data.Name; }

// The link list of an owner view, with the list of its targets.
struct TLibLinkView {
    TLibView view;
    TLibLinkList list;
    TLibView owner;
};
// Read both ways: ShowLinksOf finds an owner's lists, LinkViewOf the row of a list. A new link
// view needs a row here, since SyncChecks uses the result without a null test.
const TLibLinkView kLibLinkViews[] = {
    {TLibView::ClassProps, TLibLinkList::ClassProps, TLibView::Classes},
    {TLibView::ClassRels, TLibLinkList::ClassRels, TLibView::Classes},
    {TLibView::ClassThemes, TLibLinkList::ClassThemes, TLibView::Classes},
    {TLibView::RelationProps, TLibLinkList::RelationProps, TLibView::Relations},
    {TLibView::RelationThemes, TLibLinkList::RelationThemes, TLibView::Relations},
    {TLibView::PropertyThemes, TLibLinkList::PropertyThemes, TLibView::Properties},
};

const TLibLinkView* LinkViewOf(TLibView view) {
    for (const TLibLinkView& v : kLibLinkViews)
        if (v.view == view) return &v;
    return nullptr;
}

void LibEmptyText(QTreeWidget* list) {
    if (list->topLevelItemCount() == 0) list->setToolTip(QString::fromStdString(LangConst("LS_EMPTY", "Prázdný seznam")));
    else list->setToolTip({});
}

}  // namespace

// Built anew for each use, so the rules follow the current check box and choice. With Schemes
// chosen the box has no effect.
TLibraryChecks TfrmLibrary::Checks() {
    TLibraryChecks checks(Library);
    checks.OnlyMainThemes = cbOnlyMainThemes->isChecked() && Choice() != TLibChoice::Schemes;
    return checks;
}

void TfrmLibrary::FillLists() {
    syncing_ = true;
    // This empties the link lists as well; they are filled again by ShowLinksOf, for one owner at
    // a time.
    for (auto& [view, list] : Lists) list->clear();
    LibFillFlat<TSchemeData>(Lists[TLibView::Schemes], Library.Schemes, &LibName<TSchemeData>);
    LibFillFlat<TThemeData>(Lists[TLibView::Themes], Library.Themes, &LibName<TThemeData>);
    LibFillTree<TClassData>(Lists[TLibView::Classes], Library.Classes, ClassOrder(Library), &LibName<TClassData>);
    LibFillFlat<TRelationData>(Lists[TLibView::Relations], Library.Relations, &LibName<TRelationData>);
    LibFillFlat<TPropertyData>(Lists[TLibView::Properties], Library.Properties, &LibName<TPropertyData>);
    LibFillFlat<TIconData>(Lists[TLibView::Icons], Library.Icons, &LibName<TIconData>);
    LibFillTree<TLibTemplate>(Lists[TLibView::Templates], Library.Templates, TemplateOrder(Library),
                              [](const TLibItem<TLibTemplate>& t) { return TemplateCaption(t.Data); });
    LibFillFlat<TLibraryAddOn>(Lists[TLibView::AddOns], Library.AddOns, &LibName<TLibraryAddOn>);
    LibFillTree<TObjectData>(Lists[TLibView::Data], Library.Objects, ObjectOrder(Library), [](const TLibItem<TObjectData>& o) {
        // With an empty class name the joining space would lead the caption; trimming turns "
        // Plan" into "Plan".
        return TrimWhiteSpace(o.Data.ClassName + " " + o.Data.Name);
    });
    for (auto& [view, list] : Lists) {
        LibEmptyText(list);
        if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    }
    syncing_ = false;
}

// Remembers the owner and rebuilds its link lists; those of other owners keep their entries. A
// negative index stands for no owner and leaves the lists empty.
void TfrmLibrary::ShowLinksOf(TLibView owner, int index) {
    focusedOwner_ = owner;
    focusedIndex_ = index;
    syncing_ = true;
    for (const TLibLinkView& v : kLibLinkViews) {
        if (v.owner != owner) continue;
        QTreeWidget* list = Lists[v.view];
        list->clear();
        if (index < 0) continue;
        const TRPL_KEY key = owner == TLibView::Classes     ? Library.Classes[index].Data.Key
                             : owner == TLibView::Relations ? Library.Relations[index].Data.Key
                                                            : Library.Properties[index].Data.Key;
        // The reference is used after the temporary rule object is gone, so Links has to refer to
        // storage outside it.
        auto& links = Checks().Links(v.list);
        for (int l : LinksOf(links, key)) {
            // A negative target has no entry in the model; its link is still listed, with an empty
            // name.
            const int t = links[l].Data.Target;
            std::string name;
            if (t >= 0) {
                if (v.list == TLibLinkList::ClassProps || v.list == TLibLinkList::RelationProps) name = Library.Properties[t].Data.Name;
                else if (v.list == TLibLinkList::ClassRels) name = Library.Relations[t].Data.Name;
                else name = Library.Themes[t].Data.Name;
            }
            // l counts in the whole link vector, not among this owner's links, because SetLink and
            // SyncChecks index by it.
            LibListItem(nullptr, list, name, l);
        }
        LibEmptyText(list);
    }
    syncing_ = false;
    SyncChecks();
}

// One click may change other entries or be refused by the rules, so the lists are redrawn from the
// model afterwards.
void TfrmLibrary::CheckEntry(TLibView view, int index, bool on, bool shift) {
    TLibraryChecks checks = Checks();
    switch (view) {
        // This just marks the scheme; the marks take effect when ApplySchemes runs on leaving the
        // page.
        case TLibView::Schemes: Library.Schemes[index].Checked = on; break;
        case TLibView::Themes: checks.SetTheme(index, on); break;
        case TLibView::Classes: checks.SetClass(index, on, shift); break;
        case TLibView::Relations: checks.SetRelation(index, on); break;
        case TLibView::Properties: checks.SetProperty(index, on); break;
        case TLibView::Icons: checks.SetIcon(index, on); break;
        case TLibView::Templates: checks.SetTemplate(index, on, shift); break;
        case TLibView::AddOns: Library.AddOns[index].Checked = on; break;
        case TLibView::Data: checks.SetObject(index, on, shift); break;
        default:
            if (const TLibLinkView* v = LinkViewOf(view)) checks.SetLink(v->list, index, on);
            break;
    }
    SyncChecks();
}

void TfrmLibrary::ItemChanged(QTreeWidgetItem* item) {
    if (syncing_ || !item) return;
    const auto view = static_cast<TLibView>(item->treeWidget()->property("libView").toInt());
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    CheckEntry(view, item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked, shift);
}

void TfrmLibrary::SyncChecks() {
    // Copies the model to the widgets. Without the flag, a changed box would call ItemChanged,
    // CheckEntry and this method again. The flag is cleared at the end, not restored, so a caller
    // that sets it must finish its own item changes first.
    syncing_ = true;
    const auto checked = [this](TLibView view, int i) -> bool {
        switch (view) {
            case TLibView::Schemes: return Library.Schemes[i].Checked;
            case TLibView::Themes: return Library.Themes[i].Checked;
            case TLibView::Classes: return Library.Classes[i].Checked;
            case TLibView::Relations: return Library.Relations[i].Checked;
            case TLibView::Properties: return Library.Properties[i].Checked;
            case TLibView::Icons: return Library.Icons[i].Checked;
            case TLibView::Templates: return Library.Templates[i].Checked;
            case TLibView::AddOns: return Library.AddOns[i].Checked;
            case TLibView::Data: return Library.Objects[i].Checked;
            // The nine cases above leave the six link views, each with a row in kLibLinkViews.
            default: return Checks().Links(LinkViewOf(view)->list)[i].Checked;
        }
    };
    for (auto& [view, list] : Lists)
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            (*it)->setCheckState(0, checked(view, (*it)->data(0, Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    syncing_ = false;
}

void TfrmLibrary::SelectAll() {
    const std::map<TLibPage, TLibView> views = {
        {TLibPage::Themes, TLibView::Themes},       {TLibPage::Classes, TLibView::Classes},
        {TLibPage::Relations, TLibView::Relations}, {TLibPage::Properties, TLibView::Properties},
        {TLibPage::Icons, TLibView::Icons},         {TLibPage::Templates, TLibView::Templates},
        {TLibPage::AddOns, TLibView::AddOns},       {TLibPage::Data, TLibView::Data}};
    // Pages without an entry, such as Schemes and EventMapping, are left unchanged.
    const auto found = views.find(Page());
    if (found == views.end()) return;
    // Sends each visible entry through the same path as a click without Shift. CheckEntry changes
    // states but adds or removes no items, so the iterator stays valid.
    for (QTreeWidgetItemIterator it(Lists[found->second]); *it; ++it)
        if (!(*it)->isHidden()) CheckEntry(found->second, (*it)->data(0, Qt::UserRole).toInt(), true);
}

}  // namespace kx
