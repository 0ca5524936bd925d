# The form-description reader and writer (portable).
target_sources(qv_portable PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Writer.cpp
)
