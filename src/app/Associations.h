#pragma once
// The program's offers in the desktop's "open with" choices: for the media file types the program
// reads and for folders, switched by the Options dialog and removed by the "/u" switch.
#include <string>
#include <vector>

namespace mv {

enum AssocKind { kAssocFiles = 0, kAssocFolders = 1 };

// The extensions whose file types the program is offered for (".AVI"), each once, in the order of
// the codec database's extension list; none before the database is loaded.
std::vector<std::string> AssociatedExtensions();

// on != 0 offers the program for the files of AssociatedExtensions() (kind 0) or for folders (kind
// 1), under the menu text of language text 143 or 144; on == 0 withdraws the offer from every type.
// Also sets the setting ChAssocFiles or ChAssocDir to on. Failures of the desktop are silent.
void UpdateAssoc(int kind, int on);

// What the start-up's "/u" does: withdraws the offers for files, then for folders, and stores both
// settings as off at once (the run ends before the settings are saved), so the next start does not
// make the offers again.
void RemoveAssociations();

}  // namespace mv
