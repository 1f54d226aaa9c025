#pragma once

#include "host/HostInterface.h"

namespace ElectricImage {

// Asking the user which frame of a file to read is the plug-in object's work,
// in a library above the codec: that library defines SelectImage and
// installs it here at start-up, so the codec never links upward. Until a hook
// is installed, ChooseFrame leaves the frame at 1, as for a silent host.
using SelectImageHook = short (*)(FormatRecord* record, unsigned int frameCount, unsigned int* frame);

// Runs the frame dialog: 0 with the chosen frame (from 1) in *frame, or -128
// when the user cancels.
short SelectImage(FormatRecord* record, unsigned int frameCount, unsigned int* frame);

void SetSelectImageHook(SelectImageHook hook);
// Runs the installed hook; without one the frame stays as it is and the
// answer is 0.
short ChooseFrame(FormatRecord* record, unsigned int frameCount, unsigned int* frame);

// The frame choice under way, shared by SelectImage with the dialog that asks
// the user: the number of frames in the file, and the caller's frame number
// (from 1), read as the proposal and written with the choice.
extern unsigned int totalFrames;
extern unsigned int* importFrame;

} // namespace ElectricImage
