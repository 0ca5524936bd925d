/*
 * Keeps one shared live count per handle kind.
 */
#include "classlib/Handles.h"

std::atomic<long>* THandleCounter::Counts() {
  // Function-local, so usable even during static initialization.
  static std::atomic<long> Table[static_cast<size_t>(THandleKind::Count)]{};
  return Table;
}
