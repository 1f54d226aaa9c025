#pragma once

#include <vector>

#include "core/CString.h"
#include "host/PFilter.h"

namespace Project::test {

// A filter that says whether it can run on a reduced image and logs what
// the preview tells it; it runs no dialog of its own.
class TestFilter : public PFilter {
public:
    void PortedFilterEntry(short, FilterRecord*, void**, short* result) override { *result = 0; }
    PDialog* GetProjectDialog() override { return nullptr; }
    void GetPreferenceFilePathStrings(Dravon::CString&, Dravon::CString&) override {}
    bool GetCanDoLowResFilter() override { return lowRes; }
    void SetLowResFilter(bool on) override { told.push_back(on); }

    bool lowRes = false;
    std::vector<bool> told;
};

} // namespace Project::test
