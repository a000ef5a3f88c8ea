#pragma once
// The save question of the list windows' export: the data module's save
// dialog (it keeps its last folder) offering XML, CSV and DBF, starting in
// the client's default save folder when that exists.
#include <string>

class QWidget;

namespace kx {

// title: the export action's caption; file: proposed, the choice after OK.
bool AskListExportFile(QWidget* parent, const std::string& title, std::string& file);

}  // namespace kx
