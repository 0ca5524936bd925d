# Colours, fonts, pens, brushes, canvases and pictures (Win32).
