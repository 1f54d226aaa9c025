// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/FilePanel.h"

#include <cstdio>
#include <string>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "plat/testing/FilePanels.h"
#include "ui/ScriptedPanels.h"

namespace plat::ui {

namespace {

// The panels run so far, oldest first, kept until resetFilePanels.
std::vector<FilePanel> gShown;

} // namespace

FilePanelResult RunFilePanel(FilePanel const& panel)
{
    // Recorded before an answer is looked for, so shown() also lists a panel that gets none.
    gShown.push_back(panel);
    std::optional<detail::PanelAnswer> answer = detail::takePanelAnswer();
    if (!answer) {
        std::string const what = panel.kind == FilePanel::Kind::Open ? "an open" : "a save";
        // On a virtual clock a missing answer fails the loop; otherwise it is reported on stderr
        // and the caller gets a default result.
        if (loop::detail::clockIsVirtual())
            loop::detail::failLoop(what + " file panel runs with no file panel answer next in the script");
        std::fprintf(stderr, "%s file panel has no one to answer it: cancelled\n", what.c_str());
        return {};
    }
    FilePanelResult result;
    if (!answer->paths)
        return result;
    result.response = kFilePanelOK;
    for (std::string const& path : *answer->paths) {
        // A path that gives no URL is left out, so urls can be shorter than the answer's paths, or
        // empty, while the response is still OK.
        if (std::optional<fs::Url> url = fs::Url::fromPath(path, false))
            result.urls.push_back(std::move(*url));
    }
    return result;
}

namespace detail {

void resetFilePanels()
{
    gShown.clear();
}

} // namespace detail

} // namespace plat::ui

namespace plat::testing {

std::vector<ui::FilePanel> FilePanels::shown()
{
    return ui::gShown;
}

} // namespace plat::testing
