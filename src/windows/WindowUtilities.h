#pragma once

#include "core/Forward.h"

namespace Dravon {

class CBlock;
class CExecutable;
class CWindow;
enum EWindowClass : int;
enum EWindowSignature : int;

// The owners the process gives new windows, floaters, documents and
// application- and document-modal windows; null before there is a process.
CExecutable* GetWindowOwner();
CExecutable* GetFloaterOwner();
CExecutable* GetDocumentOwner();
CExecutable* GetAppModalOwner();
CExecutable* GetDocModalOwner();

// A new window from layout text (its text, a block, a resource by id or
// name); null when the layout makes no window.
CWindow* MakeWindow(char const* text, CExecutable* owner);
CWindow* MakeWindowFromBlock(CBlock const& block, CExecutable* owner);
CWindow* MakeWindowFromResourceID(short id, CExecutable* owner);
CWindow* MakeWindowFromResourceName(char const* name, CExecutable* owner);
// The window made so, run and deleted.
void RunWindow(char const* text, CExecutable* owner);
void RunWindowFromBlock(CBlock const& block, CExecutable* owner);
void RunWindowFromResourceID(short id, CExecutable* owner);
void RunWindowFromResourceName(char const* name, CExecutable* owner);

// The platform window class name of a kind: the process's answer when there
// is a process and it answers one, else the framework's table (2 modal, 3
// floating, 4 popup, 5 layered, 6 MDI frame, 7 MDI child, 8 child, any
// other "Dravon_WindowClass").
char const* WindowClassToName(EWindowClass kind);
// The window signature of a kind: the process's when there is one, else
// 'Dmvw', 'Dctl', 'Dpop', 'Dcbx' for 1 to 4 and 'Dwin' for any other.
unsigned int WindowSignature(EWindowSignature kind);

} // namespace Dravon
