# Deployment values. They reach the code only through the generated header
# <BuildSettings.h>; nothing else may hard-code them. Override with -D<NAME>=value.
set(ALCHEMY_DB_PASSPHRASE "alchemy-dev-key-2026!" CACHE STRING
    "Passphrase of both SQLCipher database files (21 characters); development default")
set(ALCHEMY_SERVER_BASE_URL "http://127.0.0.1:8630/" CACHE STRING "Game server base URL (ends with /)")
set(ALCHEMY_WEB_BASE_URL "http://127.0.0.1:8630/web/" CACHE STRING "Web site base URL (ends with /)")
set(ALCHEMY_AD_CACHE_BASE_URL "http://127.0.0.1:8630/adcache/" CACHE STRING "Ad cache server base URL")
set(ALCHEMY_ANALYTICS_TRACKING_ID "UA-00000000-0" CACHE STRING "Analytics tracking id")
set(ALCHEMY_AD_MEDIA_KEY "0123456789abcdef0123456789abcdef01234567" CACHE STRING
    "Ad SDK media key (40 hexadecimal digits)")
set(ALCHEMY_SOCIAL_APP_ID "000000000000000" CACHE STRING "Social application id")
set(ALCHEMY_SOCIAL_SHARE_URL "http://127.0.0.1:8630/share/dialog/feed" CACHE STRING "Social share endpoint (feed)")
set(ALCHEMY_SOCIAL_TWEET_URL "http://127.0.0.1:8630/share/intent/tweet" CACHE STRING "Social share endpoint (short message)")
set(ALCHEMY_SHARE_MESSAGE "Run your own alchemy shop!" CACHE STRING "Promotional share message")
set(ALCHEMY_SHARE_LINK "http://127.0.0.1:8630/web/" CACHE STRING "Promotional share link")

string(LENGTH "${ALCHEMY_DB_PASSPHRASE}" _pass_len)
if(NOT _pass_len EQUAL 21)
  message(FATAL_ERROR "ALCHEMY_DB_PASSPHRASE must be 21 characters (it is ${_pass_len})")
endif()
if(NOT ALCHEMY_AD_MEDIA_KEY MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "ALCHEMY_AD_MEDIA_KEY must be hexadecimal digits")
endif()
string(LENGTH "${ALCHEMY_AD_MEDIA_KEY}" _mk_len)
if(NOT _mk_len EQUAL 40)
  message(FATAL_ERROR "ALCHEMY_AD_MEDIA_KEY must be 40 hexadecimal digits (it is ${_mk_len})")
endif()

# Values are written as escaped C++ string literals.
function(_alchemy_cxx_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()
foreach(_name DB_PASSPHRASE SERVER_BASE_URL WEB_BASE_URL AD_CACHE_BASE_URL ANALYTICS_TRACKING_ID
              AD_MEDIA_KEY SOCIAL_APP_ID SOCIAL_SHARE_URL SOCIAL_TWEET_URL SHARE_MESSAGE SHARE_LINK)
  _alchemy_cxx_literal(ALCHEMY_LIT_${_name} "${ALCHEMY_${_name}}")
endforeach()
set(ALCHEMY_VERSION_TEXT "${PROJECT_VERSION}")
set(ALCHEMY_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${ALCHEMY_GENERATED_DIR}/BuildSettings.h @ONLY)

add_library(alchemy_build_settings INTERFACE)
target_include_directories(alchemy_build_settings INTERFACE ${ALCHEMY_GENERATED_DIR})
