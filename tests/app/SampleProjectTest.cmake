# The sample project of the build tree, run as `cmake -DMODULE=... -P`: the
# first configure writes the original and the working copy; a configure
# after the user saved the working copy keeps the save and renews only the
# original; a deleted working copy comes back from the original.
include(${MODULE})

execute_process(COMMAND mktemp -d OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "no temporary folder")
endif()
set(template ${dir}/sample.cld.in)
set(original ${dir}/sample/original.cld)
set(working ${dir}/sample/sample.cld)
file(WRITE ${template} "/IMAGEPATH\n@SAMPLE_IMAGE@\n/END\n")

function(expect file content)
    file(READ ${file} actual)
    if(NOT actual STREQUAL content)
        file(REMOVE_RECURSE ${dir})
        message(FATAL_ERROR "${file} holds \"${actual}\", not \"${content}\"")
    endif()
endfunction()

set(SAMPLE_IMAGE /first/floorplan.tif)
mensora_write_sample(${template} ${original} ${working})
expect(${original} "/IMAGEPATH\n/first/floorplan.tif\n/END\n")
expect(${working} "/IMAGEPATH\n/first/floorplan.tif\n/END\n")

file(WRITE ${working} "saved by the user\n")
set(SAMPLE_IMAGE /moved/floorplan.tif)
mensora_write_sample(${template} ${original} ${working})
expect(${working} "saved by the user\n")
expect(${original} "/IMAGEPATH\n/moved/floorplan.tif\n/END\n")

file(REMOVE ${working})
mensora_write_sample(${template} ${original} ${working})
expect(${working} "/IMAGEPATH\n/moved/floorplan.tif\n/END\n")

file(REMOVE_RECURSE ${dir})
