/*
 * Makes closing the one command a document window answers itself and leaves the rest to its bases.
 * HandleMenu enables Close whatever the window's state, and HandleCommand marks either the owning
 * document or the window as closing.
 */
#include "windows/CDocumentWindow.h"

#include "core/CDocument.h"
#include "core/CMessage.h"
#include "core/CommandIDs.h"
#include "layout/CWindowBuilder.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

CWindowBuilder<CDocumentWindow> gBuilder("CDocumentWindow");

} // namespace

CWindowBuilder<CDocumentWindow>* CDocumentWindow::GetBuilder() { return &gBuilder; }

CDocumentWindow::CDocumentWindow(CExecutable* owner, CExpressView& view) : CWindow(owner, kWin_Document, view) {}

CDocumentWindow::CDocumentWindow(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state,
                                 CObjID id, bool autoOpen)
    : CWindow(owner, kWin_Document, features, state, id, autoOpen)
{
}

CDocumentWindow::~CDocumentWindow() { DestructWindow(); }

bool CDocumentWindow::HandleMenu(CMenuMessage const& message)
{
    if (message.ID() != kCmnd_Close)
        return CMessenger::HandleMenu(message);
    message.SetEnabled(true);
    return true;
}

bool CDocumentWindow::HandleCommand(CCommandMessage const& message)
{
    // The close box arrives under its own ID and shares the path of the Close command.
    if (message.ID() != kID_CloseBox && message.ID() != kCmnd_Close)
        return CWindow::HandleCommand(message);
    // The cast gives null both for an owner that is no document and for no owner at all; in either
    // case the window closes itself.
    if (auto* const document = dynamic_cast<CDocument*>(GetOwnerExecutable()))
        document->SetClosing(true);
    else
        SetClosing(true);
    return true;
}

} // namespace Dravon
