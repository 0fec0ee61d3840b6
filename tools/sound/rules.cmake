# Synthesises the game's sound effects with sox at build time: short, soft, cheerful clips,
# 44100 Hz, 16-bit, mono, written to assets/Sounds/<name>.wav. Multi-note clips are made one
# note at a time and joined, then normalised to the clip's peak level.
find_program(TEETER_SOX sox REQUIRED)

set(TEETER_SOUND_DIR ${TEETER_ASSET_DIR}/Sounds)
set(TEETER_SOUND_NOTES ${CMAKE_BINARY_DIR}/sound_notes)
set(TEETER_SOUND_RULES ${CMAKE_CURRENT_LIST_FILE})
set(TEETER_SOUND_OUTPUTS)

# teeter_sound(<name> <peak dBFS> NOTE <sox synth and effect args...> [NOTE ...])
function(teeter_sound name peak)
  set(notes)
  set(commands)
  set(index -1)
  foreach(arg ${ARGN})
    if(arg STREQUAL "NOTE")
      math(EXPR index "${index} + 1")
      set(note ${TEETER_SOUND_NOTES}/${name}_${index}.wav)
      list(APPEND notes ${note})
      list(APPEND commands COMMAND ${TEETER_SOX} -n -r 44100 -b 16 -c 1 ${note})
    else()
      list(APPEND commands ${arg})
    endif()
  endforeach()
  set(wav ${TEETER_SOUND_DIR}/${name}.wav)
  add_custom_command(OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEETER_SOUND_DIR} ${TEETER_SOUND_NOTES}
    ${commands}
    COMMAND ${TEETER_SOX} ${notes} -r 44100 -b 16 -c 1 ${wav} norm ${peak}
    DEPENDS ${TEETER_SOUND_RULES}
    COMMENT "Synthesising Sounds/${name}.wav"
    VERBATIM)
  set(TEETER_SOUND_OUTPUTS ${TEETER_SOUND_OUTPUTS} ${wav} PARENT_SCOPE)
endfunction()

# A wooden knock: a falling low tone with a puff of filtered noise, gone in an eighth of a second.
teeter_sound(drop -4
  NOTE synth 0.13 sine 300-140 synth 0.13 pinknoise mix lowpass 1200 fade q 0.001 0.13 0.12)
# A bright coin chime: a short high note, then a ringing higher one.
teeter_sound(cold -7
  NOTE synth 0.08 sine 1568 synth 0.08 sine mix 3136 fade q 0.002 0.08 0.03
  NOTE synth 0.42 sine 2093 synth 0.42 sine mix 4186 fade q 0.002 0.42 0.4)
# A button click: a few milliseconds of bright noise.
teeter_sound(beiginBtn -9
  NOTE synth 0.035 square 1600 synth 0.035 pinknoise mix highpass 700 fade q 0.001 0.035 0.03)
# The rotate button: a short rising blip.
teeter_sound(rotateBtn -8
  NOTE synth 0.12 sine 520-1150 fade q 0.005 0.12 0.07)
# "Your turn": two gentle rising notes.
teeter_sound(myturn -7
  NOTE synth 0.16 triangle 784 fade q 0.01 0.16 0.1
  NOTE synth 0.34 triangle 1047 fade q 0.01 0.34 0.3)
# The end of a play: a short four-note jingle, up an arpeggio to a longer, ringing last chord
# (the top note over its third) with a soft sine under the plucks.
teeter_sound(over -6
  NOTE synth 0.12 pluck 523 fade q 0.005 0.12 0.05
  NOTE synth 0.12 pluck 659 fade q 0.005 0.12 0.05
  NOTE synth 0.12 pluck 784 fade q 0.005 0.12 0.05
  NOTE synth 0.5 pluck 1047 synth 0.5 pluck mix 1319 synth 0.5 sine mix 523 fade q 0.005 0.5 0.45)

add_custom_target(sounds DEPENDS ${TEETER_SOUND_OUTPUTS})
if(TARGET assets)
  add_dependencies(assets sounds)
endif()
