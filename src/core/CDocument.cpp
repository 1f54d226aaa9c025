/*
 * Connects a document to its owner, its native window and the application. A close command only
 * sets the closing flag through SetClosing; the destructor calls Close itself and then reports the
 * document to the application through VoidDocument. Menu and command messages with any other ID go
 * on to CExecutable.
 */
#include "core/CDocument.h"

#include "core/CApplication.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CommandIDs.h"
#include "core/UpperLayers.h"

namespace Dravon {

namespace {

CExecutable* DocumentOwner()
{
    CProcess* const process = CProcess::Get();
    return process ? process->DefaultDocumentOwner() : nullptr;
}

} // namespace

CDocument::CDocument(CExecutable* owner, CObjID id, bool autoOpen)
    : CExecutable(owner, id, true, false, autoOpen, false)
{
}

CDocument::CDocument(CObjID id, bool autoOpen) : CDocument(DocumentOwner(), id, autoOpen) {}

CDocument::~CDocument()
{
    // An exception leaving a destructor would end the program through std::terminate, and
    // VoidDocument below has to be reached even when Close fails.
    try {
        Close();
    } catch (...) {
        // A destructor has nowhere to send a failure to close.
    }
    if (CApplication* const application = CApplication::Get())
        application->VoidDocument(this);
}

plat::ui::Window* CDocument::OSWindowOwner() const
{
    // Both a missing document window and a window without a native one fall through to the base
    // answer.
    if (CWindow const* const window = GetDocumentWindow())
        if (plat::ui::Window* const native = WindowsLayer().WindowOSWindow(*window))
            return native;
    return CExecutable::OSWindowOwner();
}

bool CDocument::HandleMenu(CMenuMessage const& message)
{
    if (message.ID() == kCmnd_Close) {
        message.SetEnabled(true);
        return true;
    }
    return CExecutable::HandleMenu(message);
}

bool CDocument::HandleCommand(CCommandMessage const& message)
{
    if (message.ID() == kCmnd_Close) {
        SetClosing(true);
        return true;
    }
    return CExecutable::HandleCommand(message);
}

void CDocument::Target_Activate()
{
    CExecutable::Target_Activate();
    if (CApplication* const application = CApplication::Get())
        application->SetCurrentDocument(this);
}

} // namespace Dravon
