# The application, controls and forms (Win32).
