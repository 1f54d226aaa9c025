#pragma once

#include "core/CString.h"
#include "core/CSymbolTable.h"

namespace Dravon {

class CContainer;

// The process-wide table of translations, from localisation keys to their
// text. Built from the bundle's string dictionaries (resources of type
// 'Yrlt'), later dictionaries overriding earlier ones; CString::ConvertYarlet
// adds every key it resolves otherwise, so each key is looked up in full once
// per run. A service: made on the first creating Get, destroyed at framework
// shutdown.
//
// A dictionary is text of 16-bit units, big-endian after the mark FE FF or
// without a mark, little-endian after FF FE; one entry a line (lines end at
// CR or LF):
//
//   $$$/area/key=translated text
//   "$$$/area/key=translated text"
//
// Leading quotes and "$" signs are dropped from the key, so it reads as the
// lookup key ("/area/key"); a closing quote is dropped from the value. In a
// value a backslash takes the next unit literally, and escapes ("^r", "\n",
// ...) are expanded after. A line without "=" gives its key an empty text;
// a key of no bytes is no entry.
class CStringTable : public CSymbolTable<CString> {
public:
    static constexpr unsigned int kDictionaryType = 0x59726C74; // 'Yrlt'

    // Loads every dictionary of the framework's resource file.
    CStringTable();
    CStringTable(CStringTable const&) = default;
    CStringTable& operator=(CStringTable const&) = default;

    static CStringTable* Get(bool create);

    // Reads a dictionary from the container's start and inserts its entries;
    // `replace` says whether an entry replaces one of the same key. A
    // dictionary of an odd byte count ignores its last byte.
    void AddDictionary(CContainer& dictionary, bool replace);
    void AddDictionary(CBlock& dictionary, bool replace);
    // One entry: a zero-terminated key of at least one byte and the text's
    // UTF-16 units.
    void AddDictionaryLine(CArray<char, CObjectBlock> const& key, CArray<unsigned short, CObjectBlock> const& value,
                           bool replace);
};

} // namespace Dravon
