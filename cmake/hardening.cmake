# The hardening Debian builds its packages with (dpkg-buildflags): fortified libc calls,
# a stack protector, format-string errors, relocations read-only and bound at start
# (full RELRO), position-independent executables. Cheap enough for every build, so the
# programs tested are the programs packaged. Left out under the sanitizers and fuzzing,
# whose instrumentation stands in for it and whose interceptors fortification would bypass.
option(CABLECALC_HARDEN "Build with the distribution's hardening flags" ON)

if(CABLECALC_HARDEN AND NOT CABLECALC_SANITIZE AND NOT CABLECALC_FUZZ)
  # Fortification works only with optimisation (glibc warns on every file without it).
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)

  # Debian's compiler makes position-independent executables already; elsewhere ask
  # for them (which also compiles the static libraries as PIC).
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#ifndef __PIE__\n#error not PIE\n#endif\nint main() {}"
    CABLECALC_COMPILER_DEFAULTS_TO_PIE)
  if(NOT CABLECALC_COMPILER_DEFAULTS_TO_PIE)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
endif()
