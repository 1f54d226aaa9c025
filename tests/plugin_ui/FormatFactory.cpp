#include "host/CImagrixFormat.h"
#include "host/PFormatElectricImage.h"

// The format plug-in factory of the plug-in dialog tests: index 6 is the
// ElectricImage object, as in the bundle; no other index has one.
Dravon::CImagrixFormat* Dravon::CImagrixFormat::Create(int index)
{
    return index == 6 ? new Project::PFormatElectricImage : nullptr;
}
