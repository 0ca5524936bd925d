# The application, controls and forms (Win32).
target_sources(qv_suite PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ObjectInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SizeConstraints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dpi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MDIChildList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccessibleObject.cpp
)
# Active Accessibility: the objects the menus and frames hand to assistive tools.
target_link_libraries(qv_suite PUBLIC oleacc ole32 oleaut32 uuid)
