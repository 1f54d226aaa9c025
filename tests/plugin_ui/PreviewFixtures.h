#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "core/CString.h"
#include "host/PFilter.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"

namespace Project::test {

// A filter that says whether it can run on a reduced image and logs what
// the preview tells it; its dialog is the one `makeDialog` makes, none
// without it.
class TestFilter : public PFilter {
public:
    void PortedFilterEntry(short, FilterRecord*, void**, short* result) override { *result = 0; }
    PDialog* GetProjectDialog() override { return makeDialog ? makeDialog() : nullptr; }
    void GetPreferenceFilePathStrings(Dravon::CString&, Dravon::CString&) override {}
    bool GetCanDoLowResFilter() override { return lowRes; }
    void SetLowResFilter(bool on) override { told.push_back(on); }

    bool lowRes = false;
    std::vector<bool> told;
    std::function<PDialog*()> makeDialog;
};

// The plug-in's dialog: its filter inverts every sample the host delivers
// for the output rectangle, from the input (8 bits: 255 - v; 16: 32768 - v;
// float: 1 - v).
class InvertingDialog : public PDialog {
public:
    explicit InvertingDialog(Dravon::CExecutable* owner, Dravon::CString const& title = "$$$/Test/Preview=Preview")
        : PDialog(owner, title)
    {
    }

    void DoSetupPreview() override { ++setups; }
    void DoPreviewFiltered() override
    {
        ++filtered;
        FilterRecord& r = *PPreviewPane::sFilterRecord;
        int const bytes = r.depth / 8;
        int const inSamples = r.inHiPlane - r.inLoPlane + 1;
        int const outSamples = r.outHiPlane - r.outLoPlane + 1;
        for (int y = r.outRect.top; y < r.outRect.bottom; ++y)
            for (int x = r.outRect.left; x < r.outRect.right; ++x)
                for (int p = 0; p < outSamples && p < inSamples; ++p) {
                    auto const* const in = static_cast<std::uint8_t const*>(r.inData)
                        + std::ptrdiff_t(y - r.inRect.top) * r.inRowBytes
                        + (std::ptrdiff_t(x - r.inRect.left) * inSamples + p) * bytes;
                    auto* const out = static_cast<std::uint8_t*>(r.outData)
                        + std::ptrdiff_t(y - r.outRect.top) * r.outRowBytes
                        + (std::ptrdiff_t(x - r.outRect.left) * outSamples + p) * bytes;
                    if (bytes == 1) {
                        *out = std::uint8_t(255 - *in);
                    } else if (bytes == 2) {
                        std::uint16_t v;
                        std::memcpy(&v, in, 2);
                        v = std::uint16_t(32768 - v);
                        std::memcpy(out, &v, 2);
                    } else {
                        float v;
                        std::memcpy(&v, in, 4);
                        v = 1.0f - v;
                        std::memcpy(out, &v, 4);
                    }
                }
    }

    int setups = 0;
    int filtered = 0;
};

} // namespace Project::test
