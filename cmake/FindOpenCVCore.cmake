# OpenCV's core and imgproc libraries, as the imported targets OpenCV::core
# and OpenCV::imgproc. Debian's -dev packages for them ship neither a CMake
# package nor a pkg-config file, so they are found by path: the headers under
# include/opencv4, the configuration header under the multiarch include
# folder. They serve tests and benchmarks as an oracle only.
find_path(OpenCVCore_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
find_path(OpenCVCore_CONFIG_DIR opencv2/cvconfig.h
          PATH_SUFFIXES opencv4 ${CMAKE_LIBRARY_ARCHITECTURE}/opencv4)
find_library(OpenCVCore_CORE_LIBRARY opencv_core)
find_library(OpenCVCore_IMGPROC_LIBRARY opencv_imgproc)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCVCore REQUIRED_VARS
  OpenCVCore_INCLUDE_DIR OpenCVCore_CONFIG_DIR OpenCVCore_CORE_LIBRARY OpenCVCore_IMGPROC_LIBRARY)

if(OpenCVCore_FOUND AND NOT TARGET OpenCV::core)
  add_library(OpenCV::core UNKNOWN IMPORTED)
  set_target_properties(OpenCV::core PROPERTIES
    IMPORTED_LOCATION ${OpenCVCore_CORE_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES "${OpenCVCore_INCLUDE_DIR};${OpenCVCore_CONFIG_DIR}")
  add_library(OpenCV::imgproc UNKNOWN IMPORTED)
  set_target_properties(OpenCV::imgproc PROPERTIES
    IMPORTED_LOCATION ${OpenCVCore_IMGPROC_LIBRARY}
    INTERFACE_LINK_LIBRARIES OpenCV::core)
endif()
