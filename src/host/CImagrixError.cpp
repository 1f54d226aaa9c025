#include "host/CImagrixError.h"

namespace Dravon {

namespace {

struct HostErrorText {
    short code;
    char const* text;
};

HostErrorText const kHostErrors[] = {
    {-128, "$$$/Dravon/ImagrixError/userCanceledErr=The operation was canceled."},
    {-111, "$$$/Dravon/ImagrixError/memWZErr=An attempt was made to operate on a free memory block."},
    {-109, "$$$/Dravon/ImagrixError/nilHandleErr=An attempt was made to use a NULL handle."},
    {-108, "$$$/Dravon/ImagrixError/memFullErr=There is not enough memory."},
    {-50, "$$$/Dravon/ImagrixError/paramErr=There is an error in the parameter list."},
    {-46, "$$$/Dravon/ImagrixError/vLckdErr=The disk volume is locked."},
    {-45, "$$$/Dravon/ImagrixError/fLckdErr=The file is locked."},
    {-43, "$$$/Dravon/ImagrixError/fnfErr=The file or directory could not be found."},
    {-39, "$$$/Dravon/ImagrixError/eofErr=The end of the data was prematurely reached."},
    {-36, "$$$/Dravon/ImagrixError/ioErr=A file system error has occurred."},
    {-34, "$$$/Dravon/ImagrixError/dskFulErr=The disk is full."},
    {-23, "$$$/Dravon/ImagrixError/openErr=The requested read or write permission is not allowed."},
    {-20, "$$$/Dravon/ImagrixError/writErr=The data could not be written."},
    {-19, "$$$/Dravon/ImagrixError/readErr=The data could not be read."},
};

char const* const kUnknownHostError = "$$$/Dravon/ImagrixError/Unknown=An unknown host error has occurred.";

} // namespace

void CImagrixError::GetError(CString& message) const
{
    for (auto const& entry : kHostErrors) {
        if (entry.code == mCode) {
            message = entry.text;
            return;
        }
    }
    message = kUnknownHostError;
}

} // namespace Dravon
