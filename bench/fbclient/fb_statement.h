#pragma once
// A statement prepared once on an attachment of TFbDirect's kind and run
// again and again with new integer and text parameters: the engine's floor
// of a command whose statements a benchmark repeats. Every row is fetched
// into buffers of the statement's own; any engine error prints and aborts.
#include <ibase.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fbclient/fb_direct.h"

namespace kx::bench {

class TFbStatement {
public:
    TFbStatement(isc_db_handle* db, isc_tr_handle* tr, const std::string& sql) : tr_(tr) {
        isc_dsql_allocate_statement(st_, db, &stmt_);
        CheckStatus(st_);
        out_.resize(XSQLDA_LENGTH(kMaxColumns));
        Out()->version = SQLDA_VERSION1;
        Out()->sqln = kMaxColumns;
        isc_dsql_prepare(st_, tr_, &stmt_, 0, sql.c_str(), 3, Out());
        CheckStatus(st_);
        if (Out()->sqld > kMaxColumns) std::abort();
        Bind(Out(), outData_, outNulls_);
        in_.resize(XSQLDA_LENGTH(kMaxColumns));
        In()->version = SQLDA_VERSION1;
        In()->sqln = kMaxColumns;
        isc_dsql_describe_bind(st_, &stmt_, 1, In());
        CheckStatus(st_);
        if (In()->sqld > kMaxColumns) std::abort();
        inNulls_.assign(In()->sqld, 0);
        inData_.resize(In()->sqld);
        char item = isc_info_sql_stmt_type, info[16] = {};
        isc_dsql_sql_info(st_, &stmt_, 1, &item, sizeof info, info);
        select_ = info[0] == isc_info_sql_stmt_type && info[3] == isc_info_sql_stmt_select;
    }
    ~TFbStatement() { isc_dsql_free_statement(st_, &stmt_, DSQL_drop); }
    TFbStatement(const TFbStatement&) = delete;
    TFbStatement& operator=(const TFbStatement&) = delete;

    // Parameters in order; a number or a text each (as the engine takes them).
    struct TParam {
        TParam(int64_t v) : Number(v), IsText(false) {}
        TParam(std::string v) : Text(std::move(v)), IsText(true) {}
        TParam(const char* v) : Text(v), IsText(true) {}
        int64_t Number = 0;
        std::string Text;
        bool IsText;
    };

    // Runs with the parameters; onRow sees each fetched row's column
    // buffers (raw engine layout) and null flags. The rows fetched.
    template <class OnRow> size_t Run(const std::vector<TParam>& params, OnRow&& onRow) {
        if (params.size() != inData_.size()) std::abort();
        for (size_t i = 0; i < params.size(); ++i) SetParam(i, params[i]);
        isc_dsql_execute(st_, tr_, &stmt_, 3, In());
        CheckStatus(st_);
        if (!select_) return 0;
        size_t rows = 0;
        while (isc_dsql_fetch(st_, &stmt_, 3, Out()) == 0) {
            onRow(outData_, outNulls_);
            ++rows;
        }
        isc_dsql_free_statement(st_, &stmt_, DSQL_close);
        return rows;
    }
    size_t Run(const std::vector<TParam>& params) {
        return Run(params, [](const auto&, const auto&) {});
    }

    // The place of a column by its name (alias), -1 when none has it.
    int ColumnIndex(const char* name) const {
        for (int i = 0; i < Out()->sqld; ++i) {
            const XSQLVAR& v = Out()->sqlvar[i];
            if (std::string(v.aliasname, static_cast<size_t>(v.aliasname_length)) == name) return i;
        }
        return -1;
    }

    // An integer column of the current row by its place.
    int64_t IntColumn(int i) const {
        if (i < 0) std::abort();
        const XSQLVAR& v = Out()->sqlvar[i];
        if (outNulls_[i] < 0) return 0;
        switch (v.sqltype & ~1) {
            case SQL_SHORT: return *reinterpret_cast<const short*>(v.sqldata);
            case SQL_LONG: return *reinterpret_cast<const ISC_LONG*>(v.sqldata);
            case SQL_INT64: return *reinterpret_cast<const ISC_INT64*>(v.sqldata);
            default: std::abort();
        }
    }

private:
    static constexpr short kMaxColumns = 100;
    XSQLDA* Out() { return reinterpret_cast<XSQLDA*>(out_.data()); }
    const XSQLDA* Out() const { return reinterpret_cast<const XSQLDA*>(out_.data()); }
    XSQLDA* In() { return reinterpret_cast<XSQLDA*>(in_.data()); }

    static void Bind(XSQLDA* da, std::vector<std::vector<char>>& data, std::vector<short>& nulls) {
        data.resize(da->sqld);
        nulls.resize(da->sqld);
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR& v = da->sqlvar[i];
            data[i].resize(v.sqllen + 2);
            v.sqldata = data[i].data();
            v.sqlind = &nulls[i];
            v.sqltype |= 1;
        }
    }

    // Numbers go in as BIGINT, texts as VARCHAR; the engine converts.
    void SetParam(size_t i, const TParam& p) {
        XSQLVAR& v = In()->sqlvar[i];
        std::vector<char>& buffer = inData_[i];
        if (p.IsText) {
            buffer.resize(p.Text.size() + 2);
            const auto length = static_cast<short>(p.Text.size());
            std::memcpy(buffer.data(), &length, 2);
            std::memcpy(buffer.data() + 2, p.Text.data(), p.Text.size());
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = length;
            v.sqlsubtype = 0;
        } else {
            buffer.resize(sizeof(ISC_INT64));
            std::memcpy(buffer.data(), &p.Number, sizeof(ISC_INT64));
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof(ISC_INT64);
            v.sqlscale = 0;
        }
        v.sqldata = buffer.data();
        v.sqlind = &inNulls_[i];
    }

    ISC_STATUS_ARRAY st_{};
    isc_stmt_handle stmt_ = 0;
    isc_tr_handle* tr_;
    bool select_ = false;
    std::vector<char> out_, in_;
    std::vector<std::vector<char>> outData_, inData_;
    std::vector<short> outNulls_, inNulls_;
};

}  // namespace kx::bench
