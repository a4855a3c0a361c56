# The layer check on the tree itself, and on a small tree with faults planted in it
# (tests/layer-check): each fault must be named with its file, include and rule.
set(_check ${CMAKE_CURRENT_SOURCE_DIR}/tools/check-layers)
set(_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/tests/layer-check)
add_test(NAME LayerCheck.TheTreeKeepsItsLayers COMMAND ${_check} --root ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME LayerCheck.ACleanTreePasses COMMAND ${_check} --root ${_fixtures}/clean)
add_test(NAME LayerCheck.APlantedTreeFails COMMAND ${_check} --root ${_fixtures}/planted)
set_tests_properties(LayerCheck.APlantedTreeFails PROPERTIES WILL_FAIL TRUE)
set(_planted_faults
  "WrongWayIncludeClosingACycle|src/low/Wrong.h:3: includes \"high/High.h\": low may not use high \\(it closes a cycle: high uses low\\)"
  "IncludeBetweenLayersKeptApart|src/high/Both.h:3: includes \"side/Side.h\": high and side are kept apart"
  "FolderInNoLayer|src/stray/Stray.h: lies in no layer")
foreach(_fault IN LISTS _planted_faults)
  string(REGEX MATCH "^[^|]+" _name "${_fault}")
  string(REGEX REPLACE "^[^|]+\\|" "" _expected "${_fault}")
  add_test(NAME LayerCheck.Names${_name} COMMAND ${_check} --root ${_fixtures}/planted)
  set_tests_properties(LayerCheck.Names${_name} PROPERTIES PASS_REGULAR_EXPRESSION "${_expected}")
endforeach()
add_test(NAME LayerCheck.NamesACycleInTheTable COMMAND ${_check} --root ${_fixtures}/cyclic-table)
set_tests_properties(LayerCheck.NamesACycleInTheTable PROPERTIES
  PASS_REGULAR_EXPRESSION "the table has a cycle: (low -> high -> low|high -> low -> high)")
