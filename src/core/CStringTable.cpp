/*
 * Fills the translation table by parsing dictionary resources into keys and texts. The constructor
 * fetches each resource as a block, which is wrapped in a container so that one parser serves both
 * forms of input. The parser reads the units whole, then collects key and value in a single pass
 * and hands them over at each line end to be converted and inserted.
 */
#include "core/CStringTable.h"

#include <bit>
#include <cassert>

#include "core/CBlockContainer.h"
#include "core/CResourcePort.h"
#include "core/CService.h"

namespace Dravon {
namespace {

constexpr unsigned long kKeyGranule = 1024;
constexpr unsigned long kValueGranule = 2048;

template <class T>
void Push(CArray<T, CObjectBlock>& array, T value)
{
    // Size and Resize work in bytes while Count works in elements, so one more element means
    // sizeof(T) more bytes.
    unsigned long const size = array.Size();
    array.Resize(size + sizeof(T), 0);
    array.Data()[array.Count() - 1] = value;
}

} // namespace

CStringTable::CStringTable() : CSymbolTable(kBuckets)
{
    CResourcePort const port(GetModuleResourcePort(), true);
    unsigned int const count = port.ResourceCount(kDictionaryType);
    for (unsigned int index = 0; index < count; ++index) {
        CObjectBlock dictionary;
        if (port.GetByIndex(dictionary, kDictionaryType, index, true))
            AddDictionary(dictionary, true);
    }
}

CStringTable* CStringTable::Get(bool create)
{
    static CServiceT<CStringTable> holder;
    return holder.Get(create);
}

void CStringTable::AddDictionary(CBlock& dictionary, bool replace)
{
    CBlockContainer container(dictionary);
    AddDictionary(container, replace);
}

void CStringTable::AddDictionary(CContainer& dictionary, bool replace)
{
    unsigned long const length = dictionary.GetLength();
    if (length < 4)
        return;
    dictionary.SetReadPosition(0);
    unsigned char mark[2];
    dictionary.Get(mark, 2);
    bool bigEndian = true;
    unsigned long units = length / 2;
    if (mark[0] == 0xFE && mark[1] == 0xFF) {
        --units;
    } else if (mark[0] == 0xFF && mark[1] == 0xFE) {
        bigEndian = false;
        --units;
    } else {
        // Without a mark the two bytes just read are text, so they must be read again.
        dictionary.SetReadPosition(0);
    }
    if (units == 0)
        return;

    // The units in the machine's order, read in one piece: never more than
    // the container holds, so an odd last byte is left unread.
    CArray<unsigned short, CObjectBlock> text(units * 2);
    // The swap setting belongs to the caller's container, so it is put back both after the read
    // and when the read throws.
    bool const swap = dictionary.GetSwap();
    // Swapping is needed only when text and machine differ: on a little-endian machine, FE FF text
    // swaps and FF FE text does not.
    dictionary.SetSwap(bigEndian != (std::endian::native == std::endian::big));
    try {
        dictionary.GetArrayN<2>(text.Data(), units);
    } catch (...) {
        dictionary.SetSwap(swap);
        throw;
    }
    dictionary.SetSwap(swap);

    CArray<char, CObjectBlock> key(0ul, kKeyGranule);
    CArray<unsigned short, CObjectBlock> value(0ul, kValueGranule);
    bool inValue = false, keyStarted = false, escaped = false;
    auto const finishLine = [&] {
        if (value.Count() != 0 && value.Data()[value.Count() - 1] == '"')
            value.Shrink(2);
        // The terminator counts as an element, so an empty key arrives with a count of 1 and is
        // refused. Blank lines, and the empty line between CR and LF, thus add nothing.
        Push<char>(key, 0);
        AddDictionaryLine(key, value, replace);
        key.BaseFree();
        value.BaseFree();
    };
    for (unsigned long i = 0; i < units; ++i) {
        unsigned short const c = text.Data()[i];
        if (c == 0x0A || c == 0x0D) {
            finishLine();
            inValue = keyStarted = escaped = false;
        } else if (c == '=' && !inValue) {
            inValue = keyStarted = true;
        } else if (inValue) {
            if (escaped) {
                Push(value, c);
                escaped = false;
            } else if (c == '\\') {
                // The backslash itself is dropped, so a text needs two of them before an "n" for
                // ConvertEscapeSequences to see one and make a line feed; a single one leaves a
                // plain "n".
                escaped = true;
            } else {
                Push(value, c);
            }
        } else if (keyStarted || (c != '"' && c != '$')) {
            Push(key, static_cast<char>(c & 0xFF));
            keyStarted = true;
        }
    }
    // The last line may end without CR or LF.
    finishLine();
}

void CStringTable::AddDictionaryLine(CArray<char, CObjectBlock> const& key,
                                     CArray<unsigned short, CObjectBlock> const& value, bool replace)
{
    if (key.Count() < 2)
        return;
    assert(key.Data()[key.Count() - 1] == 0);
    CString text;
    text.SetUTF16(value, 0, static_cast<unsigned int>(value.Count()));
    text.ConvertEscapeSequences();
    Insert(key.Data(), text, replace);
}

} // namespace Dravon
