# Libraries found for the features that use them, on Linux from Debian's
# -dev packages (scripts/install-deps.sh), in the Windows cross build from
# the SDK's add-on (scripts/windows-sdk.sh), each as one imported target:
#   Polanica::sodium      libsodium (encryption, password hashing)
#   Polanica::xlsxwriter  libxlsxwriter (Excel workbooks)
#   PostgreSQL::PostgreSQL libpq (PostgreSQL's client library)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium>=1.0.18)
pkg_check_modules(XlsxWriter REQUIRED IMPORTED_TARGET xlsxwriter>=1.1)
find_package(PostgreSQL 15 REQUIRED)

add_library(Polanica::sodium ALIAS PkgConfig::Sodium)
add_library(Polanica::xlsxwriter ALIAS PkgConfig::XlsxWriter)
