#include "server/providers/firebird/fb_error.h"

#include <iberror.h>

namespace kx::fb {

std::string Status::Text() const {
    std::string text;
    const ISC_STATUS* p = v;
    char buf[1024];
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.empty()) text += "\r\n";
        text += buf;
    }
    return text;
}

bool Status::Holds(ISC_STATUS code) const {
    for (size_t i = 0; i + 1 < ISC_STATUS_LENGTH && v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds && v[i + 1] == code) return true;
        i += v[i] == isc_arg_cstring ? 3 : 2;  // a counted string has a length and a pointer
    }
    return false;
}

bool Status::ConnectionLost() const {
    if (!Failed()) return false;
    switch (v[1]) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_bad_db_handle:
        case isc_conn_lost:
            return true;
        default:
            return false;
    }
}

void Status::Check(const char* context) const {
    if (!Failed()) return;
    std::string text = Text();
    if (context && *context) text = std::string(context) + "\r\n" + text;
    // Callers tell failures apart by this number: the engine's code of the
    // first error less the base of the codes (152: login refused, 24: the
    // file cannot be opened, 27: a validation error).
    const ISC_STATUS base = isc_arith_except - 1;
    text += "\r\nError Code: " + std::to_string(v[1] - base);
    throw FbError(text, ConnectionLost());
}

}  // namespace kx::fb
