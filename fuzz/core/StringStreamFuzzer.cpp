// Strings read from arbitrary stream bytes: [swap flag][records...]. Strings
// are read until the data runs out, which must end in the end-of-data error.
// Every string read must be whole (its character count taken from its own
// bytes) and must travel through a stream again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "core/CString.h"
#include "FuzzCheck.h"

using Dravon::CMemoryContainer;
using Dravon::CString;

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CMemoryContainer in(64);
    in.SetSwap(data[0] & 1);
    in.Put(data + 1, size - 1);
    in.SetReadPosition(0);
    for (;;) {
        CString text("sentinel");
        unsigned long const before = in.GetPosition();
        try {
            text.GetStream(in);
        } catch (Dravon::CError const&) {
            Check(text.IsEmpty());
            break;
        }
        Check(in.GetPosition() == before + (text.Bytes() == 0 ? 4 : 8 + text.Bytes()));
        Check(text.Count() <= text.Bytes());
        // The count agrees with the bytes: stepping through every character
        // ends exactly at the last byte.
        Dravon::CStrPos walk(text, 0);
        for (unsigned int i = 0; i < text.Count(); ++i)
            walk.Increment();
        Check(walk.ByteOffset() == text.Bytes());

        CMemoryContainer again(16);
        again.SetSwap(!in.GetSwap());
        text.PutStream(again);
        again.SetReadPosition(0);
        CString back;
        back.GetStream(again);
        Check(back.Equals(text));
        Check(again.GetPosition() == again.GetLength());
    }
    return 0;
}
