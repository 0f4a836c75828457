# Build constants of the branded program. The service addresses are defaults only:
# settings or the environment (ZOV_API_URL, ZOV_FEED_URL, ZOV_PORTAL_URL) override them at run time.
set(ZOV_BRANDING "Brasmoor" CACHE STRING "Branding name")
set(ZOV_PRODUCT_NAME "Brasmoor Unified Parleon V2" CACHE STRING "Product name")
set(ZOV_VERSION "2.2.2" CACHE STRING "Version")
set(ZOV_VERSION_BUILD "test" CACHE STRING "Version build")
set(ZOV_VERSION_BRANCH "test" CACHE STRING "Branch given to the user agent and the softphone")
set(ZOV_APP_BRANCH "stable" CACHE STRING "Branch shown to QML and used by the update check")
set(ZOV_API_URL "https://api.parleon.brasmoor.example" CACHE STRING "REST API base address")
set(ZOV_FEED_URL "wss://feed.parleon.brasmoor.example:443" CACHE STRING "Event-feed origin")
set(ZOV_PORTAL_URL "https://portal.brasmoor.example" CACHE STRING "Maker's portal (update portal origin)")
set(ZOV_DOCS_URL "https://docs.brasmoor.example" CACHE STRING "Brand's documentation address")
set(ZOV_ORGANIZATION_DOMAIN "brasmoor.example" CACHE STRING "Organisation domain")

# The folder name of the installed program's files: <prefix>/share/<name> holds its assets.
string(TOLOWER ${PROJECT_NAME} ZOV_SHARE_NAME)
# The SIP engine module's folder, relative to the prefix and found from the program's folder as
# ../<it>: Debian's place for a package's private modules, lib/<architecture>/<name>. No library
# the linker looks for lies there (a shared object directly in lib/ or one folder below it would
# give the package an ldconfig call).
set(ZOV_ENGINE_FOLDER lib/${CMAKE_LIBRARY_ARCHITECTURE}/${ZOV_SHARE_NAME})

configure_file(${CMAKE_CURRENT_LIST_DIR}/buildconfig.h.in ${CMAKE_BINARY_DIR}/generated/buildconfig.h @ONLY)
add_library(zov_buildconfig INTERFACE)
target_include_directories(zov_buildconfig INTERFACE ${CMAKE_BINARY_DIR}/generated)
