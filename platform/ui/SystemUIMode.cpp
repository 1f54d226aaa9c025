/*
 * Remembers the last mode and options for the whole process, unchecked; setting always returns 0,
 * and a null pointer skips that output.
 */
#include "plat/ui/SystemUIMode.h"

namespace plat::ui {

namespace {

unsigned int gMode = kUIModeNormal;
unsigned int gOptions = 0;

} // namespace

int setSystemUIMode(unsigned int mode, unsigned int options)
{
    gMode = mode;
    gOptions = options;
    return 0;
}

void getSystemUIMode(unsigned int* mode, unsigned int* options)
{
    if (mode)
        *mode = gMode;
    if (options)
        *options = gOptions;
}

} // namespace plat::ui
