# Puts the Windows folder together (cmake -P, from the windows-folder target): the program, the
# DLLs of the dependency cache and of the mingw-w64 runtime, the Qt plugins the program loads, the
# Turkish Qt translation, the OCR language data and the default files.
foreach(variable FOLDER PREFIX PROGRAM WRITER WINE TESSDATA WINEPREFIX)
    if(NOT ${variable})
        message(FATAL_ERROR "assemble-folder.cmake: ${variable} is not set (is wine64 installed?)")
    endif()
endforeach()
set(gcc_runtime /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
set(mingw_root /usr/x86_64-w64-mingw32)

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/bin ${FOLDER}/share/vizor ${FOLDER}/share/tessdata ${FOLDER}/translations)
file(COPY ${PROGRAM} DESTINATION ${FOLDER}/bin)

# Every DLL the cache built (Qt, Tesseract, Leptonica, OpenCV, libsodium, SQLite), without Qt's test library.
file(GLOB cache_dlls ${PREFIX}/bin/*.dll)
list(FILTER cache_dlls EXCLUDE REGEX "Qt6Test")
file(COPY ${cache_dlls} DESTINATION ${FOLDER}/bin)
foreach(runtime ${gcc_runtime}/libstdc++-6.dll ${gcc_runtime}/libgcc_s_seh-1.dll ${gcc_runtime}/libgomp-1.dll
                ${mingw_root}/lib/libwinpthread-1.dll ${mingw_root}/lib/zlib1.dll ${mingw_root}/bin/zlib1.dll)
    if(EXISTS ${runtime})
        file(COPY ${runtime} DESTINATION ${FOLDER}/bin)
    endif()
endforeach()

# Qt finds its plugins and translations through qt.conf beside the program.
foreach(kind platforms sqldrivers imageformats iconengines styles tls networkinformation)
    if(EXISTS ${PREFIX}/plugins/${kind})
        file(COPY ${PREFIX}/plugins/${kind} DESTINATION ${FOLDER}/plugins)
    endif()
endforeach()
file(WRITE ${FOLDER}/bin/qt.conf "[Paths]\nPrefix=..\nPlugins=plugins\nTranslations=translations\n")
file(COPY /usr/share/qt6/translations/qtbase_tr.qm DESTINATION ${FOLDER}/translations)

foreach(language tur eng osd)
    file(COPY ${TESSDATA}/${language}.traineddata DESTINATION ${FOLDER}/share/tessdata)
endforeach()

# The writer needs the same DLLs as the program, so it runs from bin/ and leaves again.
file(COPY ${WRITER} DESTINATION ${FOLDER}/bin)
get_filename_component(writer_name ${WRITER} NAME)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${WINEPREFIX} WINEDEBUG=-all
            "WINEDLLOVERRIDES=mscoree=d\;mshtml=d\;winemenubuilder.exe=d" ${WINE} ${FOLDER}/bin/${writer_name}
            ${FOLDER}/share/vizor
    RESULT_VARIABLE written)
file(REMOVE ${FOLDER}/bin/${writer_name})
if(NOT written EQUAL 0)
    message(FATAL_ERROR "the default files could not be written under Wine (${written})")
endif()
