# cmake -DREADELF=<readelf> -DMODULE=<plug-in binary> -P CheckNoUniqueSymbols.cmake
#
# glibc never unloads a module that defines a GNU unique symbol (GCC makes the statics of inline
# functions and templates such symbols unless told -fno-gnu-unique): a host could then not let
# the plug-in go, nor load a new build of it, before it restarts.
execute_process(
    COMMAND "${READELF}" --dyn-syms --wide "${MODULE}"
    OUTPUT_VARIABLE symbols
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]* UNIQUE [^\n]*" unique "${symbols}")
if(unique)
    list(LENGTH unique count)
    string(REPLACE ";" "\n" unique "${unique}")
    message(FATAL_ERROR "${MODULE} defines ${count} GNU unique symbols:\n${unique}")
endif()
string(REGEX MATCHALL "\n *[0-9]+: " rows "${symbols}")
list(LENGTH rows count)
message(STATUS "${count} dynamic symbols, none unique")
