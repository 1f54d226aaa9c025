#pragma once

// Forward declarations of the core's types, for headers of other libraries.
namespace Dravon {

class CAbort;
class CBlock;
class CDebugError;
class CError;
class CException;
class CMemoryBlock;
class CMutex;
class CObjectBlock;
class CPointerBlock;
class CReporter;
class CService;
class CStrData;
class CStrPos;
class CString;
class CSystemError;
template <class T, class B>
class CArray;
template <class T>
class CServiceT;

} // namespace Dravon
