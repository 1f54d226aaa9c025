#include <memory>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "views/CView.h"

namespace Dravon {
namespace {

TEST(CView, AViewThatGoesAwayIsNoLongerTheMouseView)
{
    auto view = std::make_unique<CView>();
    CView::SetMouseView(view.get());
    EXPECT_EQ(CView::GetMouseView(), view.get());
    view.reset();
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

TEST(CView, TheProcessForgetsTheMouseViewWhenItGoesToTheBack)
{
    CProcess process(false);
    CView view;
    CView::SetMouseView(&view);
    process.Suspend();
    EXPECT_FALSE(process.IsFrontProcess());
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

} // namespace
} // namespace Dravon
