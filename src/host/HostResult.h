#pragma once

namespace Dravon {

// The host boundary's exception ladder: the 16-bit result for the exception
// being handled (call it from inside a catch block).
//
//   CImagrixError   its host code, not reported
//   CException      reported through the reporter, 1
//   std::exception  a CError made from it, reported, 1
//   anything else   a plain CException, reported, 1
//
// When making the CError or the plain exception fails, the reporter's
// ReportUnknown stands in for the report. An exception from the reporter
// itself goes on to the caller.
short HostResultOfCurrentException();

} // namespace Dravon
