#pragma once

#include <cstdint>

#include "host/HostInterface.h"

namespace Dravon {

class CImagrixPlugin;
class CView;
class CWindow;

// The host may ask a running plug-in window to describe itself (the
// external controller's "getViewInfo" event): the answer is an action
// descriptor for the window, and one for each view of its tree, nested
// through lists:
//
//   window   "filter" the plug-in's name, "bounds" its user bounds
//   view     'Nm  ' 'Vsbl' 'enab' ... flags and "globalBounds"; a button's
//            kind, value, look and style; an edit field's text, selection
//            and, for a number field, its value and limits; last
//            "subViews", a list of the children's descriptors
//
// A rectangle is a nested descriptor of class 'null' with the integers
// 'Top ', 'Left', 'Rght' and 'Btom'. Keys are four-character codes or string
// identifiers the host turns into codes. Both write into a descriptor the
// caller made and owns, through the plug-in's action suites; an entry that
// needs a suite the host does not offer is left out. Both answer true.
bool GetWindowInfo(CImagrixPlugin* plugin, CWindow* window, QZActionDescriptor& descriptor);
bool GetViewInfo(CImagrixPlugin* plugin, CView* view, QZActionDescriptor& descriptor);

// The controller's answer to the host, shared by the plug-in kinds: 0 unless
// the event is "getViewInfo", the plug-in has the descriptor and action
// control suites and `findWindow` gives a window; then `*descriptor` is a
// new descriptor filled by GetWindowInfo and GetViewInfo, and the answer 1.
// Whatever fails, `*descriptor` is left null (a descriptor made is freed)
// and the answer is 0; nothing is thrown.
std::int32_t AnswerViewInfo(CImagrixPlugin* plugin, QZActionDescriptor* descriptor, std::uint32_t event,
                            CWindow* (*findWindow)(CImagrixPlugin& plugin));

} // namespace Dravon
