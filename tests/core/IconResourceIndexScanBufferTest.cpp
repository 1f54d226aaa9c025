/*
 * Checks the scanner that steps through the bytes of an icon index: a signature of 32 bytes, four
 * header records of 128 and then family records of 368. Steps must be taken in that order, since
 * each one starts where the last ended. Walk writes the answers out as text, so one row pins down
 * a whole sequence.
 */
#include "core/IconResourceIndexScanBuffer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

using Scan = IconResourceIndexScanBuffer;

// What a walk over the bytes found: each step's answer, then the flags.
std::string Walk(std::string bytes, int families)
{
    Scan scan(bytes.data(), bytes.size());
    std::string steps = scan.ScanAndVerifySignature() ? "signature" : "no signature";
    // All four are asked for even after a failure, which shows that later steps go on failing.
    for (int i = 0; i < 4; ++i) {
        char* record = nullptr;
        steps += scan.ScanHeaderRecord(record) ? " header" : " -";
    }
    steps += scan.VerifyBytesRemainingIsIntegralNumberOfFamilyRecords() ? " whole" : " not whole";
    for (int i = 0; i < families; ++i) {
        char* name = nullptr;
        IconFamilyRecordMetadata const* metadata = nullptr;
        steps += scan.ScanFamilyRecord(name, metadata) ? " family" : " -";
    }
    return steps + (scan.AtEnd() ? " atEnd" : "") + (scan.Overrun() ? " overrun" : "");
}

TEST(IconResourceIndexScanBuffer, WalksAndFlags)
{
    std::string const header = std::string(Scan::kSignature) + std::string(512, '\0');
    std::string const family(368, 'f');
    struct Row {
        char const* name;
        std::string bytes;
        int families;
        // Using up the bytes exactly raises no flag; atEnd appears once a step asks for more.
        // Overrun is added when a record is cut short: with 32 + 300 bytes, two header records fit
        // and 44 bytes remain. A wrong signature of full length is still stepped over, so the
        // header records after it are found.
        char const* steps;
    } const rows[] = {
        {"header and one family", header + family, 1, "signature header header header header whole family"},
        {"asking past the last family: at the end only", header + family, 2,
         "signature header header header header whole family - atEnd"},
        {"no family", header, 1, "signature header header header header whole - atEnd"},
        {"part of a family: past the end", header + family.substr(0, 367), 1,
         "signature header header header header not whole - atEnd overrun"},
        {"part of a header record", header.substr(0, 32 + 300), 0,
         "signature header header - - not whole atEnd overrun"},
        {"short of the signature", header.substr(0, 31), 0, "no signature - - - - not whole atEnd overrun"},
        {"another signature", "Imagrix Icon Resource Index 1.1\n" + header.substr(32), 0,
         "no signature header header header header whole"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Walk(row.bytes, row.families), row.steps);
    }
}

TEST(IconResourceIndexScanBuffer, HandsOutPointersIntoTheBytes)
{
    std::string bytes = std::string(Scan::kSignature) + std::string(512, '\0') + std::string(2 * 368, '\0');
    bytes[32 + 128] = 'h';
    bytes[32 + 512 + 368] = 'n';
    // This constructor takes the two ends of the range, where Walk passes a length.
    Scan scan(bytes.data(), bytes.data() + bytes.size());
    char* record = nullptr;
    ASSERT_TRUE(scan.ScanAndVerifySignature());
    ASSERT_TRUE(scan.ScanHeaderRecord(record));
    ASSERT_TRUE(scan.ScanHeaderRecord(record));
    // Addresses are compared, not contents, so a copied record would fail. The second header
    // record starts at 32 + 128 = 160.
    EXPECT_EQ(record, bytes.data() + 32 + 128);
    ASSERT_TRUE(scan.ScanHeaderRecord(record) && scan.ScanHeaderRecord(record));
    char* name = nullptr;
    IconFamilyRecordMetadata const* metadata = nullptr;
    // The second scan overwrites the first result, leaving the family record at 32 + 512 + 368 =
    // 912. Its metadata follows the name field of 48 bytes.
    ASSERT_TRUE(scan.ScanFamilyRecord(name, metadata) && scan.ScanFamilyRecord(name, metadata));
    EXPECT_EQ(name, bytes.data() + 32 + 512 + 368);
    EXPECT_EQ(reinterpret_cast<char const*>(metadata), name + 48);
}

} // namespace
} // namespace Dravon
