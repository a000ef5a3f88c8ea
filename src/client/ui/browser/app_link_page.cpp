/*
 * Turns each navigation of a page into a record for BrowserNavigate and lets the engine go on only
 * if the handler does not cancel it. A form submitted to an in-program link takes a second path:
 * the script added by the constructor has kept its fields, the navigation is refused at once, and
 * the record goes to the handler when the page has answered. chooseFiles fills chosenFiles_, and
 * each record carries a copy of the list.
 */
#include "client/ui/browser/app_link_page.h"

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "client/ui/app_link_navigation.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/app_link.h"

namespace kx {
namespace {

// Runs in the program's own script world: it keeps the fields
// of the last form posted to an in-program link until the page is asked.
constexpr char kFormPostCapture[] = R"JS(
document.addEventListener('submit', function (e) {
  var form = e.target;
  var action = form.getAttribute('action') || '';
  if (!/^(app:|tsp\?)/i.test(action) || (form.method || '').toLowerCase() !== 'post') return;
  var type = (form.enctype || 'application/x-www-form-urlencoded').toLowerCase();
  var data = new FormData(form);
  if (type === 'multipart/form-data') {
    // File parts name their file; the client adds the bytes of those the
    // user chose in this page.
    var b = '----kxFormBoundary' + Math.random().toString(16).slice(2);
    var body = '';
    var quoted = function (t) { return t.replace(/"/g, '%22').replace(/[\r\n]/g, ' '); };
    data.forEach(function (value, name) {
      body += '--' + b + '\r\nContent-Disposition: form-data; name="' + quoted(name) + '"';
      if (typeof value === 'string') body += '\r\n\r\n' + value + '\r\n';
      else body += '; filename="' + quoted(value.name) + '"\r\nContent-Type: ' +
                   (value.type || 'application/octet-stream') + '\r\n\r\n\r\n';
    });
    window.__kxFormPost = {body: body + '--' + b + '--\r\n', type: type + '; boundary=' + b};
    return;
  }
  var pairs = [];
  data.forEach(function (value, name) {
    if (typeof value === 'string') pairs.push(encodeURIComponent(name) + '=' + encodeURIComponent(value));
  });
  window.__kxFormPost = {body: pairs.join('&'), type: type};
}, true);
)JS";

// Taking the data also clears it, so the fields of one form cannot go out again with a later link.
// With nothing kept the answer is an empty text.
constexpr char kTakeFormPost[] =
    "(function(){var p=window.__kxFormPost||null;window.__kxFormPost=null;return p?JSON.stringify(p):'';})()";

// A "tsp?" link is relative: the engine resolves it against the page.
std::string LinkText(const QUrl& url) {
    if (url.fileName() == QLatin1String("tsp") && url.hasQuery())
        return "tsp?" + url.query(QUrl::FullyEncoded).toStdString();
    return url.toEncoded().toStdString();
}

void AddFormPostCapture(QWebEnginePage& page) {
    QWebEngineScript script;
    script.setName(QStringLiteral("kxFormPostCapture"));
    script.setSourceCode(QString::fromLatin1(kFormPostCapture));
    // The listener must be in place before the page's own scripts can submit a form.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // This world shares the document with the page but not its script variables, so the page
    // cannot see or overwrite __kxFormPost. kTakeFormPost has to run in the same world to find it.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    page.scripts().insert(script);
}

}  // namespace

TAppLinkPage::TAppLinkPage(QObject* parent) : QWebEnginePage(BrowserProfile(), parent) {
    AddFormPostCapture(*this);
    // What was chosen belongs to the page it was chosen in.
    connect(this, &QWebEnginePage::urlChanged, this, [this] { chosenFiles_.clear(); });
}

QStringList TAppLinkPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                      const QStringList& acceptedMimeTypes) {
    const QStringList files = QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    // Each path is kept once, in the order of first choice. A cancelled dialog gives an empty list
    // and adds nothing.
    for (const QString& file : files)
        if (std::find(chosenFiles_.begin(), chosenFiles_.end(), file.toStdString()) == chosenFiles_.end())
            chosenFiles_.push_back(file.toStdString());
    return files;
}

bool TAppLinkPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    TNavigationRecord record;
    record.Browser = QWebEngineView::forPage(this);
    // A page that is not shown in a view has no Browser; its owner is then looked up from the
    // page's parent.
    record.Owner = NavigationOwner(record.Browser ? record.Browser.data() : parent());
    record.HasOwner = !record.Owner.isNull();
    record.URL = LinkText(url);
    record.Flags = static_cast<int>(type);
    record.TargetFrameName = isMainFrame ? std::string() : std::string("_subframe");
    // The navigation has not happened yet, so this is still the address of the page being left;
    // the parameter url is the target.
    record.PageURL = this->url().toString().toStdString();
    record.ChosenFiles = chosenFiles_;
    // Here the handler's answer is needed before returning, and the base class is asked only when
    // it did not cancel.
    if (type != NavigationTypeFormSubmitted || !IsAppLink(record.URL)) {
        bool cancel = false;
        BrowserNavigate(record, cancel);
        return !cancel && QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    // The form data comes from the page first; the link never loads.
    QPointer<TAppLinkPage> self(this);
    // The answer comes after this function has returned, so the callback works on its own copy of
    // the record, chosen files included, and first checks that the page still exists.
    runJavaScript(QString::fromLatin1(kTakeFormPost), QWebEngineScript::ApplicationWorld,
                  [self, record](const QVariant& value) mutable {
                      if (!self) return;
                      // An empty answer parses to an empty object: the record then goes out with
                      // no post data and no Content-Type header, as for a form sent with GET.
                      const QJsonObject post = QJsonDocument::fromJson(value.toString().toUtf8()).object();
                      record.PostData = post.value("body").toString().toStdString();
                      if (!post.isEmpty())
                          record.Headers = "Content-Type: " + post.value("type").toString().toStdString() + "\r\n";
                      // The engine has been refused already, so what the handler leaves in cancel
                      // is not read.
                      bool cancel = true;
                      BrowserNavigate(record, cancel);
                  });
    return false;
}

}  // namespace kx
