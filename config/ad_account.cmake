# Account values of the ad-mediation service: the SDK key and the two ad unit ids.
# Override at configure time, e.g. cmake --preset release -DLONGSHOT_AD_SDK_KEY=...
set(LONGSHOT_AD_SDK_KEY "e1bNCqwn8swO1yxurjreoyAbo1hepaLAd-5slFh0Wn7aETzBR1MJw95QJ4coo5QltldJwlLFhBZuYMm6T9McjV"
    CACHE STRING "Ad-mediation SDK key (86 letters, digits, hyphens and underscores)")
set(LONGSHOT_AD_BANNER_UNIT_ID "70e8085b3147c73d" CACHE STRING "Banner ad unit id (16 lowercase hex digits)")
set(LONGSHOT_AD_INTERSTITIAL_UNIT_ID "5b91b464b57204fc" CACHE STRING "Interstitial ad unit id (16 lowercase hex digits)")

if(NOT LONGSHOT_AD_SDK_KEY MATCHES "^[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "LONGSHOT_AD_SDK_KEY must be letters, digits, hyphens and underscores")
endif()
foreach(id LONGSHOT_AD_BANNER_UNIT_ID LONGSHOT_AD_INTERSTITIAL_UNIT_ID)
    if(NOT ${id} MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
        message(FATAL_ERROR "${id} must be 16 lowercase hexadecimal digits")
    endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/ad_account.h.in ${PROJECT_BINARY_DIR}/generated/ad_account.h)
