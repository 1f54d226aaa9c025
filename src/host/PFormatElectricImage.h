#pragma once

#include "host/PFormat.h"

namespace Project {

// The ElectricImage format plug-in, the object behind plug-in index 6: every
// hook of the Project layer ends in the codec's entry, its preferences file
// is "Electric Image Format Prefs.qzp", and its dialog asks which frame of a
// file of several to read (ElectricImage::SelectImage).
class PFormatElectricImage : public PFormat {
public:
    PFormatElectricImage() = default;
    ~PFormatElectricImage() override;

    void PortedFormatEntry(short selector, FormatRecord* record, void** data, short* result) override;
    PDialog* GetProjectDialog() override;
    void GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName) override;
};

} // namespace Project
