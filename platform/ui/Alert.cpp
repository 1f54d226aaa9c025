#include "plat/ui/Alert.h"

#include "plat/testing/Alert.h"

#include <cstdio>

namespace plat::testing {

namespace {

AlertRecorder* gRecorder = nullptr;

} // namespace

AlertRecorder::AlertRecorder()
    : mOuter(gRecorder)
{
    gRecorder = this;
}

AlertRecorder::~AlertRecorder()
{
    gRecorder = mOuter;
}

std::vector<std::string> AlertRecorder::Messages() const
{
    std::vector<std::string> messages;
    for (auto const& alert : mAlerts)
        messages.push_back(alert.message);
    return messages;
}

} // namespace plat::testing

namespace plat::ui {

int RunAlert(Alert const& alert)
{
    if (testing::gRecorder != nullptr) {
        testing::gRecorder->mAlerts.push_back(alert);
        return testing::gRecorder->mAnswer;
    }
    for (std::string const* text : { &alert.title, &alert.message, &alert.informativeText }) {
        if (!text->empty())
            std::fprintf(stderr, "%s\n", text->c_str());
    }
    return kAlertFirstButton;
}

} // namespace plat::ui
