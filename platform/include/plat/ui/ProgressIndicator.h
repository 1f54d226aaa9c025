#pragma once

#include "plat/ui/Control.h"

namespace plat::ui {

// A progress bar: a value between a minimum and a maximum (0 and 100 at
// first), or indeterminate, when the amount of work is not known. It may be
// animated (startAnimation, stopAnimation); the stand-in's animation is a
// flag, as the bar is drawn the same at every instant. A value outside the
// range is pinned to it; one that is not a number is the minimum.
//
// It draws itself as a track with the done part filled from the left; an
// indeterminate bar as a track filled with stripes.
class ProgressIndicator : public Control {
public:
    explicit ProgressIndicator(Rect frame);

    bool isIndeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool indeterminate);
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    // The value is pinned anew.
    void setMinValue(double value);
    void setMaxValue(double value);

    bool isAnimating() const { return m_animating; }
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }

    void drawRect(Rect dirty) override;

private:
    double pinned(double value) const;

    bool m_indeterminate { false };
    bool m_animating { false };
    double m_value { 0.0 };
    double m_min { 0.0 };
    double m_max { 100.0 };
};

} // namespace plat::ui
