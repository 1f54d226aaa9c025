#pragma once

#include <concepts>

#include "core/CFlags.h"
#include "core/Forward.h"

namespace Dravon {

// The framework's binary serialiser: typed reads and writes over an abstract
// byte source or sink (the four pure operations).
//
// There is no fixed byte order on a stream. Every multi-byte value is read
// and written in the machine's own order, and byte-reversed, as one unit of
// its width, when the swap flag is set; 1-byte values never are. The owner of
// a stream sets the flag, for example when a file's magic number reads
// reversed. Writing reverses into a temporary: the caller's value never
// changes.
class CStream {
public:
    CStream() = default;
    CStream(CStream const&) = delete;
    CStream& operator=(CStream const&) = delete;
    virtual ~CStream() = default;

    bool GetSwap() const { return mSwap; }
    void SetSwap(bool swap) { mSwap = swap; }

    // Reads exactly n bytes; writes n bytes; passes over n bytes on reading;
    // passes over n bytes on writing.
    virtual void Get(void* target, unsigned long count) = 0;
    virtual void Put(void const* source, unsigned long count) = 0;
    virtual void Skip(unsigned long count) = 0;
    virtual void Pad(unsigned long count) = 0;

    // Throws the stream's end-of-data error when fewer than n bytes are left
    // to read. Readers call it before they allocate room for a count that
    // came from the stream itself, so a corrupt count cannot make them
    // allocate more than the data holds. A stream that cannot tell does
    // nothing.
    virtual void CheckGet(unsigned long count);

    // One value of N bytes (N = 1, 2, 4, 8, 16), reversed when swap is set.
    template <unsigned N>
    void GetType(void* value);
    template <unsigned N>
    void PutType(void const* value);
    // n values of N bytes: read with one Get and reversed in place (a null
    // pointer is not touched); written with one Put, or one Put per element
    // of a reversed copy when swap is set.
    template <unsigned N>
    void GetArrayN(void* values, unsigned long count);
    template <unsigned N>
    void PutArrayN(void const* values, unsigned long count);

    bool Get_bool8();
    unsigned char Get_unum8();
    signed char Get_num8();
    char Get_char8();
    unsigned char Get_sig8();
    CFlags<unsigned char> Get_CFlags8();
    bool Get_bool16();
    unsigned short Get_unum16();
    short Get_num16();
    unsigned short Get_char16();
    unsigned short Get_sig16();
    CFlags<unsigned short> Get_CFlags16();
    bool Get_bool32();
    unsigned int Get_unum32();
    int Get_num32();
    unsigned int Get_char32();
    unsigned int Get_sig32();
    float Get_float32();
    CFlags<unsigned int> Get_CFlags32();
    long long Get_num64();
    unsigned long long Get_unum64();
    double Get_float64();

    void Put_bool8(bool value);
    void Put_unum8(unsigned char value);
    void Put_num8(signed char value);
    void Put_char8(char value);
    void Put_sig8(unsigned char value);
    void Put_CFlags8(CFlags<unsigned char> value);
    void Put_bool16(bool value);
    void Put_unum16(unsigned short value);
    void Put_num16(short value);
    void Put_char16(unsigned short value);
    void Put_sig16(unsigned short value);
    void Put_CFlags16(CFlags<unsigned short> value);
    void Put_bool32(bool value);
    void Put_unum32(unsigned int value);
    void Put_num32(int value);
    void Put_char32(unsigned int value);
    void Put_sig32(unsigned int value);
    void Put_float32(float value);
    void Put_CFlags32(CFlags<unsigned int> value);
    void Put_num64(long long value);
    void Put_unum64(unsigned long long value);
    void Put_float64(double value);

    // The values the stream operators take, each at its full in-memory width
    // (long double: 16 bytes, reversed as one unit).
    template <class T>
    static constexpr bool kStreamable = std::same_as<T, char> || std::same_as<T, signed char>
        || std::same_as<T, unsigned char> || std::same_as<T, short> || std::same_as<T, unsigned short>
        || std::same_as<T, int> || std::same_as<T, unsigned int> || std::same_as<T, long>
        || std::same_as<T, unsigned long> || std::same_as<T, long long> || std::same_as<T, unsigned long long>
        || std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, long double>
        || std::same_as<T, CFlags<unsigned char>> || std::same_as<T, CFlags<unsigned short>>
        || std::same_as<T, CFlags<unsigned int>>;

    template <class T>
        requires kStreamable<T>
    CStream& operator>>(T& value)
    {
        GetType<sizeof(T)>(&value);
        return *this;
    }
    template <class T>
        requires kStreamable<T>
    CStream& operator<<(T const& value)
    {
        PutType<sizeof(T)>(&value);
        return *this;
    }

    // All the block's bytes; or count bytes from an offset of it. Reading
    // fills the block without resizing it.
    void PutBlock(CBlock const& block);
    void PutBlock(CBlock const& block, unsigned long offset, unsigned long count);
    void GetBlock(CBlock& block);
    void GetBlock(CBlock& block, unsigned long offset, unsigned long count);

    // Reads n bytes into the buffer, which becomes exactly those bytes, at
    // position 0 and with this stream's swap flag.
    void GetBuffer(CMemoryContainer& buffer, unsigned long count);
    // Writes the buffer's whole length, wherever its position stands.
    void PutBuffer(CMemoryContainer const& buffer);
    // Writes n copies of a byte, 16 KiB at a time.
    void Fill(unsigned long count, unsigned char value);

private:
    template <class T>
    T GetValue()
    {
        T value;
        GetType<sizeof(T)>(&value);
        return value;
    }
    template <class T>
    void PutValue(T value)
    {
        PutType<sizeof(T)>(&value);
    }

    bool mSwap = false;
};

} // namespace Dravon
