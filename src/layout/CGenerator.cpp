/*
 * Gives the abstract generator's virtual destructor its single out-of-line definition.
 */
#include "layout/CGenerator.h"

CGenerator::~CGenerator() = default;
