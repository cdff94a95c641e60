# Runs the game's bot headless from a fresh data directory.
#   GAME      the game executable
#   WORK      a scratch folder (emptied first)
#   MODE      "planet2": the greedy bot must reach planet 2 within the band of play minutes
#             "replay": a recorded bot run, replayed, must leave the identical save file
cmake_minimum_required(VERSION 3.16)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(MODE STREQUAL "planet2")
  execute_process(COMMAND "${GAME}" --headless --bot greedy --seed 1 --bot-band 25:45 --data-dir "${WORK}/data"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  message("${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the greedy bot did not reach planet 2 inside the band (exit ${rc})")
  endif()
elseif(MODE STREQUAL "replay")
  execute_process(COMMAND "${GAME}" --headless --bot greedy --seed 7 --seconds 240 --data-dir "${WORK}/played"
                          --record "${WORK}/run.record"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the recorded bot run failed (exit ${rc})")
  endif()
  execute_process(COMMAND "${GAME}" --headless --replay "${WORK}/run.record" --data-dir "${WORK}/replayed"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the replay failed (exit ${rc})")
  endif()
  file(READ "${WORK}/played/GameData.txt" played HEX)
  file(READ "${WORK}/replayed/GameData.txt" replayed HEX)
  if(played STREQUAL "")
    message(FATAL_ERROR "the recorded run wrote no save file")
  endif()
  if(NOT played STREQUAL replayed)
    message(FATAL_ERROR "the replayed save file differs from the recorded run's")
  endif()
  message("save files identical (${WORK})")
else()
  message(FATAL_ERROR "MODE must be planet2 or replay")
endif()
