#pragma once
// Command requests: how code inside the client asks the main window to run
// a command. The caller hands the request over and never frees it again;
// whoever runs it owns it.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/logging/errors.h"
#include "common/text/param_list.h"

namespace kx {

// The kinds a request accepts, numbered by position.
inline constexpr std::array<std::string_view, 5> OMS_KIND_NAMES{"system", "script", "plugin", "action", "click"};

enum class TOMS_Kind { System, Script, Plugin, Action, Click };

class EOMSError : public EKxError {
public:
    using EKxError::EKxError;
};

class TOMS_BaseRequest {
public:
    virtual ~TOMS_BaseRequest() = default;

    TOMS_Kind Kind = TOMS_Kind::System;
    std::string Module;
    std::string Name;
    std::string Extra;

    virtual std::string GetName() const;
    // Raises EOMSError "OMS: unknown kind <kind>" for a kind outside
    // OMS_KIND_NAMES; module and name are stored and Kind is System then.
    virtual void SetName(std::string_view identifier);
    virtual int GetParamCount() const { return 0; }
    virtual std::string GetParam(std::string_view) const { return {}; }
    virtual void SetParam(std::string_view, std::string_view) {}
    virtual std::string GetParamValue(int) const { return {}; }
    virtual void SetParamValue(int, std::string_view) {}
    virtual std::string GetParamName(int) const { return {}; }
    virtual std::string GetResult(std::string_view) const { return {}; }
    virtual void SetResult(std::string_view, std::string_view) {}
    virtual std::string GetParamsText() const { return {}; }
    virtual void SetParamsText(std::string_view) {}
    virtual std::string GetResultsText() const { return {}; }
    virtual void SetResultsText(std::string_view) {}

    int GetStatus() const { return 0; }
    // True without a parameter named exactly "sol"; else whether the
    // solution id is one of its ";"-separated ids.
    bool MatchesSolution(int solutionId) const;
};

class TOMS_Request : public TOMS_BaseRequest {
public:
    explicit TOMS_Request(std::string_view identifier);

    StringList Params;   // name=value lines
    StringList Results;  // name=value lines
    // Set by a caller that takes the outcome itself: then no error box is shown.
    std::function<void(TOMS_Request&)> OnResult;
    // The message of a failed run.
    std::string ResultText;

    int GetParamCount() const override { return static_cast<int>(Params.size()); }
    std::string GetParam(std::string_view name) const override;
    // An empty value deletes the line; names compare without regard to case.
    void SetParam(std::string_view name, std::string_view value) override;
    std::string GetParamValue(int index) const override;
    void SetParamValue(int index, std::string_view value) override;
    std::string GetParamName(int index) const override;
    std::string GetResult(std::string_view name) const override;
    void SetResult(std::string_view name, std::string_view value) override;
    // Params as one comma text, values with commas or blanks quoted.
    std::string GetParamsText() const override;
    void SetParamsText(std::string_view text) override;
    // Results as CR LF separated lines.
    std::string GetResultsText() const override;
    void SetResultsText(std::string_view text) override;
};

// Copies identifier, parameters, results and extra text from source to dest
// unless all four are equal already; true when something was copied.
bool AssignRequest(const TOMS_BaseRequest& source, TOMS_BaseRequest& dest);

}  // namespace kx
