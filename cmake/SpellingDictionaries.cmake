# The spelling dictionaries of the site's text fields: Debian's hunspell
# dictionaries (scripts/packages.txt) converted at build time into the web
# engine's form by Qt's qwebengine_convert_dict, one per language members
# of the site write in, named as the engine's language names them.
# They land in build/qtwebengine_dictionaries, where the engine looks
# beside the executables it runs in, and are installed into
# share/zentravo/qtwebengine_dictionaries, where the program points the
# engine (src/web/page/SpellingDictionaries).
include(GNUInstallDirs)

set(ZENTRAVO_SPELLING_DICTIONARIES
  "en-US=en_US" "de-DE=de_DE" "fr-FR=fr_FR" "es-ES=es_ES" "pt-BR=pt_BR" "pt-PT=pt_PT" "it-IT=it_IT"
  CACHE STRING "Spelling dictionaries: the engine's language name = the hunspell dictionary's")
set(ZENTRAVO_HUNSPELL_DIR "/usr/share/hunspell" CACHE PATH "Folder of the hunspell dictionaries")
set(ZENTRAVO_DICTIONARIES_DIR "${CMAKE_BINARY_DIR}/qtwebengine_dictionaries")

set(dictionaries)
if(NOT TARGET Qt6::qwebengine_convert_dict)
  message(WARNING "Qt's qwebengine_convert_dict (qt6-webengine-dev-tools) is missing: no spelling dictionaries")
else()
  foreach(entry IN LISTS ZENTRAVO_SPELLING_DICTIONARIES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 language)
    list(GET pair 1 hunspell)
    set(source "${ZENTRAVO_HUNSPELL_DIR}/${hunspell}.dic")
    if(NOT EXISTS "${source}" OR NOT EXISTS "${ZENTRAVO_HUNSPELL_DIR}/${hunspell}.aff")
      message(WARNING "No hunspell dictionary ${source}: no spelling in ${language}")
      continue()
    endif()
    set(output "${ZENTRAVO_DICTIONARIES_DIR}/${language}.bdic")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ZENTRAVO_DICTIONARIES_DIR}"
      COMMAND Qt6::qwebengine_convert_dict "${source}" "${output}"
      DEPENDS "${source}" "${ZENTRAVO_HUNSPELL_DIR}/${hunspell}.aff"
      COMMENT "Converting the ${language} spelling dictionary"
      VERBATIM)
    list(APPEND dictionaries "${output}")
  endforeach()
endif()
add_custom_target(spelling_dictionaries ALL DEPENDS ${dictionaries})
if(dictionaries)
  install(FILES ${dictionaries} DESTINATION ${CMAKE_INSTALL_DATADIR}/zentravo/qtwebengine_dictionaries
          COMPONENT program)
endif()
