# mensora_write_sample(TEMPLATE ORIGINAL WORKING)
# Writes the bundled sample project, which names its image by full path,
# with SAMPLE_IMAGE as that path: ORIGINAL anew at every configure, and
# WORKING, the copy that ./run opens, only while there is none, so that a
# project the user saved over it is kept.
function(mensora_write_sample template original working)
    configure_file(${template} ${original} @ONLY)
    if(NOT EXISTS ${working})
        file(COPY_FILE ${original} ${working})
    endif()
endfunction()
