# A resource script compiled into the suite's library. The linker takes a
# member of a static library only for a symbol that the program needs, and a
# compiled resource script defines none, so a library member made of one
# would never reach a program. Each script here becomes an object with one
# symbol, and the suite's initialisation names that symbol: every program
# that initialises the application links the resources, however it links
# the library.
function(qv_add_resource_object Script Symbol)
  get_filename_component(Name ${Script} NAME_WE)
  set(Compiled ${CMAKE_CURRENT_BINARY_DIR}/${Name}.rsrc.o)
  set(Object ${CMAKE_CURRENT_BINARY_DIR}/${Name}.res${CMAKE_CXX_OUTPUT_EXTENSION})
  # C names of 32-bit Windows carry a leading underscore.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(Symbol _${Symbol})
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "QvSuite: the suite's resources need objcopy for the target (set CMAKE_OBJCOPY)")
  endif()
  add_custom_command(OUTPUT ${Object}
    COMMAND ${CMAKE_RC_COMPILER} -I ${PROJECT_SOURCE_DIR} -i ${Script} -o ${Compiled}
    COMMAND ${CMAKE_OBJCOPY} --add-symbol ${Symbol}=.rsrc:0,global ${Compiled} ${Object}
    DEPENDS ${Script} ${ARGN}
    COMMENT "Compiling the resources of ${Name}"
    VERBATIM)
  # The rule belongs to a target of this folder; the library, made in the
  # top folder, waits for it.
  add_custom_target(qv_${Name}_resources DEPENDS ${Object})
  add_dependencies(qv_suite qv_${Name}_resources)
  set_source_files_properties(${Object} TARGET_DIRECTORY qv_suite PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(qv_suite PRIVATE ${Object})
endfunction()
