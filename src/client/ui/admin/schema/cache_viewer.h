#pragma once
// The cache viewer: the content of a property-value or code-list cache of an
// open database as plain text, and any cache file loaded by name.
#include <QDialog>

#include <string>
#include <vector>

#include "client/core/connections/connection_rec.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

class TPropertiesValues;
class TRegLists;

class TfrmPVDView : public QDialog {
public:
    explicit TfrmPVDView(QWidget* parent = nullptr);

    void ShowPropertyValues(const TPropertiesValues& cache, const TDbVersionParts& version);
    void ShowRegLists(const TRegLists& cache, const TDbVersionParts& version);
    // Loads the file named in edFileName by its extension; warns for others.
    void Refresh();

    QLineEdit* edFileName;
    QPushButton* btnRefresh;
    QPlainTextEdit* mData;
    QPushButton* btnOk;

private:
    void ShowLines(const std::vector<std::string>& lines);
    TDbVersionParts version_;
};

}  // namespace kx
