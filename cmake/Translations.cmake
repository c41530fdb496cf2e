# SPDX-License-Identifier: GPL-3.0-or-later
# The program's texts in other languages. translations/ravelcast_<language>.ts holds one
# language, written against the English texts of the sources. The target update_translations
# (lupdate) brings every .ts file up to date with the sources; the build compiles them
# (lrelease) into AppDir/translations/ravelcast_<language>.qm, where the program looks for them,
# and the package installs them there too.
set(RC_LANGUAGES de fr es it pt_BR pl ru ja zh_CN)
set(RC_TS_FILES)
foreach(language ${RC_LANGUAGES})
  list(APPEND RC_TS_FILES ${PROJECT_SOURCE_DIR}/translations/ravelcast_${language}.ts)
endforeach()

# Texts defined in the plain C++ rules are marked RC_TRANSLATABLE (src/base/translatable.h);
# no source locations, so that moving code does not touch the translations.
set(RC_LUPDATE_OPTIONS -locations none -tr-function-alias QT_TRANSLATE_NOOP+=RC_TRANSLATABLE)
file(GLOB_RECURSE rc_translated_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
qt_add_lupdate(ravelcast TS_FILES ${RC_TS_FILES} SOURCES ${rc_translated_sources}
  OPTIONS ${RC_LUPDATE_OPTIONS} -no-obsolete)

set_source_files_properties(${RC_TS_FILES} PROPERTIES OUTPUT_LOCATION ${RC_APPDIR}/translations)
qt_add_lrelease(ravelcast TS_FILES ${RC_TS_FILES} QM_FILES_OUTPUT_VARIABLE RC_QM_FILES
  OPTIONS -silent)
