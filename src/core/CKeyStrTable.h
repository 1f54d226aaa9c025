#pragma once

#include "core/CSymbolTable.h"

namespace Dravon {

// The table from the key names (KeyNames.h) to their key numbers: a
// process-wide service, filled in table order when first asked for and
// read-only from then on.
class CKeyStrTable : public CSymbolTable<unsigned int> {
public:
    CKeyStrTable();

    // The service; made on the first call that may create it.
    static CKeyStrTable* Get(bool create);
};

} // namespace Dravon
