#pragma once

namespace ElectricImage {

// The codec's messages, as localised keys with their default texts.
inline constexpr char kErrSkippingFrames[] = "$$$/private/EI/Err1=File error while skipping unread frames";
inline constexpr char kErrFramePacking[] = "$$$/private/EI/Err2=Unknown frame packing, contact author";
inline constexpr char kErrAlphaDepth[] = "$$$/private/EI/Err3=Unknown alpha depth, contact author";
inline constexpr char kErrBitDepth[] = "$$$/private/EI/Err4=Unknown bit depth, contact author";
inline constexpr char kErrPlaneDepth[] = "$$$/private/EI/Err6=Internal plane depth error";
inline constexpr char kErrSeekingData[] = "$$$/private/EI/Err7=File error while seeking";
inline constexpr char kErrWritingHeader[] = "$$$/private/EI/Err8=File error, writing header";
inline constexpr char kErrWritingFrame[] = "$$$/private/EI/Err9=File error, writing frame";
inline constexpr char kErrWritingLUT[] = "$$$/private/EI/Err10=File error, writing LUT";
inline constexpr char kErrPixelLength[] = "$$$/private/EI/Err11=Pixel length error";
inline constexpr char kErrWritingRunLength[] = "$$$/private/EI/Err12=File error, writing run length";
inline constexpr char kErrWritingRunValue[] = "$$$/private/EI/Err13=File error, writing run value";
inline constexpr char kErrWritingLiteralLength[] = "$$$/private/EI/Err14=File error, writing run length";
inline constexpr char kErrWritingLiteralValue[] = "$$$/private/EI/Err15=File error, writing run value";
inline constexpr char kErrWritingRow[] = "$$$/private/EI/Err17=File error, writing uncompressed row";
inline constexpr char kErrSeekingHeader[] = "$$$/private/EI/Err19=File error while seeking";
inline constexpr char kErrRewritingHeader[] = "$$$/private/EI/Err20=File error, writing header";
inline constexpr char kErrRewritingFrame[] = "$$$/private/EI/Err21=File error, writing frame";

struct CodecState;

// Shows the message of a localised key in an alert with an OK button.
void ShowError(char const* key);

// ShowError, while the current operation allows alerts (the host's silent
// play mode does not).
void Warn(CodecState const& state, char const* key);

} // namespace ElectricImage
