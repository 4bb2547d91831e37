# The fuzz targets, each as NAME:LIBRARY: fuzz_NAME.cpp tests code of that
# model library, and its seed inputs live in fuzz/corpus/NAME/. Both the
# libFuzzer build (fuzz/) and the corpus replay of the test suite
# (tests/fuzzreplay/) read this list, so a new target is replayed too.
# Model libraries only: a fuzzer that needs a widget is testing the wrong layer.
set(TARNWICK_FUZZ_TARGETS
    menuline:tarnwick_core
    replyframing:tarnwick_core
    url:tarnwick_core
    attributes:tarnwick_core
    dirchunks:tarnwick_directory_model
    profile:tarnwick_platform
    tlsanswer:tarnwick_platform
    textchunks:tarnwick_documents_model
    phonereply:tarnwick_services_model
    extviews:tarnwick_gopherplus_model
    languages:tarnwick_gopherplus_model
    viewlines:tarnwick_gopherplus_model
    bookmarktext:tarnwick_bookmarks_model
    askform:tarnwick_gopherplus_model
    historyfile:tarnwick_history_model)

# tarnwick_fuzz_target_parts(ENTRY NAME_VAR LIBRARY_VAR) splits one entry.
function(tarnwick_fuzz_target_parts entry name_var library_var)
  string(REPLACE ":" ";" _parts "${entry}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _library)
  set(${name_var} ${_name} PARENT_SCOPE)
  set(${library_var} ${_library} PARENT_SCOPE)
endfunction()
