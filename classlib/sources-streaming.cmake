# The form-description reader and writer (portable).
