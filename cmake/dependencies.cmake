# The outside libraries. A module names those that it calls under LIBRARIES.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Charts PrintSupport Network SerialPort Svg Pdf Test HttpServer)
# Qt's test library names the absolute folders of each test target, which would give every work tree objects of
# its own; no test looks for its data that way.
get_target_property(test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${test_definitions}")
find_package(GTest REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
# The programs and tests allocate through mimalloc, which spends about a tenth of the instructions that the C
# library's allocator does on a save's many small strings and values. The sanitizers bring allocators of their own.
if(NOT KAVREL_SANITIZE)
    find_package(mimalloc 2.0 REQUIRED)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(pq REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(xml REQUIRED IMPORTED_TARGET libxml-2.0 libxslt libexslt)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(zip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(qpdf REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(freexl REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(ldap REQUIRED IMPORTED_TARGET ldap)
# These two come without a usable pkg-config file: name them `xlsxwriter` and `zint`.
