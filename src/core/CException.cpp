/*
 * Supplies the task and error texts of the framework's exceptions. Task and Error are the by-value
 * forms: they call the virtual GetTask and GetError, so a caller holding a CException reference
 * gets the texts of the actual kind. System errors look their text up by code, aborts have fixed
 * texts, and CError and CDebugError store their own. CError can also absorb another exception,
 * which turns texts computed on demand into stored ones.
 */
#include "core/CException.h"

#include "core/NumberFormatting.h"

namespace Dravon {

bool CException::IsSilent() const { return false; }
bool CException::ShowAlert() const { return true; }

CString CException::Task() const
{
    CString task;
    GetTask(task);
    return task;
}

void CException::GetTask(CString& task) const
{
    // Kinds that do not override this, such as CSystemError, report this general task.
    task = "$$$/Dravon/Exception/Task=The operation could not be completed.";
}

// The base has nowhere to keep a text, so setting one is silently ignored unless a kind overrides
// the setter, as CError does.
void CException::SetTask(CString const&) {}

CString CException::Error() const
{
    CString error;
    GetError(error);
    return error;
}

void CException::GetError(CString& error) const { error.Clear(); }
void CException::SetError(CString const&) {}

namespace {

struct SystemErrorText {
    int code;
    char const* key; // after "$$$/Dravon/SystemError/Mac/"
};

// Each entry joins a key name and its default text with "=". The lookup is linear and takes the
// first match, so the order is free but a code should appear once. Two codes may share a key, as
// -5000 and -61 do; their default texts must then agree.
SystemErrorText const kSystemErrors[] = {
    {-5000, "wrPermErr=A write permissions error has occurred."},
    {-1410, "errFSNameTooLong=The file name is too long."},
    {-500, "rgnTooBigErr=The bitmap is too complex to be made into a region."},
    {-193, "resFNotFound=The resource file could not be found."},
    {-192, "resNotFound=The resource could not be found."},
    {-147, "rgnTooBigError=The region is too big or complex."},
    {-124, "volGoneErr=The server volume has been disconnected."},
    {-123, "wrgVolTypErr=The volume is not a compatible type."},
    {-122, "badMovErr=An attempt was made to move a directory into an enclosing directory."},
    {-120, "dirNFErr=The directory could not be found."},
    {-108, "memFullErr=There is not enough memory."},
    {-61, "wrPermErr=A write permissions error has occurred."},
    {-59, "fsRnErr=An internal file system error has occurred."},
    {-58, "extFSErr=An external file system error has occurred."},
    {-57, "noMacDskErr=The disk is not a Macintosh disk."},
    {-56, "nsDrvErr=The specified disk drive could not be found."},
    {-54, "permErr=The file is locked."},
    {-53, "volOffLinErr=The specified volume is off-line."},
    {-49, "opWrErr=The file is already open for writing."},
    {-48, "dupFNErr=A file or directory already exists with the same name."},
    {-47, "fBsyErr=The file is busy."},
    {-46, "vLckdErr=The disk volume is locked."},
    {-45, "fLckdErr=The file is locked."},
    {-44, "wPrErr=The disk volume is locked."},
    {-43, "fnfErr=The file or directory could not be found."},
    {-42, "tmfoErr=Too many files are open at the same time."},
    {-39, "eofErr=The end of the file was prematurely reached."},
    {-38, "fnOpnErr=The file is not open."},
    {-37, "bdNamErr=The file name is invalid or contains illegal characters."},
    {-36, "ioErr=A file system I/O error has occurred."},
    {-35, "nsvErr=The specified volume could not be found."},
    {-34, "dskFulErr=The disk is full."},
    {-33, "dirFulErr=The directory is full."},
    {-27, "abortErr=The I/O operation was aborted."},
    {-23, "openErr=The requested read or write permission is not allowed."},
};

} // namespace

void CSystemError::GetError(CString& error) const
{
    // Stays in place when no entry matches, which includes the code 0 of a default-constructed
    // error.
    char const* key = "Unknown=An unknown operating system error has occurred.";
    for (auto const& entry : kSystemErrors) {
        if (entry.code == mCode) {
            key = entry.key;
            break;
        }
    }
    // For -43 this gives "$$$/Dravon/SystemError/Mac/fnfErr=The file or directory could not be
    // found."
    error = CString(CString("$$$/Dravon/SystemError/Mac/"), CString(key));
}

// Aborts.

void CAbort::GetTask(CString& task) const { task = "$$$/Dravon/Abort/Task=The operation was not completed."; }
void CAbort::GetError(CString& error) const { error = "$$$/Dravon/Abort/Error=The operation has been canceled."; }

// Errors with texts of their own.

CError::CError(bool silent, bool showAlert) : mSilent(silent), mShowAlert(showAlert) {}

// A single text is the error, not the task; mTask stays default-constructed.
CError::CError(char const* error, bool silent, bool showAlert)
    : mError(error), mSilent(silent), mShowAlert(showAlert)
{
}

CError::CError(char const* task, char const* error, bool silent, bool showAlert)
    : mTask(task), mError(error), mSilent(silent), mShowAlert(showAlert)
{
}

CError::CError(CString const& error, bool silent, bool showAlert)
    : mError(error), mSilent(silent), mShowAlert(showAlert)
{
}

CError::CError(CString const& task, CString const& error, bool silent, bool showAlert)
    : mTask(task), mError(error), mSilent(silent), mShowAlert(showAlert)
{
}

CError::CError(std::exception const&) : mSilent(false), mShowAlert(true) {}

CError::CError(CString const& task, std::exception const&) : mTask(task), mSilent(false), mShowAlert(true) {}

// Task and Error dispatch to the source's real kind, so a CSystemError caught as a CException
// still yields the text for its code. The copy holds no reference to the source, which may be
// destroyed afterwards.
CError::CError(CException const& source)
    : mTask(source.Task()), mError(source.Error()), mSilent(source.IsSilent()), mShowAlert(source.ShowAlert())
{
}

// Replaces only the task; the source's error text and both flags carry over.
CError::CError(CString const& task, CException const& source)
    : mTask(task), mError(source.Error()), mSilent(source.IsSilent()), mShowAlert(source.ShowAlert())
{
}

// Answers mTask even when no task was given, so the default text of CException::GetTask does not
// come from here.
void CError::GetTask(CString& task) const { task = mTask; }
void CError::SetTask(CString const& task) { mTask = task; }
void CError::GetError(CString& error) const { error = mError; }
void CError::SetError(CString const& error) { mError = error; }

// Debugging errors.

namespace {

// Keeps null apart from an empty text: null becomes nullopt and later selects the fallback
// wording, while an empty string is stored and shown as it is. Other input must be null-terminated
// and is read as UTF-8.
std::optional<CString> OwnText(char const* text)
{
    if (!text)
        return std::nullopt;
    return CString().AssignUTF8(reinterpret_cast<unsigned char const*>(text));
}

} // namespace

CDebugError::CDebugError(char const* message, char const* file, int line)
    : mMessage(OwnText(message)), mFile(OwnText(file)), mLine(line)
{
}

void CDebugError::GetTask(CString& task) const
{
    if (mMessage)
        task = *mMessage;
    else
        task = "An unknown debugging error was generated.";
}

void CDebugError::GetError(CString& error) const
{
    if (!mFile) {
        error = "File not specified.";
        return;
    }
    error = "File ";
    error.Append(*mFile);
    error.Append(CString(", Line "));
    error.Append(Int32ToString(mLine));
    error.Append(CString("."));
}

} // namespace Dravon
