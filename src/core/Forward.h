/*
 * Names the core's types without defining them, so that a header can declare pointers, references
 * and function parameters of them, such as a `CString const&`, without including their
 * definitions. Code that creates an object, reads a member or needs a size must include the
 * defining header.
 */
#pragma once

// Forward declarations of the core's types, for headers of other libraries.
namespace Dravon {

class CAbort;
class CAppleEvent;
class CAppleEventMessage;
class CApplication;
class CBlock;
class CBlockContainer;
class CCommandMessage;
class CContainer;
class CDebugError;
class CDebugEvent;
class CDirectory;
class CDocument;
class CError;
class CException;
class CExecutable;
class CExternalNavigator;
class CFile;
class CFileContainer;
class CFilePort;
class CFileType;
class CFileURLRef;
class CIdler;
class CItemID;
class CKeyCommand;
class CKeyStrTable;
class CKeyboardMod;
class CMemoryBlock;
class CMemoryContainer;
class CMenuCommand;
class CMenuID;
class CMenuMessage;
class CMessage;
class CMessageEvent;
class CMessenger;
class CModStrTable;
class CMutex;
class CNavigator;
class CObjID;
class CObjectBlock;
class COptVolEntry;
class CPointD;
class CPointF;
class CPointL;
class CPointS;
class CPointerBlock;
class CProcess;
class CProcessEvent;
class CRectD;
class CRectF;
class CRectL;
class CRectS;
class CReporter;
class CResourceDataProvider;
class CScrollMessage;
class CService;
class CStrData;
class CStrPos;
class CStream;
class CString;
class CSystemError;
class CSystemTime;
class CTask;
class CTaskStack;
class CTimer;
class CValueMessage;
class CVirtualAllocator;
class CVirtualBlock;
class CVirtualData;
class CVirtualHeap;
class CVirtualSwap;
class CVirtualTile;
class CVolEntry;
class CVolume;
// IconFamilyRecord.h defines IconFamilyRecordMetadata as a struct too; keeping the same keyword in
// both places avoids compiler warnings about a mismatch.
struct CFileTypeData;
struct CVolEntryInfo;
class IconFamilyRecord;
struct IconFamilyRecordMetadata;
class ResourceConversionThunk;
class ResourceDataProvider;
template <class T>
class CSymbolTable;
// The parameter lists must match the definitions in number and kind. C++ allows a default template
// argument to be given only once in a scope, so none is repeated here.
template <class T, class B>
class CArray;
template <class T>
class CFlags;
template <class T>
class CPointT;
template <class T>
class CRectT;
template <class T, class B>
class CList;
template <class T>
class CLink;
template <class T>
class CServiceT;

} // namespace Dravon
