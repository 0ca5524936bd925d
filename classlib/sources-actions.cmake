# Actions, their links, shortcuts and what they know of image lists, and the
# characters that accelerators and shortened texts deal in (portable); the
# modifier keys of a key message (Win32).
target_sources(qv_portable PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShortCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CharacterCase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImgList.cpp
)
if(QV_WIN32)
  target_sources(qv_suite PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Keyboard.cpp)
endif()
