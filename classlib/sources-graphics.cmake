# Colours, fonts, pens, brushes, canvases and pictures (Win32).
target_sources(qv_suite PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Color.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Font.cpp
)
