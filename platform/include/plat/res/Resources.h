#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plat/res/ResTypes.h"

namespace plat::res {

// The resource manager
// ====================
//
// Open resource files form a chain, the most recently opened on top and the
// system resource file (number 0, empty here) at the bottom:
//
//   top -> [file 3] -> [file 1] -> [file 2] -> [system 0]
//                          ^ current file
//
// One file is current. The chain-searching calls (GetResource, CountTypes,
// ...) look in the current file first and then in the files below it, never
// above; the one-file calls (Get1Resource, Count1Types, ...) look in the
// current file only. Callers that want a particular file make it current
// with UseResFile and make the previous one current again afterwards.
//
// A resource is handed out as a relocatable handle of the memory manager
// (plat/memory/Memory.h) holding a copy of its data, with kHandleResource set
// in its state byte. The manager keeps that handle: asking again
// for the same resource gives the same handle, until ReleaseResource frees
// it or its file is closed. Callers must not dispose of such a handle
// themselves.
//
// Every call leaves a result code for ResError: kNoErr on success, else the
// reason (codes in ResTypes.h).

// A memory manager handle.
using Handle = char**;

// Opens and checks the resource file at `path`, puts it on top of the chain
// and makes it current. Returns its number, or kNoResFile with ResError
// saying why (file errors, kEofErr, kMapReadErr, kResFNotFound when no
// number is left).
RefNum OpenResFile(const std::string& path);

// Takes the file off the chain and frees the handles of its resources. When
// it was current, the file below it becomes current. The system file cannot
// be closed. kResFNotFound for an unknown number.
void CloseResFile(RefNum file);

RefNum CurResFile();

// Makes an open file current; kResFNotFound, and no change, for an unknown
// number.
void UseResFile(RefNum file);

// The file a resource handle came from; kNoResFile and kResNotFound for a
// handle that is no resource.
RefNum HomeResFile(Handle resource);

int ResError();

// Resources by type and identifier, by type and name (bytes compared exactly;
// a resource without a name is never found by name) and by type and index
// (1 to the count). Null with kResNotFound when there is none, or with
// kMemFullErr when the handle cannot be made.
Handle GetResource(ResType type, std::int16_t id);
Handle Get1Resource(ResType type, std::int16_t id);
Handle GetNamedResource(ResType type, std::string_view name);
Handle Get1NamedResource(ResType type, std::string_view name);
Handle GetIndResource(ResType type, int index);
Handle Get1IndResource(ResType type, int index);

// The number of resources of a type, and of distinct types. Over the chain a
// resource that several files hold counts once per file, in chain order.
int CountResources(ResType type);
int Count1Resources(ResType type);
int CountTypes();
int Count1Types();

// The type at an index (1 to the count of types), in order of first
// appearance; 0 with kResNotFound outside that range.
ResType GetIndType(int index);
ResType Get1IndType(int index);

// Frees a resource's handle; the next Get makes a new one. kResNotFound for
// a handle that is no resource.
void ReleaseResource(Handle resource);

} // namespace plat::res
