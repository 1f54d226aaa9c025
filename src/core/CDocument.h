#pragma once

#include "core/CExecutable.h"

namespace Dravon {

class CWindow;

// One open document of the stand-alone application: an executable that the
// document's windows belong to. The application follows the document the
// user works in (CApplication::GetCurrentDocument): a document becomes
// current when it becomes the target, and stops being current when it dies.
class CDocument : public CExecutable {
public:
    // Can be the target, never the bullseye; never deleted with its owner.
    CDocument(CExecutable* owner, CObjID id, bool autoOpen);
    // Owned by the current process's DefaultDocumentOwner (none without a
    // process).
    CDocument(CObjID id, bool autoOpen);
    // Closes the document and leaves the application's current document.
    ~CDocument() override;

    // The document's window; none here, document classes answer theirs.
    virtual CWindow* GetDocumentWindow() const { return nullptr; }
    // The document window's native window, else the messenger's answer.
    plat::ui::Window* OSWindowOwner() const override;
    // Close is enabled; closing it marks the document closing.
    bool HandleMenu(CMenuMessage const& message) override;
    bool HandleCommand(CCommandMessage const& message) override;
    // Becoming the target makes the document the application's current one.
    void Target_Activate() override;
};

} // namespace Dravon
