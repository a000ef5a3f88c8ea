#pragma once
// String lists of scripts (TStrings, TStringList): a list the script made,
// or the lines of a widget (a combo box's Items, a memo's Lines) read and
// written through the widget's stored property.
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

namespace kx {

class TScriptStrings {
public:
    virtual ~TScriptStrings() = default;
    virtual std::vector<std::string> Lines() const = 0;
    virtual void SetLines(std::vector<std::string> lines) = 0;

    // "Name=Value" lines: the value of a name (any case), "" when none.
    std::string Value(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);
    // The lines joined with CR LF after each; set from a text split at line breaks.
    std::string Text() const;
    void SetText(const std::string& text);
    int IndexOf(const std::string& s) const;  // any case; -1 when none
};

class TScriptStringList : public TScriptStrings {
public:
    std::vector<std::string> Lines() const override { return lines_; }
    void SetLines(std::vector<std::string> lines) override { lines_ = std::move(lines); }

private:
    std::vector<std::string> lines_;
};

// The lines of a widget's stored list property ("Items.Strings").
class TScriptWidgetStrings : public TScriptStrings {
public:
    TScriptWidgetStrings(QObject* widget, std::string storedName) : widget_(widget), stored_(std::move(storedName)) {}
    std::vector<std::string> Lines() const override;
    void SetLines(std::vector<std::string> lines) override;
    bool Alive() const { return !widget_.isNull(); }

private:
    QPointer<QObject> widget_;
    std::string stored_;
};

}  // namespace kx
