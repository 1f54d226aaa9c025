/*
 * Gives each progress hook a default that does nothing and never cancels, so implementations
 * override just what they need.
 */
#include "crop/GenProgress.h"

namespace CropPhotos {

GenProgress::~GenProgress() = default;

std::int32_t GenProgress::testCancel() { return 0; }

void GenProgress::startPhase(double /*total*/) {}

void GenProgress::setMessage(char const* /*text*/) {}

void GenProgress::endPhase() {}

void GenProgress::reportProgress(double /*pixels*/) {}

} // namespace CropPhotos
