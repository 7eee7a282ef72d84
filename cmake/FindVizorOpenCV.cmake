# OpenCV's core and imgproc from Debian's libopencv-core-dev and libopencv-imgproc-dev. Their CMake
# package file comes only with libopencv-dev, which pulls in every module and a GUI toolkit; the two
# libraries we use are found directly and published as the target OpenCV::imgproc.
find_path(VIZOR_OPENCV_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(VIZOR_OPENCV_CORE opencv_core REQUIRED)
find_library(VIZOR_OPENCV_IMGPROC opencv_imgproc REQUIRED)
add_library(OpenCV::imgproc INTERFACE IMPORTED)
target_include_directories(OpenCV::imgproc SYSTEM INTERFACE ${VIZOR_OPENCV_INCLUDE_DIR})
target_link_libraries(OpenCV::imgproc INTERFACE ${VIZOR_OPENCV_IMGPROC} ${VIZOR_OPENCV_CORE})
