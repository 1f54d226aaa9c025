#pragma once

// Forward declarations of the graphics library's types, for headers of other
// libraries.
namespace Dravon {

class CPNGDecoder;
class CPNGFormat;

} // namespace Dravon
