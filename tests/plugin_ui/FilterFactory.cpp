#include "host/CImagrixFilter.h"

// The filter plug-in factory of the plug-in dialog tests: the tests make
// their filter objects themselves, so the host's entries make none.
Dravon::CImagrixFilter* Dravon::CImagrixFilter::Create(int) { return nullptr; }
