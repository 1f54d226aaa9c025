#pragma once

#include "ByteStreams.h"
#include "Failure.h"
#include "ImageFile.h"

// The command-line tools' shared file layer (tools/image_files), under the
// short names eihost uses.
namespace eihost {

using imagefiles::ByteReader;
using imagefiles::ByteWriter;
using imagefiles::CreateImage;
using imagefiles::Failure;
using imagefiles::Flushed;
using imagefiles::HasExtension;
using imagefiles::ImageShape;
using imagefiles::InputFile;
using imagefiles::kLargestSide;
using imagefiles::OpenImage;
using imagefiles::RowReader;
using imagefiles::RowWriter;
using imagefiles::SystemMessage;
using imagefiles::UsageError;

} // namespace eihost
