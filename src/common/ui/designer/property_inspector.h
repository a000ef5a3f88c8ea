#pragma once
// The property inspector of the form designer: the properties the component
// factory maps for the inspected components, sorted by name, with an editor
// of each property's kind. For several components it shows the properties
// they share, blank where their values differ, and a change sets them all.
// A value that does not convert is refused with a message and the old one
// kept; Esc in an editor puts the old value back.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "common/ui/designer/design_values.h"

class QLabel;
class QTableWidget;

namespace kx {

// Names and values as the inspector shows them (stored name, or stored
// name and identifier, in upper case); what the table lacks shows as stored.
struct TInspectorTranslations {
    std::map<std::string, std::string> Names;
    std::map<std::string, std::map<std::string, std::string>> Values;
};

class TInspectorDelegate;

class TPropertyInspector : public QWidget {
    Q_OBJECT
public:
    explicit TPropertyInspector(QWidget* parent = nullptr);

    // The form the inspected components belong to: references name its
    // components and names stay unique in it.
    void SetRoot(QWidget* root);
    QWidget* Root() const { return root_; }
    void SetObjects(const std::vector<QObject*>& objects);
    const std::vector<QObject*>& Objects() const { return objects_; }
    // Properties left out for components of exactly that stored class.
    void SetHiddenProperties(const std::string& className, const std::vector<std::string>& names);
    // The colour of a property's caption (names compared in upper case).
    void SetCaptionColour(const std::string& property, const QColor& colour);
    void SetTranslations(const TInspectorTranslations& translations);
    // Reads the values again (after the designer changed the form).
    void Refresh();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int RowOf(const std::string& name) const;
    const TDesignProperty& RowProperty(int row) const { return rows_[static_cast<size_t>(row)]; }
    QString RowCaption(int row) const;
    QColor RowCaptionColour(int row) const;
    // The shown value: blank where the inspected components differ.
    QString RowValue(int row) const;
    // How an identifier of a row shows.
    QString ShownValue(int row, const std::string& identifier) const;

    // Sets the property of every inspected component; false (with the
    // message shown and Refused emitted) when the value does not convert.
    bool SetValue(const std::string& name, const std::string& text);
    bool SetPicture(const std::string& name, const std::string& fileName);
    QString Message() const;

    QTableWidget* Table() const { return table_; }
    // The editor open in the value column; null when none.
    QWidget* ActiveEditor() const;
    // Opens the value editor of a row.
    QWidget* EditRow(int row);

signals:
    void Changed();
    void Refused(const QString& message);

private:
    void Rebuild();
    void FillRow(int row);
    bool Hidden(const QObject* object, const std::string& name) const;
    std::vector<TDesignProperty> CommonProperties() const;
    template <class F>
    bool Apply(F&& set);

    QPointer<QWidget> root_;
    std::vector<QObject*> objects_;
    std::vector<TDesignProperty> rows_;
    std::map<std::string, std::vector<std::string>> hidden_;
    std::map<std::string, QColor> captionColours_;
    TInspectorTranslations translations_;
    QTableWidget* table_;
    QLabel* message_;
    TInspectorDelegate* delegate_;
};

}  // namespace kx
