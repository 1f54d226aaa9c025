#pragma once

#include "host/HostInterface.h"

namespace ElectricImage {

// The codec's entry: performs one format selector with the host's record,
// keeping its private record in the host's data word, and writes the
// selector's result to *result.
void Entry(short selector, FormatRecord* record, void** data, short* result);

} // namespace ElectricImage
