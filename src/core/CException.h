#pragma once

#include <exception>
#include <optional>

#include "core/CString.h"

namespace Dravon {

// The base of every exception the framework throws. An exception carries no
// ready-made message: it answers the task that failed and the error that made
// it fail, each as a localisation key ("$$$/area/key=default text"), and
// whether it is reported at all and as an alert or a beep. The texts stay
// keys until the reporter's alert translates them.
//
// Kinds override only the Get/Set operations and the two flags; Task and
// Error always go through GetTask and GetError.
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

// An operation the user or the program stopped. Silent aborts are dropped;
// an abort that asks for no alert only beeps.
class CAbort : public CException {
public:
    CAbort(bool silent, bool showAlert) : mSilent(silent), mShowAlert(showAlert) {}
    CAbort(CAbort const&) = default;
    CAbort& operator=(CAbort const&) = default;

    bool IsSilent() const override { return mSilent; }
    bool ShowAlert() const override { return mShowAlert; }
    void GetTask(CString& task) const override;
    void GetError(CString& error) const override;

private:
    bool mSilent;
    bool mShowAlert;
};

// An exception with texts of its own. Made from another exception it freezes
// a copy of that exception's texts and flags, which is how a caught exception
// of any kind travels to the reporter.
class CError : public CException {
public:
    CError(bool silent, bool showAlert);
    CError(char const* error, bool silent, bool showAlert);
    CError(char const* task, char const* error, bool silent, bool showAlert);
    CError(CString const& error, bool silent, bool showAlert);
    CError(CString const& task, CString const& error, bool silent, bool showAlert);
    // A standard-library failure keeps none of its own text, which is not
    // localised: the report shows the default task.
    explicit CError(std::exception const&);
    CError(CString const& task, std::exception const&);
    explicit CError(CException const& source);
    CError(CString const& task, CException const& source);
    CError(CError const&) = default;
    CError& operator=(CError const&) = default;

    bool IsSilent() const override { return mSilent; }
    bool ShowAlert() const override { return mShowAlert; }
    void GetTask(CString& task) const override;
    void SetTask(CString const& task) override;
    void GetError(CString& error) const override;
    void SetError(CString const& error) override;

private:
    CString mTask;
    CString mError;
    bool mSilent;
    bool mShowAlert;
};

// A failure found by a debugging check: the message, source file and line of
// the check. The error keeps its own copies of the two texts (null stays
// null), so it may outlive whatever they came from: a line posted from
// another thread is thrown from an event that is deleted while the error is
// still on its way to the reporter.
class CDebugError : public CException {
public:
    CDebugError() = default;
    CDebugError(char const* message, char const* file, int line);
    CDebugError(CDebugError const&) = default;
    CDebugError& operator=(CDebugError const&) = default;

    void GetTask(CString& task) const override;
    void GetError(CString& error) const override;

private:
    std::optional<CString> mMessage;
    std::optional<CString> mFile;
    int mLine = 0;
};

} // namespace Dravon
