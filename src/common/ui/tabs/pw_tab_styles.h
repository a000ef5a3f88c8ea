#pragma once
// Style presets: one object sets many properties of one kind of component
// at once. The family here styles the tab control; each preset applies its
// parent's settings first, then its own, through the ordinary setters.
#include <QObject>

#include <memory>
#include <string>

#include "common/logging/errors.h"

namespace kx {

class TPwTabControl;

class EComponentStyleError : public EKxError {
public:
    using EKxError::EKxError;
};

class TBaseComponentStyle {
public:
    virtual ~TBaseComponentStyle() = default;
    virtual std::string StyleName() const = 0;
    virtual bool SupportsComponent(const QObject* component) const = 0;
    // EComponentStyleError for a component of another kind.
    virtual void ApplyStyle(QObject* component) const = 0;
};

class TStyle_pwTabCtrl : public TBaseComponentStyle {
public:
    bool SupportsComponent(const QObject* component) const override;
    void ApplyStyle(QObject* component) const override;

protected:
    // The full default setting, then the preset's own changes.
    virtual void Apply(TPwTabControl& control) const;
};

class TStyle_pwTlacitka : public TStyle_pwTabCtrl {
public:
    std::string StyleName() const override { return "Tlacitka"; }

protected:
    void Apply(TPwTabControl& control) const override;
};

class TStyle_pwPanely : public TStyle_pwTlacitka {
public:
    std::string StyleName() const override { return "Panely"; }

protected:
    void Apply(TPwTabControl& control) const override;
};

class TStyle_pwKarty : public TStyle_pwTabCtrl {
public:
    std::string StyleName() const override { return "Karty"; }

protected:
    void Apply(TPwTabControl& control) const override;
};

class TStyle_pwKartyCL : public TStyle_pwTabCtrl {
public:
    std::string StyleName() const override { return "KartyCL"; }

protected:
    void Apply(TPwTabControl& control) const override;
};

class TStyle_pwKartyCR : public TStyle_pwKartyCL {
public:
    std::string StyleName() const override { return "KartyCR"; }

protected:
    void Apply(TPwTabControl& control) const override;
};

// The preset of a name above; null for an unknown name.
std::unique_ptr<TBaseComponentStyle> CreateTabStyle(const std::string& name);

}  // namespace kx
