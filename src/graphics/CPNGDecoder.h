#pragma once

#include <memory>

#include "core/CBlock.h"
#include "core/Forward.h"
#include "graphics/CPNGFormat.h"
#include "pixels/Forward.h"

namespace Dravon {

// Decodes the PNG files of icon images into planar 8-bit pixmaps, one plane
// per channel. It takes the subset the icons use: bit depth 8, the five
// colour types, palette transparency and colour keys, the five filter types
// and Adam7 interlacing. Chunk CRCs are read and never checked; ancillary
// chunks are skipped.
//
// A decode runs in this order: the signature, the header chunk (checked at
// once), every further chunk up to "IEND" (the image data chunks joined),
// one inflate of the joined data, the filters undone in place pass by pass,
// the pixmap made and filled. One object holds the state of one decode at a
// time.
//
// Bad data raises a CError with one of four keys: "InvalidSig" (no PNG
// signature), "InvalidHeader" (a missing, short or impossible header, or an
// image that would inflate to more than 64 MiB), "MemoryError" (image data
// that does not inflate to the announced size, or is beyond any size it
// could need) and "InvalidDepth" (a bit depth other than 8). A stream that
// ends early raises its own end-of-data error.
class CPNGDecoder : public CPNGFormat {
public:
    CPNGDecoder();
    CPNGDecoder(CPNGDecoder const&) = delete;
    CPNGDecoder& operator=(CPNGDecoder const&) = delete;
    ~CPNGDecoder() override;

    // The fresh state, with the compressed data freed.
    void Reset() override;

    // Reads 8 bytes; whether they are the PNG signature.
    virtual bool ReadSignature(CStream& stream);
    // Raises the signature error unless ReadSignature is true.
    virtual void TestSignature(CStream& stream);
    // Reads a chunk's length and type, its data into the container (which
    // becomes exactly those bytes, at position 0) and its CRC, which it
    // returns unchecked. A length beyond the bytes the stream has left is
    // refused before anything is allocated.
    virtual unsigned int ReadChunk(CStream& stream, CMemoryContainer& data, unsigned int& type,
                                   unsigned int& length);
    // Reads the header chunk, checks it and derives the channels, the layout
    // records and the expected data size.
    virtual void ReadHeader(CStream& stream);

    // The chunk processors: each takes the chunk's data and length and says
    // whether to go on reading chunks (always). Only the image data, the
    // palette and the transparency chunk are used.
    virtual bool Process_IDAT(CMemoryContainer& data, unsigned int length);
    virtual bool Process_PLTE(CMemoryContainer& data, unsigned int length);
    virtual bool Process_cHRM(CMemoryContainer& data, unsigned int length);
    virtual bool Process_gAMA(CMemoryContainer& data, unsigned int length);
    virtual bool Process_iCCP(CMemoryContainer& data, unsigned int length);
    virtual bool Process_sBIT(CMemoryContainer& data, unsigned int length);
    virtual bool Process_sRGB(CMemoryContainer& data, unsigned int length);
    virtual bool Process_bKGD(CMemoryContainer& data, unsigned int length);
    virtual bool Process_hIST(CMemoryContainer& data, unsigned int length);
    virtual bool Process_tRNS(CMemoryContainer& data, unsigned int length);
    virtual bool Process_pHYs(CMemoryContainer& data, unsigned int length);
    virtual bool Process_sPLT(CMemoryContainer& data, unsigned int length);
    virtual bool Process_tIME(CMemoryContainer& data, unsigned int length);
    virtual bool Process_iTXt(CMemoryContainer& data, unsigned int length);
    virtual bool Process_tEXt(CMemoryContainer& data, unsigned int length);
    virtual bool Process_zTXt(CMemoryContainer& data, unsigned int length);
    virtual bool ProcessOther(CMemoryContainer& data, unsigned int length, unsigned int type);
    // Sends a chunk to its processor by type.
    virtual bool ProcessChunk(CMemoryContainer& data, unsigned int type, unsigned int length);
    // Reads and processes chunks up to "IEND" (not processed) or until a
    // processor says to stop.
    virtual void ProcessChunks(CStream& stream);

    // Decodes the PNG data that follows in the stream, reading numbers
    // big-endian (it sets the stream's swap flag). Null for the colour types
    // PNG does not define (1, 5, above 6).
    virtual std::unique_ptr<CMemoryPixmap> StreamToPixmap(CStream& stream);
    // The same from the container's start.
    virtual std::unique_ptr<CMemoryPixmap> ContainerToPixmap(CContainer& container);

    // Undoes the filters of the inflated data in place, pass by pass.
    void ReverseFilter(unsigned char* data) const;
    // One image or pass of `rows` rows of `stride` bytes, each a filter-type
    // byte and the row's bytes; the filter-type bytes stay.
    static void ReverseFilterImage(unsigned char* data, int bpp, int stride, int rows);
    // Fills the pixmap from the unfiltered data, pass by pass.
    void RenderImage(CMemoryPixmap& pixmap, unsigned char const* data) const;
    // One layout record's pixels, from its first row's first pixel.
    void RenderPass(CMemoryPixmap& pixmap, unsigned char const* source, LayoutInfo const& pass) const;

protected:
    // Every image data chunk, joined.
    CMemoryBlock mImageData;
};

} // namespace Dravon
