#pragma once
// The browser's own commands on the shown page: save as (complete with a
// folder of its files, web archive, HTML only or text), the page's
// properties and the options of the program's browsers.
#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace kx {

class TKxWebBrowser;

enum class TPageSaveFormat { Complete, Archive, HtmlOnly, Text };

// The filters of the save dialog, in the order of TPageSaveFormat.
std::string PageSaveFilters();
// The format of the filter chosen in the dialog; Complete when unknown.
TPageSaveFormat PageSaveFormatOfFilter(const std::string& filter);

// Writes the page; done gets the error text (empty on success) once the
// file is written or the writing failed, unless the browser is gone by then.
void SaveWebPage(TKxWebBrowser* browser, const std::string& fileName, TPageSaveFormat format,
                 std::function<void(const std::string& error)> done);
// The save dialog (proposed name: the page's title, else its file name, in
// folder), then SaveWebPage; nothing when the user cancels.
void SaveWebPageAs(TKxWebBrowser* browser, QWidget* parent, const std::string& folder,
                   std::function<void(const std::string& error)> done);

// The page's title, address and type, and for a local file its size and
// dates; the dialog is modal.
void ShowWebPageProperties(TKxWebBrowser* browser, QWidget* parent);
// Whether active content of local pages may run in the program's browsers;
// OK stores the choice.
void ShowBrowserOptions(QWidget* parent);

}  // namespace kx
