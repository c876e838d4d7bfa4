# Run by CPack between staging the package's files and packing them: each binary loses its
# .comment section, the compilers' version notes, which CPack's own strip leaves in.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${CPACK_TALLOWEN_STRIP}" --remove-section=.comment "${file}"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${CPACK_TALLOWEN_STRIP} could not strip ${file}")
        endif()
    endif()
endforeach()
