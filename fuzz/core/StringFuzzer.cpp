// Arbitrary bytes become a string, then drive a sequence of position moves,
// searches and edits over it. Nothing may hang, read outside the string or
// leave a position outside it, and every string built on the way walks the
// same both ways: forward from the first character and back from the end pass
// the same (offset, index) places, one step per character.
//
// Input: [length n][n bytes of text][operations...], each operation one
// opcode byte and one argument byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/CString.h"
#include "FuzzCheck.h"

using Dravon::CStrPos;
using Dravon::CString;

namespace {

void CheckInside(CStrPos const& p, CString const& s)
{
    Check(p.ByteOffset() <= s.Bytes());
    Check(p.Index() <= s.Count());
}

void CheckWalksAgree(CString const& s)
{
    std::vector<std::pair<unsigned int, unsigned int>> places;
    CStrPos p = s.First();
    places.emplace_back(p.ByteOffset(), p.Index());
    while (p.NotEnd()) {
        unsigned int const before = p.ByteOffset();
        p.Increment();
        Check(p.ByteOffset() > before && p.ByteOffset() <= s.Bytes());
        places.emplace_back(p.ByteOffset(), p.Index());
    }
    Check(places.size() == s.Count() + 1u && p.ByteOffset() == s.Bytes());
    for (std::size_t i = places.size() - 1; i > 0; --i) {
        p.Decrement();
        Check(places[i - 1] == std::make_pair(p.ByteOffset(), p.Index()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t const length = data[0] < size - 1 ? data[0] : size - 1;
    CString text;
    text.AssignUTF8(data + 1, 0, static_cast<unsigned int>(length));
    // A pattern from the same bytes, so searches find things.
    std::size_t const patternLength = length < 4 ? length : 1 + data[0] % 4;
    CString pattern;
    pattern.AssignUTF8(data + 1 + length - patternLength, 0, static_cast<unsigned int>(patternLength));
    CheckWalksAgree(text);
    CheckWalksAgree(pattern);

    CStrPos p = text.First();
    for (std::size_t i = 1 + length; i + 1 < size; i += 2) {
        std::uint8_t const op = data[i], arg = data[i + 1];
        switch (op % 16) {
        case 0: p.MoveTo(arg); break;
        case 1: p.Offset(static_cast<std::int8_t>(arg)); break;
        case 2: p.Increment(); break;
        case 3: p.Decrement(); break;
        case 4: p.SetLast(); break;
        case 5: p.SetEnd(); break;
        case 6: p.SearchForward(static_cast<unsigned int>(arg)); break;
        case 7: p.SearchBackward(static_cast<unsigned int>(arg)); break;
        case 8: p.SearchForward(pattern); break;
        case 9: p.SearchBackward(pattern); break;
        case 10: (void)(arg & 1 ? p.CharInc() : p.CharDec()); break;
        case 11: {
            CString const part(text, p, static_cast<unsigned int>(arg));
            Check(part.Bytes() <= text.Bytes());
            (void)part.HashCode32();
            break;
        }
        case 12: {
            CString const range(text, text.First(), p);
            Check(range.Count() <= text.Count());
            break;
        }
        case 13: {
            // Edits invalidate positions: start again afterwards.
            unsigned int const count = (arg >> 2) & 3;
            switch (arg & 3) {
            case 0: text.UnZeroTerminate(); break;
            case 1: text.ZeroTerminate(); break;
            case 2: text.Replace(p, count, pattern); break;
            case 3: text.Remove(p, count); break;
            }
            CheckWalksAgree(text);
            p = text.First();
            break;
        }
        case 14: {
            Dravon::CArray<unsigned short, Dravon::CObjectBlock> utf16;
            Check(text.GetUTF16(utf16) <= text.Count() * 2);
            break;
        }
        case 15: (void)text.Compare(pattern, arg & 1, arg & 2, arg & 4); break;
        }
        CheckInside(p, text);
    }
    (void)text.Equals(pattern);
    (void)text.EqualsASCII(pattern);
    return 0;
}
