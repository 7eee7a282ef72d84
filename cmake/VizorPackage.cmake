# `cpack -G DEB` in a release build folder makes the Debian package. Library dependencies come from the
# binary (dpkg-shlibdeps); the rest is what the program loads at run time: the recognition models, the
# Qt plugins for the databases, images, the screen and the Turkish translations, the card's font, and
# rsvg-convert (librsvg2-bin), which writes the registration card as PDF with its text kept as text.
set(CPACK_PACKAGE_NAME vizor)
set(CPACK_PACKAGE_VENDOR "Vizor developers")
set(CPACK_PACKAGE_CONTACT "Vizor developers <vizor@vizor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "identity document reader for hotel front desks")
# Lines of at most 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION
    "Vizor reads a guest's identity document at the hotel front desk: it captures
the document from a scanner or a picture file, recognises its text, fills the
guest's fields, stores the record with the images of both sides and hands it
on to the front-office program, a web form or another program's window.
Its texts are Turkish.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "tesseract-ocr-tur, tesseract-ocr-eng, tesseract-ocr-osd, libqt6sql6-sqlite, libqt6sql6-psql, \
qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-liberation, librsvg2-bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sane-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-odbc, tdsodbc, chromium")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vizor.example")
include(CPack)
