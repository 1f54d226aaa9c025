#pragma once

// Reading and writing a plug-in's scripting parameters through the host's
// descriptor procedures: the descriptor opened and closed around a routine
// of the caller's, and points (a horizontal and a vertical value, keys
// "Hrzn" and "Vrtc", in an object of class "Pnt ") and lists of points.
//
// Every function stores its outcome in *error (0 for none); the answer is
// whether it succeeded.

#include <cstdint>

#include "host/HostInterface.h"

// The caller's routines, run on an open descriptor: (data, parameters,
// address of the token, error) → success.
using UtilDescriptorReader = bool (*)(void* data, PIDescriptorParameters* parameters, PIReadDescriptor* token,
                                      short* error);
using UtilDescriptorWriter = bool (*)(void* data, PIDescriptorParameters* parameters, PIWriteDescriptor* token,
                                      short* error);

constexpr std::uint32_t kUtilKeyHorizontal = FourCharCode("Hrzn");
constexpr std::uint32_t kUtilKeyVertical = FourCharCode("Vrtc");
constexpr std::uint32_t kUtilClassPoint = FourCharCode("Pnt ");

// Asks the host to show the plug-in's dialog even when it plays silently
// (the record-info field becomes 1); nothing for null.
void UtilWriteNoDescForceUI(PIDescriptorParameters* parameters);

// Opens the parameters' descriptor, runs the reader, closes and disposes
// the descriptor (the parameters then hold none) and answers the reader's
// verdict. False without parameters, descriptor or read procedures; false
// with memFullErr when the host opens no token.
bool UtilReadDescriptors(void* data, HandleProcs* handleProcs, PIDescriptorParameters* parameters,
                         UtilDescriptorReader reader, short* error);
// Opens a new descriptor, runs the writer and closes the descriptor into the
// parameters (replacing the one they held). True when the writer answered
// true and the host closed the descriptor without error.
bool UtilWriteDescriptors(void* data, HandleProcs* handleProcs, PIDescriptorParameters* parameters,
                          UtilDescriptorWriter writer, short* error);

// One point object at the token. Values the object lacks read as 0; keys
// other than "Hrzn" and "Vrtc" are passed over.
bool UtilReadPointDescriptor(HandleProcs* handleProcs, PIDescriptorParameters* parameters, PIReadDescriptor* token,
                             double* h, double* v, short* error);
// One point object under the key. Each step's result replaces the one
// before, so the answer is that of the object's write.
bool UtilWritePointDescriptor(HandleProcs* handleProcs, WriteDescriptorProcs* procs, PIWriteDescriptor* token,
                              unsigned int key, double* h, double* v, short* error);

// Up to *count points into h and v; *count becomes the number read before
// the first that failed.
bool UtilReadPointListDescriptor(HandleProcs* handleProcs, PIDescriptorParameters* parameters,
                                 PIReadDescriptor* token, unsigned int* count, double* h, double* v, short* error);
// *count points, each as a point object under the key; on the first whose
// write fails *count becomes its index and the answer is false.
bool UtilWritePointListDescriptor(HandleProcs* handleProcs, WriteDescriptorProcs* procs, PIWriteDescriptor* token,
                                  unsigned int key, unsigned int* count, double* h, double* v, short* error);
