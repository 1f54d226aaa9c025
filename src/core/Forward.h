#pragma once

// Forward declarations of the core's types, for headers of other libraries.
namespace Dravon {

class CBlock;
class CBlockContainer;
class CContainer;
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

} // namespace Dravon
