// Descriptors from arbitrary bytes, read as the application reads an open- or
// print-documents event.
//
// Input: [flags: 1 byte] then items, each [kind: 1 byte][size: 2 bytes, low
// first, taken modulo 10000][bytes...]; an item's bytes are the input's next
// bytes repeated up to its size (so items far larger than the input, and than
// the 4096-byte item buffer, occur), and a kind of 2 makes a list of the next
// item instead.
// Flags: bit 0 adds a parameter no one reads (a missed keyword), bit 1 gives
// the direct parameter as a single item, bit 2 asks for printing.
//
// Properties: an item is read as a URL only when it is a 'furl' item of at
// most 4096 bytes that makes a file URL; the application opens (or prints)
// exactly those, in order, and nothing when a keyword was missed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CAppleEvent.h"
#include "core/CApplication.h"
#include "core/CFile.h"
#include "core/CMessage.h"
#include "core/FileSystem.h"
#include "plat/fs/Url.h"
#include "plat/ui/AppleEvent.h"
#include "FuzzCheck.h"

namespace {

using plat::ui::AEDesc;

class RecordingApplication : public Dravon::CApplication {
public:
    std::vector<std::string> opened;
    std::vector<std::string> printed;

    void HandleOpenFile(Dravon::CFile const& file) override { opened.push_back(PathOf(file)); }
    void HandlePrintFile(Dravon::CFile const& file) override { printed.push_back(PathOf(file)); }

private:
    static std::string PathOf(Dravon::CFile const& file)
    {
        Dravon::CArray<unsigned char, Dravon::CObjectBlock> bytes;
        file.Path().GetUTF8(bytes);
        return std::string(reinterpret_cast<char const*>(bytes.Data()), bytes.Size());
    }
};

class Reader {
public:
    Reader(std::uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}

    bool AtEnd() const { return mAt >= mSize; }
    unsigned int Byte() { return AtEnd() ? 0 : mData[mAt++]; }

    // `size` bytes: the next input bytes, repeated.
    std::string Bytes(std::size_t size)
    {
        std::size_t const available = mSize - mAt;
        std::string bytes(reinterpret_cast<char const*>(mData + mAt), available < size ? available : size);
        mAt += bytes.size();
        if (bytes.empty())
            bytes.assign(1, '/');
        std::string repeated;
        while (repeated.size() < size)
            repeated += bytes.substr(0, size - repeated.size());
        return repeated;
    }

    AEDesc Item()
    {
        unsigned int const kind = Byte() % 4;
        std::size_t const size = (Byte() | (Byte() << 8)) % 10000;
        if (kind == 2) {
            AEDesc list = AEDesc::makeList();
            if (!AtEnd())
                list.putItem(0, Item());
            return list;
        }
        static plat::ui::DescType const types[] = { plat::ui::kDescFileURL, plat::ui::kDescUTF8Text, 0,
                                                     plat::ui::kDescFileURL };
        std::string bytes = Bytes(size);
        // Kind 3: a well-formed start, so that the fuzzer reaches past it.
        if (kind == 3)
            bytes = "file:///" + bytes;
        return AEDesc(types[kind], bytes);
    }

private:
    std::uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static RecordingApplication* const application = new RecordingApplication;
    Reader reader(data, size);
    unsigned int const flags = reader.Byte();
    bool const missed = flags & 1;
    bool const single = flags & 2;
    bool const print = flags & 4;

    AEDesc list = AEDesc::makeList();
    std::vector<AEDesc> items;
    while (!reader.AtEnd() && items.size() < 16) {
        items.push_back(reader.Item());
        list.putItem(0, items.back());
    }
    if (single && items.size() == 1)
        list = items.front();

    // What the list reads as, item by item.
    std::vector<std::string> expected;
    long count = 0;
    bool const isList = list.countItems(count) == 0;
    if (!isList) {
        // A single item is read as a list of itself only through the event.
        AEDesc wrapped = AEDesc::makeList();
        wrapped.putItem(0, list);
        wrapped.countItems(count);
        list = wrapped;
    }
    for (long index = -1; index <= count; ++index) {
        std::optional<plat::fs::Url> url;
        bool const made = Dravon::CreateCFURLRefFromAEDescList(list, index, url);
        Check(made == url.has_value() || !made);
        if (!made)
            continue;
        Check(index >= 0 && index < count);
        AEDesc item;
        Check(list.getNthDesc(index + 1, plat::ui::kDescAny, item) == 0);
        Check(item.type() == plat::ui::kDescFileURL && item.data().size() <= 4096);
        Check(!url->path().empty() && url->path().front() == '/');
        expected.push_back(url->path());
    }

    AEDesc event = AEDesc::makeAppleEvent(plat::ui::kCoreEventClass,
                                          print ? plat::ui::kPrintDocuments : plat::ui::kOpenDocuments,
                                          plat::ui::ProcessManager::currentProcess());
    event.putParamDesc(plat::ui::kKeyDirectObject, isList ? list : items.front());
    if (missed)
        event.putParamDesc('prdt', AEDesc(plat::ui::kDescUTF8Text, "unread"));
    application->opened.clear();
    application->printed.clear();
    Dravon::CAppleEvent wrapped(&event);
    Check(application->HandleApple(Dravon::CAppleEventMessage(event.eventClass(), event.eventID(), &wrapped, nullptr)));
    std::vector<std::string> const& handled = print ? application->printed : application->opened;
    Check((print ? application->opened : application->printed).empty());
    if (missed)
        Check(handled.empty());
    else
        Check(handled == expected);
    return 0;
}
