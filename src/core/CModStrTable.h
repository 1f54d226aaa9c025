#pragma once

#include "core/CSymbolTable.h"

namespace Dravon {

// The table from the modifier names (KeyNames.h) to their CKeyboardMod
// bits: a process-wide service, filled in table order when first asked for
// and read-only from then on.
class CModStrTable : public CSymbolTable<unsigned int> {
public:
    CModStrTable();

    // The service; made on the first call that may create it.
    static CModStrTable* Get(bool create);
};

} // namespace Dravon
