// The layout generator against the view-definition parser alone, on the
// frame-choice layout and on a larger one of 40 statements in nested rows.
//
// "Measure" runs MeasureLyxaPane: a generator and a global scope made, the
// 325 constants and every builder's defined, the text parsed and laid out
// with each statement's variables copied and its metrics read and written.
// "Parse" is the reference: the same text through EvaluateViewDefinition
// with a generator that does nothing. The Measure case also reports
// "x_parse", its time over the parser's for the same text, measured in the
// same run (the best of 15 batches of each, taking turns): what the
// generator adds. Run: build/release/bench/layout_bench

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "layout/CExpressView.h"
#include "layout/CExpressViewScope.h"
#include "layout/CGenerator.h"
#include "windows/CWindow.h"

namespace {

using namespace Dravon;

std::string FrameChoiceText()
{
    std::ifstream file(DRAVON_FRAME_CHOICE_LAYOUT);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Ten rows of a label, a field and two buttons.
std::string LargeText()
{
    std::string text = "CDialog(margin: 16, spacing: 8) {";
    for (int row = 0; row < 10; ++row) {
        text += "CPane(placement: place_row, spacing: 4, child_vertical: align_center) {"
                "CStaticText(width: 120, height: 16, text: 'Label', view_id: 'Bench/Label');"
                "CEditNumber(width: 60, height: 22, number_value: 1, number_maximum: 100);"
                "CPushButton(width: 80, height: 20, button_label: 'Apply');"
                "CPushButton(width: 80, height: 20, button_label: 'Reset'); }";
    }
    return text + "}";
}

class NullGenerator : public CGenerator {
public:
    void Calculate(char const*, CExpressionScope const*, CExpressionScope*) override {}
    private_token* Create(char const*, CExpressionScope const*, private_token*) override { return nullptr; }
};

enum class Way { Measure, Parse };

struct Subject {
    Way way;
    std::string text;
    CWindow window{nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false};

    long Run()
    {
        if (way == Way::Measure)
            return MeasureLyxaPane(text.c_str(), window, nullptr).x;
        NullGenerator generator;
        auto const scope = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
        // The framework constants the texts name.
        scope->SetVariable("kFont_UI", 2);
        scope->SetVariable("kAlign_Left", 1);
        return reinterpret_cast<long>(scope->EvaluateViewDefinition(text.c_str()));
    }
};

double BatchSeconds(Subject& subject, int batch)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i)
        benchmark::DoNotOptimize(subject.Run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch;
}

double RatioToParse(std::string const& text)
{
    Subject ours{Way::Measure, text};
    Subject parse{Way::Parse, text};
    int const batch = std::max(1, int(2e-3 / std::max(BatchSeconds(parse, 1), 1e-9)));
    double bestOurs = 1e9;
    double bestParse = 1e9;
    for (int round = 0; round < 15; ++round) {
        bestOurs = std::min(bestOurs, BatchSeconds(ours, batch));
        bestParse = std::min(bestParse, BatchSeconds(parse, batch));
    }
    return bestOurs / bestParse;
}

void Run(benchmark::State& state, Way way, std::string const& text)
{
    Subject subject{way, text};
    for (auto _ : state)
        benchmark::DoNotOptimize(subject.Run());
    if (way == Way::Measure)
        state.counters["x_parse"] = RatioToParse(text);
}

void FrameChoice_Measure(benchmark::State& state) { Run(state, Way::Measure, FrameChoiceText()); }
void FrameChoice_Parse(benchmark::State& state) { Run(state, Way::Parse, FrameChoiceText()); }
void Large_Measure(benchmark::State& state) { Run(state, Way::Measure, LargeText()); }
void Large_Parse(benchmark::State& state) { Run(state, Way::Parse, LargeText()); }

BENCHMARK(FrameChoice_Measure);
BENCHMARK(FrameChoice_Parse);
BENCHMARK(Large_Measure);
BENCHMARK(Large_Parse);

} // namespace

BENCHMARK_MAIN();
