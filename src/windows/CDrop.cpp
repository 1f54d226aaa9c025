/*
 * Describes one moment of a drag to a possible target: where the mouse is, which modifiers count,
 * who the source is and what would be done. CDrag builds it from itself while it draws its own
 * outline; the other constructor translates the platform's dragging info into the same form.
 * SetDefaultAction then settles the action from permissions and modifiers, and GetDragOperation
 * gives it back in the platform's terms. The files are read from the drag pasteboard, not from the
 * source.
 */
#include "windows/CDrop.h"

#include "core/PlatformGeometry.h"
#include "plat/text/String.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/URL.h"
#include "plat/ui/Window.h"
#include "windows/CDrag.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {

namespace {

// Text from another program, when it is UTF-8.
bool TextOf(std::string const& bytes, CString& text)
{
    std::unique_ptr<plat::text::String> const string = plat::text::String::CreateWithUTF8(bytes.data(), bytes.size());
    if (!string)
        return false;
    text.SetCFString(string.get());
    return true;
}

} // namespace

CDrop::CDrop(std::shared_ptr<CDrag> source, CMouseState const& mouse) : mSource(std::move(source)), mMouse(mouse) {}

CDrop::CDrop(void const* draggingInfo)
{
    auto const* const info = static_cast<plat::ui::DraggingInfo const*>(draggingInfo);
    if (!info)
        return;
    // The cast gives null when there is no tracker or it is no CDrag. The drop then has no source,
    // and the permission checks below answer yes.
    mSource = std::dynamic_pointer_cast<CDrag>(CNonPollingTracker::gNonPollingTracker);
    CKeyboardMod modifiers;
    // The platform narrows the mask while modifier keys are held, so the keys are read back from
    // it. The mask is compared whole; one that offers other combinations yields no modifiers.
    switch (info->draggingSourceOperationMask) {
    case plat::ui::kDragOperationCopy:
        modifiers.SetOption(true);
        break;
    case plat::ui::kDragOperationLink:
        modifiers.SetControl(true);
        break;
    case plat::ui::kDragOperationGeneric:
        modifiers.SetCommand(true);
        break;
    case plat::ui::kDragOperationCopy | plat::ui::kDragOperationGeneric:
        modifiers.SetCommand(true);
        modifiers.SetOption(true);
        break;
    default:
        break;
    }
    plat::ui::Point where = info->draggingLocation;
    // The location is in the window's base coordinates; without a window it is taken as a screen
    // point.
    if (info->draggingDestinationWindow)
        where = info->draggingDestinationWindow->convertBaseToScreen(where);
    mMouse = CMouseState(TranslateScreenCGToCPointD(where), modifiers, CSystemTime::Now());
}

CDrop::~CDrop() = default;

bool CDrop::CanMove() const { return !mSource || mSource->CanMove(); }

bool CDrop::CanCopy() const { return !mSource || mSource->CanCopy(); }

bool CDrop::CanLink() const { return !mSource || mSource->CanLink(); }

unsigned int CDrop::GetDragOperation() const
{
    switch (mAction) {
    case kActionMove:
        return plat::ui::kDragOperationMove;
    case kActionCopy:
        return plat::ui::kDragOperationCopy;
    case kActionLink:
        return plat::ui::kDragOperationLink;
    case kActionTrash:
        return plat::ui::kDragOperationDelete;
    default:
        return plat::ui::kDragOperationNone;
    }
}

void CDrop::SetDefaultAction(unsigned int action)
{
    CKeyboardMod const& modifiers = mMouse.Mods();
    mAction = action;
    // The order of the tests decides. With everything permitted and no action given, no keys yield
    // move; option turns that move into copy; command and option together go on from copy to link.
    // A source that permits copying alone gets copy even with command held.
    if (CanMove() && (modifiers.IsCommand() || mAction == kActionNone))
        mAction = kActionMove;
    if (CanCopy() && (modifiers.IsOption() || mAction == kActionNone))
        mAction = kActionCopy;
    if (CanLink()) {
        if (modifiers.IsCommand() && modifiers.IsOption())
            mAction = kActionLink;
        else if (mAction == kActionNone)
            mAction = kActionLink;
    }
}

bool CDrop::HasTypes(unsigned int, unsigned int& found) const
{
    found = 1;
    return true;
}

bool CDrop::ContainsObjectForType(unsigned int kind) const
{
    plat::ui::Pasteboard const& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kDragPboard);
    switch (kind) {
    case kFileNames:
        return pasteboard.hasType(plat::ui::kFilenamesPboardType);
    case kFileURL:
        return pasteboard.hasType(plat::ui::kURLPboardType);
    default:
        return false;
    }
}

bool CDrop::GetDraggingFilesForType(std::vector<CString>& files, unsigned int kind) const
{
    plat::ui::Pasteboard const& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kDragPboard);
    if (kind == kFileNames) {
        std::optional<plat::ui::PropertyList> const list
            = pasteboard.propertyListForType(plat::ui::kFilenamesPboardType);
        if (!list || !list->array())
            return false;
        // Files are appended to what the caller passed in, so success is measured by growth: a
        // list that already held three and gains none returns false.
        std::size_t const before = files.size();
        for (plat::ui::PropertyList const& entry : *list->array()) {
            CString path;
            // Entries that are no string, not UTF-8 or empty are skipped without failing the rest.
            if (entry.string() && TextOf(*entry.string(), path) && !path.IsEmpty())
                files.push_back(path);
        }
        return files.size() > before;
    }
    if (kind == kFileURL) {
        std::optional<plat::ui::URL> const url = plat::ui::URL::fromPasteboard(pasteboard);
        if (!url)
            return false;
        CString text;
        // A file URL yields its path, another URL its full text, so the caller can receive
        // something that is not a path.
        if (url->isFileURL()) {
            std::optional<plat::fs::Url> const file = url->fileURL();
            if (!file || !TextOf(file->path(), text))
                return false;
        } else if (!TextOf(url->absoluteString(), text)) {
            return false;
        }
        files.push_back(text);
        return true;
    }
    return false;
}

} // namespace Dravon
