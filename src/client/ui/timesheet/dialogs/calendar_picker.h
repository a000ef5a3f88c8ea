#pragma once
// TfrmCalPicker: a borderless month calendar that drops down under the time
// sheet's calendar button; a click on a day or Enter takes it, Esc does not.
#include <QDialog>
#include <QPoint>

#include "common/text/date_time.h"

class QCalendarWidget;

namespace kx {

class TfrmCalPicker : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalPicker(QWidget* parent = nullptr);
    // Top left corner at point, moved left and down into the screen.
    void PlaceAt(QPoint point);
    QCalendarWidget* mcDate;
};

// True and date set to the chosen day (midnight) on OK.
bool PickDate(QPoint point, TDateTime& date);

}  // namespace kx
