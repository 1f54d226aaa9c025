#pragma once

// Forward declarations of the core's types, for headers of other libraries.
namespace Dravon {

class CBlock;
class CException;
class CMemoryBlock;
class CMutex;
class CObjectBlock;
class CPointerBlock;
class CStrData;
class CStrPos;
class CString;
class CSystemError;
template <class T>
class CSymbolTable;
template <class T, class B>
class CArray;

} // namespace Dravon
