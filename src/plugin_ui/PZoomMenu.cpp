/*
 * Turns a fixed table into a popup menu of zoom levels. The constructor walks the table from top
 * to bottom, and each row adds a command item or a separator to the menu under construction. The
 * ids are numbered slots of one shared block, so a handler can treat the items as a range instead
 * of testing them one by one. The table keeps addresses of the ids and reads them only when a menu
 * is built.
 */
#include "plugin_ui/PZoomMenu.h"

#include "core/CString.h"
#include "windows/CCommandItem.h"
#include "windows/CSeparatorItem.h"

namespace Project {

namespace {

constexpr char kZoomBlock[] = "Project/ZoomMenu/Base";
// Every id below is made from the same block name and size. The indexes have to stay below this
// size; the highest in use is 16, in kZoomMenu_Last.
constexpr unsigned int kZoomBlockSize = 20;

} // namespace

Dravon::CMenuID const kMenu_Zoom("Project/Menu/Zoom");
Dravon::CItemID const kZoomMenu_Base(kZoomBlock, kZoomBlockSize, 0);
Dravon::CItemID const kZoomMenu_6(kZoomBlock, kZoomBlockSize, 0);
Dravon::CItemID const kZoomMenu_12(kZoomBlock, kZoomBlockSize, 1);
Dravon::CItemID const kZoomMenu_25(kZoomBlock, kZoomBlockSize, 2);
Dravon::CItemID const kZoomMenu_33(kZoomBlock, kZoomBlockSize, 3);
Dravon::CItemID const kZoomMenu_50(kZoomBlock, kZoomBlockSize, 4);
Dravon::CItemID const kZoomMenu_100(kZoomBlock, kZoomBlockSize, 5);
Dravon::CItemID const kZoomMenu_200(kZoomBlock, kZoomBlockSize, 6);
Dravon::CItemID const kZoomMenu_300(kZoomBlock, kZoomBlockSize, 7);
Dravon::CItemID const kZoomMenu_400(kZoomBlock, kZoomBlockSize, 8);
Dravon::CItemID const kZoomMenu_600(kZoomBlock, kZoomBlockSize, 9);
Dravon::CItemID const kZoomMenu_800(kZoomBlock, kZoomBlockSize, 10);
Dravon::CItemID const kZoomMenu_1000(kZoomBlock, kZoomBlockSize, 11);
Dravon::CItemID const kZoomMenu_1200(kZoomBlock, kZoomBlockSize, 12);
Dravon::CItemID const kZoomMenu_1600(kZoomBlock, kZoomBlockSize, 13);
// Shares index 0 with kZoomMenu_Base and kZoomMenu_6, so the lowest level has to keep that index
// for the range to start at an item.
Dravon::CItemID const kZoomMenu_First(kZoomBlock, kZoomBlockSize, 0);
Dravon::CItemID const kZoomMenu_Last(kZoomBlock, kZoomBlockSize, 16);

namespace {

// The entries in menu order; a null key is a separator.
struct Entry {
    char const* key;
    Dravon::CItemID const* id;
};

Entry const kEntries[] = {
    {"$$$/DravonFilter/ZoomMenu/6=6%", &kZoomMenu_6},
    {"$$$/DravonFilter/ZoomMenu/12=12%", &kZoomMenu_12},
    {"$$$/DravonFilter/ZoomMenu/25=25%", &kZoomMenu_25},
    {"$$$/DravonFilter/ZoomMenu/33=33%", &kZoomMenu_33},
    {"$$$/DravonFilter/ZoomMenu/50=50%", &kZoomMenu_50},
    {nullptr, nullptr},
    {"$$$/DravonFilter/ZoomMenu/100=100%", &kZoomMenu_100},
    {nullptr, nullptr},
    {"$$$/DravonFilter/ZoomMenu/200=200%", &kZoomMenu_200},
    {"$$$/DravonFilter/ZoomMenu/300=300%", &kZoomMenu_300},
    {"$$$/DravonFilter/ZoomMenu/400=400%", &kZoomMenu_400},
    {"$$$/DravonFilter/ZoomMenu/600=600%", &kZoomMenu_600},
    {"$$$/DravonFilter/ZoomMenu/800=800%", &kZoomMenu_800},
    {"$$$/DravonFilter/ZoomMenu/1000=1000%", &kZoomMenu_1000},
    {"$$$/DravonFilter/ZoomMenu/1200=1200%", &kZoomMenu_1200},
    {"$$$/DravonFilter/ZoomMenu/1600=1600%", &kZoomMenu_1600},
};

// A stand-alone menu: it belongs to no menu bar.
constexpr unsigned int kZoomMenuFlags = 0x10;

} // namespace

PZoomMenu::PZoomMenu()
    : CMenu(kMenu_Zoom, kZoomMenuFlags)
{
    // The menu deletes the items it holds, also those made before a failure.
    for (Entry const& entry : kEntries) {
        // Only the key is tested. A row with a key must also have an id, since the id is
        // dereferenced here.
        if (entry.key)
            new Dravon::CCommandItem(this, Dravon::CString(entry.key), *entry.id, 0);
        else
            new Dravon::CSeparatorItem(this);
    }
}

// Empties the menu while the object is still a whole PZoomMenu, before the base destructor runs.
PZoomMenu::~PZoomMenu() { DetachAndDisposeAll(); }

} // namespace Project
