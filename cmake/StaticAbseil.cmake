# Links Abseil's static archives in place of its shared libraries (Debian's
# libabsl-dev ships both), so that the module carries the little of Abseil it uses
# and needs no libabsl_*.so at run time.
#
# An archive built with local-exec thread-local storage (R_X86_64_TPOFF32: Debian's
# raw_hash_set is one) cannot go into a shared object; such a library stays shared.
# Call after find_package(absl), in the same directory.
function(quorvantile_link_abseil_statically)
  if(NOT CMAKE_READELF)
    message(STATUS "no readelf: Abseil linked shared")
    return()
  endif()
  get_property(imported DIRECTORY PROPERTY IMPORTED_TARGETS)
  foreach(target IN LISTS imported)
    if(NOT target MATCHES "^absl::")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
    foreach(config IN LISTS configs)
      get_target_property(shared ${target} IMPORTED_LOCATION_${config})
      string(REGEX REPLACE "\\.so(\\.[0-9.]+)?$" ".a" archive "${shared}")
      if(NOT EXISTS "${archive}")
        continue()
      endif()
      execute_process(COMMAND ${CMAKE_READELF} -rW "${archive}" OUTPUT_VARIABLE relocations ERROR_QUIET)
      if(relocations MATCHES "R_X86_64_TPOFF32")
        message(STATUS "${target}: static archive unfit for a shared object, linked shared")
        continue()
      endif()
      set_target_properties(${target} PROPERTIES IMPORTED_LOCATION_${config} "${archive}")
      set_property(TARGET ${target} PROPERTY IMPORTED_SONAME_${config})
    endforeach()
  endforeach()
endfunction()
