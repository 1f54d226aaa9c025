#pragma once

// Forward declarations of the core's types, for headers of other libraries.
namespace Dravon {

class CAbort;
class CBlock;
class CBlockContainer;
class CContainer;
class CDebugError;
class CDirectory;
class CError;
class CException;
class CFile;
class CFileContainer;
class CFilePort;
class CFileURLRef;
class CItemID;
class CMemoryBlock;
class CMemoryContainer;
class CMenuID;
class CMutex;
class CObjID;
class CObjectBlock;
class COptVolEntry;
class CPointerBlock;
class CReporter;
class CService;
class CStrData;
class CStrPos;
class CStream;
class CString;
class CSystemError;
class CVirtualAllocator;
class CVirtualBlock;
class CVirtualData;
class CVirtualHeap;
class CVirtualSwap;
class CVirtualTile;
class CVolEntry;
class CVolume;
struct CVolEntryInfo;
template <class T>
class CSymbolTable;
template <class T, class B>
class CArray;
template <class T>
class CFlags;
template <class T>
class CServiceT;

} // namespace Dravon
