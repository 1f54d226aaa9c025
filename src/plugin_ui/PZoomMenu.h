#pragma once

#include "core/CObjID.h"
#include "windows/CMenu.h"

namespace Project {

// The menu of the zoom menu and the ids of its items: one block of 20 item
// ids, of which the items take the first fourteen, 6 % to 1600 %. The zoom
// range First ... Last covers seventeen ids: the three after the items are
// zoom commands that no item sends and that change nothing.
extern Dravon::CMenuID const kMenu_Zoom;
extern Dravon::CItemID const kZoomMenu_Base;
extern Dravon::CItemID const kZoomMenu_6;
extern Dravon::CItemID const kZoomMenu_12;
extern Dravon::CItemID const kZoomMenu_25;
extern Dravon::CItemID const kZoomMenu_33;
extern Dravon::CItemID const kZoomMenu_50;
extern Dravon::CItemID const kZoomMenu_100;
extern Dravon::CItemID const kZoomMenu_200;
extern Dravon::CItemID const kZoomMenu_300;
extern Dravon::CItemID const kZoomMenu_400;
extern Dravon::CItemID const kZoomMenu_600;
extern Dravon::CItemID const kZoomMenu_800;
extern Dravon::CItemID const kZoomMenu_1000;
extern Dravon::CItemID const kZoomMenu_1200;
extern Dravon::CItemID const kZoomMenu_1600;
extern Dravon::CItemID const kZoomMenu_First;
extern Dravon::CItemID const kZoomMenu_Last;

// The popup of fixed zoom levels that every plug-in dialog owns and hands
// to its zoom panel: 6 % to 50 %, a separator, 100 %, a separator, 200 % to
// 1600 %. Choosing an item sends its id as a command; the dialog turns it
// into a zoom factor for its preview.
class PZoomMenu : public Dravon::CMenu {
public:
    PZoomMenu();
    ~PZoomMenu() override;
};

} // namespace Project
