# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): stack protector, checked string and memory functions,
# format checks, position-independent executable, read-only relocations
# bound at start-up, and control-flow protection where the processor has it.
# Not under the sanitizers, which replace the checked functions themselves.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

option(NAGIX_HARDENING "Build with Debian's hardening flags" ON)
if(NOT NAGIX_HARDENING OR NAGIX_SANITIZE)
  return()
endif()

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Checked functions need the optimiser, and a build without it would warn.
set(NAGIX_OPTIMISED $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${NAGIX_OPTIMISED}:-U_FORTIFY_SOURCE> $<${NAGIX_OPTIMISED}:-D_FORTIFY_SOURCE=2>)
check_cxx_compiler_flag(-fcf-protection NAGIX_HAS_CF_PROTECTION)
if(NAGIX_HAS_CF_PROTECTION)
  add_compile_options(-fcf-protection)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
