/*
 * Gives short ways to the process and to CExpressView. The owner functions ask the process and
 * return null without one. The functions that make or run a window each use a temporary
 * CExpressView for that one call. Class names and signatures come from the process first and from
 * tables here otherwise.
 */
#include "windows/WindowUtilities.h"

#include "core/CProcess.h"
#include "layout/CExpressView.h"
#include "windows/CWindow.h"

namespace Dravon {

CExecutable* GetWindowOwner()
{
    CProcess* const process = CProcess::Get();
    return process ? process->DefaultWindowOwner() : nullptr;
}

CExecutable* GetFloaterOwner()
{
    CProcess* const process = CProcess::Get();
    return process ? process->DefaultFloaterOwner() : nullptr;
}

CExecutable* GetDocumentOwner()
{
    CProcess* const process = CProcess::Get();
    return process ? process->DefaultDocumentOwner() : nullptr;
}

CExecutable* GetAppModalOwner()
{
    CProcess* const process = CProcess::Get();
    return process ? process->DefaultAppModalOwner() : nullptr;
}

CExecutable* GetDocModalOwner()
{
    CProcess* const process = CProcess::Get();
    return process ? process->DefaultDocModalOwner() : nullptr;
}

CWindow* MakeWindow(char const* text, CExecutable* owner) { return CExpressView().MakeWindow(text, owner); }

CWindow* MakeWindowFromBlock(CBlock const& block, CExecutable* owner)
{
    return CExpressView().MakeWindowFromBlock(block, owner);
}

CWindow* MakeWindowFromResourceID(short id, CExecutable* owner)
{
    return CExpressView().MakeWindowFromResourceID(id, owner);
}

CWindow* MakeWindowFromResourceName(char const* name, CExecutable* owner)
{
    return CExpressView().MakeWindowFromResourceName(name, owner);
}

// The temporary view lasts until the end of the full expression, so it exists for the whole run of
// the window.
void RunWindow(char const* text, CExecutable* owner) { CExpressView().RunWindow(text, owner); }

void RunWindowFromBlock(CBlock const& block, CExecutable* owner) { CExpressView().RunWindowFromBlock(block, owner); }

void RunWindowFromResourceID(short id, CExecutable* owner) { CExpressView().RunWindowFromResourceID(id, owner); }

void RunWindowFromResourceName(char const* name, CExecutable* owner)
{
    CExpressView().RunWindowFromResourceName(name, owner);
}

char const* WindowClassToName(EWindowClass kind)
{
    // Both a missing process and a process that answers null lead on to the table below.
    if (CProcess const* const process = CProcess::Get())
        if (char const* const name = process->GetWindowClassName(kind))
            return name;
    // The names stand in the order of the kinds from 2 to 8, so inserting or moving one changes
    // which kind gets which name.
    static char const* const names[] = {"Dravon_ModalClass",    "Dravon_FloatingClass", "Dravon_PopupClass",
                                        "Dravon_LayeredClass",  "Dravon_MDIFrameClass", "Dravon_MDIChildClass",
                                        "Dravon_ChildClass"};
    return CProcess::WindowClassNameOf(kind, names, "Dravon_WindowClass");
}

unsigned int WindowSignature(EWindowSignature kind)
{
    // Unlike a class name, the process's signature is final: there is no value that falls through
    // to the table.
    if (CProcess const* const process = CProcess::Get())
        return process->GetWindowSignature(kind);
    // These are multi-character constants, whose values the language leaves to the implementation.
    // Common compilers pack the first character highest, so 'Dmvw' is 0x446D7677.
    static unsigned int const signatures[] = {'Dmvw', 'Dctl', 'Dpop', 'Dcbx'};
    return CProcess::WindowSignatureOf(kind, signatures, 'Dwin');
}

} // namespace Dravon
