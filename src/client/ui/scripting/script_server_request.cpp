/*
 * Turns an asynchronous request into a blocking call by pumping events until the request is no
 * longer busy. The strings passed in carry the command out and, after success, the answer back.
 * Stream answers go through a converter that stores them and passes on a file name, unless raw
 * streams are asked for.
 */
#include "client/ui/scripting/script_server_request.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryFile>

#include <exception>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/connections/tmp_connection_request.h"
#include "common/files/folders.h"
#include "client/core/net/event_wait.h"

namespace kx {

std::string StoreScriptAnswerStream(const std::string& folder, const std::string& bytes, const std::string& extension) {
    // The folder is joined as plain text, so it must end with a separator: "/tmp/" and ".dat" give
    // a name like "/tmp/Tmpa1B2c3.dat".
    QTemporaryFile file(QString::fromStdString(folder + "TmpXXXXXX" + extension));
    // Without this the file would vanish when the local object goes, before the script could open
    // it.
    file.setAutoRemove(false);
    if (!file.open() || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return {};
    return file.fileName().toStdString();
}

namespace {

// A drop is seen even when no one releases the request: the socket is no
// longer connected or the record is no longer logged in.
bool ScriptConnectionLost(const TConnectionRec& connection) {
    return !IsConnected(connection.Socket.get()) || connection.LoginState != lsLoggedIn;
}

}  // namespace

bool ScriptServerRequest(TConnectionRec* connection, std::string& command, std::string& params, std::string& data,
                         const std::function<bool()>& stop, const TScriptRequestOptions& options) {
    if (!connection || ScriptConnectionLost(*connection)) return false;
    try {
        TTmpConnectionRequest request(connection, options.RequesterFlag);
        const std::string folder = GetTempFolder();
        if (!options.RawStreams) request.OnConvertStream = [&folder, &options](TTmpConnectionRequest&, const std::string& stream, std::string& text,
                                                      bool isInline) {
            text = options.StoreStream ? options.StoreStream(stream, isInline)
                                       : StoreScriptAnswerStream(folder, stream, isInline ? ".mht" : ".dat");
        };
        // The watcher hears of the end on every way out.
        struct TWatch {
            // Declared after the request, so it is destroyed first: the watcher gets nullptr while
            // the request it was given still exists.
            const TScriptRequestOptions& options;
            ~TWatch() {
                if (options.Waiting) options.Waiting(nullptr);
            }
        } watch{options};
        if (options.Waiting) options.Waiting(&request);
        const int sent = request.SendRequest(command, params, data);
        if (sent != srQueued && sent != srHeld) return false;
        while (request.Busy) {
            // Checked on each pass, because a lost connection may never clear Busy. The record is
            // read again after events have run, so it must outlive the whole call.
            if (QCoreApplication::closingDown() || (stop && stop()) || ScriptConnectionLost(*connection)) return false;
            WaitForEvents(50);
        }
        // Busy also ends without an answer, and stop may have turned true during the last wait.
        if (!request.Answered || (stop && stop())) return false;
        command = request.AnswerName;
        params = request.AnswerParams;
        data = request.AnswerData;
        return true;
    } catch (const std::exception& e) {
        // Here params is replaced although the call fails; the other false returns set no error
        // text.
        params = e.what();
        return false;
    }
}

}  // namespace kx
