#pragma once

// The classic host error codes' messages, as localisation keys with their
// default texts ("$$$/...=Text"). The framework reports a host code through
// them (CImagrixError), and a host shows the same words for a plug-in's
// result, so the table is plain data that both can include.

namespace Dravon {

struct HostErrorText {
    short code;
    char const* text;
};

inline constexpr HostErrorText kHostErrorTexts[] = {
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

inline constexpr char kUnknownHostErrorText[] = "$$$/Dravon/ImagrixError/Unknown=An unknown host error has occurred.";

// The string for `code`; the Unknown string for a code the table lacks.
inline char const* HostErrorString(short code)
{
    for (HostErrorText const& entry : kHostErrorTexts)
        if (entry.code == code)
            return entry.text;
    return kUnknownHostErrorText;
}

} // namespace Dravon
