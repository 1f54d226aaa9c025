/*
 * Passes the choice of a frame to an installed hook; without one, ChooseFrame answers 0 and leaves
 * *frame as the caller set it.
 */
#include "host/electric_image/FrameChoice.h"

namespace ElectricImage {

namespace {

SelectImageHook gSelectImage = nullptr;

} // namespace

unsigned int totalFrames = 0;
unsigned int* importFrame = nullptr;

void SetSelectImageHook(SelectImageHook hook)
{
    gSelectImage = hook;
}

short ChooseFrame(FormatRecord* record, unsigned int frameCount, unsigned int* frame)
{
    return gSelectImage != nullptr ? gSelectImage(record, frameCount, frame) : 0;
}

} // namespace ElectricImage
