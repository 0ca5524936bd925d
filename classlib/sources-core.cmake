target_sources(qv_portable PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SysUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComponentWatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp
)
if(QV_WIN32)
  target_sources(qv_suite PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Handles.cpp
  )
endif()
