# Build settings compiled into the game. Change them here, not in the code.
set(LONGSHOT_VERSION "${PROJECT_VERSION}")

# The AES-256 key of the saved progress: 32 printable ASCII characters. Saved progress can only be
# read with the key it was saved under, so keep this value for as long as saves must stay readable.
# It is compiled into the game only (never logged or shown); override with -DLONGSHOT_SAVE_KEY=...
if(NOT DEFINED LONGSHOT_SAVE_KEY)
    set(LONGSHOT_SAVE_KEY "!+9rd8*qnL?Bg9LxXgS78^2o0G0=et=l")
endif()

# Cross-promotion banners. The banner-list endpoint (a full http or https URL) fills the main
# scene's list address; empty means no list is downloaded. `--banner-list-url` overrides it.
if(NOT DEFINED LONGSHOT_BANNER_LIST_URL)
    set(LONGSHOT_BANNER_LIST_URL "")
endif()
# The host of the app store's product pages, ending in "/"; a banner tap opens
# <host>store/apps/details?id=<product id>.
if(NOT DEFINED LONGSHOT_STORE_PAGE_HOST)
    set(LONGSHOT_STORE_PAGE_HOST "https://store.example.com/")
endif()
