#pragma once

#include "core/CString.h"

namespace Dravon {

// The base of every exception the framework throws. An exception carries no
// ready-made message: it answers the task that failed and the error that made
// it fail, each as a localisation key ("$$$/area/key=default text"), and
// whether it is reported at all and as an alert or a beep.
class CException {
public:
    virtual ~CException() = default;

    virtual bool IsSilent() const;
    virtual bool ShowAlert() const;
    CString Task() const;
    virtual void GetTask(CString& task) const;
    virtual void SetTask(CString const& task);
    CString Error() const;
    virtual void GetError(CString& error) const;
    virtual void SetError(CString const& error);
};

// An operating-system status, such as -108 (out of memory).
class CSystemError : public CException {
public:
    CSystemError() = default;
    CSystemError(int code) : mCode(code) {}
    CSystemError(CSystemError const&) = default;
    CSystemError& operator=(int code)
    {
        mCode = code;
        return *this;
    }
    CSystemError& operator=(CSystemError const&) = default;

    int GetCode() const { return mCode; }
    void GetError(CString& error) const override;

private:
    int mCode = 0;
};

} // namespace Dravon
