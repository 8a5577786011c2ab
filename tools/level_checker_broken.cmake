# Run by ctest: copies the assets, breaks one level and one car and puts a derby pick-up on a
# start, and expects the checker to fail naming exactly those fields.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/levels ${ASSETS}/cars DESTINATION ${WORK})

file(READ ${WORK}/levels/stunt_04.json level)
string(JSON level SET "${level}" pieces 2 size 1 "-1")
file(WRITE ${WORK}/levels/stunt_04.json "${level}")

file(READ ${WORK}/cars/car_07.json car)
string(JSON car SET "${car}" tuning grip "\"sticky\"")
file(WRITE ${WORK}/cars/car_07.json "${car}")

file(READ ${WORK}/levels/derby_03.json arena)
string(JSON start GET "${arena}" spawnPoint 0 position)
string(JSON arena SET "${arena}" HealthSpawnPoint 1 position "${start}")
file(WRITE ${WORK}/levels/derby_03.json "${arena}")

execute_process(COMMAND ${CHECKER} ${WORK} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed a broken copy")
endif()
foreach(expected
    "levels/stunt_04.json: /pieces/2/size/1: expected a number from"
    "cars/car_07.json: /tuning/grip: expected a number from 0.5 to 3"
    "levels/derby_03.json: /HealthSpawnPoint/1: a pick-up place at least 6 m from every start (it lies by /spawnPoint/0)"
    "3 bad files")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the checker to say: ${expected}")
  endif()
endforeach()
