// What another program may leave on the drag pasteboard, through a drop's
// file operations: property-list trees of any shape and depth, strings of
// any bytes (text that is not UTF-8, very long text), URLs with percent
// escapes, broken escapes, other schemes and hosts. A drop takes a list of
// paths only from an array of strings, skips text that is not UTF-8,
// answers false exactly when it appends nothing, and takes a URL only when
// it parses; what it takes, a drag puts back and reads again the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "plat/text/String.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/URL.h"
#include "windows/CDrag.h"
#include "windows/CDrop.h"
#include "FuzzCheck.h"

using namespace Dravon;
using plat::ui::PropertyList;

namespace {

std::string Bytes(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        // Very long text.
        return std::string(input.ConsumeIntegralInRange<std::size_t>(1, 70000), input.ConsumeIntegral<char>());
    case 1: {
        // A URL: a scheme, then pieces, escapes and stray bytes.
        static char const* const schemes[] = { "file://", "file:///", "FILE://localhost/", "http://", "x+y:", "" };
        std::string text = schemes[input.ConsumeIntegralInRange(0, 5)];
        for (int n = input.ConsumeIntegralInRange(0, 12); n > 0; --n) {
            switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0:
                text += '%' + std::string(1, "0123456789ABCDEFGZ%"[input.ConsumeIntegralInRange(0, 18)])
                    + std::string(1, "0123456789abcdefg"[input.ConsumeIntegralInRange(0, 16)]);
                break;
            case 1:
                text += input.ConsumeRandomLengthString(16);
                break;
            default:
                text += "/dir";
                break;
            }
        }
        return text;
    }
    default:
        return input.ConsumeRandomLengthString(64);
    }
}

PropertyList Tree(FuzzedDataProvider& input, int depth)
{
    switch (input.ConsumeIntegralInRange(0, depth > 0 ? 6 : 3)) {
    case 0:
        return input.ConsumeFloatingPoint<double>();
    case 1:
        return input.ConsumeBool();
    case 2:
        return PropertyList::Data(input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 8)));
    case 3:
        return Bytes(input);
    case 4: {
        PropertyList::Dictionary entries;
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n)
            entries.emplace_back(input.ConsumeRandomLengthString(8), Tree(input, depth - 1));
        return entries;
    }
    default: {
        PropertyList::Array entries;
        for (int n = input.ConsumeIntegralInRange(0, 8); n > 0; --n)
            entries.push_back(Tree(input, depth - 1));
        return entries;
    }
    }
}

bool IsUtf8(std::string const& text)
{
    return plat::text::String::CreateWithUTF8(text.data(), text.size()) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kDragPboard);
    std::vector<std::string> types;
    if (input.ConsumeBool())
        types.push_back(plat::ui::kFilenamesPboardType);
    if (input.ConsumeBool())
        types.push_back(plat::ui::kURLPboardType);
    pasteboard.declareTypes(types);
    PropertyList const names = Tree(input, 4);
    pasteboard.setPropertyList(names, plat::ui::kFilenamesPboardType);
    PropertyList const url = input.ConsumeBool() ? PropertyList(PropertyList::Array { Bytes(input), Bytes(input) })
                                                 : Tree(input, 2);
    pasteboard.setPropertyList(url, plat::ui::kURLPboardType);

    CDrop const drop;
    for (unsigned int kind = 0; kind < 3; ++kind) {
        std::vector<CString> files { CString("kept") };
        bool const found = drop.GetDraggingFilesForType(files, kind);
        Check(found == (files.size() > 1));
        Check(!found || drop.ContainsObjectForType(kind));
        for (std::size_t i = 1; i < files.size(); ++i) {
            std::unique_ptr<plat::text::String> const text = files[i].CreateCFString();
            Check(text != nullptr);
        }
        if (kind == CDrop::kFileNames && found) {
            // Only the array's strings that are UTF-8, in order.
            std::size_t valid = 0;
            for (PropertyList const& entry : *names.array())
                valid += entry.string() && !entry.string()->empty() && IsUtf8(*entry.string());
            Check(files.size() - 1 <= valid && valid <= names.array()->size());
            // What was taken goes back on the pasteboard and reads the same.
            std::vector<CString> const taken(files.begin() + 1, files.end());
            CDrag drag(nullptr, 0);
            Check(drag.SetDraggingFilesForType(taken, CDrop::kFileNames));
            std::vector<CString> again;
            Check(drop.GetDraggingFilesForType(again, CDrop::kFileNames));
            Check(again.size() == taken.size());
            for (std::size_t i = 0; i < taken.size(); ++i)
                Check(again[i].Equals(taken[i]));
        }
        if (kind == CDrop::kFileURL && found) {
            Check(files.size() == 2);
            Check(url.array() && !url.array()->empty() && url.array()->front().string()
                  && plat::ui::URL::fromString(*url.array()->front().string()));
        }
        if (kind > CDrop::kFileURL)
            Check(!found && !drop.ContainsObjectForType(kind));
    }
    return 0;
}
