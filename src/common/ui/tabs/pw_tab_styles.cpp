#include "common/ui/tabs/pw_tab_styles.h"

#include "common/ui/tabs/pw_tab_colours.h"
#include "common/ui/tabs/pw_tab_control.h"

namespace kx {

bool TStyle_pwTabCtrl::SupportsComponent(const QObject* component) const {
    return qobject_cast<const TPwTabControl*>(component) != nullptr;
}

void TStyle_pwTabCtrl::ApplyStyle(QObject* component) const {
    auto* control = qobject_cast<TPwTabControl*>(component);
    if (!control)
        throw EComponentStyleError("Invalid class typecast: the style " + StyleName() + " applies to TPwTabControl, not to " +
                                   (component ? component->metaObject()->className() : "nothing"));
    Apply(*control);
}

void TStyle_pwTabCtrl::Apply(TPwTabControl& c) const {
    using H = TPwHorizontalAlignment;
    using V = TPwVerticalAlignment;
    c.SetAlignTabs(false);
    c.AllowTabDragging = false;
    c.SetParentBackgroundColor(true);
    c.SetBackgroundColor(clBtnFace);
    c.SetBoldCurrentTab(false);
    c.SetCutCornerSize(6);
    c.SetFlatColor(clBtnShadow);
    c.SetFlatColorAdjustment(0);
    c.SetImageAlignment(H::haCenter);
    c.SetImageMargin(2);
    c.SetImagePosition(TPwImagePosition::ipLeft);
    c.SetImageAlignmentVertical(V::vaCenter);
    c.SetHotTrack(true);
    c.SetHotTrackColor(clHighlight);
    c.SetHotTrackColorType(TPwHotTrackColorType::htctActual);
    c.SetHotTrackStyle(TPwTabHotTrackStyle::htsText);
    c.SetMargin(2);
    c.SetMultiLine(false);
    c.SetRowIndent(5);
    c.SetRowOverlap(5);
    c.SetShowCard(true);
    c.SetShowCardFrame(true);
    c.SetShowCloseButton(true);
    c.SetShowMenuButton(false);
    c.SetShowFocusRect(false);
    c.SetShowFullFrame(true);
    c.SetShowShadow(false);
    c.SetSoftCorners(false);
    c.SetTabOverlap(-1);
    c.SetTextOrientation(TPwTextOrientation::orHorizontal);
    TPwTabColors& colours = c.TabColors();
    colours.SetHighlightBar(clHighlight);
    colours.SetShadow(clBtnFace);
    colours.SetUnselected(clWindow);
    colours.SetSelected(clWindow);
    colours.SetUnselectedBorder(clNone);
    colours.SetSelectedBorder(clNone);
    colours.SetHighlightBorder(clNone);
    c.SetTabHeight(21);
    c.SetTabHints(false);
    c.SetTabOrientation(TPwTabOrientation::toBottom);
    c.SetTabSequence(TPwTabSequence::tsStandard);
    c.SetTabStyle(TPwTabStyle::tsSingleSlant);
    c.SetTabWidth(100);
    c.SetTabWidthMax(200);
    c.SetTabWidthMin(32);
    TPwTextColors& text = c.TextColors();
    text.SetDisabledHighlight(clBtnHighlight);
    text.SetDisabledShadow(clBtnShadow);
    text.SetSelected(clBtnText);
    text.SetUnselected(clBtnText);
    c.SetTextAlignment(H::haLeft);
    c.SetTextAlignmentVertical(V::vaCenter);
    c.SetUseColoredTabs(true);
    c.SetTransparent(false);
    c.SetUseGradients(true);
}

void TStyle_pwTlacitka::Apply(TPwTabControl& c) const {
    TStyle_pwTabCtrl::Apply(c);
    c.SetHotTrackStyle(TPwTabHotTrackStyle::htsText);
    c.SetParentBackgroundColor(false);
    c.SetRowOverlap(0);
    c.SetShowFullFrame(false);
    c.SetTabOverlap(0);
    c.SetTabHeight(21);
    c.SetTabWidthMin(80);
    c.SetTabStyle(TPwTabStyle::tsRectangle);
    c.SetTabOverlap(-3);
    c.SetUseGradients(false);
    c.SetFlatColor(clBtnFace);
    c.TabColors().SetSelected(RGBColor(239, 233, 224));
    c.SetTabOverlap(-3);
    c.TabColors().SetUnselected(clBtnFace);
    c.TabColors().SetUnselectedBorder(pwtab::LightenColor(clBtnShadow, 40));
    c.TabColors().SetSelectedBorder(RGBColor(0, 0, 0));
}

void TStyle_pwPanely::Apply(TPwTabControl& c) const {
    TStyle_pwTlacitka::Apply(c);
    c.SetUseGradients(false);
    c.SetFlatColor(clBtnShadow);
    c.TabColors().SetSelected(RGBColor(239, 233, 224));
    c.SetTabOverlap(-3);
    c.SetTabWidthMin(80);
    c.TabColors().SetUnselected(clBtnFace);
    c.TabColors().SetUnselectedBorder(clBtnFace);
    c.TabColors().SetSelectedBorder(clBtnShadow);
}

void TStyle_pwKarty::Apply(TPwTabControl& c) const {
    TStyle_pwTabCtrl::Apply(c);
    c.SetTabOverlap(-1);
    c.SetTabWidthMin(80);
    c.SetTabStyle(TPwTabStyle::tsRoundCorners);
    c.TabColors().SetSelected(clWindow);
    c.TabColors().SetUnselected(clBtnFace);
    c.TabColors().SetShadow(pwtab::DarkenColor(clBtnFace, 30));
    c.TabColors().SetSelectedBorder(RGBColor(0, 0, 0));
}

void TStyle_pwKartyCL::Apply(TPwTabControl& c) const {
    TStyle_pwTabCtrl::Apply(c);
    c.SetTabOverlap(-1);
    c.SetTabWidthMin(80);
    c.SetTabStyle(TPwTabStyle::tsBackSlant);
    c.TabColors().SetSelected(pwtab::LightenColor(clBtnFace, 30));
    c.TabColors().SetUnselected(clBtnFace);
    c.TabColors().SetShadow(pwtab::DarkenColor(clBtnFace, 30));
    c.TabColors().SetSelectedBorder(RGBColor(0, 0, 0));
    c.SetShowFullFrame(false);
}

void TStyle_pwKartyCR::Apply(TPwTabControl& c) const {
    TStyle_pwKartyCL::Apply(c);
    c.SetTabStyle(TPwTabStyle::tsSingleSlant);
}

std::unique_ptr<TBaseComponentStyle> CreateTabStyle(const std::string& name) {
    if (name == "Tlacitka") return std::make_unique<TStyle_pwTlacitka>();
    if (name == "Panely") return std::make_unique<TStyle_pwPanely>();
    if (name == "Karty") return std::make_unique<TStyle_pwKarty>();
    if (name == "KartyCL") return std::make_unique<TStyle_pwKartyCL>();
    if (name == "KartyCR") return std::make_unique<TStyle_pwKartyCR>();
    return nullptr;
}

}  // namespace kx
