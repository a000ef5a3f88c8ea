#pragma once
// The main window's timer for applying a changed theme filter to the open
// windows of one open database: the database waiting for it, and whether an
// application is running (a second change then waits instead of nesting).
#include <QTimer>

namespace kx {

class TKartexOpenDatabase;  // the client's open database, not owned here

class TTimerTheme : public QTimer {
public:
    using QTimer::QTimer;
    TKartexOpenDatabase* Database = nullptr;  // null when nothing waits
    bool Running = false;
};

}  // namespace kx
