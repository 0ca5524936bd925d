// Reads a text form description into components: creates the components its
// object blocks name, sets each property through its setter as it is read,
// parents children to the block they are nested in (a control in the block
// of a component that cannot hold it is an error), fixes component
// references up by name once the whole root is read (the root's own
// components, or those of another form or data module of the root's owner,
// named through it), binds events to the root's published methods and
// finally runs Loaded on everything it read. A malformed description raises
// EReadError naming the line, the column and what was expected; whatever the
// reader created by then is freed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Classes.h"

// How many levels of object blocks a description may nest below its root
// block. Deeper than any real form; the limit keeps a hostile description
// from exhausting the stack of the recursive reader, and the writer refuses
// to write what would be refused here.
constexpr int MaxObjectNesting = 200;

class EReadError : public Exception {
 public:
  // Both 1-based. The message reads "Line L, column C: " and the reason.
  EReadError(int ALine, int AColumn, const std::string& Reason);
  // The same error placed in the description it came from (a form's stored
  // description names its resource): the message reads "File: line L,
  // column C: " and the reason.
  EReadError(const std::string& AFile, int ALine, int AColumn, const std::string& Reason);
  // Empty when the text was given without a name.
  const std::string& File() const { return FFile; }
  int Line() const { return FLine; }
  int Column() const { return FColumn; }
  const std::string& Reason() const { return FReason; }

 private:
  std::string FFile;
  int FLine;
  int FColumn;
  std::string FReason;
};

// Reads a description into an existing root (a form reading its own stored
// description). The header's class must be the root's class or one of its
// ancestors; the header's object name becomes the root's Name. On failure the
// components read so far are freed and the root itself is left to the caller,
// with its loading state as it was before.
void ReadComponentText(TComponent* Root, std::string_view Text);

// The component that a reference in a description read into Root names, as
// the reader resolves it once everything is read: the first part among
// Root's components, then Root itself, then among the components of Root's
// owner (other forms and data modules); each further part among the
// components of the one before. Null when it names nothing.
TComponent* FindReferencedComponent(TComponent* Root, const std::vector<std::string>& Path);

// Creates the root from the registered class that the header names, with
// Owner as its owner, and reads the description into it. Nothing survives a
// failure: the root is freed before the error passes on.
TComponent* CreateComponentFromText(std::string_view Text, TComponent* Owner);
