#pragma once
// The callbacks through which a session's platform answers the query runs of
// older clients: the result container as an mfStream frame, the parameter
// request as an unnamed stream, a failure as commandFail, each with the
// request id of the queryExecute line that started the run.
namespace kx {

class TPlatform;

void BindSessionQueryCallbacks(TPlatform& platform);

}  // namespace kx
