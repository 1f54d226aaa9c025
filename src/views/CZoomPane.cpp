#include "views/CZoomPane.h"

#include <memory>

#include "windows/CZoomTracker.h"

namespace Dravon {

CZoomPane::~CZoomPane() { RemoveObserver(this); }

void CZoomPane::RemoveObserver(CZoomPane const* pane)
{
    std::shared_ptr<CNonPollingTracker> const running = CNonPollingTracker::gNonPollingTracker;
    if (auto* const zoom = dynamic_cast<CZoomTracker*>(running.get()))
        zoom->RemoveObserver(pane);
}

} // namespace Dravon
