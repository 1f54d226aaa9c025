// Arbitrary layout text through the generator: measured in a window and
// made into a plain root view, with the test builders of the layout tests
// under a few class names (panes, a window, a probe that reads parameters
// with every reader). Only the language's own refusals (std::logic_error,
// std::invalid_argument) may escape MakePane; MeasurePane lets nothing
// escape; nothing built may outlive its root.
//
// Input: [mode][layout text]: an even mode byte measures the text, an odd
// one makes it (each sets the layout's 325 constants first, which is most of
// an input's time, so an input does one of the two). The text is cut at
// kLongestText bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "layout/TestBuilders.h"
#include "views/CView.h"
#include "windows/CWindow.h"

namespace {

using namespace Dravon;

constexpr std::size_t kLongestText = 2048;

// Reads the statement through every family of readers.
void ReadEverything(CExpressView& view)
{
    CView target;
    LyxaViewTips(view, target);
    (void)LyxaFrame(view, nullptr);
    (void)LyxaViewOptions(view, 0, 0, 0);
    (void)LyxaTextOptions(view, 0, 0x1, 0x2);
    (void)LyxaWindowFeatures(view, 0, 0, 0);
    (void)LyxaColor1(view, CColor(0));
    (void)LyxaFrameSize(view, CRectL());
    (void)LyxaMajorIncrement(view);
    (void)LyxaViewID(view, CObjID());
    (void)LyxaCommandID(view, CItemID());
    (void)LyxaScaleX(view, 1.0);
    (void)LyxaText(view, CString());
    (void)LyxaWindowState(view);
    (void)LyxaCellSize(view, CPointL());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static bool const probing = [] {
        Dravon::test::SetProbe(ReadEverything);
        Dravon::test::SetCalculateProbe(ReadEverything);
        return true;
    }();
    (void)probing;
    if (size == 0)
        return 0;
    bool const measure = data[0] % 2 == 0;
    std::string const text(reinterpret_cast<char const*>(data + 1), std::min(size - 1, kLongestText));

    if (measure) {
        CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
        (void)MeasureLyxaPane(text.c_str(), window, nullptr);
        Check(window.ChildCount() == 0);
    } else {
        CView root;
        try {
            CPane* const pane = MakeLyxaPane(text.c_str(), root, nullptr);
            Check(pane == nullptr || pane->GetParent() == &root);
        } catch (std::logic_error const&) {
        } catch (std::invalid_argument const&) {
        }
    }
    Check(Dravon::test::TestPane::LiveCount() == 0);
    Check(Dravon::test::TestWindow::LiveCount() == 0);
    return 0;
}
