# Checks the built-in settings at configure time.

string(REGEX REPLACE "/+$" "" ZENTRAVO_SITE_BASE_ADDRESS "${ZENTRAVO_SITE_BASE_ADDRESS}")

if(ZENTRAVO_SITE_BASE_ADDRESS MATCHES "^https://[^/]+$")
  # fine
elseif(ZENTRAVO_SITE_BASE_ADDRESS MATCHES "^http://(127\\.[0-9.]+|localhost|\\[::1\\])(:[0-9]+)?$")
  # plain http only on loopback: the demo and the tests
else()
  message(FATAL_ERROR
    "ZENTRAVO_SITE_BASE_ADDRESS must be https://host[:port] with no path; "
    "http:// is accepted only for a loopback host (the member login page carries passwords). "
    "Got: ${ZENTRAVO_SITE_BASE_ADDRESS}")
endif()

# ZENTRAVO_SITE_ORIGINS: a list (";" or white space between entries) of
# origins under the same rule as the base address; compiled in as one text
# with spaces between the origins.
string(REGEX REPLACE "[ \t\r\n]+" ";" _zentravo_origins "${ZENTRAVO_SITE_ORIGINS}")
set(ZENTRAVO_SITE_ORIGINS_TEXT "")
foreach(origin IN LISTS _zentravo_origins)
  if(origin STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "/+$" "" origin "${origin}")
  if(NOT origin MATCHES "^https://[^/?#@ ]+$" AND
     NOT origin MATCHES "^http://(127\\.[0-9.]+|localhost|\\[::1\\])(:[0-9]+)?$")
    message(FATAL_ERROR
      "ZENTRAVO_SITE_ORIGINS entries must be https://host[:port] with no path "
      "(http:// only for a loopback host). Got: ${origin}")
  endif()
  string(APPEND ZENTRAVO_SITE_ORIGINS_TEXT " ${origin}")
endforeach()
string(STRIP "${ZENTRAVO_SITE_ORIGINS_TEXT}" ZENTRAVO_SITE_ORIGINS_TEXT)

if(NOT ZENTRAVO_SIGNUP_ADDRESS MATCHES "^https://")
  message(FATAL_ERROR "ZENTRAVO_SIGNUP_ADDRESS must be an https:// address")
endif()
if(NOT ZENTRAVO_AUTHOR_MAIL_ADDRESS MATCHES "^[^@ \t\r\n?&#%]+@[^@ \t\r\n?&#%]+$")
  message(FATAL_ERROR "ZENTRAVO_AUTHOR_MAIL_ADDRESS must be a plain e-mail address")
endif()
foreach(f photo.jpg letter.txt email.txt recording.mp3)
  if(NOT EXISTS "${ZENTRAVO_DISTRIBUTOR_DIR}/${f}")
    message(FATAL_ERROR "ZENTRAVO_DISTRIBUTOR_DIR lacks ${f}: ${ZENTRAVO_DISTRIBUTOR_DIR}")
  endif()
endforeach()
