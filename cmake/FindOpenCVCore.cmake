# OpenCV's core module (cv::Mat, cv::merge), from Debian's libopencv-core-dev,
# which ships no CMake or pkg-config description of its own. An oracle and a
# benchmark reference: tests and benchmarks link it, the product never does.
# Defines the imported target OpenCVCore::OpenCVCore.
find_path(OpenCVCore_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
find_library(OpenCVCore_LIBRARY opencv_core)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCVCore REQUIRED_VARS OpenCVCore_LIBRARY OpenCVCore_INCLUDE_DIR)

if(OpenCVCore_FOUND AND NOT TARGET OpenCVCore::OpenCVCore)
  add_library(OpenCVCore::OpenCVCore UNKNOWN IMPORTED)
  set_target_properties(OpenCVCore::OpenCVCore PROPERTIES
    IMPORTED_LOCATION ${OpenCVCore_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${OpenCVCore_INCLUDE_DIR})
endif()
