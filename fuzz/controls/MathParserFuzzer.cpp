// Arbitrary text through the arithmetic parser, in radians and degrees, with
// no reference and with a finite one. Whatever the text, the result keeps
// its invariants: a success has no message and no place; a failure has the
// value 0, one error type of its status, and a place inside the normalised
// text (which is what a non-empty message holds).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzCheck.h"
#include "controls/MathParser.h"

namespace {

void CheckResult(MathParser::Result const& r, std::size_t textSize)
{
    using namespace MathParser;
    switch (r.status) {
    case success:
        Check(r.message.empty());
        Check(r.position == ~std::uint64_t(0));
        Check(r.length == 0);
        Check(r.parsing_error_type == no_parsing_error && r.evaluation_error_type == no_evaluation_error);
        break;
    case parsing_error:
    case evaluation_error:
        Check(r.value == 0.0);
        Check((r.status == parsing_error) == (r.parsing_error_type != no_parsing_error));
        Check((r.status == evaluation_error) == (r.evaluation_error_type != no_evaluation_error));
        // Normalising only folds blank runs: never longer than the input.
        Check(r.message.size() <= textSize);
        Check(r.position <= r.message.size() && r.length <= r.message.size() - r.position);
        Check(!r.message.empty() || (r.position == 0 && r.length == 0));
        break;
    default:
        Check(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    double const nan = std::numeric_limits<double>::quiet_NaN();
    for (MathParser::Config config : {MathParser::Config(0), MathParser::angles_in_degrees}) {
        CheckResult(MathParser::evaluate_expression(text, nan, config), size);
        CheckResult(MathParser::evaluate_expression(text, config, 200.0), size);
    }
    return 0;
}
