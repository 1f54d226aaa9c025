# Finds OpenCV's core and imgproc modules as Debian's -dev packages install
# them (headers under opencv4/, no CMake package), for tests and benchmarks
# that use cv::resize as a reference. Defines OpenCVImgproc::OpenCVImgproc.
find_path(OpenCVImgproc_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
find_library(OpenCVImgproc_CORE_LIBRARY opencv_core)
find_library(OpenCVImgproc_IMGPROC_LIBRARY opencv_imgproc)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCVImgproc
  REQUIRED_VARS OpenCVImgproc_INCLUDE_DIR OpenCVImgproc_CORE_LIBRARY OpenCVImgproc_IMGPROC_LIBRARY)

if(OpenCVImgproc_FOUND AND NOT TARGET OpenCVImgproc::OpenCVImgproc)
  add_library(OpenCVImgproc::OpenCVImgproc INTERFACE IMPORTED)
  target_include_directories(OpenCVImgproc::OpenCVImgproc INTERFACE ${OpenCVImgproc_INCLUDE_DIR})
  target_link_libraries(OpenCVImgproc::OpenCVImgproc
    INTERFACE ${OpenCVImgproc_IMGPROC_LIBRARY} ${OpenCVImgproc_CORE_LIBRARY})
endif()
