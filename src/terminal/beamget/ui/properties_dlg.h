/*
 * Collects the beamget settings in a Qt dialog: it starts from a settings object and hands edited
 * values back through Values().
 */
#pragma once
// PropertiesDlg: the settings dialog of beamget.
#include <QDialog>

#include "terminal/beamget/beamget_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kx::beamget {

class TPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    TPropertiesDlg(const TBeamgetSettings& settings, QWidget* parent = nullptr);
    // The dialog's values over the settings they started from.
    TBeamgetSettings Values() const;

    QComboBox* ModeList() const { return mode_; }
    // Ids run from 801 to 806, so 803 gives checks_[2]. The index is not checked here; callers
    // must keep to that range.
    QCheckBox* Check(int id) const { return checks_[id - 801]; }
    QLineEdit* IntervalEdit() const { return interval_; }

private:
    void fillModes(bool online);
    void onlineToggled();
    void intervalEdited(const QString& text);
    void browseOutput();
    void browseProgram();
    void followOnline();

    // Held by value, so the caller's settings object stays as it was.
    TBeamgetSettings settings_;
    QLineEdit* folder_;
    QLineEdit* file_;
    QLineEdit* program_;
    QComboBox* port_;
    QComboBox* speed_;
    QComboBox* mode_;
    QCheckBox* checks_[6];
    QLabel* intervalLabel_;
    QLabel* intervalUnit_;
    QLineEdit* interval_;
};

}  // namespace kx::beamget
