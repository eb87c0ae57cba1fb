#pragma once
// The seven pictures of the folder tree, drawn in code: the root, the four
// fixed folders, and a folder closed (normal) and open (selected).
#include <QIcon>

// The icon of the node at a depth-first position: 0-4 their own pictures,
// every other node the folder, shown open while selected.
QIcon FolderNodeIcon(int index);
