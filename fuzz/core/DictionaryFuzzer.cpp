// Arbitrary bytes as a string dictionary, and as text whose escapes are
// expanded and which is translated as a localisation key. Nothing may read
// outside the bytes, and every entry loaded must be found again by its key.
//
// Input: one mode byte, then the bytes.
//   mode bit 0: the dictionary replaces existing entries
//   mode bit 1: the bytes are also expanded and translated as "$$$" + text

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/CBlock.h"
#include "core/CString.h"
#include "core/CStringTable.h"
#include "core/Framework.h"
#include "FuzzCheck.h"

using Dravon::CObjectBlock;
using Dravon::CString;
using Dravon::CStringTable;

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::uint8_t const mode = data[0];
    ++data;
    --size;

    // An exact-size copy, so the sanitizer sees any read past its end.
    CObjectBlock dictionary(data, 0, size, 1);
    CStringTable table;
    table.AddDictionary(dictionary, (mode & 1) != 0);
    for (unsigned int bucket = 0; bucket < table.BucketCount(); ++bucket) {
        for (auto const* entry = table.Bucket(bucket); entry; entry = entry->next)
            Check(table.Lookup(entry->name) != nullptr);
    }

    if (mode & 2) {
        CString text;
        text.AssignUTF8(data, static_cast<unsigned int>(size));
        CString expanded(text);
        expanded.ConvertEscapeSequences();
        Check(expanded.Bytes() <= text.Bytes() * 7 + 1);

        CString key("$$$");
        key.Append(text);
        CString first(key), second(key);
        first.ConvertYarlet();
        second.ConvertYarlet();
        Check(first.Equals(second));
        Dravon::DravonDispose();
    }
    return 0;
}
