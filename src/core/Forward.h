#pragma once

// Forward declarations of the core's types, for headers of other libraries.
namespace Dravon {

class CAbort;
class CBlock;
class CBlockContainer;
class CContainer;
class CDebugError;
class CError;
class CException;
class CItemID;
class CMemoryBlock;
class CMemoryContainer;
class CMenuID;
class CMutex;
class CObjID;
class CObjectBlock;
class CPointerBlock;
class CReporter;
class CService;
class CStrData;
class CStrPos;
class CStream;
class CString;
class CSystemError;
template <class T>
class CSymbolTable;
template <class T, class B>
class CArray;
template <class T>
class CFlags;
template <class T>
class CServiceT;

} // namespace Dravon
