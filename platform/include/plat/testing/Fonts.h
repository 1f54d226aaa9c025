#ifndef PLAT_TESTING
#error "plat/testing/ is for tests and tools only"
#endif
#pragma once

// Test control of the stand-in fonts (plat/font/).
namespace plat::testing {

// A font that makes measured layouts exact: while it is installed every font,
// whatever its family, traits and size, measures with these values in points
// (Font::GetMetrics gives the advance as the widest advance, the descent
// negated) and every character advances by the same width. Glyphs are still
// drawn from the font's own face, one to each advance; an underline lies
// half the descent below the baseline, one point thick.
struct MetricsFont {
    double advance = 7;
    double ascent = 10;
    double descent = 3;
    double leading = 1;
};

void InstallMetricsFont(MetricsFont const& metrics);
void RemoveMetricsFont();

// Installs a metrics font for a scope and removes it after.
class ScopedMetricsFont {
public:
    explicit ScopedMetricsFont(MetricsFont const& metrics = MetricsFont()) { InstallMetricsFont(metrics); }
    ~ScopedMetricsFont() { RemoveMetricsFont(); }
    ScopedMetricsFont(ScopedMetricsFont const&) = delete;
    ScopedMetricsFont& operator=(ScopedMetricsFont const&) = delete;
};

} // namespace plat::testing
