# Actions, their links, shortcuts and what they know of image lists
# (portable); the modifier keys of a key message (Win32).
target_sources(qv_portable PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShortCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImgList.cpp
)
if(QV_WIN32)
  target_sources(qv_suite PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Keyboard.cpp)
endif()
